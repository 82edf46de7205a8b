#pragma once
// The info records of clubs and nations: one class per info type code
// (0-61, 11 unused), made by db::create_transfer_info with the class's
// initial state. Each pooled class has its own pool, named like the class,
// made on first use; five classes live on the general heap.
//
// Classes whose stream form belongs to a later owner are shells: they hold
// their initial state and their read and write answer false, so an owner's
// list stops at them instead of losing its place in the stream.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "database/records/record_pool.h"
#include "database/records/record_reference.h"
#include "database/records/team_records.h"
#include "database/records/transfer_info.h"
#include "database/services/competition_bonus.h"
#include "generic/dates/game/game_date.h"
#include "generic/object/property_record.h"

namespace db {

// Loan and movement limits (and the registered-players list) count against
// the transfer rules' movement limits.
constexpr bool is_movement_limit_code(uint8_t code) {
    switch (code) {
        case 0: case 2: case 13: case 14: case 18: case 19: case 20: case 21: case 42: case 46: case 54: case 56:
        case 58:
            return true;
        default:
            return false;
    }
}

// The common part of every info class: its type code, the default of the
// owner test, and a destroy that gives the memory back to the class's own
// pool (or the heap).
template <class T, class BASE, uint8_t CODE, bool OWNER_TEST>
class INFO_CLASS : public BASE {
public:
    static constexpr uint8_t INFO_TYPE = CODE;
    static T* create() { return allocate_record<T>(); }

    TRANSFER_INFO* destroy(int32_t free_flag) override {
        T* self = static_cast<T*>(this);
        TRANSFER_INFO* result = self;
        self->clean_up();
        if (free_flag) free_to_pool<T>(self);
        return result;
    }
    uint8_t get_info_type() const override { return CODE; }
    bool applies_to_owner(const TEAM_CONTAINER*) const override { return OWNER_TEST; }
    bool is_movement_limit() const override { return is_movement_limit_code(CODE); }
    bool is_obsolete_for(const CLUB*) const override { return CODE == 1; }
    // What a class releases before its memory goes back; classes with owned
    // blocks hide it with their own.
    void clean_up() {}
};

// A class whose stream form comes with its later owner.
template <class T, class BASE, uint8_t CODE, bool OWNER_TEST>
class INFO_SHELL : public INFO_CLASS<T, BASE, CODE, OWNER_TEST> {
public:
    bool read(vhcore::INPUT_STREAM&) override { return false; }
    bool write(vhcore::OUTPUT_STREAM&) const override { return false; }
};

// A club reference of an info: the club, or after reading and until
// resolve_references the table index it was stored as (-1 for none).
struct INFO_CLUB_LINK {
    TEAM_CONTAINER* club = nullptr;
    int32_t stored_index = -1;

    // The club's table index, or the stored index while unresolved.
    int32_t index_to_write() const { return club ? club->table_index : stored_index; }
    // The club at the stored index of the club table; true when there is one.
    bool resolve();
    bool refers_to_removed_club() const { return club && club->table_index < 0; }
};

// ---- the members specified with the family

// Code 3. Stream: person key, i32 value, date, flags byte. Streams of
// database versions below 3049 hold one byte for flag bit 0 (value 1) and,
// from 3048, a second one for flag bit 4 (value 0x10).
class FAILED_CONTRACT_NEGOTIATION_INFO final
    : public INFO_CLASS<FAILED_CONTRACT_NEGOTIATION_INFO, TRANSFER_INFO, 3, true> {
public:
    static constexpr RECORD_CLASS_SPEC spec{
        .pool_name = "FAILED_CONTRACT_NEGOTIATION_INFO", .first_page = 128, .later_pages = 128};

    bool read(vhcore::INPUT_STREAM& stream) override;
    bool write(vhcore::OUTPUT_STREAM& stream) const override;
    // False only when the container's first team has a human manager.
    bool applies_to_owner(const TEAM_CONTAINER* owner) const override;
    // The person is gone or is no player.
    bool is_obsolete_for(const CLUB* club) const override;
    // The person exists.
    bool is_valid() const override;

    RECORD_KEY person = NO_RECORD_KEY;
    int32_t value = -1;
    cvdate::VH_DATE date;
    uint8_t flags = 0;
};

// Code 4: 'CBiP' the person, 'CBiC' the club, the bonus's own codes.
// Stream: person key, the bonus, club index.
class COMPETITION_BONUS_INFO final : public INFO_CLASS<COMPETITION_BONUS_INFO, TRANSFER_INFO, 4, false> {
public:
    static constexpr RECORD_CLASS_SPEC spec{
        .pool_name = "COMPETITION_BONUS_INFO", .first_page = 128, .later_pages = 128};

    bool get_property(vhcore::FOUR_CHAR_CODE code, vhcore::TYPED_VALUE& out) const override;
    bool set_property(vhcore::FOUR_CHAR_CODE code, const vhcore::TYPED_VALUE& value) override;
    bool read(vhcore::INPUT_STREAM& stream) override;
    bool resolve_references(uint32_t flags) override;
    bool write(vhcore::OUTPUT_STREAM& stream) const override;
    bool refers_to_removed_club() const override { return club.refers_to_removed_club(); }
    // The person exists, and the bonus date is unset or still to come.
    bool is_valid() const override;
    bool is_obsolete_for(const CLUB* club) const override;
    static void append_property_codes(vhcore::TYPED_LIST& out);

