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
class NATION;
class PERSON;
class PERSON_PART;
class STADIUM;
class TEAM_BASE;

// The in-game data of a club or nation. Its first member is the info list,
// which owns its infos.
struct TEAM_CONTAINER_IN_GAME_DATA {
    TEAM_CONTAINER_IN_GAME_DATA() = default;
    TEAM_CONTAINER_IN_GAME_DATA(const TEAM_CONTAINER_IN_GAME_DATA&) = delete;
    TEAM_CONTAINER_IN_GAME_DATA& operator=(const TEAM_CONTAINER_IN_GAME_DATA&) = delete;
    ~TEAM_CONTAINER_IN_GAME_DATA() {
        for (TRANSFER_INFO* info : infos)
            if (info) info->destroy(1);
    }

    std::vector<TRANSFER_INFO*> infos;
};

// The common part of clubs and nations: their teams, the first one first.
class TEAM_CONTAINER : public DATABASE_RECORD {
public:
    TEAM_BASE* get_first_team() const { return teams.empty() ? nullptr : teams.front(); }
    void create_in_game_data() override {
        if (!in_game_data) in_game_data = std::make_unique<TEAM_CONTAINER_IN_GAME_DATA>();
    }
    // The grammatical form of the club's or nation's name.
    int32_t get_grammar_form() const { return grammar_form; }
    // The reputation of the first team; 1,500 without teams.
    int16_t get_first_team_reputation() const;
    void clean_up() {
        in_game_data.reset();
        teams.clear();
        teams.shrink_to_fit();
    }

    std::vector<TEAM_BASE*> teams;  // not owned: the team table owns them
    std::unique_ptr<TEAM_CONTAINER_IN_GAME_DATA> in_game_data;  // none until the game needs it
    uint8_t grammar_form = 0;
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
};

class CLUB : public RECORD_CLASS<CLUB, TEAM_CONTAINER> {
public:
    static constexpr RECORD_CLASS_SPEC spec{
        .pool_name = "CLUB", .first_page = 1024, .later_pages = 1024, .record_type = RECORD_TYPE_CLUB};

    // Both in-game parts: the club's own and its container's.
    void create_in_game_data() override {
        if (!club_in_game_data) club_in_game_data = std::make_unique<CLUB_IN_GAME_DATA>();
        TEAM_CONTAINER::create_in_game_data();
    }
    // The next club of the affiliate chain; none in the scaffold.
    CLUB* get_next_affiliate_club() const { return nullptr; }
    void clean_up() {
        club_in_game_data.reset();
        TEAM_CONTAINER::clean_up();
        links.clear();
        links.shrink_to_fit();
    }

    NATION* nation = nullptr;  // 'Cnti'
    CLUB_DATA data;
    // The club's own in-game part, beside the container's `in_game_data`.
    std::unique_ptr<CLUB_IN_GAME_DATA> club_in_game_data;
    std::vector<CLUB_LINK*> links;  // not owned: the database's club-link list owns them
};

class LEAGUE_BODY_CLUB final : public RECORD_CLASS<LEAGUE_BODY_CLUB, CLUB> {
public:
    static constexpr RECORD_CLASS_SPEC spec{.pool_name = "LEAGUE_BODY_CLUB",
                                            .first_page = 32,
                                            .later_pages = 32,
                                            .record_type = RECORD_TYPE_CLUB,
                                            .class_byte = 12};
};

// Person-name kinds: first names, second names, common names.
inline constexpr int32_t PERSON_NAME_KIND_COUNT = 3;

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
    }

    DATABASE_RECORD* region = nullptr;  // 'Nrgi'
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
    int32_t selected_player_count = 0;
};

// Flag byte bit 2: active in the game (or flagged so).
class TEAM_BASE : public RECORD_CLASS<TEAM_BASE, DATABASE_RECORD> {
public:
    static constexpr RECORD_CLASS_SPEC spec{
        .pool_name = "TEAM_BASE", .first_page = 1024, .later_pages = 1024, .record_type = RECORD_TYPE_TEAM};
    static constexpr uint8_t ACTIVE_FLAG = 0x04;

    bool is_active_in_game_or_flagged() const override { return (flags & ACTIVE_FLAG) != 0; }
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
    int16_t reputation = 0;               // 'Trep'
    uint8_t flags = 0;
    uint8_t team_type = 0;
    int8_t name_grammar_form = -1;  // -1: the long name has no form of its own
    uint8_t short_name_grammar_form = 0;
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
