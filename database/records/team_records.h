#pragma once
// Clubs, nations and teams. Scaffolds: each streams only the record header
// until the team classes get their full form.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "database/records/database_record.h"
#include "database/records/record_pool.h"
#include "database/records/transfer_info.h"

namespace db {

class NATION;
class PERSON;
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
    void clean_up() {
        in_game_data.reset();
        teams.clear();
        teams.shrink_to_fit();
    }

    std::vector<TEAM_BASE*> teams;  // not owned: the team table owns them
    std::unique_ptr<TEAM_CONTAINER_IN_GAME_DATA> in_game_data;  // none until the game needs it
    uint8_t grammar_form = 0;
};

class CLUB : public RECORD_CLASS<CLUB, TEAM_CONTAINER> {
public:
    static constexpr RECORD_CLASS_SPEC spec{
        .pool_name = "CLUB", .first_page = 1024, .later_pages = 1024, .record_type = RECORD_TYPE_CLUB};

    NATION* nation = nullptr;  // 'Cnti'
};

class LEAGUE_BODY_CLUB final : public RECORD_CLASS<LEAGUE_BODY_CLUB, CLUB> {
public:
    static constexpr RECORD_CLASS_SPEC spec{.pool_name = "LEAGUE_BODY_CLUB",
                                            .first_page = 32,
                                            .later_pages = 32,
                                            .record_type = RECORD_TYPE_CLUB,
                                            .class_byte = 12};
};

class NATION final : public RECORD_CLASS<NATION, TEAM_CONTAINER> {
public:
    static constexpr RECORD_CLASS_SPEC spec{
        .pool_name = "NATION", .first_page = 256, .later_pages = 256, .record_type = RECORD_TYPE_NATION};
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
        for (auto text = texts.rbegin(); text != texts.rend(); ++text) text->clear();
    }
    // The grammatical form of the team's long name: its own when it has
    // one, else its club's or nation's.
    int32_t get_name_grammar_form() const {
        if (name_grammar_form >= 0) return name_grammar_form;
        return container ? container->get_grammar_form() : 0;
    }

    std::array<vhcore::STRING, 2> texts;
    vhcore::STRING short_name;
    TEAM_CONTAINER* container = nullptr;  // its club or nation
    PERSON* manager = nullptr;            // 'Tmni'
    int16_t reputation = 0;               // 'Trep'
    uint8_t flags = 0;
    int8_t name_grammar_form = -1;        // -1: the long name has no form of its own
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
