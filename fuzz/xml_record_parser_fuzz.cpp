// Any bytes through the record parser, in one chunk and in small chunks:
// errors are expected, crashes and leaks are not.
#include <cstddef>
#include <cstdint>

#include "generic/xml/record_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    const char* text = reinterpret_cast<const char*>(data);
    {
        vhxml::RECORD_PARSER parser;
        parser.parse(text, static_cast<int32_t>(size), true);
    }
    {
        vhxml::RECORD_PARSER parser;
        size_t at = 0;
        while (at < size) {
            const size_t n = size - at < 7 ? size - at : 7;
            if (!parser.parse(text + at, static_cast<int32_t>(n), false)) break;
            at += n;
        }
        parser.parse(nullptr, 0, true);
    }
    return 0;
}
