#pragma once
// JSON text to values and back, over RapidJSON: parsing (comments allowed,
// nothing after the root value read), pretty-printing, files, the log, and
// "template" members of configuration objects.
#include <cstdint>
#include <string>

#include "generic/core/string.h"
#include "generic/json/json_value.h"

namespace vhcore {

class FILE_ITEM;
struct LOG_CHANNEL;
struct LOG_ENTRY;

// Parses a zero-terminated UTF-8 text into `value` (null on entry). True when
// the value then holds the document, an array or an object; a document of
// another root kind gives false with the value left null. On a syntax error
// `error_text` gets RapidJSON's English message and `error_offset` the byte
// offset where the error was found (each may be null); nesting deeper than
// JSON_MAXIMUM_DEPTH is such an error.
bool parse_json_text(const char* text, JSON_VALUE* value, STRING* error_text = nullptr, int32_t* error_offset = nullptr);
// The whole file, parsed as above. False without a message when the file
// cannot be opened or read or its size is unknown.
bool parse_json_file(FILE_ITEM* item, JSON_VALUE* value, STRING* error_text = nullptr, int32_t* error_offset = nullptr);

// Pretty-printed text: four spaces per level, one element or member a line.
// A root that is neither an array nor an object is written as null. Empty
// when the value is nested deeper than JSON_MAXIMUM_DEPTH.
std::string json_to_pretty_buffer(const JSON_VALUE& value);
// The same into `out`; answers whether the text is not empty.
bool json_to_string(const JSON_VALUE& value, STRING& out);
// Creates or replaces the file at a path with the formatted value (no
// terminating zero); true when everything was written.
bool write_json_file(const STRING& path, const JSON_VALUE& value);

// One log entry of the text, ":\n" and the formatted value (or only the
// value when `text` is null), when the channel takes entries of the level.
void log_formatted_JSON(LOG_CHANNEL& channel, const char* text, const JSON_VALUE& value, int32_t level);
// Appends the formatted value, without trailing line ends, to an entry under
// construction.
LOG_ENTRY* append_json_to_log_entry(LOG_ENTRY* entry, const JSON_VALUE& value);

// Resolves "template" members in a list of named configuration entries: an
// entry naming a template gets a copy of the template's members with its own
// merged over them (chains apply from the farthest template). A chain that
// comes back to an entry being resolved, or that is longer than
// JSON_MAXIMUM_DEPTH, leaves its entries as they were and gives false.
bool apply_json_templates(JSON_OBJECT& members);

}  // namespace vhcore
