#pragma once
// Typed values, records, lists and names on binary streams. A value is a
// version byte (1), its kind byte and a payload by kind; small integers take
// the compact kinds 17-21. Every call answers the stream's `status` afterwards.
#include <cstdint>

#include "generic/object/resource_id.h"
#include "generic/object/symbol.h"
#include "generic/object/typed_value.h"
#include "generic/streams/stream.h"
#include "generic/streams/stream_values.h"

namespace vhcore {

// Records and lists nested in one another (a record or list on its own is
// depth 1) that a value may hold when it is written or read. Deeper nesting
// sets `status` 1 instead of reading or writing that level, so a hostile
// file cannot run the reader's recursion off the stack of a 1 MiB thread.
constexpr int32_t TYPED_VALUE_MAXIMUM_DEPTH = 256;

// A symbol or resource id is stored as its name.
int32_t write_symbol(OUTPUT_STREAM& stream, SYMBOL symbol);
// The symbol of the text read (added without a code when new); the null
// symbol when the text is empty or could not be read.
int32_t read_symbol(INPUT_STREAM& stream, SYMBOL& symbol);
int32_t write_resource_id(OUTPUT_STREAM& stream, vhapplication::RESOURCE_ID id);
INPUT_STREAM& read_resource_id(INPUT_STREAM& stream, vhapplication::RESOURCE_ID& id);

// A kind that has no stream form (no registered streamer) writes its version
// and kind bytes and then sets `status` 1: such a file could not be read back.
int32_t write_typed_value(OUTPUT_STREAM& stream, const TYPED_VALUE& value);
// Replaces `value` by the value read. Kinds 0, 6 and 7 carry nothing and
// leave `value` as it was; an unknown kind sets `status` 1.
int32_t read_typed_value(INPUT_STREAM& stream, TYPED_VALUE& value);

// Count (unsigned 32-bit), then per entry its code and typed value. A count
// at or above STREAM_ELEMENT_LIMIT, or nesting beyond
// TYPED_VALUE_MAXIMUM_DEPTH, sets `status` 1 when written or read.
int32_t write_record(OUTPUT_STREAM& stream, const RECORD& record);
int32_t read_record(INPUT_STREAM& stream, RECORD& record);
int32_t write_list(OUTPUT_STREAM& stream, const TYPED_LIST& list);
int32_t read_list(INPUT_STREAM& stream, TYPED_LIST& list);

}  // namespace vhcore
