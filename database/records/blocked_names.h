#pragma once
// The two lists that guard generated person names: blocked first and second
// name pairs, and swear words with their language. A saved test database
// stores both; the change files fill them.
#include <cstdint>
#include <memory>
#include <vector>

#include "generic/core/string.h"
#include "generic/object/symbol.h"
#include "generic/streams/stream.h"

namespace db {

// An empty name matches any name; a stored pair has at least one name.
struct BLOCKED_NAME {
    vhcore::STRING first_name;
    vhcore::STRING second_name;
};

// Never empty and never the null language once stored.
struct SWEAR_WORD {
    vhcore::STRING word;
    vhcore::SYMBOL language;
};

using BLOCKED_NAME_LIST = std::vector<std::unique_ptr<BLOCKED_NAME>>;
using SWEAR_WORD_LIST = std::vector<std::unique_ptr<SWEAR_WORD>>;

// Entry counts at or above this are refused.
inline constexpr uint32_t NAME_LIST_COUNT_LIMIT = 0x8000000;

// A u32 count, then per entry two stream texts (first and second name; word
// and language name). Entries are appended. 0 on success; 1 for a refused
// count or a cut entry (the entries before it stay), else the stream's status.
int32_t read_blocked_names(vhcore::INPUT_STREAM& stream, BLOCKED_NAME_LIST& list);
int32_t read_swear_words(vhcore::INPUT_STREAM& stream, SWEAR_WORD_LIST& list);
int32_t write_blocked_names(vhcore::OUTPUT_STREAM& stream, const BLOCKED_NAME_LIST& list);
int32_t write_swear_words(vhcore::OUTPUT_STREAM& stream, const SWEAR_WORD_LIST& list);

}  // namespace db
