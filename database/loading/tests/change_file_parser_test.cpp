// The change-file language: how a line becomes a command with arguments,
// what is reported, how texts name records, and what the handlers change.
#include "database/loading/change_file_parser.h"

#include "database/loading/league_bodies.h"
#include "database/loading/tests/loading_test_support.h"
#include "database/match_shared/position_weightings.h"
#include "generic/object/property_record.h"
#include "generic/translation/number_formatters.h"
#include "generic/translation/translation_manager.h"

namespace db::testing {
namespace {

using vhcore::STRING;
using vhcore::TYPED_VALUE;

class ENGINE_HOST final : public DATABASE_HOST {
public:
    bool is_editor() const override { return false; }
};

// Keeps the warnings the default host lets go.
class WARNING_HOST final : public DATABASE_HOST {
public:
    bool add_comp_error(const STRING& text, bool, int32_t level) override {
        warnings.push_back({text.c_str(), level});
        return true;
    }
    std::vector<std::pair<std::string, int32_t>> warnings;
};

class ChangeFileParserTest : public LoadingTest {
protected:
    void SetUp() override {
        LoadingTest::SetUp();
        vhtranslation::TRANSLATION_MANAGER::create({});
        vhtranslation::register_number_formatters();
        install_change_file_parser();
    }
    void TearDown() override {
        set_config_parser_factory(nullptr);
        vhtranslation::TRANSLATION_MANAGER::destroy();
        LoadingTest::TearDown();
    }

    // One line through a fresh parser, as a file of that extension reads it.
    std::unique_ptr<CHANGE_FILE_PARSER> run(const char* line, bool report = true, bool ddt = false) {
        auto parser = std::make_unique<CHANGE_FILE_PARSER>(report);
        parser->is_ddt_file = ddt;
        parser->file_name = STRING("changes");
        process_change_file_line(*database, parser->file_name, STRING(line), 7, *parser, report);
        return parser;
    }
    std::vector<std::string> errors() const {
        std::vector<std::string> out;
        for (const TYPED_VALUE* entry : database->extra_data_errors)
            out.push_back(entry->get_record().get(code("erro")).get_string().c_str());
        return out;
    }
    std::string text_of(const CHANGE_FILE_PARSER& parser, const char (&tag)[5]) {
        const TYPED_VALUE* value = parser.arguments.find_value(code(tag));
        return value ? value->get_string().c_str() : "<absent>";
    }

