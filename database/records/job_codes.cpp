#include "database/records/job_codes.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "database/host/database_host.h"
#include "database/records/database_log.h"
#include "database/records/team_records.h"
#include "generic/translation/translation_manager.h"

namespace db {

namespace {

constexpr uint16_t LAST_POSITION = 501;
// Position names are translations numbered from here by position.
constexpr uint32_t POSITION_NAME_BASE_ID = 720000;

bool among(uint8_t value, std::initializer_list<uint8_t> values) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

// The team type of each position, built once from the ranges.
const std::array<uint8_t, LAST_POSITION + 1>& team_types() {
    static const std::array<uint8_t, LAST_POSITION + 1> table = [] {
        std::array<uint8_t, LAST_POSITION + 1> types{};
        const auto set = [&types](uint8_t type, std::initializer_list<std::pair<uint16_t, uint16_t>> ranges) {
            for (const auto& [first, last] : ranges)
                for (uint16_t position = first; position <= last; ++position) types[position] = type;
        };
        set(255, {{0, 0}});
        set(1, {{7, 7}, {14, 14}, {159, 168}, {170, 170}, {183, 188}, {249, 250}});
        set(9, {{101, 106}, {130, 135}, {189, 194}, {251, 252}});
        set(10, {{107, 112}, {136, 141}, {195, 200}, {253, 254}});
        set(11, {{119, 124}, {148, 153}, {207, 212}, {257, 258}});
        set(12, {{24, 25}, {30, 31}, {43, 44}, {125, 127}, {154, 156}, {213, 218}, {259, 260}});
        set(13, {{500, 501}});
        set(18, {{113, 118}, {142, 147}, {201, 206}, {255, 256}});
        set(33, {{18, 18}, {22, 22}, {29, 29}, {33, 33}, {40, 42}, {45, 51}, {59, 59}, {221, 229}, {261, 261}});
        return types;
    }();
    return table;
}

// The column of the per-team position table for a team type; -1 none.
int team_column(uint8_t type) {
    if (type == 0) return 0;
    if (among(type, {1, 3, 13, 14, 15, 16, 17, 30})) return 1;
    if (type == 9 || type == 43) return 2;
    if (type == 10 || type == 21) return 3;
    if (type == 11 || type == 36) return 4;
    if (type == 12 || type == 37) return 5;
    if (type == 18) return 6;
    if (type == 33) return 7;
    return -1;
}

struct TEAM_POSITIONS {
    uint8_t job;
    std::array<uint16_t, 8> positions;
};

constexpr std::array<TEAM_POSITIONS, 20> TEAM_POSITION_TABLE{{
    {2, {8, 160, 103, 109, 121, 30, 115, 224}},     {3, {15, 165, 132, 138, 150, 31, 144, 46}},
    {12, {10, 163, 106, 112, 124, 43, 118, 226}},   {13, {23, 168, 135, 141, 153, 44, 147, 49}},
    {16, {5, 7, 101, 107, 119, 24, 113, 221}},      {17, {12, 14, 130, 136, 148, 25, 142, 42}},
    {20, {6, 159, 102, 108, 120, 125, 114, 222}},   {21, {13, 164, 131, 137, 149, 154, 143, 45}},
    {26, {55, 161, 105, 111, 123, 127, 117, 225}},  {27, {58, 166, 134, 140, 152, 156, 146, 48}},
    {34, {26, 162, 104, 110, 122, 126, 116, 223}},  {35, {27, 167, 133, 139, 151, 155, 145, 47}},
    {42, {177, 183, 189, 195, 207, 213, 201, 50}},  {43, {180, 186, 192, 198, 210, 216, 204, 18}},
    {46, {178, 184, 190, 196, 208, 214, 202, 228}}, {47, {181, 187, 193, 199, 211, 217, 205, 22}},
    {48, {179, 185, 191, 197, 209, 215, 203, 229}}, {49, {182, 188, 194, 200, 212, 218, 206, 59}},
    {60, {247, 249, 251, 253, 257, 259, 255, 261}}, {61, {248, 250, 252, 254, 258, 260, 256, 0}},
}};

// Positions of the jobs that have one whatever the team.
uint16_t fixed_position(uint8_t job) {
    switch (job) {
        case 1: return 11;
        case 4: case 24: case 70: case 84: return 1;
        case 5: case 25: case 71: case 85: return 21;
        case 6: return 38;
        case 7: return 39;
        case 8: return 2;
        case 9: return 20;
        case 10: return 4;
        case 11: return 128;
        case 14: return 9;
        case 15: return 19;
        case 36: return 171;
        case 37: return 174;
        case 38: return 172;
        case 39: return 175;
        case 40: return 173;
        case 41: return 176;
        case 44: return 34;
        case 45: return 35;
        case 50: return 36;
        case 51: return 37;
        case 58: return 243;
        case 59: return 244;
        case 62: return 245;
        case 63: return 246;
        case 64: return 100;
        case 65: return 129;
        case 66: return 157;
        case 67: return 158;
        case 68: return 169;
        case 86: return 240;
        case 87: return 242;
        case 88: return 239;
        case 89: return 241;
        default: return 0;
    }
}

int32_t seniority_base(uint8_t even) {
    switch (even) {
        case 66: return 1100;
        case 4: case 24: case 68: case 70: case 84: return 1000;
        case 8: return 900;
        case 6: return 850;
        case 10: return 800;
        case 88: return 700;
        case 72: return 550;
        case 18: return 525;
        case 16: return 500;
        case 20: return 450;
        case 64: return 400;
        case 34: return 350;
        case 26: return 300;
        case 2: return 225;
        case 62: return 220;
        case 60: return 215;
        case 38: return 210;
        case 50: return 200;
        case 40: return 185;
        case 46: return 175;
        case 12: return 150;
        case 48: return 125;
        case 44: return 100;
        case 14: return 50;
        case 58: return 20;
        case 86: return 10;
        default: return -1;
    }
}

bool is_first_team(const TEAM_BASE* team) { return team && team->team_type == 0; }
bool is_club_first_team(const TEAM_BASE* team) { return is_first_team(team) && !team->is_national(); }
bool is_national_youth_type(uint8_t type) { return among(type, {9, 10, 11, 18, 21, 33, 36, 43}); }

// Developer diagnostics: logged, never stopping the caller.
void report_job(const char* text, uint8_t job) { DATABASE_LOG(text, " job ", static_cast<int>(job)); }

}  // namespace

uint8_t get_job_team_type(uint16_t position) { return position <= LAST_POSITION ? team_types()[position] : 0; }

uint16_t get_job_position_for_team(uint8_t job, const TEAM_BASE* team) {
    if (among(job_even_part(job), {2, 12, 16, 20, 26, 34, 42, 46, 48, 60})) {
        if (!team) return 0;
        const int column = team_column(team->team_type);
        if (column < 0) return 0;
        for (const TEAM_POSITIONS& row : TEAM_POSITION_TABLE)
            if (row.job == job) return row.positions[static_cast<size_t>(column)];
        return 0;
    }
    return job >= 1 && job <= 89 ? fixed_position(job) : 0;
}

bool is_job_in_group(uint8_t group, uint8_t job) {
    const uint8_t g = job_even_part(group);
    const uint8_t j = job_even_part(job);
    switch (g) {
        case 4: case 24: case 70: case 84: return among(j, {4, 24, 70, 84});
        case 6: return among(j, {6, 8, 66});
        case 12: return among(j, {12, 50});
        case 14: return among(j, {14, 44});
        case 46: return among(j, {38, 46});
        case 48: return among(j, {40, 48});
        case 60: return among(j, {60, 62});
        case 2: case 8: case 10: case 16: case 20: case 26: case 34: case 38: case 40: case 44: case 50:
        case 52: case 54: case 56: case 58: case 62: case 64: case 66: case 68: case 82: case 86: case 88:
            return j == g;
        default: return false;
    }
}

uint8_t get_department_head_job(uint8_t job) {
    switch (job) {
        case 12: case 13: return 50;
        case 14: case 15: return 44;
        case 46: case 47: return 38;
        case 48: case 49: return 40;
        case 60: case 61: return 62;
        default: return 0;
    }
}

bool is_senior_job(uint8_t job) { return among(job_even_part(job), {4, 6, 8, 24, 66, 68, 70, 84}); }

bool is_non_staff_job(uint8_t job) { return is_senior_job(job) || among(job_even_part(job), {28, 38, 46}); }

int32_t get_job_seniority(uint8_t job, uint8_t team_type) {
    const bool odd = (job & 1) != 0;
    int32_t score = seniority_base(job_even_part(job));
    if (score >= 0) {
        if (odd) score -= 5;
    } else if (job == 0) {
        score = 30;
    } else if (job == 1) {
        score = 2000;
    } else {
        score = odd ? 1995 : 30;
    }
    return score - get_team_type_order(team_type);
}

bool can_combine_jobs(uint8_t job, uint8_t other) {
    const uint8_t a = job_even_part(job);
    const uint8_t b = job_even_part(other);
    const bool scouting = among(other, {14, 15, 44, 45});
    switch (a) {
        case 88: return b == 10;
        case 86: return scouting || among(b, {58, 60, 62});
        case 10: return among(b, {64, 88}) || scouting || among(b, {58, 60, 62});
        case 14: case 44: return among(b, {58, 60, 62, 86, 10});
        case 58: case 60: case 62: return among(b, {10, 86}) || scouting;
        case 40: case 48: return among(other, {12, 13, 50, 51}) || b == 26;
        case 12: case 50: case 26: return among(other, {40, 41, 48, 49});
        default: return false;
    }
}

bool jobs_need_basic_contract_only(uint8_t job, uint8_t second_job, bool at_club) {
    const auto passes = [at_club](uint8_t tested) {
        if (tested & 1) return false;
        return is_senior_job(tested) || among(tested, {38, 46}) || (tested != 16 && !at_club);
    };
    if (!passes(job)) return false;
    return second_job == 0 || passes(second_job);
}

bool is_youth_level_job_for_team(uint8_t job, const TEAM_BASE* team) {
    if (!team || !among(job_even_part(job), {2, 26, 34, 64})) return false;
    const NATION* nation = team->get_nation();
    if (!nation) return among(team->team_type, {9, 10, 11, 12, 18, 21, 33, 36, 37, 43});
    const auto* full = dynamic_cast<const TEAM*>(team);
    const int32_t max_age = full ? full->get_max_age() : 0;
    return max_age > 0 && max_age <= nation->youth_age_limit;
}

vhcore::STRING get_job_position_name(uint16_t position) {
    if (position == 3 || position == 17 || position == 52) return vhcore::STRING();
    if (position > 261 && position != 500 && position != 501) return vhcore::STRING();
    // Positions that share a name use the lower one's.
    static constexpr std::array<std::pair<uint16_t, uint16_t>, 17> SHARED{{{236, 5}, {230, 6}, {231, 8}, {219, 9},
                                                                           {237, 10}, {220, 19}, {235, 26}, {222, 29},
                                                                           {223, 33}, {225, 40}, {226, 41}, {227, 50},
                                                                           {228, 51}, {234, 55}, {232, 177}, {233, 178},
                                                                           {238, 179}}};
    uint16_t named = position;
    for (const auto& [shared, with] : SHARED)
        if (shared == position) named = with;
    vhtranslation::TRANSLATION_MANAGER* manager = vhtranslation::TRANSLATION_MANAGER::get_instance_pointer();
    if (!manager) return vhcore::STRING();
    return manager->get_translation(POSITION_NAME_BASE_ID + named).get_string(false);
}

// ---- the console edition

bool is_job_valid_in_console_edition(uint8_t job, const TEAM_BASE* team) {
    if (!host().is_console_edition()) return false;
    const uint8_t even = job_even_part(job);
    if (among(even, {4, 10, 44, 50, 64, 66, 68})) return true;
    if (even == 16) return team && (is_first_team(team) || (team->is_national() && is_national_youth_type(team->team_type)));
    if (even == 20) return is_first_team(team);
    return false;
}

bool is_console_job_position(uint16_t position, bool with_youth_heads) {
    static constexpr std::array<uint16_t, 17> KEPT{1, 4, 5, 6, 12, 13, 21, 34, 35, 36, 37, 100, 128, 129, 157, 158, 169};
    static constexpr std::array<uint16_t, 5> YOUTH_HEADS{101, 107, 113, 119, 221};
    if (std::find(KEPT.begin(), KEPT.end(), position) != KEPT.end()) return true;
    return with_youth_heads && std::find(YOUTH_HEADS.begin(), YOUTH_HEADS.end(), position) != YOUTH_HEADS.end();
}

bool is_job_valid_for_team(uint8_t job, const TEAM_BASE* team) {
    if (!team) return true;
    const uint8_t even = job_even_part(job);
    if (team->is_national() &&
        among(even, {4, 10, 24, 38, 40, 44, 46, 48, 58, 60, 62, 64, 68, 70, 84, 86, 88}))
        return false;
    if (!is_first_team(team) && among(even, {10, 14, 38, 40, 44, 50, 58, 62, 64, 86, 88})) return false;
    if (host().is_console_edition() && !is_job_valid_in_console_edition(job, team)) return false;
    return true;
}

uint8_t map_job_to_console_role(uint8_t job, const TEAM_BASE* team) {
    if (is_job_valid_in_console_edition(job, team)) return job;
    if (job == 1) return 1;
    const uint8_t even = job_even_part(job);
    uint8_t role = 0;
    if (among(even, {2, 16, 20, 26, 34, 64, 86})) role = 20;
    else if (among(even, {12, 50, 38, 40, 46, 48})) role = 50;
    else if (among(even, {14, 44, 58, 60, 62})) role = 44;
    else if (among(even, {4, 24, 70, 84})) role = 4;
    else if (among(even, {6, 8, 66})) role = 6;
    else if (even == 88) role = 10;
    if (role == 0) {
        report_job("No if statement for job - this function needs updating:", job);
        return job;
    }
    const uint8_t mapped = static_cast<uint8_t>(role | (job & 1));
    const TEAM_CONTAINER* container = team ? team->get_container() : nullptr;
    const TEAM_BASE* first = container ? container->get_first_team() : nullptr;
    if (!first || role == 4 || role == 6) return mapped;
    if (is_job_valid_in_console_edition(mapped, first)) return mapped;
    report_job("The equivalent CVT role isn't valid - this function needs updating:", mapped);
    return job;
}

void collect_job_choices_first(const TEAM_BASE* team, std::vector<uint8_t>& out) {
    const bool club_first = !team || is_club_first_team(team);
    if (host().is_console_edition()) {
        if (club_first) out.insert(out.end(), {16, 20, 64});
        else if (team->is_national() && is_first_team(team)) out.insert(out.end(), {16, 20});
        else if (team->is_national() && is_national_youth_type(team->team_type)) out.push_back(16);
        return;
    }
    if (club_first) out.insert(out.end(), {16, 20, 64, 2, 34, 26, 62, 60});
    else if (!team->is_national()) out.insert(out.end(), {16, 20, 2, 34, 26, 60});
    else out.insert(out.end(), {16, 20, 2, 34, 26});
}

void collect_job_choices_second(const TEAM_BASE* team, std::vector<uint8_t>& out, bool narrow) {
    const bool club_first = !team || is_club_first_team(team);
    if (host().is_console_edition()) {
        if (club_first) out.insert(out.end(), {10, 44});
        return;
    }
    if (club_first) {
        out.insert(out.end(), {10, 88});
        if (!narrow) out.push_back(44);
        out.insert(out.end(), {14, 58, 86});
    } else if (team->is_national() && is_first_team(team)) {
        out.push_back(14);
    }
}

void collect_job_choices_third(const TEAM_BASE* team, std::vector<uint8_t>& out, bool narrow) {
    const bool club_first = !team || is_club_first_team(team);
    if (host().is_console_edition()) {
        if (club_first || (team->is_national() && is_first_team(team))) out.push_back(50);
        return;
    }
    if (club_first) {
        if (!narrow) out.push_back(50);
        out.push_back(12);
        if (!narrow) out.push_back(40);
        out.push_back(48);
    } else if (!team->is_national()) {
        out.insert(out.end(), {12, 48});
    } else if (is_first_team(team)) {
        if (!narrow) out.push_back(50);
        out.push_back(12);
    } else {
        out.push_back(12);
    }
}

}  // namespace db
