#pragma once
// Person records: the person table's class family and the interface every
// person answers, whatever its class.
//
// PERSON is a virtual base, so that a person reached along two paths (a
// player who also holds a staff job) has one person part; ACTUAL_PERSON is
// virtual under the player and the staff classes for the same reason.
// Callers move between the classes with the as_* operations, never with a
// run-time type test.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "database/records/database_record.h"
#include "database/records/record_field.h"
#include "database/records/record_pool.h"
#include "database/records/relationships.h"
#include "generic/core/string.h"
#include "generic/dates/game/game_date.h"
#include "generic/object/random_number_generator.h"

namespace db {

class ACTUAL_NON_PLAYER;
class ACTUAL_PERSON;
class ACTUAL_PERSON_BASE;
class ACTUAL_PLAYER;
class ACTUAL_PLAYER_AND_NON_PLAYER;
class AGENT;
class BASIC_CONTRACT;
class BASIC_PERSON;
class CONTRACT_OFFER;
class HUMAN_NON_PLAYER;
class HUMAN_PART;
class JOURNALIST;
class OFFICIAL;
class PERSON;
class PLAYER;
class RETIRED_PERSON_REMOVED_FROM_GAME;
class SUPPORT_STAFF;
class VIRTUAL_PLAYER;
struct PERSON_NAME;
struct PERSON_PREFERENCES;

// The roles a person may play, each answered by a part of the person.
enum PERSON_PART_KIND : uint8_t {
    PERSON_PART_ACTUAL_PERSON = 0,
    PERSON_PART_PLAYER,
    PERSON_PART_NON_PLAYER,
    PERSON_PART_JOURNALIST,
    PERSON_PART_OFFICIAL,
    PERSON_PART_SUPPORT_STAFF,
    PERSON_PART_AGENT,
    PERSON_PART_KIND_COUNT
};

// A role part of a person; records refer to it where they mean the role.
class PERSON_PART {
public:
    virtual ~PERSON_PART();
    virtual PERSON* get_person() = 0;
};

// Person types: the byte get_person_type answers ('Ptyp').
enum PERSON_TYPE : uint8_t {
    PERSON_TYPE_NONE = 0,
    PERSON_TYPE_NON_PLAYER = 1,
    PERSON_TYPE_PLAYER = 2,
    PERSON_TYPE_PLAYER_AND_NON_PLAYER = 3,
    PERSON_TYPE_OFFICIAL = 4,
    PERSON_TYPE_RETIRED_NAME_STRINGS = 5,
    PERSON_TYPE_JOURNALIST = 6,
    PERSON_TYPE_VIRTUAL_PLAYER = 7,
    PERSON_TYPE_SUPPORT_STAFF = 8,
    PERSON_TYPE_HUMAN_NON_PLAYER = 9,
    PERSON_TYPE_RETIRED_NAME_POINTERS = 16,
    PERSON_TYPE_BASIC = 17,
    PERSON_TYPE_AGENT = 18,
    PERSON_TYPE_RETIRED_REMOVED_FROM_GAME = 19,
};

// Bits of a person's flags word.
inline constexpr uint64_t PERSON_FLAG_FEMALE = uint64_t{1} << 12;
// The person was appointed to a job through the job properties.
inline constexpr uint64_t PERSON_FLAG_APPOINTED = uint64_t{1} << 21;
// A change file added to the person's playing history: his entries are the
// database's history records, no longer only those of the history file.
inline constexpr uint64_t PERSON_FLAG_CHANGED_PLAYING_HISTORY = uint64_t{1} << 3;
// Set on every person a stored reference resolved to: a person to keep. A
// record replaced in the person table while it carries the bit goes to the
// database's kept list instead of being deleted.
inline constexpr uint64_t PERSON_FLAG_REFERENCED = uint64_t{1} << 22;
// A person of a substitute person table that a reference may take.
inline constexpr uint64_t PERSON_FLAG_SUBSTITUTE_TAKEN = uint64_t{1} << 26;
// The person's playing (non-playing) history index came from a test save:
// his history of that kind is in the working copy rebuilt from the save.
inline constexpr uint64_t PERSON_FLAG_SAVED_PLAYING_HISTORY = uint64_t{1} << 19;
inline constexpr uint64_t PERSON_FLAG_SAVED_NON_PLAYING_HISTORY = uint64_t{1} << 20;
// A retired person whose history pairs the database keeps in its pair lists.
inline constexpr uint64_t PERSON_FLAG_RETIRED_HISTORY = uint64_t{1} << 27;
// Bits 29-31: the kind of a generated common name (1, 2 or 3; 0 none).
inline constexpr int PERSON_COMMON_NAME_KIND_SHIFT = 29;
inline constexpr uint64_t PERSON_FLAG_COMMON_NAME_KINDS = uint64_t{7} << PERSON_COMMON_NAME_KIND_SHIFT;

// Below this data version the flags word is stored in 4 bytes.
inline constexpr uint16_t WIDE_PERSON_FLAGS_DATA_VERSION = 3033;

// The shared unset date, 1 January 1900.
const cvdate::VH_DATE& unset_date();

// A stored reference: 8 bytes (4 below the wide-values data version) as a
// position; a value outside 32 bits is none.
bool read_reference_by_version(vhcore::INPUT_STREAM& stream, uint16_t data_version, RECORD_FIELD& field);
// What a stream stores for a field: the position held, the record's table
// index, or -1.
int32_t reference_index(const RECORD_FIELD& field);
// Always 8 bytes.
bool write_reference_index(vhcore::OUTPUT_STREAM& stream, const RECORD_FIELD& field);

// The class of the person table. Every operation has the answer of a class
// that has no data for it; the classes that have the data replace it.
class PERSON : public virtual DATABASE_RECORD {
public:
    bool is_person() const override { return true; }
    int32_t get_record_type() const override { return RECORD_TYPE_PERSON; }
    virtual uint8_t get_person_type() const { return PERSON_TYPE_NONE; }

    // The flags word, then the header. A stored index of 10,000,001 or more
    // (unsigned) takes the caller's slot index; a negative slot index leaves
    // the record unplaced. Placed in the database's person table, a replaced
    // record carrying PERSON_FLAG_REFERENCED goes to the kept list.
    bool read_from_stream(vhcore::INPUT_STREAM& stream, const RECORD_READ_ARGUMENTS& arguments) override;
    // The flags word (8 bytes), then the header.
    bool write_to_stream(vhcore::OUTPUT_STREAM& stream) const override;
    // The person part alone, as read_from_stream reads it.
    bool read_person_part(vhcore::INPUT_STREAM& stream, const RECORD_READ_ARGUMENTS& arguments);
    bool write_person_part(vhcore::OUTPUT_STREAM& stream) const;

    // ---- kind questions
    virtual bool is_full_record() const { return true; }
    virtual bool is_player() const { return false; }
    virtual bool is_non_player() const { return false; }
    // Only virtual players answer true; filtered searches leave them out.
    virtual bool is_virtual_player() const { return false; }
    virtual bool is_retired_person() const { return false; }
    virtual bool is_official() const { return false; }
    virtual bool is_journalist() const { return false; }
    virtual bool is_agent() const { return false; }
    virtual bool is_human() const { return false; }

