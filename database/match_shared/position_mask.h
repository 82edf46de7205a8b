#pragma once
// Position masks: the 32-bit set of pitch positions a player can play, a
// squad rule or filter names, or a formation slot occupies; and the
// "position" translatable that prints one inside translated texts
// ("[%position#1-short]", "[%new_position#1-long]"). Group and side words are
// translated texts; only separators, brackets and the sort letters are fixed
// here. The application may install text hooks that answer whole texts from
// its own tables (the editor answers from its player types).
#include <cstdint>

#include "generic/core/string.h"
#include "generic/core/string_builder.h"
#include "generic/object/symbol.h"
#include "generic/translation/translatable.h"

namespace vhtranslation {
class VARIABLE;
}

namespace vhmatchshared {

using POSITION_MASK = uint32_t;

namespace position_bits {
constexpr POSITION_MASK GOALKEEPER = 0x1;
constexpr POSITION_MASK SWEEPER = 0x2;
constexpr POSITION_MASK DEFENDER_RIGHT = 0x4;
constexpr POSITION_MASK DEFENDER_LEFT = 0x8;
constexpr POSITION_MASK DEFENDER_CENTRE = 0x10;
constexpr POSITION_MASK WING_BACK_RIGHT = 0x20;
constexpr POSITION_MASK WING_BACK_LEFT = 0x40;
constexpr POSITION_MASK DEFENSIVE_MIDFIELDER = 0x80;
constexpr POSITION_MASK MIDFIELDER_RIGHT = 0x100;
constexpr POSITION_MASK MIDFIELDER_LEFT = 0x200;
constexpr POSITION_MASK MIDFIELDER_CENTRE = 0x400;
constexpr POSITION_MASK ATTACKING_MIDFIELDER_RIGHT = 0x800;
constexpr POSITION_MASK ATTACKING_MIDFIELDER_LEFT = 0x1000;
constexpr POSITION_MASK ATTACKING_MIDFIELDER_CENTRE = 0x2000;
constexpr POSITION_MASK STRIKER_CENTRE = 0x4000;
constexpr POSITION_MASK STRIKER_RIGHT = 0x8000;
constexpr POSITION_MASK STRIKER_LEFT = 0x10000;
// A centre bit with one of these names one slot of a centre pair.
constexpr POSITION_MASK CENTRE_LEFT = 0x100000;
constexpr POSITION_MASK CENTRE_RIGHT = 0x200000;
// Counts as a centre position where a lone centre bit would.
constexpr POSITION_MASK CENTRE_ANY = 0x400000;

constexpr POSITION_MASK GROUP_GOALKEEPER = 0x1;
constexpr POSITION_MASK GROUP_DEFENDER = 0x1C;
constexpr POSITION_MASK GROUP_WING_BACK = 0x60;
constexpr POSITION_MASK GROUP_DEFENSIVE_MIDFIELDER = 0x80;
constexpr POSITION_MASK GROUP_MIDFIELDER = 0x700;
constexpr POSITION_MASK GROUP_ATTACKING_MIDFIELDER = 0x3800;
constexpr POSITION_MASK GROUP_STRIKER = 0x1C000;

constexpr POSITION_MASK RIGHT_SIDE = 0x8924;
constexpr POSITION_MASK LEFT_SIDE = 0x11248;
constexpr POSITION_MASK CENTRE = 0x6490;
constexpr POSITION_MASK ALL_SIDES = 0x19B6C;
}  // namespace position_bits

// The format words ("position", "new_position", "short", ...).
const vhcore::SYMBOL& position_type_symbol();      // "position"
const vhcore::SYMBOL& new_position_type_symbol();  // "new_position"
const vhcore::SYMBOL& general_format_symbol();     // "general"
const vhcore::SYMBOL& nosides_format_symbol();     // "nosides"

class POSITION_MASK_TRANSLATABLE final : public vhtranslation::TRANSLATABLE {
public:
    // The first translatable made with a translation manager registers the
    // nine position formatters with it.
    explicit POSITION_MASK_TRANSLATABLE(POSITION_MASK position_mask = 0);

    const vhcore::SYMBOL& get_type() const override { return position_type_symbol(); }
    const vhcore::SYMBOL& get_generic_type() const override { return new_position_type_symbol(); }
    int32_t get_grammar_form() const override { return static_cast<int32_t>(grammatical_form); }

