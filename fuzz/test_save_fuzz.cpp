// Any bytes as a test save's "game_db" ".dat": the first two bytes are the
// header's data version, the rest the content after the header. The file is
// written into a temporary folder beside empty single-file histories and
// loaded by the test-save loader.
//
// CORVANE_FUZZ_SEEDS=<folder> writes seed files made by our writers and exits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

#include "database/loading/test_save.h"
#include "database/services/history_lists.h"
#include "fuzz/loading_fuzz_support.h"
#include "generic/files/data_file_streams.h"
#include "generic/files/file_manager.h"
#include "generic/files/path_item.h"

namespace {

db::DATABASE* g_database = nullptr;
vhcore::FILE_ITEM_REFERENCE g_folder;
std::string g_path;

void write_seeds(const std::string& folder) {
    for (const uint16_t version : {uint16_t{3042}, db::CURRENT_DATA_VERSION}) {
        g_database->reset();
        fuzzing::populate(*g_database);
        g_database->text_list = {vhcore::STRING("seed")};
        g_database->history_index_pairs[db::SAVED_PLAYING_HISTORY_PAIRS].push_back(
            std::make_unique<db::HISTORY_ID_PAIR>(db::HISTORY_ID_PAIR{600000000 + 4000000, 0}));
        if (!db::write_game_db(*g_database, *g_folder, version)) std::abort();
        std::ifstream in(g_path + "/game_db.dat", std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The header is 8 bytes (version 3): the content follows it.
        std::vector<uint8_t> seed = {static_cast<uint8_t>(version & 0xFF), static_cast<uint8_t>(version >> 8)};
        seed.insert(seed.end(), bytes.begin() + 8, bytes.end());
        fuzzing::write_seed(folder + "/game_db" + std::to_string(version) + ".bin", seed);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_database = fuzzing::make_quiet_database();
    char path[] = "/tmp/test_save_fuzz_XXXXXX";
    if (!::mkdtemp(path)) std::abort();
    g_path = path;
    g_folder = vhcore::make_path_item(vhcore::system_path_from_posix(g_path + "/"));
    for (const char* name : {"pl_hist", "non_pl_hist"}) {
        db::PLAYING_HISTORY_CACHE empty{vhcore::STRING(name)};
        empty.save(g_folder.get(), vhcore::SYMBOL::intern(".dat"));
    }
    if (const char* seeds = std::getenv("CORVANE_FUZZ_SEEDS")) {
        write_seeds(seeds);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || size > (1u << 20)) return 0;
    {
        const uint16_t version = static_cast<uint16_t>(data[0] | (data[1] << 8));
        const vhcore::OUTPUT_STREAM_REFERENCE file = vhcore::create_data_file_for_writing(
            g_folder.get(), vhcore::STRING("game_db"), vhcore::SYMBOL::intern(".dat"), version,
            vhcore::OPEN_MODE_REPLACE);
        if (!file) return 0;
        file->write(data + 2, static_cast<int64_t>(size - 2));
        file->flush();
    }
    db::load_game_db(*g_database, *g_folder, true, false, nullptr, {});
    return 0;
}
