#pragma once
// Teams and the team containers (clubs and nations).
//
// TEAM_BASE is what every team has (type, names, ages, flags, its container);
// TEAM adds the team of a club or nation (competitions, stadium, staff,
// players, reputation) and its in-game block; NATIONAL_TEAM is a nation's
// team. TEAM_CONTAINER is the common part of clubs and nations: their teams,
// affiliate teams, relationships, staff lists, alternative stadiums, names
// and in-game data (kits by year among them).
//
// Streams are little-endian and unpadded: a derived record writes its own
// fields first, then its base's, the 12-byte record header last. Links are
// stored as table indexes and kept as such (a separate pending state, never
// a pointer) until the reference pass resolves them.
//
// The clubs' and nations' own fields are scaffolds: they stream nothing yet.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "database/records/database_record.h"
#include "database/records/engine_host.h"
#include "database/records/kit_colours.h"
#include "database/records/record_field.h"
#include "database/records/record_pool.h"
#include "database/records/relationships.h"
#include "database/records/staff_responsibilities.h"
#include "database/records/transfer_info.h"
#include "generic/dates/game/game_date.h"

namespace db {

class CLUB;
class CLUB_LINK;
class COMP;
class LANGUAGE;
class LEAGUE_BODY_CLUB;
class NATION;
class PERSON;
class PERSON_PART;
class STADIUM;
class TEAM;
class TEAM_BASE;
class TEAM_CONTAINER;
struct TEAM_FIXTURE_BLOCK;
struct TEAM_FUTURE_FIXTURE;

// ---- team types

// The first team of a club or nation; the reserves; the linked team whose
// manager is the first team's.
inline constexpr uint8_t TEAM_TYPE_FIRST = 0;
inline constexpr uint8_t TEAM_TYPE_RESERVE = 1;
inline constexpr uint8_t TEAM_TYPE_LINKED = 44;

// The age limit of a team type: 23, 21, 19, 18, 20, 17 or 22 for the youth
// types, 100 for every other.
uint8_t get_team_type_age_limit(uint8_t team_type);
// True for the types whose limit is below 100.
bool is_age_limited_team_type(uint8_t team_type);
// Types 3, 13-17 and 30.
bool is_b_team_type(uint8_t team_type);
// The year kits are looked up for: the game's current year, held at 2022.
uint16_t get_current_kit_year();
// The eleven colour names a kit's colour source is asked for, "official
// colour 1" to "official colour 11", interned in that order on first use.
const std::array<vhcore::SYMBOL, 11>& official_colour_symbols();
// Interns the team unit's names: the official colours, then three setting
// keys. Called once at start-up.
void register_team_symbols();

// The rank of a team type among a container's teams (first team 0); an
// unknown type is logged and ranks 21.
int32_t get_team_type_order(uint8_t team_type);

// ---- the in-game block of a team

// What changes while a season runs (pool "TEAM_IN_GAME_DATA"). The lists
// whose stream forms come with the competition engine (entered
// competitions, fixture blocks, training, match analyses, future fixtures)
// are only ever empty here.
struct TEAM_IN_GAME_DATA {
    static constexpr RECORD_CLASS_SPEC spec{.pool_name = "TEAM_IN_GAME_DATA", .first_page = 1536, .later_pages = 1536};
    static constexpr size_t RECENT_VALUE_SLOTS = 3;
    static constexpr size_t LEGACY_BYTES = 8;

    TEAM_IN_GAME_DATA() = default;
    TEAM_IN_GAME_DATA(const TEAM_IN_GAME_DATA&) = delete;
    TEAM_IN_GAME_DATA& operator=(const TEAM_IN_GAME_DATA&) = delete;
    // Gives the fixture blocks and future fixtures back to their pools.
    ~TEAM_IN_GAME_DATA();

    // Three values kept as a ring once full; the oldest is overwritten.
    void push_recent_value(uint32_t value);
    // In ring order, oldest first.
    std::vector<uint32_t> recent_values_in_order() const;

    std::vector<uint32_t> entered_competitions;  // competition table indexes
    // A competition the team takes part in, with its table object and stage
    // byte (255: any stage); see team_fixtures.cpp.
    struct COMPETITION_ENTRY {
        COMP* competition = nullptr;
        const void* table_object = nullptr;
        uint8_t stage = 255;
    };
    std::vector<COMPETITION_ENTRY> competition_entries;
    SHORT_FIXTURE next_fixture;
    SHORT_FIXTURE next_fixture_in_window;
    // Allocated on first insertion, freed when emptied; the team owns the
    // entries (pools "TEAM_FIXTURE_BLOCK" and "TEAM_FUTURE_FIXTURE").
    std::unique_ptr<std::vector<TEAM_FIXTURE_BLOCK*>> fixture_blocks;
    std::unique_ptr<std::vector<TEAM_FUTURE_FIXTURE*>> future_fixtures;
    PACKED_REFERENCE_FIELD<COMP> tracked_competition;
    std::array<cvdate::VH_DATE, 6> in_game_dates{};
    std::array<uint32_t, RECENT_VALUE_SLOTS> recent_values{};
    uint8_t recent_value_count = 0;
    uint8_t recent_value_start = 0;
    int16_t reference_reputation = 1;  // 'Tpvr'
    std::array<uint16_t, 3> game_values{500, 500, 500};
    uint16_t first_fixture_year = 10000;  // 10000: none
    uint16_t last_fixture_year = 0;       // 0: none
    uint16_t year_value = 1900;
    uint16_t word_value = 0;
    uint8_t byte_value = 0;
    uint8_t twhm = 0;  // 'Twhm'
    uint8_t tmhm = 0;  // 'Tmhm'
    uint8_t matches_played_counter = 0;
    uint8_t marker_byte = 255;
    uint8_t tracked_competition_byte = 0;
    std::array<uint8_t, LEGACY_BYTES> legacy_bytes{255, 255, 255, 255, 255, 255, 255, 0};
};

// ---- teams

// The common part of every team (record type 24, class marker 0).
class TEAM_BASE : public RECORD_CLASS<TEAM_BASE, DATABASE_RECORD> {
public:
    static constexpr RECORD_CLASS_SPEC spec{.pool_name = "TEAM_BASE",
                                            .first_page = 1024,
                                            .later_pages = 1024,
                                            .record_type = RECORD_TYPE_TEAM,
                                            .class_byte = 0};
    // Bits of team_flags.
    static constexpr uint8_t FLAG_HUMAN = 0x01;             // 'IsHu'
    static constexpr uint8_t ACTIVE_FLAG = 0x04;            // the flag test
    static constexpr uint8_t FLAG_NO_OWN_PICTURES = 0x08;   // picture selection
    static constexpr uint8_t FLAG_KEY_BY_ORIGINAL = 0x10;   // the key takes the original id
    // 'Cmag' and 'Cnag' as stored: not set.
    static constexpr uint8_t AGE_NOT_SET = 255;

