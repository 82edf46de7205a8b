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

// The symbol of an attribute name. Names repeat endlessly, as the same
// shared texts of the XML reader: their symbols are remembered by the text's
// block (which the copy here keeps from being reused) and table, until a
// table comes or goes.
SYMBOL attribute_symbol(vhcore::BASE_SYMBOL_MANAGER& symbols, const vhcore::STRING& name) {
    struct KNOWN_SYMBOL {
        vhcore::STRING name;
        const vhcore::BASE_SYMBOL_MANAGER* table = nullptr;
        uint64_t changes = 0;
        SYMBOL symbol;
    };
    constexpr size_t KNOWN_SYMBOL_SLOTS = 64;
    static thread_local KNOWN_SYMBOL known[KNOWN_SYMBOL_SLOTS];
    const char* handle = name.handle();
    if (!handle) return symbols.find_or_add(name);
    const uint64_t changes = SYMBOL::symbol_code_changes.load(std::memory_order_acquire);
    // Blocks lie at regular strides: their addresses are mixed first.
    static_assert(KNOWN_SYMBOL_SLOTS == 64);
    KNOWN_SYMBOL& slot = known[(reinterpret_cast<uintptr_t>(handle) * 0x9E3779B97F4A7C15ull) >> 58];
    if (slot.name.handle() == handle && slot.table == &symbols && slot.changes == changes) return slot.symbol;
    const SYMBOL symbol = symbols.find_or_add(name);
    slot.name = name;
    slot.table = &symbols;
    slot.changes = changes;
    slot.symbol = symbol;
    return symbol;
}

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
        const SYMBOL key = attribute_symbol(*symbols, attribute.name);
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
