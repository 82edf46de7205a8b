#pragma once
// Start-data records: what a new game starts from (loans, injuries, histories,
// debts, allocation money, newgen parameters ...). Every pool frees its pages
// when its last record goes, and every class answers record type -1.
// Scaffolds: each holds what its clean-up releases and streams only the
// record header until its class gets its full form.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "database/records/database_record.h"
#include "database/records/record_field.h"
#include "database/records/record_pool.h"
#include "database/records/small_records.h"
#include "database/records/start_data.h"

namespace db {

class PERSON;

class DATABASE_BASE;
class TEAM_BASE;

constexpr RECORD_CLASS_SPEC start_data_spec(const char* pool_name, uint32_t first_page, uint32_t later_pages) {
    return RECORD_CLASS_SPEC{.pool_name = pool_name,
                             .first_page = first_page,
                             .later_pages = later_pages,
                             .frees_pages_when_empty = true};
}

// A record named by key: unique id and original id (the unique id for 0);
// both -1 for none.
inline RECORD_KEY full_key_of(const DATABASE_RECORD* record) {
    if (!record) return NO_RECORD_KEY;
    return {record->unique_id, record->random_id != 0 ? record->random_id : record->unique_id};
}
inline int32_t unique_id_of(const DATABASE_RECORD* record) { return record ? record->unique_id : -1; }

class STARTING_BAN final : public RECORD_CLASS<STARTING_BAN, DATABASE_RECORD> {
public:
    static constexpr RECORD_CLASS_SPEC spec = start_data_spec("STARTING_BAN", 1500, 1500);
    // From this data version a ban stores its club.
    static constexpr uint16_t CLUB_VERSION = 3011;
    bool get_property(FOUR_CHAR_CODE code, vhcore::TYPED_VALUE& out) const override;
    bool set_property(FOUR_CHAR_CODE code, const vhcore::TYPED_VALUE& value) override;
    bool read_from_stream(vhcore::INPUT_STREAM& stream, const RECORD_READ_ARGUMENTS& arguments) override;
    bool write_to_stream(vhcore::OUTPUT_STREAM& stream) const override;
    // The codes the editor shows, as unsigned values.
    void list_property_codes(vhcore::TYPED_LIST& out) const;
    bool resolve_record_references(DATABASE_BASE& database, bool server, uint8_t status) override;

    RECORD_FIELD person;
    cvdate::VH_DATE end_date;    // 'endt'
    cvdate::VH_DATE start_date;  // 'stdt'
    int32_t comp_id = -1;        // 'comp'
    int32_t nation_id = -1;      // 'nati'
    int32_t club_id = -1;        // 'club'
    uint8_t ban_type = 0;        // 'type'
    uint8_t match_count = 0;     // 'matc'
};

class STARTING_CLUB_DEBT final : public RECORD_CLASS<STARTING_CLUB_DEBT, DATABASE_RECORD> {
public:
    static constexpr RECORD_CLASS_SPEC spec = start_data_spec("STARTING_CLUB_DEBT", 12000, 12000);
    RECORD_FIELD team;  // the indebted club's team reference
    RECORD_FIELD comp;
    cvdate::VH_DATE first_date;
    cvdate::VH_DATE second_date;
    std::array<int32_t, 2> lender_values{0, 0};
    std::array<int32_t, 7> values{-1, -1, -1, 0, 0, 0, 0};
    float rate = 0.0F;
    int32_t amount = 0;
    uint16_t monthly_payments = 0;
    uint8_t lender_kind = 0;
    std::array<uint8_t, 2> bytes{0, 0};
    uint8_t last_byte = 0;
};

class STARTING_CLUB_STAFF_JOB_STATUS final : public RECORD_CLASS<STARTING_CLUB_STAFF_JOB_STATUS, DATABASE_RECORD> {
public:
    static constexpr RECORD_CLASS_SPEC spec = start_data_spec("STARTING_CLUB_STAFF_JOB_STATUS", 512, 512);
};

class STARTING_CONFIDENCE final : public RECORD_CLASS<STARTING_CONFIDENCE, DATABASE_RECORD> {
public:
    static constexpr RECORD_CLASS_SPEC spec = start_data_spec("STARTING_CONFIDENCE", 12000, 12000);
    RECORD_FIELD person;
    uint16_t first_value = 0;
    uint16_t second_value = 0;
};

class STARTING_DRAFT_TRANSFER final : public RECORD_CLASS<STARTING_DRAFT_TRANSFER, DATABASE_RECORD> {
public:
    static constexpr RECORD_CLASS_SPEC spec = start_data_spec("STARTING_DRAFT_TRANSFER", 50, 50);
    int32_t team_id = -1;
    int32_t second_team_id = -1;
    uint16_t year = 0;
    uint8_t draft_type = 0;
    uint8_t round = 0;
};

class STARTING_INJURY final : public RECORD_CLASS<STARTING_INJURY, DATABASE_RECORD> {
public:
    static constexpr RECORD_CLASS_SPEC spec = start_data_spec("STARTING_INJURY", 10000, 10000);
    bool get_property(FOUR_CHAR_CODE code, vhcore::TYPED_VALUE& out) const override;
    bool set_property(FOUR_CHAR_CODE code, const vhcore::TYPED_VALUE& value) override;
    bool read_from_stream(vhcore::INPUT_STREAM& stream, const RECORD_READ_ARGUMENTS& arguments) override;
    bool write_to_stream(vhcore::OUTPUT_STREAM& stream) const override;
    // The codes the editor shows, as unsigned values.
    void list_property_codes(vhcore::TYPED_LIST& out) const;
    bool resolve_record_references(DATABASE_BASE& database, bool server, uint8_t status) override;

