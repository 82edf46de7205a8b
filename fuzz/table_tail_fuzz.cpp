// Any bytes through the table readers. The first byte picks what the rest is:
//   even: a table tail (replaced ids, sorted byte, highest id), then ids
//         remapped through it;
//   odd:  a whole city table (count, flags, records, tail), then look-ups.
//
// CORVANE_FUZZ_SEEDS=<folder> writes seed files made by our writers and exits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "database/records/database.h"
#include "database/records/record_classes.h"
#include "generic/logging/log_manager.h"
#include "generic/streams/tests/test_streams.h"

namespace {

using vhcore::testing::BYTES_INPUT_STREAM;
using vhcore::testing::BYTES_OUTPUT_STREAM;

db::DATABASE_BASE* g_database = nullptr;

void probe(db::DATABASE_TABLE_BASE& table) {
    for (const int32_t id : {1, 5, 600000001, -1, 0}) {
        table.remap_id(id, 0);
        table.remap_id(id, 77);
        table.find_by_key({id, 77});
        table.find_by_id(id);
    }
}

void write_file(const std::string& path, char selector, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.put(selector);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void write_seeds(const std::string& folder) {
    db::DATABASE_TABLE<db::CITY> cities(db::RECORD_TYPE_CITY);
    for (int32_t id = 1; id <= 4; ++id) {
        db::CITY* city = db::CITY::create();
        city->unique_id = 600000000 + id;
        city->random_id = id == 3 ? 55 : 0;
        cities.add_record(city);
    }
    cities.add_replaced_id({600000009, 600000002, 0});
    cities.add_replaced_id({600000005, 600000001, 77});
    BYTES_OUTPUT_STREAM tail;
    cities.write_tail(tail);
    write_file(folder + "/tail.bin", 0, tail.data);
    BYTES_OUTPUT_STREAM table;
    g_database->write_table(table, cities);
    write_file(folder + "/table.bin", 1, table.data);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vhcore::log_manager_visit_channels(
        [](vhcore::LOG_CHANNEL* channel, void*) { channel->flags &= ~uint32_t{vhcore::LOG_ENABLED}; }, nullptr);
    db::register_record_classes();
    g_database = new db::DATABASE_BASE();
    g_database->create_tables();
    if (const char* seeds = std::getenv("CORVANE_FUZZ_SEEDS")) {
        write_seeds(seeds);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 20)) return 0;
    BYTES_INPUT_STREAM stream(std::vector<uint8_t>(data + 1, data + size));
    db::DATABASE_TABLE<db::CITY> table(db::RECORD_TYPE_CITY);
    if (data[0] % 2 == 0) {
        table.read_tail(stream);
    } else {
        g_database->read_table(stream, table);
        table.build_id_index();
    }
    probe(table);
    return 0;
}
