#include "generic/dates/game/game_date_formatters.h"

#include <gtest/gtest.h>

#include <string>

#include "generic/dates/game/calendar_texts.h"
#include "generic/translation/date_formatters.h"
#include "text_fixture.h"

namespace cvdate {
namespace {

VH_DATE make(int day, int month, int year, int16_t time = 0) {
    VH_DATE date;
    date.set_with_time(time, static_cast<int16_t>(day), static_cast<uint8_t>(month), static_cast<uint16_t>(year), 0);
    return date;
}

class DateFormattersTest : public game_text_test::TEXT_FIXTURE {
protected:
    static std::string print(const char* format, const VH_DATE& date) {
        return render((std::string("[%date#1") + (*format ? "-" : "") + format + "]").c_str(),
                      DATE_STRING_CLIENT::create(date));
    }
};

TEST_F(DateFormattersTest, TheHookRegistersExactlyItsFormats) {
    const auto& formatters = manager->get_imp().formatters;
    int dates = 0;
    for (const auto& [key, formatter] : formatters) {
        if (formatter->get_type() == vhtranslation::get_date_type()) {
            ++dates;
            EXPECT_NE(dynamic_cast<const DATE_FORMATTER_BASE*>(formatter.get()), nullptr) << key.get_name().c_str();
        }
    }
    EXPECT_EQ(dates, DATE_FORMATTER_COUNT - 1);
    EXPECT_TRUE(manager->has_formatter(vhcore::SYMBOL::intern("number-time")));
    // The manager's own date-only formats and its time spans are not there.
    EXPECT_FALSE(manager->has_formatter(vhcore::SYMBOL::intern("date-day_only")));
    EXPECT_FALSE(manager->has_formatter(vhcore::SYMBOL::intern("timespan-default")));
}

TEST_F(DateFormattersTest, NumericFormatsInEachDisplayOrder) {
    const VH_DATE date = make(5, 3, 2024, 1930);
    struct Case {
        uint8_t order;
        const char* format;
        const char* text;
    };
    const Case cases[] = {
        {0, "", "5/3/2024"},
        {0, "short", "5/3/2024"},
        {1, "short", "3/5/2024"},
        {2, "", "2024/3/5"},
        {0, "short_leading_zero", "05/03/2024"},
        {1, "short_leading_zero", "03/05/2024"},
        {0, "short_time_leading_zero", "05/03/2024 19:30"},
        {0, "short_reversed", "2024/3/5"},
        {1, "short_reversed_leading_zero", "2024/03/05"},
        {0, "short_reversed_leading_zero_full_stop_separator", "2024.03.05"},
        {0, "short_time_reverse_leading_zero", "2024/03/05 1930"},
        {0, "shortest_no_year_leading_zero", "05/03"},
        {1, "shortest_no_year_leading_zero", "03/05"},
        {0, "shortest_no_year", "5/3"},
        {0, "shortest_no_day", "3/24"},
        {2, "shortest_no_day", "24/3"},
        {0, "shortest", "5/3/24"},
        {2, "shortest", "24/3/5"},
        {0, "time", "19:30"},
        {0, "time_am_pm", "pm"},
        {0, "year", "2024"},
        {0, "abbr_day", "Tue"},
        {0, "day", "Tuesday"},
        {1, "short_day", "Tue, 3/5/2024"},
        {0, "month", "March"},
        {0, "short_month", "Mar"},
        {0, "long", "L0 Tuesday, 5 March 2024"},
        {1, "long", "L1 Tuesday, March 5, 2024"},
        {0, "month_and_year", "MY March 2024"},
        {0, "month_year", "MY March 2024"},
        {0, "date_short_month_year", "SMY 5 Mar 2024"},
        {0, "date_short_month_short_year", "SMSY 5 Mar 24"},
    };
    for (const Case& c : cases) {
        date_display_order.store(c.order);
        EXPECT_EQ(print(c.format, date), c.text) << c.format << " order " << int(c.order);
    }
}

TEST_F(DateFormattersTest, TimesAndComposedFormats) {
    EXPECT_EQ(print("short_time_reverse_leading_zero", make(5, 3, 2024, 930)), "2024/03/05 930");
    EXPECT_EQ(print("short_time_reverse_leading_zero", make(5, 3, 2024)), "2024/03/05 0");
    EXPECT_EQ(print("time_am_pm", make(5, 3, 2024, 1145)), "am");
    EXPECT_EQ(print("time_am_pm", make(5, 3, 2024)), "am");
    EXPECT_EQ(print("time_am_pm", make(5, 3, 2024, 1200)), "pm");
    EXPECT_EQ(print("time_am_pm", make(5, 3, 2024, 1755)), "pm");
    EXPECT_EQ(print("time", make(5, 3, 2024, 1755)), "17:55");
    EXPECT_EQ(print("time", make(5, 3, 2024, 600)), "06:00");
    EXPECT_EQ(render("[%number#1-time]", vhtranslation::make_integer_translatable(2345)), "23:45");
}

TEST_F(DateFormattersTest, DatesWithoutADayPrintTheirYear) {
    const VH_DATE no_day = VH_DATE::from_parts(0, 2024, 39);
    const VH_DATE no_day_1900 = VH_DATE::from_parts(0, 1900, 39);
    for (const auto& [key, formatter] : manager->get_imp().formatters) {
        if (formatter->get_type() != vhtranslation::get_date_type()) continue;
        const std::string name(formatter->get_name().get_name().view());
        EXPECT_EQ(print(name.c_str(), no_day), "2024") << name;
        EXPECT_EQ(print(name.c_str(), no_day_1900), "") << name;
    }
    // The default date is a normal one.
    EXPECT_EQ(print("", VH_DATE()), "1/1/1900");
}

TEST_F(DateFormattersTest, ShortAndDefaultAgreeAndOtherNamesAreEmpty) {
    for (const VH_DATE& date : {make(1, 1, 1900), make(29, 2, 2024, 1530), make(31, 12, 1999)})
        EXPECT_EQ(print("short", date), print("", date));
    // The default formatter reached under a name it does not list.
    DATE_DEFAULT_FORMATTER formatter("odd");
    vhtranslation::VARIABLE placeholder;
    placeholder.formatter_name = vhcore::STRING("odd");
    vhcore::STRING_BUILDER out;
    out.append("stale");
    formatter.format(DATE_STRING_CLIENT::create(make(1, 1, 2024)), placeholder, out);
    EXPECT_TRUE(out.is_empty());
}

TEST_F(DateFormattersTest, KoreanTakesTheTwoNumericTemplatesFromTheLanguage) {
    load({}, "korean");
    const VH_DATE date = make(5, 3, 2024);
    EXPECT_EQ(print("short", date), "K-plain");
    EXPECT_EQ(print("short_leading_zero", date), "K-two");
    EXPECT_EQ(print("short_reversed", date), "2024/3/5");
}

TEST_F(DateFormattersTest, VariantNumbersReachMonthAndWeekdayTemplates) {
    // Without a provider the variant only shapes the template; the name is the same.
    EXPECT_EQ(print("month2", make(5, 3, 2024)), "March");
    EXPECT_EQ(print("short_month-2", make(5, 3, 2024)), "Mar");
    EXPECT_EQ(print("day3", make(5, 3, 2024)), "Tuesday");
}

TEST_F(DateFormattersTest, DateTimeValuesPrintLikeGameDates) {
    const int64_t day = vhcore::MILLISECONDS_PER_DAY;
    const auto stamp = [](int64_t ms) {
        return vhtranslation::TRANSLATABLE_REFERENCE(new vhtranslation::DATE_TRANSLATABLE(ms));
    };
    EXPECT_EQ(render("[%date#1-short_time_leading_zero]",
                     stamp(vhcore::day_number_from_civil(2024, 3, 5) * day + 45'000'000)),
              "05/03/2024 12:30");
    const DATE_PARTS first = get_date_parts(stamp(0));
    EXPECT_EQ(first.year * 10000 + first.month * 100 + first.day, 10101);
    EXPECT_EQ(first.weekday, 2);
    EXPECT_EQ(get_date_parts(stamp(45'000'000)).time, 1230);
    EXPECT_EQ(get_date_parts(stamp(-1)).weekday, 1);  // 31 December of year 0, a Sunday
}

TEST_F(DateFormattersTest, GrammarFormsFollowTheirRule) {
    const vhtranslation::TRANSLATABLE_REFERENCE date = DATE_STRING_CLIENT::create(make(1, 1, 2023));  // a Sunday
    EXPECT_EQ(get_date_grammar_form(date, DATE_GRAMMAR_RULE::WEEKDAY), 0);
    set_weekday_grammar_form(1, 3);
    EXPECT_EQ(get_date_grammar_form(date, DATE_GRAMMAR_RULE::WEEKDAY), 3);
    EXPECT_EQ(get_date_grammar_form(DATE_STRING_CLIENT::create(VH_DATE::from_parts(0, 2023)),
                                    DATE_GRAMMAR_RULE::WEEKDAY),
              0);
    clear_weekday_grammar_forms();
    EXPECT_EQ(get_date_grammar_form(date, DATE_GRAMMAR_RULE::NUMBER), 0);  // English has no plural rule here
    load({}, "russian");
    EXPECT_EQ(get_date_grammar_form(DATE_STRING_CLIENT::create(make(5, 1, 2023)), DATE_GRAMMAR_RULE::NUMBER),
              manager->get_language_helper()->get_plural_form(5));
}

TEST(DateTranslatableTest, TwoDigitYearOfZeroIsAlways00) {
    EXPECT_EQ(std::string(get_two_digit_year_text(0).view()), "00");
}

}  // namespace
}  // namespace cvdate
