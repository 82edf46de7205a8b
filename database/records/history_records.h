#pragma once
// Playing and non-playing history records: the entries of a person's
// careers as a player and as staff. The entry form that history lists and
// their files hold is complete. As a table record (the people database's
// history entries) an entry streams its header, its person's table index
// (i32) and its entry form in the newest layout; the history classes'
// owners complete that form.
#include <cstdint>

#include "database/records/database_record.h"
#include "database/records/record_field.h"
#include "database/records/record_pool.h"
#include "generic/dates/game/game_date.h"

namespace db {

class TEAM_BASE;

// The node version this program writes history entries in.
inline constexpr uint16_t CURRENT_HISTORY_NODE_VERSION = 3;

// The entry form of a playing history: u16 year, u16 second year, u8 flags,
// u8 'apps', u8 'gols', i32 'cash', key 'clid', key 'divi', u8 'yror'; from
// data version 2 the dates 'join' and 'leav', from version 3 a third date.
// 40 bytes at version 3.
class PLAYING_HISTORY final : public RECORD_CLASS<PLAYING_HISTORY, DATABASE_RECORD> {
public:
    static constexpr RECORD_CLASS_SPEC spec{.pool_name = "PLAYING_HISTORY", .first_page = 128, .later_pages = 128};
    static constexpr int32_t ENTRY_SIZE = 40;
    // The size of an entry (a list file's record) of a node version: 28
    // bytes for 0 and 1, 36 for 2, 40 from 3.
    static int32_t entry_size(uint16_t node_version);
    // Flag bits: 'onln', 'ytht', and the three bits of 'hsfl'.
    static constexpr uint8_t ON_LOAN = 0x01;
    static constexpr uint8_t YOUTH_TEAM = 0x02;
    static constexpr uint8_t HISTORY_FLAGS_MASK = 0x1C;
    static constexpr uint8_t UNKNOWN_COUNT = 255;  // 'apps' and 'gols' not known

    // Every field and the record header, as they are.
    void copy_entry(const PLAYING_HISTORY& source);
    // False at the first failed field; the fields not reached keep their
    // values. The team is looked up by its key afterwards.
    bool read_entry(vhcore::INPUT_STREAM& stream, uint16_t data_version);
    // Always the newest form.
    bool write_entry(vhcore::OUTPUT_STREAM& stream) const;
    bool read_from_stream(vhcore::INPUT_STREAM& stream, const RECORD_READ_ARGUMENTS& arguments) override;
    bool write_to_stream(vhcore::OUTPUT_STREAM& stream) const override;
    bool resolve_record_references(DATABASE_BASE& database, bool server, uint8_t status) override;
    // 'clid' and 'divi' take a key (a unique id will do) and keep {-1, -1}
    // when it names no record; 'year', 'apps' and 'gols' take a number (an
    // empty text counts as no value: the year stays, a count is unknown).
    // Other codes go to the record base.
    bool set_property(FOUR_CHAR_CODE code, const vhcore::TYPED_VALUE& value) override;

    RECORD_FIELD person;  // a stored person-table index until resolved
    uint16_t year = 1900;
    uint16_t second_year = 1900;
    uint8_t flags = 0;
    uint8_t appearances = 0;  // 'apps'
    uint8_t goals = 0;        // 'gols'
    // 'cash': negative means no fee; below -1 other than -4, the code of
    // the 'info' text.
    int32_t fee = -1;
    RECORD_KEY team_key = NO_RECORD_KEY;      // 'clid'
    RECORD_KEY division_key = NO_RECORD_KEY;  // 'divi'
    uint8_t year_order = 0;                   // 'yror'
    cvdate::VH_DATE join_date;                // 'join'
    cvdate::VH_DATE leave_date;               // 'leav'
    cvdate::VH_DATE third_date;
    TEAM_BASE* team = nullptr;  // found by the team key after reading
};

// The entry form of a non-playing history: i32 team id, dates 'join' and
// 'left', from data version 3 a third date, u8, 'tjob' (u8 below version 2,
// else u16), u8. 20 bytes at version 3.
class NON_PLAYING_HISTORY final : public RECORD_CLASS<NON_PLAYING_HISTORY, DATABASE_RECORD> {
public:
    static constexpr RECORD_CLASS_SPEC spec{
        .pool_name = "NON_PLAYING_HISTORY", .first_page = 128, .later_pages = 128};
    static constexpr int32_t ENTRY_SIZE = 20;
    // 15 bytes for node versions 0 and 1, 20 from 2. Version 2 stores 16
    // bytes of fields in its 20: a reader skips the rest.
    static int32_t entry_size(uint16_t node_version);

    void copy_entry(const NON_PLAYING_HISTORY& source);
    bool read_entry(vhcore::INPUT_STREAM& stream, uint16_t data_version);
    bool write_entry(vhcore::OUTPUT_STREAM& stream) const;
    bool read_from_stream(vhcore::INPUT_STREAM& stream, const RECORD_READ_ARGUMENTS& arguments) override;
    bool write_to_stream(vhcore::OUTPUT_STREAM& stream) const override;
    bool resolve_record_references(DATABASE_BASE& database, bool server, uint8_t status) override;

    RECORD_FIELD person;  // a stored person-table index until resolved
    int32_t team_id = -1;
    cvdate::VH_DATE join_date;  // 'join'
    cvdate::VH_DATE left_date;  // 'left'
    cvdate::VH_DATE third_date;
    uint8_t first_byte = 1;
    uint16_t job = 11;  // 'tjob'
    uint8_t last_byte = 0;  // the order of entries of one period
    TEAM_BASE* team = nullptr;  // 'team': found by the team id after reading
};

// The record's memory back to its pool (made on first use); null is ignored.
inline void free_playing_history(PLAYING_HISTORY* record) { free_to_pool(record); }
inline void free_non_playing_history(NON_PLAYING_HISTORY* record) { free_to_pool(record); }

// Playing history order (a before b): by person, then by join date when
// both years and join dates are set and differ, else by year, else by year
// order.
bool compare_playing_history(const PLAYING_HISTORY& a, const PLAYING_HISTORY& b);
// Non-playing history order: by person; a period that ends on or before the
// other's start comes first; otherwise by order byte, join date, then leave
// date (an unset leave date last).
bool compare_non_playing_history(const NON_PLAYING_HISTORY& a, const NON_PLAYING_HISTORY& b);

}  // namespace db
