#include "generic/dates/game/cash.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include <unicode/uchar.h>

#include "generic/core/unicode.h"
#include "generic/dates/money_display.h"
#include "generic/translation/translation_manager.h"

namespace vhcomps {

namespace {

// How a currency's symbol is made.
enum SYMBOL_KIND : uint8_t {
    NO_TEXTS,      // never built: selecting with texts fails
    TEXT_IDS,      // symbol and name from translation ids
    CHARACTER,     // "[%string#1]" with the character; the name from its id
    WITH_SYMBOL,   // as CHARACTER, and the name text takes the symbol as argument 1
    EMPTY_TEXTS,   // two empty texts
};

struct CURRENCY_DEFAULTS {
    double rate;
    uint8_t positive, negative, decimal, grouping, style;
    SYMBOL_KIND kind;
    uint32_t symbol;  // a translation id, or the character
    uint32_t name;
};

// clang-format off
constexpr CURRENCY_DEFAULTS kDefaults[CURRENCY_COUNT] = {
    {1.0,       0, 0,  1, 0, 0, CHARACTER,   0x00A3, 330731},
    {4.779,     0, 0,  1, 1, 0, TEXT_IDS,    249684, 249685},
    {1.68,      0, 0,  1, 0, 0, TEXT_IDS,    258346, 249687},
    {63.37,     3, 15, 1, 1, 0, NO_TEXTS,    0, 0},
    {5.7,       0, 0,  0, 1, 0, TEXT_IDS,    249690, 249691},
    {11.27,     3, 15, 0, 1, 1, TEXT_IDS,    249692, 249693},
    {8.35,      3, 8,  0, 1, 0, TEXT_IDS,    249694, 249695},
    {1.12,      0, 0,  1, 0, 0, WITH_SYMBOL, 0x20AC, 317340},
    {9.47,      3, 15, 1, 0, 1, NO_TEXTS,    0, 0},
    {10.31,     3, 15, 0, 1, 1, NO_TEXTS,    0, 0},
    {3.11,      3, 15, 0, 1, 1, NO_TEXTS,    0, 0},
    {3.47,      2, 14, 1, 1, 0, NO_TEXTS,    0, 0},
    {534.43,    3, 15, 0, 1, 0, NO_TEXTS,    0, 0},
    {1.25,      0, 0,  1, 0, 0, NO_TEXTS,    0, 0},
    {3086.0,    3, 15, 0, 1, 0, NO_TEXTS,    0, 0},
    {150.0,     0, 0,  1, 0, 0, WITH_SYMBOL, 0x00A5, 330178},
    {10.55,     2, 14, 1, 0, 0, TEXT_IDS,    306629, 249714},
    {4.75,      3, 15, 1, 1, 0, TEXT_IDS,    249715, 249716},
    {0.0,       0, 0,  0, 0, 0, NO_TEXTS,    0, 0},
    {75.0,      3, 15, 1, 0, 0, CHARACTER,   0x20BD, 249718},
    {261.41,    3, 15, 1, 1, 0, NO_TEXTS,    0, 0},
    {10.85,     3, 15, 0, 2, 0, TEXT_IDS,    256704, 329227},
    {1.3,       3, 15, 0, 1, 1, TEXT_IDS,    291396, 249723},
    {4.85,      0, 0,  1, 1, 0, CHARACTER,   0x20BA, 249725},
    {1.325,     0, 0,  1, 0, 0, TEXT_IDS,    249726, 249727},
    {1495.0,    3, 15, 1, 0, 0, TEXT_IDS,    249728, 249729},
    {21.61,     3, 15, 0, 1, 1, NO_TEXTS,    0, 0},
    {2910.0,    3, 15, 0, 1, 1, TEXT_IDS,    249732, 249733},
    {1120.39,   0, 0,  1, 0, 0, TEXT_IDS,    249734, 249735},
    {4768.86,   0, 0,  1, 0, 0, TEXT_IDS,    249736, 249737},
    {5.82924,   0, 0,  1, 0, 0, TEXT_IDS,    313492, 249739},
    {45.4429,   0, 0,  1, 0, 0, TEXT_IDS,    249740, 249741},
    {2.933745,  3, 15, 0, 1, 1, TEXT_IDS,    249742, 249743},
    {8.8,       2, 14, 1, 0, 0, TEXT_IDS,    396445, 396447},
    {48.25,     3, 15, 0, 1, 1, TEXT_IDS,    249746, 249747},
    {10.35,     0, 0,  1, 0, 0, TEXT_IDS,    249748, 249749},
    {375.495,   3, 15, 0, 1, 1, TEXT_IDS,    249750, 249751},
    {18000.0,   2, 14, 1, 0, 0, TEXT_IDS,    306630, 249753},
    {76.26,     2, 14, 1, 0, 0, TEXT_IDS,    327271, 249755},
    {140.0,     3, 15, 0, 1, 1, TEXT_IDS,    249756, 249757},
    {8.0,       3, 15, 1, 0, 0, TEXT_IDS,    249758, 249759},
    {5.6,       0, 0,  1, 0, 0, TEXT_IDS,    249760, 249761},
    {15.0,      0, 0,  1, 0, 0, TEXT_IDS,    249762, 249763},
    {5.17,      3, 15, 1, 1, 0, TEXT_IDS,    259906, 249765},
    {10.0,      0, 0,  1, 0, 0, TEXT_IDS,    249766, 249767},
    {1.775,     2, 14, 1, 0, 0, TEXT_IDS,    306632, 249769},
    {65.702,    3, 15, 0, 1, 1, EMPTY_TEXTS, 0, 0},
    {360.0,     3, 15, 1, 1, 1, NO_TEXTS,    0, 0},
    {44.0,      2, 14, 1, 0, 0, TEXT_IDS,    306633, 249775},
    {95.9956,   3, 15, 0, 1, 1, TEXT_IDS,    249776, 249777},
    {224.5552,  3, 15, 0, 1, 1, TEXT_IDS,    249778, 249779},
    {3.11,      3, 15, 0, 1, 1, TEXT_IDS,    249780, 249781},
    {95.9101,   3, 15, 1, 0, 1, TEXT_IDS,    291397, 495319},
    {12.25,     3, 15, 1, 0, 0, TEXT_IDS,    329228, 329229},
    {1.818,     0, 0,  1, 0, 0, TEXT_IDS,    249740, 382008},
    {68.0,      2, 14, 1, 0, 0, TEXT_IDS,    382010, 382011},
    {1.865,     0, 0,  1, 0, 0, TEXT_IDS,    249740, 382009},
    {50.0,      0, 0,  1, 0, 0, TEXT_IDS,    396456, 396451},
    {5.692,     0, 0,  1, 0, 0, TEXT_IDS,    396453, 396454},
    {5.574,     0, 0,  1, 0, 0, TEXT_IDS,    396443, 396448},
    {750.715,   0, 0,  1, 0, 0, TEXT_IDS,    451395, 451396},
    {439.594,   0, 0,  1, 0, 0, TEXT_IDS,    451397, 451398},
    {0.398,     0, 0,  1, 0, 0, TEXT_IDS,    451399, 451400},
    {4.805,     0, 0,  1, 0, 0, TEXT_IDS,    451401, 451402},
    {29958.13,  0, 0,  1, 0, 0, TEXT_IDS,    451403, 451404},
};
// clang-format on

class CASH_CURRENCY_TABLE {
public:
    static CASH_CURRENCY_TABLE& get() {
        static CASH_CURRENCY_TABLE table;
        return table;
    }

