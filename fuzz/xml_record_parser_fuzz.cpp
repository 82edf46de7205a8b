// Any bytes through the record parser and the generic parser, in one chunk
// and in small chunks: errors are expected, crashes and leaks are not, and a
// document both readings accept gives the same result (how text arrives in
// pieces must not matter).
#include <cstddef>
#include <cstdint>

#include "generic/object/property_record.h"
#include "generic/xml/generic_parser.h"
#include "generic/xml/record_parser.h"

namespace {

template <class PARSER>
void parse_both_ways(const char* text, size_t size) {
    PARSER whole;
    const bool whole_ok = whole.parse(text, static_cast<int32_t>(size), true);
    PARSER pieces;
    bool pieces_ok = true;
    size_t at = 0;
    while (pieces_ok && at < size) {
        const size_t n = size - at < 7 ? size - at : 7;
        pieces_ok = pieces.parse(text + at, static_cast<int32_t>(n), false);
        at += n;
    }
    pieces_ok = pieces_ok && pieces.parse(nullptr, 0, true);
    if (whole_ok && pieces_ok && !whole.result.equals(pieces.result)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    const char* text = reinterpret_cast<const char*>(data);
    parse_both_ways<vhxml::RECORD_PARSER>(text, size);
    parse_both_ways<vhxml::GENERIC_PARSER>(text, size);
    return 0;
}
