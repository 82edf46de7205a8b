// BM_PeopleLoadAgainstScan: the people load (persons, history entries and
// the finishing step) over the sample world, after an untimed extractor
// load, against decompressing "people_db" ".dat" and summing its bytes.
// "ratio" is the load over the scan. Arguments: 0 the small world, 1 the
// full world.
//
// BM_PlayingHistoryGrowth: get_playing_history for every one of 1,000
// persons, with the history table at 2N entries (subject) against N entries
// (baseline); "ratio" is the growth of doubling the table.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/paired.h"
#include "database/loading/extractor_load.h"
#include "database/loading/people_load.h"
#include "database/records/person_records.h"
#include "database/records/record_classes.h"
#include "database/sample_world/sample_world.h"
#include "generic/compression/compression_stream.h"
#include "generic/files/data_file_streams.h"
#include "generic/files/tests/temp_tree.h"
#include "generic/logging/log_manager.h"
#include "generic/streams/buffered_stream.h"

namespace {

void quiet() {
    vhcore::log_manager_visit_channels(
        [](vhcore::LOG_CHANNEL* channel, void*) { channel->flags &= ~uint32_t{vhcore::LOG_ENABLED}; }, nullptr);
}

uint64_t scan_people(vhcore::FILE_ITEM& folder) {
    static uint8_t buffer[65536];
    vhcore::DATA_FILE_HEADER header;
    vhcore::default_data_file_header(header);
    const vhcore::INPUT_STREAM_REFERENCE file = vhcore::open_data_file_for_reading(
        header, &folder, vhcore::STRING("people_db"), vhcore::SYMBOL::intern(".dat"), 0);
    const vhcore::INPUT_STREAM_REFERENCE raw(
        new vhcore::BUFFERED_INPUT_STREAM(vhcompression::make_zstd_uncompression_stream(file), 65536));
    uint64_t sum = 0;
    for (;;) {
        const int64_t got = raw->read(buffer, sizeof(buffer));
        for (int64_t i = 0; i < got; ++i) sum += buffer[i];
        if (got < static_cast<int64_t>(sizeof(buffer))) break;
    }
    return sum;
}

void BM_PeopleLoadAgainstScan(benchmark::State& state) {
    quiet();
    db::register_record_classes();
    db::DATABASE* database = db::DATABASE::create_instance();
    database->initialise();
    vhcore::testing::TEMP_TREE tree;
    tree.make_folder("db");
    const vhcore::FILE_ITEM_REFERENCE folder = tree.item("db/");
    db::sample::WORLD_OPTIONS options;
    options.scale = state.range(0) == 0 ? db::sample::small_world() : db::sample::full_world();
    options.with_change_data = false;
    db::sample::generate_world(*folder, options);
    corvane_bench::run_paired(
        state, [&] { benchmark::DoNotOptimize(scan_people(*folder)); },
        [&] { benchmark::DoNotOptimize(db::run_people_load(*database, *folder)); },
        [&] { db::load_extractor_database(*database, *folder, false); });
    db::DATABASE::destroy_instance();
}

BENCHMARK(BM_PeopleLoadAgainstScan)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Persons and `entries` playing-history entries spread over them.
void fill_histories(db::DATABASE& database, std::vector<db::PERSON*>& persons, int32_t entries) {
    database.reset();
    persons.clear();
    for (int32_t i = 0; i < 1000; ++i) {
        db::ACTUAL_PLAYER* player = db::ACTUAL_PLAYER::create();
        player->unique_id = 600000000 + i;
        database.person_table()->add_record(player);
        persons.push_back(player);
    }
    for (int32_t i = 0; i < entries; ++i) {
        db::PLAYING_HISTORY* entry = db::PLAYING_HISTORY::create();
        entry->unique_id = 660000000 + i;
        entry->person.set(persons[static_cast<size_t>(i) % persons.size()]);
        database.playing_history_table()->append_record(entry);
    }
}

void BM_PlayingHistoryGrowth(benchmark::State& state) {
    quiet();
    db::register_record_classes();
    db::DATABASE* small = db::DATABASE::create_instance();
    small->initialise();
    std::vector<db::PERSON*> small_persons;
    fill_histories(*small, small_persons, static_cast<int32_t>(state.range(0)));
    // The second database is made by hand: the singleton holds the first.
    auto large = std::make_unique<db::DATABASE>();
    large->create_tables();
    std::vector<db::PERSON*> large_persons;
    fill_histories(*large, large_persons, static_cast<int32_t>(state.range(0) * 2));
    const auto every_person = [](db::DATABASE& database, const std::vector<db::PERSON*>& persons) {
        size_t total = 0;
        for (db::PERSON* person : persons) total += database.get_playing_history(person).size();
        benchmark::DoNotOptimize(total);
    };
    corvane_bench::run_paired(
        state, [&] { every_person(*small, small_persons); }, [&] { every_person(*large, large_persons); });
    large.reset();
    db::DATABASE::destroy_instance();
}

BENCHMARK(BM_PlayingHistoryGrowth)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
