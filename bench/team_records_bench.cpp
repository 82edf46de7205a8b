// BM_TeamTablesAgainstScan: reading the team table (24) and the club and
// nation tables (the container part) of the full sample world from their
// stream bytes, against summing the same bytes. "ratio" is the read over the
// scan. "memory_per_stream_byte" is what the read team records hold in
// memory (record, names, player lists) over the team table's stream size;
// the goal is 1.5 or less. Arguments: 0 the small world, 1 the full world.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/paired.h"
#include "database/database/database.h"
#include "database/records/record_classes.h"
#include "database/records/team_records.h"
#include "database/records/typed_table.h"
#include "database/sample_world/sample_world.h"
#include "generic/logging/log_manager.h"
#include "generic/streams/tests/test_streams.h"

namespace {

using vhcore::testing::BYTES_INPUT_STREAM;
using vhcore::testing::BYTES_OUTPUT_STREAM;

constexpr int32_t TYPES[] = {db::RECORD_TYPE_TEAM, db::RECORD_TYPE_CLUB, db::RECORD_TYPE_NATION};

uint64_t sum_bytes(const std::vector<std::vector<uint8_t>>& blocks) {
    uint64_t sum = 0;
    for (const std::vector<uint8_t>& block : blocks)
        for (const uint8_t byte : block) sum += byte;
    return sum;
}

// The heap and record bytes a read team holds.
uint64_t team_memory(const db::TEAM_BASE& team) {
    const auto string_bytes = [](const vhcore::STRING& text) -> uint64_t {
        return text.is_empty() ? 0 : static_cast<uint64_t>(text.length()) + 9;
    };
    uint64_t bytes = string_bytes(team.long_name) + string_bytes(team.short_name);
    if (const auto* club_team = dynamic_cast<const db::TEAM*>(&team)) {
        bytes += sizeof(db::TEAM) + club_team->players.capacity() * sizeof(void*);
        if (club_team->stored_players)
            bytes += sizeof(std::vector<int32_t>) + club_team->stored_players->capacity() * sizeof(int32_t);
    } else {
        bytes += sizeof(db::TEAM_BASE);
    }
    return bytes;
}

void BM_TeamTablesAgainstScan(benchmark::State& state) {
    vhcore::log_manager_visit_channels(
        [](vhcore::LOG_CHANNEL* channel, void*) { channel->flags &= ~uint32_t{vhcore::LOG_ENABLED}; }, nullptr);
    db::register_record_classes();
    db::DATABASE* database = db::DATABASE::create_instance();
    database->initialise();
    db::sample::WORLD_OPTIONS options;
    options.scale = state.range(0) == 0 ? db::sample::small_world() : db::sample::full_world(1.0);
    options.with_change_data = false;
    db::sample::build_world(*database, options);
    std::vector<std::vector<uint8_t>> blocks;
    for (const int32_t type : TYPES) {
        BYTES_OUTPUT_STREAM out;
        database->write_table(out, *database->get_table(static_cast<uint32_t>(type)));
        blocks.push_back(std::move(out.data));
    }
    db::DATABASE_TABLE<db::TEAM_BASE> teams(db::RECORD_TYPE_TEAM);
    db::DATABASE_TABLE<db::CLUB> clubs(db::RECORD_TYPE_CLUB);
    db::DATABASE_TABLE<db::NATION> nations(db::RECORD_TYPE_NATION);
    db::DATABASE_TABLE_BASE* tables[] = {&teams, &clubs, &nations};
    corvane_bench::run_paired(
        state, [&blocks] { benchmark::DoNotOptimize(sum_bytes(blocks)); },
        [&] {
            for (size_t n = 0; n < blocks.size(); ++n) {
                BYTES_INPUT_STREAM in(blocks[n]);
                benchmark::DoNotOptimize(database->read_table(in, *tables[n]));
            }
        },
        [&] {
            for (db::DATABASE_TABLE_BASE* table : tables) table->reset();
        });
    uint64_t memory = 0;
    for (const db::TEAM_BASE* team : teams.records())
        if (team) memory += team_memory(*team);
    state.counters["memory_per_stream_byte"] =
        static_cast<double>(memory) / static_cast<double>(std::max<size_t>(blocks[0].size(), 1));
    state.counters["teams"] = static_cast<double>(teams.get_count());
    for (db::DATABASE_TABLE_BASE* table : tables) table->reset();
    db::DATABASE::destroy_instance();
}

BENCHMARK(BM_TeamTablesAgainstScan)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