    // ---- casts: the class part of this object, or none
    virtual PLAYER* as_player() { return nullptr; }
    const PLAYER* as_player_const() const { return const_cast<PERSON*>(this)->as_player(); }
    virtual ACTUAL_NON_PLAYER* as_non_player() { return nullptr; }
    const ACTUAL_NON_PLAYER* as_non_player_const() const { return const_cast<PERSON*>(this)->as_non_player(); }
    virtual ACTUAL_PERSON* as_actual_person() { return nullptr; }
    const ACTUAL_PERSON* as_actual_person_const() const { return const_cast<PERSON*>(this)->as_actual_person(); }
    virtual ACTUAL_PLAYER* as_actual_player() { return nullptr; }
    const ACTUAL_PLAYER* as_actual_player_const() const { return const_cast<PERSON*>(this)->as_actual_player(); }
    virtual ACTUAL_PLAYER_AND_NON_PLAYER* as_actual_player_and_non_player() { return nullptr; }
    const ACTUAL_PLAYER_AND_NON_PLAYER* as_actual_player_and_non_player_const() const {
        return const_cast<PERSON*>(this)->as_actual_player_and_non_player();
    }
    virtual HUMAN_NON_PLAYER* as_human_non_player() { return nullptr; }
    const HUMAN_NON_PLAYER* as_human_non_player_const() const {
        return const_cast<PERSON*>(this)->as_human_non_player();
    }
    virtual OFFICIAL* as_official() { return nullptr; }
    const OFFICIAL* as_official_const() const { return const_cast<PERSON*>(this)->as_official(); }
    virtual RETIRED_PERSON_REMOVED_FROM_GAME* as_retired_person_removed_from_game() { return nullptr; }
    const RETIRED_PERSON_REMOVED_FROM_GAME* as_retired_person_removed_from_game_const() const {
        return const_cast<PERSON*>(this)->as_retired_person_removed_from_game();
    }
    virtual BASIC_PERSON* as_basic_person() { return nullptr; }
    const BASIC_PERSON* as_basic_person_const() const { return const_cast<PERSON*>(this)->as_basic_person(); }
    virtual VIRTUAL_PLAYER* as_virtual_player() { return nullptr; }
    const VIRTUAL_PLAYER* as_virtual_player_const() const { return const_cast<PERSON*>(this)->as_virtual_player(); }
    virtual ACTUAL_PERSON_BASE* as_actual_person_base() { return nullptr; }
    const ACTUAL_PERSON_BASE* as_actual_person_base_const() const {
        return const_cast<PERSON*>(this)->as_actual_person_base();
    }
    virtual SUPPORT_STAFF* as_support_staff() { return nullptr; }
    const SUPPORT_STAFF* as_support_staff_const() const { return const_cast<PERSON*>(this)->as_support_staff(); }
    virtual JOURNALIST* as_journalist() { return nullptr; }
    const JOURNALIST* as_journalist_const() const { return const_cast<PERSON*>(this)->as_journalist(); }
    virtual AGENT* as_agent() { return nullptr; }
    const AGENT* as_agent_const() const { return const_cast<PERSON*>(this)->as_agent(); }

    // The part for a role; none when the person does not play it.
    virtual PERSON_PART* get_part(PERSON_PART_KIND kind) {
        (void)kind;
        return nullptr;
    }
    // Whether the person stands in for a player whose full record is not
    // complete (a player without attributes is never put in a table slot).
    virtual bool lacks_player_attributes() const { return false; }
    // The human part of a human manager; none for everyone else.
    virtual HUMAN_PART* get_human_part() const { return nullptr; }
    // The current reputation of the staff part ('Pcrp'); false without one.
    virtual bool get_staff_reputation(int32_t& reputation) const {
        (void)reputation;
        return false;
    }
    // The description of the person's picture; none without one.
    virtual bool get_picture_description(vhcore::STRING& out) const {
        (void)out;
        return false;
    }

    // ---- identity, nations, dates
    virtual DATABASE_RECORD* get_main_nation() const { return nullptr; }
    virtual DATABASE_RECORD* get_nation_for_rules() const { return get_main_nation(); }
    virtual DATABASE_RECORD* get_second_nation() const { return nullptr; }
    virtual DATABASE_RECORD* get_birth_city() const { return nullptr; }
    virtual int32_t get_nationality_count() const { return 1; }
    virtual DATABASE_RECORD* get_nationality(int32_t n) const {
        (void)n;
        return get_main_nation();
    }
    virtual const cvdate::VH_DATE& get_date_of_birth() const { return unset_date(); }
    virtual void set_date_of_birth(const cvdate::VH_DATE& date) { (void)date; }
    // Whole years from the date of birth to `date` (an unset date: the
    // current game date); 0 without a date of birth.
    virtual uint8_t get_age(const cvdate::VH_DATE& date) const;
    virtual uint8_t get_ethnicity() const { return 255; }
    virtual int32_t get_height() const { return 182; }
    virtual int32_t get_weight() const { return 75; }
    // The job code of officials, journalists, support staff, agents and
    // retired persons; 0 for the others.
    virtual uint8_t get_job_code() const { return 0; }
    virtual uint8_t get_international_appearances() const { return 0; }
    virtual uint8_t get_international_goals() const { return 0; }

    // ---- clubs, teams, jobs
    // The club of the person's team when it is a club team, else the staff
    // club; the team he plays for.
    virtual DATABASE_RECORD* get_contract_club() const;
    virtual DATABASE_RECORD* get_current_team() const { return nullptr; }
    virtual DATABASE_RECORD* get_team() const { return nullptr; }
    virtual DATABASE_RECORD* get_contract_team() const { return nullptr; }
    virtual DATABASE_RECORD* get_staff_club_team() const { return nullptr; }
    virtual DATABASE_RECORD* get_staff_nation_team() const { return nullptr; }
    virtual uint8_t get_club_job() const { return 0; }
    virtual uint8_t get_second_job() const { return 0; }
    virtual uint8_t get_nation_job() const { return 0; }
    virtual int32_t get_language_level(const DATABASE_RECORD* language) const {
        (void)language;
        return 5;
    }
    // Days at the club (counted to the rule groups' reference date while the
    // game is before it, with `use_reference`) and at the nation.
    virtual int32_t get_days_since_date_a(bool approximate, bool use_reference) const {
        (void)approximate;
        (void)use_reference;
        return 400;
    }
    virtual int32_t get_days_since_date_b(bool approximate) const {
        (void)approximate;
        return 400;
    }

    // ---- personality (1-20 for real persons)
    virtual uint8_t* get_personality_bytes() { return nullptr; }
    uint8_t get_personality(int which) const;
    // Changes one personality byte by a signed amount, kept within 1-20.
    virtual void change_personality(int which, int32_t amount) {
        (void)which;
        (void)amount;
    }

    // ---- link entries (relationships, further nationalities)
    virtual RELATIONSHIP_LIST* get_link_list() { return nullptr; }
    const RELATIONSHIP_LIST* get_link_list_const() const { return const_cast<PERSON*>(this)->get_link_list(); }
    int32_t get_link_count() const;
    // Entry n; none outside the list.
    RELATIONSHIP* get_link_entry(int32_t n);
    const RELATIONSHIP* get_link_entry_const(int32_t n) const;
    virtual uint8_t get_link_value() const { return 255; }
    virtual int32_t find_link_index_a(const DATABASE_RECORD* record) const {
        (void)record;
        return -1;
    }
    virtual int32_t find_link_index_b(const DATABASE_RECORD* record) const {
        (void)record;
        return -1;
    }