    TEAM_BASE() = default;
    void clean_up() {
        long_name.clear();
        short_name.clear();
    }

    bool get_property(FOUR_CHAR_CODE code, vhcore::TYPED_VALUE& out) const override;
    bool set_property(FOUR_CHAR_CODE code, const vhcore::TYPED_VALUE& value) override;
    // The unique id (the original id with FLAG_KEY_BY_ORIGINAL and an
    // original id), and the original id (the unique id for 0).
    RECORD_KEY get_key(int32_t kind = 0) const override;
    DATABASE_RECORD* get_property_record(FOUR_CHAR_CODE code) const override;
    bool is_active_in_game_or_flagged() const override { return (team_flags & ACTIVE_FLAG) != 0; }
    bool is_national() const { return container_kind != 0; }

    // Types 3, 13-17 and 30; a team's own test also reads its rules.
    virtual bool is_b_team(bool rule_check) const;
    // Types 4-7 and 23-26.
    bool is_special_team_type() const;

    // The container once resolved; none while its index is pending.
    TEAM_CONTAINER* get_container() const { return container.get(); }
    CLUB* get_club() const;
    // The container of a national team, else the club's nation.
    NATION* get_nation() const;
    // The grammatical form the name is declined in.
    int32_t get_name_form(bool short_name) const;

    // The container whose kits the team wears for kit index 0-2 (255: any).
    TEAM_CONTAINER* get_kit_owner(uint8_t kit_index) const;
    // Kit indexes of the container for the kit year: at least 2.
    uint8_t get_kit_count() const;
    uint32_t get_kit_background_colour(uint8_t kit_index, uint8_t kit_part, bool outfield) const;
    uint32_t get_kit_foreground_colour(uint8_t kit_index, uint8_t kit_part, bool clash_check, bool outfield) const;
    uint32_t get_kit_outline_colour(uint8_t kit_index, uint8_t kit_part, bool outfield) const;
    uint32_t get_kit_number_colour(uint8_t kit_index, uint8_t kit_part, bool outfield) const;
    // The kit byte of the kit; 1 without one (or without in-game data).
    int32_t get_kit_byte(uint8_t kit_index) const;

    // ---- ages
    int8_t get_maximum_age() const { return maximum_age.load(std::memory_order_relaxed); }
    // By atomic exchange: readers of another thread may fill it lazily.
    void store_maximum_age(int8_t age) { maximum_age.exchange(age, std::memory_order_relaxed); }

    // ---- streams
    // The base part (type ... short name form) then the header; the class
    // marker is read by the table.
    bool read_from_stream(vhcore::INPUT_STREAM& stream, const RECORD_READ_ARGUMENTS& arguments) override;
    bool write_to_stream(vhcore::OUTPUT_STREAM& stream) const override { return write_team_base(stream, false); }
    // With `marker`, the class marker 0 first.
    bool write_team_base(vhcore::OUTPUT_STREAM& stream, bool marker) const;
    // The container, in the nation table for a national team.
    bool resolve_record_references(DATABASE_BASE& database, bool server, uint8_t status) override;

    // The part of the stream common to every team, without header.
    bool read_base_fields(vhcore::INPUT_STREAM& stream);
    bool write_base_fields(vhcore::OUTPUT_STREAM& stream) const;

    vhcore::STRING long_name;   // 'Tlna'; empty: printed through the translatable
    vhcore::STRING short_name;  // 'Tsna'
    PACKED_REFERENCE_FIELD<TEAM_CONTAINER> container;
    std::atomic<int8_t> maximum_age{static_cast<int8_t>(AGE_NOT_SET)};  // 'Cmag'
    uint8_t minimum_age = AGE_NOT_SET;                                  // 'Cnag'
    uint8_t team_type = 0;                                              // 'Ttyp'
    uint8_t generated = 0;                                              // 'Tint'
    uint8_t long_name_form = 0;                                         // 'Tlng'
    uint8_t short_name_form = 0;                                        // 'Tsng'
    uint8_t team_flags = 0;
    uint8_t container_kind = 0;  // 0 a club, 1 a nation
};

// The team of a club or nation (class marker 10).
class TEAM : public RECORD_CLASS<TEAM, TEAM_BASE> {
public:
    static constexpr RECORD_CLASS_SPEC spec{.pool_name = "TEAM",
                                            .first_page = 1536,
                                            .later_pages = 1536,
                                            .record_type = RECORD_TYPE_TEAM,
                                            .class_byte = 10};
    // Bits of status_flags.
    static constexpr uint8_t STATUS_DISABLED = 0x01;       // 'disa'
    static constexpr uint8_t STATUS_KEY_BY_ORIGINAL = 0x10;
    static constexpr uint8_t STATUS_MADE_ACTIVE = 0x80;
    // Data versions whose team part ends with a counted byte block.
    static constexpr uint16_t FIRST_COUNTED_BLOCK_VERSION = 3011;
    static constexpr uint16_t LAST_COUNTED_BLOCK_VERSION = 3023;
    // From this data version the in-game stream ends with the legacy bytes.
    static constexpr uint16_t LEGACY_BYTES_VERSION = 3024;

    // Links not known yet (see initialise_new_team) hold the pending
    // position -1.
    TEAM();
    ~TEAM() override;
    void clean_up();

