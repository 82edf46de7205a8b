// Any bytes as a change archive (".dbc") applied to a small database in
// both passes: the data-file header, the version 5 (zlib outside) or 6
// (cipher outside) layers, the header records and the changes.
//
// CORVANE_FUZZ_SEEDS=<folder> writes seed files made by our writers and exits.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "database/loading/change_archives.h"
#include "fuzz/loading_fuzz_support.h"
#include "generic/files/file_manager.h"
#include "generic/files/path_item.h"

namespace {

db::DATABASE* g_database = nullptr;
std::string g_folder;
vhcore::FILE_ITEM_REFERENCE g_item;

vhcore::RECORD city_change(int32_t value, bool language_field) {
    vhcore::RECORD change;
    change.add_moved(vhcore::make_four_char_code("dtty"), vhcore::TYPED_VALUE(db::RECORD_TYPE_CITY));
    change.add_moved(vhcore::make_four_char_code("duni"), vhcore::TYPED_VALUE(600000000 + db::RECORD_TYPE_CITY * 4000000));
    change.add_moved(vhcore::make_four_char_code("prty"),
                     vhcore::TYPED_VALUE(static_cast<unsigned>(vhcore::make_four_char_code("alnm"))));
    vhcore::TYPED_LIST names;
    names.push_back_moved(vhcore::TYPED_VALUE(vhcore::RECORD(vhcore::make_four_char_code("name"),
                                                             vhcore::TYPED_VALUE(vhcore::STRING::from_int32(value)))));
    change.add_moved(vhcore::make_four_char_code("nwvl"), vhcore::TYPED_VALUE(std::move(names)));
    if (language_field) change.add_moved(vhcore::make_four_char_code("ISLF"), vhcore::TYPED_VALUE(true));
    change.add_moved(vhcore::make_four_char_code("ISCF"), vhcore::TYPED_VALUE(true));
    return change;
}

void write_seeds(const std::string& folder) {
    vhcrypt::KEY_RECORD key;
    for (int i = 0; i < 16; ++i) key.key[i] = static_cast<uint8_t>(i * 7 + 1);
    db::CHANGE_ARCHIVE_CONTENT content;
    content.first_header.add_moved(vhcore::make_four_char_code("CULN"), vhcore::TYPED_VALUE(8));
    content.second_header.add_moved(vhcore::make_four_char_code("TDED"), vhcore::TYPED_VALUE(vhcore::STRING("x")));
    content.changes = {city_change(1, true), city_change(2, false)};
    for (const uint16_t version : {5, 6}) {
        const std::string name = "seed_v" + std::to_string(version);
        db::write_change_archive(*g_item, vhcore::STRING(name.c_str()), version, content, key);
        std::ifstream in(g_folder + "/" + name + ".dbc", std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        const std::string text = bytes.str();
        fuzzing::write_seed(folder + "/" + name + ".dbc", std::vector<uint8_t>(text.begin(), text.end()));
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_database = fuzzing::make_quiet_database();
    fuzzing::populate(*g_database);
    g_database->database_languages = {8};
    g_database->load_language_archives = true;
    char pattern[] = "/tmp/corvane_dbc_fuzz_XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    g_folder = pattern;
    g_item = vhcore::make_path_item(vhcore::system_path_from_posix(g_folder + "/"));
    if (const char* seeds = std::getenv("CORVANE_FUZZ_SEEDS")) {
        write_seeds(seeds);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    {
        std::ofstream out(g_folder + "/input.dbc", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const vhcore::FILE_ITEM_REFERENCE file = g_item->get_child(vhcore::STRING("input"), vhcore::SYMBOL::intern(".dbc"));
    if (!file) return 0;
    const std::vector<vhcore::FILE_ITEM_REFERENCE> files{file};
    db::apply_change_archives(*g_database, false, vhcore::STRING("changes"), files);
    db::apply_change_archives(*g_database, true, vhcore::STRING("changes"), files);
    db::host().clear_comp_errors();
    g_database->client_changes.clear();
    return 0;
}
