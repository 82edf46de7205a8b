#include "generic/translation/date_formatters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "formatter_fixture.h"
#include "generic/translation/basic_translatable_calendar.h"

namespace vhtranslation {
namespace {

using formatter_test::FORMATTER_FIXTURE;

constexpr int64_t kDay = 86400000;

int64_t at(int32_t year, int32_t month, int32_t day) {
    return static_cast<int64_t>(day_number_from_civil(CIVIL_DATE{year, month, day})) * kDay;
}

int64_t time_of_day(int64_t hours, int64_t minutes, int64_t seconds = 0, int64_t milliseconds = 0) {
    return ((hours * 60 + minutes) * 60 + seconds) * 1000 + milliseconds;
}

TRANSLATABLE_REFERENCE date(int64_t value) { return TRANSLATABLE_REFERENCE(new DATE_TRANSLATABLE(value)); }

TRANSLATABLE_REFERENCE span(double days, double hours, double minutes, double seconds) {
    return TRANSLATABLE_REFERENCE(new TIME_SPAN_TRANSLATABLE(days, hours, minutes, seconds));
}

// Prints the date through the "date" formatter of that name.
class DateFormatterTest : public FORMATTER_FIXTURE {
protected:
    void SetUp() override {
        FORMATTER_FIXTURE::SetUp();
        // Each time template names its id and shows the numbers it was given.
        load({{229566, "Sunday"}, {229573, "Monday"}, {229578, "Saturday"},
              {249893, "Mon2"}, {249899, "Sun2"}, {249786, "Sun3"},
              {249618, "January"}, {249629, "December"}, {249900, "Jan2"}, {249911, "Dec2"},
              {306634, "D:[%number#1][%string#1][%number#2][%string#1][%number#3]"},
              {306635, "S:[%number#1][%string#2][%number#2][%string#2][%string#1]"},
              {306636, "SD:[%string#1] [%number#1][%string#2][%number#2][%string#2][%number#3]"},
              {249892, "0[%number#1]"},
              {249878, "L:[%string#1] [%number#1] [%string#2] [%number#2]"},
              {249876, "LN:[%number#1] [%string#2] [%number#2]"},
              {249880, "MN:[%string#1] [%number#1] [%string#2]"},
              {249889, "MD:[%number#1] [%string#1]"},
              {249873, "SMY:[%string#1] [%number#1]"},
              {249882, "SN:[%number#1] [%string#2]"},
              {249881, "RSN:[%string#2] [%number#1]"},
              {400717, "MY:[%date#1-month] [%number#1]"},
              {424821, "DO:[%number#1]"},
              {249860, "am"}, {249861, "pm"},
              {434074, "434074 [%number#1] [%number#2]"}, {434075, "434075 [%number#1] [%number#2]"},
              {326215, "326215 [%number#1] [%number#2]"}, {319728, "319728 [%number#1] [%number#2]"},
              {434076, "434076 [%number#1] [%number#2] [%number#3]"},
              {434077, "434077 [%number#1] [%number#2] [%number#3]"},
              {434078, "434078 [%number#1] [%number#2] [%number#3]"},
              {434079, "434079 [%number#1] [%number#2] [%number#3]"},
              {326216, "326216 [%number#1] [%number#2] [%number#3]"},
              {326217, "326217 [%number#1] [%number#2] [%number#3]"},
              {327623, "327623 [%number#1] [%number#2] [%number#3]"},
              {326218, "326218 [%number#1] [%number#2] [%number#3]"},
              {434080, "434080 [%number#1] [%number#2]"}, {434081, "434081 [%number#1] [%number#2]"},
              {396714, "396714 [%number#1] [%number#2]"}, {396715, "396715 [%number#1] [%number#2]"}});
    }
    static std::string print(const char* formatter, int64_t value) {
        return render((std::string("[%date#1-") + formatter + "]").c_str(), date(value));
    }
    static std::string print_span(const char* formatter, const TRANSLATABLE_REFERENCE& value) {
        return render((std::string("[%timespan#1-") + formatter + "]").c_str(), value);
    }
};

TEST_F(DateFormatterTest, DayZeroIsMondayFirstJanuaryOfYearOne) {
    EXPECT_EQ(print("day", 0), "Monday");
    EXPECT_EQ(print("day_short", 0), "Mon2");
    EXPECT_EQ(print("month", 0), "January");
    EXPECT_EQ(print("month_long", 0), "Jan2");
    EXPECT_EQ(print("year", 0), "1");
    EXPECT_EQ(print("day_only", 0), "DO:1");
    // The millisecond before is a Sunday in December of the year before.
    EXPECT_EQ(print("day", -1), "Sunday");
    EXPECT_EQ(print("month", -1), "December");
    EXPECT_EQ(print("year", -1), "0");
}

TEST_F(DateFormatterTest, NameListsAndTheirRanges) {
    EXPECT_EQ(get_day_name(7).view(), "Saturday");
    EXPECT_EQ(get_day_name_variant(1).view(), "Sun2");
    EXPECT_EQ(get_calendar_day_name(1).view(), "Sun3");
    EXPECT_EQ(get_month_name(12).view(), "December");
    EXPECT_EQ(get_month_name_variant(12).view(), "Dec2");
    for (int32_t outside : {0, 8, -1}) {
        EXPECT_TRUE(get_day_name(outside).is_empty()) << outside;
        EXPECT_TRUE(get_day_name_variant(outside).is_empty()) << outside;
        EXPECT_TRUE(get_calendar_day_name(outside).is_empty()) << outside;
    }
    EXPECT_TRUE(get_month_name(0).is_empty());
    EXPECT_TRUE(get_month_name_variant(13).is_empty());
}

TEST_F(DateFormatterTest, TemplatesReceiveTheDateParts) {
    const int64_t sunday = at(2023, 1, 1) + time_of_day(15, 30);
    const struct { const char* formatter; const char* expected; } cases[] = {
        {"default", "D:1-1-2023"},
        {"short", "D:1-1-2023"},
        {"short_day", "SD:Sun2 1-1-2023"},
        {"long", "L:Sunday 1 January 2023"},
        {"long_no_day", "LN:1 January 2023"},
        {"medium_no_year", "MN:Sun2 1 Jan2"},
        {"short_day_month", "MN:Sun2 1 Jan2"},
        {"month_date_only", "MD:1 January"},
        {"short_month_and_year", "SMY:Jan2 2023"},
        {"short_no_year", "SN:1 Jan2"},
        {"reversed_short_no_year", "RSN:Jan2 1"},
        {"month_and_year", "MY:January 2023"},
        {"month_year", "MY:January 2023"},
        {"shortest", "S:1-1-23"},
    };
    for (const auto& c : cases) EXPECT_EQ(print(c.formatter, sunday), c.expected) << c.formatter;
}

TEST_F(DateFormatterTest, ShortestYearKeepsTwoDigits) {
    EXPECT_EQ(print("shortest", at(2005, 3, 4)), "S:4-3-05");
    EXPECT_EQ(print("shortest", at(2000, 3, 4)), "S:4-3-00");
    EXPECT_EQ(print("shortest", at(1999, 12, 31)), "S:31-12-99");
}

TEST_F(DateFormatterTest, TimeTemplatesFollowTheTwoDigitParts) {
    const int64_t day = at(2024, 6, 1);
    const struct { const char* formatter; int64_t value; const char* expected; } cases[] = {
        {"time", day + time_of_day(9, 5), "434074 9 5"},
        {"time", day + time_of_day(9, 45), "434075 9 45"},
        {"time", day + time_of_day(21, 5), "326215 21 5"},
        {"time", day + time_of_day(21, 45), "319728 21 45"},
        {"time", -1, "319728 23 59"},
        {"time_full", day + time_of_day(9, 5, 3), "434076 9 5 3"},
        {"time_full", day + time_of_day(9, 5, 30), "434077 9 5 30"},
        {"time_full", day + time_of_day(9, 15, 3), "434078 9 15 3"},
        {"time_full", day + time_of_day(9, 15, 30), "434079 9 15 30"},
        {"time_full", day + time_of_day(21, 5, 3), "326216 21 5 3"},
        {"time_full", day + time_of_day(21, 5, 30), "326217 21 5 30"},
        {"time_full", day + time_of_day(21, 15, 3), "327623 21 15 3"},
        {"time_full", day + time_of_day(21, 15, 30), "326218 21 15 30"},
        {"time_full", -1, "326218 23 59 59"},
        {"time_am_pm", day + time_of_day(11, 59, 59, 999), "am"},
        {"time_am_pm", day + time_of_day(12, 0), "pm"},
        {"time_am_pm", -1, "pm"},
    };
    for (const auto& c : cases) EXPECT_EQ(print(c.formatter, c.value), c.expected) << c.formatter << " " << c.value;
}

TEST_F(DateFormatterTest, ExtremeValuesStayInRange) {
    // The floor of the day must not overflow at the ends of the 64-bit range.
    for (int64_t value : {INT64_MIN, INT64_MAX}) {
        for (const char* formatter : {"time_full", "long", "shortest"}) EXPECT_FALSE(print(formatter, value).empty());
    }
    EXPECT_EQ(print("time_full", INT64_MIN), "327623 16 47 4");
    EXPECT_EQ(print("time_full", INT64_MAX), "434079 7 12 55");
}

TEST_F(DateFormatterTest, TimeSpans) {
    const struct { TRANSLATABLE_REFERENCE value; const char* formatter; const char* expected; } cases[] = {
        {span(1, 2, 3, 4), "default", "326216 26 3 4"},
        {span(1, 2, 3, 4), "hour_minute", "396714 26 3"},
        {span(0, 1, 5, 30), "hour_minute", "434081 1 5"},
        {span(0, 1, 5, 3), "hour_minute", "434080 1 5"},
        {span(0, 12, 15, 0), "hour_minute", "396715 12 15"},
        {span(0, 1, 5, 30), "default", "434077 1 5 30"},
        // Parts of a day add no hours; fractions are cut.
        {span(0.5, 9.75, 7.9, 8.9), "default", "434076 9 7 8"},
        {span(0.0, std::nan(""), 1, 1), "default", "434076 0 1 1"},
    };
    for (const auto& c : cases) EXPECT_EQ(print_span(c.formatter, c.value), c.expected) << c.formatter << " " << c.expected;
}

// Writes a fixed text, to stand in for the plain date formatter.
class FIXED_DATE_FORMATTER final : public FORMATTER {
public:
    const vhcore::SYMBOL& get_name() const override { return default_symbol(); }
    const vhcore::SYMBOL& get_type() const override { return get_date_type(); }
    void format(const TRANSLATABLE_REFERENCE&, const VARIABLE&, vhcore::STRING_BUILDER& out) const override {
        out.append("fixed");
    }
};

TEST_F(DateFormatterTest, ShortFollowsWhateverIsTheDefaultDateFormatter) {
    manager->register_formatter(FORMATTER_REFERENCE(new FIXED_DATE_FORMATTER()));
    EXPECT_EQ(print("short", 0), "fixed");
    // "short" registered as the plain formatter must not call itself.
    FORMATTER_REFERENCE short_formatter =
        manager->find_formatter(make_formatter_key(get_date_type().get_name(), vhcore::STRING("short")));
    ASSERT_TRUE(short_formatter);
    manager->get_imp().formatters[make_formatter_key(get_date_type().get_name(), default_symbol().get_name())] =
        short_formatter;
    EXPECT_EQ(print("short", 0), "");
}

TEST_F(DateFormatterTest, RegistersTheWholeFamily) {
    const char* const date_names[] = {
        "default", "day", "day_only", "day_short", "long", "long_no_day", "medium_no_year", "month", "month_long",
        "month_and_year", "month_date_only", "month_year", "short", "short_day", "short_day_month",
        "short_month_and_year", "short_no_year", "reversed_short_no_year", "shortest", "time", "time_full",
        "time_am_pm", "year"};
    for (const char* name : date_names) {
        const FORMATTER_REFERENCE f = manager->find_formatter(make_formatter_key(vhcore::STRING("date"), vhcore::STRING(name)));
        ASSERT_TRUE(f) << name;
        EXPECT_EQ(f->get_name().get_name().view(), name);
    }
    for (const char* name : {"default", "hour_minute"})
        EXPECT_TRUE(manager->has_formatter(make_formatter_key(vhcore::STRING("timespan"), vhcore::STRING(name)))) << name;
}

}  // namespace
}  // namespace vhtranslation
