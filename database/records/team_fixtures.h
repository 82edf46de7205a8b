#pragma once
// A team's fixture bookkeeping while the competition engine runs: its
// next-fixture caches and competition entries, the fixture blocks that
// reserve periods for one competition, and the future fixtures stages plan.
// The operations are TEAM's (team_records.h); this header gives the block
// record and the pools. No lock: the engine's thread alone uses them.
#include <cstdint>

#include "database/records/comp_records.h"
#include "database/records/record_pool.h"
#include "generic/dates/game/game_date.h"
#include "generic/logging/log_manager.h"

namespace db {

// A period reserved for fixtures of one competition (pool
// "TEAM_FIXTURE_BLOCK", 256 a page). The fixture manager and the stages make
// them; the team keeps and searches them.
struct TEAM_FIXTURE_BLOCK {
    static constexpr RECORD_CLASS_SPEC spec{.pool_name = "TEAM_FIXTURE_BLOCK", .first_page = 256, .later_pages = 256};
    cvdate::VH_DATE start_date;
    cvdate::VH_DATE end_date;
    // From this date on the block answers a search at once.
    cvdate::VH_DATE match_date;
    // With the cut-off option the block stays active until 6 days after
    // this date; unset: never active under that option.
    cvdate::VH_DATE last_fixture_date;
    uint16_t fixture_key = 0;
    uint8_t block_type = 0;  // 3 a fixture's block, 4 a finals block
    uint8_t comp_type = 0;
    int32_t competition_id = -1;
};

TEAM_FIXTURE_BLOCK* allocate_team_fixture_block();
// Null is ignored.
void release_team_fixture_block(TEAM_FIXTURE_BLOCK* block);

// The team's training record (pool "TEAM_TRAINING_INFO", 1024 a page); its
// fields come with the training code.
struct TEAM_TRAINING_INFO {
    static constexpr RECORD_CLASS_SPEC spec{.pool_name = "TEAM_TRAINING_INFO", .first_page = 1024, .later_pages = 1024};
};

// The channel competition errors are logged to once the list accepts them.
extern vhcore::LOG_CHANNEL_DEFINITION comp_errors_channel;

// Compares dates by year and day of the year only (the kick-off slot never
// counts): negative, 0 or positive.
int32_t compare_days(const cvdate::VH_DATE& a, const cvdate::VH_DATE& b);
// 200 days on from `date`, keeping its kick-off slot: the date an emptied
// fixture cache carries.
cvdate::VH_DATE fixture_cache_horizon(const cvdate::VH_DATE& date);

}  // namespace db
