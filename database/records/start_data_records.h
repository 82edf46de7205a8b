#pragma once
// Start-data records: what a new game starts from (loans, injuries, histories,
// debts, allocation money, newgen parameters ...). Every pool frees its pages
// when its last record goes, and every class answers record type -1.
// Scaffolds: each holds what its clean-up releases and streams only the
// record header until its class gets its full form.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "database/records/database_record.h"
#include "database/records/record_pool.h"
#include "database/records/small_records.h"
#include "database/records/start_data.h"

namespace db {

class DATABASE;
class TEAM_BASE;

constexpr RECORD_CLASS_SPEC start_data_spec(const char* pool_name, uint32_t first_page, uint32_t later_pages) {
    return RECORD_CLASS_SPEC{.pool_name = pool_name,
                             .first_page = first_page,
                             .later_pages = later_pages,
                             .frees_pages_when_empty = true};
}

class STARTING_BAN final : public RECORD_CLASS<STARTING_BAN, DATABASE_RECORD> {
public:
    static constexpr RECORD_CLASS_SPEC spec = start_data_spec("STARTING_BAN", 1500, 1500);
};

class STARTING_CLUB_DEBT final : public RECORD_CLASS<STARTING_CLUB_DEBT, DATABASE_RECORD> {
public:
    static constexpr RECORD_CLASS_SPEC spec = start_data_spec("STARTING_CLUB_DEBT", 12000, 12000);
};

class STARTING_CLUB_STAFF_JOB_STATUS final : public RECORD_CLASS<STARTING_CLUB_STAFF_JOB_STATUS, DATABASE_RECORD> {
public:
    static constexpr RECORD_CLASS_SPEC spec = start_data_spec("STARTING_CLUB_STAFF_JOB_STATUS", 512, 512);
};

class STARTING_CONFIDENCE final : public RECORD_CLASS<STARTING_CONFIDENCE, DATABASE_RECORD> {
public:
    static constexpr RECORD_CLASS_SPEC spec = start_data_spec("STARTING_CONFIDENCE", 12000, 12000);
};

class STARTING_DRAFT_TRANSFER final : public RECORD_CLASS<STARTING_DRAFT_TRANSFER, DATABASE_RECORD> {
public:
    static constexpr RECORD_CLASS_SPEC spec = start_data_spec("STARTING_DRAFT_TRANSFER", 50, 50);
};

class STARTING_INJURY final : public RECORD_CLASS<STARTING_INJURY, DATABASE_RECORD> {
public:
    static constexpr RECORD_CLASS_SPEC spec = start_data_spec("STARTING_INJURY", 10000, 10000);
};

class STARTING_ITALIAN_SERIE_A_CLUB_NON_EU_SLOTS_NUMBER final : public RECORD_CLASS<STARTING_ITALIAN_SERIE_A_CLUB_NON_EU_SLOTS_NUMBER, DATABASE_RECORD> {
public:
    static constexpr RECORD_CLASS_SPEC spec = start_data_spec("STARTING_ITALIAN_SERIE_A_CLUB_NON_EU_SLOTS_NUMBER", 32, 32);
};

class STARTING_ITALIAN_SERIE_A_CLUB_THAT_FREED_UP_NON_EU_SLOT final : public RECORD_CLASS<STARTING_ITALIAN_SERIE_A_CLUB_THAT_FREED_UP_NON_EU_SLOT, DATABASE_RECORD> {
public:
    static constexpr RECORD_CLASS_SPEC spec = start_data_spec("STARTING_ITALIAN_SERIE_A_CLUB_THAT_FREED_UP_NON_EU_SLOT", 32, 32);
};

class STARTING_LOAN final : public RECORD_CLASS<STARTING_LOAN, DATABASE_RECORD> {
public:
    static constexpr RECORD_CLASS_SPEC spec = start_data_spec("STARTING_LOAN", 8000, 8000);
};

class STARTING_MLS_GENERAL_ALLOCATION_MONEY final : public RECORD_CLASS<STARTING_MLS_GENERAL_ALLOCATION_MONEY, DATABASE_RECORD> {
public:
    static constexpr RECORD_CLASS_SPEC spec = start_data_spec("STARTING_MLS_GENERAL_ALLOCATION_MONEY", 32, 32);
};

class STARTING_MLS_TARGETED_ALLOCATION_MONEY final : public RECORD_CLASS<STARTING_MLS_TARGETED_ALLOCATION_MONEY, DATABASE_RECORD> {
public:
    static constexpr RECORD_CLASS_SPEC spec = start_data_spec("STARTING_MLS_TARGETED_ALLOCATION_MONEY", 32, 32);
};

class STARTING_MLS_TRADED_SLOT final : public RECORD_CLASS<STARTING_MLS_TRADED_SLOT, DATABASE_RECORD> {
public:
    static constexpr RECORD_CLASS_SPEC spec = start_data_spec("STARTING_MLS_TRADED_SLOT", 50, 50);
};

class STARTING_MONTHLY_INSTALLMENT final : public RECORD_CLASS<STARTING_MONTHLY_INSTALLMENT, DATABASE_RECORD> {
public:
    static constexpr RECORD_CLASS_SPEC spec = start_data_spec("STARTING_MONTHLY_INSTALLMENT", 50, 50);
};

class STARTING_NEWGEN_PARAMETER final : public RECORD_CLASS<STARTING_NEWGEN_PARAMETER, DATABASE_RECORD> {
public:
    static constexpr RECORD_CLASS_SPEC spec = start_data_spec("STARTING_NEWGEN_PARAMETER", 1024, 1024);
};

class STARTING_PERSON_HISTORY final : public RECORD_CLASS<STARTING_PERSON_HISTORY, DATABASE_RECORD> {
public:
    static constexpr RECORD_CLASS_SPEC spec = start_data_spec("STARTING_PERSON_HISTORY", 150000, 10000);
};

class STARTING_PLAYER_HAPPINESS final : public RECORD_CLASS<STARTING_PLAYER_HAPPINESS, DATABASE_RECORD> {
public:
    static constexpr RECORD_CLASS_SPEC spec = start_data_spec("STARTING_PLAYER_HAPPINESS", 50, 50);
};

class STARTING_RETIREMENT final : public RECORD_CLASS<STARTING_RETIREMENT, DATABASE_RECORD> {
public:
    static constexpr RECORD_CLASS_SPEC spec = start_data_spec("STARTING_RETIREMENT", 2048, 2048);
};

class STARTING_TEAM_CUP_HISTORY final : public RECORD_CLASS<STARTING_TEAM_CUP_HISTORY, DATABASE_RECORD> {
public:
    static constexpr RECORD_CLASS_SPEC spec = start_data_spec("STARTING_TEAM_CUP_HISTORY", 5000, 5000);
};

class STARTING_TEAM_LEAGUE_HISTORY final : public RECORD_CLASS<STARTING_TEAM_LEAGUE_HISTORY, DATABASE_RECORD> {
public:
    static constexpr RECORD_CLASS_SPEC spec = start_data_spec("STARTING_TEAM_LEAGUE_HISTORY", 250000, 1000);
};

class STARTING_VISION_OBJECTIVE final : public RECORD_CLASS<STARTING_VISION_OBJECTIVE, DATABASE_RECORD> {
public:
    static constexpr RECORD_CLASS_SPEC spec = start_data_spec("STARTING_VISION_OBJECTIVE", 12000, 12000);
};

class STARTING_WEEKLY_WAGE_CONTRIBUTION final : public RECORD_CLASS<STARTING_WEEKLY_WAGE_CONTRIBUTION, DATABASE_RECORD> {
public:
    static constexpr RECORD_CLASS_SPEC spec = start_data_spec("STARTING_WEEKLY_WAGE_CONTRIBUTION", 50, 50);
};

class STARTING_RECORD final : public RECORD_CLASS<STARTING_RECORD, TEXT_RECORD<1>> {
public:
    static constexpr RECORD_CLASS_SPEC spec = start_data_spec("STARTING_RECORD", 10000, 10000);
};

class STARTING_AWARD_HISTORY final : public RECORD_CLASS<STARTING_AWARD_HISTORY, TEXT_RECORD<3>> {
public:
    static constexpr RECORD_CLASS_SPEC spec = start_data_spec("STARTING_AWARD_HISTORY", 10000, 10000);
};

// A team's points and games of past seasons, oldest first. The file stores
// the team as a team-base table index; the record finds the team once that
// table is loaded.
class STARTING_AVERAGE_POINTS final : public RECORD_CLASS<STARTING_AVERAGE_POINTS, DATABASE_RECORD> {
public:
    static constexpr RECORD_CLASS_SPEC spec = start_data_spec("STARTING_AVERAGE_POINTS", 100, 100);
    void clean_up() {
        release_plain_list(season_games);
        release_plain_list(season_points);
    }
    // The team at team_index when the team-base table is populated; none for
    // an index that table does not hold. An unpopulated table leaves the
    // index for later.
    void resolve_team(DATABASE& database);