    RECORD_FIELD person;
    RECORD_FIELD injury;        // 'inju'
    cvdate::VH_DATE start_date;  // 'stdt'
    cvdate::VH_DATE end_date;    // 'endt'
    // 'futu', 'perm', 'seve', 'side' (1 or 2 name a side, anything else none),
    // 'pret'.
    std::array<uint8_t, 5> bytes{0, 0, 0, 3, 0};
};

class STARTING_ITALIAN_SERIE_A_CLUB_NON_EU_SLOTS_NUMBER final : public RECORD_CLASS<STARTING_ITALIAN_SERIE_A_CLUB_NON_EU_SLOTS_NUMBER, DATABASE_RECORD> {
public:
    static constexpr RECORD_CLASS_SPEC spec = start_data_spec("STARTING_ITALIAN_SERIE_A_CLUB_NON_EU_SLOTS_NUMBER", 32, 32);
    int32_t team_id = -1;
    uint16_t year = 0;
    uint8_t slots = 0;
};

class STARTING_ITALIAN_SERIE_A_CLUB_THAT_FREED_UP_NON_EU_SLOT final : public RECORD_CLASS<STARTING_ITALIAN_SERIE_A_CLUB_THAT_FREED_UP_NON_EU_SLOT, DATABASE_RECORD> {
public:
    static constexpr RECORD_CLASS_SPEC spec = start_data_spec("STARTING_ITALIAN_SERIE_A_CLUB_THAT_FREED_UP_NON_EU_SLOT", 32, 32);
    int32_t team_id = -1;
    uint8_t freed = 1;
    uint16_t year = 0;
};

// A player on loan at the start of a game. Its person is a record once
// person references are records; before that it is the person's table
// index, kept in a field of its own until the reference pass resolves it.
class STARTING_LOAN final : public RECORD_CLASS<STARTING_LOAN, DATABASE_RECORD> {
public:
    static constexpr RECORD_CLASS_SPEC spec = start_data_spec("STARTING_LOAN", 8000, 8000);
    RECORD_FIELD person;
    int32_t person_index = -1;
    RECORD_FIELD loan_club;   // 'PLcl'
    RECORD_FIELD team;
    cvdate::VH_DATE start_date;  // 'PLsd'
    cvdate::VH_DATE end_date;    // 'PLed'
    uint32_t flag_word = 0;      // 'PLbr', 'PLcr', 'PLcm', 'PLct', 'PLfl'
    int32_t fee = 0;             // 'PLfb'
    int32_t future_fee = 0;      // 'Pfbb'
    int32_t monthly_fee = 0;     // 'PLmf'
    int32_t comp_id = -1;
    std::array<int32_t, 2> values{-1, -1};
    uint16_t wage_contribution = 0;  // 'PLwc'
    uint8_t squad_number = 0;        // 'PLsn'
    uint8_t byte_after_values = 0;
    uint8_t last_byte = 255;
};

class STARTING_MLS_GENERAL_ALLOCATION_MONEY final : public RECORD_CLASS<STARTING_MLS_GENERAL_ALLOCATION_MONEY, DATABASE_RECORD> {
public:
    static constexpr RECORD_CLASS_SPEC spec = start_data_spec("STARTING_MLS_GENERAL_ALLOCATION_MONEY", 32, 32);
    int32_t team_id = -1;
    int32_t amount = 0;
    uint16_t year = 0;
};

class STARTING_MLS_TARGETED_ALLOCATION_MONEY final : public RECORD_CLASS<STARTING_MLS_TARGETED_ALLOCATION_MONEY, DATABASE_RECORD> {
public:
    static constexpr RECORD_CLASS_SPEC spec = start_data_spec("STARTING_MLS_TARGETED_ALLOCATION_MONEY", 32, 32);
    int32_t team_id = -1;
    int32_t amount = 0;
    uint16_t year = 0;
};

class STARTING_MLS_TRADED_SLOT final : public RECORD_CLASS<STARTING_MLS_TRADED_SLOT, DATABASE_RECORD> {
public:
    static constexpr RECORD_CLASS_SPEC spec = start_data_spec("STARTING_MLS_TRADED_SLOT", 50, 50);
    int32_t team_id = -1;
    int32_t second_team_id = -1;
    cvdate::VH_DATE date;
    uint8_t slot_type = 255;
};

class STARTING_MONTHLY_INSTALLMENT final : public RECORD_CLASS<STARTING_MONTHLY_INSTALLMENT, DATABASE_RECORD> {
public:
    static constexpr RECORD_CLASS_SPEC spec = start_data_spec("STARTING_MONTHLY_INSTALLMENT", 50, 50);
    RECORD_KEY person = NO_RECORD_KEY;       // 'play'
    RECORD_KEY club = NO_RECORD_KEY;         // 'club'
    RECORD_KEY second_club = NO_RECORD_KEY;  // 'icom'
    int32_t months = 0;                      // 'mths'
    int32_t amount = 0;                      // 'cash'
    uint8_t pay_byte = 1;                    // 'pyiv'
};

class STARTING_NEWGEN_PARAMETER final : public RECORD_CLASS<STARTING_NEWGEN_PARAMETER, DATABASE_RECORD> {
public:
    static constexpr RECORD_CLASS_SPEC spec = start_data_spec("STARTING_NEWGEN_PARAMETER", 1024, 1024);
};

class STARTING_PERSON_HISTORY final : public RECORD_CLASS<STARTING_PERSON_HISTORY, DATABASE_RECORD> {
public:
    static constexpr RECORD_CLASS_SPEC spec = start_data_spec("STARTING_PERSON_HISTORY", 150000, 10000);
};

class STARTING_PLAYER_HAPPINESS final : public RECORD_CLASS<STARTING_PLAYER_HAPPINESS, DATABASE_RECORD> {
public:
    static constexpr RECORD_CLASS_SPEC spec = start_data_spec("STARTING_PLAYER_HAPPINESS", 50, 50);
    RECORD_FIELD person;
    RECORD_FIELD team;
    int32_t value = 0;      // 'phlo'
    uint16_t reason = 0;    // 'phpr'
    uint8_t strength = 0;   // 'phps'
};

class STARTING_RETIREMENT final : public RECORD_CLASS<STARTING_RETIREMENT, DATABASE_RECORD> {
public:
    static constexpr RECORD_CLASS_SPEC spec = start_data_spec("STARTING_RETIREMENT", 2048, 2048);
    bool get_property(FOUR_CHAR_CODE code, vhcore::TYPED_VALUE& out) const override;
    bool set_property(FOUR_CHAR_CODE code, const vhcore::TYPED_VALUE& value) override;
    bool read_from_stream(vhcore::INPUT_STREAM& stream, const RECORD_READ_ARGUMENTS& arguments) override;
    bool write_to_stream(vhcore::OUTPUT_STREAM& stream) const override;
    // The codes the editor shows, as unsigned values.
    void list_property_codes(vhcore::TYPED_LIST& out) const;
    // The person of the key in the person table; none when missing.
    PERSON* find_person() const;
    // Types 9 and 10 are not kept for the reduced editions.
    bool counts_for_required_records() const { return kind != 9 && kind != 10; }

