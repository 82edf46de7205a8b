// A team's fixture caches, competition entries, fixture blocks, future
// fixtures and special kick-off times.
#include "database/records/team_fixtures.h"

#include <algorithm>

#include "database/host/database_host.h"
#include "database/records/database.h"
#include "database/records/database_table.h"
#include "database/records/team_records.h"

namespace db {

vhcore::LOG_CHANNEL_DEFINITION comp_errors_channel("comp errors", 0xE8, 0, &vhcore::root_log_channel);

namespace {

constexpr uint16_t NO_FIRST_FIXTURE_YEAR = 10000;
constexpr int32_t CACHE_DAYS = 200;
constexpr int32_t CRIMEA_CONTAINER_ID = 215446;

int32_t days_in_year(uint16_t year) {
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return leap ? 366 : 365;
}

void empty_cache(SHORT_FIXTURE& cache, const cvdate::VH_DATE& today) {
    cache = SHORT_FIXTURE{};
    cache.date = fixture_cache_horizon(today);
}

COMP* comp_at(int32_t index) {
    const DATABASE_BASE* database = DATABASE_BASE::get_instance_pointer();
    DATABASE_TABLE_BASE* comps = database ? database->get_table(RECORD_TYPE_COMP) : nullptr;
    if (!comps || index < 0 || static_cast<uint64_t>(index) >= comps->get_count()) return nullptr;
    return dynamic_cast<COMP*>(comps->get_record(index));
}

// The future fixture is for the competition: by index, or through its
// competition's running instance.
bool future_fixture_is_for(const TEAM_FUTURE_FIXTURE& fixture, const COMP& competition) {
    if (fixture.competition_index == competition.table_index) return true;
    const COMP* stored = comp_at(fixture.competition_index);
    const RUNNING_COMP* running = stored ? engine_host().get_running_comp(*stored) : nullptr;
    return running && running->get_record() == &competition;
}

// Special kick-off times by team unique id.
enum class KICK_OFF_RULE { NOT_COMP_1, NOT_COMP_131287, NOT_131287_FLAG, LEAGUE, COMP_7560277, SUMMER_132321, WEEKDAY };

struct KICK_OFF_ROW {
    std::initializer_list<int32_t> teams;
    KICK_OFF_RULE rule;
    int32_t time;
    int32_t other_time;  // weekday rows: the time on other days than Sunday
};

const std::initializer_list<KICK_OFF_ROW>& kick_off_rows() {
    static const std::initializer_list<KICK_OFF_ROW> rows = {
        {{188, 223, 530153, 536275, 539023, 539845, 6600093, 8154743, 8160007}, KICK_OFF_RULE::NOT_COMP_1, 1930, 0},
        {{276}, KICK_OFF_RULE::NOT_COMP_1, 1900, 0},
        {{463, 131289, 1300307}, KICK_OFF_RULE::NOT_COMP_131287, 1500, 0},
        {{465, 472, 136152, 136153, 136249}, KICK_OFF_RULE::NOT_131287_FLAG, 1800, 0},
        {{476, 477, 136289, 1300309}, KICK_OFF_RULE::NOT_131287_FLAG, 1900, 0},
        {{478, 136154, 136157, 136197, 5652959}, KICK_OFF_RULE::NOT_131287_FLAG, 1015, 0},
        {{1614, 130872}, KICK_OFF_RULE::LEAGUE, 1800, 0},
        {{1624}, KICK_OFF_RULE::LEAGUE, 2000, 0},
        {{7547031}, KICK_OFF_RULE::LEAGUE, 1000, 0},
        {{1617, 7563783, 63000638, 63000660, 63001423, 63003794}, KICK_OFF_RULE::COMP_7560277, 1030, 0},
        {{1952, 1954, 1955, 1957}, KICK_OFF_RULE::SUMMER_132321, 2000, 0},
        {{123001}, KICK_OFF_RULE::WEEKDAY, 1300, 1700},
        {{8457492}, KICK_OFF_RULE::WEEKDAY, 1430, 1830},
        {{15004168}, KICK_OFF_RULE::WEEKDAY, 1800, 1900},
        {{130220, 426430, 1300489, 1300490, 1300491, 15035999, 15051934, 15086549, 15086550},
         KICK_OFF_RULE::WEEKDAY, 1500, 1900},
    };
    return rows;
}

}  // namespace

int32_t compare_days(const cvdate::VH_DATE& a, const cvdate::VH_DATE& b) {
    if (a.get_year() != b.get_year()) return a.get_year() < b.get_year() ? -1 : 1;
    const int32_t day_a = a.get_day_of_year();
    const int32_t day_b = b.get_day_of_year();
    return day_a < day_b ? -1 : day_a > day_b ? 1 : 0;
}

cvdate::VH_DATE fixture_cache_horizon(const cvdate::VH_DATE& date) {
    int32_t day = date.get_day_of_year() + (CACHE_DAYS - 1);
    uint16_t year = date.get_year();
    while (day > days_in_year(year)) {
        day -= days_in_year(year);
        ++year;
    }
    if (++day > days_in_year(year)) {
        day = 1;
        ++year;
    }
    return cvdate::VH_DATE::from_parts(static_cast<uint16_t>(day), year, date.get_raw_time_slot());
}

TEAM_FIXTURE_BLOCK* allocate_team_fixture_block() { return allocate_record<TEAM_FIXTURE_BLOCK>(); }

void release_team_fixture_block(TEAM_FIXTURE_BLOCK* block) { free_to_pool(block); }

TEAM_IN_GAME_DATA::~TEAM_IN_GAME_DATA() {
    if (fixture_blocks)
        for (TEAM_FIXTURE_BLOCK* block : *fixture_blocks) release_team_fixture_block(block);
    if (future_fixtures)
        for (TEAM_FUTURE_FIXTURE* fixture : *future_fixtures) free_team_future_fixture(fixture);
}

// ---- fixture caches

const SHORT_FIXTURE* TEAM::get_next_fixture() {
    if (!in_game_data) return nullptr;
    TEAM_IN_GAME_DATA& data = *in_game_data;
    const cvdate::VH_DATE today = get_current_game_date();
    if (data.first_fixture_year == NO_FIRST_FIXTURE_YEAR || today.get_year() < data.first_fixture_year) return nullptr;
    if (data.next_fixture.holds_fixture()) return &data.next_fixture;
    // An emptied cache whose date is reached searches again from that date
    // on, rather than answering none for ever.
    refresh_next_fixture();
    return data.next_fixture.holds_fixture() ? &data.next_fixture : nullptr;
}

void TEAM::refresh_next_fixture() {
    if (!in_game_data) return;
    TEAM_IN_GAME_DATA& data = *in_game_data;
    const cvdate::VH_DATE today = get_current_game_date();
    SHORT_FIXTURE found;
    const bool gated = data.last_fixture_year == 0 || today.get_year() < data.first_fixture_year;
    if (!gated && engine_host().find_next_fixture(*this, today, CACHE_DAYS, false, found) && found.holds_fixture())
        data.next_fixture = found;
    else
        empty_cache(data.next_fixture, today);
}

const SHORT_FIXTURE* TEAM::get_next_fixture_in_window() {
    if (!in_game_data) return nullptr;
    TEAM_IN_GAME_DATA& data = *in_game_data;
    const cvdate::VH_DATE today = get_current_game_date();
    if (data.last_fixture_year == 0 || data.last_fixture_year + 1 < today.get_year()) return nullptr;
    SHORT_FIXTURE& cache = data.next_fixture_in_window;
    if (cache.holds_fixture() && compare_days(cache.date, today) >= 0) return &cache;
    if (!cache.date.is_unset() && cache.date.days_between(today) >= CACHE_DAYS) return nullptr;
    SHORT_FIXTURE found;
    if (engine_host().find_next_fixture(*this, today, CACHE_DAYS, true, found) && found.holds_fixture())
        cache = found;
    else
        empty_cache(cache, today);
    return cache.holds_fixture() ? &cache : nullptr;
}

const SHORT_FIXTURE* TEAM::peek_next_fixture_in_window() const {
    if (!in_game_data) return nullptr;
    const TEAM_IN_GAME_DATA& data = *in_game_data;
    const cvdate::VH_DATE today = get_current_game_date();
    if (data.last_fixture_year == 0 || data.last_fixture_year + 1 < today.get_year()) return nullptr;
    const SHORT_FIXTURE& cache = data.next_fixture_in_window;
    return cache.holds_fixture() && compare_days(cache.date, today) >= 0 ? &cache : nullptr;
}

void TEAM::set_comp_stats(COMP* competition, const void* table_object, uint8_t stage) {
    if (!in_game_data) return;
    const TEAM_CONTAINER* owner = get_container();
    if (owner && owner->unique_id == CRIMEA_CONTAINER_ID && competition) {
        vhcore::STRING text = competition->name;
        if (!text.is_empty()) text.append_string(vhcore::STRING(", "));
        text.append_string(vhcore::STRING("Crimea should not be playing any matches"));
        if (host().add_comp_error(text, false, 0))
            VHCORE_LOG(comp_errors_channel, 0, "team: ", text);
    }
    for (TEAM_IN_GAME_DATA::COMPETITION_ENTRY& entry : in_game_data->competition_entries) {
        if (entry.competition == competition && entry.stage == stage) {
            if (table_object) entry.table_object = table_object;
            return;
        }
    }
    in_game_data->competition_entries.push_back({competition, table_object, stage});
}

// ---- fixture blocks

void TEAM::add_fixture_block(TEAM_FIXTURE_BLOCK* block) {
    if (!in_game_data) {
        release_team_fixture_block(block);
        return;
    }
    auto& blocks = in_game_data->fixture_blocks;
    if (blocks) {
        const cvdate::VH_DATE cut = get_current_game_date().minus_days(7);
        for (size_t i = blocks->size(); i-- > 0;) {
            if (compare_days((*blocks)[i]->end_date, cut) < 0) {
                release_team_fixture_block((*blocks)[i]);
                blocks->erase(blocks->begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
        if (blocks->empty()) blocks.reset();
    }
    if (!block) return;
    if (!blocks) blocks = std::make_unique<std::vector<TEAM_FIXTURE_BLOCK*>>();
    blocks->push_back(block);
}

void TEAM::clear_fixture_blocks() {
    if (!in_game_data || !in_game_data->fixture_blocks) return;
    for (TEAM_FIXTURE_BLOCK* block : *in_game_data->fixture_blocks) release_team_fixture_block(block);
    in_game_data->fixture_blocks.reset();
}

TEAM_FIXTURE_BLOCK* TEAM::find_nearest_fixture(const cvdate::VH_DATE& date, bool cut_off, int16_t fixture_key,
                                               bool include_later, int32_t competition_id,
                                               uint8_t block_type) const {
    if (!in_game_data || !in_game_data->fixture_blocks) return nullptr;
    TEAM_FIXTURE_BLOCK* later = nullptr;
    int32_t later_distance = 0;
    TEAM_FIXTURE_BLOCK* fallback = nullptr;
    const auto& blocks = *in_game_data->fixture_blocks;
    for (size_t i = blocks.size(); i-- > 0;) {
        TEAM_FIXTURE_BLOCK* block = blocks[i];
        if (fixture_key != -1 && static_cast<uint16_t>(fixture_key) != block->fixture_key) continue;
        if (competition_id != -1 && competition_id != block->competition_id) continue;
        if (block_type != 0 && block_type != block->block_type) continue;
        if (compare_days(block->start_date, date) > 0) {
            if (include_later) {
                const int32_t distance = block->start_date.days_between(date);
                if (!later || distance < later_distance) {
                    later = block;
                    later_distance = distance;
                }
            }
            continue;
        }
        if (compare_days(block->end_date, date) < 0) continue;
        if (cut_off) {
            cvdate::VH_DATE active_end = block->last_fixture_date;
            if (!active_end.is_unset()) {
                active_end = active_end.plus_days(6);
                if (compare_days(active_end, block->end_date) > 0) active_end = block->end_date;
            }
            if (compare_days(active_end, date) < 0) continue;
        }
        if (compare_days(block->match_date, date) > 0) {
            fallback = block;
            continue;
        }
        return block;
    }
    return fallback ? fallback : later;
}

// ---- future fixtures

void TEAM::note_competition_entered(const COMP* competition) {
    if (!competition || !in_game_data) return;
    const COMP* noted = competition;
    if (const RUNNING_COMP* running = engine_host().get_running_comp(*competition)) {
        const uint8_t type = running->get_running_type();
        if (type == 9 || type == 24 || type == 104) return;
        const RUNNING_COMP* parent = running->get_parent();
        if (parent && !parent->is_reserve_parent() && parent->get_record()) noted = parent->get_record();
    } else {
        if (competition->comp_type == 9 || competition->comp_type == 24) return;
        if (competition->parent_comp && competition->parent_comp != competition) noted = competition->parent_comp;
    }
    const auto index = static_cast<uint32_t>(noted->table_index);
    std::vector<uint32_t>& entered = in_game_data->entered_competitions;
    if (std::find(entered.begin(), entered.end(), index) == entered.end()) entered.push_back(index);
}

void TEAM::add_future_fixture(const cvdate::VH_DATE& date, const COMP* competition, uint8_t stage_key,
                              uint8_t round_key, uint8_t extra_byte, void* context, uint8_t kind_key,
                              int32_t extra_value) {
    if (!in_game_data) return;
    note_competition_entered(competition);
    auto& fixtures = in_game_data->future_fixtures;
    if (fixtures) {
        const cvdate::VH_DATE today = get_current_game_date();
        for (size_t i = fixtures->size(); i-- > 0;) {
            if (compare_days((*fixtures)[i]->date, today) < 0) {
                free_team_future_fixture((*fixtures)[i]);
                fixtures->erase(fixtures->begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
        if (fixtures->empty()) fixtures.reset();
    }
    TEAM_FUTURE_FIXTURE* fixture = allocate_team_future_fixture();
    fixture->context = context;
    fixture->date = date;
    fixture->competition_index = competition ? competition->table_index : -1;
    fixture->stage_key = stage_key;
    fixture->round_key = round_key;
    fixture->extra_byte = extra_byte;
    fixture->kind_key = kind_key;
    fixture->extra_value = extra_value;
    if (!fixtures) fixtures = std::make_unique<std::vector<TEAM_FUTURE_FIXTURE*>>();
    fixtures->push_back(fixture);
}

void TEAM::remove_future_fixtures(const COMP* competition, uint8_t stage_key, uint8_t round_key, uint8_t kind_key) {
    if (!competition || !in_game_data || !in_game_data->future_fixtures) return;
    auto& fixtures = in_game_data->future_fixtures;
    for (size_t i = fixtures->size(); i-- > 0;) {
        const TEAM_FUTURE_FIXTURE& fixture = *(*fixtures)[i];
        const bool matches = future_fixture_is_for(fixture, *competition) && fixture.stage_key == stage_key &&
                             (fixture.round_key == 255 || round_key == 255 || fixture.round_key == round_key) &&
                             (kind_key == 255 || kind_key == fixture.kind_key);
        if (!matches) continue;
        free_team_future_fixture((*fixtures)[i]);
        fixtures->erase(fixtures->begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (fixtures->empty()) fixtures.reset();
}

void TEAM::clear_future_fixtures() {
    if (!in_game_data || !in_game_data->future_fixtures) return;
    for (TEAM_FUTURE_FIXTURE* fixture : *in_game_data->future_fixtures) free_team_future_fixture(fixture);
    in_game_data->future_fixtures.reset();
}

TEAM_FUTURE_FIXTURE* TEAM::find_earliest_future_fixture(const COMP* competition) const {
    if (!in_game_data || !in_game_data->future_fixtures) return nullptr;
    TEAM_FUTURE_FIXTURE* earliest = nullptr;
    for (TEAM_FUTURE_FIXTURE* fixture : *in_game_data->future_fixtures) {
        if (competition) {
            if (!future_fixture_is_for(*fixture, *competition)) continue;
        } else if (!comp_at(fixture->competition_index)) {
            continue;
        }
        if (!earliest || compare_days(fixture->date, earliest->date) < 0) earliest = fixture;
    }
    return earliest;
}

std::unique_ptr<std::vector<TEAM_FUTURE_FIXTURE*>>* TEAM::get_future_fixture_list() {
    return in_game_data ? &in_game_data->future_fixtures : nullptr;
}

int32_t TEAM::get_special_kick_off_time(const COMP* competition, const cvdate::VH_DATE& date, bool flag) const {
    for (const KICK_OFF_ROW& row : kick_off_rows()) {
        if (std::find(row.teams.begin(), row.teams.end(), unique_id) == row.teams.end()) continue;
        const int32_t comp_id = competition ? competition->unique_id : -1;
        bool applies = false;
        switch (row.rule) {
            case KICK_OFF_RULE::NOT_COMP_1:
                applies = competition && comp_id != 1;
                break;
            case KICK_OFF_RULE::NOT_COMP_131287:
                applies = competition && comp_id != 131287;
                break;
            case KICK_OFF_RULE::NOT_131287_FLAG:
                applies = competition && comp_id != 131287 && flag;
                break;
            case KICK_OFF_RULE::LEAGUE:
                applies = competition && competition->nation &&
                          (competition->comp_type == 0 || competition->comp_type == 1 || competition->comp_type == 14);
                break;
            case KICK_OFF_RULE::COMP_7560277:
                applies = comp_id == 7560277;
                break;
            case KICK_OFF_RULE::SUMMER_132321:
                applies = comp_id == 132321 && !date.is_unset() && date.get_month() >= 5 && date.get_month() <= 9;
                break;
            case KICK_OFF_RULE::WEEKDAY:
                return !date.is_unset() && date.get_day_of_week() == 1 ? row.time : row.other_time;
        }
        return applies ? row.time : 0;
    }
    return 0;
}

void TEAM::increment_matches_played() {
    if (in_game_data) ++in_game_data->matches_played_counter;
}

void TEAM::reset_matches_played() {
    if (in_game_data) in_game_data->matches_played_counter = 0;
}

}  // namespace db