    RECORD_KEY person = NO_RECORD_KEY;  // 'CBiP'
    COMPETITION_BONUS bonus;
    INFO_CLUB_LINK club;  // 'CBiC'
};

// Code 5, as far as its properties go: 'play', 'club', 'perc'.
class NEXT_SALE_PERCENTAGE_INFO final : public INFO_SHELL<NEXT_SALE_PERCENTAGE_INFO, TRANSFER_INFO, 5, false> {
public:
    static constexpr RECORD_CLASS_SPEC spec{
        .pool_name = "NEXT_SALE_PERCENTAGE_INFO", .first_page = 256, .later_pages = 256};

    bool get_property(vhcore::FOUR_CHAR_CODE code, vhcore::TYPED_VALUE& out) const override;
    bool set_property(vhcore::FOUR_CHAR_CODE code, const vhcore::TYPED_VALUE& value) override;
    static void append_property_codes(vhcore::TYPED_LIST& out);

    RECORD_KEY person = NO_RECORD_KEY;  // 'play'
    INFO_CLUB_LINK club;                // 'club'
    int32_t first_value = 0;            // the amount of a clause made from start data
    int32_t second_value = 0;
    uint8_t first_byte = 0;  // the clause's kind
    int8_t percentage = 0;   // 'perc'
    uint8_t third_byte = 0;
    uint8_t fourth_byte = 0;
};

// Code 7: 'bbsd', 'bbed', 'play', 'cash', 'club'. Stream: person key,
// amount, club index, start date, end date.
class PLAYER_BUY_BACK_INFO final : public INFO_CLASS<PLAYER_BUY_BACK_INFO, TRANSFER_INFO, 7, false> {
public:
    static constexpr RECORD_CLASS_SPEC spec{
        .pool_name = "PLAYER_BUY_BACK_INFO", .first_page = 128, .later_pages = 128};

    bool get_property(vhcore::FOUR_CHAR_CODE code, vhcore::TYPED_VALUE& out) const override;
    bool set_property(vhcore::FOUR_CHAR_CODE code, const vhcore::TYPED_VALUE& value) override;
    bool read(vhcore::INPUT_STREAM& stream) override;
    bool resolve_references(uint32_t flags) override;
    bool write(vhcore::OUTPUT_STREAM& stream) const override;
    bool is_buy_back() const override { return true; }
    bool refers_to_removed_club() const override { return club.refers_to_removed_club(); }
    bool is_obsolete_for(const CLUB* club) const override;
    bool is_valid() const override;
    static void append_property_codes(vhcore::TYPED_LIST& out);

    cvdate::VH_DATE start_date;         // 'bbsd'
    cvdate::VH_DATE end_date;           // 'bbed'
    RECORD_KEY person = NO_RECORD_KEY;  // 'play'
    int32_t amount = 0;                 // 'cash'
    INFO_CLUB_LINK club;                // 'club'
};

// The rule set and the totals table of a squad-selection rule; their forms
// belong to the rule helpers.
struct SQUAD_SELECTION_RULE_SET {};
struct SQUAD_SELECTION_TOTALS {};

// Code 22. Stream: the rule set, the totals, two bytes, the date, the first
// key; the first two come with the rule helpers, so it reads and writes
// false until then.
class TEAM_DIVISION_SQUAD_SELECTION_TOTAL_VALUES_INFO final
    : public INFO_SHELL<TEAM_DIVISION_SQUAD_SELECTION_TOTAL_VALUES_INFO, TRANSFER_INFO, 22, false> {
public:
    static constexpr RECORD_CLASS_SPEC spec{
        .pool_name = "TEAM_DIVISION_SQUAD_SELECTION_TOTAL_VALUES_INFO", .first_page = 256, .later_pages = 256};

    int32_t get_first_key() const override { return first_key; }
    void set_first_key(int32_t key) override { first_key = key; }
    void clean_up() {
        rule_set.reset();
        totals.reset();
    }

    std::unique_ptr<SQUAD_SELECTION_RULE_SET> rule_set = std::make_unique<SQUAD_SELECTION_RULE_SET>();
    std::unique_ptr<SQUAD_SELECTION_TOTALS> totals = std::make_unique<SQUAD_SELECTION_TOTALS>();
    int32_t first_key = 0;
    cvdate::VH_DATE date;
    uint8_t first_value = 0;
    uint8_t second_value = 0;
};

// Code 23. Stream: i32, i16, two bytes.
class RELEASED_PLAYER_WAGES final : public INFO_CLASS<RELEASED_PLAYER_WAGES, TRANSFER_INFO, 23, true> {
public:
    static constexpr RECORD_CLASS_SPEC spec{.pool_name = "RELEASED_PLAYER_WAGES", .first_page = 64, .later_pages = 64};

    bool read(vhcore::INPUT_STREAM& stream) override;
    bool write(vhcore::OUTPUT_STREAM& stream) const override;

