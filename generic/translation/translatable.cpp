#include "generic/translation/translatable.h"

#include <string>

#include "generic/translation/translation_manager.h"

namespace vhtranslation {

const vhcore::STRING& no_override_text() {
    static const vhcore::STRING text("NO_OVERRIDE");
    return text;
}

const vhcore::SYMBOL& default_symbol() {
    static const vhcore::SYMBOL symbol = vhcore::SYMBOL::intern("default");
    return symbol;
}

const vhcore::SYMBOL& unknown_symbol() {
    static const vhcore::SYMBOL symbol = vhcore::SYMBOL::intern("unknown");
    return symbol;
}

const vhcore::SYMBOL& string_symbol() {
    static const vhcore::SYMBOL symbol = vhcore::SYMBOL::intern("string");
    return symbol;
}

namespace {
// Made at start-up so that rendering threads find them ready.
[[maybe_unused]] const bool constants_made = (no_override_text(), default_symbol(), unknown_symbol(),
                                              string_symbol(), true);
}  // namespace

void TRANSLATABLE::get_target(vhcore::REFERENCE_COUNTER<TRANSLATABLE>& target, bool& is_wrapper) const {
    target = vhcore::REFERENCE_COUNTER<TRANSLATABLE>(const_cast<TRANSLATABLE*>(this));
    is_wrapper = false;
}

TRANSLATABLE_REFERENCE make_string_translatable(const vhcore::STRING& text) {
    return TRANSLATABLE_REFERENCE(new STRING_TRANSLATABLE(text));
}

int32_t FORMATTER::get_grammar_form(const TRANSLATABLE_REFERENCE& target) const {
    if (!target) return 0;
    TRANSLATABLE_REFERENCE value;
    bool is_wrapper = false;
    target->get_target(value, is_wrapper);
    return value ? value->get_grammar_form() : 0;
}

void DEFAULT_STRING_FORMATTER::format(const TRANSLATABLE_REFERENCE& target, const VARIABLE& placeholder,
                                      vhcore::STRING_BUILDER& out) const {
    (void)placeholder;
    // Only texts are registered under this type; anything else prints nothing.
    if (const auto* text = dynamic_cast<const STRING_TRANSLATABLE*>(target.get())) out.append_string(text->get_text());
}

vhcore::SYMBOL make_formatter_key(const vhcore::STRING& first, const vhcore::STRING& second) {
    std::string name;
    name.reserve(static_cast<size_t>(first.length() + second.length() + 1));
    name.append(first.view());
    name.push_back('-');
    name.append(second.view());
    return vhcore::SYMBOL::intern(name.c_str());
}

void register_default_string_formatter() {
    if (TRANSLATION_MANAGER* manager = TRANSLATION_MANAGER::get_instance_pointer())
        manager->register_formatter(FORMATTER_REFERENCE(new DEFAULT_STRING_FORMATTER));
}

}  // namespace vhtranslation
