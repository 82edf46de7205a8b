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
#include "database/records/kit_colours.h"
#include "database/records/record_field.h"
#include "database/records/record_pool.h"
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

    // Three values kept as a ring once full; the oldest is overwritten.
    void push_recent_value(uint32_t value);
    // In ring order, oldest first.
    std::vector<uint32_t> recent_values_in_order() const;

    std::vector<uint32_t> entered_competitions;  // competition table indexes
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
    PERSON* get_manager() const { return manager.get(); }
    STADIUM* get_stadium() const { return stadium.get(); }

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

// A link of a club or nation to another record or a value (16 bytes in a
// stream). Value entries (target types 6 and 51-55) keep bytes 0-7 in
// `value`; record entries keep the record, and between reading and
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

    static bool is_value_target(int8_t type) { return type == TARGET_VALUE || (type >= 51 && type <= 55); }

    int8_t target_type() const { return static_cast<int8_t>(data[2]); }
    uint8_t kind() const { return data[3]; }
    uint8_t level() const { return data[4]; }

    DATABASE_RECORD* record = nullptr;
    int64_t value = -1;
    // Bytes 8-15 of the entry: two data bytes, target type, kind, level and
    // three more.
    std::array<uint8_t, 8> data{0, 0, 0, 0xFF, 0, 0xFF, 0, 0xFF};
};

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
    // The club this one is the affiliate of (its club link of kind 4-8 or
    // 20); none until club links reach the record layer.
    CLUB* get_parent_club() const { return nullptr; }
    // The next club of the affiliate chain; none in the scaffold.
    CLUB* get_next_affiliate_club() const { return nullptr; }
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
    // The age up to which the nation's teams count as youth teams.
    uint8_t youth_age = 0;
};

}  // namespace db