    void load_defaults() {
        if (loaded) return;
        for (uint8_t i = 0; i < CURRENCY_COUNT; ++i) {
            const CURRENCY_DEFAULTS& d = kDefaults[i];
            CASH_CURRENCY& entry = entries[i];
            entry.rate = d.rate;
            entry.positive_format = d.positive;
            entry.negative_format = d.negative;
            entry.decimal_symbol = d.decimal;
            entry.digit_grouping = d.grouping;
            entry.abbreviation_style = d.style;
        }
        entries[46].spare = 1;
        loaded = 1;
    }

    // False for a currency without texts; its entry is left as it is.
    bool build_texts(uint8_t index) {
        const CURRENCY_DEFAULTS& d = kDefaults[index];
        CASH_CURRENCY& entry = entries[index];
        switch (d.kind) {
            case NO_TEXTS: return false;
            case EMPTY_TEXTS:
                entry.symbol = vhcore::STRING();
                entry.name = vhcore::STRING();
                return true;
            case TEXT_IDS:
                entry.symbol = vhtranslation::render_translation_id(d.symbol);
                entry.name = vhtranslation::render_translation_id(d.name);
                return true;
            case CHARACTER:
            case WITH_SYMBOL: {
                vhcore::STRING character;
                character.assign_code_point(static_cast<char32_t>(d.symbol));
                vhtranslation::TRANSLATION symbol_text =
                    vhtranslation::TRANSLATION_MANAGER::make_translation(vhcore::STRING("[%string#1]"));
                set_string_argument(symbol_text, character);
                entry.symbol = symbol_text.get_string(false);
                if (d.kind == WITH_SYMBOL) {
                    entry.name = vhtranslation::render_translation_id(
                        d.name, {{1, vhtranslation::make_string_translatable(entry.symbol)}});
                } else {
                    entry.name = vhtranslation::render_translation_id(d.name);
                }
                return true;
            }
        }
        return false;
    }

