#pragma once
// How records name records: the record key (which record, across database
// files), the record reference (which record of the loaded database, by type
// and table index, with an optional context value) and the typed-value forms
// that carry either inside property records.
#include <cstdint>

#include "generic/dates/four_char_code.h"
#include "generic/object/typed_value.h"
#include "generic/streams/stream.h"

namespace db {

using vhcore::FOUR_CHAR_CODE;

class DATABASE_RECORD;

// Record type bytes: the top byte of every reference, and the codes by which
// the database finds a table. Codes 10, 11, 13, 15-17, 20 and 40 are unused;
// the history, stadium-change and start-data codes name tables only (their
// records answer -1).
enum RECORD_TYPE : int32_t {
    RECORD_TYPE_NONE = -1,
    RECORD_TYPE_AWARD = 0,
    RECORD_TYPE_PERSON = 1,
    RECORD_TYPE_CITY = 2,
    RECORD_TYPE_CLUB = 3,
    RECORD_TYPE_RGB_COLOUR = 4,
    RECORD_TYPE_CONTINENT = 5,
    RECORD_TYPE_INJURY = 6,
    RECORD_TYPE_MEDIA_SOURCE = 7,
    RECORD_TYPE_LANGUAGE = 8,
    RECORD_TYPE_NATION = 9,
    RECORD_TYPE_STARTING_AWARD_HISTORY = 12,
    RECORD_TYPE_PLAYING_HISTORY = 14,
    RECORD_TYPE_DERBY = 18,
    RECORD_TYPE_REGION = 19,
    RECORD_TYPE_STADIUM = 21,
    RECORD_TYPE_STADIUM_CHANGE = 22,
    RECORD_TYPE_STAGE_NAME = 23,
    RECORD_TYPE_TEAM = 24,
    RECORD_TYPE_COMP = 25,
    RECORD_TYPE_COMP_HISTORY = 26,
    RECORD_TYPE_WEATHER = 27,
    RECORD_TYPE_REMOVED_RECORD = 28,
    RECORD_TYPE_STARTING_LOAN = 29,
    RECORD_TYPE_STARTING_INJURY = 30,
    RECORD_TYPE_STARTING_CONFIDENCE = 31,
    RECORD_TYPE_STARTING_FUTURE_TRANSFER = 32,
    RECORD_TYPE_STARTING_CLUB_DEBT = 33,
    RECORD_TYPE_STARTING_TEAM_CUP_HISTORY = 34,
    RECORD_TYPE_PLAYER_TYPE = 35,
    RECORD_TYPE_STARTING_MANAGER_HOF = 36,
    RECORD_TYPE_STARTING_TEAM_LEAGUE_HISTORY = 37,
    RECORD_TYPE_STARTING_BAN = 38,
    RECORD_TYPE_STARTING_AVERAGE_POINTS = 39,
    RECORD_TYPE_CURRENCY = 41,
    RECORD_TYPE_STARTING_RETIREMENT = 42,
    RECORD_TYPE_STARTING_MONTHLY_INSTALLMENT = 43,
    RECORD_TYPE_NON_PLAYING_HISTORY = 44,
    RECORD_TYPE_STARTING_RECORD = 45,
    RECORD_TYPE_STARTING_DRAFT_TRANSFER = 46,
    RECORD_TYPE_LOCAL_REGION = 47,
    RECORD_TYPE_STARTING_RECORD_SECOND = 48,
    RECORD_TYPE_STARTING_PERSON_HISTORY = 49,
    RECORD_TYPE_STARTING_MLS_TRADED_SLOT = 50,
    RECORD_TYPE_STARTING_MLS_GENERAL_ALLOCATION_MONEY = 51,
    RECORD_TYPE_STARTING_PLAYER_HAPPINESS = 52,
    RECORD_TYPE_FIXTURE_RECORD = 53,
    RECORD_TYPE_GAME_DATABASE_RECORD = 54,
    RECORD_TYPE_APP_DATABASE_RECORD = 55,
    RECORD_TYPE_AGREEMENT = 56,
    RECORD_TYPE_FIXTURE_NAME = 57,
    RECORD_TYPE_STARTING_WEEKLY_WAGE_CONTRIBUTION = 58,
    RECORD_TYPE_STARTING_MEDIA_EXPECTATIONS = 59,
    RECORD_TYPE_STARTING_MLS_TARGETED_ALLOCATION_MONEY = 60,
    RECORD_TYPE_STARTING_SERIE_A_FREED_NON_EU_SLOT = 61,
    RECORD_TYPE_STARTING_RESERVE_TEAM = 62,
    RECORD_TYPE_STARTING_SERIE_A_NON_EU_SLOTS_NUMBER = 63,
    RECORD_TYPE_STARTING_CLUB_STAFF_JOB_STATUS = 64,
    RECORD_TYPE_STARTING_NEWGEN_PARAMETER = 65,
    RECORD_TYPE_STARTING_CLUB_TRANSFER_PREFERENCE = 66,
    RECORD_TYPE_STARTING_NEWGEN_PARAMETER_2 = 67,
    RECORD_TYPE_STARTING_NEWGEN_PARAMETER_3 = 68,
    RECORD_TYPE_STARTING_NEWGEN_PARAMETER_4 = 69,
    RECORD_TYPE_STARTING_VISION_OBJECTIVE = 70,
    RECORD_TYPE_LAST = 70,
};

// The code under which a record type travels in typed values; 0 for types
// that have none.
FOUR_CHAR_CODE record_type_to_code(int32_t record_type);
// The codes accepted when a key is read from a record value: those of
// record_type_to_code and 'curr'.
bool is_record_type_code(FOUR_CHAR_CODE code);

// ---- keys

struct RECORD_KEY {
    int32_t unique_id = -1;
    int32_t random_id = -1;
    bool operator==(const RECORD_KEY&) const = default;
};

inline constexpr RECORD_KEY NO_RECORD_KEY{-1, -1};

// The unique id sign-extended, OR the random id shifted left by 32.
int64_t record_key_to_int64(RECORD_KEY key);
// Low 32 bits the unique id, high 32 bits the random id.
RECORD_KEY record_key_from_int64(int64_t value);

// Eight bytes: unique id, random id. A stored random id of 0 reads as the
// unique id. Both answer whether the stream is still good.
bool read_record_key(RECORD_KEY& key, vhcore::INPUT_STREAM& stream);
bool write_record_key_fields(RECORD_KEY key, vhcore::OUTPUT_STREAM& stream);

// ---- references

inline constexpr uint32_t NO_RECORD_REFERENCE_VALUE = 0xFF7FFFFF;
inline constexpr uint32_t REFERENCE_INDEX_MASK = 0x7FFFFF;
// Set only in the stream form: a context value follows.
inline constexpr uint32_t REFERENCE_CONTEXT_FLAG = 0x800000;

// (index AND 0x7fffff) OR (type << 24); no-record only when both are -1.
uint32_t make_record_reference(int32_t record_type, int32_t table_index);

struct RECORD_REFERENCE {
    RECORD_REFERENCE() = default;
    explicit RECORD_REFERENCE(uint32_t packed_value) : packed(packed_value) {}
    RECORD_REFERENCE(uint32_t packed_value, const vhcore::TYPED_VALUE& context_value)
        : packed(packed_value), context(context_value) {}