    void create_in_game_data() override;
    RECORD_KEY get_key(int32_t kind = 0) const override;
    bool is_b_team(bool rule_check) const override;

    // ---- streams
    // The team part, then (as the table asks) the base part.
    bool read_from_stream(vhcore::INPUT_STREAM& stream, const RECORD_READ_ARGUMENTS& arguments) override;
    bool write_to_stream(vhcore::OUTPUT_STREAM& stream) const override { return write_team(stream, false, true, true); }
    // `marker`: the class marker first; `base`: the base part (and header)
    // after the team part; `team_part`: the team's own items.
    bool write_team(vhcore::OUTPUT_STREAM& stream, bool marker, bool base, bool team_part) const;
    bool read_team(vhcore::INPUT_STREAM& stream, const RECORD_READ_ARGUMENTS& arguments, bool base, bool team_part);
    bool resolve_record_references(DATABASE_BASE& database, bool server, uint8_t status) override;
    bool resolve_in_game_references(DATABASE_BASE& database, bool server, uint8_t status) override;

    // The in-game stream into the team's block (made when missing), or with
    // no team into a scratch block that is dropped; nothing with `read`
    // clear. False at the first failed read or at a list whose form is not
    // known here (named in the log).
    static bool read_in_game_data(TEAM* team, vhcore::INPUT_STREAM& stream, bool read);
    // Writes the in-game stream when `write` is set (a team without a block
    // writes the block's defaults).
    bool write_in_game_data(vhcore::OUTPUT_STREAM& stream, bool write) const;

    // ---- new teams
    // Prepares a team made by a container's get-or-create operation.
    static void initialise_new_team(TEAM& team, TEAM_CONTAINER& container, uint8_t team_type, bool generated,
                                    bool active);
    // The starting reputation of a new team.
    uint16_t derive_reputation() const;
    // The age limit: the stored maximum when set, else filled once from the
    // type (21 for the teams 562397 and 562398).
    int8_t get_max_age() const;

    // A youth team by its nation's youth age, or without a nation by type.
    bool counts_as_youth_team() const;

    COMP* get_division() const;
    // The stored manager; get_manager answers for every team.
    PERSON* get_stored_manager() const { return manager.get(); }
    STADIUM* get_stadium() const { return stadium.get(); }

    // ---- properties (team_properties.cpp)
    bool get_property(FOUR_CHAR_CODE code, vhcore::TYPED_VALUE& out) const override;
    bool set_property(FOUR_CHAR_CODE code, const vhcore::TYPED_VALUE& value) override;
    // Gives the person of the value the job at the team as a database
    // change; false when the change cannot be built or is refused.
    bool apply_team_property_change(const vhcore::TYPED_VALUE& person_value, uint16_t job_code,
                                    const RECORD_KEY& team_key);

    // ---- record operations and squad candidates (team_operations.cpp)
    DATABASE_RECORD* get_property_record(FOUR_CHAR_CODE code) const override;
    // 'TeFi' for a disabled team the team handler marks, else 'TeSq'.
    FOUR_CHAR_CODE get_handler_value() const;
    bool collect_xsub_values(vhcore::TYPED_LIST& out) const override;
    struct SQUAD_CANDIDATE {
        PERSON* player = nullptr;
        int32_t status = 0;
        int32_t rating = 0;  // for the team asked about, by its manager
    };
    // The squad candidates with their status; `all` keeps those who are not
    // available, `unavailable` (optional) receives the players of status 3.
    // `other` (null: this team) and `chooser` (null: the manager) rate them.
    void collect_players(std::vector<SQUAD_CANDIDATE>& out, bool all, std::vector<PERSON*>* unavailable,
                         const TEAM* other, const PERSON* chooser) const;

    // The team's active players (with `include_inactive` also inactive
    // persons whose further status allows), sorted by name with `sort`;
    // answers how many.
    size_t select_players(std::vector<PERSON*>& out, bool include_inactive, bool sort) const;
    // The references of the other teams that the team's own 'team'
    // property names (by their 'Ttea' entries).
    void get_team_property_value(vhcore::TYPED_LIST& out) const;
    // The references of the selected players; true.
    bool add_team_references(vhcore::TYPED_LIST& out) const;
    bool collect_child_references(vhcore::TYPED_LIST& out) const override { return add_team_references(out); }
    // The people of the team from the club's lists and its staff lists; a
    // person may come more than once. Answers how many were appended.
    size_t collect_team_people(std::vector<PERSON*>& out, bool skip_club_list) const;
    // The stadium (the first team's along the chain) and its city, the
    // people and the players.
    void collect_related_objects(vhcore::TYPED_LIST& out) const override;

    // ---- managers, related teams and staff (team_relations.cpp)
    PERSON* get_manager() const;
    // `fixture_competition`: the competition of the fixture, or null.
    PERSON* get_match_manager(const COMP* fixture_competition) const;
    PERSON* get_human_manager() const;
    bool has_human_manager(bool quick, bool fall_back) const;
    TEAM* get_senior_team(bool follow_links, bool use_club_link) const;
    TEAM* get_junior_team(bool follow_links, bool skip_inactive) const;
    bool is_related_team(const TEAM* other) const;
    // The team type as `club` sees it (null: the team's own container and
    // no parent); 255 for none.
    uint8_t get_type_seen_from_club(const TEAM_CONTAINER* club) const;
    int32_t get_club_relationship(const TEAM* other) const;
    bool is_main_youth_team() const;
    int32_t get_strength_rating(int32_t flag) const;
    PERSON* find_best_staff_member(int32_t role_kind) const;
    // Person pickers: the best of the club's people for a job at this team,
    // or the one after `after` (the first when null) in list order.
    PERSON* find_best_for_job(uint16_t job, const std::vector<PERSON*>& excluded) const;
    PERSON* find_best_job_2_member_of_club() const;
    PERSON* find_best_job_14_member() const;
    PERSON* find_best_job_60_member() const;
    PERSON* next_job_2_member(const PERSON* after) const;
    PERSON* next_job_20_member(const PERSON* after) const;
    PERSON* next_job_14_member(const PERSON* after) const;
    PERSON* next_job_58_member(const PERSON* after) const;
    PERSON* next_job_60_member(const PERSON* after) const;