    RECORD_KEY person = NO_RECORD_KEY;  // a key, never a pointer
    cvdate::VH_DATE date;               // 'date'
    uint8_t kind = 1;                   // 'type'
};

class STARTING_TEAM_CUP_HISTORY final : public RECORD_CLASS<STARTING_TEAM_CUP_HISTORY, DATABASE_RECORD> {
public:
    static constexpr RECORD_CLASS_SPEC spec = start_data_spec("STARTING_TEAM_CUP_HISTORY", 5000, 5000);
    // The competition, team, two stage names, second competition and team.
    bool resolve_record_references(DATABASE_BASE& database, bool server, uint8_t status) override;
    RECORD_FIELD comp;
    RECORD_FIELD team;
    std::array<RECORD_FIELD, 2> stage_names;
    RECORD_FIELD second_comp;
    RECORD_FIELD second_team;
    uint16_t start_year = 0;
    uint16_t end_year = 0;
};

class STARTING_TEAM_LEAGUE_HISTORY final : public RECORD_CLASS<STARTING_TEAM_LEAGUE_HISTORY, DATABASE_RECORD> {
public:
    static constexpr RECORD_CLASS_SPEC spec = start_data_spec("STARTING_TEAM_LEAGUE_HISTORY", 250000, 1000);
    RECORD_FIELD comp;
    RECORD_FIELD team;
    RECORD_FIELD second_team;
    uint16_t year = 0;
    uint8_t order = 0;
};

class STARTING_VISION_OBJECTIVE final : public RECORD_CLASS<STARTING_VISION_OBJECTIVE, DATABASE_RECORD> {
public:
    static constexpr RECORD_CLASS_SPEC spec = start_data_spec("STARTING_VISION_OBJECTIVE", 12000, 12000);
};

class STARTING_WEEKLY_WAGE_CONTRIBUTION final : public RECORD_CLASS<STARTING_WEEKLY_WAGE_CONTRIBUTION, DATABASE_RECORD> {
public:
    static constexpr RECORD_CLASS_SPEC spec = start_data_spec("STARTING_WEEKLY_WAGE_CONTRIBUTION", 50, 50);
    RECORD_KEY person = NO_RECORD_KEY;       // 'play'
    RECORD_KEY club = NO_RECORD_KEY;         // 'club'
    RECORD_KEY second_club = NO_RECORD_KEY;  // 'icom'
    cvdate::VH_DATE end_date;                // 'wend'
    int32_t wage = 0;                        // 'wage'
};

class STARTING_RECORD final : public RECORD_CLASS<STARTING_RECORD, TEXT_RECORD<1>> {
public:
    static constexpr RECORD_CLASS_SPEC spec = start_data_spec("STARTING_RECORD", 10000, 10000);
};

class STARTING_AWARD_HISTORY final : public RECORD_CLASS<STARTING_AWARD_HISTORY, TEXT_RECORD<3>> {
public:
    static constexpr RECORD_CLASS_SPEC spec = start_data_spec("STARTING_AWARD_HISTORY", 10000, 10000);
    // The award, the three persons and the three nations.
    bool resolve_record_references(DATABASE_BASE& database, bool server, uint8_t status) override;
    RECORD_FIELD award;
    std::array<RECORD_FIELD, 3> persons;
    std::array<RECORD_FIELD, 3> nations;
};

// A team's points and games of past seasons, oldest first. The file stores
// the team as a team-base table index; the record finds the team once that
// table is loaded.
class STARTING_AVERAGE_POINTS final : public RECORD_CLASS<STARTING_AVERAGE_POINTS, DATABASE_RECORD> {
public:
    static constexpr RECORD_CLASS_SPEC spec = start_data_spec("STARTING_AVERAGE_POINTS", 100, 100);
    void clean_up() {
        release_plain_list(season_games);
        release_plain_list(season_points);
    }
    // The team at team_index when the team-base table is populated; none for
    // an index that table does not hold. An unpopulated table leaves the
    // index for later.
    void resolve_team(DATABASE_BASE& database);