    // The record whose colours stand for the person (the colour codes) and
    // his place in the hierarchy ('hier'); none for other codes.
    DATABASE_RECORD* get_property_record(FOUR_CHAR_CODE code) const override;

    // ---- job, club and team queries (person_jobs.cpp)
    virtual DATABASE_RECORD* get_staff_second_team() const { return nullptr; }
    virtual DATABASE_RECORD* get_player_team() const { return nullptr; }
    virtual uint8_t get_job_state(bool club) const {
        (void)club;
        return 0;
    }
    // A virtual player never passes; else a senior job of a staff contract
    // at a club team.
    bool passes_job_filter() const;
    // The club of a staff contract at a club team.
    DATABASE_RECORD* get_staff_club() const;
    DATABASE_RECORD* get_staff_club_first_team() const;
    bool is_unattached() const;
    bool has_variant_job() const;
    bool has_staff_job() const;
    // The team (job) of the person's coaching job.
    DATABASE_RECORD* get_coached_team(bool exclude_64, bool require_affiliation) const;
    uint8_t get_coaching_job(bool exclude_64, bool require_affiliation) const;
    DATABASE_RECORD* get_employment_nation(bool ignore_contract_type) const;
    BASIC_CONTRACT* find_non_basic_contract_with_club(const DATABASE_RECORD* club, uint32_t flags) const;
    DATABASE_RECORD* get_junior_staff_team() const;
    bool holds_first_team_job_16(DATABASE_RECORD** team) const;
    bool get_team_of_job_group_48(DATABASE_RECORD** team) const;
    bool get_team_of_job_group_46(DATABASE_RECORD** team) const;

    // ---- contracts (actual persons)
    virtual BASIC_CONTRACT* get_main_contract() const { return nullptr; }
    virtual BASIC_CONTRACT* get_valid_main_contract() const { return nullptr; }
    virtual BASIC_CONTRACT* get_valid_main_contract_for() const { return nullptr; }
    virtual BASIC_CONTRACT* get_first_extra_contract() const { return nullptr; }
    virtual BASIC_CONTRACT* get_loan_contract() const { return nullptr; }
    virtual BASIC_CONTRACT* get_extra_contract_kind_2() const { return nullptr; }
    virtual BASIC_CONTRACT* get_extra_contract_kind_4() const { return nullptr; }
    virtual BASIC_CONTRACT* get_nation_contract() const { return nullptr; }
    virtual BASIC_CONTRACT* get_valid_nation_contract() const { return nullptr; }
    virtual BASIC_CONTRACT* get_other_contract(const BASIC_CONTRACT* other) const {
        (void)other;
        return nullptr;
    }
    virtual BASIC_CONTRACT* find_b_club_contract_under(const DATABASE_RECORD* club) const {
        (void)club;
        return nullptr;
    }
    virtual BASIC_CONTRACT* find_contract_with_club(const DATABASE_RECORD* club, uint32_t flags) const {
        (void)club;
        (void)flags;
        return nullptr;
    }
    virtual void remove_contract(BASIC_CONTRACT* contract, bool destroy, bool with_b_club) {
        (void)contract;
        (void)destroy;
        (void)with_b_club;
    }

    // ---- sub-records
    virtual PERSON_PREFERENCES* get_preferences() { return nullptr; }
    // Drops one reference to a shared contract offer. Answers 0.
    virtual int32_t release_contract_offer(CONTRACT_OFFER* offer);

    // A generated common name and its kind (0-3, kept in flag bits 29-31);
    // only real persons keep one.
    void set_generated_common_name(PERSON_NAME* entry, uint8_t kind);

    uint64_t flags_word = 0;  // the person flags
    RECORD_FIELD nation;       // 'Pnti'
    RECORD_FIELD second_nation;
    // Entries of the database's person-name lists (not owned).
    PERSON_NAME* first_name = nullptr;
    PERSON_NAME* second_name = nullptr;
    PERSON_NAME* common_name = nullptr;
};

// Days from `from` to `to`: approximate counts 365 a year; exact counts the
// years' lengths. Negative when `to` is earlier.
int32_t count_days(const cvdate::VH_DATE& from, const cvdate::VH_DATE& to, bool approximate);
// The bounds of an ability range code (-1 to -95); 0 to 0 for others.
void get_ability_range(int32_t code, int32_t& low, int32_t& high);
// Replaces a range code by a value drawn from its range (1-200); leaves
// any other value. Draws the first number whatever the value.
void resolve_ability_range_code(int16_t& value, int32_t current_ability, vhcore::RANDOM_NUMBER_GENERATOR& random);

// The whole years between a date of birth and a date (29 February is
// 28 February in a year that is not a leap year).
uint8_t get_whole_years_age(const cvdate::VH_DATE& birth, const cvdate::VH_DATE& date);

// An empty person record of a person type, from its class's pool; none for
// a type without a class (0, 10-15, above 19). Only the low byte counts.
PERSON* create_empty_person(int32_t person_type);
// The person record of a class byte as the registry makes it; none for an
// unknown byte.
PERSON* create_person(uint8_t kind);

// ---- the real persons

// The player side of a person, a second base of the player classes. Its
// own data belong to the players' classes.
class PLAYER : public virtual PERSON {
public:
    bool is_player() const override { return true; }
    PLAYER* as_player() override { return this; }
};

// What every real person has: names (on the person part), nations, date of
// birth, personality, language and preferences with the link entries.
// Personality bytes: adaptability, ambition, controversy, loyalty, pressure,
// professionalism, sportsmanship, temperament.
class ACTUAL_PERSON_BASE : public virtual PERSON {
public:
    enum PERSONALITY : int {
        ADAPTABILITY = 0,
        AMBITION,
        CONTROVERSY,
        LOYALTY,
        PRESSURE,
        PROFESSIONALISM,
        SPORTSMANSHIP,
        TEMPERAMENT,
        PERSONALITY_COUNT
    };

    // A language index that asks for the language to be derived.
    static constexpr uint8_t LANGUAGE_DERIVED = 255;
    static constexpr uint8_t HAIR_LENGTH_DERIVED = 6;
    // Link kinds of further nationalities; status letters that make one the
    // nation for the rules.
    static constexpr uint8_t LINK_FURTHER_NATIONALITY = 9;

    ACTUAL_PERSON_BASE();
    ~ACTUAL_PERSON_BASE() override;
    void clean_up();

    // ---- answers on the base fields (actual_person_interface.cpp)
    // The main nation becomes the nation with unique id 765.
    void set_defaults();
    DATABASE_RECORD* get_nation_for_rules() const override;
    int32_t get_nationality_count() const override;
    DATABASE_RECORD* get_nationality(int32_t n) const override;
    // Stored, else derived from the birth city's nation or the main nation
    // (none with flag bit 25).
    DATABASE_RECORD* get_language() const;
    // 1-3; derived from the unique id for a generated person (bit 3).
    uint8_t get_hair_length(bool ask_unset) const;
    // Levels of the first link entry of a kind with a record; 0 none.
    int32_t get_link_level(const DATABASE_RECORD* record, uint8_t kind) const;
    int32_t get_link_level_kind_1(const DATABASE_RECORD* record, uint8_t* reason, uint8_t* info) const;
    // Kind `positive` counts up, kind `negative` down.
    int32_t get_opinion(const DATABASE_RECORD* record, uint8_t positive, uint8_t negative) const;