    // ---- fixture caches and competition entries (team_fixtures.cpp)
    const SHORT_FIXTURE* get_next_fixture();
    void refresh_next_fixture();
    const SHORT_FIXTURE* get_next_fixture_in_window();
    const SHORT_FIXTURE* peek_next_fixture_in_window() const;
    void set_comp_stats(COMP* competition, const void* table_object, uint8_t stage);

    // ---- fixture blocks and future fixtures (team_fixtures.cpp)
    void add_fixture_block(TEAM_FIXTURE_BLOCK* block);
    void clear_fixture_blocks();
    TEAM_FIXTURE_BLOCK* find_nearest_fixture(const cvdate::VH_DATE& date, bool cut_off, int16_t fixture_key,
                                             bool include_later, int32_t competition_id, uint8_t block_type) const;
    void add_future_fixture(const cvdate::VH_DATE& date, const COMP* competition, uint8_t stage_key,
                            uint8_t round_key, uint8_t extra_byte, void* context, uint8_t kind_key,
                            int32_t extra_value);
    void note_competition_entered(const COMP* competition);
    void remove_future_fixtures(const COMP* competition, uint8_t stage_key, uint8_t round_key, uint8_t kind_key);
    void clear_future_fixtures();
    TEAM_FUTURE_FIXTURE* find_earliest_future_fixture(const COMP* competition) const;
    std::unique_ptr<std::vector<TEAM_FUTURE_FIXTURE*>>* get_future_fixture_list();
    // hhmm, 0 for none.
    int32_t get_special_kick_off_time(const COMP* competition, const cvdate::VH_DATE& date, bool flag) const;
    void increment_matches_played();
    void reset_matches_played();

    // ---- standing and competition queries (team_standing.cpp)
    COMP* get_next_or_current_division(bool use_division, bool sub_competition) const;
    COMP* get_next_or_current_other_division(bool use_division, bool sub_competition) const;
    COMP* get_current_league(bool must_be_active) const;
    bool was_promoted() const;
    bool was_relegated() const;
    bool are_teams_affiliated(const TEAM* other, bool reverse) const;
    uint8_t get_league_position(const void* stage_context) const;
    bool is_top_team(int32_t reputation, bool lenient, bool by_position) const;
    void estimate_remaining_season(int32_t& matches_left, int32_t& months_left) const;
    bool is_in_comp_40(bool in_progress) const;
    bool is_in_comp_129985() const;
    bool is_listed_special_team() const;
    // The special league system: team 72006973, or a division that is or
    // belongs to competition 72023762 (its nation's flag bit 7 clear).
    bool is_in_special_league_system() const;
    bool plays_in_special_league() const;
    bool takes_part_in_reserves() const;
    bool is_active_team() const;
    // Whether `first` comes before `second` by division.
    static bool order_by_division(const TEAM* first, const TEAM* second);
    // By the team type the club's first parent link implies, in team-type
    // order; false unless both imply one.
    static bool order_by_parent_link_type(const TEAM* first, const TEAM* second);
    // The team's entries in the shared seed and group tables; 0 outside.
    int32_t get_seed() const;
    uint8_t get_group_id() const;
    // Whether the team may be entered into the competition; the 16 bytes
    // of entry data are copied to `entry` (when given) on acceptance.
    bool can_enter_competition(const COMP& competition, uint8_t* entry, const void* rules, bool first_flag,
                               bool second_flag) const;
    // The city of the team's stadium (or the first team's along the
    // chain); for a club team without one, the first team's stadium city in
    // a game, else the parent club's. None.
    DATABASE_RECORD* get_city() const;
    // Bit 0: a human manager who passes the full test; bit 2: the team
    // handler's mark; bit 4: the team's flag bit 4.
    uint8_t get_reference_flags() const;
    // Sets (level not 0), adds or removes (level 0) the container's
    // relationship of kind 24.
    void set_kind_24_relationship_level(uint8_t level);

    std::vector<PERSON_PART*> players;  // 'TpLC'; not owned
    // The players' stored person indexes between reading and resolving.
    std::unique_ptr<std::vector<int32_t>> stored_players;
    PACKED_REFERENCE_FIELD<COMP> division;             // 'Tdvi'
    PACKED_REFERENCE_FIELD<COMP> next_division;        // 'Tndi'
    PACKED_REFERENCE_FIELD<COMP> last_division;        // 'Tldi'
    PACKED_REFERENCE_FIELD<COMP> other_division;       // 'Todo'
    PACKED_REFERENCE_FIELD<COMP> next_other_division;  // 'Tnod'
    PACKED_REFERENCE_FIELD<COMP> linked_competition;
    PACKED_REFERENCE_FIELD<STADIUM> stadium;           // 'Tsti'
    PACKED_REFERENCE_FIELD<PERSON> manager;            // 'Tmni'
    PACKED_REFERENCE_FIELD<PERSON> captain;            // 'Tcap'
    PACKED_REFERENCE_FIELD<PERSON> vice_captain;       // 'Tvcp'
    TEAM_IN_GAME_DATA* in_game_data = nullptr;         // owned (pool)
    int16_t reputation = 0;                            // 'Trep'
    uint8_t other_last_position = 0;                   // 'Tolp'
    uint8_t last_position = 0;                         // 'Tlps'
    uint8_t last_position_next = 0;                    // 'Tlpn'
    uint8_t extra_byte_1 = 0;
    uint8_t extra_byte_2 = 0;
    uint8_t extra_byte_3 = 0;
    uint8_t status_flags = 0;
    uint8_t extra_byte_4 = 255;
    uint8_t last_position_other = 0;  // 'Tlpo'
};

// A nation's team (class marker 11): the team's form.
class NATIONAL_TEAM final : public RECORD_CLASS<NATIONAL_TEAM, TEAM> {
public:
    static constexpr RECORD_CLASS_SPEC spec{.pool_name = "NATIONAL_TEAM",
                                            .first_page = 1024,
                                            .later_pages = 128,
                                            .record_type = RECORD_TYPE_TEAM,
                                            .class_byte = 11};
};

// ---- what containers hold

// A stadium a club or nation plays at instead of its own (pool
// "ALTERNATIVE_STADIUM").
struct ALTERNATIVE_STADIUM {
    static constexpr RECORD_CLASS_SPEC spec{.pool_name = "ALTERNATIVE_STADIUM", .first_page = 128, .later_pages = 128};
    PACKED_REFERENCE_FIELD<STADIUM> stadium;  // 'stid'
    PACKED_REFERENCE_FIELD<CLUB> club;
    RECORD_KEY competition = NO_RECORD_KEY;  // 'cmid'
    int16_t year = 0;                        // 'year'; 0 none
    cvdate::VH_DATE start_date;              // 'stdt'
    cvdate::VH_DATE end_date;                // 'endt'
    uint8_t category = 0;                    // 'cate'
    uint8_t extra_byte = 0;
};

// A kit a club or nation wears, by year and competition (pool
// "TEAM_KIT_FOR_YEAR"). Copied whole.
struct TEAM_KIT_FOR_YEAR {
    static constexpr RECORD_CLASS_SPEC spec{.pool_name = "TEAM_KIT_FOR_YEAR", .first_page = 4096, .later_pages = 4096};
    // The kit part, read as a signed 4-bit value; the style nibble.
    int8_t kit_part() const { return static_cast<int8_t>(static_cast<int8_t>(kit_part_and_style << 4) >> 4); }
    int8_t style_nibble() const { return static_cast<int8_t>(static_cast<int8_t>(kit_part_and_style) >> 4); }
    bool is_tied_to_competition() const { return competition.unique_id > 0; }