    std::vector<int16_t> season_points;
    std::vector<int8_t> season_games;
    int32_t team_index = -1;
    TEAM_BASE* team = nullptr;
    RECORD_KEY comp = NO_RECORD_KEY;  // -1 for none
};

class STARTING_RESERVE_TEAM final : public RECORD_CLASS<STARTING_RESERVE_TEAM, DATABASE_RECORD> {
public:
    static constexpr RECORD_CLASS_SPEC spec = start_data_spec("STARTING_RESERVE_TEAM", 500, 500);
    static constexpr uint8_t FLAG_TMNV = 0x02;  // 'tmnv'
    static constexpr uint8_t FLAG_TMNO = 0x04;  // 'tmno'
    bool get_property(FOUR_CHAR_CODE code, vhcore::TYPED_VALUE& out) const override;
    bool set_property(FOUR_CHAR_CODE code, const vhcore::TYPED_VALUE& value) override;
    bool read_from_stream(vhcore::INPUT_STREAM& stream, const RECORD_READ_ARGUMENTS& arguments) override;
    bool write_to_stream(vhcore::OUTPUT_STREAM& stream) const override;
    // The codes the editor shows, as unsigned values.
    void list_property_codes(vhcore::TYPED_LIST& out) const;
    bool resolve_record_references(DATABASE_BASE& database, bool server, uint8_t status) override;