    ACTUAL_PERSON_BASE* as_actual_person_base() override { return this; }
    DATABASE_RECORD* get_main_nation() const override { return nation.get(); }
    DATABASE_RECORD* get_second_nation() const override;
    DATABASE_RECORD* get_birth_city() const override { return birth_place; }
    const cvdate::VH_DATE& get_date_of_birth() const override { return date_of_birth; }
    void set_date_of_birth(const cvdate::VH_DATE& date) override { date_of_birth = date; }
    uint8_t get_ethnicity() const override { return ethnicity; }
    uint8_t* get_personality_bytes() override { return personality.data(); }
    void change_personality(int which, int32_t amount) override;
    PERSON_PREFERENCES* get_preferences() override;
    RELATIONSHIP_LIST* get_link_list() override;

    // The real person's part of the stream. A stand-in of the fields this
    // layer keeps (date of birth, nations, personality, ethnicity, language)
    // until the person data's owner gives it its form.
    bool read_base_part(vhcore::INPUT_STREAM& stream, uint16_t data_version);
    bool write_base_part(vhcore::OUTPUT_STREAM& stream) const;
    // The nations become records.
    bool resolve_record_references(DATABASE_BASE& database, bool server, uint8_t status) override;

    // Takes over another record's data (the person changes class).
    virtual void copy_from(PERSON& other);
    // Exchanges list data with another record; answers its actual person.
    virtual ACTUAL_PERSON* swap_lists_with(PERSON& other);

    DATABASE_RECORD* birth_place = nullptr;  // a city
    cvdate::VH_DATE date_of_birth;
    std::array<uint8_t, PERSONALITY_COUNT> personality{1, 1, 1, 1, 1, 1, 1, 1};
    uint8_t ethnicity = 255;
    uint8_t language_index = LANGUAGE_DERIVED;
    uint8_t hair_length = HAIR_LENGTH_DERIVED;
    std::unique_ptr<PERSON_PREFERENCES> preferences;
};

// A person's preferences; the link entries are all this layer keeps.
struct PERSON_PREFERENCES {
    RELATIONSHIP_LIST relationships;
};

// Contract kinds of the contract slots.
enum CONTRACT_KIND : uint8_t {
    CONTRACT_KIND_FULL = 0,
    CONTRACT_KIND_LOAN = 1,
    CONTRACT_KIND_TRIAL = 2,
    CONTRACT_KIND_B_CLUB = 3,
    CONTRACT_KIND_YOUTH_TRIAL = 4,
    CONTRACT_KIND_BASIC = 5,
    CONTRACT_KIND_NONE = 255,
};

// A clause of a contract: its type, the condition it waits for and a value.
struct CONTRACT_CLAUSE {
    uint8_t type = 0;
    uint8_t condition = 0;
    int32_t value = 0;
};

// A contract of any kind: the fields the person's operations read. Its own
// stream form is a shell of these fields until the contracts are built.
class BASIC_CONTRACT {
public:
    explicit BASIC_CONTRACT(uint8_t kind_byte) : kind(kind_byte) {}
    virtual ~BASIC_CONTRACT();
    // A new contract of a kind 0-5; none for any other.
    static std::unique_ptr<BASIC_CONTRACT> create(uint8_t kind);

    virtual bool read(vhcore::INPUT_STREAM& stream);
    virtual bool write(vhcore::OUTPUT_STREAM& stream) const;
    // The team index stored becomes the team.
    virtual void resolve_references(ACTUAL_PERSON& person);
    std::unique_ptr<BASIC_CONTRACT> clone() const;

    uint8_t kind;
    RECORD_FIELD team;        // the team the contract is with
    RECORD_FIELD second_team;  // the team of the second job
    uint8_t job = 0;          // main job code
    uint8_t second_job = 0;   // second job code
    uint16_t job_position = 0;
    uint16_t second_job_position = 0;
    int32_t wage = 0;
    int32_t wage_share = -1;   // of a loan: what the loaning club pays; -1 none
    int32_t expected_pay = 0;  // of a full contract: with its bonuses
    std::vector<CONTRACT_CLAUSE> clauses;
    cvdate::VH_DATE start_date;
    cvdate::VH_DATE end_date;
    ACTUAL_PERSON* person = nullptr;  // the holder (not stored)
};

// The four further contract places; freed once all four are empty.
struct ACTUAL_PERSON_EXTRA_CONTRACTS {
    std::array<std::unique_ptr<BASIC_CONTRACT>, 4> slots;
    bool empty() const;
};

// An amount sub-record of an offer.
struct OFFER_AMOUNT {
    int32_t value = 0;
    uint8_t kind = 0;
    bool read(vhcore::INPUT_STREAM& stream);
    bool write(vhcore::OUTPUT_STREAM& stream) const;
};

// The optional list sub-record of an offer: a competition and values.
struct OFFER_LIST {
    RECORD_FIELD comp;
    std::vector<int32_t> values;
    bool read(vhcore::INPUT_STREAM& stream);
    bool write(vhcore::OUTPUT_STREAM& stream) const;
};

// A contract offer made to a person; shared, counted.
class CONTRACT_OFFER {
public:
    CONTRACT_OFFER();
    ~CONTRACT_OFFER();
    void add_reference() { references.fetch_add(1, std::memory_order_relaxed); }
    // Drops one reference; frees the offer at zero.
    static void release(CONTRACT_OFFER* offer);
    static CONTRACT_OFFER* create();

    bool read(vhcore::INPUT_STREAM& stream, uint16_t data_version);
    bool write(vhcore::OUTPUT_STREAM& stream) const;

    std::atomic<int32_t> references{0};
    std::unique_ptr<BASIC_CONTRACT> contract;
    uint8_t state = 1;
    uint8_t byte_after_state = 0;
    uint32_t word_1 = 0xFFFFFFFF;
    int32_t word_2 = -9999999;
    uint64_t value = 0;
    cvdate::VH_DATE date;
    uint16_t word_after_date = 0;
    uint8_t last_byte = 0;
    uint32_t flag_word = 0;
    uint32_t word_after_flags = 0;
    std::unique_ptr<OFFER_LIST> list;
    OFFER_AMOUNT first_amount;
    OFFER_AMOUNT second_amount;
};

// A career plan of a person.
struct CAREER_PLAN {
    uint8_t attitude = 1;
    uint8_t job = 0;
    uint8_t target_kind = 255;
    uint8_t state = 1;
    RECORD_KEY target{-1, -1};
};

// Job-preference ratings, 14 bytes.
struct JOB_PREFERENCES {
    static constexpr std::array<uint8_t, 14> DEFAULTS{10, 10, 10, 10, 10, 1, 1, 1, 5, 5, 10, 1, 1, 5};
    std::array<uint8_t, 14> ratings = DEFAULTS;
};

// A language a person speaks beside his own.
struct PERSON_LANGUAGE_LINK {
    // 'lang', 'prof', 'csln', 'proe' as unsigned values.
    static void get_property_codes(vhcore::TYPED_LIST& out);
    bool get_property(FOUR_CHAR_CODE code, vhcore::TYPED_VALUE& out) const;