    bool select(uint8_t index, bool with_texts, bool take_formats) {
        load_defaults();
        if (index >= CURRENCY_COUNT || !(entries[index].rate > 0.0)) return false;
        selected = index;
        if (take_formats) {
            const CASH_CURRENCY& entry = entries[index];
            positive_format = entry.positive_format;
            negative_format = entry.negative_format;
            decimal_choice = entry.decimal_symbol;
            grouping_choice = entry.digit_grouping;
        }
        if (!with_texts) return true;
        return build_texts(index);
    }

    // Nothing selected reads as 1.0, like any index past the table.
    double rate_of(uint8_t currency) {
        if (currency == SELECTED_CURRENCY) currency = selected;
        if (currency >= CURRENCY_COUNT) return 1.0;
        load_defaults();
        return entries[currency].rate;
    }

    uint8_t positive_format = 0;
    uint8_t negative_format = 0;
    uint8_t decimal_choice = 1;
    uint8_t grouping_choice = 0;
    CASH_CURRENCY entries[CURRENCY_COUNT];
    uint8_t loaded = 0;
    uint8_t selected = SELECTED_CURRENCY;
    bool currency_zero_texts = false;
};

[[maybe_unused]] const bool g_setting_keys_interned = [] {
    vhcore::SYMBOL::intern_with_code("selected_currency", vhcore::make_four_char_code("scur"));
    vhcore::SYMBOL::intern_with_code("positive_currency_format", vhcore::make_four_char_code("+vcf"));
    vhcore::SYMBOL::intern_with_code("negative_currency_format", vhcore::make_four_char_code("-vcf"));
    vhcore::SYMBOL::intern_with_code("decimal_symbol", vhcore::make_four_char_code("dcsy"));
    vhcore::SYMBOL::intern_with_code("digit_grouping_symbol", vhcore::make_four_char_code("dgrs"));
    return true;
}();

// A double as a 64-bit integer, truncated toward zero; out of range pins to
// the ends instead of being undefined.
int64_t truncate_to_int64(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 9.2e18) return INT64_C(9200000000000000000);
    if (value <= -9.2e18) return -INT64_C(9200000000000000000);
    return static_cast<int64_t>(value);
}

double cut_to_three_decimals(double value) { return std::trunc(value * 1000.0) / 1000.0; }

// Nearest multiple of the step, halves away from zero.
int64_t round_to_multiple(int64_t value, int64_t step) {
    if (step <= 0 || value == 0) return value;
    const int64_t shifted = value > 0 ? value + step / 2 : value - step / 2;
    return shifted - shifted % step;
}

struct STEP_ROW {
    double limit;  // amounts up to this (scaled) take the step
    int64_t step;
};

template <size_t N>
int64_t step_from_rows(const STEP_ROW (&rows)[N], int64_t last_step, double amount, double scale) {
    for (const STEP_ROW& row : rows) {
        if (amount <= row.limit * scale) return truncate_to_int64(static_cast<double>(row.step) * scale);
    }
    return truncate_to_int64(static_cast<double>(last_step) * scale);
}

}  // namespace

