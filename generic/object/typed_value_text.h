#pragma once
// The text form of typed values: a readable, indented dump of a value, record
// or list for log entries and diagnostic output. Records and lists open with
// "{" / "[" on a line of their own and every entry or element follows on its
// own line, two spaces deeper; scalars nested in them are quoted and end with
// ",". Record entries show their codes by symbol name.
#include <string_view>

#include "generic/core/string_builder.h"

namespace vhcore {

class TYPED_VALUE;

// Appends the text form of `value` at `indent`. A scalar at top level (not
// nested) is its to_string alone.
void write_typed_value_text(const TYPED_VALUE& value, STRING_BUILDER& builder, std::string_view indent, bool nested);

}  // namespace vhcore
