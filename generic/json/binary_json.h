#pragma once
// The compact binary form of a JSON value (".jsb" files, and one value inside
// mesh files). Each item starts with a tag byte: the low four bits are the
// kind, the high four a small inline value, length or count (0: the full
// little-endian payload follows).
#include "generic/json/json_value.h"
#include "generic/streams/stream.h"

namespace vhcore {

// Reads one item into `value` (destroyed first) and answers whether the
// stream is still good. On failure the stream's status says why ('sned' for
// data cut short, 1 for an invalid kind or nesting deeper than
// JSON_MAXIMUM_DEPTH) and the value may be partly filled. The stream is left
// just after the item.
bool read_binary_json(JSON_VALUE& value, INPUT_STREAM& stream);

}  // namespace vhcore