    RECORD_FIELD language;
    uint8_t level = 0;
};

// A real person who can hold contracts.
class ACTUAL_PERSON : public ACTUAL_PERSON_BASE {
public:
    // Data versions of the own part.
    static constexpr uint16_t CAREER_PLAN_STATE_DATA_VERSION = 3001;
    static constexpr uint16_t OFFER_TAIL_DATA_VERSION = 3018;
    static constexpr uint16_t STATE_BIT_53_DATA_VERSION = 2905;
    static constexpr int MAX_LIST_COUNT = 255;
    static constexpr int MAX_INTERESTED_CLUBS = 32767;

    ACTUAL_PERSON();
    ~ACTUAL_PERSON() override;
    void clean_up();

    ACTUAL_PERSON* as_actual_person() override { return this; }
    uint8_t get_international_appearances() const override { return international_appearances; }
    uint8_t get_international_goals() const override { return international_goals; }
    int32_t release_contract_offer(CONTRACT_OFFER* offer) override;

    // The own part, then the person part.
    bool read_from_stream(vhcore::INPUT_STREAM& stream, const RECORD_READ_ARGUMENTS& arguments) override;
    bool write_to_stream(vhcore::OUTPUT_STREAM& stream) const override;
    bool resolve_record_references(DATABASE_BASE& database, bool server, uint8_t status) override;
    // The own part alone at a data version.
    bool read_own_part(vhcore::INPUT_STREAM& stream, uint16_t data_version);
    bool write_own_part(vhcore::OUTPUT_STREAM& stream) const;
    // Drops the linked club and the contracts whose club or nation is gone.
    void drop_references_to_removed_records();

    // ---- jobs and job preferences (person_jobs.cpp)
    uint8_t get_club_job() const override { return get_club_job_of_kind(1); }
    // Kind 0: 0 without a contract; 1 and 3 consult the staff data.
    uint8_t get_club_job_of_kind(int kind) const;
    uint8_t get_second_job() const override { return main_contract ? main_contract->second_job : 0; }
    uint8_t get_nation_job() const override;
    uint8_t get_job_state(bool club) const override;
    JOB_PREFERENCES* get_job_preferences() const { return job_preferences.get(); }
    // Created with the starting values when asked and on the main thread
    // (generated for a player).
    JOB_PREFERENCES* get_or_create_job_preferences(bool create);
    // A player's ratings from his personality and attributes.
    void generate_player_job_preferences(bool check, bool restrict);
    // A staff member's ratings from his job.
    void set_job_preferences_for_job(std::unique_ptr<JOB_PREFERENCES> given, uint8_t job);
    void adjust_job_preferences_for_age();

    // ---- dates (person_dates.cpp)
    int32_t get_days_since_date_a(bool approximate, bool use_reference) const override;
    int32_t get_days_since_date_b(bool approximate) const override;
    // Days in the club's country; -1 without the date.
    int32_t get_days_in_club_nation(bool approximate) const;
    // After a load: joining dates no later than `date` (placed persons get a
    // date in the past), the club's-country date no later than the club's,
    // a main nation from the team or drawn.
    void fix_up_joining_dates(const cvdate::VH_DATE& date, vhcore::RANDOM_NUMBER_GENERATOR& random);

    void copy_from(PERSON& other) override;
    ACTUAL_PERSON* swap_lists_with(PERSON& other) override;

    // ---- sub-records (actual_person_interface.cpp)
    int32_t get_offer_id_count() const { return static_cast<int32_t>(transfer_offer_ids.size()); }
    void add_offer_id(int32_t id) { transfer_offer_ids.push_back(id); }
    int32_t get_interested_club_count() const { return static_cast<int32_t>(interested_clubs.size()); }
    // A new plan (target none, attitude 1, state 1, job 0, kind 255) in the
    // list sorted by target kind: clubs, competitions, nations, continents.
    CAREER_PLAN& add_career_plan();

    // ---- contract places (slot 0 the main contract, 1-4 the extras)
    BASIC_CONTRACT* get_contract_slot(int slot) const;
    void set_contract_slot(int slot, std::unique_ptr<BASIC_CONTRACT> contract);

    // ---- contracts and offers (person_contracts.cpp)
    BASIC_CONTRACT* get_main_contract() const override { return main_contract.get(); }
    BASIC_CONTRACT* get_valid_main_contract() const override;
    BASIC_CONTRACT* get_valid_main_contract_for() const override;
    BASIC_CONTRACT* get_first_extra_contract() const override { return get_contract_slot(1); }
    BASIC_CONTRACT* get_loan_contract() const override { return extra_of_kind(CONTRACT_KIND_LOAN); }
    BASIC_CONTRACT* get_extra_contract_kind_2() const override { return extra_of_kind(CONTRACT_KIND_TRIAL); }
    BASIC_CONTRACT* get_extra_contract_kind_4() const override { return extra_of_kind(CONTRACT_KIND_YOUTH_TRIAL); }
    BASIC_CONTRACT* get_nation_contract() const override { return get_contract_slot(3); }
    BASIC_CONTRACT* get_valid_nation_contract() const override;
    BASIC_CONTRACT* get_other_contract(const BASIC_CONTRACT* other) const override;
    BASIC_CONTRACT* find_b_club_contract_under(const DATABASE_RECORD* club) const override;
    // The contract with a club or nation; with bit 0 of `flags` clear a
    // B-club contract also stands for its parent club. Parent clubs are
    // tried in turn, each at most once.
    BASIC_CONTRACT* find_contract_with_club(const DATABASE_RECORD* club, uint32_t flags) const override;
    void remove_contract(BASIC_CONTRACT* contract, bool destroy, bool with_b_club) override;
    // Puts a contract into its place by kind and team (destroying the one
    // there).
    void add_contract(std::unique_ptr<BASIC_CONTRACT> contract);
    void destroy_all_contracts();
    // The team of the club under contract (with `of_player`, the player's
    // team in it when known).
    DATABASE_RECORD* get_contract_team_for(bool of_player) const;
    DATABASE_RECORD* get_contract_team() const override { return get_contract_team_for(false); }
    // The club or nation of the valid main contract's team, else of the team.
    DATABASE_RECORD* get_contract_team_club() const;
    bool has_staff_contract() const;
    // The offer for a team (filter 1: state 2 only; 2: not 3 or 4), with one
    // more reference for the caller.
    CONTRACT_OFFER* find_contract_offer(const DATABASE_RECORD* team, int filter, bool strict) const;
    // Takes an offer out of the list (the list's and the caller's reference
    // dropped). Answers whether it was in the list.
    bool remove_contract_offer(CONTRACT_OFFER* offer);
    void remove_contract_offer_from_club(const DATABASE_RECORD* club);
    // What the person's contracts cost the club; never below 0.
    int32_t get_wage_cost(const DATABASE_RECORD* club, int32_t* extra_pay, bool with_bonuses,
                          bool without_loan) const;

