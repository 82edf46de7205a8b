#include "generic/object/xml_attribute_list.h"

namespace vhxml {

using vhcore::STRING;

ATTRIBUTES::ATTRIBUTES(const char* const* pairs) {
    if (!pairs) return;
    size_t count = 0;
    while (pairs[count * 2]) ++count;
    reserve(count);
    for (size_t i = 0; i < count; ++i) push_back({STRING(pairs[i * 2]), STRING(pairs[i * 2 + 1])});
}

const XML_ATTRIBUTE* ATTRIBUTES::find(std::string_view name) const {
    for (const XML_ATTRIBUTE& attribute : *this) {
        if (attribute.name.view() == name) return &attribute;
    }
    return nullptr;
}

const STRING& ATTRIBUTES::get_attribute_value(std::string_view name) const {
    const XML_ATTRIBUTE* attribute = find(name);
    return attribute ? attribute->value : STRING::empty_string();
}

void ATTRIBUTES::set_attribute_value(const STRING& name, const STRING& value) {
    for (XML_ATTRIBUTE& attribute : *this) {
        if (attribute.name == name) {
            attribute.value = value;
            return;
        }
    }
    push_back({name, value});
}

}  // namespace vhxml
