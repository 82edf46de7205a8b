#pragma once
// Competition records of the database: competitions, their history records,
// fixture records and fixture names. Scaffolds: each streams only the record
// header until its class gets its full form.
#include <array>
#include <atomic>
#include <cstdint>

#include "database/records/alternative_names.h"
#include "database/records/database_record.h"
#include "database/records/record_field.h"
#include "database/records/record_pool.h"
#include "generic/dates/game/game_date.h"

namespace db {

class CLUB;
class FIXTURE_NAME;

class COMP final : public RECORD_CLASS<COMP, DATABASE_RECORD> {
public:
    static constexpr RECORD_CLASS_SPEC spec{
        .pool_name = "COMP", .first_page = 256, .later_pages = 256, .record_type = RECORD_TYPE_COMP};
    ~COMP() override { release_alternative_names(alternative_names); }
    ALTERNATIVE_NAME_LIST** get_alternative_names() override { return &alternative_names; }
    void clean_up() {
        short_name.clear();
        name.clear();
        three_letter_name.clear();
        release_alternative_names(alternative_names);
    }

    // Bit 2 of the flags byte.
    static constexpr uint8_t FLAG_REGIONAL = 0x04;
    // The competition runs in the game.
    static constexpr uint8_t FLAG_IN_GAME = 0x10;

    bool is_active_in_game_or_flagged() const override { return (flags & FLAG_IN_GAME) != 0; }

    DATABASE_RECORD* nation = nullptr;     // 'cnat': none for international competitions
    // The competition this one belongs to; none (or itself) for a top one.
    COMP* parent_comp = nullptr;
    DATABASE_RECORD* continent = nullptr;
    // The club that stands for the competition's governing body, if any.
    CLUB* league_body_club = nullptr;
    vhcore::STRING name;               // 'cnam'
    vhcore::STRING short_name;         // 'csnm'
    vhcore::STRING three_letter_name;  // 'c3ln'
    ALTERNATIVE_NAME_LIST* alternative_names = nullptr;  // owned
    uint32_t foreground_colour = 0;  // 'cfcl'
    uint32_t background_colour = 0;  // 'cbcl'
    uint32_t trim_colour = 0;        // 'ctcl'
    uint8_t name_gender = 0;
    uint8_t short_name_gender = 0;
    // The fixture name of this competition alone. Read without the
    // fixture-name lock, written under it: set once, then never changed.
    std::atomic<FIXTURE_NAME*> cached_fixture_name{nullptr};
    int16_t reputation = 0;     // 'crep'
    uint8_t name_type = 0;
    uint8_t level = 0;          // as stored; 'levl' shows it plus 1
    uint8_t database_type = 0;  // 'dbty'
    uint8_t comp_type = 0;      // the competition's type byte
    uint8_t flags = 0;
    // The percentage the fixture rules' 'WbTr' entry gives; 0 unset.
    uint8_t wbtr = 0;
};

class COMP_HISTORY_RECORD final : public RECORD_CLASS<COMP_HISTORY_RECORD, DATABASE_RECORD> {
public:
    static constexpr RECORD_CLASS_SPEC spec{
        .pool_name = "COMP_HISTORY_RECORD", .first_page = 1024, .later_pages = 1024, .frees_pages_when_empty = true};
};

// Records are found or made under the database's fixture-name lock, so its
// pool is the thread-safe one.
// Its key: the competition, three stage names and a linked competition.
class FIXTURE_NAME final : public RECORD_CLASS<FIXTURE_NAME, DATABASE_RECORD> {
public:
    static constexpr RECORD_CLASS_SPEC spec{.pool_name = "FIXTURE_NAME",
                                            .first_page = 1024,
                                            .later_pages = 1024,
                                            .thread_safe = true,
                                            .record_type = RECORD_TYPE_FIXTURE_NAME};

