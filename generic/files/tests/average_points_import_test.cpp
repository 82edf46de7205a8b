#include "generic/files/average_points_import.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

struct KEY {
    int32_t unique_id = -1;
    int32_t original_id = -1;
    bool operator==(const KEY&) const = default;
};

struct TEAM {
    bool has_division = false;
    int8_t division_level = 0;
};

struct RECORD {
    KEY competition;
    TEAM* team = nullptr;
    std::vector<int16_t> points;
    std::vector<int8_t> games;
};

struct CELL {
    int16_t points = 0;
    int8_t games = 0;
};

struct ENTRY {
    std::vector<CELL> cells;
    int32_t totals_for = -1;  // the season count of the last update_totals
};

// Remembers what the import asked for.
struct TABLE {
    int8_t season_count = 3;
    std::map<TEAM*, ENTRY> entries;
    std::vector<bool> keep_apart_asked;
};

struct COMPETITION {
    int8_t division_level = 0;
};

// Keys with the same unique id name the same competition, as the database's
// look-up by original id would.
struct MODEL {
    using RECORD_KEY = KEY;
    using RECORD = ::RECORD;
    using TEAM = ::TEAM;
    using TABLE = ::TABLE;
    using ENTRY = ::ENTRY;
    using COMPETITION = ::COMPETITION;

    static bool is_same_competition(const KEY& a, const KEY& b) { return a.unique_id == b.unique_id; }
    static KEY competition_key_of(const RECORD& r) { return r.competition; }
    static TEAM* team_of(const RECORD& r) { return r.team; }
    static bool current_division_level(const TEAM& t, int8_t& level) {
        level = t.division_level;
        return t.has_division;
    }
    static int8_t division_level(const COMPETITION& c) { return c.division_level; }
    static ENTRY* find_or_add_entry(TABLE& table, TEAM* team, bool keep_apart) {
        table.keep_apart_asked.push_back(keep_apart);
        ENTRY& entry = table.entries[team];
        entry.cells.resize(size_t(table.season_count));
        return &entry;
    }
    static int32_t season_count(const TABLE& t) { return t.season_count; }
    static size_t season_points_count(const RECORD& r) { return r.points.size(); }
    static int16_t season_points(const RECORD& r, size_t i) { return r.points.at(i); }
    static size_t season_games_count(const RECORD& r) { return r.games.size(); }
    static int8_t season_games(const RECORD& r, size_t i) { return r.games.at(i); }
    static void set_cell(ENTRY& e, int32_t cell, int16_t points, int8_t games) {
        e.cells.at(size_t(cell)) = {points, games};
    }
    static void update_totals(ENTRY& e, int32_t seasons) { e.totals_for = seasons; }
};

using IMPORT = BASIC_IMPORT_STARTING_AVERAGE_POINTS<MODEL>;

std::vector<int> cell_points(const ENTRY& e) {
    std::vector<int> out;
    for (const CELL& c : e.cells) out.push_back(c.points * 100 + c.games);
    return out;
}

// Cells as points * 100 + games; cell 0 holds 999 before the import.
TEST(AveragePointsImport, LastSeasonGoesToCellOne) {
    const struct {
        int8_t season_count;
        std::vector<int16_t> points;
        std::vector<int8_t> games;
        std::vector<int> cells;
    } cases[] = {
        {3, {10, 20, 30}, {1, 2, 3}, {999, 3003, 2002}},             // position 0 not copied
        {4, {10, 20, 30}, {1, 2, 3}, {999, 3003, 2002, 1001}},       // position 0 in cell 3
        {5, {10, 20}, {1, 2}, {999, 2002, 1001, 0, 0}},              // later cells untouched
        {4, {10, 20, 30}, {1}, {999, 3000, 2000, 1001}},             // missing games count 0
        {4, {}, {}, {999, 0, 0, 0}},                                 // no seasons
        {1, {10}, {1}, {999}},                                       // only the current season
    };
    for (const auto& c : cases) {
        TEAM team;
        TABLE table;
        table.season_count = c.season_count;
        table.entries[&team].cells.assign(size_t(c.season_count), CELL{});
        table.entries[&team].cells[0] = {9, 99};
        COMPETITION competition;
        IMPORT import(&table, &competition, KEY{5, 0});
        RECORD record{KEY{5, 0}, &team, c.points, c.games};
        bool keep = true;
        import(&record, keep);
        EXPECT_FALSE(keep);
        EXPECT_EQ(cell_points(table.entries[&team]), c.cells) << int(c.season_count) << " " << c.points.size();
        EXPECT_EQ(table.entries[&team].totals_for, c.season_count);  // also without seasons
    }
}

TEST(AveragePointsImport, KeepsApartTeamsOneDivisionBelow) {
    const struct {
        bool has_division;
        int8_t team_level;
        int8_t competition_level;
        bool keep_apart;
    } cases[] = {
        {true, 2, 3, true},
        {true, 3, 3, false},
        {true, 1, 3, false},
        {false, 2, 3, false},
        {true, 127, -128, false},  // no wrap-around in 8 bits
        {true, -128, -127, true},
    };
    for (const auto& c : cases) {
        TEAM team{c.has_division, c.team_level};
        TABLE table;
        COMPETITION competition{c.competition_level};
        IMPORT import(&table, &competition, KEY{5, 0});
        RECORD record{KEY{5, 0}, &team, {1}, {1}};
        bool keep = true;
        import(&record, keep);
        ASSERT_EQ(table.keep_apart_asked.size(), 1u);
        EXPECT_EQ(table.keep_apart_asked[0], c.keep_apart) << int(c.team_level) << " " << int(c.competition_level);
    }
}

TEST(AveragePointsImport, OtherCompetitionsAndTeamlessRecordsAreSkipped) {
    TEAM team;
    TABLE table;
    COMPETITION competition;
    IMPORT import(&table, &competition, KEY{5, 7});
    RECORD other{KEY{6, 7}, &team, {1}, {1}};
    RECORD teamless{KEY{5, 7}, nullptr, {1}, {1}};
    RECORD same_by_look_up{KEY{5, 0}, &team, {4}, {2}};
    bool keep = true;
    import(&other, keep);
    EXPECT_FALSE(keep);
    keep = true;
    import(&teamless, keep);
    EXPECT_FALSE(keep);
    EXPECT_TRUE(table.entries.empty());
    import(&same_by_look_up, keep);
    EXPECT_EQ(cell_points(table.entries[&team]), (std::vector<int>{0, 402, 0}));
}

}  // namespace