    int32_t value = 0;
    int16_t wages = -1;
    uint8_t first_byte = 0;
    uint8_t second_byte = 0;
};

// Code 24; its first key is its club's unique id. Stream: byte 1 (read and
// ignored), club index, date, two bytes.
class MLS_SLOTS_INFO final : public INFO_CLASS<MLS_SLOTS_INFO, TRANSFER_INFO, 24, false> {
public:
    static constexpr RECORD_CLASS_SPEC spec{.pool_name = "MLS_SLOTS_INFO", .first_page = 16, .later_pages = 16};

    bool read(vhcore::INPUT_STREAM& stream) override;
    bool resolve_references(uint32_t flags) override;
    bool write(vhcore::OUTPUT_STREAM& stream) const override;
    int32_t get_first_key() const override { return club.club ? club.club->unique_id : -1; }
    // A club found by the id replaces the club; otherwise it stays.
    void set_first_key(int32_t key) override;
    bool refers_to_removed_club() const override { return club.refers_to_removed_club(); }
    bool is_valid() const override { return club.club != nullptr; }

    INFO_CLUB_LINK club;
    cvdate::VH_DATE date;
    uint8_t first_value = 0;
    uint8_t second_value = 0;
};

// Codes 26, 29 and 41 share one form: one i32.
template <class T, uint8_t CODE, bool OWNER_TEST>
class SINGLE_VALUE_INFO : public INFO_CLASS<T, TRANSFER_INFO, CODE, OWNER_TEST> {
public:
    bool read(vhcore::INPUT_STREAM& stream) override;
    bool write(vhcore::OUTPUT_STREAM& stream) const override;

    int32_t value = 0;
};

class START_OF_SEASON_SETTINGS_INFO final : public SINGLE_VALUE_INFO<START_OF_SEASON_SETTINGS_INFO, 26, true> {
public:
    static constexpr RECORD_CLASS_SPEC spec{
        .pool_name = "START_OF_SEASON_SETTINGS_INFO", .first_page = 1024, .later_pages = 1024};
};

class BOARD_REQUEST_DATA_INFO final : public SINGLE_VALUE_INFO<BOARD_REQUEST_DATA_INFO, 29, false> {
public:
    static constexpr RECORD_CLASS_SPEC spec{.pool_name = "BOARD_REQUEST_DATA_INFO", .first_page = 64, .later_pages = 64};
};

class PLAYERS_USED_IN_MATCHES_INFO final : public SINGLE_VALUE_INFO<PLAYERS_USED_IN_MATCHES_INFO, 41, false> {
public:
    static constexpr RECORD_CLASS_SPEC spec{
        .pool_name = "PLAYERS_USED_IN_MATCHES_INFO", .first_page = 32, .later_pages = 32};
};

// Code 27. Stream: one byte.
class PROCESS_BANKRUPT_CLUB_NEXT_SEASON_INFO final
    : public INFO_CLASS<PROCESS_BANKRUPT_CLUB_NEXT_SEASON_INFO, TRANSFER_INFO, 27, false> {
public:
    static constexpr RECORD_CLASS_SPEC spec{
        .pool_name = "PROCESS_BANKRUPT_CLUB_NEXT_SEASON_INFO", .first_page = 16, .later_pages = 16};

    bool read(vhcore::INPUT_STREAM& stream) override;
    bool write(vhcore::OUTPUT_STREAM& stream) const override;

    uint8_t value = 0;
};

// Code 36. Stream: two bytes.
class CLUB_FFP_SANCTION_INFO final : public INFO_CLASS<CLUB_FFP_SANCTION_INFO, TRANSFER_INFO, 36, false> {
public:
    static constexpr RECORD_CLASS_SPEC spec{.pool_name = "CLUB_FFP_SANCTION_INFO", .first_page = 16, .later_pages = 16};

    bool read(vhcore::INPUT_STREAM& stream) override;
    bool write(vhcore::OUTPUT_STREAM& stream) const override;

