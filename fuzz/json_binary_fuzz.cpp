// Any bytes through the binary JSON reader.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "generic/json/binary_json.h"
#include "generic/json/json_value.h"
#include "generic/object/tests/byte_streams.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vhcore::testing::BYTE_INPUT_STREAM stream(std::vector<uint8_t>(data, data + size));
    vhcore::JSON_VALUE value;
    vhcore::read_binary_json(value, stream);
    return 0;
}
