#pragma once
// Attributes of one XML element: (name, value) text pairs in writing order.
#include <vector>

#include "generic/core/string.h"

namespace vhxml {

struct XML_ATTRIBUTE {
    vhcore::STRING name;
    vhcore::STRING value;
};

using XML_ATTRIBUTE_LIST = std::vector<XML_ATTRIBUTE>;

}  // namespace vhxml
