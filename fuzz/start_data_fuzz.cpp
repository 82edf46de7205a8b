// Any bytes through the start-data loader. The first byte picks what the
// rest is:
//   even: a whole "server_db.dat" (data-file header, packed archive);
//   odd:  the content of "table_39" and "table_62", packed by our writer into
//         a fresh archive, so that the records themselves are explored.
// Both tables are then loaded, keeping every other record.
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
#include "generic/files/tests/temp_tree.h"
#include "generic/logging/log_manager.h"
#include "generic/streams/tests/test_streams.h"

namespace {

using vhcore::testing::BYTES_OUTPUT_STREAM;

vhcore::testing::TEMP_TREE* g_tree = nullptr;
db::DATABASE_BASE* g_database = nullptr;

class QUIET_HOST final : public db::DATABASE_HOST {
public:
    bool suppresses_load_errors() const override { return true; }
};

QUIET_HOST g_host;

void write_archive(uint16_t version, const std::vector<uint8_t>& content) {
    vhapplication::ARCHIVE_ITEM_REFERENCE root = db::create_data_archive(g_tree->item().get(), true, version);
    if (!root) return;
    for (const char* name : {"table_39", "table_62"}) {
        vhcore::OUTPUT_STREAM_REFERENCE file = db::create_table_file(*root, vhcore::STRING(name), version);
        if (!file) return;
        file->write(content.data(), static_cast<int64_t>(content.size()));
        file->flush();
    }
    root->finish_archive();
}

std::vector<uint8_t> seed_table() {
    db::DATABASE_TABLE<db::STARTING_AVERAGE_POINTS> table(39);
    for (int32_t id = 1; id <= 3; ++id) {
        db::STARTING_AVERAGE_POINTS* record = db::STARTING_AVERAGE_POINTS::create();
        record->unique_id = 600000100 + id;
        table.add_record(record);
    }
    BYTES_OUTPUT_STREAM out;
    g_database->write_table(out, table);
    return out.data;
}

std::vector<uint8_t> seed_reserve_table() {
    db::DATABASE_TABLE<db::STARTING_RESERVE_TEAM> table(62);
    for (int32_t id = 1; id <= 2; ++id) {
        db::STARTING_RESERVE_TEAM* record = db::STARTING_RESERVE_TEAM::create();
        record->unique_id = 600000200 + id;
        record->team_type = static_cast<int8_t>(id);
        record->attendance = 1000 * id;
        record->team_flags = db::STARTING_RESERVE_TEAM::FLAG_TMNV;
        table.add_record(record);
    }
    BYTES_OUTPUT_STREAM out;
    g_database->write_table(out, table);
    return out.data;
}

void write_seeds(const std::string& folder) {
    const std::vector<uint8_t> reserves = seed_reserve_table();
    std::ofstream(folder + "/reserve_table.bin", std::ios::binary)
        << '\1' << std::string(reserves.begin(), reserves.end());
    const std::vector<uint8_t> content = seed_table();
    std::ofstream(folder + "/table.bin", std::ios::binary)
        << '\1' << std::string(content.begin(), content.end());
    write_archive(3506, content);
    std::ofstream(folder + "/archive.bin", std::ios::binary) << '\0' << g_tree->read("server_db.dat");
}

template <class T>
void load(int32_t type) {
    auto* table = dynamic_cast<db::DATABASE_TABLE<T>*>(g_database->get_table(type));
    if (!table) return;
    table->reset();
    int seen = 0;
    db::load_start_data(*table, [&seen](T*, bool& keep) { keep = ++seen % 2 == 0; }, true, true);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vhcore::log_manager_visit_channels(
        [](vhcore::LOG_CHANNEL* channel, void*) { channel->flags &= ~uint32_t{vhcore::LOG_ENABLED}; }, nullptr);
    g_tree = new vhcore::testing::TEMP_TREE();
    db::install_host(&g_host);
    db::register_record_classes();
    g_database = new db::DATABASE_BASE();
    g_database->create_tables();
    g_database->database_folder = g_tree->item();
    if (const char* seeds = std::getenv("CORVANE_FUZZ_SEEDS")) {
        write_seeds(seeds);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 20)) return 0;
    if (data[0] % 2 == 0) {
        g_tree->write("server_db.dat", std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    } else {
        write_archive(3506, std::vector<uint8_t>(data + 1, data + size));
    }
    load<db::STARTING_AVERAGE_POINTS>(39);
    load<db::STARTING_RESERVE_TEAM>(62);
    return 0;
}