    uint8_t first_value = 5;
    uint8_t second_value = 10;
};

// ---- shells: the initial state of the factory

// A list whose element type comes with the class's own form.
using INFO_LIST = std::vector<int32_t>;

class MAX_PLAYERS_ON_LOAN_IN_SEASON_INFO : public INFO_SHELL<MAX_PLAYERS_ON_LOAN_IN_SEASON_INFO, TRANSFER_INFO, 0, false> {
public:
    static constexpr RECORD_CLASS_SPEC spec{
        .pool_name = "MAX_PLAYERS_ON_LOAN_IN_SEASON_INFO", .first_page = 256, .later_pages = 256};
    int32_t first_value = 0;
    int32_t second_value = 0;
};

class LEGACY_NUMBER_OF_MATURE_AGE_ROOKIE_PLAYERS_ALLOWED_INFO final
    : public INFO_SHELL<LEGACY_NUMBER_OF_MATURE_AGE_ROOKIE_PLAYERS_ALLOWED_INFO, TRANSFER_INFO, 1, true> {
public:
    static constexpr RECORD_CLASS_SPEC spec{
        .pool_name = "LEGACY_NUMBER_OF_MATURE_AGE_ROOKIE_PLAYERS_ALLOWED_INFO", .first_page = 16, .later_pages = 16};
};

#define DB_LOAN_LIMIT_INFO(CLASS, CODE, PAGE)                                                     \
    class CLASS final : public INFO_SHELL<CLASS, MAX_PLAYERS_ON_LOAN_IN_SEASON_INFO, CODE, false> { \
    public:                                                                                       \
        static constexpr RECORD_CLASS_SPEC spec{.pool_name = #CLASS, .first_page = PAGE, .later_pages = PAGE}; \
    }

DB_LOAN_LIMIT_INFO(MAX_OVER_21_PLAYERS_ON_LOAN_IN_SEASON_INFO, 2, 128);
DB_LOAN_LIMIT_INFO(MAX_PLAYERS_ON_SHORT_TERM_LOAN_IN_SEASON_INFO, 13, 128);
DB_LOAN_LIMIT_INFO(MAX_PLAYERS_ON_LONG_TERM_LOAN_IN_SEASON_INFO, 14, 128);
DB_LOAN_LIMIT_INFO(MAX_OVER_23_PLAYERS_ON_LOAN_IN_SEASON_INFO, 19, 128);
DB_LOAN_LIMIT_INFO(MAX_UNDER_23_PLAYERS_ON_LOAN_IN_SEASON_INFO, 20, 128);

#undef DB_LOAN_LIMIT_INFO

class APPEARANCE_MONEY_INFO : public INFO_SHELL<APPEARANCE_MONEY_INFO, TRANSFER_INFO, 6, false> {
public:
    static constexpr RECORD_CLASS_SPEC spec{.pool_name = "APPEARANCE_MONEY_INFO", .first_page = 256, .later_pages = 256};
    RECORD_KEY person = NO_RECORD_KEY;
};

class EPPP_APPEARANCE_MONEY_INFO final : public INFO_SHELL<EPPP_APPEARANCE_MONEY_INFO, APPEARANCE_MONEY_INFO, 37, false> {
public:
    static constexpr RECORD_CLASS_SPEC spec{
        .pool_name = "EPPP_APPEARANCE_MONEY_INFO", .first_page = 16, .later_pages = 16};
    int32_t first_value = 0;
    int32_t second_value = 0;
};

class NUMBER_OF_NON_EU_PLAYERS_SIGNED_FROM_ABROAD_PER_SEASON_INFO final
    : public INFO_SHELL<NUMBER_OF_NON_EU_PLAYERS_SIGNED_FROM_ABROAD_PER_SEASON_INFO, TRANSFER_INFO, 8, true> {
public:
    static constexpr RECORD_CLASS_SPEC spec{.pool_name = "NUMBER_OF_NON_EU_PLAYERS_SIGNED_FROM_ABROAD_PER_SEASON_INFO",
                                            .first_page = 16,
                                            .later_pages = 16};
    INFO_LIST entries;
    uint8_t byte_value = 255;
    int32_t value = 0;
};

class STARTING_PLAYER_RECORD_INFO final : public INFO_SHELL<STARTING_PLAYER_RECORD_INFO, TRANSFER_INFO, 9, false> {
public:
    static constexpr RECORD_CLASS_SPEC spec{.pool_name = "STARTING_PLAYER_RECORD_INFO",
                                            .first_page = 8192,
                                            .later_pages = 8192,
                                            .frees_pages_when_empty = true};
    int64_t first_value = -1;  // a record key: none
    int64_t second_value = -1;
    int32_t third_value = 0;
    int32_t fourth_value = 0;
};

class ARRANGED_FRIENDLY_INFO final : public INFO_SHELL<ARRANGED_FRIENDLY_INFO, TRANSFER_INFO, 10, false> {
public:
    static constexpr RECORD_CLASS_SPEC spec{.pool_name = "ARRANGED_FRIENDLY_INFO", .first_page = 256, .later_pages = 256};
    int32_t value = -1;
    cvdate::VH_DATE date;
    DATABASE_RECORD* record = nullptr;
    int16_t count = 0;
};

class ITALIAN_CLUB_PLAYERS_THAT_CAN_BE_REPLACED_IN_SQUAD_INFO final
    : public INFO_SHELL<ITALIAN_CLUB_PLAYERS_THAT_CAN_BE_REPLACED_IN_SQUAD_INFO, TRANSFER_INFO, 12, true> {
public:
    static constexpr RECORD_CLASS_SPEC spec{
        .pool_name = "ITALIAN_CLUB_PLAYERS_THAT_CAN_BE_REPLACED_IN_SQUAD_INFO", .first_page = 16, .later_pages = 16};
    int32_t value = 0x0001FFFF;
};

class CLUB_WAIVER_ORDER_INFO final : public INFO_SHELL<CLUB_WAIVER_ORDER_INFO, TRANSFER_INFO, 15, false> {
public:
    static constexpr RECORD_CLASS_SPEC spec{.pool_name = "CLUB_WAIVER_ORDER_INFO", .first_page = 16, .later_pages = 16};
    int32_t first_value = 0;
    int32_t second_value = 0;
};

class CLUB_CUP_POINTS final : public INFO_SHELL<CLUB_CUP_POINTS, TRANSFER_INFO, 16, false> {
public:
    static constexpr RECORD_CLASS_SPEC spec{.pool_name = "CLUB_CUP_POINTS", .first_page = 64, .later_pages = 64};
    INFO_LIST entries;
};

class MAX_TRANSFERS_IN_A_TRANSFER_WINDOW_INFO final
    : public INFO_SHELL<MAX_TRANSFERS_IN_A_TRANSFER_WINDOW_INFO, TRANSFER_INFO, 17, false> {
public:
    static constexpr RECORD_CLASS_SPEC spec{
        .pool_name = "MAX_TRANSFERS_IN_A_TRANSFER_WINDOW_INFO", .first_page = 256, .later_pages = 256};
    int16_t count = 0;
    uint8_t byte_value = 1;
};

class NUMBER_MONTHS_ON_LOAN_TO_A_CLUB_INFO final
    : public INFO_SHELL<NUMBER_MONTHS_ON_LOAN_TO_A_CLUB_INFO, TRANSFER_INFO, 18, false> {
public:
    static constexpr RECORD_CLASS_SPEC spec{
        .pool_name = "NUMBER_MONTHS_ON_LOAN_TO_A_CLUB_INFO", .first_page = 256, .later_pages = 256};
    int32_t first_value = -1;
    int32_t second_value = 0;
};

class MAX_PLAYERS_ON_LOAN_FROM_A_TEAM_INFO
    : public INFO_SHELL<MAX_PLAYERS_ON_LOAN_FROM_A_TEAM_INFO, TRANSFER_INFO, 21, false> {
public:
    static constexpr RECORD_CLASS_SPEC spec{
        .pool_name = "MAX_PLAYERS_ON_LOAN_FROM_A_TEAM_INFO", .first_page = 256, .later_pages = 256};
    int32_t first_value = -1;
    int32_t second_value = 0;
};

class MAX_OVER_23_PLAYERS_ON_LOAN_FROM_A_TEAM_INFO final
    : public INFO_SHELL<MAX_OVER_23_PLAYERS_ON_LOAN_FROM_A_TEAM_INFO, MAX_PLAYERS_ON_LOAN_FROM_A_TEAM_INFO, 56, false> {
public:
    static constexpr RECORD_CLASS_SPEC spec{
        .pool_name = "MAX_OVER_23_PLAYERS_ON_LOAN_FROM_A_TEAM_INFO", .first_page = 128, .later_pages = 128};
};

class MLS_CLUB_INFO final : public INFO_SHELL<MLS_CLUB_INFO, TRANSFER_INFO, 25, false> {
public:
    static constexpr RECORD_CLASS_SPEC spec{.pool_name = "MLS_CLUB_INFO", .first_page = 256, .later_pages = 256};
    // Counted from 1 as the engine counts them: words 10 and 11 start at -1.
    std::array<int32_t, 11> data_words{0, 0, 0, 0, 0, 0, 0, 0, 0, -1, -1};
};

class PLAYERS_ALLOWED_TO_BE_REGISTERED_INFO final
    : public INFO_SHELL<PLAYERS_ALLOWED_TO_BE_REGISTERED_INFO, TRANSFER_INFO, 28, true> {
public:
    static constexpr RECORD_CLASS_SPEC spec{
        .pool_name = "PLAYERS_ALLOWED_TO_BE_REGISTERED_INFO", .first_page = 64, .later_pages = 64};
    INFO_LIST first_list;
    INFO_LIST second_list;
    uint8_t byte_value = 0;
};

class TRIALIST_MATCHES_INFO final : public INFO_SHELL<TRIALIST_MATCHES_INFO, TRANSFER_INFO, 30, true> {
public:
    static constexpr RECORD_CLASS_SPEC spec{.pool_name = "TRIALIST_MATCHES_INFO", .first_page = 16, .later_pages = 16};
    std::map<int32_t, int32_t> matches;
};

// Its first date decides whether an owner keeps it after loading.
class SCOUTED_TEAM_INFO final : public INFO_SHELL<SCOUTED_TEAM_INFO, TRANSFER_INFO, 31, true> {
public:
    static constexpr RECORD_CLASS_SPEC spec{.pool_name = "SCOUTED_TEAM_INFO", .first_page = 128, .later_pages = 128};
    const cvdate::VH_DATE* get_load_date() const override { return &first_date; }
    INFO_LIST first_list;
    INFO_LIST second_list;
    int64_t key_value = -1;
    cvdate::VH_DATE first_date;
    cvdate::VH_DATE second_date;
    cvdate::VH_DATE third_date;
};

class LONG_TERM_INJURED_PLAYERS_THAT_CAN_BE_REPLACED_IN_SQUAD_INFO final
    : public INFO_SHELL<LONG_TERM_INJURED_PLAYERS_THAT_CAN_BE_REPLACED_IN_SQUAD_INFO, TRANSFER_INFO, 32, true> {
public:
    static constexpr RECORD_CLASS_SPEC spec{.pool_name = "LONG_TERM_INJURED_PLAYERS_THAT_CAN_BE_REPLACED_IN_SQUAD_INFO",
                                            .first_page = 16,
                                            .later_pages = 16};
    std::vector<std::array<int32_t, 3>> entries;  // 12-byte entries
};

// From the general heap.
class EXTERNAL_CLUB_INFO final : public INFO_SHELL<EXTERNAL_CLUB_INFO, TRANSFER_INFO, 33, true> {
public:
    static constexpr RECORD_CLASS_SPEC spec{};
    vhcore::TYPED_VALUE value;
};

class RECENT_CLUB_SUCCESS final : public INFO_SHELL<RECENT_CLUB_SUCCESS, TRANSFER_INFO, 34, true> {
public:
    static constexpr RECORD_CLASS_SPEC spec{.pool_name = "RECENT_CLUB_SUCCESS", .first_page = 64, .later_pages = 64};
    cvdate::VH_DATE date;
    int64_t amount = 0;
    uint8_t byte_value = 1;
    int32_t value = 1;
};

class SPECIAL_SEASON_TICKET_PRICE_INFO final
    : public INFO_SHELL<SPECIAL_SEASON_TICKET_PRICE_INFO, TRANSFER_INFO, 35, false> {
public:
    static constexpr RECORD_CLASS_SPEC spec{
        .pool_name = "SPECIAL_SEASON_TICKET_PRICE_INFO", .first_page = 128, .later_pages = 128};
    cvdate::VH_DATE first_date;
    cvdate::VH_DATE second_date;
    int32_t price = 0;
};

// From the general heap.
class TESTIMONIAL_INFO final : public INFO_SHELL<TESTIMONIAL_INFO, TRANSFER_INFO, 38, false> {
public:
    static constexpr RECORD_CLASS_SPEC spec{};
    INFO_LIST entries;
};

class EXTRA_TRANSFER_PAYMENT_INFO final : public INFO_SHELL<EXTRA_TRANSFER_PAYMENT_INFO, TRANSFER_INFO, 39, false> {
public:
    static constexpr RECORD_CLASS_SPEC spec{
        .pool_name = "EXTRA_TRANSFER_PAYMENT_INFO", .first_page = 256, .later_pages = 256};
    INFO_LIST entries;
};

class NUMBER_OF_GUEST_PLAYERS_ALLOWED_INFO final
    : public INFO_SHELL<NUMBER_OF_GUEST_PLAYERS_ALLOWED_INFO, TRANSFER_INFO, 40, true> {
public:
    static constexpr RECORD_CLASS_SPEC spec{
        .pool_name = "NUMBER_OF_GUEST_PLAYERS_ALLOWED_INFO", .first_page = 16, .later_pages = 16};
    uint8_t count = 0;
};

// From the general heap.
class MAX_TRANSFERS_PER_AGE_GROUP_IN_A_SEASON_TRANSFER_INFO final
    : public INFO_SHELL<MAX_TRANSFERS_PER_AGE_GROUP_IN_A_SEASON_TRANSFER_INFO, TRANSFER_INFO, 42, false> {
public:
    static constexpr RECORD_CLASS_SPEC spec{};
    int32_t first_value = 0;
    int32_t second_value = 1;
};

class NUMBER_OF_NON_EU_PLAYERS_SOLD_TO_CLUB_IN_SAME_NATION_INFO final
    : public INFO_SHELL<NUMBER_OF_NON_EU_PLAYERS_SOLD_TO_CLUB_IN_SAME_NATION_INFO, TRANSFER_INFO, 43, false> {
public:
    static constexpr RECORD_CLASS_SPEC spec{
        .pool_name = "NUMBER_OF_NON_EU_PLAYERS_SOLD_TO_CLUB_IN_SAME_NATION_INFO", .first_page = 64, .later_pages = 64};
    INFO_LIST entries;
};

class SQUAD_REWARD_INFO final : public INFO_SHELL<SQUAD_REWARD_INFO, TRANSFER_INFO, 44, false> {
public:
    static constexpr RECORD_CLASS_SPEC spec{.pool_name = "SQUAD_REWARD_INFO", .first_page = 64, .later_pages = 64};
    vhcore::RECORD properties;
};

class PLAYERS_USED_IN_PREVIOUS_MATCHES_INFO final
    : public INFO_SHELL<PLAYERS_USED_IN_PREVIOUS_MATCHES_INFO, TRANSFER_INFO, 45, true> {
public:
    static constexpr RECORD_CLASS_SPEC spec{
        .pool_name = "PLAYERS_USED_IN_PREVIOUS_MATCHES_INFO", .first_page = 64, .later_pages = 64};
    int32_t get_first_key() const override { return first_key; }
    void set_first_key(int32_t key) override { first_key = key; }
    int32_t first_key = 0;
    INFO_LIST first_list;
    INFO_LIST second_list;
};

class MAX_PLAYERS_OUT_ON_LOAN_IN_SEASON_INFO final
    : public INFO_SHELL<MAX_PLAYERS_OUT_ON_LOAN_IN_SEASON_INFO, TRANSFER_INFO, 46, false> {
public:
    static constexpr RECORD_CLASS_SPEC spec{
        .pool_name = "MAX_PLAYERS_OUT_ON_LOAN_IN_SEASON_INFO", .first_page = 128, .later_pages = 128};
    int32_t first_value = 0;
    int32_t second_value = 0;
};

class NATIONAL_TEAM_SQUAD_SELECTION_MONEY_INFO final
    : public INFO_SHELL<NATIONAL_TEAM_SQUAD_SELECTION_MONEY_INFO, TRANSFER_INFO, 47, false> {
public:
    static constexpr RECORD_CLASS_SPEC spec{
        .pool_name = "NATIONAL_TEAM_SQUAD_SELECTION_MONEY_INFO", .first_page = 64, .later_pages = 64};
    vhcore::RECORD properties;
};

class NATIONAL_PLAYERS_SELECTED_IN_MATCH_SQUAD_MATCHDAY_COUNT_INFO final
    : public INFO_SHELL<NATIONAL_PLAYERS_SELECTED_IN_MATCH_SQUAD_MATCHDAY_COUNT_INFO, TRANSFER_INFO, 48, false> {
public:
    static constexpr RECORD_CLASS_SPEC spec{
        .pool_name = "NATIONAL_PLAYERS_SELECTED_IN_MATCH_SQUAD_MATCHDAY_COUNT_INFO", .first_page = 32, .later_pages = 32};
    int16_t count = 0;
};

// Its own owner test comes with the transfer rules; until then it applies to
// no owner.
class MAX_TRANSFERS_IN_A_SEASON_USING_SQUAD_SELECTION_RULE_INFO final
    : public INFO_SHELL<MAX_TRANSFERS_IN_A_SEASON_USING_SQUAD_SELECTION_RULE_INFO, TRANSFER_INFO, 49, false> {
public:
    static constexpr RECORD_CLASS_SPEC spec{
        .pool_name = "MAX_TRANSFERS_IN_A_SEASON_USING_SQUAD_SELECTION_RULE_INFO", .first_page = 256, .later_pages = 256};
    uint8_t byte_value = 0;
    int16_t short_value = -1;
    int32_t first_value = -1;
    int32_t second_value = 0;
};

class WORK_PERMIT_EXEMPTION_INFO final : public INFO_SHELL<WORK_PERMIT_EXEMPTION_INFO, TRANSFER_INFO, 50, true> {
public:
    static constexpr RECORD_CLASS_SPEC spec{
        .pool_name = "WORK_PERMIT_EXEMPTION_INFO", .first_page = 16, .later_pages = 16};
    vhcore::RECORD properties;
};

class PLAYER_MAX_WAGE_EXEMPTION_INFO final
    : public INFO_SHELL<PLAYER_MAX_WAGE_EXEMPTION_INFO, TRANSFER_INFO, 51, false> {
public:
    static constexpr RECORD_CLASS_SPEC spec{
        .pool_name = "PLAYER_MAX_WAGE_EXEMPTION_INFO", .first_page = 16, .later_pages = 16};
    vhcore::RECORD properties;
};

class MAX_TRANSFERS_OF_AGE_GROUP_AND_DOMESTICITY_IN_A_TRANSFER_WINDOW_INFO final
    : public INFO_SHELL<MAX_TRANSFERS_OF_AGE_GROUP_AND_DOMESTICITY_IN_A_TRANSFER_WINDOW_INFO, TRANSFER_INFO, 52,
                        false> {
public:
    static constexpr RECORD_CLASS_SPEC spec{
        .pool_name = "MAX_TRANSFERS_OF_AGE_GROUP_AND_DOMESTICITY_IN_A_TRANSFER_WINDOW_INFO",
        .first_page = 256,
        .later_pages = 256};
    int64_t value = 0;
    uint8_t first_byte = 0;
    uint8_t second_byte = 1;
};

class MAX_CONTRACT_RENEWALS_PER_AGE_GROUP_IN_A_SEASON final
    : public INFO_SHELL<MAX_CONTRACT_RENEWALS_PER_AGE_GROUP_IN_A_SEASON, TRANSFER_INFO, 53, true> {
public:
    static constexpr RECORD_CLASS_SPEC spec{
        .pool_name = "MAX_CONTRACT_RENEWALS_PER_AGE_GROUP_IN_A_SEASON", .first_page = 256, .later_pages = 256};
    int32_t value = 0;
    uint8_t first_byte = 0;
    uint8_t second_byte = 1;
};

// From the general heap.
class MAX_PLAYERS_MOVED_BETWEEN_MAIN_CLUB_AND_AFFILIATE_CLUB_INFO final
    : public INFO_SHELL<MAX_PLAYERS_MOVED_BETWEEN_MAIN_CLUB_AND_AFFILIATE_CLUB_INFO, TRANSFER_INFO, 54, false> {
public:
    static constexpr RECORD_CLASS_SPEC spec{};
    INFO_LIST entries;
    int32_t value = -1;
};

class SALARY_CAP_BANKING final : public INFO_SHELL<SALARY_CAP_BANKING, TRANSFER_INFO, 55, false> {
public:
    static constexpr RECORD_CLASS_SPEC spec{.pool_name = "SALARY_CAP_BANKING", .first_page = 64, .later_pages = 64};
    INFO_LIST entries;
    float amount = -1.0f;
    int32_t value = 0;
};

class PLAYERS_NOT_ALLOWED_TO_BE_REREGISTERED_INFO final
    : public INFO_SHELL<PLAYERS_NOT_ALLOWED_TO_BE_REREGISTERED_INFO, TRANSFER_INFO, 57, true> {
public:
    static constexpr RECORD_CLASS_SPEC spec{
        .pool_name = "PLAYERS_NOT_ALLOWED_TO_BE_REREGISTERED_INFO", .first_page = 64, .later_pages = 64};
    INFO_LIST entries;
    uint8_t byte_value = 0;
};

// From the general heap.
class REGISTERED_PLAYERS_LIST_INFO final : public INFO_SHELL<REGISTERED_PLAYERS_LIST_INFO, TRANSFER_INFO, 58, false> {
public:
    static constexpr RECORD_CLASS_SPEC spec{};
    INFO_LIST entries;
    int64_t key_value = -1;
    uint8_t byte_value = 1;
};

class NUMBER_OF_PLAYERS_OVER_AGE_SIGNINGS_ALLOWED_INFO final
    : public INFO_SHELL<NUMBER_OF_PLAYERS_OVER_AGE_SIGNINGS_ALLOWED_INFO, TRANSFER_INFO, 59, true> {
public:
    static constexpr RECORD_CLASS_SPEC spec{
        .pool_name = "NUMBER_OF_PLAYERS_OVER_AGE_SIGNINGS_ALLOWED_INFO", .first_page = 16, .later_pages = 16};
    INFO_LIST entries;
    uint8_t byte_value = 0;
};

class CLUB_DEVELOPED_PLAYER_TRANSFERRED_INFO final
    : public INFO_SHELL<CLUB_DEVELOPED_PLAYER_TRANSFERRED_INFO, TRANSFER_INFO, 60, true> {
public:
    static constexpr RECORD_CLASS_SPEC spec{
        .pool_name = "CLUB_DEVELOPED_PLAYER_TRANSFERRED_INFO", .first_page = 64, .later_pages = 64};
    INFO_LIST entries;
};

class LOCKED_SQUAD_NUMBERS_LIST_INFO final : public INFO_SHELL<LOCKED_SQUAD_NUMBERS_LIST_INFO, TRANSFER_INFO, 61, true> {
public:
    static constexpr RECORD_CLASS_SPEC spec{
        .pool_name = "LOCKED_SQUAD_NUMBERS_LIST_INFO", .first_page = 16, .later_pages = 16};
    INFO_LIST entries;
};

// ---- the factory and the owners

// A new info of the code with its initial state; null for 11 and every
// code above 61 (the code counts as a signed byte, so 128-255 are negative).
// The caller owns the result.
TRANSFER_INFO* create_transfer_info(uint8_t code);

// The property codes of the editable info types (4, 5, 7); nothing for
// other types.
void append_info_property_codes(uint8_t info_type, vhcore::TYPED_LIST& out);

// The first info of the list with the code whose two keys are -1; null
// when there is none.
TRANSFER_INFO* find_info(const std::vector<TRANSFER_INFO*>& infos, uint8_t code);

// The info list of a club's or nation's in-game data; null without it.
std::vector<TRANSFER_INFO*>* get_info_list(TEAM_CONTAINER& owner);

// The owner's info with the code and both keys, else a new one from the
// factory with the two keys set, appended. Null without in-game data or for
// a code without a class.
TRANSFER_INFO* find_or_create_info(TEAM_CONTAINER& owner, uint8_t code, int32_t first_key, int32_t second_key);

// Club operations; each does nothing when the club has no in-game data.
// Adds {0, value, 0, 0} unless the club already holds released wages.
void add_released_player_wages(CLUB& club, int16_t value);
void remove_released_player_wages(CLUB& club);
// Appends another one every time.
void add_process_bankrupt_next_season(CLUB& club, uint8_t value);
void remove_process_bankrupt_next_season(CLUB& club);
void add_ffp_sanction(CLUB& club, uint8_t first_value, uint8_t second_value);
void remove_ffp_sanction(CLUB& club);

// An owner's info list in its stream: u16 count, then per info its code
// byte and its own form. False when the list does not fit a u16 count or a
// write fails.
bool write_info_list(vhcore::OUTPUT_STREAM& stream, const std::vector<TRANSFER_INFO*>& infos);
// Appends the infos read to `out`; stops at the first code without a class
// or failed read (that info is destroyed) and answers false then, true when
// every counted info was read.
bool read_info_list(vhcore::INPUT_STREAM& stream, std::vector<TRANSFER_INFO*>& out);

// An alternative division level of a competition, for the years first to
// last (last 0 while open), from its own pool (1024 a page, not aligned).
struct COMP_ALTERNATIVE_DIVISION_LEVEL {
    static constexpr RECORD_CLASS_SPEC spec{
        .pool_name = "COMP_ALTERNATIVE_DIVISION_LEVEL", .first_page = 1024, .later_pages = 1024, .unaligned = true};
    uint16_t first_year = 0;
    uint16_t last_year = 0;
    uint8_t division_level = 0;
};
COMP_ALTERNATIVE_DIVISION_LEVEL* allocate_comp_alternative_division_level();
// Null is ignored.
void free_comp_alternative_division_level(COMP_ALTERNATIVE_DIVISION_LEVEL* entry);

}  // namespace db
