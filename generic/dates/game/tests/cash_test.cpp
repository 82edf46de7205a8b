#include "generic/dates/game/cash.h"

#include <gtest/gtest.h>

#include <string>

#include "generic/dates/money_display.h"
#include "text_fixture.h"

namespace vhcomps {
namespace {

class CashTest : public game_text_test::TEXT_FIXTURE {};

CASH units(int64_t whole, uint8_t flags = 0) { return CASH::construct_with_amount(whole, flags, SELECTED_CURRENCY); }

TEST_F(CashTest, NothingIsSelectedAtStartAndRatesReadOne) {
    EXPECT_EQ(get_selected_currency(), SELECTED_CURRENCY);
    EXPECT_EQ(get_selected_currency_entry(), nullptr);
    CASH cash;
    EXPECT_EQ(cash.get_currency_rate(SELECTED_CURRENCY), 1.0f);
    EXPECT_EQ(cash.get_currency_rate(7), 1.12f);
    EXPECT_EQ(cash.get_currency_rate(65), 1.0f);
    cash.set_amount(250, SELECTED_CURRENCY);
    EXPECT_EQ(cash.units, 250);
}

TEST_F(CashTest, AmountsAreStoredInBaseUnitsAndHundredths) {
    CASH cash;
    cash.set_amount(250, 0);
    EXPECT_EQ(cash.units, 250);
    EXPECT_EQ(cash.hundredths, 0.0);
    cash.set_amount(12.34, 0);
    EXPECT_EQ(cash.units, 12);
    EXPECT_EQ(cash.hundredths, 34.0);
    cash.set_amount(0, 7);
    EXPECT_EQ(cash.units, 0);

    ASSERT_TRUE(select_currency(7, false, false));
    cash.set_amount(112, 7);  // 112 / 1.12 is just below 100: the round trip picks the next hundredth
    EXPECT_EQ(cash.units, 100);
    EXPECT_EQ(cash.hundredths, 0.0);
    EXPECT_EQ(cash.get_amount_in_currency(7), 112.0);
    EXPECT_EQ(cash.get_amount_in_currency(SELECTED_CURRENCY), 112.0);

    // At 18,000 per unit the products pass 32 bits and must still round-trip.
    ASSERT_TRUE(select_currency(37, false, false));
    cash.set_amount(18'000.0 * 1'000'000, 37);
    EXPECT_EQ(cash.units, 1'000'000);
    cash.set_amount(18'000.0 * 1'000'000 + 18'000, 37);
    EXPECT_EQ(cash.units, 1'000'001);
    EXPECT_EQ(CASH::convert_amount(36'000, 37, 0), 2.0);
    EXPECT_EQ(CASH::convert_amount(5, 3, 3), 5.0);

    const CASH kept = CASH::construct_from_real(99.995, 0, true);
    EXPECT_EQ(kept.units, 99);
    EXPECT_NEAR(kept.hundredths, 99.5, 1e-6);
    const CASH large = CASH::construct_from_real(100.5, 0, true);
    EXPECT_EQ(large.units, 101);
    EXPECT_EQ(large.hundredths, 0.0);
    EXPECT_EQ(CASH::construct_from_real(12.4, 0, false).units, 12);
}

TEST_F(CashTest, RoundedAmounts) {
    ASSERT_TRUE(select_currency(0, false, false));
    struct Case {
        int64_t units;
        uint8_t flags;
        int64_t rounded;
    };
    const Case cases[] = {
        {12'345, CASH_ROUND_LARGE, 12'000},  {12'345, CASH_ROUND_SMALL, 12'250}, {12'345, CASH_WHOLE_UNITS, 12'345},
        {1'001, CASH_WHOLE_UNITS, 1'000},    {1'001, CASH_ROUND_SMALL, 1'000},   {12'345, 0, 12'000},
        {1'234'567, CASH_ROUND_VERY_LARGE, 1'200'000}, {876'543, CASH_ROUND_VERY_LARGE, 900'000}, {37, CASH_ROUND_TINY, 37},  {-12'345, CASH_ROUND_LARGE, -12'500},
        {0, CASH_ROUND_LARGE, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(units(c.units).get_rounded_amount(c.flags, 0), c.rounded) << c.units;
    // The CASH's own flags win over those asked for.
    EXPECT_EQ(units(12'345, CASH_ROUND_SMALL).get_rounded_amount(CASH_ROUND_LARGE, 0), 12'250);

    ASSERT_TRUE(select_currency(37, false, false));
    EXPECT_EQ(units(1).get_rounded_amount(CASH_WHOLE_UNITS, 37), 0);
    EXPECT_EQ(units(10).get_rounded_amount(CASH_WHOLE_UNITS, 37), 100'000);
}

TEST_F(CashTest, StepsScaleWithTheSelectedRate) {
    ASSERT_TRUE(select_currency(0, false, false));
    EXPECT_EQ(get_rounding_step(0, CASH_ROUND_LARGE), 500);
    EXPECT_EQ(get_rounding_step(-70'000, CASH_ROUND_LARGE), 500);
    EXPECT_EQ(get_rounding_step(70'000, 0), 1'000);
    ASSERT_TRUE(select_currency(6, false, false));  // 8.35: scale 10
    EXPECT_EQ(get_rounding_step(0, CASH_ROUND_LARGE), 5'000);
    EXPECT_EQ(get_rounding_step(60'000, CASH_ROUND_LARGE), 1'000 * 10);
    ASSERT_TRUE(select_currency(15, false, false));  // 150: scale 100
    EXPECT_EQ(get_rounding_step(0, CASH_ROUND_SMALL), 100);
    ASSERT_TRUE(select_currency(60, false, false));  // 750.7: scale 1000
    EXPECT_EQ(get_rounding_step(0, CASH_ROUND_TINY), 1'000);
    ASSERT_TRUE(select_currency(14, false, false));  // above 1,000 with no flags
    EXPECT_EQ(get_rounding_step(0, 0), 10'000);
}

TEST_F(CashTest, StepUpAndDown) {
    ASSERT_TRUE(select_currency(0, false, false));
    CASH cash = units(12'000, CASH_ROUND_LARGE);
    EXPECT_EQ(cash.round_up_to_next_step(), 14'000);
    EXPECT_EQ(cash.round_down_to_next_step(), 12'000);
    cash = units(12'345);
    EXPECT_EQ(cash.round_to_step(CASH_ROUND_SMALL), 12'250);

    // A database may write a rate of 0 into the selected currency: the
    // display then stands still, and stepping must still end.
    double* rate = get_currency_rate_entry(0);
    *rate = 0.0;
    cash = units(12'000, CASH_ROUND_LARGE);
    cash.round_up_to_next_step();
    cash.round_down_to_next_step();
    *rate = 1.0;
}

TEST_F(CashTest, Selection) {
    EXPECT_FALSE(select_currency(18, true, true));  // no rate
    EXPECT_EQ(get_selected_currency(), SELECTED_CURRENCY);
    EXPECT_FALSE(select_currency(65, false, false));

    for (uint8_t index : {3, 8, 9, 10, 11, 12, 13, 14, 20, 26, 47}) {
        EXPECT_FALSE(select_currency(index, true, true)) << int(index);
        EXPECT_EQ(get_selected_currency(), index);  // selected all the same
        EXPECT_TRUE(select_currency(index, false, false));
    }
    ASSERT_TRUE(select_currency(7, true, false));
    EXPECT_EQ(std::string(get_selected_currency_entry()->symbol.view()), "\u20AC");
    EXPECT_EQ(std::string(get_selected_currency_entry()->name.view()), "euro (\u20AC)");
    EXPECT_TRUE(select_currency(46, true, false));
    EXPECT_TRUE(get_selected_currency_entry()->symbol.is_empty());
    EXPECT_EQ(get_selected_currency_entry()->spare, 1);

    ASSERT_TRUE(select_currency(6, false, true));
    EXPECT_EQ(get_positive_currency_format(), 3);
    EXPECT_EQ(get_negative_currency_format(), 8);
    EXPECT_EQ(get_decimal_symbol_choice(), 0);

    double* rate = get_currency_rate_entry(2);
    ASSERT_NE(rate, nullptr);
    *rate = 2.0;
    EXPECT_EQ(CASH().get_currency_rate(2), 2.0f);
    *rate = 1.68;
    EXPECT_EQ(get_currency_rate_entry(65), nullptr);
}

TEST_F(CashTest, CurrencyNamesLeaveTheSelectionAlone) {
    vhcore::STRING name;
    EXPECT_TRUE(get_currency_name_text(name, 1));
    EXPECT_EQ(std::string(name.view()), "krone");
    EXPECT_EQ(get_selected_currency(), SELECTED_CURRENCY);  // nothing selected stays so
    ASSERT_TRUE(select_currency(7, false, false));
    EXPECT_FALSE(get_currency_name_text(name, 3));
    EXPECT_EQ(get_selected_currency(), 7);
    EXPECT_FALSE(get_currency_name_text(name, 70));
    EXPECT_TRUE(name.is_empty());
}

TEST_F(CashTest, ParseCashText) {
    struct Case {
        uint8_t decimal_choice;
        const char* text;
        double value;
    };
    const Case cases[] = {
        {1, "\u00A31,234.50", 1234.5}, {0, "1.234,50 \u20AC", 1234.5}, {1, "-1,234", -1234},
        {1, "+12", 12},               {1, "abc", 0},                  {1, "", 0},
        {2, "1\u00A0234", 1.234},     {1, "\u0661\u0662", 12},  // Arabic-Indic digits
    };
    for (const Case& c : cases) {
        set_decimal_symbol_choice(c.decimal_choice);
        EXPECT_DOUBLE_EQ(parse_cash_text(vhcore::STRING(c.text)), c.value) << c.text;
    }
    set_decimal_symbol_choice(0);
    EXPECT_EQ(cvdate::money_decimal_separator.load(), ',');
    set_digit_grouping_choice(2);
    EXPECT_EQ(cvdate::money_group_separator.load(), 0xA0);
}

TEST_F(CashTest, NiceNumbers) {
    EXPECT_DOUBLE_EQ(round_to_nice_number(1.12), 1.0);
    EXPECT_DOUBLE_EQ(round_to_nice_number(18'000), 20'000);
    EXPECT_DOUBLE_EQ(round_to_nice_number(4.779), 5.0);
    EXPECT_DOUBLE_EQ(round_to_nice_number(137), 150);
    EXPECT_DOUBLE_EQ(round_to_nice_number(63.37), 65);
    EXPECT_EQ(round_to_nice_number(0), 0);
}

}  // namespace
}  // namespace vhcomps
