#pragma once
// Tactic files (".tac"): a data file of type '.tac', version 30 or more,
// whose body holds one tactic; and strategy files (".stra", type '.str'),
// a 16-bit value, a style id and a tactic header. Both are outside input:
// readers stop at the first error, counts reserve no more than the bytes
// left can hold. The writers produce exactly what the readers take.
#include <cstdint>

#include "database/match_shared/tactic.h"
#include "generic/core/string.h"

namespace vhcore {
class FILE_ITEM;
class INPUT_STREAM;
class OUTPUT_STREAM;
}  // namespace vhcore

namespace vhmatch {

// The data-file header version a tactic file needs, and the one written.
constexpr uint16_t TACTIC_FILE_VERSION = 30;
// Body versions: from 33 on readable, from 37 on with a four-byte stamp.
constexpr int16_t TACTIC_BODY_MINIMUM_VERSION = 33;
constexpr int16_t TACTIC_BODY_VERSION = 37;
// The header record's version: 2 adds the name, 3 the style id.
constexpr uint8_t TACTIC_HEADER_VERSION = 3;
// The byte that may lead a tactic body.
constexpr uint8_t TACTIC_BODY_MARKER = 0x22;

// Version byte, both settings, the position set with the flag byte, the
// name (from version 2; before it the name becomes empty) and the style id
// (from version 3; before it unchanged).
bool read_tactic_header(TACTIC_HEADER& header, vhcore::INPUT_STREAM& stream);
bool write_tactic_header(const TACTIC_HEADER& header, vhcore::OUTPUT_STREAM& stream);

// The body after the data-file header. After a read the three stamps are
// the current data version, whatever the file carried; a failed read keeps
// what was read so far.
bool read_tactic_body(TACTIC& tactic, vhcore::INPUT_STREAM& stream);
// The marker, body version 37, the tactic stamp and every part.
bool write_tactic_body(const TACTIC& tactic, vhcore::OUTPUT_STREAM& stream);

// The file `name`.tac of the folder; false for a missing file, another type,
// a header version below 30 or a body that does not read.
bool load_tactic_file(TACTIC& tactic, const vhcore::FILE_ITEM* folder, const vhcore::STRING& name);
bool save_tactic_file(const TACTIC& tactic, vhcore::FILE_ITEM* folder, const vhcore::STRING& name);

// What a strategy file holds besides the texts its style record gives.
struct STRATEGY_FILE {
    uint16_t value = 0;  // read and not used
    int32_t style_id = 0;
    TACTIC_HEADER header;
};
bool read_strategy_body(STRATEGY_FILE& strategy, vhcore::INPUT_STREAM& stream);
bool write_strategy_body(const STRATEGY_FILE& strategy, vhcore::OUTPUT_STREAM& stream);
// The file `name`.stra of the folder, written with data-file version 1.
bool save_strategy_file(const STRATEGY_FILE& strategy, vhcore::FILE_ITEM* folder, const vhcore::STRING& name);

}  // namespace vhmatch