    KIT_COLOURS kit{.style = 1};  // the colours' style byte is the kit byte
    RECORD_KEY competition = NO_RECORD_KEY;
    int16_t year = 0;  // 0 or -1: every year
    uint8_t kit_index = 0;  // 0 home, 1 away, 2 third
    uint8_t kit_part_and_style = 1;
    uint8_t priority = 0;  // lower wins
    uint8_t outfield = 1;
};

// A spectator ban (pool "FAN_BAN").
struct FAN_BAN {
    static constexpr RECORD_CLASS_SPEC spec{.pool_name = "FAN_BAN", .first_page = 16, .later_pages = 16};
    RECORD_KEY competition = NO_RECORD_KEY;
    cvdate::VH_DATE start_date;
    cvdate::VH_DATE end_date;
    uint8_t venue = 3;               // 1 home, 2 away, 3 both
    uint8_t match_count = 255;       // 255: not limited
    uint8_t competition_type = 255;  // 255: none
};

// A person a club or nation keeps with two values.
struct CONTAINER_PERSON_ENTRY {
    PACKED_REFERENCE_FIELD<PERSON> person;
    uint8_t first_value = 0;
    uint8_t second_value = 0;
};

// The changeable block of a club or nation (pool
// "TEAM_CONTAINER_IN_GAME_DATA"). Its first member is the info list, which
// owns its infos; the kits follow. The staff responsibilities come with
// their own stream form: a block here never holds any.
struct TEAM_CONTAINER_IN_GAME_DATA {
    static constexpr RECORD_CLASS_SPEC spec{
        .pool_name = "TEAM_CONTAINER_IN_GAME_DATA", .first_page = 1024, .later_pages = 1024};
    static constexpr int32_t DEFAULT_ATTENDANCE = 10000;
    static constexpr size_t KIT_LIMIT = 120;
    // From this data version the display colours are stored alpha first.
    static constexpr uint16_t ALPHA_FIRST_VERSION = 3014;

    TEAM_CONTAINER_IN_GAME_DATA() = default;
    TEAM_CONTAINER_IN_GAME_DATA(const TEAM_CONTAINER_IN_GAME_DATA&) = delete;
    TEAM_CONTAINER_IN_GAME_DATA& operator=(const TEAM_CONTAINER_IN_GAME_DATA&) = delete;
    ~TEAM_CONTAINER_IN_GAME_DATA();
    // A pooled copy of the kit, appended.
    void add_kit_copy(const TEAM_KIT_FOR_YEAR& kit);
    void clear_kits();

    // The in-game properties (see team_container.cpp); with no block the
    // change is deferred. True when the code was handled.
    static bool set_property(TEAM_CONTAINER_IN_GAME_DATA* data, TEAM_CONTAINER& container, FOUR_CHAR_CODE code,
                             const vhcore::TYPED_VALUE& value);

    std::vector<TRANSFER_INFO*> infos;     // owned
    std::vector<FAN_BAN*> fan_bans;        // owned (pool)
    std::vector<CONTAINER_PERSON_ENTRY> person_entries;
    int32_t attendance = DEFAULT_ATTENDANCE;          // 'Catd'
    int32_t minimum_attendance = DEFAULT_ATTENDANCE;  // 'Cmna'
    int32_t maximum_attendance = DEFAULT_ATTENDANCE;  // 'Cmxa'
    uint8_t preferred_byte = 0;         // 'Cpfr' / 'Nprf'
    uint8_t second_preferred_byte = 0;  // 'C2pf' / 'Nspf'
    uint8_t defensive_byte = 0;         // 'Cdfo' / 'Ndfm'
    uint8_t attacking_byte = 0;         // 'Cafo' / 'Nafm'
    std::vector<TEAM_KIT_FOR_YEAR*> kits;  // owned (pool)
    // The staff responsibilities; none until made (staff_responsibilities.cpp).
    std::unique_ptr<RESPONSIBILITY_LIST, RESPONSIBILITY_LIST_DELETER> responsibilities;
    vhcore::STRING nickname;     // 'TCnn', 'Cnkn'
    vhcore::STRING second_text;  // 'TCht'
    uint32_t text_colour = 0;        // 'ttcl'
    uint32_t background_colour = 0;  // 'tbcl'
    uint16_t extra_word = 0;
};

// The stream form of a container's transfer-info list (a u16 count, then a
// type code and the info's own form each) comes with the infos' classes,
// which install it at start-up. Without it only an empty list is read.
struct TRANSFER_INFO_STREAMS {
    bool (*read)(vhcore::INPUT_STREAM& stream, std::vector<TRANSFER_INFO*>& out) = nullptr;
    bool (*write)(vhcore::OUTPUT_STREAM& stream, const std::vector<TRANSFER_INFO*>& infos) = nullptr;
};
void install_transfer_info_streams(const TRANSFER_INFO_STREAMS& streams);

// ---- containers

// The common part of clubs and nations: their teams, the first one first.
class TEAM_CONTAINER : public DATABASE_RECORD {
public:
    static constexpr uint8_t KIND_CLUB = 0;
    static constexpr uint8_t KIND_NATION = 1;
    static constexpr size_t STAFF_WRITE_LIMIT = 100;
    static constexpr size_t RELATIONSHIP_LIMIT = 255;
    static constexpr size_t TEAM_LIMIT = 255;

