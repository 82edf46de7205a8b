// Days a person has spent at his club, at his nation and in his club's
// country; the joining dates put right after a load; ability range codes
// resolved to values.
#include <algorithm>
#include <cstdlib>

#include "database/host/database_host.h"
#include "database/records/database.h"
#include "database/records/database_table.h"
#include "database/records/person_records.h"
#include "database/records/team_records.h"

namespace db {

namespace {

constexpr uint16_t EARLIEST_KEPT_JOIN_YEAR = 1969;

cvdate::VH_DATE current_date() {
    const DATABASE_BASE* database = DATABASE_BASE::get_instance_pointer();
    return database ? database->get_current_date() : cvdate::VH_DATE();
}

cvdate::VH_DATE first_of_july(uint16_t year) {
    cvdate::VH_DATE date;
    date.set(1, 7, year, 0);
    return date;
}

cvdate::VH_DATE without_time_slot(const cvdate::VH_DATE& date) {
    return cvdate::VH_DATE::from_parts(date.get_day_of_year(), date.get_year());
}

int32_t year_length(int32_t year) { return cvdate::is_leap_year(static_cast<uint16_t>(year)) ? 366 : 365; }

struct RANGE {
    int16_t code;
    int16_t low;
    int16_t high;
    bool uniform;
};

constexpr std::array<RANGE, 19> RANGES{{{-1, 0, 20, true},     {-2, 10, 40, false},   {-3, 30, 60, false},
                                        {-4, 50, 80, false},   {-5, 70, 100, false},  {-6, 90, 120, false},
                                        {-7, 110, 140, false}, {-8, 130, 160, false}, {-9, 150, 180, false},
                                        {-10, 170, 200, true}, {-15, 0, 30, true},    {-25, 20, 50, false},
                                        {-35, 40, 70, false},  {-45, 60, 90, false},  {-55, 80, 110, false},
                                        {-65, 100, 130, false}, {-75, 120, 150, false}, {-85, 140, 170, false},
                                        {-95, 160, 190, true}}};

const RANGE* find_range(int32_t code) {
    for (const RANGE& range : RANGES)
        if (range.code == code) return &range;
    return nullptr;
}

uint32_t scaled(uint32_t r, int32_t n) { return static_cast<uint32_t>((uint64_t{r} * static_cast<uint32_t>(n)) >> 32); }

}  // namespace

int32_t count_days(const cvdate::VH_DATE& from, const cvdate::VH_DATE& to, bool approximate) {
    const int32_t days = static_cast<int32_t>(to.get_day_of_year()) - static_cast<int32_t>(from.get_day_of_year());
    const int32_t first = from.get_year();
    const int32_t last = to.get_year();
    if (approximate) return days + 365 * (last - first);
    int32_t years = 0;
    for (int32_t year = first; year < last; ++year) years += year_length(year);
    for (int32_t year = last; year < first; ++year) years -= year_length(year);
    return days + years;
}

int32_t ACTUAL_PERSON::get_days_since_date_a(bool approximate, bool use_reference) const {
    const cvdate::VH_DATE now = current_date();
    const cvdate::VH_DATE reference = host().get_rule_reference_date();
    if (use_reference && now < reference) return count_days(club_joined_date, reference, approximate);
    if (now.is_unset()) return count_days(club_joined_date, first_of_july(get_current_kit_year()), approximate);
    return count_days(club_joined_date, now, approximate);
}

int32_t ACTUAL_PERSON::get_days_since_date_b(bool approximate) const {
    if (nation_joined_date.is_unset()) return -1;
    const cvdate::VH_DATE now = current_date();
    if (!(now < nation_joined_date)) return count_days(nation_joined_date, now, approximate);
    return count_days(host().get_rule_reference_date(), now, approximate);
}

int32_t ACTUAL_PERSON::get_days_in_club_nation(bool approximate) const {
    if (club_nation_joined_date.is_unset()) return -1;
    return count_days(club_nation_joined_date, current_date(), approximate);
}

void ACTUAL_PERSON::fix_up_joining_dates(const cvdate::VH_DATE& date, vhcore::RANDOM_NUMBER_GENERATOR& random) {
    const cvdate::VH_DATE plain = without_time_slot(date);
    if (club_joined_date.get_year() > EARLIEST_KEPT_JOIN_YEAR) {
        if (plain < club_joined_date) club_joined_date = plain;
    } else {
        const auto is_club_team = [](const DATABASE_RECORD* record) {
            const auto* team = dynamic_cast<const TEAM_BASE*>(record);
            return team && !team->is_national() && team->get_container();
        };
        const bool staff = main_contract && (main_contract->job >= 2 || main_contract->second_job >= 2) &&
                           is_club_team(main_contract->team.get());
        if (is_club_team(get_team()) || staff) {
            const uint16_t year = get_current_kit_year();
            club_joined_date = first_of_july(static_cast<uint16_t>(year - (get_age(current_date()) > 20 ? 1 : 3)));
        } else {
            club_joined_date = plain;
        }
    }
    if (club_nation_joined_date.is_unset() || club_joined_date < club_nation_joined_date)
        club_nation_joined_date = club_joined_date;
    if (!nation.get()) {
        const auto* team = dynamic_cast<const TEAM_BASE*>(get_team());
        if (NATION* own = team ? team->get_nation() : nullptr) {
            nation.set(own);
        } else if (const DATABASE_BASE* database = DATABASE_BASE::get_instance_pointer()) {
            const DATABASE_TABLE_BASE* nations = database->get_table(RECORD_TYPE_NATION);
            const uint64_t count = nations ? nations->get_count() : 0;
            if (count > 0) nation.set(nations->get_record(static_cast<int32_t>(random.next_below(static_cast<uint32_t>(count)))));
        }
    }
}

void get_ability_range(int32_t code, int32_t& low, int32_t& high) {
    const RANGE* range = find_range(code);
    low = range ? range->low : 0;
    high = range ? range->high : 0;
}

void resolve_ability_range_code(int16_t& value, int32_t current_ability, vhcore::RANDOM_NUMBER_GENERATOR& random) {
    int32_t low = 0;
    int32_t high = 0;
    get_ability_range(value, low, high);
    if (current_ability >= 1 && current_ability <= 200 && low < current_ability) {
        low = current_ability;
        if (high < current_ability) high = current_ability + 5;
    }
    const uint32_t r0 = random.next();
    const RANGE* range = find_range(value);
    if (!range) return;
    const auto uniform = [&] { return std::min(low, high) + static_cast<int32_t>(scaled(random.next(), std::abs(high - low))); };
    int32_t result = 0;
    if (range->uniform) {
        result = std::min(low, high) + static_cast<int32_t>(scaled(r0, std::abs(high - low)));
    } else {
        switch (r0 >> 30) {
            case 3: result = high - 10 + static_cast<int32_t>(scaled(random.next(), 10)); break;
            case 0: result = low + static_cast<int32_t>(scaled(random.next(), 10)); break;
            default: {
                const int32_t from = std::min(low + 10, high - 10);
                result = from + static_cast<int32_t>(scaled(random.next(), std::abs((high - 10) - (low + 10))));
                break;
            }
        }
    }
    if (result >= 180) {
        if (random.next() & 0x80000000u) result = uniform();
        if (result >= 190 && scaled(random.next(), 50) != 0) result = uniform();
    }
    result += static_cast<int32_t>(random.next() >> 31);
    value = static_cast<int16_t>(std::clamp(result, 1, 200));
}

}  // namespace db