    std::vector<int32_t> transfer_offer_ids;
    std::vector<CONTRACT_OFFER*> contract_offers;  // one reference each

private:
    BASIC_CONTRACT* extra_of_kind(uint8_t kind) const {
        BASIC_CONTRACT* contract = get_contract_slot(1);
        return contract && contract->kind == kind ? contract : nullptr;
    }

public:
    std::unique_ptr<BASIC_CONTRACT> main_contract;
    std::unique_ptr<ACTUAL_PERSON_EXTRA_CONTRACTS> extra_contracts;
    std::vector<int32_t> interested_clubs;
    uint64_t person_state_flags = 0;
    std::unique_ptr<std::vector<std::unique_ptr<CAREER_PLAN>>> career_plans;
    std::unique_ptr<JOB_PREFERENCES> job_preferences;
    int32_t interaction_promise_count = 0;  // the promises themselves are the players' data
    int32_t non_playing_history_id = -1;
    int32_t playing_history_index = -1;      // -1: not looked up
    int32_t non_playing_history_index = -1;  // -1: not looked up
    int32_t playing_history_id = -1;
    std::vector<PERSON_LANGUAGE_LINK> language_links;
    RECORD_FIELD linked_club;  // 'Plcl'
    RECORD_FIELD agent;        // 'Pagt'
    cvdate::VH_DATE nation_joined_date;
    cvdate::VH_DATE club_joined_date;
    cvdate::VH_DATE club_nation_joined_date;
    cvdate::VH_DATE further_date_1;
    cvdate::VH_DATE further_date_2;
    cvdate::VH_DATE agent_date;
    int16_t stored_word_2 = 0;
    int16_t stored_word_1 = 0;
    uint8_t international_appearances = 0;
    uint8_t youth_international_appearances = 0;
    uint8_t international_goals = 0;
    uint8_t youth_international_goals = 0;
    uint8_t youth_international_extra = 0;
    uint8_t club_language_level = 0;
    int8_t coded_status = 0;
};

// What a player has beyond his person: the attribute record.
struct PLAYER_ATTRIBUTES {};

// The parts of a player below his record class.
class ACTUAL_PLAYER_PARTS : public virtual ACTUAL_PERSON, public PLAYER, public PERSON_PART {
public:
    // Bit 0 of the national-team status: named a national-team player.
    static constexpr uint8_t NATIONAL_TEAM_PLAYER = 0x01;

    ACTUAL_PLAYER* as_actual_player() override;
    PERSON_PART* get_part(PERSON_PART_KIND kind) override {
        return kind == PERSON_PART_ACTUAL_PERSON || kind == PERSON_PART_PLAYER ? this : nullptr;
    }
    PERSON* get_person() override { return this; }
    bool lacks_player_attributes() const override { return !attributes; }
    uint16_t get_current_reputation() const { return current_reputation; }
    void clean_up() {
        attributes.reset();
        ACTUAL_PERSON::clean_up();
    }

