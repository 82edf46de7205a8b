// Any bytes as a history index list, read against a small database. The
// first byte picks the kind (bit 0: non-playing), whether the indexes are
// applied (bit 1) and whether the list comes from a test save (bit 2); the
// list is read twice, so a second list over applied indexes is fuzzed too.
//
// CORVANE_FUZZ_SEEDS=<folder> writes seed files made by our writers and exits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "database/database/database.h"
#include "database/records/person_records.h"
#include "generic/logging/log_manager.h"
#include "generic/streams/tests/test_streams.h"

namespace {

using vhcore::testing::BYTES_INPUT_STREAM;
using vhcore::testing::BYTES_OUTPUT_STREAM;

db::DATABASE* g_database = nullptr;

void build_database() {
    for (int32_t id = 0; id < 4; ++id) {
        db::PERSON* person = id == 3 ? static_cast<db::PERSON*>(db::RETIRED_PERSON_NAME_STRINGS::create())
                                     : static_cast<db::PERSON*>(db::ACTUAL_PLAYER::create());
        person->unique_id = 600000000 + id;
        if (id == 3) person->flags_word |= db::PERSON_FLAG_RETIRED_HISTORY;
        g_database->person_table()->add_record(person);
    }
}

void write_seed(const std::string& path, char selector, std::initializer_list<std::pair<int32_t, int32_t>> pairs) {
    db::HISTORY_ID_MAP map;
    for (const auto& [id, index] : pairs)
        map.push_back(std::make_unique<db::HISTORY_ID_PAIR>(db::HISTORY_ID_PAIR{id, index}));
    BYTES_OUTPUT_STREAM out;
    db::write_history_index_list(out, map);
    std::ofstream file(path, std::ios::binary);
    file.put(selector);
    file.write(reinterpret_cast<const char*>(out.data.data()), static_cast<std::streamsize>(out.data.size()));
}

void write_seeds(const std::string& folder) {
    write_seed(folder + "/playing_applied.bin", 2, {{-1, 0}, {600000000, 3}, {600000001, 0}, {600000003, 7}});
    write_seed(folder + "/staff_saved.bin", 7, {{600000000, 9}, {600000000, 4}, {600000002, 1}});
    write_seed(folder + "/staff_kept.bin", 1, {{600000001, 2}, {600000009, 5}});
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vhcore::log_manager_visit_channels(
        [](vhcore::LOG_CHANNEL* channel, void*) { channel->flags &= ~uint32_t{vhcore::LOG_ENABLED}; }, nullptr);
    db::register_record_classes();
    g_database = db::DATABASE::create_instance();
    g_database->create_tables();
    build_database();
    if (const char* seeds = std::getenv("CORVANE_FUZZ_SEEDS")) {
        write_seeds(seeds);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 20)) return 0;
    const bool non_playing = (data[0] & 1) != 0;
    const bool apply = (data[0] & 2) != 0;
    const bool from_save = (data[0] & 4) != 0;
    db::HISTORY_ID_MAP target;
    for (int round = 0; round < 2; ++round) {
        BYTES_INPUT_STREAM stream(std::vector<uint8_t>(data + 1, data + size));
        if (non_playing) {
            db::read_non_playing_history_index_list(*g_database, stream, target, apply, from_save);
        } else {
            db::read_playing_history_index_list(*g_database, stream, target, apply, from_save);
        }
    }
    int32_t index = -1;
    g_database->find_playing_history_index(600000000, index, from_save);
    return 0;
}
