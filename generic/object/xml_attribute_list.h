#pragma once
// vhxml::ATTRIBUTES: the attributes of one XML element as (name, value) text
// pairs, in document order for a parsed element and in order of first
// setting for one being written. Names compare exactly (same bytes, case
// matters) and every look-up takes the first pair of a name.
#include <string_view>
#include <vector>

#include "generic/core/string.h"
#include "generic/memory/stl_allocator.h"
#include "generic/object/symbol.h"

namespace vhxml {

struct XML_ATTRIBUTE {
    vhcore::STRING name;
    vhcore::STRING value;
};

class ATTRIBUTES : public std::vector<XML_ATTRIBUTE, vhcore::MULTI_THREADED_STL_ALLOCATOR<XML_ATTRIBUTE>> {
public:
    using vector::vector;
    ATTRIBUTES() noexcept = default;
    // From the tokenizer's array name, value, name, value, ... ended by a null
    // name (a null array gives the empty list).
    explicit ATTRIBUTES(const char* const* pairs);

    bool has_attribute(std::string_view name) const { return find(name) != nullptr; }
    bool has_attribute(vhcore::SYMBOL name) const { return has_attribute(name.get_name().view()); }
    // The value of the first pair of the name; the shared empty string when
    // there is none.
    const vhcore::STRING& get_attribute_value(std::string_view name) const;
    const vhcore::STRING& get_attribute_value(vhcore::SYMBOL name) const {
        return get_attribute_value(name.get_name().view());
    }
    // Replaces the value of the first pair of the name, else appends the pair.
    void set_attribute_value(const vhcore::STRING& name, const vhcore::STRING& value);
    void set_attribute_value(vhcore::SYMBOL name, const vhcore::STRING& value) {
        set_attribute_value(name.get_name(), value);
    }

    const XML_ATTRIBUTE* find(std::string_view name) const;
};

using XML_ATTRIBUTE_LIST = ATTRIBUTES;

}  // namespace vhxml
