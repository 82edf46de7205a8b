#include "generic/dates/game/calendar_texts.h"

#include <gtest/gtest.h>

#include <string>

#include "generic/dates/game/date_translatable.h"
#include "text_fixture.h"

namespace cvdate {
namespace {

class CalendarTextsTest : public game_text_test::TEXT_FIXTURE {
protected:
    void SetUp() override {
        TEXT_FIXTURE::SetUp();
        load({{340243, "<[%number#1]m"}, {340502, "[%number#1] minute"},
              {338685, "[%number#1]d"}, {338686, "[%number#1]h"}, {338687, "[%number#1]m"},
              {322140, "[%number#1] day"}, {322141, "[%number#1] days"},
              {322142, "[%number#1] hour"}, {322143, "[%number#1] hours"},
              {493772, "[%number#1] minute"}, {322144, "[%number#1] minutes"},
              {249912, "years"}, {249913, "year"}, {249914, "a year"},
              {249915, "months"}, {249916, "month"}, {249917, "a month"},
              {249918, "weeks"}, {249919, "week"}, {249920, "a week"},
              {249921, "days"}, {249922, "day"}, {249923, "a day"},
              {451256, "whole weeks"}, {451257, "whole week"}, {451258, "a whole week"}});
    }
    static std::string season(uint16_t year, bool across, bool short_first, bool hyphen) {
        return render("[%season_year#1]", vhtranslation::TRANSLATABLE_REFERENCE(
                                              new RODADUZO_SEASON_STRING_CLIENT(year, across, short_first, hyphen)));
    }
    static std::string span(int32_t days, bool show_number, uint8_t unit, int16_t* count = nullptr) {
        vhcore::STRING text("old");
        const int16_t shown = get_time_span_text(days, text, show_number, unit);
        if (count) *count = shown;
        return std::string(text.view());
    }
    static std::string duration(int32_t minutes, bool short_form) {
        vhcore::STRING text;
        get_duration_text(text, minutes, short_form);
        return std::string(text.view());
    }
};

TEST_F(CalendarTextsTest, Seasons) {
    EXPECT_EQ(season(2022, true, false, false), "2022/23");
    EXPECT_EQ(season(2022, true, true, false), "22/23");
    EXPECT_EQ(season(2022, true, false, true), "2022-23");
    EXPECT_EQ(season(2005, true, true, true), "05-06");
    EXPECT_EQ(season(2023, false, false, false), "2023");
    EXPECT_EQ(season(1999, true, false, false), "1999/00");
}

TEST_F(CalendarTextsTest, ParseMonth) {
    struct Case {
        const char* text;
        uint8_t month;
    };
    const Case cases[] = {
        {"12", 12}, {"1", 1}, {"13", 0}, {"-3", 0}, {"0", 0}, {"", 0}, {"-", 0},
        {"may", 5}, {"MAY", 5}, {"March", 3}, {"mar", 3}, {"Marc", 0}, {"3x", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_month(vhcore::STRING(c.text)), c.month) << c.text;
}

TEST_F(CalendarTextsTest, TimeSpans) {
    struct Case {
        int32_t days;
        bool show_number;
        uint8_t unit;
        const char* text;
        int16_t count;
    };
    const Case cases[] = {
        {720, true, TIME_SPAN_AUTOMATIC, "2 years", 2},
        {719, true, TIME_SPAN_AUTOMATIC, "24 months", 24},
        {54, true, TIME_SPAN_AUTOMATIC, "2 months", 2},
        {13, true, TIME_SPAN_AUTOMATIC, "2 weeks", 2},
        {12, true, TIME_SPAN_AUTOMATIC, "12 days", 12},
        {10, true, TIME_SPAN_WHOLE_WEEKS, "1 whole week", 1},
        {1, false, TIME_SPAN_DAYS, "a day", 1},
        {1, true, TIME_SPAN_DAYS, "1 day", 1},
        {0, false, TIME_SPAN_DAYS, "days", 0},
        {3, false, TIME_SPAN_DAYS, "3 days", 3},
        {45, true, TIME_SPAN_MONTHS, "2 months", 2},  // 1.5 rounds up
        {44, true, TIME_SPAN_MONTHS, "1 month", 1},
        {9, true, 9, "0", 0},  // an unknown unit: no word
    };
    for (const Case& c : cases) {
        int16_t count = -5;
        EXPECT_EQ(span(c.days, c.show_number, c.unit, &count), c.text) << c.days;
        EXPECT_EQ(count, c.count) << c.days;
    }
    int16_t count = 0;
    EXPECT_EQ(span(-1, true, TIME_SPAN_DAYS, &count), "old");
    EXPECT_EQ(count, -1);
}

TEST_F(CalendarTextsTest, Durations) {
    EXPECT_EQ(duration(0, true), "<<1m");
    EXPECT_EQ(duration(0, false), "<1 minute");
    EXPECT_EQ(duration(90, false), "1 hour 30 minutes");
    EXPECT_EQ(duration(1440, false), "1 day 0 hours");
    EXPECT_EQ(duration(3 * 1440 + 5, true), "3d 0h 5m");
    EXPECT_EQ(duration(61, false), "1 hour 1 minute");
    EXPECT_EQ(duration(-5, false), "");
    vhcore::STRING text("Kick-off in");
    get_duration_text(text, 45, false);
    EXPECT_EQ(std::string(text.view()), "Kick-off in 45 minutes");
}

// Month and weekday names from a database, for some months only.
class TEST_DATE_STRINGS final : public VH_DATE_STRINGS {
public:
    void get_month_name_text(uint8_t month, vhcore::STRING_BUILDER& out,
                             const vhtranslation::VARIABLE& placeholder) const override {
        if (month != 3) return;
        out.reset();
        out.append_format("db-march-%d", placeholder.parameter);
    }
    int32_t get_month_grammar_form(uint8_t month) const override { return month == 3 ? 4 : 0; }
    void get_day_name_text(uint8_t weekday, vhcore::STRING_BUILDER& out,
                           const vhtranslation::VARIABLE&) const override {
        if (weekday == 3) out.append("db-tuesday");
    }
    int32_t get_day_grammar_form(uint8_t weekday) const override { return weekday; }
};

TEST_F(CalendarTextsTest, ProviderNamesWinAndTheLanguageFillsTheGaps) {
    EXPECT_EQ(render("[%month#1]", vhtranslation::TRANSLATABLE_REFERENCE(new MONTH_STRING_CLIENT(3))), "March");
    VH_DATE_STRINGS::install(new TEST_DATE_STRINGS());
    EXPECT_EQ(render("[%month#1]", vhtranslation::TRANSLATABLE_REFERENCE(new MONTH_STRING_CLIENT(3))), "db-march-0");
    EXPECT_EQ(render("[%month#1-2]", vhtranslation::TRANSLATABLE_REFERENCE(new MONTH_STRING_CLIENT(3))), "db-march-2");
    EXPECT_EQ(render("[%month#1-short]", vhtranslation::TRANSLATABLE_REFERENCE(new MONTH_STRING_CLIENT(3))), "Mar");
    EXPECT_EQ(render("[%month#1]", vhtranslation::TRANSLATABLE_REFERENCE(new MONTH_STRING_CLIENT(5))), "May");
    EXPECT_EQ(render("[%day_of_week#1]", vhtranslation::TRANSLATABLE_REFERENCE(new DAY_OF_WEEK_STRING_CLIENT(3))),
              "db-tuesday");
    EXPECT_EQ(render("[%day_of_week#1]", vhtranslation::TRANSLATABLE_REFERENCE(new DAY_OF_WEEK_STRING_CLIENT(2))),
              "Monday");

    // "month_and_year" hands its own variant number to the month.
    VH_DATE date;
    date.set(5, 3, 2024, 0);
    EXPECT_EQ(render("[%date#1-month_and_year3]", DATE_STRING_CLIENT::create(date)), "MY db-march-3 2024");
    EXPECT_EQ(get_date_grammar_form(DATE_STRING_CLIENT::create(date), DATE_GRAMMAR_RULE::MONTH), 4);
    VH_DATE_STRINGS::destroy_instance();
    EXPECT_EQ(get_date_grammar_form(DATE_STRING_CLIENT::create(date), DATE_GRAMMAR_RULE::MONTH), 0);
}

TEST_F(CalendarTextsTest, NamesOutsideTheRangeLeaveTheTextAlone) {
    vhcore::STRING text("kept");
    EXPECT_FALSE(get_month_name(text, 13, false));
    EXPECT_FALSE(get_day_of_week_name(text, 0, true));
    EXPECT_EQ(std::string(text.view()), "kept");
    EXPECT_TRUE(get_day_of_week_name(text, 7, false));
    EXPECT_EQ(std::string(text.view()), "Saturday");
}

}  // namespace
}  // namespace cvdate