const vhcore::SYMBOL& cash_type_symbol() {
    static const vhcore::SYMBOL symbol = vhcore::SYMBOL::intern("cash");
    return symbol;
}

// Defined with the formatters (cash_formatters.cpp).
void register_cash_formatters();

CASH::CASH() { register_cash_formatters(); }

CASH CASH::construct_with_amount(int64_t whole_units, uint8_t flags, uint8_t currency_index) {
    CASH cash;
    cash.units = whole_units;
    cash.rounding_flags = flags;
    cash.currency = currency_index;
    return cash;
}

CASH CASH::construct_from_real(double amount, uint8_t flags, bool keep_hundredths) {
    CASH cash;
    cash.rounding_flags = flags;
    if (!keep_hundredths || amount > 100.0) {
        cash.units = truncate_to_int64(amount + 0.5);
    } else {
        cash.units = truncate_to_int64(amount);
        cash.hundredths = (amount - static_cast<double>(cash.units)) * 100.0;
    }
    return cash;
}

float CASH::get_currency_rate(uint8_t index) const {
    return static_cast<float>(CASH_CURRENCY_TABLE::get().rate_of(index));
}

void CASH::set_amount(double amount, uint8_t index) {
    if (index == SELECTED_CURRENCY) index = get_selected_currency();
    if (amount == 0.0) {
        units = 0;
        hundredths = 0.0;
        return;
    }
    const double rate = get_currency_rate(index);
    const double base = amount / rate;
    // The products are compared in 64 bits: 32 would overflow at the large
    // rates (18,000 and more) and then compare garbage.
    if (base < 100.0) {
        units = truncate_to_int64(base);
        int32_t h = static_cast<int8_t>(truncate_to_int64((base - static_cast<double>(units)) * 100.0));
        const auto exact = [&](int32_t cents) { return (static_cast<double>(units) + cents / 100.0) * rate; };
        const auto whole = [&](int32_t cents) { return static_cast<double>(truncate_to_int64(exact(cents))); };
        // The next hundredth when it gives the amount back, as a whole number
        // or exactly: 12.34 would otherwise lose a cent to (12.34 - 12) x 100
        // falling just short of 34.
        if (amount > whole(h) && (whole(h + 1) == amount || exact(h + 1) == amount)) {
            ++h;
            if (h == 100) {
                ++units;
                h = 0;
            }
        }
        hundredths = h;
    } else {
        hundredths = 0.0;
        units = truncate_to_int64(base);
        if (amount > static_cast<double>(truncate_to_int64(static_cast<double>(units) * rate)) &&
            static_cast<double>(truncate_to_int64(static_cast<double>(units + 1) * rate)) == amount)
            ++units;
    }
}

double CASH::get_amount_in_currency(uint8_t index) const {
    return cut_to_three_decimals((static_cast<double>(units) + hundredths / 100.0) * get_currency_rate(index));
}

int64_t CASH::get_rounded_amount(uint8_t flags, uint8_t index) const {
    if (index == SELECTED_CURRENCY) index = get_selected_currency();
    const double rate = get_currency_rate(index);
    const double e = (hundredths / 100.0 + static_cast<double>(units)) * rate;
    double bias;
    if (e > 500.0 && hundredths == 0.0 && truncate_to_int64(e + 0.5) % 10 == 1)
        bias = -0.5;  // a large whole amount ending in 1 is taken down once more
    else
        bias = e > 0.0 ? 0.5 : -0.5;
    int64_t r = truncate_to_int64(e + bias);
    if (rate > 15000.0) r = (r + truncate_to_int64(rate * 0.5)) / 100000 * 100000;

    const uint8_t effective = rounding_flags ? rounding_flags : (flags ? flags : CASH_ROUND_LARGE);
    if (effective & CASH_WHOLE_UNITS) return r;
    return round_to_multiple(r, get_rounding_step(r, effective));
}