    std::unique_ptr<PLAYER_ATTRIBUTES> attributes;
    // The player values the job preferences are generated from ('PWRP', the
    // stored attributes 'Pinf', 'Pipr', 'Ptwr', 'Pkic', 'Pnft' (1-100), the
    // first value of the attribute block (1-20)); the players' own data
    // replace them.
    struct JOB_VALUES {
        int32_t world_reputation = 0;
        uint8_t influence = 0;
        uint8_t inspiration = 0;
        uint8_t teamwork = 0;
        uint8_t kicking = 0;
        uint8_t nationality_feel = 0;
        uint8_t first_attribute = 0;
        uint8_t personality_value = 0;  // the further personality value
    } job_values;
    uint16_t current_reputation = 0;
    uint16_t current_ability = 0;  // 1-200
    uint8_t potential_ability = 0;
    // Kept with the ability, each 0-10,000.
    std::array<uint16_t, 3> ratings{0, 0, 0};
    uint8_t national_team_status = 0;
};

// A player. His own data (attributes, player part) are the players'; this
// record streams his actual-person part.
class ACTUAL_PLAYER : public RECORD_CLASS<ACTUAL_PLAYER, ACTUAL_PLAYER_PARTS> {
public:
    static constexpr RECORD_CLASS_SPEC spec{.pool_name = "ACTUAL_PLAYER",
                                            .first_page = 1024,
                                            .later_pages = 1024,
                                            .record_type = RECORD_TYPE_PERSON,
                                            .class_byte = PERSON_TYPE_PLAYER};
    uint8_t get_person_type() const override { return PERSON_TYPE_PLAYER; }
};

// The parts of a member of staff below his record class.
class ACTUAL_NON_PLAYER_PARTS : public virtual ACTUAL_PERSON, public PERSON_PART {
public:
    bool is_non_player() const override { return true; }
    DATABASE_RECORD* get_staff_club_team() const override { return main_contract ? main_contract->team.get() : nullptr; }
    DATABASE_RECORD* get_staff_second_team() const override {
        return main_contract ? main_contract->second_team.get() : nullptr;
    }
    DATABASE_RECORD* get_staff_nation_team() const override {
        const BASIC_CONTRACT* contract = get_nation_contract();
        return contract ? contract->team.get() : nullptr;
    }
    ACTUAL_NON_PLAYER* as_non_player() override;
    PERSON_PART* get_part(PERSON_PART_KIND kind) override {
        return kind == PERSON_PART_ACTUAL_PERSON || kind == PERSON_PART_NON_PLAYER ? this : nullptr;
    }
    PERSON* get_person() override { return this; }
};

// A member of staff.
class ACTUAL_NON_PLAYER : public RECORD_CLASS<ACTUAL_NON_PLAYER, ACTUAL_NON_PLAYER_PARTS> {
public:
    static constexpr RECORD_CLASS_SPEC spec{.pool_name = "ACTUAL_NON_PLAYER",
                                            .first_page = 1024,
                                            .later_pages = 1024,
                                            .record_type = RECORD_TYPE_PERSON,
                                            .class_byte = PERSON_TYPE_NON_PLAYER};
    uint8_t get_person_type() const override { return PERSON_TYPE_NON_PLAYER; }
};

// Both parts at once: one actual person, one person.
class ACTUAL_PLAYER_AND_NON_PLAYER_PARTS : public ACTUAL_PLAYER, public ACTUAL_NON_PLAYER {
public:
    // Both bases answer these; the record class answers for the pair.
    int32_t get_record_type() const override { return RECORD_TYPE_PERSON; }
    uint8_t get_record_subtype() const override = 0;
    uint8_t get_person_type() const override = 0;
    DATABASE_RECORD* destroy(int32_t free_flag) override = 0;
    PERSON_PART* get_part(PERSON_PART_KIND kind) override;
    PERSON* get_person() override { return this; }
    bool is_non_player() const override { return true; }
    DATABASE_RECORD* get_staff_club_team() const override { return ACTUAL_NON_PLAYER::get_staff_club_team(); }
    DATABASE_RECORD* get_staff_second_team() const override { return ACTUAL_NON_PLAYER::get_staff_second_team(); }
    DATABASE_RECORD* get_staff_nation_team() const override { return ACTUAL_NON_PLAYER::get_staff_nation_team(); }
    void clean_up() { ACTUAL_PLAYER::clean_up(); }
};

class ACTUAL_PLAYER_AND_NON_PLAYER final
    : public RECORD_CLASS<ACTUAL_PLAYER_AND_NON_PLAYER, ACTUAL_PLAYER_AND_NON_PLAYER_PARTS> {
public:
    static constexpr RECORD_CLASS_SPEC spec{.pool_name = "ACTUAL_PLAYER_AND_NON_PLAYER",
                                            .first_page = 64,
                                            .later_pages = 64,
                                            .record_type = RECORD_TYPE_PERSON,
                                            .class_byte = PERSON_TYPE_PLAYER_AND_NON_PLAYER};
    uint8_t get_person_type() const override { return PERSON_TYPE_PLAYER_AND_NON_PLAYER; }
    ACTUAL_PLAYER_AND_NON_PLAYER* as_actual_player_and_non_player() override { return this; }
};

// A member of staff controlled by a human manager.
class HUMAN_NON_PLAYER final : public RECORD_CLASS<HUMAN_NON_PLAYER, ACTUAL_NON_PLAYER> {
public:
    static constexpr RECORD_CLASS_SPEC spec{.pool_name = "HUMAN_NON_PLAYER",
                                            .first_page = 1,
                                            .later_pages = 1,
                                            .record_type = RECORD_TYPE_PERSON,
                                            .class_byte = PERSON_TYPE_HUMAN_NON_PLAYER};
    uint8_t get_person_type() const override { return PERSON_TYPE_HUMAN_NON_PLAYER; }
    bool is_human() const override { return true; }
    HUMAN_NON_PLAYER* as_human_non_player() override { return this; }
};

// Real persons without contracts: scaffolds streaming the person part until
// their own issues give them their fields.
template <class T, uint8_t TYPE, PERSON_PART_KIND PART>
class SIMPLE_REAL_PERSON : public RECORD_CLASS<T, ACTUAL_PERSON_BASE>, public PERSON_PART {
public:
    uint8_t get_person_type() const override { return TYPE; }
    PERSON_PART* get_part(PERSON_PART_KIND kind) override { return kind == PART ? this : nullptr; }
    PERSON* get_person() override { return this; }
    uint8_t get_job_code() const override { return job_code; }
    uint8_t job_code = 0;
};

class OFFICIAL final : public SIMPLE_REAL_PERSON<OFFICIAL, PERSON_TYPE_OFFICIAL, PERSON_PART_OFFICIAL> {
public:
    static constexpr RECORD_CLASS_SPEC spec{.pool_name = "OFFICIAL",
                                            .first_page = 512,
                                            .later_pages = 512,
                                            .record_type = RECORD_TYPE_PERSON,
                                            .class_byte = PERSON_TYPE_OFFICIAL};
    bool is_official() const override { return true; }
    OFFICIAL* as_official() override { return this; }
};

class JOURNALIST final : public SIMPLE_REAL_PERSON<JOURNALIST, PERSON_TYPE_JOURNALIST, PERSON_PART_JOURNALIST> {
public:
    static constexpr RECORD_CLASS_SPEC spec{.pool_name = "JOURNALIST",
                                            .first_page = 32,
                                            .later_pages = 32,
                                            .record_type = RECORD_TYPE_PERSON,
                                            .class_byte = PERSON_TYPE_JOURNALIST};
    bool is_journalist() const override { return true; }
    JOURNALIST* as_journalist() override { return this; }
};

class SUPPORT_STAFF final
    : public SIMPLE_REAL_PERSON<SUPPORT_STAFF, PERSON_TYPE_SUPPORT_STAFF, PERSON_PART_SUPPORT_STAFF> {
public:
    static constexpr RECORD_CLASS_SPEC spec{.pool_name = "SUPPORT_STAFF",
                                            .first_page = 512,
                                            .later_pages = 512,
                                            .record_type = RECORD_TYPE_PERSON,
                                            .class_byte = PERSON_TYPE_SUPPORT_STAFF};
    SUPPORT_STAFF* as_support_staff() override { return this; }
};

class AGENT final : public SIMPLE_REAL_PERSON<AGENT, PERSON_TYPE_AGENT, PERSON_PART_AGENT> {
public:
    static constexpr RECORD_CLASS_SPEC spec{.pool_name = "AGENT",
                                            .first_page = 64,
                                            .later_pages = 64,
                                            .record_type = RECORD_TYPE_PERSON,
                                            .class_byte = PERSON_TYPE_AGENT};
    bool is_agent() const override { return true; }
    AGENT* as_agent() override { return this; }
    int32_t agent_index = -1;  // in the database's agent table
};

// A virtual player: a scaffold of the player side.
class VIRTUAL_PLAYER final : public RECORD_CLASS<VIRTUAL_PLAYER, PLAYER> {
public:
    static constexpr RECORD_CLASS_SPEC spec{.pool_name = "VIRTUAL_PLAYER",
                                            .first_page = 1024,
                                            .later_pages = 1024,
                                            .record_type = RECORD_TYPE_PERSON,
                                            .class_byte = PERSON_TYPE_VIRTUAL_PLAYER};
    uint8_t get_person_type() const override { return PERSON_TYPE_VIRTUAL_PLAYER; }
    bool is_full_record() const override { return false; }
    bool is_virtual_player() const override { return true; }
    VIRTUAL_PLAYER* as_virtual_player() override { return this; }
    uint8_t get_club_job() const override { return 1; }
};

// ---- retired persons (scaffolds: the person part only)

class RETIRED_PERSON : public virtual PERSON {
public:
    bool is_retired_person() const override { return true; }
};

// A person who left the game, known only by his name texts.
class RETIRED_PERSON_NAME_STRINGS final : public RECORD_CLASS<RETIRED_PERSON_NAME_STRINGS, RETIRED_PERSON> {
public:
    static constexpr RECORD_CLASS_SPEC spec{.pool_name = "RETIRED_PERSON_NAME_STRINGS",
                                            .first_page = 1024,
                                            .later_pages = 1024,
                                            .record_type = RECORD_TYPE_PERSON,
                                            .class_byte = PERSON_TYPE_RETIRED_NAME_STRINGS};
    uint8_t get_person_type() const override { return PERSON_TYPE_RETIRED_NAME_STRINGS; }