    // The signed type byte (-1: no record) and the 23-bit table index.
    int32_t get_type() const { return static_cast<int8_t>(packed >> 24); }
    int32_t get_index() const { return static_cast<int32_t>(packed & REFERENCE_INDEX_MASK); }
    bool is_none() const { return packed == NO_RECORD_REFERENCE_VALUE; }

    // Version byte 1, the packed value with bit 23 set when a context
    // follows, then the context as one typed value. False at the first
    // stream error; a read then keeps what it read so far.
    bool write(vhcore::OUTPUT_STREAM& stream) const;
    bool read(vhcore::INPUT_STREAM& stream);

    // Equal packed values; for fixtures the contexts must agree as well.
    static bool equals(const RECORD_REFERENCE& a, const RECORD_REFERENCE& b);

    uint32_t packed = NO_RECORD_REFERENCE_VALUE;
    vhcore::TYPED_VALUE context;
};

const RECORD_REFERENCE& no_record_reference();

// ---- typed values

// The key a value names: an int64 is the packed key, a record is searched
// for record-type codes (then its 'dref'), another number fitting 32 bits
// is a unique id with random id 0. {-1, -1} for anything else.
RECORD_KEY typed_value_get_record_key(const vhcore::TYPED_VALUE& value, FOUR_CHAR_CODE code);
RECORD_KEY typed_value_to_record_key(const vhcore::TYPED_VALUE& value);
// A unique id below 0 makes `out` null; otherwise {code: int64 key}. True.
bool typed_value_set_record_key(RECORD_KEY key, FOUR_CHAR_CODE code, vhcore::TYPED_VALUE& out);
bool typed_value_set_record(const DATABASE_RECORD* record, FOUR_CHAR_CODE code, vhcore::TYPED_VALUE& out);
RECORD_KEY get_record_key_of(const DATABASE_RECORD* record);

// {'dref': packed as int, 'dcnt': context when it is not null}.
void record_reference_to_typed_value(const RECORD_REFERENCE& reference, vhcore::TYPED_VALUE& out);
vhcore::TYPED_VALUE record_reference_value(const RECORD_REFERENCE& reference);
// The record's reference value (the no-record reference for null), without a
// context; the previous content of `out` is released.
void record_to_typed_value(const DATABASE_RECORD* record, vhcore::TYPED_VALUE& out);
// The reference of a value's 'dref' entry (numbers, decimal text, a nested
// record); the no-record reference for anything else.
void typed_value_get_record_reference(const vhcore::TYPED_VALUE& value, RECORD_REFERENCE& out);

// A colour value as a 32-bit colour, by the data version of the change being
// applied (versions up to 3024 stored their colours in the old byte order).
uint32_t typed_value_to_colour(const vhcore::TYPED_VALUE& value);

// Game-date contexts of fixture references: the day part (year and day of
// the year, kick-off slot dropped) of a game-date value; false for others.
bool game_date_day_part(const vhcore::TYPED_VALUE& value, uint32_t& day_part);

}  // namespace db
