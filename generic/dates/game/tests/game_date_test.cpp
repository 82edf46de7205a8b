#include "generic/dates/game/game_date.h"

#include <gtest/gtest.h>

#include <string>

#include "generic/streams/tests/test_streams.h"

namespace cvdate {
namespace {

VH_DATE make(int day, int month, int year, int16_t time = 0) {
    VH_DATE date;
    date.set_with_time(time, static_cast<int16_t>(day), static_cast<uint8_t>(month), static_cast<uint16_t>(year), 0);
    return date;
}

std::string show(const VH_DATE& d) {
    return std::to_string(d.get_day_of_month()) + "/" + std::to_string(d.get_month()) + "/" +
           std::to_string(d.get_year()) + " s" + std::to_string(d.get_raw_time_slot());
}

TEST(GameDateTest, DefaultIsTheUnsetFirstOfJanuary1900) {
    VH_DATE date;
    EXPECT_EQ(date.day_word | (static_cast<uint32_t>(date.year) << 16), 0x076C0001u);
    EXPECT_TRUE(date.is_unset());
    date.set_time(1530);
    EXPECT_TRUE(date.is_unset());  // whatever the slot
    EXPECT_EQ(date.get_day_of_week(), 2);
}

TEST(GameDateTest, SetClampsAndReportsInvalidDays) {
    struct Case {
        int day, month, year, weekday;
        bool valid;
        const char* result;
        int day_of_year;
    };
    const Case cases[] = {
        {29, 2, 2023, 0, false, "28/2/2023 s0", 59},
        {29, 2, 2024, 0, true, "29/2/2024 s0", 60},
        {31, 12, 2024, 0, true, "31/12/2024 s0", 366},
        {31, 12, 2023, 0, true, "31/12/2023 s0", 365},
        {0, 5, 2024, 0, false, "1/5/2024 s0", 122},
        {15, 13, 2024, 0, false, "15/1/2024 s0", 15},
        {40, 0, 2024, 0, false, "31/1/2024 s0", 31},
        {29, 2, 1900, 0, false, "28/2/1900 s0", 59},  // 1900 and 2100 are ordinary, 2000 is leap
        {29, 2, 2100, 0, false, "28/2/2100 s0", 59},
        {29, 2, 2000, 0, true, "29/2/2000 s0", 60},
        {10, 8, 2024, 1, true, "11/8/2024 s0", 224},  // Saturday moved on to Sunday
        {10, 8, 2024, 4, true, "7/8/2024 s0", 220},   // ... back to Wednesday
        {10, 8, 2024, 7, true, "10/8/2024 s0", 223},
        {0, 8, 2024, 5, false, "1/8/2024 s0", 214},   // the shift runs for invalid days too
    };
    for (const Case& c : cases) {
        VH_DATE date;
        EXPECT_EQ(date.set(static_cast<int16_t>(c.day), static_cast<uint8_t>(c.month), static_cast<uint16_t>(c.year),
                           static_cast<uint8_t>(c.weekday)),
                  c.valid)
            << c.result;
        EXPECT_EQ(show(date), c.result);
        EXPECT_EQ(date.get_day_of_year(), c.day_of_year) << c.result;
    }
}

TEST(GameDateTest, WeekdaysCountFromSunday) {
    EXPECT_EQ(make(1, 1, 2000).get_day_of_week(), 7);
    EXPECT_EQ(make(1, 1, 2001).get_day_of_week(), 2);
    EXPECT_EQ(make(1, 1, 2023).get_day_of_week(), 1);
    EXPECT_TRUE(make(1, 1, 2023).is_weekend());
    EXPECT_FALSE(make(2, 1, 2023).is_weekend());

    VH_DATE date = make(7, 8, 2024);  // a Wednesday
    date.move_to_nearest_day_of_week(1);
    EXPECT_EQ(show(date), "4/8/2024 s0");
    date = make(7, 8, 2024);
    date.advance_to_day_of_week(2);
    EXPECT_EQ(show(date), "12/8/2024 s0");
    date.advance_to_day_of_week(2);
    EXPECT_EQ(show(date), "12/8/2024 s0");
    date.retreat_to_day_of_week(7);
    EXPECT_EQ(show(date), "10/8/2024 s0");
}

TEST(GameDateTest, TimeSlots) {
    struct Case {
        int16_t time;
        uint8_t raw, counted;
        int16_t hhmm;
    };
    const Case cases[] = {
        {1755, 127, 49, 1755}, {559, 0, 0, 0},    {-100, 0, 0, 0},     {2400, 72, 72, 2345}, {3000, 72, 72, 2345},
        {614, 1, 1, 600},      {615, 2, 2, 615},  {1530, 39, 39, 1530}, {1800, 49, 49, 1800}, {2399, 75, 75, 2430},
    };
    for (const Case& c : cases) {
        VH_DATE date;
        date.set_time(c.time);
        EXPECT_EQ(date.get_raw_time_slot(), c.raw) << c.time;
        EXPECT_EQ(date.get_time_slot(), c.counted) << c.time;
        EXPECT_EQ(date.get_time_hhmm(), c.hhmm) << c.time;
    }
    // Slots 80-126 never arise and read as no time.
    EXPECT_EQ(VH_DATE::from_parts(1, 2024, 100).get_time_slot(), 0);
    EXPECT_EQ(VH_DATE::special_slot_for_time(1755), 127);
    EXPECT_EQ(VH_DATE::special_slot_for_time(1800), 0);
}

TEST(GameDateTest, StepsAcrossDaysAndYears) {
    VH_DATE date = make(31, 12, 2024, 2345);
    date.next_time_slot();
    EXPECT_EQ(show(date), "1/1/2025 s0");
    date.next_time_slot();
    EXPECT_EQ(show(date), "1/1/2025 s1");
    date.previous_time_slot();
    date.previous_time_slot();
    EXPECT_EQ(show(date), "31/12/2024 s72");

    date = make(1, 3, 2024);
    date.add_minutes(-15);
    EXPECT_EQ(show(date), "29/2/2024 s72");
    date.add_minutes(15 * 73);
    EXPECT_EQ(show(date), "1/3/2024 s72");
    date.add_minutes(14);  // less than a quarter: nothing
    EXPECT_EQ(show(date), "1/3/2024 s72");

    date = make(10, 6, 2024, 1755);  // 17:55 steps as 18:00
    date.next_time_slot();
    EXPECT_EQ(date.get_time_hhmm(), 1815);

    date = make(31, 12, 2024, 1200);
    date.add_days(1);
    EXPECT_EQ(show(date), "1/1/2025 s25");
    date = make(1, 3, 2024, 1200).minus_days(1);
    EXPECT_EQ(show(date), "29/2/2024 s25");
    EXPECT_EQ(show(make(1, 1, 2024).plus_days(-1)), "31/12/2023 s0");
    EXPECT_EQ(show(make(1, 1, 2024).plus_days(INT16_MIN)), show(make(1, 1, 2024).minus_days(INT16_MAX)));
    EXPECT_EQ(make(1, 1, 2000).plus_days(10000).days_between(make(1, 1, 2000)), 10000);
}

TEST(GameDateTest, MonthsKeepTheDayClamped) {
    VH_DATE date = make(31, 1, 2024, 1500);
    date.add_months(1);
    EXPECT_EQ(show(date), "29/2/2024 s37");
    date = make(31, 12, 2023);
    date.add_months(14);
    EXPECT_EQ(show(date), "28/2/2025 s0");
    date = make(31, 3, 2024);
    date.subtract_months(13);
    EXPECT_EQ(show(date), "28/2/2023 s0");
    date = make(15, 1, 2024);
    date.subtract_months(1);
    EXPECT_EQ(show(date), "15/12/2023 s0");
    date.set_year(2021);
    EXPECT_EQ(show(date), "15/12/2021 s0");
    date = make(31, 12, 2024);  // day 366
    date.set_year(2025);
    EXPECT_EQ(show(date), "31/12/2025 s0");
    date = make(29, 2, 2024);
    date.set_year(2025);  // the day of the year stays
    EXPECT_EQ(show(date), "1/3/2025 s0");
}

TEST(GameDateTest, Differences) {
    EXPECT_EQ(make(1, 1, 2025).days_between(make(1, 1, 2024)), 366);
    EXPECT_EQ(make(1, 1, 2024).days_between(make(1, 1, 2025)), -366);
    EXPECT_EQ(make(5, 5, 2024, 1200).days_between(make(5, 5, 2024, 1800)), 0);
    EXPECT_EQ(make(1, 1, 2025).days_between_365(make(1, 1, 2024)), 365);

    struct Years {
        VH_DATE a, b;
        int16_t years, days;
    };
    const Years years[] = {
        {make(29, 2, 2024), make(28, 2, 2025), 0, 365},
        {make(29, 2, 2024), make(1, 3, 2025), 1, 1},
        {make(1, 3, 2025), make(29, 2, 2024), 1, 1},  // either order
        {make(10, 6, 2000), make(10, 6, 2024), 24, 0},
        {VH_DATE::from_parts(0, 2024), make(10, 6, 2024), 0, -1},
    };
    for (const Years& c : years) {
        int16_t y = 0, d = 0;
        c.a.years_between(c.b, y, d);
        EXPECT_EQ(y, c.years);
        EXPECT_EQ(d, c.days);
    }

    const VH_DATE start = make(1, 1, 2024);
    EXPECT_EQ(start.months_between(make(1, 2, 2024), false, false), 1);
    EXPECT_EQ(start.months_between(make(10, 1, 2024), false, true), 0);
    EXPECT_EQ(start.months_between(make(10, 1, 2024), true, true), 1);
    EXPECT_EQ(start.months_between(make(16, 2, 2024), true, false), 2);  // 46 / 30.44 = 1.51
    EXPECT_EQ(start.months_between(make(1, 1, 2023), true, true), 0);

    struct Minutes {
        VH_DATE from, to;
        int32_t minutes;
    };
    const Minutes minutes[] = {
        {make(1, 6, 2024, 1500), make(1, 6, 2024, 1730), 150},
        {make(1, 6, 2024, 1515), make(1, 6, 2024, 1545), 30},
        {make(1, 6, 2024, 1945), make(2, 6, 2024, 1500), 1155},
        {make(1, 6, 2024, 1500), make(3, 6, 2024, 1600), 2940},
        {make(1, 6, 2024, 1500), make(1, 6, 2024, 1500), 0},
        {make(1, 6, 2024), make(3, 6, 2024), 1440},  // no time counts as midnight at the day's end
    };
    for (const Minutes& c : minutes) EXPECT_EQ(c.from.minutes_between(c.to), c.minutes) << show(c.from);
}

TEST(GameDateTest, OrderingCountsSlot127AsSix) {
    EXPECT_LT(make(1, 1, 2024), make(2, 1, 2024));
    EXPECT_LT(make(31, 12, 2023), make(1, 1, 2024));
    EXPECT_LT(make(1, 1, 2024, 1745), make(1, 1, 2024, 1755));
    EXPECT_EQ(make(1, 1, 2024, 1755), make(1, 1, 2024, 1800));  // 17:55 orders as 18:00
    EXPECT_NE(make(1, 1, 2024, 1755).pack(), make(1, 1, 2024, 1800).pack());
    EXPECT_EQ(make(30, 6, 2023, 1945).pack(), (2023u << 17) | (181u << 8) | 56u);
}

TEST(GameDateTest, StreamFormRoundTripsBitForBit) {
    const VH_DATE date = VH_DATE::from_parts(300, 2031, 127);
    vhcore::testing::BYTES_OUTPUT_STREAM out;
    ASSERT_TRUE(date.write(out));
    ASSERT_EQ(out.data.size(), 4u);
    EXPECT_EQ(out.data[0] | (out.data[1] << 8), date.day_word);  // day word first, little-endian
    EXPECT_EQ(out.data[2] | (out.data[3] << 8), 2031);

    vhcore::testing::BYTES_INPUT_STREAM in(out.data);
    VH_DATE back;
    ASSERT_TRUE(back.read(in));
    EXPECT_EQ(back.day_word, date.day_word);
    EXPECT_EQ(back.year, date.year);

    vhcore::testing::BYTES_INPUT_STREAM short_input(std::vector<uint8_t>{0x05, 0x00});
    VH_DATE partial;
    EXPECT_FALSE(partial.read(short_input));
    EXPECT_EQ(partial.day_word, 5);  // the bytes read stay
    EXPECT_EQ(partial.year, 1900);

    vhcore::testing::BYTES_OUTPUT_STREAM refusing;
    refusing.accept_per_call = 1;
    EXPECT_FALSE(date.write(refusing));
    EXPECT_EQ(refusing.writes, 1);  // stops after the failed first write
}

TEST(GameDateTest, Parse) {
    struct Case {
        const char* text;
        bool year_first, with_time;
        bool result;
        const char* date;  // "" when unchanged
    };
    const Case cases[] = {
        {"25/12/2023", false, false, true, "25/12/2023 s0"},
        {"25.12.2023", false, false, true, "25/12/2023 s0"},
        {"25 12 2023", false, false, true, "25/12/2023 s0"},
        {"25-12-2023 garbage", false, false, true, "25/12/2023 s0"},
        {"  25//12..2023", false, false, true, "25/12/2023 s0"},
        {"2023-12-25", true, false, true, "25/12/2023 s0"},
        {"30/2/2024", false, false, true, "1/2/2024 s0"},  // past the month's end: the first
        {"0/2/2024", false, false, true, "1/2/2024 s0"},
        {"1/13/2024", false, false, false, ""},
        {"1/0/2024", false, false, false, ""},
        {"1/257/2024", false, false, true, "1/1/2024 s0"},  // the month's low byte
        {"1/8", false, false, false, ""},
        {"", false, false, false, ""},
        {"5/6/39", false, false, true, "5/6/2039 s0"},
        {"5/6/40", false, false, true, "5/6/1940 s0"},
        {"1/8/2024 15:30", false, true, true, "1/8/2024 s39"},
        {"1/8/2024 15", false, true, false, "1/8/2024 s0"},  // the date is already set
        {"1/8/2024", false, true, true, "1/8/2024 s0"},
        {"1/8/2024 15:30", false, false, true, "1/8/2024 s0"},
    };
    for (const Case& c : cases) {
        VH_DATE date = make(9, 9, 1999);
        EXPECT_EQ(date.parse(vhcore::STRING(c.text), c.year_first, c.with_time), c.result) << c.text;
        EXPECT_EQ(show(date), *c.date ? c.date : "9/9/1999 s0") << c.text;
    }
}

TEST(GameDateTest, ParseInDateOrder) {
    struct Case {
        uint8_t order;
        const char* text;
        bool result;
        const char* date;
    };
    const Case cases[] = {
        {0, "5/6/29", true, "5/6/2029 s0"},
        {0, "5/6/30", true, "5/6/1930 s0"},
        {0, "5/6/130", true, "5/6/130 s0"},
        {1, "12/25/2023", true, "25/12/2023 s0"},
        {2, "2023-12-25", true, "25/12/2023 s0"},
        {7, "2023-12-25", true, "25/12/2023 s0"},
        {0, "", false, "1/1/1900 s0"},
        {0, "5/6", false, "5/6/1900 s0"},
        {0, "31/6/2024", false, "30/6/2024 s0"},
    };
    for (const Case& c : cases) {
        date_display_order.store(c.order);
        VH_DATE date = make(9, 9, 1999, 1200);
        EXPECT_EQ(date.parse_in_date_order(vhcore::STRING(c.text)), c.result) << c.text;
        date.day_word &= 0x1FF;  // the slot is kept; compare the day
        EXPECT_EQ(show(date), c.date) << c.text;
    }
    date_display_order.store(0);
}

TEST(GameDateTest, TimestampsConvertBothWays) {
    EXPECT_TRUE(date_from_timestamp(0).is_unset());
    EXPECT_EQ(timestamp_from_date(VH_DATE()), 0);
    const VH_DATE date = make(30, 6, 2023, 1945);
    const vhcore::DATE_TIME ms = timestamp_from_date(date);
    EXPECT_EQ(ms, vhcore::day_number_from_civil(2023, 6, 30) * vhcore::MILLISECONDS_PER_DAY + (19 * 60 + 45) * 60'000);
    EXPECT_EQ(date_from_timestamp(ms).pack(), date.pack());
    // Minutes between quarters fall to the quarter before; 17:55 is special.
    EXPECT_EQ(date_from_timestamp(ms + 14 * 60'000).get_raw_time_slot(), date.get_raw_time_slot());
    EXPECT_EQ(timestamp_from_date(make(1, 1, 2024, 1755)) % vhcore::MILLISECONDS_PER_DAY, (17 * 60 + 55) * 60'000);
    EXPECT_EQ(show(date_from_timestamp(5 * 60'000 + vhcore::day_number_from_civil(2024, 2, 29) *
                                                        vhcore::MILLISECONDS_PER_DAY)),
              "29/2/2024 s0");
}

}  // namespace
}  // namespace cvdate
