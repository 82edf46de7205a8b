#include "generic/dates/game/cash_formatters.h"

#include <gtest/gtest.h>

#include <string>

#include "text_fixture.h"

namespace vhcomps {
namespace {

const std::string kPound = "\u00A3";
const std::string kEuro = "\u20AC";
const std::string kSpace = "\u00A0";

class CashFormattersTest : public game_text_test::TEXT_FIXTURE {
protected:
    void SetUp() override {
        TEXT_FIXTURE::SetUp();
        ASSERT_TRUE(select_currency(0, true, true));
    }
    static vhtranslation::TRANSLATABLE_REFERENCE cash(double amount, uint8_t flags = 0,
                                                      uint8_t currency = SELECTED_CURRENCY) {
        CASH* value = new CASH(CASH::construct_from_real(amount, flags, true));
        value->currency = currency;
        return vhtranslation::TRANSLATABLE_REFERENCE(value);
    }
    static std::string print(const char* options, const vhtranslation::TRANSLATABLE_REFERENCE& value) {
        return render((std::string("[%cash#1") + (*options ? "-" : "") + options + "]").c_str(), value);
    }
};

TEST_F(CashFormattersTest, OptionWordsPickRoundingAndForm) {
    struct Case {
        const char* options;
        double amount;
        std::string text;
    };
    const Case cases[] = {
        {"long", 1'234'567, kPound + "1,234,567"},
        {"long-roundlarge", 1'234'567, kPound + "1,200,000"},
        {"short-long-roundsmall", 12'345, kPound + "12,250"},
        {"", -500, "(" + kPound + "500)"},
        {"numberonly", 12.5, "13"},
        {"numberonly-longcents", 12.5, "12.50"},
        {"numberonly", -1'234'567, "-1234567"},
        {"longcents", 12.5, kPound + "12.50"},
        {"longcents", 1'500, kPound + "1,500"},
        {"ticketprice", 0, "-"},
        {"ticketprice", 25, kPound + "25.00"},
        {"transferbudget-long", 1'001, kPound + "1,000"},
        {"short", 500, kPound + "500"},
        {"short-Long", 1'234'567, kPound + "1.23m"},  // words are case-sensitive: the abbreviated form
    };
    for (const Case& c : cases) EXPECT_EQ(print(c.options, cash(c.amount)), c.text) << c.options;
}

TEST_F(CashFormattersTest, TheCashsOwnFlagsWin) {
    EXPECT_EQ(print("long-roundlarge", cash(12'345, CASH_ROUND_SMALL)), kPound + "12,250");
    EXPECT_EQ(print("long", cash(12'345, CASH_ROUND_SMALL)), kPound + "12,250");
}

TEST_F(CashFormattersTest, NoConversionShowsBaseUnits) {
    ASSERT_TRUE(select_currency(15, true, false));  // 150 to the pound
    EXPECT_EQ(print("long", cash(100)), "\u00A5" "15,000");
    EXPECT_EQ(print("long-noconversion", cash(100)), "\u00A5" "100");
}

TEST_F(CashFormattersTest, AForeignCashShowsItsSymbolWithTheUsersFormats) {
    const auto euros = cash(1'000, 0, 7);
    EXPECT_EQ(print("long", euros), kEuro + "1,120");
    EXPECT_EQ(get_selected_currency(), 0);

    // The user's formats stay: currency 6's own would put the symbol last.
    load({{249694, "kr6 "}});
    EXPECT_EQ(print("long", cash(10, 0, 6)), "kr6 84");
    EXPECT_EQ(get_selected_currency(), 0);
}

TEST_F(CashFormattersTest, NothingSelectedStaysNothingSelected) {
    restore_selected_currency(SELECTED_CURRENCY);
    EXPECT_EQ(print("long", cash(1'000, 0, 7)), kEuro + "1,120");
    EXPECT_EQ(get_selected_currency(), SELECTED_CURRENCY);
    // Symbol and style come from currency 0 then.
    EXPECT_EQ(print("long", cash(1'000)), kPound + "1,000");
    EXPECT_EQ(get_selected_currency(), SELECTED_CURRENCY);
}

TEST_F(CashFormattersTest, CurrencyFormatLayouts) {
    ASSERT_TRUE(select_currency(5, false, true));  // formats 3 and 15, decimal ',', grouping '.'
    ASSERT_TRUE(select_currency(0, true, false));
    EXPECT_EQ(print("long", cash(1'234)), "1.234" + kSpace + kPound);
    EXPECT_EQ(print("long", cash(-1'234)), "(1.234" + kSpace + kPound + ")");
    EXPECT_EQ(print("longcents", cash(12.5)), "12,50" + kSpace + kPound);

    ASSERT_TRUE(select_currency(11, false, true));  // 2 and 14
    ASSERT_TRUE(select_currency(0, true, false));
    EXPECT_EQ(print("long", cash(5)), kPound + kSpace + "5");
    EXPECT_EQ(print("long", cash(-5)), "(" + kPound + kSpace + "5)");
}

TEST_F(CashFormattersTest, NegativeFormatsPastTheTableKeepTheSign) {
    CASH_CURRENCY* entry = get_selected_currency_entry();
    ASSERT_NE(entry, nullptr);
    entry->negative_format = 16;
    ASSERT_TRUE(select_currency(0, true, true));
    EXPECT_EQ(print("long", cash(-500)), "-" + kPound + "500");
    entry->negative_format = 0;
}

TEST(CashFormatterNames, TwelveFormattersUnderTheCashType) {
    vhtranslation::TRANSLATION_MANAGER* manager = vhtranslation::TRANSLATION_MANAGER::create({});
    CASH value;  // registers them
    int count = 0;
    for (const auto& [key, formatter] : manager->get_imp().formatters)
        if (formatter->get_type() == cash_type_symbol()) ++count;
    EXPECT_EQ(count, 12);
    for (const char* name : {"cash-default", "cash-longcents", "cash-noconversion", "cash-ticketprice",
                             "cash-transferbudget", "cash-numberonly", "cash-short", "cash-long", "cash-roundtiny",
                             "cash-roundsmall", "cash-roundlarge", "cash-roundverylarge"})
        EXPECT_TRUE(manager->has_formatter(vhcore::SYMBOL::intern(name))) << name;
    vhtranslation::TRANSLATION_MANAGER::destroy();
}

TEST(CashFormatOptions, WordsAreCaseSensitiveSubstrings) {
    struct Case {
        const char* text;
        uint8_t own;
        uint8_t flags;
        bool rounded, convert;
    };
    const Case cases[] = {
        {"default", 0, 0x10, true, true},        {"short", 0, 0x10, true, true},
        {"longcents", 0, 0x12, false, true},     {"long", 0x08, 0x0A, true, true},
        {"ticketpricelong", 0, 0x90, false, true}, {"roundverylargeroundlarge", 0, 0x20, true, true},
        {"noconversion", 0, 0x10, true, false},  {"RoundLarge", 0, 0x10, true, true},
        {"numberonlyroundtiny", 0, 0x41, true, true},
    };
    for (const Case& c : cases) {
        const CASH_FORMAT_OPTIONS options = read_cash_format_options(vhcore::STRING(c.text), c.own);
        EXPECT_EQ(options.flags, c.flags) << c.text;
        EXPECT_EQ(options.rounded, c.rounded) << c.text;
        EXPECT_EQ(options.convert, c.convert) << c.text;
    }
}

}  // namespace
}  // namespace vhcomps