int64_t CASH::round_to_step(uint8_t flags) {
    set_amount(static_cast<double>(get_rounded_amount(flags, SELECTED_CURRENCY)), SELECTED_CURRENCY);
    return units;
}

int64_t CASH::round_up_to_next_step() {
    const int64_t start = get_rounded_amount(rounding_flags, SELECTED_CURRENCY);
    int64_t b = start;
    // Each pass moves by at least one unit; the bound only guards against a
    // rate that makes the display stand still.
    for (int32_t pass = 0; pass < 10000; ++pass) {
        b += get_rounding_step(b + 1, rounding_flags);
        set_amount(static_cast<double>(b), SELECTED_CURRENCY);
        if (get_rounded_amount(rounding_flags, SELECTED_CURRENCY) != start) break;
    }
    return units;
}

int64_t CASH::round_down_to_next_step() {
    const int64_t start = get_rounded_amount(rounding_flags, SELECTED_CURRENCY);
    int64_t b = start;
    for (int32_t pass = 0; pass < 10000; ++pass) {
        b -= get_rounding_step(b, rounding_flags);
        set_amount(static_cast<double>(b), SELECTED_CURRENCY);
        if (get_rounded_amount(rounding_flags, SELECTED_CURRENCY) != start) break;
    }
    return units;
}

double CASH::convert_amount(double amount, uint8_t from_currency, uint8_t to_currency) {
    if (from_currency == to_currency) return amount;
    CASH cash;
    cash.set_amount(amount, from_currency);
    return cash.get_amount_in_currency(to_currency);
}

int64_t get_rounding_step(int64_t amount, uint8_t flags) {
    const double rate = CASH_CURRENCY_TABLE::get().rate_of(SELECTED_CURRENCY);
    double scale = 1.0;
    for (double d = 10.0; d <= 1e15 && std::fabs(rate - 1.0) > std::fabs(rate - d); d *= 10.0) scale = d;
    const double a = static_cast<double>(amount);

    static constexpr STEP_ROW kVeryLarge[] = {{5e3, 500},      {1e4, 1000},      {3e4, 2000},     {1e5, 5000},
                                              {2.5e5, 10000},  {5e5, 25000},     {1e6, 50000},    {5e6, 100000},
                                              {1e7, 200000},   {2e7, 500000}};
    static constexpr STEP_ROW kLarge[] = {{5e3, 500},     {1e4, 1000},    {3e4, 2000},     {1e5, 5000},
                                          {2.5e5, 10000}, {1e6, 25000},   {5e6, 100000},   {2e7, 250000},
                                          {5e7, 500000}};
    static constexpr STEP_ROW kSmall[] = {{10, 1},         {100, 5},        {250, 10},       {1e3, 25},
                                          {5e3, 100},      {2e4, 250},      {5e4, 500},      {1e5, 1000},
                                          {2.5e5, 5000},   {1e6, 25000},    {5e6, 100000},   {2e7, 250000},
                                          {5e7, 500000}};
    static constexpr STEP_ROW kTiny[] = {{50, 1},   {100, 5},  {250, 10},  {1e3, 25},
                                         {5e3, 100}, {2e4, 250}, {1e5, 500}};
    if (flags & CASH_ROUND_VERY_LARGE) return step_from_rows(kVeryLarge, 1000000, a, scale);
    if (flags & CASH_ROUND_LARGE) return step_from_rows(kLarge, 1000000, a, scale);
    if (flags & CASH_ROUND_SMALL) return step_from_rows(kSmall, 1000000, a, scale);
    if (flags & CASH_ROUND_TINY) return step_from_rows(kTiny, 1000, a, scale);
    return rate > 1000.0 ? 10000 : 1000;
}

bool select_currency(uint8_t index, bool build_texts, bool take_formats) {
    return CASH_CURRENCY_TABLE::get().select(index, build_texts, take_formats);
}

uint8_t get_selected_currency() { return CASH_CURRENCY_TABLE::get().selected; }

