#pragma once
// Values that can stand in a placeholder of a message template, and the named
// printers of one type of value (grammar modifiers are printers too).
#include <cstdint>

#include "generic/core/reference_counted.h"
#include "generic/core/string.h"
#include "generic/core/string_builder.h"
#include "generic/object/symbol.h"

namespace vhcore {
class RECORD;
}

namespace vhtranslation {

class VARIABLE;

// How a bound value's link data is written: 1 wraps the printed value in it.
enum EMBEDDED_DATA_FLAGS : uint8_t {
    EMBEDDED_DATA_NONE = 0,
    EMBEDDED_DATA_WRAP = 1,
};

// A form the value does not know itself: the formatter is asked.
constexpr int32_t GRAMMAR_FORM_ASK_FORMATTER = 9999;

// "NO_OVERRIDE": no replacement formatter.
const vhcore::STRING& no_override_text();
// "default": the name of a type's plain formatter.
const vhcore::SYMBOL& default_symbol();
// "unknown": generic and other type of a value that names none.
const vhcore::SYMBOL& unknown_symbol();
// "string": the type of plain texts.
const vhcore::SYMBOL& string_symbol();

class TRANSLATABLE : public vhcore::REFERENCE_COUNTED<TRANSLATABLE> {
public:
    ~TRANSLATABLE() override = default;
    virtual const vhcore::SYMBOL& get_type() const = 0;
    virtual const vhcore::SYMBOL& get_generic_type() const { return unknown_symbol(); }
    virtual const vhcore::SYMBOL& get_other_type() const { return unknown_symbol(); }
    virtual int32_t get_grammar_form() const { return 0; }
    virtual bool get_embedded_data(vhcore::RECORD& out) const { (void)out; return false; }
    virtual bool is_enabled() const { return true; }
    virtual const vhcore::STRING& get_replacement_text(const vhcore::STRING& formatter_name) const {
        (void)formatter_name;
        return no_override_text();
    }
    virtual void get_target(vhcore::REFERENCE_COUNTER<TRANSLATABLE>& target, bool& is_wrapper) const;
};

using TRANSLATABLE_REFERENCE = vhcore::REFERENCE_COUNTER<TRANSLATABLE>;

class STRING_TRANSLATABLE final : public TRANSLATABLE {
public:
    explicit STRING_TRANSLATABLE(const vhcore::STRING& text) : text_(text) {}
    const vhcore::SYMBOL& get_type() const override { return string_symbol(); }
    const vhcore::STRING& get_text() const { return text_; }

private:
    vhcore::STRING text_;
};

// Convenience for call sites: a counted plain-text value.
TRANSLATABLE_REFERENCE make_string_translatable(const vhcore::STRING& text);

class FORMATTER : public vhcore::REFERENCE_COUNTED<FORMATTER> {
public:
    ~FORMATTER() override = default;
    virtual const vhcore::SYMBOL& get_name() const = 0;
    virtual const vhcore::SYMBOL& get_type() const = 0;
    virtual bool allows_embedded_data() const { return true; }
    virtual int32_t get_grammar_form(const TRANSLATABLE_REFERENCE& target) const;
    // A formatter appends to an empty builder; a modifier rewrites it in place.
    virtual void format(const TRANSLATABLE_REFERENCE& target, const VARIABLE& placeholder,
                        vhcore::STRING_BUILDER& out) const = 0;
};

using FORMATTER_REFERENCE = vhcore::REFERENCE_COUNTER<FORMATTER>;

// Prints the text of a STRING_TRANSLATABLE unchanged.
class DEFAULT_STRING_FORMATTER final : public FORMATTER {
public:
    const vhcore::SYMBOL& get_name() const override { return default_symbol(); }
    const vhcore::SYMBOL& get_type() const override { return string_symbol(); }
    void format(const TRANSLATABLE_REFERENCE& target, const VARIABLE& placeholder,
                vhcore::STRING_BUILDER& out) const override;
};

// The symbol first + "-" + second: the registry key of a formatter.
vhcore::SYMBOL make_formatter_key(const vhcore::STRING& first, const vhcore::STRING& second);

// Registers one DEFAULT_STRING_FORMATTER under "string-default".
void register_default_string_formatter();

// Drops one reference; null is ignored.
template <class T>
void release_reference_counted(T*& object) {
    if (object) {
        T* held = object;
        object = nullptr;
        held->release_reference();
    }
}

}  // namespace vhtranslation