    std::vector<int16_t> season_points;
    std::vector<int8_t> season_games;
    int32_t team_index = -1;
    TEAM_BASE* team = nullptr;
};

class STARTING_RESERVE_TEAM final : public RECORD_CLASS<STARTING_RESERVE_TEAM, DATABASE_RECORD> {
public:
    static constexpr RECORD_CLASS_SPEC spec = start_data_spec("STARTING_RESERVE_TEAM", 500, 500);
};

class STARTING_MANAGER_HOF_RECORD final : public RECORD_CLASS<STARTING_MANAGER_HOF_RECORD, TEXT_RECORD<3>> {
public:
    static constexpr RECORD_CLASS_SPEC spec = start_data_spec("STARTING_MANAGER_HOF_RECORD", 2048, 2048);
    void clean_up() {
        release_texts(texts);
        for (std::vector<int32_t>& list : lists) release_plain_list(list);
        release_plain_list(lists);
    }
    std::vector<std::vector<int32_t>> lists;
};

// An expectation entry of a media-expectations record.
struct MEDIA_SOURCE_EXPECTATION {
    static constexpr RECORD_CLASS_SPEC spec{.pool_name = "MEDIA_SOURCE_EXPECTATION",
                                            .first_page = 128,
                                            .later_pages = 128,
                                            .frees_pages_when_empty = true,
                                            .unaligned = true};
    DATABASE_RECORD* source = nullptr;
    int32_t value = 0;
};

class STARTING_MEDIA_EXPECTATIONS final : public RECORD_CLASS<STARTING_MEDIA_EXPECTATIONS, DATABASE_RECORD> {
public:
    static constexpr RECORD_CLASS_SPEC spec = start_data_spec("STARTING_MEDIA_EXPECTATIONS", 256, 256);
    ~STARTING_MEDIA_EXPECTATIONS() override { clean_up(); }
    void clean_up();
    MEDIA_SOURCE_EXPECTATION* add_expectation();

