#include "generic/translation/translation_context.h"

#include <vector>

#include "generic/core/string_cache.h"
#include "generic/dates/four_char_code.h"
#include "generic/object/symbol.h"
#include "generic/translation/translation.h"
#include "generic/translation/translation_typed_value.h"
#include "generic/translation/variant.h"

namespace vhtranslation {

namespace {

const vhcore::SYMBOL& translation_id_symbol() {
    static const vhcore::SYMBOL symbol =
        vhcore::SYMBOL::intern_with_code("translation_id", vhcore::make_four_char_code("TrID"));
    return symbol;
}

vhxml::RECORD_PARSER_CONTEXT* make_translation_context(const vhcore::STRING& source_name,
                                                       const vhcore::STRING& element_name,
                                                       const vhxml::ATTRIBUTES& attributes,
                                                       vhcore::GLOBAL_STRING_CACHE* cache) {
    return new TRANSLATION_CONTEXT(source_name, element_name, attributes, cache);
}

vhxml::RECORD_PARSER_CONTEXT* make_translation_list_context(const vhcore::STRING& source_name,
                                                            const vhcore::STRING& element_name,
                                                            const vhxml::ATTRIBUTES& attributes,
                                                            vhcore::GLOBAL_STRING_CACHE* cache) {
    return new TRANSLATION_LIST_CONTEXT(source_name, element_name, attributes, cache);
}

const bool g_installed = [] {
    vhxml::install_translation_context_factories(make_translation_context, make_translation_list_context);
    return true;
}();

}  // namespace

TRANSLATION_CONTEXT::TRANSLATION_CONTEXT(const vhcore::STRING& source_name, const vhcore::STRING& element_name,
                                         const vhxml::ATTRIBUTES& attributes, vhcore::GLOBAL_STRING_CACHE* cache)
    : RECORD_PARSER_STRING_CONTEXT(source_name, element_name, attributes, cache) {
    const vhxml::XML_ATTRIBUTE* id = attributes.find(translation_id_symbol().get_name().view());
    if (!id) return;
    const vhcore::STRING& type = attributes.get_attribute_value("type");
    if (type.length() != 3 || !type.starts_with_literal("use", 1)) return;
    translation_id = static_cast<int32_t>(read_translation_number(attributes.get_attribute_value("translation_id").view()));
}

void TRANSLATION_CONTEXT::character_data(const vhcore::STRING& piece) {
    if (translation_id == -1) RECORD_PARSER_STRING_CONTEXT::character_data(piece);
}

void TRANSLATION_CONTEXT::end_element(vhxml::RECORD_PARSER_CONTEXT& parent) {
    if (translation_id == -1) {
        settle_text();
        text = remove_bracketed_comments(text);
        RECORD_PARSER_STRING_CONTEXT::end_element(parent);
        return;
    }
    vhcore::TYPED_VALUE value = TRANSLATION_TYPED_TRAITS::make_value(translation_id);
    parent.child_value(code, value);
}

void TRANSLATION_LIST_CONTEXT::end_element(vhxml::RECORD_PARSER_CONTEXT& parent) {
    std::vector<vhcore::TYPED_VALUE*> values;
    values.reserve(list.size());
    for (uint32_t i = 0; i < list.size(); ++i) values.push_back(vhcore::new_pooled_value_moved(list.at_for_change(i)));
    list.destroy();
    vhcore::TYPED_VALUE value;
    make_translation_group_value(value, values);
    parent.child_value(code, value);
}

}  // namespace vhtranslation