    POSITION_MASK mask;
    // Written while the mask is formatted (a form hook may set it).
    mutable uint32_t grammatical_form = 0;
};

vhtranslation::TRANSLATABLE_REFERENCE make_position_mask_translatable(POSITION_MASK mask);

// The shared text of the default, short, long, alpha, nobrackets and nosides
// forms: steered by the option words of the placeholder.
void format_position_mask(const POSITION_MASK_TRANSLATABLE& position, const vhtranslation::VARIABLE& placeholder,
                          vhcore::STRING_BUILDER& out);

// Text hooks the application installs once at set-up; each may be null.
struct POSITION_TEXT_HOOKS {
    // The whole text of a mask for a format word (the empty symbol for the
    // lowercase formatter).
    void (*text)(vhcore::STRING& out, POSITION_MASK mask, const vhtranslation::VARIABLE& placeholder,
                 const vhcore::SYMBOL& format_word) = nullptr;
    uint32_t (*form)(POSITION_MASK mask, const vhcore::SYMBOL& format_word) = nullptr;
    // `value` is the placeholder's parameter, passed through.
    void (*sentence_text)(vhcore::STRING& out, POSITION_MASK mask, int32_t value,
                          vhcore::STRING_BUILDER& builder) = nullptr;
    // 0 means no answer.
    uint32_t (*sentence_form)(POSITION_MASK mask) = nullptr;
};
void set_position_text_hooks(const POSITION_TEXT_HOOKS& hooks);
POSITION_TEXT_HOOKS get_position_text_hooks();

class POSITION_MASK_DEFAULT_FORMATTER : public vhtranslation::FORMATTER {
public:
    const vhcore::SYMBOL& get_name() const override { return vhtranslation::default_symbol(); }
    const vhcore::SYMBOL& get_type() const override { return position_type_symbol(); }
    void format(const vhtranslation::TRANSLATABLE_REFERENCE& target, const vhtranslation::VARIABLE& placeholder,
                vhcore::STRING_BUILDER& out) const override;
};

#define VHMATCHSHARED_POSITION_FORMATTER(CLASS)                   \
    class CLASS final : public POSITION_MASK_DEFAULT_FORMATTER {  \
    public:                                                       \
        const vhcore::SYMBOL& get_name() const override;          \
    }

VHMATCHSHARED_POSITION_FORMATTER(POSITION_MASK_SHORT_FORMATTER);        // "short"
VHMATCHSHARED_POSITION_FORMATTER(POSITION_MASK_LONG_FORMATTER);         // "long"
VHMATCHSHARED_POSITION_FORMATTER(POSITION_MASK_NO_BRACKETS_FORMATTER);  // "nobrackets"
VHMATCHSHARED_POSITION_FORMATTER(POSITION_MASK_ALPHA_FORMATTER);        // "alpha"
VHMATCHSHARED_POSITION_FORMATTER(POSITION_MASK_NO_SIDES_FORMATTER);     // "nosides"

#undef VHMATCHSHARED_POSITION_FORMATTER

// "general": the text hook's answer for "general", else the default text.
class POSITION_MASK_GENERAL_FORMATTER final : public POSITION_MASK_DEFAULT_FORMATTER {
public:
    const vhcore::SYMBOL& get_name() const override;
    int32_t get_grammar_form(const vhtranslation::TRANSLATABLE_REFERENCE& target) const override;
    void format(const vhtranslation::TRANSLATABLE_REFERENCE& target, const vhtranslation::VARIABLE& placeholder,
                vhcore::STRING_BUILDER& out) const override;
};

// "lowercase": the text for use inside a sentence, lower-cased (German keeps
// its capitals).
class POSITION_MASK_LOWERCASE_FORMATTER final : public POSITION_MASK_DEFAULT_FORMATTER {
public:
    const vhcore::SYMBOL& get_name() const override;
    int32_t get_grammar_form(const vhtranslation::TRANSLATABLE_REFERENCE& target) const override;
    void format(const vhtranslation::TRANSLATABLE_REFERENCE& target, const vhtranslation::VARIABLE& placeholder,
                vhcore::STRING_BUILDER& out) const override;
};

// "sentence": the sentence text hook's answer, else the default text.
class POSITION_MASK_SENTENCE_FORMATTER final : public POSITION_MASK_DEFAULT_FORMATTER {
public:
    const vhcore::SYMBOL& get_name() const override;
    int32_t get_grammar_form(const vhtranslation::TRANSLATABLE_REFERENCE& target) const override;
    void format(const vhtranslation::TRANSLATABLE_REFERENCE& target, const vhtranslation::VARIABLE& placeholder,
                vhcore::STRING_BUILDER& out) const override;
};

// Interns the format words (database start-up).
void register_position_format_words();

}  // namespace vhmatchshared