    std::vector<MEDIA_SOURCE_EXPECTATION*> expectations;
};

// Its blocks come from the general heap, one by one.
class STARTING_FUTURE_TRANSFER final : public RECORD_CLASS<STARTING_FUTURE_TRANSFER, DATABASE_RECORD> {
public:
    static constexpr RECORD_CLASS_SPEC spec = start_data_spec("STARTING_FUTURE_TRANSFER", 500, 500);
    void clean_up() { release_plain_list(blocks); }

    std::vector<std::unique_ptr<uint8_t[]>> blocks;
};

// The two start-data tables that read their file on demand (start_data.h):
// average points find their team in the team-base table, reserve teams
// resolve their own references.
bool load_start_data(DATABASE_TABLE<STARTING_AVERAGE_POINTS>& table,
                     const START_DATA_VISITOR<STARTING_AVERAGE_POINTS>& visitor, bool visit_existing,
                     bool load_from_file);
bool load_start_data(DATABASE_TABLE<STARTING_RESERVE_TEAM>& table,
                     const START_DATA_VISITOR<STARTING_RESERVE_TEAM>& visitor, bool visit_existing,
                     bool load_from_file);

// From the general heap.
class STARTING_CLUB_TRANSFER_PREFERENCE final
    : public RECORD_CLASS<STARTING_CLUB_TRANSFER_PREFERENCE, DATABASE_RECORD> {
public:
    static constexpr RECORD_CLASS_SPEC spec{};
};

}  // namespace db