    TEAM* team_of(TEAM_CONTAINER* container, int32_t unique_id, uint8_t type = 0) {
        TEAM* team = add<TEAM>(RECORD_TYPE_TEAM, unique_id);
        team->container = container;
        team->team_type = type;
        container->teams.push_back(team);
        return team;
    }
    CLUB* club(int32_t unique_id, const char* name, const char* short_name) {
        CLUB* made = add<CLUB>(RECORD_TYPE_CLUB, unique_id);
        made->name = STRING(name);
        made->short_name = STRING(short_name);
        return made;
    }
};

TEST_F(ChangeFileParserTest, KeywordsKindsAndArguments) {
    struct CASE {
        const char* line;
        int32_t command;
        int32_t kind;
        size_t expected_left;  // tags still expected after the line
    };
    const CASE cases[] = {
        {"\"FFP_EMBARGO_NEW\"", 79, -1, 3},
        {"\"XBANX\"", 8, -1, 6},
        {"\"MATCH_BAN\"", 41, -1, 7},
        {"\"COMP_CLUB_NAME_CHANGE\"", 29, RECORD_TYPE_CLUB, 3},
        {"\"CITY_SHORT_NAME_CHANGE\"", 34, RECORD_TYPE_CITY, 3},
        {"\"SHORT_NAME_CHANGE\"", 34, -1, 3},
        {"\"ALTERNATIVE_NAME_CHANGE\"", 29, -1, 4},
        {"\xE2\x80\x9CGROUND_SHARE\xE2\x80\x9D", 5, -1, 5},
        {"\"STADIUM_MOVE_LIKELIHOOD\"", 74, -1, 11},
        {" \"PLATFORM\" \"x\"", 0, -1, 0},
        {"# \"PLATFORM\"", 0, -1, 0},
        {"\"DOMESTIC_MANAGER_RECORD\"", 0, -1, 0},
    };
    for (const CASE& c : cases) {
        auto parser = run(c.line, false);
        EXPECT_EQ(parser->command_id, c.command) << c.line;
        EXPECT_EQ(parser->record_kind, c.kind) << c.line;
        EXPECT_EQ(parser->expected_tags.size(), c.expected_left) << c.line;
    }
    // Only straight quotes group; every quote leaves the arguments.
    auto split = run("\"BOOST_TEAM\" \xE2\x80\x9C" "Big Town\xE2\x80\x9D \"\" 5 6 7", false);
    EXPECT_EQ(text_of(*split, "team"), "Big");
    EXPECT_EQ(text_of(*split, "cash"), "Town");
    EXPECT_EQ(text_of(*split, "repu"), "");
    EXPECT_EQ(text_of(*split, "atte"), "5");
    auto grouped = run("\"BOOST_TEAM\" \"Big Town\" \"\"", false);
    EXPECT_EQ(text_of(*grouped, "team"), "Big Town");
    EXPECT_EQ(text_of(*grouped, "cash"), "");
    EXPECT_EQ(text_of(*grouped, "repu"), "<absent>");
    EXPECT_TRUE(grouped->executed);
    EXPECT_EQ(errors(), std::vector<std::string>{"INVALID EDT: STADIUM_MOVE_CHANGE, CAN BE REMOVED NOW"});
}

TEST_F(ChangeFileParserTest, ReportsDependOnTheReportFlag) {
    run("\"NO_SUCH_THING\" \"x\"", false);
    run("\"RETAIN_PLAYERS\" \"x\"", false, true);
    run("\"STADIUM_MOVE\" \"x\"", true, true);
    EXPECT_TRUE(errors().empty());
    run("\"RETAIN_PLAYERS\" \"x\"", true);
    EXPECT_EQ(errors(), std::vector<std::string>{"Unknown command"});
    // Obsolete answers need no report flag, with or without arguments.
    database->extra_data_errors.clear();
    for (const char* line : {"\xE2\x80\x9CSTADIUM_MOVE\xE2\x80\x9D", "\"STADIUM_MOVE\" \"1\" \"2\" \"3\" \"4\" 5 6 7 8"}) {
        auto parser = run(line, false);
        EXPECT_TRUE(parser->error_flag);
    }
    EXPECT_EQ(errors(), (std::vector<std::string>(2, "INVALID EDT: STADIUM_MOVE_CHANGE, CAN BE REMOVED NOW")));
    const vhcore::RECORD& entry = database->extra_data_errors.begin()[0]->get_record();
    EXPECT_STREQ(entry.get(code("file")).get_string().c_str(), "changes");
    EXPECT_EQ(entry.get(code("line")).get_int(), 7);
    // A surplus token only reaches other feeders than the line reader.
    database->extra_data_errors.clear();
    CHANGE_FILE_PARSER parser(true);
    parser.line_text = STRING("\"PLATFORM\" a b");
    for (const char* token : {"\"PLATFORM\"", "a", "b"}) {
        parser.current_token = STRING(token);
        parser.take_token();
    }
    EXPECT_EQ(errors(), std::vector<std::string>{"Too many parameters"});
}

TEST_F(ChangeFileParserTest, PlatformEndsOnlyItsFile) {
    tree.make_folder("db");
    tree.make_folder("db/x");
    tree.write("db/x/a.edt", "\"PLAY_COMPETITION\" 600000001\n\"PLATFORM\" \"APPLE_ARCADE\"\n\"PLAY_COMPETITION\" 600000002\n");
    tree.write("db/x/b.edt", "\"CRT_DEFAULT_TEAM_TO_MANAGER\" 600000003\n\"PLATFORM\" \"apple_arcade\"\n"
                             "\"SET_INTERNATIONAL_PLAYER\" 1 x\n");
    load_change_files(*database, tree.item("db/x/").get(), vhcore::SYMBOL::intern(".edt"), false, true);
    EXPECT_EQ(database->play_competition_id, 600000001);
    EXPECT_EQ(database->default_manager_team_id, 600000003);
    // Known only in ".ddt" files.
    EXPECT_TRUE(database->international_player_ids.empty());
}

TEST_F(ChangeFileParserTest, TeamsNationsAndCompetitionsByText) {
    CLUB* rovers = club(600000010, "Harbour Rovers", "Rovers");
    TEAM* first = team_of(rovers, 600000011);
    team_of(rovers, 600000012, 1);
    CLUB* numbered = club(600000020, "1999", "1999");
    TEAM* numbered_team = team_of(numbered, 600000021);
    NATION* nation = add<NATION>(RECORD_TYPE_NATION, 600000030);
    nation->short_name = STRING("Norland");
    COMP* zero = add<COMP>(RECORD_TYPE_COMP, 0);
    zero->name = STRING("Zero Shield");
    COMP* comp = add<COMP>(RECORD_TYPE_COMP, 600000040);
    comp->name = STRING("Premier Cup");
    CHANGE_FILE_PARSER parser(false);

    EXPECT_EQ(parser.find_team(STRING("600000011")), first);
    EXPECT_EQ(parser.find_team(STRING("600000011-anything")), first);
    EXPECT_EQ(parser.find_team(STRING("Rovers")), first);
    EXPECT_EQ(parser.find_team(STRING("Harbour Rovers")), first);
    // Digits are ids only; reserve teams are never found by name.
    EXPECT_EQ(parser.find_team(STRING("1999")), nullptr);
    EXPECT_EQ(parser.find_team(STRING("600000021")), numbered_team);
    rovers->teams.front()->team_type = 2;
    EXPECT_EQ(parser.find_team(STRING("Rovers")), nullptr);
    rovers->teams.front()->team_type = 0;

    EXPECT_EQ(parser.find_nation(STRING("NORLAND"), false), nation);
    EXPECT_EQ(parser.find_nation(STRING("600000030"), false), nation);
    EXPECT_EQ(parser.find_nation(STRING("600000030-Norland"), false), nation);
    EXPECT_EQ(parser.find_comp(STRING("premier cup")), comp);
    EXPECT_EQ(parser.find_comp(STRING("600000040-x")), comp);
    EXPECT_EQ(parser.find_comp(STRING("0")), nullptr);
    EXPECT_EQ(parser.find_comp(STRING("")), nullptr);

    STADIUM* ground = add<STADIUM>(RECORD_TYPE_STADIUM, 600000050);
    ground->texts[0] = STRING("Old Ground");
    ground->alternative_name = STRING("New Name Park");
    ground->name_flags = STADIUM::NAME_FLAG_USE_ALTERNATIVE;
    EXPECT_EQ(parser.find_stadium(STRING("New Name Park")), ground);
    EXPECT_EQ(parser.find_stadium(STRING("Old Ground")), nullptr);
    EXPECT_EQ(parser.find_stadium(STRING("600000050")), ground);

    // Without direct indexing an id is also found in the active list.
    database->game_mode = 0;
    auto& teams = *database->typed_table<TEAM_BASE>(RECORD_TYPE_TEAM);
    teams.active_records() = {nullptr, first};
    EXPECT_EQ(parser.find_team(STRING("Rovers")), first);
}

TEST_F(ChangeFileParserTest, NotFoundTextsAreReportedWithTheirArgument) {
    auto parser = run("\"RETAIN_PLAYERS\" \"Nowhere Town\"", true, true);
    EXPECT_EQ(errors(), std::vector<std::string>{"Team \"Nowhere Town\" not found"});
    EXPECT_TRUE(parser->error_flag);
}

TEST_F(ChangeFileParserTest, SingleCommandTextsAnswerWhetherTheyWorked) {
    NATION* nation = add<NATION>(RECORD_TYPE_NATION, 600000030);
    EXPECT_TRUE(apply_change_command(*database, STRING("\"FAKE_NATIONAL_TEAM\" 600000030 1")));
    EXPECT_EQ(nation->flags_word, NATION::FLAG_FAKE_NATIONAL_TEAM);
    EXPECT_FALSE(apply_change_command(*database, STRING("\"OTHER_DIVISION_LAST_POSITION\" \"Nowhere Cup\" \"x\" 3")));
    const vhcore::RECORD& entry = database->extra_data_errors.begin()[0]->get_record();
    EXPECT_EQ(entry.find_value(code("line")), nullptr);
    EXPECT_TRUE(entry.get(code("file")).get_string().is_empty());
    // The same through the application record's 'comm'.
    APP_DATABASE_RECORD app;
    EXPECT_TRUE(app.set_property(code("comm"), TYPED_VALUE(STRING("\"FAKE_NATIONAL_TEAM\" 600000030 0"))));
    EXPECT_EQ(nation->flags_word, 0u);
    EXPECT_FALSE(app.set_property(code("comm"), TYPED_VALUE(STRING("\"NOT_A_COMMAND\""))));
}

TEST_F(ChangeFileParserTest, PersonsByUniqueIdText) {
    auto* player = add<ACTUAL_PLAYER>(RECORD_TYPE_PERSON, 600000070);
    CHANGE_FILE_PARSER parser(false);
    parser.arguments.set(code("frnm"), TYPED_VALUE(STRING("Any")));
    parser.arguments.set(code("cmnm"), TYPED_VALUE(STRING("600000070")));
    EXPECT_EQ(parser.find_person(), player);
}

TEST_F(ChangeFileParserTest, FormationsAndIdPairs) {
    WARNING_HOST warnings;
    install_host(&warnings);
    CHANGE_FILE_PARSER parser(false);
    vhmatchshared::FORMATION_LAYOUT layout{};
    EXPECT_TRUE(parser.parse_formation(layout, STRING("GK, DCL, DCR, DL, DR, DMCC, ML, MR, MCC, SCL, SCR")));
    EXPECT_TRUE(parser.parse_formation(layout, STRING("GK DCL DCR DL DR DMCC ML MR MCC SCL SCR XX")));
    EXPECT_EQ(vhmatchshared::position_mask_from_code(layout[0]), 1u);
    EXPECT_TRUE(warnings.warnings.empty());
    parser.parse_formation(layout, STRING("GK,DL,DR"));
    int empty = 0;
    for (const vhmatchshared::POSITION_CODE code : layout) empty += code == vhmatchshared::NO_POSITION_CODE;
    EXPECT_EQ(empty, 8);
    parser.parse_formation(layout, STRING("GK,WHAT,0"));
    install_host(&test_host);
    EXPECT_EQ(warnings.warnings, (std::vector<std::pair<std::string, int32_t>>{{"could not find value for string", 1}}));
    EXPECT_TRUE(CHANGE_FILE_PARSER::has_eleven_entries(STRING("GK DCL DCR DL DR DMCC ML MR MCC SCL SCR")));
    EXPECT_FALSE(CHANGE_FILE_PARSER::has_eleven_entries(STRING("GK GK DCR DL DR DMCC ML MR MCC SCL SCR")));

    struct PAIR_CASE {
        const char* text;
        int32_t first;
        int32_t second;
    } pairs[] = {{"5,7", 5, 7}, {"5", 5, 5}, {"-1", -1, -1}, {"0x10,3", 16, 3}};
    for (const PAIR_CASE& c : pairs) {
        int32_t first = -9;
        int32_t second = -9;
        CHANGE_FILE_PARSER::parse_id_pair(TYPED_VALUE(STRING(c.text)), first, second);
        EXPECT_EQ(first, c.first) << c.text;
        EXPECT_EQ(second, c.second) << c.text;
    }
}

TEST_F(ChangeFileParserTest, NameGenderAndColourChanges) {
    CLUB* rovers = club(600000010, "Harbour Rovers", "Rovers");
    rovers->create_in_game_data();
    rovers->in_game_data->nickname = STRING("Shown");
    TEAM* team = team_of(rovers, 600000010);
    team->long_name = STRING("Own Long");
    run("\"SHORT_NAME_CHANGE\" 600000010 \"Harbourtown FC\" \"\"");
    EXPECT_STREQ(rovers->short_name.c_str(), "Harbourtown FC");
    EXPECT_STREQ(rovers->club_in_game_data->six_letter_name.c_str(), "Harbou");
    EXPECT_TRUE(rovers->in_game_data->nickname.is_empty());
    EXPECT_TRUE(team->short_name.is_empty());
    run("\"LONG_NAME_CHANGE\" 600000010 \"Harbour Town\" \"\"");
    EXPECT_STREQ(team->long_name.c_str(), "Harbour Town");
    EXPECT_EQ(database->change_file_name_lists[0].size(), 2u);

    COMP* comp = add<COMP>(RECORD_TYPE_COMP, 600000040);
    comp->name = STRING("Premier Cup");
    run("\"ALTERNATIVE NAME_CHANGE\" 600000040 \"Premier Cupa\" \"\" 2");
    EXPECT_STREQ(comp->name.c_str(), "Premier Cup");
    ASSERT_NE(comp->alternative_names, nullptr);
    ASSERT_EQ(comp->alternative_names->size(), 2u);
    EXPECT_EQ((*comp->alternative_names)[0]->type, 10);
    EXPECT_EQ((*comp->alternative_names)[1]->type, 11);
    EXPECT_EQ((*comp->alternative_names)[1]->number, 2);

    CITY* city = add<CITY>(RECORD_TYPE_CITY, 600000060);
    run("\"CITY_GENDER_CHANGE\" 600000060 2 \"\"");
    EXPECT_EQ(errors(), std::vector<std::string>{"Record \"600000060\" not found"});
    run("\"CITY_NAME_CHANGE\" 600000060 \"Portmore\" \"\"");
    EXPECT_STREQ(city->texts[0].c_str(), "Portmore");

    // A key that is a club and a nation changes both; genders reach the
    // club and its team.
    NATION* nation = add<NATION>(RECORD_TYPE_NATION, 600000010);
    run("\"NAME_CHANGE\" 600000010 \"Both\" \"\"");
    EXPECT_STREQ(rovers->name.c_str(), "Both");
    EXPECT_STREQ(nation->name.c_str(), "Both");
    run("\"SHORT_GENDER_CHANGE\" 600000010 3 \"\"");
    EXPECT_EQ(rovers->long_name_form, 3);
    EXPECT_EQ(team->short_name_form, 3);
    EXPECT_EQ(team->long_name_form, 0);
    // Names in another language than the clubs' are not taken.
    database->database_languages = {8};
    database->extra_data_errors.clear();
    run("\"CLUB_LONG_NAME_CHANGE\" 600000010 \"Elsewhere\" 9");
    EXPECT_STREQ(rovers->name.c_str(), "Both");
    ASSERT_FALSE(errors().empty());
    EXPECT_EQ(errors().back(), "Record \"600000010\" not found");
    run("\"CLUB_LONG_NAME_CHANGE\" 600000010 \"Here\" 8");
    EXPECT_STREQ(rovers->name.c_str(), "Here");

    run("\"COLOUR_CHANGE\" 600000040 0 300 2 3 4 5 6");
    EXPECT_EQ(comp->foreground_colour, 0xFF2C0203u);
    EXPECT_EQ(comp->trim_colour, 0xFF040506u);
}

TEST_F(ChangeFileParserTest, WordListsAndNationFlags) {
    run("\"POSITIVE_ADJECTIVES\" \"Brave\"");
    run("\"NEGATIVE_ADJECTIVES\" \"bad2\"");
    EXPECT_EQ(database->positive_adjectives, std::vector<STRING>{STRING("brave")});
    EXPECT_TRUE(database->negative_adjectives.empty());
    NATION* nation = add<NATION>(RECORD_TYPE_NATION, 600000030);
    nation->flags_word = NATION::FLAG_PLAYER_PICTURES_DISABLED;
    run("\"FAKE_NATIONAL_TEAM\" 600000030 1");
    run("\"DISABLE_PLAYER_PICS\" 600000030 0");
    EXPECT_EQ(nation->flags_word, NATION::FLAG_FAKE_NATIONAL_TEAM);
    run("\"BLOCKED_NAME\" \"\" \"Smith\"");
    ASSERT_EQ(database->blocked_names.size(), 1u);
    EXPECT_TRUE(database->blocked_names[0]->first_name.is_empty());
    // Without direct indexing these change nothing.
    database->game_mode = 0;
    run("\"POSITIVE_ADJECTIVES\" \"bold\"");
    EXPECT_EQ(database->positive_adjectives.size(), 1u);
}

TEST_F(ChangeFileParserTest, AveragePointsOutsideAndInsideTheEditor) {
    CLUB* rovers = club(600000010, "Harbour Rovers", "Rovers");
    TEAM* team = team_of(rovers, 600000011);
    add<COMP>(RECORD_TYPE_COMP, 600000040);
    const char* line = "\"AVERAGE_POINTS_3\" \"Rovers\" -1 600000040 50 30 60 \"\" 70 300";
    // No in-game data yet: postponed.
    run(line);
    EXPECT_EQ(database->deferred_edt_lines.size(), 1u);
    // Postponed again while replayed: kept for the next replay.
    replay_deferred_edt_lines(*database);
    ASSERT_EQ(database->deferred_edt_lines.size(), 1u);
    EXPECT_STREQ(database->deferred_edt_lines[0].c_str(), line);
    team->create_in_game_data();
    run(line);
    EXPECT_EQ(errors(), std::vector<std::string>{"INVALID EDT: AVERAGE POINTS, CAN BE REMOVED NOW"});

    ENGINE_HOST engine;
    install_host(&engine);
    run(line);
    install_host(&test_host);
    auto& table = *database->typed_table<STARTING_AVERAGE_POINTS>(RECORD_TYPE_STARTING_AVERAGE_POINTS);
    ASSERT_EQ(table.get_count(), 1u);
    const STARTING_AVERAGE_POINTS* points = table.get_typed_record(0);
    EXPECT_EQ(points->season_points, (std::vector<int16_t>{50, 70}));
    EXPECT_EQ(points->season_games, (std::vector<int8_t>{30, 44}));

    run("\"OTHER_DIVISION_LAST_POSITION\" 600000040 \"Rovers\" 0");
    EXPECT_NE(team->other_division.get(), nullptr);
    EXPECT_EQ(team->other_last_position, 0);

    // Position weights by the command's words.
    vhmatchshared::position_weightings().clear();
    run("\"WEIGHTING\" \"d rl\" \"crossing\" 7");
    ASSERT_NE(vhmatchshared::position_weightings().get(4), nullptr);
    EXPECT_EQ((*vhmatchshared::position_weightings().get(4))[15], 7);
    vhmatchshared::position_weightings().clear();
}

TEST_F(ChangeFileParserTest, DeletePersonFindsItsPersonById) {
    auto* player = add<ACTUAL_PLAYER>(RECORD_TYPE_PERSON, 600000070);
    add<BASIC_PERSON>(RECORD_TYPE_PERSON, 600000071);
    std::vector<int32_t> deleted;
    spy->on_set = [&](DATABASE_RECORD& record, vhcore::FOUR_CHAR_CODE property, const TYPED_VALUE& value) {
        if (property != code("DELE")) return false;
        if (value.get_bool()) deleted.push_back(record.unique_id);
        return true;
    };
    run("\"DELETE_PERSON\" 600000071");
    run("\"DELETE_PERSON\" 600000070");
    run("\"DELETE_PERSON\" 600000079");
    EXPECT_EQ(deleted, std::vector<int32_t>{player->unique_id});
    EXPECT_EQ(errors(), std::vector<std::string>{"Person \"600000079\" not found"});
}

}  // namespace
}  // namespace db::testing
