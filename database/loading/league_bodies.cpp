#include "database/loading/league_bodies.h"

#include <algorithm>
#include <utility>

#include "database/database/database_changes.h"
#include "database/host/database_host.h"
#include "database/loading/change_archives.h"
#include "database/loading/change_files.h"
#include "database/records/database_log.h"

namespace db {

namespace {

constexpr int32_t NATION_WITH_OWN_BODY_FLAG = 390;
constexpr uint8_t LEVEL_ONE = 1;
constexpr uint8_t LEVEL_TWO = 2;
constexpr size_t SEEDING_COEFFICIENTS_KEPT = 11;

template <class T>
T* find(DATABASE& database, int32_t type, int32_t unique_id) {
    DATABASE_TABLE_BASE* table = database.get_table(static_cast<uint32_t>(type));
    return table ? dynamic_cast<T*>(table->find_by_id(unique_id)) : nullptr;
}

int32_t id_of(const DATABASE_RECORD* record) { return record ? record->unique_id : -1; }

CLUB_REGIONAL_DIVISION division_entry(const COMP* comp, uint8_t level) {
    if (!comp) return {-1, -1, 0, level};
    return {comp->unique_id, comp->random_id != 0 ? comp->random_id : comp->unique_id, 0, level};
}

LEAGUE_BODY_CLUB* make_league_body(int32_t unique_id) {
    LEAGUE_BODY_CLUB* club = LEAGUE_BODY_CLUB::create();
    DATABASE_RECORD& header = *club;
    header.unique_id = unique_id;
    return club;
}

struct FIX_COMPS {
    COMP* n = nullptr;
    COMP* a = nullptr;
    COMP* b = nullptr;
    COMP* p = nullptr;
    COMP* q = nullptr;
    COMP* r = nullptr;
    COMP* s = nullptr;
};

bool club_has(const CLUB& club, const COMP* comp) { return comp && club.find_entry_by_id(comp->unique_id); }

void fix_team(DATABASE& database, TEAM& team, size_t position, const FIX_COMPS& c) {
    NATION* nation = nullptr;
    CLUB* club = nullptr;
    if (team.is_national()) {
        nation = dynamic_cast<NATION*>(team.get_container());
    } else {
        club = dynamic_cast<CLUB*>(team.get_container());
        nation = club ? club->nation : nullptr;
    }
    const int32_t nation_id = id_of(nation);
    const int32_t division_id = id_of(team.division.get());

    // T1, T3: club teams without a division.
    if (club && !team.division.get()) {
        if (team.team_type == 0 && nation_id == NATION_WITH_OWN_BODY_FLAG && !(club->flags & CLUB::FLAG_BIT_0) &&
            !host().is_season_check_exempt_club(club->unique_id))
            team.division = c.n;
    }
    if (team.get_container() && team.division.get() && team.other_division.get() == team.division.get() &&
        division_id == 40)
        team.other_division.set_none();
    if (club && !team.division.get() && id_of(club->nation) == 755) team.division = c.n;
    if (club && team.division.get() && nation_id == 801 && (division_id == 353078 || division_id == 353063))
        club->add_regional_division_at_level(*team.division.get());
    if (team.team_type == 15 && nation_id == 798) team.team_type = 11;
    if (team.team_type == 16 && nation_id == 784) team.team_type = 30;
    if (club && team.division.get() && nation_id == 788 &&
        ((division_id >= 55065659 && division_id <= 55065665) || division_id == 55065643)) {
        team.division.get()->flags |= COMP::FLAG_REGIONAL;
        club->add_regional_division(division_entry(team.division.get(), LEVEL_TWO));
    }
    if (club && nation_id == 45 && club->regional_divisions.empty()) {
        COMP* target = division_id == 136513 || division_id == 136514
                           ? team.division.get()
                           : find<COMP>(database, RECORD_TYPE_COMP, 136513 + static_cast<int32_t>(position & 1));
        club->add_regional_division(division_entry(target, LEVEL_ONE));
    }
    if (club && team.division.get() && nation_id == 760 && c.a && c.b && !club_has(*club, c.a) && !club_has(*club, c.b)) {
        if (club_has(*club, c.q) || club_has(*club, c.s)) {
            club->add_regional_division(division_entry(c.a, LEVEL_ONE));
            return;
        }
        if (club_has(*club, c.p) || club_has(*club, c.r)) {
            club->add_regional_division(division_entry(c.b, LEVEL_ONE));
            return;
        }
        COMP* division = team.division.get();
        if (division == c.a || division == c.q || division == c.s) {
            club->add_regional_division(division_entry(c.a, LEVEL_ONE));
            if (division == c.q || division == c.s) club->add_regional_division(division_entry(division, LEVEL_TWO));
        } else if (division == c.b || division == c.p || division == c.r) {
            club->add_regional_division(division_entry(c.b, LEVEL_ONE));
            if (division == c.p || division == c.r) club->add_regional_division(division_entry(division, LEVEL_TWO));
        } else if (division_id == 7500000 && (team.last_division.get() == c.a || team.last_division.get() == c.b)) {
            club->add_regional_division(division_entry(team.last_division.get(), LEVEL_ONE));
        }
    }
}

template <class T>
void sort_by_unique_id(DATABASE& database, int32_t type) {
    if (DATABASE_TABLE_BASE* table = database.get_table(static_cast<uint32_t>(type))) {
        table->sort_records(
            [](const DATABASE_RECORD* a, const DATABASE_RECORD* b) {
                // Empty slots go last.
                if (!a || !b) return a && !b;
                return a->unique_id < b->unique_id;
            },
            true);
    }
}

}  // namespace

TEAM_BASE* get_or_create_team(DATABASE& database, TEAM_CONTAINER& container, uint8_t kind, bool flag,
                              int32_t team_unique_id) {
    (void)flag;
    const bool national = container.get_record_type() == RECORD_TYPE_NATION;
    TEAM_BASE* team = nullptr;
    if (team_unique_id == -1) {
        if (TEAM_BASE* own = container.get_team_of_type(kind)) return own;
        team = dynamic_cast<TEAM_BASE*>(create_record(RECORD_TYPE_TEAM, national ? NATIONAL_TEAM::spec.class_byte : TEAM::spec.class_byte));
        if (!team) return nullptr;
        team->team_type = kind;
        team->container = &container;
        team->container_kind = national ? 1 : 0;
        if (database.add_new_record(RECORD_TYPE_TEAM, team) < 0) return nullptr;
    } else {
        team = find<TEAM_BASE>(database, RECORD_TYPE_TEAM, team_unique_id);
        if (!team) return nullptr;
        team->team_type = kind;
        team->container = &container;
        team->container_kind = national ? 1 : 0;
    }
    if (std::find(container.teams.begin(), container.teams.end(), team) == container.teams.end())
        container.teams.push_back(team);
    return team;
}

void link_league_body_club(DATABASE& database, int32_t comp_unique_id, int32_t club_unique_id) {
    DATABASE_TABLE<CLUB>* clubs = database.club_table();
    if (!clubs) return;
    CLUB* existing = clubs->find_typed_by_id(club_unique_id);
    auto* club = dynamic_cast<LEAGUE_BODY_CLUB*>(existing);
    if (!club) {
        if (existing) {
            // A second club with the id would make every look-up by it
            // answer one of the two at random.
            DATABASE_LOG("league body ", club_unique_id, " not made: a club has that id");
            return;
        }
        club = make_league_body(club_unique_id);
        club->create_in_game_data();
        clubs->add_record(club);
    }
    if (COMP* comp = find<COMP>(database, RECORD_TYPE_COMP, comp_unique_id)) {
        club->comp.set(comp);
        club->nation = dynamic_cast<NATION*>(comp->nation);
        comp->league_body_club = club;
    } else {
        club->comp.set_none();
        club->nation = nullptr;
    }
}

void create_league_body_clubs(DATABASE& database) {
    const bool main_edition = host().game_type_is_cv();
    if (main_edition && find<COMP>(database, RECORD_TYPE_COMP, 40))
        link_league_body_club(database, 40, LEAGUE_BODY_CLUB_OF_COMP_40);
    if (main_edition && database.database_revision > 3035 && find<COMP>(database, RECORD_TYPE_COMP, 20502998))
        link_league_body_club(database, 20502998, LEAGUE_BODY_CLUB_OF_COMP_20502998);
    DATABASE_TABLE<NATION>* nations = database.nation_table();
    DATABASE_TABLE<CLUB>* clubs = database.club_table();
    if (!nations || !clubs) return;
    for (NATION* nation : nations->records()) {
        if (!nation || !nation->continent) continue;
        LEAGUE_BODY_CLUB* club = make_league_body(database.get_next_unique_id(RECORD_TYPE_CLUB));
        club->nation = nation;
        clubs->add_record(club);
        nation->league_body_club = club;
        if (nation->unique_id == NATION_WITH_OWN_BODY_FLAG && !(nation->flags_word & NATION::FLAG_OWN_LEAGUE_BODY))
            club->nation = nullptr;
    }
}

void give_league_bodies_nation_kits(DATABASE& database) {
    DATABASE_TABLE<NATION>* nations = database.nation_table();
    if (!nations) return;
    for (NATION* nation : nations->records()) {
        if (!nation || !nation->league_body_club || !nation->league_body_club->is_league_body()) continue;
        LEAGUE_BODY_CLUB& club = *nation->league_body_club;
        club.create_in_game_data();
        if (!nation->in_game_data) continue;
        for (const TEAM_KIT_FOR_YEAR* kit : nation->in_game_data->kits)
            if (kit && kit->outfield != 0 && static_cast<int8_t>(kit->kit_index) <= 1) club.in_game_data->add_kit_copy(*kit);
    }
}

void replay_deferred_changes(DATABASE& database) {
    for (int round = 0; round < DEFERRED_REPLAY_ROUNDS && !database.deferred_changes.is_empty(); ++round) {
        // Taken out first: a change may put further changes aside.
        vhcore::TYPED_LIST changes;
        std::swap(changes, database.deferred_changes);
        for (const vhcore::TYPED_VALUE* value : changes) {
            if (!value) continue;
            vhcore::RECORD change = value->get_record();
            apply_database_change(database, change, false, true, false, false, true, nullptr, nullptr, false, nullptr,
                                  false);
        }
    }
    if (!database.deferred_changes.is_empty()) {
        DATABASE_LOG("deferred changes: ", database.deferred_changes.size(), " still deferred after ",
                     DEFERRED_REPLAY_ROUNDS, " rounds are dropped");
        database.deferred_changes.clear();
    }
}

void replay_deferred_edt_lines(DATABASE& database) {
    std::vector<vhcore::STRING> lines;
    std::swap(lines, database.deferred_edt_lines);
    const std::unique_ptr<CONFIG_PARSER> parser = make_config_parser(false);
    for (const vhcore::STRING& line : lines) {
        process_change_file_line(database, vhcore::STRING(), line, -1, *parser, false);
        parser->reset_line_state();
    }
}

void apply_post_load_fixes(DATABASE& database, bool load_archives) {
    if (const auto* marker = find<LEAGUE_BODY_CLUB>(database, RECORD_TYPE_CLUB, LEAGUE_BODY_CLUB_OF_FIX_MARKER))
        if (marker->comp.get()) return;
    link_league_body_club(database, FIX_MARKER_COMP, LEAGUE_BODY_CLUB_OF_FIX_MARKER);
    if (load_archives) load_change_archives(database, CHANGE_ARCHIVE_MAIN_PASS);

    if (NATION* nation = find<NATION>(database, RECORD_TYPE_NATION, 145174))
        nation->languages.push_back({find<LANGUAGE>(database, RECORD_TYPE_LANGUAGE, 8), 100});
    if (COMP* comp = find<COMP>(database, RECORD_TYPE_COMP, 72006960)) comp->nation = nullptr;
    if (CLUB* club = find<CLUB>(database, RECORD_TYPE_CLUB, 981732))
        club->nation = find<NATION>(database, RECORD_TYPE_NATION, NATION_WITH_OWN_BODY_FLAG);
    if (COMP* comp = find<COMP>(database, RECORD_TYPE_COMP, 150988)) comp->database_type = 24;
    if (CLUB* club = find<CLUB>(database, RECORD_TYPE_CLUB, 130834))
        club->nation = find<NATION>(database, RECORD_TYPE_NATION, 755);

    FIX_COMPS comps;
    comps.n = find<COMP>(database, RECORD_TYPE_COMP, 1301432);
    comps.a = find<COMP>(database, RECORD_TYPE_COMP, 7509144);
    comps.b = find<COMP>(database, RECORD_TYPE_COMP, 7509145);
    comps.p = find<COMP>(database, RECORD_TYPE_COMP, 7500141);
    comps.q = find<COMP>(database, RECORD_TYPE_COMP, 7500140);
    comps.r = find<COMP>(database, RECORD_TYPE_COMP, 7500139);
    comps.s = find<COMP>(database, RECORD_TYPE_COMP, 7500138);
    if (COMP* comp = find<COMP>(database, RECORD_TYPE_COMP, 130671))
        if (comp->flags & COMP::FLAG_REGIONAL) comp->reputation = 1;
    if (DATABASE_TABLE<TEAM_BASE>* teams = database.team_base_table()) {
        const auto& records = teams->records();
        for (size_t position = 0; position < records.size(); ++position)
            if (auto* team = dynamic_cast<TEAM*>(records[position])) fix_team(database, *team, position, comps);
    }
    const bool main_edition = host().game_type_is_cv();
    if (main_edition) {
        if (CLUB* club = find<CLUB>(database, RECORD_TYPE_CLUB, LEAGUE_BODY_CLUB_OF_COMP_40)) {
            const int32_t existing_teams[] = {72044480, 72044481, 72044482, 72044483};
            for (uint8_t kind = 4; kind <= 7; ++kind)
                get_or_create_team(database, *club, kind, true, existing_teams[kind - 4]);
            for (const uint8_t kind : {20, 8, 31, 27, 28, 32, 34}) get_or_create_team(database, *club, kind, true, -1);
        }
    }
    if (CLUB* club = find<CLUB>(database, RECORD_TYPE_CLUB, LEAGUE_BODY_CLUB_OF_COMP_20502998))
        get_or_create_team(database, *club, 45, true, -1);
    if (!host().is_cvc_or_cvm_database()) {
        for (const auto& [comp_id, percentage] : {std::pair<int32_t, uint8_t>{14, 60}, {136543, 50}, {5624449, 50}})
            if (COMP* comp = find<COMP>(database, RECORD_TYPE_COMP, comp_id))
                if (comp->wbtr == 0) comp->wbtr = percentage;
    }

    if (get_game_start_year() >= 2023) store_game_start_year(2022);
    if (get_game_start_year() == 2014)
        if (CLUB* club = find<CLUB>(database, RECORD_TYPE_CLUB, 129129))
            if (club->finance) club->finance->ccba = 55476;

    if (DATABASE_TABLE<NATION>* nations = database.nation_table()) {
        for (NATION* nation : nations->records()) {
            if (!nation || nation->seeding_coefficients.size() <= SEEDING_COEFFICIENTS_KEPT) continue;
            auto& values = nation->seeding_coefficients;
            values.erase(values.begin(), values.end() - static_cast<std::ptrdiff_t>(SEEDING_COEFFICIENTS_KEPT));
        }
    }
    sort_by_unique_id<STAGE_NAME>(database, RECORD_TYPE_STAGE_NAME);
    sort_by_unique_id<AGREEMENT>(database, RECORD_TYPE_AGREEMENT);
}

}  // namespace db
