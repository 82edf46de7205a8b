#pragma once
// Team talks given during a match, kept per side in the match statistics as
// a list of owned records: their lifetime, copies and versioned stream form.
// Times are milliseconds, streamed as whole minutes.
#include <cstdint>
#include <map>
#include <vector>

#include "database/match_shared/pooled.h"

namespace vhcore {
class INPUT_STREAM;
class OUTPUT_STREAM;
}  // namespace vhcore

namespace vhmatchshared {

// One player addressed by a team talk (pool "PLAYER_TEAM_TALK_ENTRY").
struct PLAYER_TEAM_TALK_ENTRY {
    uint64_t value_1 = 0, value_2 = 0, value_3 = 0;
    uint64_t entry_id = 0;
    uint64_t second_id = 0;
    uint32_t third_id = 0;
    uint32_t value_c = 0, value_d = 0;
    uint64_t value_e = 0;
    uint8_t old_byte = 0, new_byte = 0, byte_f = 0, byte_g = 0;

    VHMATCHSHARED_POOLED_DECLARATIONS;
};

// One team talk (pool "TEAM_TALK"); owns its entries, which may be null.
class TEAM_TALK_CONTEXTS {
public:
    TEAM_TALK_CONTEXTS() = default;
    // A deep copy: every entry a new record, null entries kept in place.
    TEAM_TALK_CONTEXTS(const TEAM_TALK_CONTEXTS& other);
    TEAM_TALK_CONTEXTS& operator=(const TEAM_TALK_CONTEXTS&) = delete;
    virtual ~TEAM_TALK_CONTEXTS();

    // The context part: a version byte 1, the first and second context, the
    // value and the flag. False at the first stream error.
    virtual bool write_contexts(vhcore::OUTPUT_STREAM& stream) const;
    // The same five items; the version byte is read and not used.
    virtual bool read_contexts(vhcore::INPUT_STREAM& stream);

    uint64_t context_first = 0;
    uint64_t context_second = 0;
    uint32_t context_value = 0;
    uint8_t context_flag = 0;
    uint64_t ids_a[4] = {};
    std::map<uint8_t, std::vector<uint32_t>> groups;
    uint8_t kind = 0;
    int64_t talk_time = 0;  // milliseconds
    std::vector<PLAYER_TEAM_TALK_ENTRY*> entries;
    uint64_t ids_b[3] = {};
    uint32_t value_a = 0;
    uint32_t value_b = 0;
    uint8_t legacy_code = 0;
    uint8_t code = 0;
    uint8_t flag = 0;
    uint8_t version = 0;

    VHMATCHSHARED_POOLED_DECLARATIONS;
};

using TEAM_TALK_LIST = std::vector<TEAM_TALK_CONTEXTS*>;

// Return one record to its pool; null is ignored.
void free_team_talk(TEAM_TALK_CONTEXTS* talk);
void free_player_team_talk_entry(PLAYER_TEAM_TALK_ENTRY* entry);
// Frees every talk of the list with its entries (null talks skipped) and
// empties the list.
void destroy_team_talks(TEAM_TALK_LIST& list);
// The target becomes deep copies of the first `count` talks of the source;
// null source talks are skipped.
void copy_team_talks(TEAM_TALK_LIST& target, const TEAM_TALK_LIST& source, size_t count);

// The whole record in the form of a format version (0: the record's own
// version byte). Its entries are counted in one byte: more than 255
// entries are refused with nothing written; null entries are left out.
bool write_team_talk(const TEAM_TALK_CONTEXTS& talk, vhcore::OUTPUT_STREAM& stream, uint8_t version = 0);
// Reads what write_team_talk wrote, the version from the record itself;
// false at the first stream error.
bool read_team_talk(TEAM_TALK_CONTEXTS& talk, vhcore::INPUT_STREAM& stream);
// The fewest bytes of one written team talk.
constexpr int64_t TEAM_TALK_MINIMUM_STREAM_SIZE = 1 + 1 + 4 + 3 * 9 + 1 + 4 + 1 + 4 * 9 + 1 + 4 + 1 + 4 + 8 + 4 + 8;

}  // namespace vhmatchshared
