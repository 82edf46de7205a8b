#include <gtest/gtest.h>

#include "database/records/person_records.h"

namespace db {
namespace {

cvdate::VH_DATE date(int16_t day, uint8_t month, uint16_t year) {
    cvdate::VH_DATE d;
    d.set(day, month, year, 0);
    return d;
}

TEST(PersonDates, DayCounts) {
    struct CASE {
        cvdate::VH_DATE from;
        cvdate::VH_DATE to;
        int32_t exact;
        int32_t approximate;
    };
    for (const CASE& test : {CASE{date(28, 2, 2024), date(1, 3, 2024), 2, 2}, CASE{date(1, 3, 2023), date(1, 3, 2024), 366, 366},
                             CASE{date(1, 3, 2024), date(1, 3, 2025), 365, 364},
                             CASE{date(1, 3, 2025), date(1, 3, 2024), -365, -364}}) {
        EXPECT_EQ(count_days(test.from, test.to, false), test.exact);
        EXPECT_EQ(count_days(test.from, test.to, true), test.approximate);
    }
    ACTUAL_NON_PLAYER person;
    EXPECT_EQ(person.get_days_since_date_b(false), -1);
    EXPECT_EQ(person.get_days_in_club_nation(false), -1);
    // An unset joining date counts from 1900.
    EXPECT_GT(person.get_days_since_date_a(false, false), 365 * 100);
}

TEST(PersonDates, RangeCodes) {
    vhcore::RANDOM_NUMBER_GENERATOR random(7);
    int16_t value = -40;
    resolve_ability_range_code(value, 0, random);
    EXPECT_EQ(value, -40);
    int16_t low_seen = 200;
    int16_t high_seen = 0;
    for (int draw = 0; draw < 2000; ++draw) {
        int16_t one = -1;
        resolve_ability_range_code(one, 0, random);
        EXPECT_GE(one, 1);
        EXPECT_LE(one, 20);
        int16_t two = -2;
        resolve_ability_range_code(two, 35, random);
        EXPECT_GE(two, 30);
        EXPECT_LE(two, 45);
        low_seen = std::min(low_seen, two);
        high_seen = std::max(high_seen, two);
        for (const int16_t code : {-9, -85, -10, -95}) {
            int16_t banded = code;
            resolve_ability_range_code(banded, 0, random);
            EXPECT_GE(banded, 1);
            EXPECT_LE(banded, 200);
        }
    }
    EXPECT_LT(low_seen, 35);
    EXPECT_GT(high_seen, 40);
    int32_t low = 0;
    int32_t high = 0;
    get_ability_range(-65, low, high);
    EXPECT_EQ(low, 100);
    EXPECT_EQ(high, 130);
}

TEST(PersonDates, FixUpKeepsTheCountrysDateNoLaterThanTheClubs) {
    vhcore::RANDOM_NUMBER_GENERATOR random(3);
    ACTUAL_PLAYER* player = ACTUAL_PLAYER::create();
    player->club_joined_date = date(1, 8, 2019);
    player->club_nation_joined_date = date(1, 9, 2020);
    player->fix_up_joining_dates(date(1, 7, 2019), random);
    EXPECT_EQ(player->club_joined_date, date(1, 7, 2019));
    EXPECT_EQ(player->club_nation_joined_date, date(1, 7, 2019));
    // An unplaced person with an old date takes the given one.
    player->club_joined_date = date(1, 1, 1950);
    player->club_nation_joined_date = cvdate::VH_DATE();
    player->fix_up_joining_dates(date(5, 5, 2021), random);
    EXPECT_EQ(player->club_joined_date, date(5, 5, 2021));
    EXPECT_FALSE(player->club_joined_date < player->club_nation_joined_date);
    player->destroy(1);
}

}  // namespace
}  // namespace db
