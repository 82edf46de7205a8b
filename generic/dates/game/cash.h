#pragma once
// Money: vhcomps::CASH holds an amount in the base currency (currency 0) as
// whole units plus hundredths, and is the value of "cash" placeholders. The
// process-wide table of 65 currencies gives exchange rates and display
// conventions; one currency is selected, and money is shown and typed in it.
//
// The table and the selection take no locks: money texts are made on one
// thread at a time, since printing a CASH switches the selected currency.
#include <cstdint>

#include "generic/core/string.h"
#include "generic/translation/basic_translatable.h"
#include "generic/translation/translation.h"

namespace vhcomps {

constexpr uint8_t CURRENCY_COUNT = 65;
// As a currency argument: the selected currency. As the selection: none.
constexpr uint8_t SELECTED_CURRENCY = 255;

// Rounding flags; the first of these found, in this order, picks the step:
// very large, large (the default), small, tiny; whole units take no step.
constexpr uint8_t CASH_NUMBER_ONLY = 0x01;  // formatters: a plain number
constexpr uint8_t CASH_LONG = 0x02;         // formatters: every digit
constexpr uint8_t CASH_ROUND_LARGE = 0x04;
constexpr uint8_t CASH_ROUND_SMALL = 0x08;
constexpr uint8_t CASH_WHOLE_UNITS = 0x10;
constexpr uint8_t CASH_ROUND_VERY_LARGE = 0x20;
constexpr uint8_t CASH_ROUND_TINY = 0x40;
constexpr uint8_t CASH_TICKET_PRICE = 0x80;

const vhcore::SYMBOL& cash_type_symbol();  // "cash"

class CASH final : public vhtranslation::POOLED_TRANSLATABLE {
public:
    // Zero; makes sure the cash formatters are registered.
    CASH();
    static CASH construct_with_amount(int64_t units, uint8_t flags, uint8_t currency);
    // Rounded to whole units unless hundredths are kept and the amount is
    // 100 or less.
    static CASH construct_from_real(double amount, uint8_t flags, bool keep_hundredths);

    const vhcore::SYMBOL& get_type() const override { return cash_type_symbol(); }

    // Stores an amount given in a currency: whole units of the base currency,
    // with hundredths below 100 units. An amount that converts back exactly
    // (as an integer) survives the round trip.
    void set_amount(double amount, uint8_t currency);
    // (units + hundredths / 100) x rate, cut to three decimals.
    double get_amount_in_currency(uint8_t currency) const;
    // The amount in that currency rounded for display: the CASH's own flags
    // when it has any, else `flags`, else large steps.
    int64_t get_rounded_amount(uint8_t flags, uint8_t currency) const;
    // These change the amount and answer the new whole units.
    int64_t round_to_step(uint8_t flags);
    int64_t round_up_to_next_step();
    int64_t round_down_to_next_step();

    // 1.0 above index 64 and while nothing is selected.
    float get_currency_rate(uint8_t currency) const;

    static double convert_amount(double amount, uint8_t from_currency, uint8_t to_currency);

    int64_t units = 0;
    double hundredths = 0.0;
    uint8_t rounding_flags = 0;
    uint8_t currency = SELECTED_CURRENCY;
    uint8_t show_cents = 0;
};

struct CASH_CURRENCY {
    double rate = 0.0;  // units of this currency per base unit
    vhcore::STRING symbol;
    vhcore::STRING name;
    uint8_t positive_format = 0;  // 0-3, as Windows' LOCALE_ICURRENCY
    uint8_t negative_format = 0;  // 0-15, as LOCALE_INEGCURR
    uint8_t decimal_symbol = 0;   // separator choice
    uint8_t digit_grouping = 0;   // separator choice
    uint8_t abbreviation_style = 0;
    uint8_t spare = 0;
};

// Makes the selection; see CASH_CURRENCY_TABLE. Indices 3, 8-14, 20, 26 and
// 47 have no texts: with texts they answer false but stay selected.
bool select_currency(uint8_t index, bool build_texts, bool take_formats);
// SELECTED_CURRENCY while none is selected.
uint8_t get_selected_currency();
// Null while none is selected.
CASH_CURRENCY* get_selected_currency_entry();
// The writable rate of a currency (built-in values filled first); null
// above 64. The database's currency records write their rates here.
double* get_currency_rate_entry(uint8_t index);
// The currency's name, its texts built; the selection is left as it was.
bool get_currency_name_text(vhcore::STRING& out, uint8_t index);

// Separator choices: 0 ',', 1 '.', 2 U+00A0.
int32_t separator_char_for_choice(uint8_t choice);
uint8_t get_decimal_symbol_choice();
uint8_t get_digit_grouping_choice();
// Also set the separators of the number texts.
void set_decimal_symbol_choice(uint8_t choice);
void set_digit_grouping_choice(uint8_t choice);
// The formats the selection took (or the user's choices).
uint8_t get_positive_currency_format();
uint8_t get_negative_currency_format();

// An amount typed in the selected currency (not converted): the leading
// signs, then the digits with the current decimal symbol as the point;
// everything else is dropped. Unreadable text gives 0.
double parse_cash_text(const vhcore::STRING& text);
// A positive value to the nearest 5 of its two leading digits.
double round_to_nice_number(double value);
// The display step of an amount for the flags, scaled to the selected
// currency's rate.
int64_t get_rounding_step(int64_t amount, uint8_t flags);

// Binds argument 1 of a text ("[%string#1]") to the text.
inline void set_string_argument(vhtranslation::TRANSLATION& translation, const vhcore::STRING& text) {
    translation.set_argument(1, text);
}

// Puts back a selection remembered before a switch, none included.
void restore_selected_currency(uint8_t remembered);
// The entry whose symbol and abbreviation style money shows in: the
// selected currency, or currency 0 (texts built) while none is selected.
const CASH_CURRENCY& get_display_currency_entry();

}  // namespace vhcomps