    vhcore::STRING first_name_text;
    vhcore::STRING second_name_text;
};

class RETIRED_PERSON_NAME_POINTERS_PARTS : public RETIRED_PERSON {};

class RETIRED_PERSON_NAME_POINTERS
    : public RECORD_CLASS<RETIRED_PERSON_NAME_POINTERS, RETIRED_PERSON_NAME_POINTERS_PARTS> {
public:
    static constexpr RECORD_CLASS_SPEC spec{.pool_name = "RETIRED_PERSON_NAME_POINTERS",
                                            .first_page = 1024,
                                            .later_pages = 1024,
                                            .record_type = RECORD_TYPE_PERSON,
                                            .class_byte = PERSON_TYPE_RETIRED_NAME_POINTERS};
    uint8_t get_person_type() const override { return PERSON_TYPE_RETIRED_NAME_POINTERS; }
};

class RETIRED_PERSON_REMOVED_FROM_GAME final
    : public RECORD_CLASS<RETIRED_PERSON_REMOVED_FROM_GAME, RETIRED_PERSON_NAME_POINTERS> {
public:
    static constexpr RECORD_CLASS_SPEC spec{.pool_name = "RETIRED_PERSON_REMOVED_FROM_GAME",
                                            .first_page = 1024,
                                            .later_pages = 1024,
                                            .record_type = RECORD_TYPE_PERSON,
                                            .class_byte = PERSON_TYPE_RETIRED_REMOVED_FROM_GAME};
    uint8_t get_person_type() const override { return PERSON_TYPE_RETIRED_REMOVED_FROM_GAME; }
    RETIRED_PERSON_REMOVED_FROM_GAME* as_retired_person_removed_from_game() override { return this; }
};

// ---- the compact person of the table files (basic_person.cpp)

class BASIC_PERSON final : public RECORD_CLASS<BASIC_PERSON, PERSON> {
public:
    static constexpr RECORD_CLASS_SPEC spec{.pool_name = "BASIC_PERSON",
                                            .first_page = 25000,
                                            .later_pages = 10000,
                                            .frees_pages_when_empty = true,
                                            .record_type = RECORD_TYPE_PERSON,
                                            .class_byte = PERSON_TYPE_BASIC};
    // Flag byte bits 0-2: kept in the game; bit 3: removed.
    static constexpr uint8_t KEPT_MASK = 0x07;
    static constexpr uint8_t REMOVED = 0x08;
    // Bit 1 of the state byte: a full person that replaces it may be taken
    // from a substitute table.
    static constexpr uint8_t STATE_SUBSTITUTE = 0x02;
    // Bit 3 of the edit flags: deleted through 'DELE'.
    static constexpr uint8_t EDIT_DELETED = 0x08;
    // Below this data version the job positions are one byte each.
    static constexpr uint16_t WIDE_JOB_DATA_VERSION = 2931;
    // Reputations in memory are the file's times this.
    static constexpr int32_t REPUTATION_SCALE = 50;

    uint8_t get_person_type() const override { return PERSON_TYPE_BASIC; }
    bool writes_own_class_byte() const override { return true; }
    // Its codes only (basic_person_properties.cpp); the bundle 'BSPD'
    // carries the summary fields at once.
    bool get_property(FOUR_CHAR_CODE code, vhcore::TYPED_VALUE& out) const override;
    bool set_property(FOUR_CHAR_CODE code, const vhcore::TYPED_VALUE& value) override;
    bool get_copyable_property_codes(vhcore::TYPED_LIST& out) const override;
    // The codes of the bundle, in order.
    static const std::array<FOUR_CHAR_CODE, 15>& bundle_codes();
    BASIC_PERSON* as_basic_person() override { return this; }
    bool is_player() const override { return person_kind == 2 || person_kind == 3; }
    bool is_non_player() const override { return person_kind == 1 || person_kind == 3; }
    bool is_official() const override { return person_kind == PERSON_TYPE_OFFICIAL; }
    bool is_journalist() const override { return person_kind == PERSON_TYPE_JOURNALIST; }
    bool is_agent() const override { return person_kind == PERSON_TYPE_AGENT; }
    DATABASE_RECORD* get_main_nation() const override { return nation.get(); }
    DATABASE_RECORD* get_second_nation() const override { return second_nation.get(); }
    uint8_t get_international_appearances() const override { return caps; }
    DATABASE_RECORD* get_team() const override { return club_team.get(); }
    DATABASE_RECORD* get_contract_team() const override { return club_team.get(); }
    DATABASE_RECORD* get_staff_club_team() const override { return club_team.get(); }
    DATABASE_RECORD* get_staff_nation_team() const override { return nation_team.get(); }
    uint8_t get_age(const cvdate::VH_DATE& date) const override;

    // The own fields, then (with the table's reader) the person part. The
    // record type byte 17 before them is the table reader's.
    bool read_from_stream(vhcore::INPUT_STREAM& stream, const RECORD_READ_ARGUMENTS& arguments) override;
    // The type byte 17, the own fields, then the person part.
    bool write_to_stream(vhcore::OUTPUT_STREAM& stream) const override;
    bool read_own_part(vhcore::INPUT_STREAM& stream, uint16_t data_version);
    bool write_own_part(vhcore::OUTPUT_STREAM& stream) const;
    // Teams and nations become records, then the missing reputations are
    // derived and all three scaled to memory.
    bool resolve_record_references(DATABASE_BASE& database, bool server, uint8_t status) override;
    // The main nation becomes the nation with unique id 765.
    void set_defaults();
    // The derivation alone, on file-scale values; scales them to memory.
    void derive_reputations();
    // Sets the ability as held and as written.
    void set_current_ability(int32_t ability);

    // The potential ability as a signed range code for the records-to-keep
    // pass; 0 for a non-player.
    int8_t get_potential_band() const;
    static bool higher_priority_first(const BASIC_PERSON* a, const BASIC_PERSON* b) {
        return a->priority > b->priority;
    }
    void add_edit_flags(uint8_t bits) { edit_flags |= bits; }
    // Whether the type stores no nation (the retired kinds).
    static bool stores_no_nation(uint8_t type) { return type == 5 || type == 16 || type == 19; }
    // Whether the type is one of the short kinds.
    static bool is_short_kind(uint8_t type) {
        return type == 4 || type == 5 || type == 6 || type == 8 || type == 16 || type == 18 || type == 19;
    }

    RECORD_FIELD club_team;
    RECORD_FIELD nation_team;
    int32_t original_index = -1;
    int32_t value = 0;
    int32_t wage = 0;
    int16_t world_reputation = 0;
    int16_t current_reputation = 0;
    int16_t home_reputation = 0;
    uint16_t current_ability = 0;  // 'PCAB'
    int16_t potential_ability = 0;  // 1-200, or a negative range code
    uint16_t year_of_birth = 1900;
    int16_t priority = 0;  // not stored
    uint16_t club_job = 0;
    uint16_t second_job = 0;
    uint16_t nation_job = 0;
    uint8_t caps = 0;
    uint8_t person_kind = PERSON_TYPE_PLAYER;  // the type of the person it stands for
    uint8_t flags = 0;
    uint8_t edit_flags = 0;
    int8_t age = 0;
    uint8_t state = 0;  // not stored
    // The ability as the file gave it (a resolve lowers the held one for a
    // person without a team); written back so a reload gives the same.
    uint16_t file_current_ability = 0;
    // Whether the reputations are on the memory scale (x50).
    bool reputations_scaled = false;
};

// A person in a typed value: by record while the nation table's state bit 2
// is set, else by person-table index.
struct PERSON_LINK {
    DATABASE_RECORD* record = nullptr;
    int32_t index = -1;
};

// 'Pers': the person's key; none for a missing person or a removed basic
// person. True.
bool set_person_value(const PERSON_LINK& person, vhcore::TYPED_VALUE& out);
// The person a value names: the record (none for a basic person kept in no
// way) or its table index (-1). True.
bool get_person_from_value(const vhcore::TYPED_VALUE& value, PERSON_LINK& out);
// Whether persons travel by record in typed values.
bool persons_linked_by_record();

}  // namespace db
