#pragma once
// Clubs, nations and teams. Scaffolds: each streams only the record header
// until the team classes get their full form.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "database/records/database_record.h"
#include "database/records/record_field.h"
#include "database/records/record_pool.h"
#include "database/records/transfer_info.h"

namespace db {

class CLUB_LINK;
class COMP;
class LANGUAGE;
class LEAGUE_BODY_CLUB;
class NATION;
class PERSON;
class PERSON_PART;
class STADIUM;
class TEAM_BASE;

// A kit of a team container for a year (pool "TEAM_KIT_FOR_YEAR"). Copied
// whole; the kit number is 0 for the first kit, 1 the away kit, 2 the third.
struct TEAM_KIT_FOR_YEAR {
    static constexpr RECORD_CLASS_SPEC spec{.pool_name = "TEAM_KIT_FOR_YEAR", .first_page = 4096, .later_pages = 4096};
    int16_t year = 0;
    int8_t kit_number = 0;
    uint8_t kind = 0;
    uint8_t second_kind = 0;
};

// The in-game data of a club or nation. Its first member is the info list,
// which owns its infos; its kits follow.
struct TEAM_CONTAINER_IN_GAME_DATA {
    TEAM_CONTAINER_IN_GAME_DATA() = default;
    TEAM_CONTAINER_IN_GAME_DATA(const TEAM_CONTAINER_IN_GAME_DATA&) = delete;
    TEAM_CONTAINER_IN_GAME_DATA& operator=(const TEAM_CONTAINER_IN_GAME_DATA&) = delete;
    ~TEAM_CONTAINER_IN_GAME_DATA();
    // A pooled copy of the kit, appended.
    void add_kit_copy(const TEAM_KIT_FOR_YEAR& kit);

    std::vector<TRANSFER_INFO*> infos;
    std::vector<TEAM_KIT_FOR_YEAR*> kits;  // owned
    // The name the running game shows ('TCnn'); empty: the record's own.
    vhcore::STRING in_game_name;
};

// The common part of clubs and nations: their teams, the first one first.
class TEAM_CONTAINER : public DATABASE_RECORD {
public:
    ~TEAM_CONTAINER() override { release_alternative_names(alternative_names); }
    ALTERNATIVE_NAME_LIST** get_alternative_names() override { return &alternative_names; }
    TEAM_BASE* get_first_team() const { return teams.empty() ? nullptr : teams.front(); }
    void create_in_game_data() override {
        if (!in_game_data) in_game_data = std::make_unique<TEAM_CONTAINER_IN_GAME_DATA>();
    }
    // The grammatical form of the club's or nation's name.
    int32_t get_grammar_form() const { return grammar_form; }
    // The reputation of the first team; 1,500 without teams.
    int16_t get_first_team_reputation() const;
    // True only for the clubs that stand for a league's governing body.
    virtual bool is_league_body() const { return false; }
    // The team of that type, else none.
    TEAM_BASE* get_team_of_type(uint8_t type) const;
    // Reads a nation's (or a container's) in-game data into the container,
    // made when missing; with none it is read into a scratch object and
    // dropped. The scaffold's in-game data has no stream form yet.
    static bool read_in_game_data(TEAM_CONTAINER* container, vhcore::INPUT_STREAM& stream, bool flag);
    static bool write_in_game_data(const TEAM_CONTAINER& container, vhcore::OUTPUT_STREAM& stream);
    void clean_up() {
        in_game_data.reset();
        teams.clear();
        teams.shrink_to_fit();
        release_alternative_names(alternative_names);
    }

    std::vector<TEAM_BASE*> teams;  // not owned: the team table owns them
    std::unique_ptr<TEAM_CONTAINER_IN_GAME_DATA> in_game_data;  // none until the game needs it
    vhcore::STRING long_name;   // 'TCns'
    vhcore::STRING short_name;  // 'TCsn'
    uint8_t grammar_form = 0;   // 'TClg'
    uint8_t short_name_grammar_form = 0;  // 'TCsg'
    ALTERNATIVE_NAME_LIST* alternative_names = nullptr;  // owned
};

// What a club keeps beyond its record: the attendance figure and the two
// figures that follow it.
struct CLUB_DATA {
    int32_t attendance = 0;
    int32_t attendance_low = 0;
    int32_t attendance_high = 0;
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

    // Bit 0 of the club's flag byte: a club of nation 390 with it set keeps
    // having no division when the fix-ups run.
    static constexpr uint8_t FLAG_BIT_0 = 0x01;

    // Both in-game parts: the club's own and its container's.
    void create_in_game_data() override {
        if (!club_in_game_data) club_in_game_data = std::make_unique<CLUB_IN_GAME_DATA>();
        TEAM_CONTAINER::create_in_game_data();
    }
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
    // Both in-game parts, made when missing; with no club a scratch object is
    // read and dropped. No stream form yet.
    static bool read_in_game_data(CLUB* club, vhcore::INPUT_STREAM& stream, bool flag);
    static bool write_in_game_data(const CLUB& club, vhcore::OUTPUT_STREAM& stream);
    void clean_up();

