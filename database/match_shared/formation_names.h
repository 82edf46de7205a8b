#pragma once
// Formation names, derived from the eleven slots and never stored: the
// numbers of players per line joined by "-", then shape words (diamond,
// defensive or attacking midfield, wing-backs, wide, narrow, asymmetric with
// its odd position) and, for a mentality other than balanced, a wrapping
// text with the mentality. Without a translation manager only the numbers.
#include "database/match_shared/formations.h"
#include "generic/core/string.h"
#include "generic/translation/translatable.h"

namespace vhmatchshared {

vhcore::STRING get_setup_name(const FORMATION_SETUP& setup);
void get_setup_name_into(const FORMATION_SETUP& setup, vhcore::STRING& out);
// Codes 0 and 65 name no built-in formation: their text and false.
bool get_formation_name(FORMATION_CODE code, vhcore::STRING& out);
// A built-in formation of these positions by its name, else the name of the
// setup they form, else the text for positions that form no formation.
vhcore::STRING get_positions_name(const FORMATION_LAYOUT& codes);

// A formation layout inside a translated text ("[%formation#1]"). The first
// one made with a translation manager registers the default formatter with
// it.
class FORMATION_LAYOUT_TRANSLATABLE final : public vhtranslation::TRANSLATABLE {
public:
    explicit FORMATION_LAYOUT_TRANSLATABLE(const FORMATION_LAYOUT& formation_layout);
    const vhcore::SYMBOL& get_type() const override { return formation_type_symbol(); }

    FORMATION_LAYOUT layout;
};

// Prints the layout's name as get_positions_name gives it.
class FORMATION_LAYOUT_DEFAULT_FORMATTER final : public vhtranslation::FORMATTER {
public:
    const vhcore::SYMBOL& get_name() const override { return vhtranslation::default_symbol(); }
    const vhcore::SYMBOL& get_type() const override { return formation_type_symbol(); }
    void format(const vhtranslation::TRANSLATABLE_REFERENCE& target, const vhtranslation::VARIABLE& placeholder,
                vhcore::STRING_BUILDER& out) const override;
};

}  // namespace vhmatchshared
