// BM_ExtractorLoadAgainstScan: the extractor road (base tables, basic
// people, start data, the reference passes and the fix-ups) over the sample
// world, against reading the same files' bytes: every entry of the data
// archive read whole and decompressed, and the basic people file's stream
// decompressed, each byte summed. "ratio" is the load over the scan; the
// goal at full scale is 3 or less. Arguments: 0 the small world, 1 the full
// world (and 4 for the growth from 1).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/paired.h"
#include "database/loading/extractor_load.h"
#include "database/records/record_classes.h"
#include "database/sample_world/sample_world.h"
#include "generic/compression/compression_stream.h"
#include "generic/files/archive_item.h"
#include "generic/files/data_file_streams.h"
#include "generic/files/tests/temp_tree.h"
#include "generic/logging/log_manager.h"
#include "generic/streams/buffered_stream.h"

namespace {

struct WORLD_ON_DISK {
    vhcore::testing::TEMP_TREE tree;
    vhcore::FILE_ITEM_REFERENCE folder;
};

uint64_t sum_stream(vhcore::INPUT_STREAM& stream) {
    static uint8_t buffer[65536];
    uint64_t sum = 0;
    for (;;) {
        const int64_t got = stream.read(buffer, sizeof(buffer));
        for (int64_t i = 0; i < got; ++i) sum += buffer[i];
        if (got < static_cast<int64_t>(sizeof(buffer))) break;
    }
    return sum;
}

uint64_t scan_world(vhcore::FILE_ITEM& folder) {
    uint64_t sum = 0;
    vhcore::DATA_FILE_HEADER header;
    vhcore::default_data_file_header(header);
    const vhcore::SYMBOL dat = vhcore::SYMBOL::intern(".dat");
    const vhcore::INPUT_STREAM_REFERENCE server =
        vhcore::open_data_file_for_reading(header, &folder, vhcore::STRING("server_db"), dat, 0);
    const vhapplication::ARCHIVE_ITEM_REFERENCE archive =
        vhapplication::ARCHIVE_ITEM::open_archive(server, &folder, vhcore::STRING("server_db"));
    vhcore::FOLDER_LISTING_REFERENCE entries;
    archive->list_children(vhcore::STRING("*"), vhcore::SYMBOL(), entries, 0);
    for (const vhcore::FILE_ITEM_REFERENCE& entry : entries->files())
        if (const vhcore::INPUT_STREAM_REFERENCE stream = entry->open_input_stream()) sum += sum_stream(*stream);
    vhcore::default_data_file_header(header);
    const vhcore::INPUT_STREAM_REFERENCE people =
        vhcore::open_data_file_for_reading(header, &folder, vhcore::STRING("basic_people_db"), dat, 0);
    const vhcore::INPUT_STREAM_REFERENCE raw(
        new vhcore::BUFFERED_INPUT_STREAM(vhcompression::make_zstd_uncompression_stream(people), 65536));
    sum += sum_stream(*raw);
    return sum;
}

std::unique_ptr<WORLD_ON_DISK> write_world(int64_t scale) {
    auto world = std::make_unique<WORLD_ON_DISK>();
    world->tree.make_folder("db");
    world->tree.make_folder("db/bench");
    world->folder = world->tree.item("db/bench/");
    db::sample::WORLD_OPTIONS options;
    options.scale = scale == 0 ? db::sample::small_world() : db::sample::full_world(static_cast<double>(scale));
    options.with_change_data = false;
    db::sample::generate_world(*world->folder, options);
    return world;
}

void BM_ExtractorLoadAgainstScan(benchmark::State& state) {
    vhcore::log_manager_visit_channels(
        [](vhcore::LOG_CHANNEL* channel, void*) { channel->flags &= ~uint32_t{vhcore::LOG_ENABLED}; }, nullptr);
    db::register_record_classes();
    db::DATABASE* database = db::DATABASE::create_instance();
    database->initialise();
    const std::unique_ptr<WORLD_ON_DISK> world = write_world(state.range(0));
    corvane_bench::run_paired(
        state, [&world] { benchmark::DoNotOptimize(scan_world(*world->folder)); },
        [&] { benchmark::DoNotOptimize(db::load_extractor_database(*database, *world->folder, false)); });
    db::DATABASE::destroy_instance();
}

BENCHMARK(BM_ExtractorLoadAgainstScan)->Arg(0)->Arg(1)->Arg(4)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
