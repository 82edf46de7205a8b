#pragma once
// The entries of the lists the database keeps beside its tables: person
// names, the link lists (common-name links, potential targets, manager player
// preferences, club links), future regens, support staff and the small
// entries other parts of the program keep in the database.
//
// The stream forms of potential targets, manager player preferences and club
// links here are the least their readers need; their owners' classes give
// them their full form.
#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "database/records/club_link.h"
#include "database/records/record_field.h"
#include "database/records/record_pool.h"
#include "database/services/history_lists.h"
#include "generic/core/string.h"
#include "generic/dates/game/game_date.h"
#include "generic/streams/stream.h"

namespace db {

class DATABASE_BASE;
class DATABASE_RECORD;

// ---- person names

// A first, second or common name, shared by the persons that carry it.
struct PERSON_NAME {
    static constexpr RECORD_CLASS_SPEC spec{.pool_name = "PERSON_NAME", .first_page = 10000, .later_pages = 10000};
    vhcore::STRING text;
    int32_t position = -1;          // its index in its list
    int32_t nation_position = -1;   // a nation-table position; -1 for none
    int32_t second_nation_position = -1;
    uint16_t count = 1;
    uint8_t flags = 0;
    uint8_t value = 0;
    // As a name table file gives them: how common the name is (never picked
    // when negative), its local region's position (-1 none) and its group
    // (-1 any).
    int16_t frequency = 0;
    int16_t local_region_position = -1;
    int8_t name_group = -1;
};

// One list of names of a kind (0 first, 1 second, 2 common names); owns
// its entries (pool "PERSON_NAME").
struct PERSON_NAME_LIST {
    PERSON_NAME_LIST() = default;
    PERSON_NAME_LIST(const PERSON_NAME_LIST&) = delete;
    PERSON_NAME_LIST& operator=(const PERSON_NAME_LIST&) = delete;
    ~PERSON_NAME_LIST() { clear(); }
    // Texts released, entries back to the pool; flag and count 0.
    void clear();

    std::vector<PERSON_NAME*> entries;
    std::vector<int32_t> lookup;
    int32_t count = 0;
    uint8_t kind = 0;
    uint8_t flag = 0;
    uint8_t status = 0;  // resolved status, as a table's
};

// ---- link lists

// Which first or second name goes with which common name. Pool
// "COMMON_NAME_LINK"; stored as int32 name position, uint8 first-name flag,
// int32 common-name position (-1: unused link), uint8 weight.
struct COMMON_NAME_LINK {
    static constexpr RECORD_CLASS_SPEC spec{
        .pool_name = "COMMON_NAME_LINK", .first_page = 256, .later_pages = 256};
    REFERENCE_FIELD<PERSON_NAME> name;
    REFERENCE_FIELD<PERSON_NAME> common_name;
    uint8_t is_first_name = 0;
    uint8_t weight = 10;
};

// A player a club has in mind. Stored as the club, second club and person
// positions (int32 each), two dates and a 16-bit value.
struct POTENTIAL_TARGET {
    static constexpr RECORD_CLASS_SPEC spec{.pool_name = "POTENTIAL_TARGET", .first_page = 50, .later_pages = 50};
    bool read(vhcore::INPUT_STREAM& stream);
    bool write(vhcore::OUTPUT_STREAM& stream) const;
    bool resolve(const DATABASE_BASE& database, uint8_t status);

    RECORD_FIELD club;
    RECORD_FIELD second_club;
    RECORD_FIELD person;
    cvdate::VH_DATE first_date;
    cvdate::VH_DATE second_date;
    uint16_t value = 0;
};

// A manager's wish for a player. Stored as the club, manager and player
// positions (int32 each), an int32 value, a date and a 16-bit value.
struct MANAGER_PLAYER_PREFERENCE {
    static constexpr RECORD_CLASS_SPEC spec{
        .pool_name = "MANAGER_PLAYER_PREFERENCE", .first_page = 50, .later_pages = 50};
    bool read(vhcore::INPUT_STREAM& stream);
    bool write(vhcore::OUTPUT_STREAM& stream) const;
    bool resolve(const DATABASE_BASE& database, uint8_t status);
    // Both persons under contract with the entry's club, its date today or later.
    bool is_valid() const;

    RECORD_FIELD club;
    RECORD_FIELD manager;
    RECORD_FIELD player;
    int32_t value = 0;
    cvdate::VH_DATE date;
    uint16_t extra = 0;
};

// A link list with its resolved status and flag byte. Owns its entries.
template <class T>
struct LINK_LIST {
    LINK_LIST() = default;
    LINK_LIST(const LINK_LIST&) = delete;
    LINK_LIST& operator=(const LINK_LIST&) = delete;
    ~LINK_LIST() { clear(); }
    void clear() {
        for (T* entry : entries) free_to_pool(entry);
        entries.clear();
        flag = 0;
    }

    std::vector<T*> entries;
    uint8_t status = 0;
    uint8_t flag = 0;
};

// ---- further lists

// An entry of the future-regen list: a player still to be made.
struct FANTASY_DRAFT_FUTURE_REGEN {
    virtual ~FANTASY_DRAFT_FUTURE_REGEN() = default;
    std::array<vhcore::STRING, 3> names;  // first, second, common
    uint8_t birth_day = 0;
    uint8_t birth_month = 0;
    uint16_t birth_year = 0;
};

// Support staff a club starts with (pool "STARTING_SUPPORT_STAFF").
struct STARTING_SUPPORT_STAFF {
    static constexpr RECORD_CLASS_SPEC spec{
        .pool_name = "STARTING_SUPPORT_STAFF", .first_page = 16, .later_pages = 16};
    vhcore::STRING first_text;
    vhcore::STRING second_text;
    int32_t id = -1;
    int16_t year = 1900;
    uint8_t first_byte = 0;
    uint8_t second_byte = 0;
};

// A contract read with the simple variables, resolved with the pass.
struct FULL_CONTRACT {
    static constexpr RECORD_CLASS_SPEC spec{.pool_name = "FULL_CONTRACT", .first_page = 4096, .later_pages = 1024};
    virtual ~FULL_CONTRACT() = default;
    RECORD_FIELD team;
    RECORD_FIELD second_team;
    RECORD_FIELD person;
};

// A person banned from non-playing jobs.
struct NON_PLAYER_BAN {
    static constexpr RECORD_CLASS_SPEC spec{
        .pool_name = "NON_PLAYER_BAN", .first_page = 16, .later_pages = 16, .unaligned = true};
    int32_t person_id = -1;
    cvdate::VH_DATE end_date;
};

// An entry of a regeneration template map: its byte and its values.
struct REGENERATION_TEMPLATE {
    uint8_t kind = 0;
    std::vector<int32_t> values;
};

// The history entries of the person asked for last, in history order. The
// entries belong to the history table; the cache owns only the list.
template <class T>
struct HISTORY_CACHE {
    void clear() {
        entries.clear();
        person_id = -1;
    }
    std::vector<T*> entries;
    int32_t person_id = -1;
};

}  // namespace db
