#pragma once
// Runs one modifier on a text outside a template.
#include <string>
#include <string_view>

#include "generic/translation/grammar_modifiers.h"
#include "generic/translation/variant.h"

namespace grammar_test {

// A link as the layout writes it: mark, data, separator, name, mark.
inline std::string link(std::string_view data, std::string_view name) {
    std::string text("\x01");
    text.append(data).append("\x02").append(name).append("\x01");
    return text;
}

inline std::string modify(const vhtranslation::FORMATTER& modifier, std::string_view text,
                         const vhtranslation::TRANSLATABLE_REFERENCE& argument = {}) {
    vhtranslation::VARIABLE placeholder;
    vhcore::STRING_BUILDER builder;
    builder.append(text);
    modifier.format(argument, placeholder, builder);
    return std::string(builder.view());
}

}  // namespace grammar_test