    explicit TEAM_CONTAINER(uint8_t kind = KIND_CLUB) : container_kind(kind) {}
    ~TEAM_CONTAINER() override;
    ALTERNATIVE_NAME_LIST** get_alternative_names() override { return &alternative_names; }

    TEAM_BASE* get_first_team() const { return teams.empty() ? nullptr : teams.front(); }
    // Makes sure of a first team while a game runs, then the in-game data.
    void create_in_game_data() override;
    // The in-game data, without the first-team step.
    void ensure_in_game_data();
    virtual void create_own_in_game_data() {}
    bool set_property(FOUR_CHAR_CODE code, const vhcore::TYPED_VALUE& value) override;
    uint8_t get_long_name_form() const { return long_name_form; }
    uint8_t get_short_name_form() const { return short_name_form; }
    uint8_t get_nickname_form() const { return nickname_form; }
    // True only for the clubs that stand for a league's governing body.
    virtual bool is_league_body() const { return false; }
    // The club's nation; a nation answers itself.
    virtual NATION* get_container_nation() const { return nullptr; }

    // ---- teams of the container (container_teams.cpp)
    TEAM_BASE* get_team_of_type(uint8_t type) const;
    // A team of the type, falling back as `mode` says (0 this type only; 1
    // older; 2 younger; 3 and 6 affiliate or type-3 team first for B types,
    // then the nearest; 4 older then younger; 5 younger then older).
    TEAM_BASE* get_team_for_kind(uint8_t team_type, uint8_t mode, bool allow_equivalent, bool include_disabled,
                                 bool match_first_team_by_age) const;
    // The team now held for the type: made, or (with a team id) taken
    // over; null when the container has one or may not have one.
    TEAM_BASE* get_or_create_team(uint8_t team_type, bool active, int32_t team_unique_id = -1);
    size_t count_teams() const;
    TEAM_BASE* get_team_at(size_t index) const;
    // The first team's reputation; 1500 without one.
    int16_t get_first_team_reputation() const;
    // 11 to 20 from the first team's reputation.
    int32_t get_reputation_band() const;
    // Whether an affiliate team counts for count_teams and get_team_at: in
    // the editor only teams of live owners do.
    static bool affiliate_team_counts(const TEAM_BASE* team);
    // Adds a team at its type's rank among the container's own teams (at
    // the end when another container owns it).
    void insert_team(TEAM_BASE& team);

    // ---- staff responsibilities (staff_responsibilities.cpp)
    // The list, made empty when missing (with the in-game data).
    RESPONSIBILITY_LIST& get_or_create_responsibilities();
    // Whether the container (none: any) may hold a kind.
    static bool is_responsibility_allowed(const TEAM_CONTAINER* container, uint8_t kind);
    // The team code of a team for this container: its type, 0 for type 44,
    // 3 or 13 for a team of an affiliate club, 255 for none.
    uint8_t get_team_code(const TEAM_BASE* team) const;
    TEAM_BASE* get_team_for_code(uint8_t code) const;
    PERSON* get_responsible_person(uint8_t kind, const TEAM_BASE* team, bool fall_back, bool include_humans) const;
    void set_responsibility(const PERSON* person, uint8_t kind, const TEAM_BASE* team);
    PERSON* find_default_responsible_person(uint8_t kind, uint8_t team_code, const TEAM_BASE* team,
                                            bool include_humans) const;
    // The container's team for the job chosen, with the job and its group;
    // null with job 0 and group 0 when none.
    TEAM_BASE* choose_default_job(uint8_t kind, uint8_t team_code, int32_t& job_group, uint16_t& job) const;
    void check_responsibilities();
    void fill_vacant_responsibilities(const PERSON* person);
    void release_responsibilities(const PERSON* person, bool all);
    void update_responsibilities_for_person(const PERSON* person, const TEAM_BASE* team);
    void assign_default_responsibilities(const TEAM_BASE* team, const PERSON* person);
    void ensure_responsibility_entries(const PERSON* person);
    // The teams in the counted order: own teams, then counted affiliates.
    std::vector<TEAM_BASE*> get_counted_teams() const;

    // ---- kits (team_kits.cpp)
    // Kit indexes shown: the highest index + 1 over the kits for the kit
    // year (at least 2 with `at_least_two`).
    uint8_t count_kit_indices(bool at_least_two, bool plain_kits_only) const;
    // The kit worn for a kit index, kit part, year and competition.
    bool find_kit_for_year(uint16_t year, uint8_t kit_index, bool outfield, KIT_COLOURS& out, uint8_t kit_part,
                           const COMP* competition, bool prefer_found, bool strict, int8_t* out_style) const;
    uint32_t get_kit_colour(uint8_t kit_index, uint8_t kit_part, bool main, const COMP* competition) const;
    uint32_t get_kit_foreground_colour(uint8_t kit_index, uint8_t kit_part, bool contrast, bool main,
                                       const COMP* competition) const;
    uint32_t get_kit_outline_colour(uint8_t kit_index, uint8_t kit_part, bool main, const COMP* competition) const;
    uint32_t get_kit_number_colour(uint8_t kit_index, uint8_t kit_part, bool main, const COMP* competition,
                                   bool adjust) const;
    uint32_t get_kit_number_outline_colour(uint8_t kit_index, uint8_t kit_part, bool main, const COMP* competition,
                                           bool adjust) const;
    int32_t get_kit_style(uint8_t kit_index, uint8_t kit_part, bool main, const COMP* competition) const;
    // The kit set of a kit index as five records, one per kit part.
    void get_kit_values(uint8_t kit_index, vhcore::TYPED_LIST& out) const;