    NATION* nation = nullptr;  // 'Cnti'
    CLUB_DATA data;
    // The club's own in-game part, beside the container's `in_game_data`.
    std::unique_ptr<CLUB_IN_GAME_DATA> club_in_game_data;
    std::unique_ptr<CLUB_FINANCE> finance;
    std::vector<CLUB_LINK*> links;  // not owned: the database's club-link list owns them
    std::vector<CLUB_REGIONAL_DIVISION*> regional_divisions;  // owned (pool)
    uint8_t flags = 0;
    // Its players stay with it when the extracted data is cut down.
    bool retain_players = false;
};

// The club that stands for the body behind a nation's leagues, or behind
// one competition. Its stream form: the competition's table position (i32),
// one byte, then the club's own form.
class LEAGUE_BODY_CLUB final : public RECORD_CLASS<LEAGUE_BODY_CLUB, CLUB> {
public:
    static constexpr RECORD_CLASS_SPEC spec{.pool_name = "LEAGUE_BODY_CLUB",
                                            .first_page = 32,
                                            .later_pages = 32,
                                            .record_type = RECORD_TYPE_CLUB,
                                            .class_byte = 12};
    bool is_league_body() const override { return true; }
    bool read_from_stream(vhcore::INPUT_STREAM& stream, const RECORD_READ_ARGUMENTS& arguments) override;
    bool write_to_stream(vhcore::OUTPUT_STREAM& stream) const override;
    bool resolve_record_references(DATABASE_BASE& database, bool server, uint8_t status) override;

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
};

// What only a running game gives a team.
struct TEAM_IN_GAME_DATA {};

// Flag byte bit 2: active in the game (or flagged so).
class TEAM_BASE : public RECORD_CLASS<TEAM_BASE, DATABASE_RECORD> {
public:
    static constexpr RECORD_CLASS_SPEC spec{
        .pool_name = "TEAM_BASE", .first_page = 1024, .later_pages = 1024, .record_type = RECORD_TYPE_TEAM};
    static constexpr uint8_t ACTIVE_FLAG = 0x04;

    bool is_active_in_game_or_flagged() const override { return (flags & ACTIVE_FLAG) != 0; }
    bool is_national() const { return container_kind != 0; }
    void create_in_game_data() override {
        if (!in_game_data) in_game_data = std::make_unique<TEAM_IN_GAME_DATA>();
    }
    // The team's in-game data (none yet in the scaffold); with no team a
    // scratch object is read and dropped.
    static bool read_in_game_data(TEAM_BASE* team, vhcore::INPUT_STREAM& stream, bool flag);
    static bool write_in_game_data(const TEAM_BASE& team, vhcore::OUTPUT_STREAM& stream);
    void clean_up() {
        short_name.clear();
        long_name.clear();
        players.clear();
        players.shrink_to_fit();
    }
    // The grammatical form of the team's long name: its own when it has
    // one, else its club's or nation's.
    int32_t get_name_grammar_form() const {
        if (name_grammar_form >= 0) return name_grammar_form;
        return container ? container->get_grammar_form() : 0;
    }

    // Its own names ('Tlna', 'Tsna'); empty when the team is printed
    // through its translatable.
    vhcore::STRING long_name;
    vhcore::STRING short_name;
    TEAM_CONTAINER* container = nullptr;  // its club or nation
    STADIUM* stadium = nullptr;           // 'Tsti'
    PERSON* manager = nullptr;            // 'Tmni'
    std::vector<PERSON_PART*> players;    // not owned
    COMP* division = nullptr;             // 'Tdvi'
    COMP* last_division = nullptr;        // 'Tldi'
    COMP* other_division = nullptr;       // 'Todo'
    std::unique_ptr<TEAM_IN_GAME_DATA> in_game_data;
    int16_t reputation = 0;               // 'Trep'
    uint8_t flags = 0;
    uint8_t team_type = 0;                // 'Ttyp'
    // 0: the container is a club; any other value: a nation.
    uint8_t container_kind = 0;
    int8_t name_grammar_form = -1;  // -1: the long name has no form of its own
    uint8_t short_name_grammar_form = 0;
    uint8_t other_division_last_position = 0;  // 'Tolp'
};

class TEAM final : public RECORD_CLASS<TEAM, TEAM_BASE> {
public:
    static constexpr RECORD_CLASS_SPEC spec{
        .pool_name = "TEAM", .first_page = 1536, .later_pages = 1536, .record_type = RECORD_TYPE_TEAM};
};

class NATIONAL_TEAM final : public RECORD_CLASS<NATIONAL_TEAM, TEAM_BASE> {
public:
    static constexpr RECORD_CLASS_SPEC spec{.pool_name = "NATIONAL_TEAM",
                                            .first_page = 1024,
                                            .later_pages = 128,
                                            .record_type = RECORD_TYPE_TEAM,
                                            .class_byte = 11};
};

}  // namespace db
