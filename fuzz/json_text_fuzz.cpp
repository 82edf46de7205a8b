// Any text through the JSON reader, then the value written and read again.
// Every object read keeps its members in member order, one per name.
#include <cstddef>
#include <cstdint>
#include <string>

#include "generic/json/json_text.h"
#include "generic/json/json_value.h"

namespace {

void check_member_order(const vhcore::JSON_VALUE& value, int depth) {
    if (depth > vhcore::JSON_MAXIMUM_DEPTH) __builtin_trap();
    if (const vhcore::JSON_OBJECT* object = value.get_object()) {
        for (size_t i = 0; i < object->members.size(); ++i) {
            if (i > 0 && vhcore::json_compare_names(object->members[i - 1].name, object->members[i].name) >= 0) {
                __builtin_trap();
            }
            check_member_order(object->members[i].value, depth + 1);
        }
    } else if (value.is_array()) {
        for (const vhcore::JSON_VALUE& element : value.get_elements()) check_member_order(element, depth + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    vhcore::JSON_VALUE value;
    if (vhcore::parse_json_text(text.c_str(), &value)) {
        check_member_order(value, 0);
        vhcore::STRING written;
        if (vhcore::json_to_string(value, written)) {
            vhcore::JSON_VALUE again;
            vhcore::parse_json_text(written.c_str(), &again);
        }
    }
    return 0;
}
