// Any text through the JSON reader, then the value written and read again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "generic/json/json_text.h"
#include "generic/json/json_value.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    vhcore::JSON_VALUE value;
    if (vhcore::parse_json_text(text.c_str(), &value)) {
        vhcore::STRING written;
        if (vhcore::json_to_string(value, written)) {
            vhcore::JSON_VALUE again;
            vhcore::parse_json_text(written.c_str(), &again);
        }
    }
    return 0;
}