CASH_CURRENCY* get_selected_currency_entry() {
    CASH_CURRENCY_TABLE& table = CASH_CURRENCY_TABLE::get();
    return table.selected < CURRENCY_COUNT ? &table.entries[table.selected] : nullptr;
}

double* get_currency_rate_entry(uint8_t index) {
    CASH_CURRENCY_TABLE& table = CASH_CURRENCY_TABLE::get();
    if (index >= CURRENCY_COUNT) return nullptr;
    table.load_defaults();
    return &table.entries[index].rate;
}

void restore_selected_currency(uint8_t remembered) {
    CASH_CURRENCY_TABLE& table = CASH_CURRENCY_TABLE::get();
    if (remembered == SELECTED_CURRENCY)
        table.selected = SELECTED_CURRENCY;
    else
        table.select(remembered, true, false);
}

const CASH_CURRENCY& get_display_currency_entry() {
    CASH_CURRENCY_TABLE& table = CASH_CURRENCY_TABLE::get();
    table.load_defaults();
    if (table.selected < CURRENCY_COUNT) return table.entries[table.selected];
    if (!table.currency_zero_texts) table.currency_zero_texts = table.build_texts(0);
    return table.entries[0];
}

bool get_currency_name_text(vhcore::STRING& out, uint8_t index) {
    if (index >= CURRENCY_COUNT) {
        out = vhcore::STRING();
        return false;
    }
    CASH_CURRENCY_TABLE& table = CASH_CURRENCY_TABLE::get();
    const uint8_t previous = table.selected;
    const bool selected = table.select(index, true, false);
    out = table.entries[index].name;
    // Nothing selected before stays nothing selected.
    if (previous == SELECTED_CURRENCY)
        table.selected = SELECTED_CURRENCY;
    else
        table.select(previous, false, false);
    return selected;
}

int32_t separator_char_for_choice(uint8_t choice) { return cvdate::separator_from_setting(choice, '.'); }

uint8_t get_decimal_symbol_choice() { return CASH_CURRENCY_TABLE::get().decimal_choice; }
uint8_t get_digit_grouping_choice() { return CASH_CURRENCY_TABLE::get().grouping_choice; }
uint8_t get_positive_currency_format() { return CASH_CURRENCY_TABLE::get().positive_format; }
uint8_t get_negative_currency_format() { return CASH_CURRENCY_TABLE::get().negative_format; }

void set_decimal_symbol_choice(uint8_t choice) {
    CASH_CURRENCY_TABLE::get().decimal_choice = choice;
    cvdate::money_decimal_separator.store(separator_char_for_choice(choice), std::memory_order_relaxed);
}

void set_digit_grouping_choice(uint8_t choice) {
    CASH_CURRENCY_TABLE::get().grouping_choice = choice;
    cvdate::money_group_separator.store(separator_char_for_choice(choice), std::memory_order_relaxed);
}

double parse_cash_text(const vhcore::STRING& text) {
    const char* p = text.c_str();
    const int32_t n = text.length();
    std::string number;
    int32_t offset = 0;
    while (offset < n && (p[offset] == '+' || p[offset] == '-')) number += p[offset++];
    const char32_t decimal = static_cast<char32_t>(separator_char_for_choice(get_decimal_symbol_choice()));
    while (offset < n) {
        const char32_t c = vhcore::utf8_decode_code_point(p, offset);
        vhcore::utf8_next_character(p, offset, n);
        if (c == decimal) {
            number += '.';
        } else if (vhcore::is_decimal_digit_character(c)) {
            number += static_cast<char>('0' + u_charDigitValue(static_cast<UChar32>(c)));
        }
    }
    return std::strtod(number.c_str(), nullptr);
}

double round_to_nice_number(double value) {
    if (!(value > 0.0) || !std::isfinite(value)) return value;
    double scale = 1.0;
    while (value > 100.0) {
        value /= 10.0;
        scale *= 10.0;
    }
    while (value < 10.0) {
        value *= 10.0;
        scale /= 10.0;
    }
    return std::trunc((value + 2.5) / 5.0) * 5.0 * scale;
}

}  // namespace vhcomps