    RECORD_FIELD comp;
    std::array<RECORD_FIELD, 3> stage_names;
    RECORD_FIELD linked_comp;
    uint8_t flag = 0;
};

// The fixture object a fixture record may own: a scheduled match of the
// competition engine. The defaults answer as a fixture about nothing.
class ATTACHED_FIXTURE {
public:
    // Flag word bit 0, with bit 12 or 13: a fixture record lets go of it.
    static constexpr uint16_t FLAG_MOVED = 0x0001;
    static constexpr uint16_t FLAG_MOVED_REASON_A = 0x1000;
    static constexpr uint16_t FLAG_MOVED_REASON_B = 0x2000;

    virtual ~ATTACHED_FIXTURE();
    virtual void destroy(int32_t free_flag) = 0;
    virtual DATABASE_RECORD* get_home_team() const { return nullptr; }
    virtual DATABASE_RECORD* get_away_team() const { return nullptr; }
    // True once the match is played (a result).
    virtual bool is_result() const { return false; }
    virtual uint16_t get_flag_word() const { return 0; }
    virtual cvdate::VH_DATE get_date() const { return cvdate::VH_DATE(); }
    // A copy that the caller owns; none when the fixture cannot be copied.
    virtual ATTACHED_FIXTURE* clone() const { return nullptr; }
};

// A fixture a stage means to give a team on a date, before it exists (pool
// "TEAM_FUTURE_FIXTURE", 64 a page, pages kept). The team stores and
// matches the keys; their meaning is the creating stage's.
struct TEAM_FUTURE_FIXTURE {
    static constexpr RECORD_CLASS_SPEC spec{.pool_name = "TEAM_FUTURE_FIXTURE", .first_page = 64, .later_pages = 64};
    void* context = nullptr;  // the stage's, never dereferenced here
    void* fixture = nullptr;
    DATABASE_RECORD* team = nullptr;
    cvdate::VH_DATE date;
    int32_t competition_index = -1;  // competition table index
    uint8_t stage_key = 0;
    uint8_t round_key = 255;  // 255: any
    uint8_t extra_byte = 0;
    uint8_t kind_key = 255;
    int32_t extra_value = 0;
};

TEAM_FUTURE_FIXTURE* allocate_team_future_fixture();
// Null is ignored; the pool is made on first use.
void free_team_future_fixture(TEAM_FUTURE_FIXTURE* entry);

// Owns its fixture object and future-fixture entry only while its
// ownership flag is set; its clean-up always clears the three links. It is
// bound to a scheduled fixture, to a copy of a team's future-fixture entry,
// or to nothing.
class FIXTURE_RECORD final : public RECORD_CLASS<FIXTURE_RECORD, DATABASE_RECORD> {
public:
    static constexpr RECORD_CLASS_SPEC spec{
        .pool_name = "FIXTURE_RECORD", .first_page = 64, .later_pages = 64, .record_type = RECORD_TYPE_FIXTURE_RECORD};
    ~FIXTURE_RECORD() override { clean_up(); }
    void clean_up();

    // Releases what it owns, then holds the fixture (owned; none unbinds).
    void bind_fixture(ATTACHED_FIXTURE* owned_fixture);
    // Releases what it owns, then holds the entry (owned) of the team.
    void bind_future_fixture(TEAM_FUTURE_FIXTURE* owned_entry, DATABASE_RECORD* team);
    // The bound fixture's date, else the future-fixture entry's; 1 January
    // 1900 when unbound.
    cvdate::VH_DATE get_date() const;
    // The bound fixture is played.
    bool is_played() const { return fixture && fixture->is_result(); }
    // The record's team is one of the bound fixture's two, or the team of
    // its future-fixture entry.
    bool involves_team(const DATABASE_RECORD* team) const;

    ATTACHED_FIXTURE* fixture = nullptr;
    TEAM_FUTURE_FIXTURE* future_fixture = nullptr;
    void* further_link = nullptr;  // never owned
    uint8_t owns_links = 0;
};

}  // namespace db