    // ---- streams (team_container.cpp)
    // The derived class's own fields, then the container part, then the
    // header; the container's lists only with the full-data flag (the
    // table's read flag).
    bool read_from_stream(vhcore::INPUT_STREAM& stream, const RECORD_READ_ARGUMENTS& arguments) final;
    bool write_to_stream(vhcore::OUTPUT_STREAM& stream) const final { return write_record(stream, true); }
    bool write_record(vhcore::OUTPUT_STREAM& stream, bool full_data) const;
    bool resolve_record_references(DATABASE_BASE& database, bool server, uint8_t status) override;
    // The in-game data's own resolve step.
    bool resolve_in_game_references(DATABASE_BASE& database, bool server, uint8_t status) override;
    // The fields a club, league body or nation writes before the container's.
    virtual bool read_own_fields(vhcore::INPUT_STREAM& stream, const RECORD_READ_ARGUMENTS& arguments);
    virtual bool write_own_fields(vhcore::OUTPUT_STREAM& stream) const;
    virtual bool resolve_own_fields(DATABASE_BASE& database, uint8_t status);

    // The in-game section (container_in_game.cpp): into the container's
    // block (made when missing), or with no container into a scratch block
    // that is dropped. `kind` says whether a nickname leads the section when
    // there is no container to ask.
    static bool read_in_game_data(TEAM_CONTAINER* container, vhcore::INPUT_STREAM& stream, bool full_data,
                                  uint8_t kind);
    // The section; a container without in-game data writes the defaults.
    bool write_in_game_data(vhcore::OUTPUT_STREAM& stream, bool full_data) const;

    void clean_up();

private:
    // The next team along the age chain (older or younger), recursively.
    TEAM_BASE* find_in_direction(uint8_t team_type, bool older) const;

public:

    std::vector<TEAM_BASE*> teams;            // not owned: the team table owns them
    std::vector<TEAM_BASE*> affiliate_teams;  // teams of affiliated clubs
    std::vector<RELATIONSHIP> relationships;
    std::vector<PERSON*> staff_list_1;  // job groups 12, 46, 48
    std::vector<PERSON*> staff_list_2;  // job group 60
    std::vector<PERSON*> staff_list_3;  // job groups 14, 58
    std::unique_ptr<std::vector<ALTERNATIVE_STADIUM*>> alternative_stadiums;  // entries owned (pool)
    TEAM_CONTAINER_IN_GAME_DATA* in_game_data = nullptr;  // owned (pool); none until needed
    vhcore::STRING name;        // 'TCns'
    vhcore::STRING short_name;  // 'TCsn'
    uint8_t long_name_form = 0;   // 'TClg'
    uint8_t short_name_form = 0;  // 'TCsg'
    uint8_t nickname_form = 0;    // 'TCng'
    uint8_t container_kind;
    ALTERNATIVE_NAME_LIST* alternative_names = nullptr;  // owned

    // The stored table indexes of the lists between reading and resolving.
    // Teams resolve in the first pass; staff wait for the persons' table.
    struct STORED_LISTS {
        bool teams_resolved = false;
        std::vector<int32_t> teams;
        std::vector<int32_t> affiliate_teams;
        std::array<std::vector<int32_t>, 3> staff;
    };
    std::unique_ptr<STORED_LISTS> stored_lists;
};

// The part of a club that only a running game fills.
struct CLUB_IN_GAME_DATA {
    int32_t second_attendance_figure = 0;
    vhcore::STRING three_letter_name;  // 'Cl3n'
    vhcore::STRING six_letter_name;    // 'TC6n'
};

// A competition a club plays in below its league, at a level (pool
// "CLUB_REGIONAL_DIVISION").
struct CLUB_REGIONAL_DIVISION {
    static constexpr RECORD_CLASS_SPEC spec{
        .pool_name = "CLUB_REGIONAL_DIVISION", .first_page = 1024, .later_pages = 1024};
    int32_t comp_unique_id = -1;
    int32_t comp_original_id = -1;
    int16_t value = 0;
    uint8_t level = 0;
};

// A club's finance record: the figures the loader fixes.
struct CLUB_FINANCE {
    int32_t ccba = 0;  // 'Ccba'
};

class CLUB : public RECORD_CLASS<CLUB, TEAM_CONTAINER> {
public:
    static constexpr RECORD_CLASS_SPEC spec{
        .pool_name = "CLUB", .first_page = 1024, .later_pages = 1024, .record_type = RECORD_TYPE_CLUB};

    // Bit 0 of the club's flags: a club of nation 390 with it set keeps
    // having no division when the fix-ups run.
    static constexpr uint32_t FLAG_BIT_0 = 0x01;
    // Bit 2: the club's teams wear its own kits.
    static constexpr uint32_t FLAG_OWN_KITS = 0x04;
    // Clubs named by their nickname and declined in their long form.
    static constexpr uint32_t FLAG_NAMED_BY_NICKNAME = 0x10800;

    CLUB() : RECORD_CLASS<CLUB, TEAM_CONTAINER>() { container_kind = KIND_CLUB; }

