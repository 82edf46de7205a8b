#pragma once
// Copies a competition's start-data seasons into its average-points table.
//
// The database records and the competition classes live in layers above this
// one, so the import is a template over a MODEL that names those types and
// the few calls the copy makes:
//
//   types    RECORD_KEY, RECORD (a start-data record), TEAM, TABLE (the
//            average-points table), ENTRY (a team's entry in it),
//            COMPETITION (the running competition)
//   bool     is_same_competition(const RECORD_KEY&, const RECORD_KEY&)
//                equal keys, or keys the competition table finds the same
//                record for
//   RECORD_KEY competition_key_of(const RECORD&)
//   TEAM*    team_of(const RECORD&)                       null: no team
//   bool     current_division_level(const TEAM&, int8_t&) false: no division
//   int8_t   division_level(const COMPETITION&)
//   ENTRY*   find_or_add_entry(TABLE&, TEAM*, bool keep_apart)
//   int32_t  season_count(const TABLE&)
//   size_t   season_points_count(const RECORD&)  the length of the points list
//   int16_t  season_points(const RECORD&, size_t position)
//   size_t   season_games_count(const RECORD&)
//   int8_t   season_games(const RECORD&, size_t position)
//   void     set_cell(ENTRY&, int32_t cell, int16_t points, int8_t games)
//   void     update_totals(ENTRY&, int32_t season_count)
//
// all static members of MODEL.
#include <cstddef>
#include <cstdint>

template <class MODEL>
class BASIC_IMPORT_STARTING_AVERAGE_POINTS {
public:
    using RECORD_KEY = typename MODEL::RECORD_KEY;
    using RECORD = typename MODEL::RECORD;
    using TABLE = typename MODEL::TABLE;
    using COMPETITION = typename MODEL::COMPETITION;

    BASIC_IMPORT_STARTING_AVERAGE_POINTS(TABLE* table, COMPETITION* competition, const RECORD_KEY& key)
        : average_points_table(table), running_competition(competition), competition_key(key) {}

    // The visitor of the start-data table: imports the seasons of a record of
    // this competition; never asks the table to keep a record.
    void operator()(RECORD* record, bool& keep) const {
        keep = false;
        if (!record || !average_points_table) return;
        if (!MODEL::is_same_competition(MODEL::competition_key_of(*record), competition_key)) return;
        auto* team = MODEL::team_of(*record);
        if (!team) return;

        // A team one division below the competition waits in the kept-apart list.
        bool keep_apart = false;
        int8_t level = 0;
        if (running_competition && MODEL::current_division_level(*team, level)) {
            keep_apart = int32_t{level} == int32_t{MODEL::division_level(*running_competition)} - 1;
        }
        auto* entry = MODEL::find_or_add_entry(*average_points_table, team, keep_apart);
        if (!entry) return;

        // The last stored season goes to cell 1, the one before it to cell 2;
        // cell 0, the current season, is never written here.
        const int32_t seasons = MODEL::season_count(*average_points_table);
        const size_t n = MODEL::season_points_count(*record);
        const size_t games = MODEL::season_games_count(*record);
        for (size_t k = 1; k <= n && static_cast<int64_t>(k) < seasons; ++k) {
            const size_t position = n - k;
            // An edited record may hold fewer games than points: those count 0.
            MODEL::set_cell(*entry, static_cast<int32_t>(k), MODEL::season_points(*record, position),
                            position < games ? MODEL::season_games(*record, position) : int8_t{0});
        }
        MODEL::update_totals(*entry, seasons);
    }

    TABLE* average_points_table;
    COMPETITION* running_competition;
    RECORD_KEY competition_key;
};
