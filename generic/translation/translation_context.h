#pragma once
// Record-parser contexts of the "translation" and "translation_list"
// elements. They are installed in the record parser by a static initialiser
// of this unit.
#include <cstdint>

#include "generic/xml/record_parser_context.h"

namespace vhtranslation {

// A text, or, with type "use" and a "translation_id", a reference to a text of
// the language files (a translation value, resolved when it is used).
class TRANSLATION_CONTEXT final : public vhxml::RECORD_PARSER_STRING_CONTEXT {
public:
    TRANSLATION_CONTEXT(const vhcore::STRING& source_name, const vhcore::STRING& element_name,
                        const vhxml::ATTRIBUTES& attributes, vhcore::GLOBAL_STRING_CACHE* cache);
    void character_data(const vhcore::STRING& piece) override;
    void end_element(vhxml::RECORD_PARSER_CONTEXT& parent) override;

    int32_t translation_id = -1;
};

// The values of its children, in document order, as a translation group.
class TRANSLATION_LIST_CONTEXT final : public vhxml::RECORD_PARSER_LIST_CONTEXT {
public:
    using vhxml::RECORD_PARSER_LIST_CONTEXT::RECORD_PARSER_LIST_CONTEXT;
    void end_element(vhxml::RECORD_PARSER_CONTEXT& parent) override;
};

}  // namespace vhtranslation