    void create_own_in_game_data() override {
        if (!club_in_game_data) club_in_game_data = std::make_unique<CLUB_IN_GAME_DATA>();
    }
    NATION* get_container_nation() const override { return nation; }
    // The club whose kits the club wears for a kit index; the club itself
    // until club links choose a kit source.
    CLUB* get_kit_source_club(uint8_t kit_index) const {
        (void)kit_index;
        return const_cast<CLUB*>(this);
    }
    // The club's parent link: the first link whose second club is this club
    // and whose kind is 4-8 or 20 (its first club is the parent); none.
    const CLUB_LINK* get_parent_link() const;
    // The club this one is the affiliate of; none without a parent link.
    CLUB* get_parent_club() const;
    // The next club of the affiliate chain; none in the scaffold.
    CLUB* get_next_affiliate_club() const { return nullptr; }
    // Destroys the responsibility list.
    void clear_responsibilities();
    // The first entry of kind 170 for the first team: bit 1 asks for job
    // code 63, bit 0 for 62.
    bool has_squad_responsibility(uint32_t which) const;
    // Appends a pooled copy (the list made when missing), never looking for
    // an equal entry.
    void add_regional_division(const CLUB_REGIONAL_DIVISION& entry);
    // Nothing when an entry has the competition's level already; otherwise
    // {unique id, original id (the unique id for 0), 0, the level}.
    void add_regional_division_at_level(const COMP& comp);
    // An entry for the competition (by its unique id or original id), or the
    // first team's further competition ('Todo') being it.
    bool find_entry_by_id(int32_t comp_unique_id) const;
    // The club's own in-game part (none streamed yet), then the
    // container's section; with no club both are read into scratch objects.
    static bool read_in_game_data(CLUB* club, vhcore::INPUT_STREAM& stream, bool full_data);
    bool write_club_in_game_data(vhcore::OUTPUT_STREAM& stream, bool full_data) const;
    void clean_up();

    NATION* nation = nullptr;  // 'Cnti'
    // The club's own in-game part, beside the container's `in_game_data`.
    std::unique_ptr<CLUB_IN_GAME_DATA> club_in_game_data;
    std::unique_ptr<CLUB_FINANCE> finance;
    std::vector<CLUB_LINK*> links;  // not owned: the database's club-link list owns them
    std::vector<CLUB_REGIONAL_DIVISION*> regional_divisions;  // owned (pool)
    uint32_t flags = 0;
    // Its players stay with it when the extracted data is cut down.
    bool retain_players = false;
};

// The club that stands for the body behind a nation's leagues, or behind
// one competition. Its own fields: the competition's table position (i32)
// and one byte, before the club's.
class LEAGUE_BODY_CLUB final : public RECORD_CLASS<LEAGUE_BODY_CLUB, CLUB> {
public:
    static constexpr RECORD_CLASS_SPEC spec{.pool_name = "LEAGUE_BODY_CLUB",
                                            .first_page = 32,
                                            .later_pages = 32,
                                            .record_type = RECORD_TYPE_CLUB,
                                            .class_byte = 12};
    bool is_league_body() const override { return true; }
    bool read_own_fields(vhcore::INPUT_STREAM& stream, const RECORD_READ_ARGUMENTS& arguments) override;
    bool write_own_fields(vhcore::OUTPUT_STREAM& stream) const override;
    bool resolve_own_fields(DATABASE_BASE& database, uint8_t status) override;

    RECORD_FIELD comp;  // none for a nation's league body
    uint8_t body_byte = 0;
};

// Person-name kinds: first names, second names, common names.
inline constexpr int32_t PERSON_NAME_KIND_COUNT = 3;

// A language of a nation with its share.
struct NATION_LANGUAGE {
    LANGUAGE* language = nullptr;
    uint8_t share = 0;
};

// An entry of a nation's list: a status byte and the record it is about.
struct NATION_ENTRY {
    uint8_t status = 0;
    DATABASE_RECORD* record = nullptr;
};


class NATION final : public RECORD_CLASS<NATION, TEAM_CONTAINER> {
public:
    static constexpr RECORD_CLASS_SPEC spec{
        .pool_name = "NATION", .first_page = 256, .later_pages = 256, .record_type = RECORD_TYPE_NATION};

    NATION() : RECORD_CLASS<NATION, TEAM_CONTAINER>() { container_kind = KIND_NATION; }
    NATION* get_container_nation() const override { return const_cast<NATION*>(this); }

    void clean_up() {
        TEAM_CONTAINER::clean_up();
        leading_clubs.clear();
        leading_clubs.shrink_to_fit();
        entries.clear();
        entries.shrink_to_fit();
        languages.clear();
        languages.shrink_to_fit();
        seeding_coefficients.clear();
        seeding_coefficients.shrink_to_fit();
    }

    static constexpr uint32_t FLAG_OWN_LEAGUE_BODY = 0x80;
    static constexpr uint32_t FLAG_RETAIN_PLAYERS = 0x01;
    static constexpr uint32_t FLAG_FAKE_NATIONAL_TEAM = 0x02;
    static constexpr uint32_t FLAG_PLAYER_PICTURES_DISABLED = 0x40;

    DATABASE_RECORD* region = nullptr;     // 'Nrgi'
    DATABASE_RECORD* continent = nullptr;  // 'Ncni'
    LEAGUE_BODY_CLUB* league_body_club = nullptr;
    uint32_t flags_word = 0;
    // The nation's standing among nations (a tenth of it counts).
    uint16_t standing_value = 0;
    // Languages spoken, each with its share.
    std::vector<NATION_LANGUAGE> languages;
    // Yearly seeding coefficients, oldest first.
    std::vector<float> seeding_coefficients;
    // Its cities in the database's cities-by-nation list.
    int32_t city_count = 0;
    int32_t first_city_position = -1;
    int32_t last_city_position = -1;
    // Per name kind, its run in the sorted person-name list (-1: none).
    std::array<int32_t, PERSON_NAME_KIND_COUNT> name_starts{-1, -1, -1};
    std::array<int32_t, PERSON_NAME_KIND_COUNT> name_counts{0, 0, 0};
    // Name weights of kinds 0 and 1, negative until computed.
    std::array<int32_t, 2> cached_name_weights{-1, -1};
    std::vector<CLUB*> leading_clubs;  // by reputation, not owned
    std::vector<NATION_ENTRY> entries;
    vhcore::STRING three_letter_name;  // 'N3ln'
    vhcore::STRING nationality;        // 'Nnty'
    // Reputations that competitions have in this nation instead of their own.
    std::vector<std::pair<COMP*, int32_t>> comp_reputation_overrides;
    int32_t selected_player_count = 0;
    // 'Nmya': the oldest age of the nation's youth teams (a stored 0 loads
    // as 21).
    uint8_t youth_age_limit = 21;
};

}  // namespace db
