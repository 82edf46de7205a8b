#pragma once
// The formatters of "cash" placeholders ("[%cash#1-short-roundlarge]").
// Twelve names share one format: the option words of the placeholder pick
// the rounding and the form, the amount is shown in the CASH's currency (or
// the selected one) with the user's currency formats.
#include "generic/dates/game/cash.h"
#include "generic/translation/translatable.h"

namespace vhcomps {

class CASH_FORMATTER : public vhtranslation::FORMATTER {
public:
    const vhcore::SYMBOL& get_name() const override;
    const vhcore::SYMBOL& get_type() const override { return cash_type_symbol(); }
    void format(const vhtranslation::TRANSLATABLE_REFERENCE& target, const vhtranslation::VARIABLE& placeholder,
                vhcore::STRING_BUILDER& out) const final;
};

#define VHCOMPS_CASH_FORMATTER(CLASS)                                    \
    class CLASS final : public CASH_FORMATTER {                          \
    public:                                                              \
        const vhcore::SYMBOL& get_name() const override;                 \
    }

VHCOMPS_CASH_FORMATTER(CASH_LONG_WITH_CENTS_FORMATTER);   // "longcents"
VHCOMPS_CASH_FORMATTER(CASH_NO_CONVERSION_FORMATTER);     // "noconversion"
VHCOMPS_CASH_FORMATTER(CASH_TICKET_PRICE_FORMATTER);      // "ticketprice"
VHCOMPS_CASH_FORMATTER(CASH_TRANSFER_BUDGET_FORMATTER);   // "transferbudget"
VHCOMPS_CASH_FORMATTER(CASH_NUMBER_ONLY_FORMATTER);       // "numberonly"
VHCOMPS_CASH_FORMATTER(CASH_SHORT_FORMATTER);             // "short"
VHCOMPS_CASH_FORMATTER(CASH_LONG_FORMATTER);              // "long"
VHCOMPS_CASH_FORMATTER(CASH_ROUND_TINY_FORMATTER);        // "roundtiny"
VHCOMPS_CASH_FORMATTER(CASH_ROUND_SMALL_FORMATTER);       // "roundsmall"
VHCOMPS_CASH_FORMATTER(CASH_ROUND_LARGE_FORMATTER);       // "roundlarge"
VHCOMPS_CASH_FORMATTER(CASH_ROUND_VERY_LARGE_FORMATTER);  // "roundverylarge"

#undef VHCOMPS_CASH_FORMATTER

// Registers the twelve with the translation manager unless it has them;
// every CASH constructor calls it.
void register_cash_formatters();

// The flags the option text of a placeholder asks for, and whether the
// amount is rounded and converted.
struct CASH_FORMAT_OPTIONS {
    uint8_t flags = 0;
    bool rounded = true;
    bool convert = true;
};
CASH_FORMAT_OPTIONS read_cash_format_options(const vhcore::STRING& option_text, uint8_t own_flags);

}  // namespace vhcomps
