#pragma once
// What the team records ask of the competition engine: the running season
// instance of a competition, its stages and statistics, and the fixture
// manager's searches. The engine installs its host at start-up; until then
// (and in the editor) the default host answers that no competition is
// running and no fixture exists.
#include <cstdint>

#include "generic/dates/game/game_date.h"

namespace db {

class COMP;
class NATION;
class TEAM;

// The short form of a fixture that a team keeps as its next-fixture cache.
// It holds a fixture while `fixture` is set; `date` is then the fixture's.
struct SHORT_FIXTURE {
    const void* fixture = nullptr;
    const void* stage = nullptr;
    int32_t value = -1;
    int16_t small_value = -1;
    uint8_t kind = 4;
    cvdate::VH_DATE date;

    bool holds_fixture() const { return fixture != nullptr; }
};

// The position data of a team in a stage: matches played and the team's
// total of league matches.
struct STAGE_PAIR_DATA {
    int32_t matches_played = 0;
    int32_t total_matches = 0;
};

// A running season instance of a competition.
class RUNNING_COMP {
public:
    virtual ~RUNNING_COMP();
    // The competition record the instance runs.
    virtual COMP* get_record() const = 0;
    virtual uint8_t get_running_type() const = 0;
    virtual RUNNING_COMP* get_parent() const { return nullptr; }
    // A parent that only gathers reserve competitions.
    virtual bool is_reserve_parent() const { return false; }
    virtual bool is_active() const { return true; }
    virtual uint16_t get_season_year() const { return 0; }
    // The running season's end date; false without one.
    virtual bool get_end_date(cvdate::VH_DATE& out) const {
        (void)out;
        return false;
    }
    // Teams of the season list, else of the statistics; -1 without either.
    virtual int32_t count_teams() const { return -1; }
    virtual bool keeps_average_points() const { return false; }
    virtual int32_t count_stages() const { return 0; }
    // The league stage of an index: whether it exists, is complete, and
    // its pair data for the team.
    virtual bool has_league_stage(int32_t index) const {
        (void)index;
        return false;
    }
    virtual bool is_league_stage_complete(int32_t index) const {
        (void)index;
        return true;
    }
    virtual bool get_league_stage_pair_data(int32_t index, const TEAM& team, STAGE_PAIR_DATA& out) const {
        (void)index;
        (void)team;
        (void)out;
        return false;
    }
    // The statistics' competition and stage byte; false without statistics.
    virtual bool get_stats(COMP*& competition, uint8_t& stage) const {
        (void)competition;
        (void)stage;
        return false;
    }
    // The stages in order: kind, finished, has statistics.
    virtual bool get_stage_state(int32_t index, uint8_t& kind, bool& finished, bool& has_stats) const {
        (void)index;
        (void)kind;
        (void)finished;
        (void)has_stats;
        return false;
    }
    // The statistics of a stage, as get_stats.
    virtual bool get_stage_stats(int32_t index, COMP*& competition, uint8_t& stage) const {
        (void)index;
        (void)competition;
        (void)stage;
        return false;
    }
    // True when the sub-competition list is not empty; `first` is the
    // first entry's record (none for an empty entry).
    virtual bool get_first_sub_competition(COMP*& first) const {
        (void)first;
        return false;
    }
    // Fixture rules of a type other than 255.
    virtual bool has_fixture_rules() const { return false; }
    virtual COMP* get_upper_division_record() const { return nullptr; }
    virtual COMP* get_lower_division_record() const { return nullptr; }
};

class ENGINE_HOST {
public:
    virtual ~ENGINE_HOST();
    // The database's in-game flag: a game is running (never in the editor).
    virtual bool is_in_game_mode() const { return false; }
    // A settings byte of the youth rule group of the nation (its own, else
    // the manager's group for its season kind); -1 without one.
    virtual int32_t get_youth_settings_byte(const NATION& nation, int32_t index) const {
        (void)nation;
        (void)index;
        return -1;
    }
    // The reserve table entry of the nation's rule group for a team type:
    // -1 without a group, a table or a reserve type for the type.
    virtual int32_t get_reserve_table_entry(const NATION& nation, uint8_t team_type) const {
        (void)nation;
        (void)team_type;
        return -1;
    }
    // The team takes part in a reserve competition of its nation.
    virtual bool takes_part_in_reserve_comp(const TEAM& team) const {
        (void)team;
        return false;
    }
    // The competition's entry rules for a team: whether they accept it,
    // filling the 16 bytes of entry data. None accept by default.
    virtual bool check_entry_rules(const TEAM& team, const COMP& competition, uint8_t* entry_data,
                                   const void* rules, bool first_flag, bool second_flag) const {
        (void)team;
        (void)competition;
        (void)entry_data;
        (void)rules;
        (void)first_flag;
        (void)second_flag;
        return false;
    }
    // The competition's running instance; none by default.
    virtual RUNNING_COMP* get_running_comp(const COMP& competition) const {
        (void)competition;
        return nullptr;
    }
    // The competition's season is under way (the record's own test).
    virtual bool is_comp_in_progress(const COMP& competition) const {
        (void)competition;
        return false;
    }
    virtual bool is_comp_finished(const COMP& competition) const {
        (void)competition;
        return false;
    }
    // The fixture manager's search for the team's next fixture from `from`
    // within `days` days, in any competition (`window`: the search that
    // starts from the date given); only valid fixtures answer.
    virtual bool find_next_fixture(const TEAM& team, const cvdate::VH_DATE& from, int32_t days, bool window,
                                   SHORT_FIXTURE& out) const {
        (void)team;
        (void)from;
        (void)days;
        (void)window;
        (void)out;
        return false;
    }
    // The stored-position table's non-zero position of a club (null for a
    // national team) in a division for a stage context; 0 when none.
    virtual uint8_t get_stored_position(const COMP& division, const void* context, const void* club) const {
        (void)division;
        (void)context;
        (void)club;
        return 0;
    }
    // Whether the team's table object answers active for a competition,
    // and its table position (negative while unplaced).
    virtual bool is_table_entry_active(const void* table_object, const COMP& competition) const {
        (void)table_object;
        (void)competition;
        return false;
    }
    virtual int32_t get_table_position(const void* table_object) const {
        (void)table_object;
        return -1;
    }
};

// The installed engine host, else the default.
ENGINE_HOST& engine_host();
// Installs a host (not owned; null restores the default); answers the
// previous one (null for the default).
ENGINE_HOST* install_engine_host(ENGINE_HOST* replacement);

}  // namespace db
