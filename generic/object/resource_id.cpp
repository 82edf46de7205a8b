#include "generic/object/resource_id.h"

#include "generic/object/resource_id_manager.h"

namespace vhapplication {

RESOURCE_ID RESOURCE_ID::from_c_string(const char* text) {
    return RESOURCE_ID(RESOURCE_ID_MANAGER::get_instance().find_or_add(std::string_view(text ? text : "")));
}

RESOURCE_ID RESOURCE_ID::from_string(const vhcore::STRING& text) {
    return RESOURCE_ID(RESOURCE_ID_MANAGER::get_instance().find_or_add(text));
}

}  // namespace vhapplication
