#pragma once
// Encoding words of the text readers and writers (STRING_READER::create,
// STRING_WRITER::create).
#include <cstdint>

namespace vhcore {

enum TEXT_ENCODING : int32_t {
    // Reader: UTF-8 as it stands. Writer: UTF-8, no mark.
    TEXT_ENCODING_UTF8 = 0,
    // Reader: UTF-16 in the machine's order. Writer: UTF-16 with the mark
    // FF FE; clears the stream's byte-swapped flag.
    TEXT_ENCODING_UTF16 = 1,
    // As 1, but the writer sets the stream's byte-swapped flag.
    TEXT_ENCODING_UTF16_SWAPPED = 2,
    // Reader: told by a byte-order mark, UTF-8 without one. Writer: as 0.
    TEXT_ENCODING_DETECT = 3,
    // Reader: as 3. Writer: UTF-8 with the mark EF BB BF.
    TEXT_ENCODING_UTF8_WITH_MARK = 4,
    // Any other value: UTF-16; the writer leaves the stream's flags alone.
};

}  // namespace vhcore
