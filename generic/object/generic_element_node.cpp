#include "generic/object/generic_element_node.h"

#include <utility>

#include "generic/object/symbol_manager.h"
#include "generic/object/typed_value.h"

namespace vhxml {

namespace {

using vhcore::SYMBOL;

// The property names of element records, so that the codes show by name.
const SYMBOL g_name_symbol = SYMBOL::intern_with_code("name", GENERIC_ELEMENT_NODE::NAME_CODE);
const SYMBOL g_attributes_symbol = SYMBOL::intern_with_code("attributes", GENERIC_ELEMENT_NODE::ATTRIBUTES_CODE);
const SYMBOL g_elements_symbol = SYMBOL::intern_with_code("elements", GENERIC_ELEMENT_NODE::ELEMENTS_CODE);
const SYMBOL g_text_symbol = SYMBOL::intern_with_code("text", GENERIC_ELEMENT_NODE::TEXT_CODE);

}  // namespace

void GENERIC_ELEMENT_NODE::construct(const vhcore::STRING& name, const XML_ATTRIBUTE_LIST& attributes,
                                     vhcore::BASE_SYMBOL_MANAGER* symbols) {
    record.destroy();
    children.destroy();
    text.clear();
    if (!symbols) symbols = &vhcore::get_symbol_manager();

    record.add_moved(NAME_CODE, vhcore::TYPED_VALUE(name));
    vhcore::RECORD attribute_record;
    attribute_record.reserve(static_cast<uint32_t>(attributes.size()));
    for (const XML_ATTRIBUTE& attribute : attributes) {
        const SYMBOL key = symbols->find_or_add(attribute.name);
        attribute_record.set_moved(key.get_code(), vhcore::TYPED_VALUE(attribute.value));
    }
    record.add_moved(ATTRIBUTES_CODE, vhcore::TYPED_VALUE(std::move(attribute_record)));
}

void GENERIC_ELEMENT_NODE::finish(vhcore::RECORD& out) {
    if (!children.is_empty()) record.add_moved(ELEMENTS_CODE, vhcore::TYPED_VALUE(std::move(children)));
    text = text.trim();
    if (!text.is_empty()) record.add_moved(TEXT_CODE, vhcore::TYPED_VALUE(text));
    out.assign_moved(record);
}

}  // namespace vhxml
