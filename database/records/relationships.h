#pragma once
// Relationship entries: the 16-byte links that clubs, nations and persons
// keep in one list each (a club's opinion of a person, rivalries, a person's
// further nationalities, a player's ties to teams), and the operations on
// such a list. A list holds at most 255 entries (its stream count is a byte).
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace db {

class DATABASE_RECORD;
class PERSON;
class TEAM_BASE;

// A link of a club, nation or person to another record or a value (16
// bytes in a stream). Value entries (target types 6 and 51-55) keep bytes
// 0-7 in `value`; record entries keep the record, and between reading and
// resolving their stored table index in `value` (-1 none).
struct RELATIONSHIP {
    static constexpr int8_t TARGET_NONE = 0;
    static constexpr int8_t TARGET_CLUB = 1;
    static constexpr int8_t TARGET_NATION = 2;
    static constexpr int8_t TARGET_PERSON = 3;
    static constexpr int8_t TARGET_TEAM = 4;
    static constexpr int8_t TARGET_STADIUM = 5;
    static constexpr int8_t TARGET_VALUE = 6;
    static constexpr int8_t TARGET_COMP = 7;

    // Kinds the containers use.
    static constexpr uint8_t KIND_FAVOURED_PERSON = 1;
    static constexpr uint8_t KIND_DISLIKED_PERSON = 2;
    static constexpr uint8_t KIND_RIVAL = 5;
    static constexpr uint8_t KIND_NATIONAL_RIVAL = 6;
    // An opinion whose info byte is this ('O') is permanent.
    static constexpr uint8_t INFO_PERMANENT = 79;

    static bool is_value_target(int8_t type) { return type == TARGET_VALUE || (type >= 51 && type <= 55); }

    int8_t target_type() const { return static_cast<int8_t>(data[2]); }
    uint8_t kind() const { return data[3]; }
    uint8_t level() const { return data[4]; }
    int8_t signed_level() const { return static_cast<int8_t>(data[4]); }
    uint8_t reason() const { return data[0]; }
    uint8_t info() const { return data[5]; }
    uint8_t flag_byte() const { return data[6]; }
    int16_t days() const { return static_cast<int16_t>(data[0] | (data[1] << 8)); }
    void set_target_type(int8_t type) { data[2] = static_cast<uint8_t>(type); }
    void set_kind(uint8_t kind) { data[3] = kind; }
    void set_level(int32_t level) { data[4] = static_cast<uint8_t>(level); }
    void set_reason(uint8_t reason) {
        data[0] = reason;
        data[1] = 0;
    }
    void set_info(uint8_t info) { data[5] = info; }
    void set_flag_byte(uint8_t flag) { data[6] = flag; }
    bool is_permanent() const { return info() == INFO_PERMANENT; }

    DATABASE_RECORD* record = nullptr;
    int64_t value = -1;
    // Bytes 8-15 of the entry: two data bytes, target type, kind, level and
    // three more.
    std::array<uint8_t, 8> data{0, 0, 0, 0xFF, 0, 0xFF, 0, 0xFF};
};

using RELATIONSHIP_LIST = std::vector<RELATIONSHIP>;
inline constexpr size_t RELATIONSHIP_LIST_LIMIT = 255;

// The target type of a record: 0 none, 1 club, 2 nation, 3 person, 4 team
// (only in game mode, else 0), 5 stadium, 7 competition, 0 anything else.
int8_t relationship_target_type(const DATABASE_RECORD* target, bool game_mode);

// Appends {target, kind, level}; nothing when the list is full.
void add_relationship(RELATIONSHIP_LIST& list, uint8_t kind, int8_t level, DATABASE_RECORD* target,
                      bool game_mode = true);
// Appends a prepared entry when its target type is 0, 51 or 54, its target
// is set or `force`, and the list is not full. Answers the appended entry.
RELATIONSHIP* append_relationship_entry(RELATIONSHIP_LIST& list, const RELATIONSHIP& entry, bool force);
// Moves the last entry into the place of entry `index`.
void remove_relationship_entry(RELATIONSHIP_LIST& list, size_t index);

// The level of the first rivalry (kind 5 or 6) with the target: club and
// nation entries by their record, other entries for a null target. 0 none.
int8_t get_rivalry_level(const RELATIONSHIP_LIST& list, const DATABASE_RECORD* target);
// A permanent liking (kind 1, level above 0, info 79) of the person; its
// reason goes to `reason`, else 1.
bool is_permanent_favourite(const RELATIONSHIP_LIST& list, const PERSON* person, uint8_t* reason);
// Changes the owner's opinion of a person by `amount` (positive: better),
// netting likes against dislikes.
void adjust_opinion_of_person(RELATIONSHIP_LIST& list, PERSON* person, uint8_t reason, int8_t amount, uint8_t info,
                              uint8_t flag_byte);
// Removes club entries whose club was removed (kinds 'm' and '|' stay) and
// team entries whose team was removed; last to first.
void prune_removed_relationship_targets(RELATIONSHIP_LIST& list);
// The rivalries of a club (kind 5 with a club target) or a nation (kind 6)
// whose target has a first team: at least `min_level`, or for a negative
// one levels 85 and above (`high_band`) or 50-84. Highest level first.
size_t collect_rivals(const RELATIONSHIP_LIST& list, bool of_nation, std::vector<const RELATIONSHIP*>& out,
                      int8_t min_level, bool high_band);

}  // namespace db