    RECORD_FIELD club;
    RECORD_FIELD division;                  // 'Tdvi'
    DATABASE_RECORD* last_division = nullptr;  // 'Tldi': edited only, never stored
    RECORD_FIELD stadium;                   // 'Tsti'
    int32_t attendance = 0;                 // 'Catd'
    int32_t maximum_attendance = 0;         // 'Cmxa'
    int32_t minimum_attendance = 0;         // 'Cmna'
    int8_t team_type = -1;                  // 'Ttyp'; -1 none
    int8_t twhm = 0;                        // 'Twhm'; 0 none
    int8_t tmhm = 0;                        // 'Tmhm'; 0 none
    uint8_t team_flags = 0;                 // 'tmnv', 'tmno'; handed to the team whole
    int8_t value_byte = -1;
};

// The ban table's order in the editor's lists: one person's bans together.
bool compare_starting_bans_by_person(const STARTING_BAN* a, const STARTING_BAN* b);

class STARTING_MANAGER_HOF_RECORD final : public RECORD_CLASS<STARTING_MANAGER_HOF_RECORD, TEXT_RECORD<3>> {
public:
    static constexpr RECORD_CLASS_SPEC spec = start_data_spec("STARTING_MANAGER_HOF_RECORD", 2048, 2048);
    RECORD_FIELD person;
    RECORD_FIELD nation;
    void clean_up() {
        release_texts(texts);
        for (std::vector<int32_t>& list : lists) release_plain_list(list);
        release_plain_list(lists);
    }
    std::vector<std::vector<int32_t>> lists;
};

// An expectation entry of a media-expectations record.
struct MEDIA_SOURCE_EXPECTATION {
    static constexpr RECORD_CLASS_SPEC spec{.pool_name = "MEDIA_SOURCE_EXPECTATION",
                                            .first_page = 128,
                                            .later_pages = 128,
                                            .frees_pages_when_empty = true,
                                            .unaligned = true};
    DATABASE_RECORD* source = nullptr;
    int32_t value = 0;
};

class STARTING_MEDIA_EXPECTATIONS final : public RECORD_CLASS<STARTING_MEDIA_EXPECTATIONS, DATABASE_RECORD> {
public:
    static constexpr RECORD_CLASS_SPEC spec = start_data_spec("STARTING_MEDIA_EXPECTATIONS", 256, 256);
    ~STARTING_MEDIA_EXPECTATIONS() override { clean_up(); }
    void clean_up();
    MEDIA_SOURCE_EXPECTATION* add_expectation();

    std::vector<MEDIA_SOURCE_EXPECTATION*> expectations;
    RECORD_FIELD record;  // the club or team the expectations are about
    std::array<int32_t, 3> values{0, 0, 0};
};

// Its blocks come from the general heap, one by one.
class STARTING_FUTURE_TRANSFER final : public RECORD_CLASS<STARTING_FUTURE_TRANSFER, DATABASE_RECORD> {
public:
    static constexpr RECORD_CLASS_SPEC spec = start_data_spec("STARTING_FUTURE_TRANSFER", 500, 500);
    void clean_up() {
        release_plain_list(blocks);
        release_plain_list(comps);
    }

    std::vector<std::unique_ptr<uint8_t[]>> blocks;
    RECORD_FIELD person;
    int32_t person_index = -1;
    RECORD_FIELD team;  // the buying team
    std::vector<RECORD_FIELD> comps;
    cvdate::VH_DATE start_date;
    std::array<int32_t, 6> values{0, 0, 0, 0, 0, 0};
    int32_t amount = 0;
    uint8_t last_byte = 6;
};

// The two start-data tables that read their file on demand (start_data.h):
// average points find their team in the team-base table, reserve teams
// resolve their own references.
bool load_start_data(DATABASE_TABLE<STARTING_AVERAGE_POINTS>& table,
                     const START_DATA_VISITOR<STARTING_AVERAGE_POINTS>& visitor, bool visit_existing,
                     bool load_from_file);
bool load_start_data(DATABASE_TABLE<STARTING_RESERVE_TEAM>& table,
                     const START_DATA_VISITOR<STARTING_RESERVE_TEAM>& visitor, bool visit_existing,
                     bool load_from_file);

// From the general heap.
class STARTING_CLUB_TRANSFER_PREFERENCE final
    : public RECORD_CLASS<STARTING_CLUB_TRANSFER_PREFERENCE, DATABASE_RECORD> {
public:
    static constexpr RECORD_CLASS_SPEC spec{};
};

}  // namespace db
