#include "generic/dates/game/cash_formatters.h"

#include <cmath>
#include <cstdlib>

#include "generic/translation/translation_manager.h"
#include "generic/translation/variant.h"

namespace vhcomps {

using vhtranslation::FORMATTER_REFERENCE;
using vhtranslation::TRANSLATABLE_REFERENCE;

namespace {

// The formatter names, then the type, then the setting keys (cash.cpp).
const vhcore::SYMBOL& name_symbol(int which) {
    static const vhcore::SYMBOL names[] = {
        vhcore::SYMBOL::intern("roundverylarge"), vhcore::SYMBOL::intern("roundlarge"),
        vhcore::SYMBOL::intern("roundsmall"),     vhcore::SYMBOL::intern("roundtiny"),
        vhcore::SYMBOL::intern("long"),           vhcore::SYMBOL::intern("short"),
        vhcore::SYMBOL::intern("numberonly"),     vhcore::SYMBOL::intern("transferbudget"),
        vhcore::SYMBOL::intern("ticketprice"),    vhcore::SYMBOL::intern("noconversion"),
        vhcore::SYMBOL::intern("longcents"),
    };
    return names[which];
}

enum NAME { VERY_LARGE, LARGE, SMALL, TINY, LONG, SHORT, NUMBER_ONLY, TRANSFER_BUDGET, TICKET_PRICE, NO_CONVERSION,
            LONG_CENTS };

[[maybe_unused]] const bool g_symbols_interned = [] {
    name_symbol(0);
    cash_type_symbol();
    return true;
}();

bool has_word(const vhcore::STRING& text, const char* word) {
    return text.contains_literal(vhcore::STRING_LITERAL(word), 0);
}

void register_family(vhtranslation::TRANSLATION_MANAGER& manager) {
    const FORMATTER_REFERENCE formatters[] = {
        FORMATTER_REFERENCE(new CASH_FORMATTER()),
        FORMATTER_REFERENCE(new CASH_LONG_WITH_CENTS_FORMATTER()),
        FORMATTER_REFERENCE(new CASH_NO_CONVERSION_FORMATTER()),
        FORMATTER_REFERENCE(new CASH_TICKET_PRICE_FORMATTER()),
        FORMATTER_REFERENCE(new CASH_TRANSFER_BUDGET_FORMATTER()),
        FORMATTER_REFERENCE(new CASH_NUMBER_ONLY_FORMATTER()),
        FORMATTER_REFERENCE(new CASH_SHORT_FORMATTER()),
        FORMATTER_REFERENCE(new CASH_LONG_FORMATTER()),
        FORMATTER_REFERENCE(new CASH_ROUND_TINY_FORMATTER()),
        FORMATTER_REFERENCE(new CASH_ROUND_SMALL_FORMATTER()),
        FORMATTER_REFERENCE(new CASH_ROUND_LARGE_FORMATTER()),
        FORMATTER_REFERENCE(new CASH_ROUND_VERY_LARGE_FORMATTER()),
    };
    for (const FORMATTER_REFERENCE& formatter : formatters) manager.register_formatter(formatter);
}

// Selects the CASH's own currency for the time of one text and puts the
// user's selection back afterwards, none included.
class CURRENCY_SWITCH {
public:
    explicit CURRENCY_SWITCH(uint8_t currency) : remembered_(get_selected_currency()) {
        switched_ = currency != SELECTED_CURRENCY && currency != remembered_;
        if (switched_) select_currency(currency, true, false);
    }
    ~CURRENCY_SWITCH() {
        if (switched_) restore_selected_currency(remembered_);
    }
    CURRENCY_SWITCH(const CURRENCY_SWITCH&) = delete;
    CURRENCY_SWITCH& operator=(const CURRENCY_SWITCH&) = delete;

private:
    uint8_t remembered_;
    bool switched_;
};

}  // namespace

void register_cash_formatters() {
    static const vhcore::SYMBOL key =
        vhtranslation::make_formatter_key(cash_type_symbol().get_name(), vhtranslation::default_symbol().get_name());
    vhtranslation::register_formatter_family_once(key, &register_family);
}

const vhcore::SYMBOL& CASH_FORMATTER::get_name() const { return vhtranslation::default_symbol(); }
const vhcore::SYMBOL& CASH_LONG_WITH_CENTS_FORMATTER::get_name() const { return name_symbol(LONG_CENTS); }
const vhcore::SYMBOL& CASH_NO_CONVERSION_FORMATTER::get_name() const { return name_symbol(NO_CONVERSION); }
const vhcore::SYMBOL& CASH_TICKET_PRICE_FORMATTER::get_name() const { return name_symbol(TICKET_PRICE); }
const vhcore::SYMBOL& CASH_TRANSFER_BUDGET_FORMATTER::get_name() const { return name_symbol(TRANSFER_BUDGET); }
const vhcore::SYMBOL& CASH_NUMBER_ONLY_FORMATTER::get_name() const { return name_symbol(NUMBER_ONLY); }
const vhcore::SYMBOL& CASH_SHORT_FORMATTER::get_name() const { return name_symbol(SHORT); }
const vhcore::SYMBOL& CASH_LONG_FORMATTER::get_name() const { return name_symbol(LONG); }
const vhcore::SYMBOL& CASH_ROUND_TINY_FORMATTER::get_name() const { return name_symbol(TINY); }
const vhcore::SYMBOL& CASH_ROUND_SMALL_FORMATTER::get_name() const { return name_symbol(SMALL); }
const vhcore::SYMBOL& CASH_ROUND_LARGE_FORMATTER::get_name() const { return name_symbol(LARGE); }
const vhcore::SYMBOL& CASH_ROUND_VERY_LARGE_FORMATTER::get_name() const { return name_symbol(VERY_LARGE); }

CASH_FORMAT_OPTIONS read_cash_format_options(const vhcore::STRING& text, uint8_t own_flags) {
    CASH_FORMAT_OPTIONS options;
    options.convert = !has_word(text, "noconversion");
    // Words are substrings with exact case: "longcents" also asks for "long".
    if (has_word(text, "long")) options.flags |= CASH_LONG;
    if (has_word(text, "numberonly")) options.flags |= CASH_NUMBER_ONLY;
    if (has_word(text, "roundverylarge")) {
        options.flags |= CASH_ROUND_VERY_LARGE;
    } else if (has_word(text, "roundlarge")) {
        options.flags |= CASH_ROUND_LARGE;
    } else if (has_word(text, "roundsmall")) {
        options.flags |= CASH_ROUND_SMALL;
    } else if (has_word(text, "roundtiny")) {
        options.flags |= CASH_ROUND_TINY;
    } else if (has_word(text, "transferbudget")) {
        options.flags |= CASH_WHOLE_UNITS;
    } else if (has_word(text, "ticketprice")) {
        options.flags = CASH_TICKET_PRICE | CASH_WHOLE_UNITS;
        options.rounded = false;
    } else if (has_word(text, "longcents")) {
        options.flags |= CASH_WHOLE_UNITS;
        options.rounded = false;
    } else {
        options.flags |= own_flags ? own_flags : CASH_WHOLE_UNITS;
    }
    return options;
}

void CASH_FORMATTER::format(const TRANSLATABLE_REFERENCE& target, const vhtranslation::VARIABLE& placeholder,
                            vhcore::STRING_BUILDER& out) const {
    const CASH* cash = dynamic_cast<const CASH*>(target.get());
    if (!cash) return;
    const CURRENCY_SWITCH in_own_currency(cash->currency);
    const CASH_FORMAT_OPTIONS options =
        read_cash_format_options(vhtranslation::get_placeholder_options_text(placeholder), cash->rounding_flags);

    const double whole = static_cast<double>(cash->units) + cash->hundredths / 100.0;
    double t;
    if (options.rounded) {
        t = options.convert ? static_cast<double>(cash->get_rounded_amount(options.flags, SELECTED_CURRENCY)) : whole;
    } else {
        t = options.convert ? std::trunc(whole * cash->get_currency_rate(SELECTED_CURRENCY) * 1000.0) / 1000.0 : whole;
    }
    const uint8_t decimals = (!options.rounded && (cash->show_cents || t < 100.0)) ? 2 : 0;

    if (options.flags & CASH_NUMBER_ONLY) {
        out.append_format(decimals ? "%.2lf" : "%.0lf", t);
        return;
    }
    if ((options.flags & CASH_TICKET_PRICE) && t <= 0.0) {
        out.append_char('-');
        return;
    }

    const CASH_CURRENCY& shown = get_display_currency_entry();
    const int32_t decimal = separator_char_for_choice(get_decimal_symbol_choice());
    const int32_t grouping = separator_char_for_choice(get_digit_grouping_choice());
    const vhcore::STRING number = vhtranslation::render_template(
        (options.flags & CASH_LONG) ? "[%number_grouped#1-long]" : "[%number_grouped#1]",
        {{1, TRANSLATABLE_REFERENCE(new vhtranslation::NUMBER_GROUPED_TRANSLATABLE(
                 std::fabs(t), decimals, decimal, grouping, shown.abbreviation_style))}});
    const vhcore::STRING& symbol = shown.symbol;

    // S symbol, N number, _ no-break space.
    const auto put = [&](const char* layout) {
        for (const char* p = layout; *p; ++p) {
            switch (*p) {
                case 'S': out.append_string(symbol); break;
                case 'N': out.append_string(number); break;
                case '_': out.append_code_point(0xA0); break;
                default: out.append_char(*p); break;
            }
        }
    };
    if (t >= 0.0) {
        static const char* const kPositive[4] = {"SN", "NS", "S_N", "N_S"};
        const uint8_t format = get_positive_currency_format();
        put(format < 4 ? kPositive[format] : "N");
    } else {
        static const char* const kNegative[16] = {"(SN)", "-SN",  "S-N",   "SN-",   "(NS)",  "-NS",   "N-S",    "NS-",
                                                  "-N_S", "-S_N", "N_S-",  "S_N-",  "S_-N",  "N-_S",  "(S_N)",  "(N_S)"};
        const uint8_t format = get_negative_currency_format();
        // A format past the table would drop the sign: the plain minus form.
        put(kNegative[format < 16 ? format : 1]);
    }
}

}  // namespace vhcomps
