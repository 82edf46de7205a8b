#pragma once
// A player's tactical role and duty, held as bits of a 64-bit set like
// positions are: 44 role bits, 6 duty bits. Their names, the lists of the
// names of a set, and the "tactical_role" translatable that prints a role set
// through the installed match database helper.
#include <cstdint>
#include <vector>

#include "generic/core/string.h"
#include "generic/translation/translatable.h"

namespace vhtranslation {
class TRANSLATION_GROUP;
}

namespace vhmatchshared {

using ROLE_SET = uint64_t;

constexpr ROLE_SET ROLE_BITS_MASK = 0xFFFFBF91FDEFFull;
constexpr ROLE_SET DUTY_BITS_MASK = 0x406E00000ull;

constexpr ROLE_SET role_bit(int bit) { return ROLE_SET{1} << bit; }

// Duty bits.
constexpr int DUTY_DEFEND = 21;
constexpr int DUTY_SUPPORT = 22;
constexpr int DUTY_ATTACK = 23;
constexpr int DUTY_25 = 25;
constexpr int DUTY_26 = 26;
// A duty whose text names a sub-duty.
constexpr int DUTY_WITH_SUB_DUTY = 34;

const vhcore::SYMBOL& tactical_role_type_symbol();  // "tactical_role"

// The name of the first role bit of the set in priority order; false (and
// an empty text) when the set holds no role.
bool get_tactical_role_name(ROLE_SET roles, vhcore::STRING& out, bool alternative_form);
// The name of the first duty bit of the set; the format's "one_letter" or
// "two_letter" picks the length. Bit 34 with a sub-duty appends " (duty)",
// the sub-duty 1-2 naming duty 21, 3-5 duty 22 and any other non-zero value
// duty 23.
bool get_tactical_duty_name(ROLE_SET roles, vhcore::STRING& out, const vhcore::STRING& format, int32_t sub_duty);

// Every role (or duty) bit of the set in ascending order, with its name and
// its single-bit value; bits without a name are left out.
void collect_tactical_role_names(ROLE_SET roles, std::vector<vhcore::STRING>& names, std::vector<ROLE_SET>& bits,
                                 bool alternative_form);
void collect_tactical_duty_names(ROLE_SET roles, std::vector<vhcore::STRING>& names, std::vector<ROLE_SET>& bits,
                                 const vhcore::STRING& format);

// A group of one translation made from " ([%string#1])".
void make_bracketed_text_group(vhtranslation::TRANSLATION_GROUP& group);
// Binds the text to the placeholder in every translation of the group.
void bind_group_string_argument(vhtranslation::TRANSLATION_GROUP& group, uint32_t number, const vhcore::STRING& text,
                                uint32_t modifier_index);

class TACTICAL_ROLE final : public vhtranslation::TRANSLATABLE {
public:
    // The first role made with a translation manager registers the default
    // formatter with it.
    explicit TACTICAL_ROLE(ROLE_SET role_set);
    const vhcore::SYMBOL& get_type() const override { return tactical_role_type_symbol(); }

    ROLE_SET roles;
};

// Prints the role through the installed match database helper; without a
// helper the output is left as it is.
class TACTICAL_ROLE_DEFAULT_FORMATTER final : public vhtranslation::FORMATTER {
public:
    const vhcore::SYMBOL& get_name() const override { return vhtranslation::default_symbol(); }
    const vhcore::SYMBOL& get_type() const override { return tactical_role_type_symbol(); }
    int32_t get_grammar_form(const vhtranslation::TRANSLATABLE_REFERENCE& target) const override;
    void format(const vhtranslation::TRANSLATABLE_REFERENCE& target, const vhtranslation::VARIABLE& placeholder,
                vhcore::STRING_BUILDER& out) const override;
};

}  // namespace vhmatchshared
