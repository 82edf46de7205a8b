// The sample world is written by its generator and read back by the
// extractor road: empty, small and full scale, and byte for byte the same
// for one seed.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>

#include "database/loading/change_file_parser.h"
#include "database/loading/default_database.h"
#include "database/loading/extractor_load.h"
#include "database/loading/extractor_writer.h"
#include "database/loading/installed_databases.h"
#include "database/loading/people_load.h"
#include "database/loading/test_save.h"
#include "database/records/person_records.h"
#include "database/records/record_classes.h"
#include "database/match_shared/position_weightings.h"
#include "database/records/team_records.h"
#include "database/sample_world/sample_world.h"
#include "database/database/language_name_set.h"
#include "generic/files/archive_item.h"
#include "generic/files/data_file_streams.h"
#include "generic/files/file_manager.h"
#include "generic/files/tests/temp_tree.h"
#include "generic/streams/tests/test_streams.h"
#include "generic/translation/number_formatters.h"
#include "generic/translation/translation_manager.h"

namespace db::sample {
namespace {

using vhcore::testing::TEMP_TREE;

class SampleWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        register_record_classes();
        files = vhcore::FILE_MANAGER::create_instance();
        database = DATABASE::create_instance();
        database->initialise();
        ASSERT_TRUE(tree.ok());
        tree.make_folder("db");
        files->set_special_item(vhcore::SYMBOL::intern("database_folder"), tree.item(""));
        forget_base_data_folder();
    }
    void TearDown() override {
        DATABASE::destroy_instance();
        files->set_special_item(vhcore::SYMBOL::intern("database_folder"), vhcore::FILE_ITEM_REFERENCE());
        forget_base_data_folder();
        vhcore::FILE_MANAGER::destroy_instance();
    }

    vhcore::FILE_ITEM_REFERENCE write(const std::string& name, const WORLD_OPTIONS& options) {
        tree.make_folder("db/" + name);
        vhcore::FILE_ITEM_REFERENCE folder = tree.item("db/" + name + "/");
        EXPECT_TRUE(generate_world(*folder, options));
        return folder;
    }

    uint64_t records(int32_t type) const {
        const DATABASE_TABLE_BASE* table = database->get_table(static_cast<uint32_t>(type));
        uint64_t count = 0;
        for (uint64_t slot = 0; table && slot < table->get_count(); ++slot)
            if (table->get_record(static_cast<int32_t>(slot))) ++count;
        return count;
    }

    TEMP_TREE tree;
    vhcore::FILE_MANAGER* files = nullptr;
    DATABASE* database = nullptr;
};

TEST_F(SampleWorldTest, TheEmptyWorldLoads) {
    WORLD_OPTIONS options;
    options.scale = empty_world();
    options.with_change_data = false;
    vhcore::FILE_ITEM_REFERENCE folder = write("empty", options);
    for (const char* file : {"server_db.dat", "basic_people_db.dat", "people_db.dat", "lang_db_8.dat", "empty.xml",
                             "pl_hist_id.dat", "pl_hist_dt.dat", "pl_hist_index.dat", "non_pl_hist_id.dat",
                             "non_pl_hist_dt.dat", "non_pl_hist_index.dat"})
        EXPECT_TRUE(tree.exists("db/empty/" + std::string(file))) << file;
    ASSERT_TRUE(load_extractor_database(*database, *folder, true));
    EXPECT_EQ(records(RECORD_TYPE_PERSON), 0u);
    EXPECT_TRUE(run_people_load(*database, *folder));
    EXPECT_EQ(records(RECORD_TYPE_PERSON), 0u);
    // Only the league body the fix-ups make.
    EXPECT_EQ(records(RECORD_TYPE_CLUB), 1u);
    EXPECT_EQ(database->loaded_data_version, CURRENT_DATA_VERSION);
}

TEST_F(SampleWorldTest, TheSmallWorldLoadsWithItsChangeData) {
    WORLD_OPTIONS options;
    options.scale = small_world();
    vhcore::FILE_ITEM_REFERENCE folder = write("sample", options);
    files->set_special_item(vhcore::SYMBOL::intern("database_folder"), tree.item(""));
    find_default_database(true);
    ASSERT_EQ(files->get_special_item(vhcore::SYMBOL::intern("database_folder"))->get_path(), folder->get_path());
    database->load_language_archives = true;
    ASSERT_TRUE(load_extractor_database(*database, *folder, true));

    const WORLD_SCALE scale = small_world();
    EXPECT_EQ(records(RECORD_TYPE_PERSON), scale.persons);
    EXPECT_EQ(database->get_actual_player_table()->get_count(), scale.players);
    EXPECT_EQ(records(RECORD_TYPE_NATION), scale.nations);
    // Two teams a club or nation: first teams, then further ones.
    EXPECT_EQ(records(RECORD_TYPE_TEAM), 2 * (scale.clubs + scale.nations));
    // The fixed league body of the fix-ups joins the clubs.
    EXPECT_EQ(records(RECORD_TYPE_CLUB), scale.clubs + 1);
    EXPECT_EQ(database->person_name_lists[1].entries.size(), scale.names_per_kind);
    EXPECT_EQ(database->positive_adjectives.size(), 4u);
    EXPECT_EQ(database->extracted_person_count, static_cast<int32_t>(scale.persons));
    // Every id is fictional.
    const DATABASE_RECORD* city = database->get_table(RECORD_TYPE_CITY)->get_record(0);
    ASSERT_NE(city, nullptr);
    EXPECT_EQ(city->unique_id, first_unique_id(RECORD_TYPE_CITY));
    EXPECT_GE(city->unique_id, 600000000);
    // The main archives, then the language archive, named it.
    ASSERT_NE(city->alternative_name_list(), nullptr);
    ASSERT_EQ(city->alternative_name_list()->size(), 1u);
    EXPECT_EQ(std::string((*city->alternative_name_list())[0]->name.c_str()), "Town 0");

    // The people file replaces the basic persons; the last, left out of it,
    // becomes a name-only person with its ids.
    const DATABASE_RECORD* last_basic = database->person_table()->get_record(static_cast<int32_t>(scale.persons - 1));
    ASSERT_NE(last_basic, nullptr);
    const int32_t last_id = last_basic->unique_id;
    ASSERT_TRUE(run_people_load(*database, *folder));
    EXPECT_EQ(records(RECORD_TYPE_PERSON), scale.persons);
    size_t players = 0;
    size_t staff = 0;
    size_t with_history = 0;
    const DATABASE_TABLE<PERSON>& persons = *database->person_table();
    for (int32_t index = 0; index + 1 < static_cast<int32_t>(scale.persons); ++index) {
        PERSON* person = persons.get_typed_record(index);
        ASSERT_NE(person, nullptr);
        players += dynamic_cast<ACTUAL_PLAYER*>(person) != nullptr;
        staff += dynamic_cast<ACTUAL_NON_PLAYER*>(person) != nullptr;
        // Every third person has a history: in the people file or in the lists.
        const size_t entries = database->get_playing_history(person).size() +
                               database->get_non_playing_history(person).size();
        EXPECT_EQ(entries > 0, index % 3 == 0) << index;
        with_history += entries > 0;
    }
    EXPECT_EQ(players + staff, scale.persons - 1);
    // The people file carries the real persons' parts. (Their contracts
    // name club teams; a club without a nation drops them when resolved.)
    for (int32_t index = 0; index + 1 < static_cast<int32_t>(scale.persons); ++index) {
        const ACTUAL_PERSON* actual = persons.get_typed_record(index)->as_actual_person_const();
        ASSERT_NE(actual, nullptr);
        EXPECT_FALSE(actual->date_of_birth.is_unset());
        EXPECT_GE(actual->get_personality(ACTUAL_PERSON_BASE::LOYALTY), 1);
    }
    EXPECT_GT(players, 0u);
    EXPECT_GT(staff, 0u);
    EXPECT_GT(with_history, 0u);
    const auto* retired = dynamic_cast<RETIRED_PERSON_NAME_STRINGS*>(
        persons.get_typed_record(static_cast<int32_t>(scale.persons - 1)));
    ASSERT_NE(retired, nullptr);
    EXPECT_EQ(retired->unique_id, last_id);
}

TEST_F(SampleWorldTest, TheTestArchiveLoadsAsATestSave) {
    WORLD_OPTIONS options;
    options.scale = small_world();
    options.with_change_data = false;
    vhcore::FILE_ITEM_REFERENCE folder = write("sample", options);
    tree.make_folder("tmp");
    files->set_special_item(vhcore::SYMBOL::intern("temporary_application"), tree.item("tmp/"));
    const vhapplication::ARCHIVE_ITEM_REFERENCE archive =
        vhapplication::ARCHIVE_ITEM::open_archive_child(folder.get(), vhcore::STRING("sample_test"),
                                                        vhcore::SYMBOL::intern(".sav"));
    ASSERT_TRUE(archive);
    uint16_t counter = 30;
    ASSERT_TRUE(load_game_db(*database, *archive, true, true, &counter, {}));
    ASSERT_TRUE(load_game_db(*database, *archive, true, false, nullptr, {}));
    EXPECT_EQ(counter, 41);
    const WORLD_SCALE scale = small_world();
    EXPECT_EQ(records(RECORD_TYPE_PERSON), scale.persons);
    EXPECT_EQ(records(RECORD_TYPE_NATION), scale.nations);
    EXPECT_EQ(records(RECORD_TYPE_CLUB), scale.clubs);
    EXPECT_EQ(database->get_actual_player_table()->get_count(), scale.players);
    EXPECT_EQ(database->person_name_lists[1].entries.size(), scale.names_per_kind);
    // The save's histories fill the working lists in the slots its pairs name.
    const HISTORY_ID_MAP& saved = database->history_index_pairs[SAVED_PLAYING_HISTORY_PAIRS];
    ASSERT_FALSE(saved.empty());
    for (const auto& pair : saved) {
        const auto entries = database->playing_history_working_copy->list->get_list(pair->history_index, true);
        ASSERT_TRUE(entries) << pair->history_index;
        EXPECT_FALSE(entries->empty());
    }
    EXPECT_FALSE(database->history_index_pairs[SAVED_NON_PLAYING_HISTORY_PAIRS].empty());
}

// The road of the change files: an ordinary load applies the generated
// ".ddt", ".edt" and ".lnc" files without a report; the test run of the
// change files lists exactly the one unknown keyword.
TEST_F(SampleWorldTest, ChangeFilesApplyAndTheirTestRunListsTheUnknownKeyword) {
    vhtranslation::TRANSLATION_MANAGER::create({});
    vhtranslation::register_number_formatters();
    install_change_file_parser();
    WORLD_OPTIONS options;
    options.scale = small_world();
    vhcore::FILE_ITEM_REFERENCE folder = write("sample", options);
    ASSERT_TRUE(load_extractor_database(*database, *folder, false));
    EXPECT_EQ(database->extra_data_errors.size(), 0u);
    EXPECT_EQ(database->play_competition_id, first_unique_id(RECORD_TYPE_COMP));
    EXPECT_EQ(database->international_player_ids, std::vector<int32_t>{first_unique_id(RECORD_TYPE_PERSON)});
    EXPECT_EQ(std::string(database->positive_adjectives.back().c_str()), "keen");
    for (const vhcore::STRING& word : database->negative_adjectives) EXPECT_STRNE(word.c_str(), "passed over");
    EXPECT_EQ(database->blocked_names.size(), 1u);
    const auto* club = dynamic_cast<const CLUB*>(database->get_table(RECORD_TYPE_CLUB)->get_record(0));
    ASSERT_NE(club, nullptr);
    EXPECT_STREQ(club->name.c_str(), "Sample Town United");
    const auto* city = dynamic_cast<const CITY*>(database->get_table(RECORD_TYPE_CITY)->get_record(0));
    ASSERT_NE(city, nullptr);
    EXPECT_STREQ(city->texts[0].c_str(), "Varnby");

    const std::vector<vhcore::STRING> listed = test_change_files(*database, folder.get());
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_STREQ(listed[0].c_str(), "sample line 7: Unknown command (\"SAMPLE_UNKNOWN_COMMAND\" \"x\")");
    set_config_parser_factory(nullptr);
    vhtranslation::TRANSLATION_MANAGER::destroy();
}

TEST_F(SampleWorldTest, BasicPersonsOfEveryKindWriteBackWhatTheyRead) {
    WORLD_OPTIONS options;
    options.scale = small_world();
    options.with_change_data = false;
    vhcore::FILE_ITEM_REFERENCE folder = write("basic", options);
    ASSERT_TRUE(load_extractor_database(*database, *folder, false));
    std::set<uint8_t> kinds;
    const DATABASE_TABLE_BASE& persons = *database->get_table(RECORD_TYPE_PERSON);
    for (uint64_t slot = 0; slot < persons.get_count(); ++slot) {
        const auto* person = dynamic_cast<const PERSON*>(persons.get_record(static_cast<int32_t>(slot)));
        ASSERT_NE(person, nullptr);
        const BASIC_PERSON* basic = person->as_basic_person_const();
        ASSERT_NE(basic, nullptr);
        kinds.insert(basic->person_kind);
        // Loaded reputations are on the memory scale.
        if (!BASIC_PERSON::is_short_kind(basic->person_kind)) {
            EXPECT_GE(basic->current_reputation, 50);
        }
    }
    EXPECT_EQ(kinds, (std::set<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 16, 18, 19}));

    // Written after the load (derived values included), read and written
    // again: the same bytes.
    tree.make_folder("db/again");
    tree.make_folder("db/third");
    vhcore::FILE_ITEM_REFERENCE again = tree.item("db/again/");
    vhcore::FILE_ITEM_REFERENCE third = tree.item("db/third/");
    ASSERT_TRUE(write_basic_people(*database, *again, CURRENT_DATA_VERSION));
    ASSERT_TRUE(load_basic_people(*database, *again, false, nullptr, {}));
    ASSERT_TRUE(write_basic_people(*database, *third, CURRENT_DATA_VERSION));
    EXPECT_EQ(tree.read("db/again/basic_people_db.dat"), tree.read("db/third/basic_people_db.dat"));
}

TEST_F(SampleWorldTest, OneSeedGivesTheSameBytes) {
    WORLD_OPTIONS options;
    options.scale = small_world();
    write("first", options);
    write("second", options);
    for (const char* file : {"server_db.dat", "basic_people_db.dat", "sample_changes.dbc", "sample_changes_v5.dbc",
                             "sample_language.dbc", "people_db.dat", "lang_db_8.dat", "lang_db_11.dat", "pl_hist_dt.dat", "sample_test.sav",
                             "non_pl_hist_index.dat"}) {
        const std::string first = tree.read("db/first/" + std::string(file));
        EXPECT_FALSE(first.empty()) << file;
        EXPECT_EQ(first, tree.read("db/second/" + std::string(file))) << file;
    }
    options.seed = 2;
    write("third", options);
    EXPECT_NE(tree.read("db/first/server_db.dat"), tree.read("db/third/server_db.dat"));
}

// Each team, club and nation, with its in-game section, as bytes.
std::vector<std::vector<uint8_t>> record_bytes(const DATABASE& database, int32_t type, uint64_t count) {
    std::vector<std::vector<uint8_t>> out;
    const DATABASE_TABLE_BASE* table = database.get_table(static_cast<uint32_t>(type));
    for (uint64_t slot = 0; table && slot < count; ++slot) {
        const DATABASE_RECORD* record = table->get_record(static_cast<int32_t>(slot));
        vhcore::testing::BYTES_OUTPUT_STREAM stream;
        EXPECT_TRUE(record && record->write_to_stream(stream)) << type << "/" << slot;
        const auto* team = dynamic_cast<const TEAM*>(record);
        const auto* container = dynamic_cast<const TEAM_CONTAINER*>(record);
        if (team) {
            EXPECT_TRUE(team->write_in_game_data(stream, true));
        }
        if (container) {
            EXPECT_TRUE(container->write_in_game_data(stream, true));
        }
        out.push_back(stream.data);
    }
    return out;
}

TEST_F(SampleWorldTest, TeamsClubsAndNationsComeBackAsWritten) {
    WORLD_OPTIONS options;
    options.scale = small_world();
    options.with_change_data = false;
    build_world(*database, options);
    const WORLD_SCALE& scale = options.scale;
    const auto teams = record_bytes(*database, RECORD_TYPE_TEAM, 2 * (scale.clubs + scale.nations));
    const auto clubs = record_bytes(*database, RECORD_TYPE_CLUB, scale.clubs);
    const auto nations = record_bytes(*database, RECORD_TYPE_NATION, scale.nations);
    const auto* b_team = dynamic_cast<const TEAM*>(database->get_table(RECORD_TYPE_TEAM)->get_record(
        static_cast<int32_t>(scale.clubs + scale.nations + 1)));
    ASSERT_NE(b_team, nullptr);
    EXPECT_EQ(b_team->team_type, 3);
    vhcore::testing::BYTES_OUTPUT_STREAM weightings;
    ASSERT_TRUE(vhmatchshared::position_weightings().write_position_weightings(weightings));
    tree.make_folder("db/teams");
    vhcore::FILE_ITEM_REFERENCE folder = tree.item("db/teams/");
    ASSERT_TRUE(write_world(*database, *folder, options));

    ASSERT_TRUE(load_extractor_database(*database, *folder, false));
    EXPECT_EQ(record_bytes(*database, RECORD_TYPE_TEAM, teams.size()), teams);
    EXPECT_EQ(record_bytes(*database, RECORD_TYPE_CLUB, clubs.size()), clubs);
    EXPECT_EQ(record_bytes(*database, RECORD_TYPE_NATION, nations.size()), nations);
    vhcore::testing::BYTES_OUTPUT_STREAM weightings_again;
    ASSERT_TRUE(vhmatchshared::position_weightings().write_position_weightings(weightings_again));
    EXPECT_EQ(weightings_again.data, weightings.data);
    EXPECT_GT(weightings.data.size(), 14 * 69u);
    // The links came back as records.
    const auto* club = dynamic_cast<const CLUB*>(database->get_table(RECORD_TYPE_CLUB)->get_record(0));
    ASSERT_NE(club, nullptr);
    ASSERT_EQ(club->teams.size(), 2u);
    EXPECT_EQ(club->teams[0]->get_container(), club);
    EXPECT_EQ(club->staff_list_1.size(), 1u);
    EXPECT_NE(dynamic_cast<const TEAM*>(club->teams[0])->get_stadium(), nullptr);
}

TEST_F(SampleWorldTest, TheFullWorldLoads) {
    WORLD_OPTIONS options;
    options.scale = full_world();
    options.with_change_data = false;
    vhcore::FILE_ITEM_REFERENCE folder = write("full", options);
    ASSERT_TRUE(load_extractor_database(*database, *folder, false));
    ASSERT_TRUE(run_people_load(*database, *folder));
    EXPECT_GE(records(RECORD_TYPE_PERSON), 165000u);
    EXPECT_GE(records(RECORD_TYPE_CLUB), 5000u);
    EXPECT_GE(records(RECORD_TYPE_NATION), 200u);
}

}  // namespace
}  // namespace db::sample

namespace db::sample {
namespace {

// The second language's archive names every record of the sixteen kinds;
// applied, it renames them.
TEST_F(SampleWorldTest, TheSecondLanguageRenamesEveryKind) {
    WORLD_OPTIONS options;
    options.scale = small_world();
    options.with_change_data = false;
    vhcore::FILE_ITEM_REFERENCE folder = write("languages", options);
    ASSERT_TRUE(load_extractor_database(*database, *folder, false));
    vhcore::DATA_FILE_HEADER header;
    vhcore::default_data_file_header(header);
    const vhcore::INPUT_STREAM_REFERENCE stream = vhcore::open_data_file_for_reading(
        header, folder.get(), vhcore::STRING("lang_db_11"), vhcore::SYMBOL::intern(".dat"), 0);
    ASSERT_TRUE(stream);
    const auto archive = vhapplication::ARCHIVE_ITEM::open_archive(stream, folder.get(), vhcore::STRING("lang_db_11"));
    ASSERT_TRUE(archive);
    LANGUAGE_NAME_SET stored(11);
    ASSERT_TRUE(stored.read_archive(*archive, false, false, true, true, 0, true));
    for (uint8_t kind = 1; kind <= LANGUAGE_KIND_COUNT; ++kind) {
        if (kind == LANGUAGE_KIND_PERSON_NAMES) continue;
        // The fix-ups of the load may add records (a league body club).
        EXPECT_LE(stored.entries(kind).size(), records(language_kind_record_type(kind))) << int(kind);
        EXPECT_GE(stored.entries(kind).size() + 1, records(language_kind_record_type(kind))) << int(kind);
    }
    EXPECT_GT(stored.person_names()->size(), 0u);
    stored.apply_to_database();
    const auto* club = dynamic_cast<const CLUB*>(database->get_table(RECORD_TYPE_CLUB)->get_record(0));
    ASSERT_NE(club, nullptr);
    EXPECT_EQ(std::string(club->name.c_str()).rfind("DE ", 0), 0u) << club->name.c_str();
}

}  // namespace
}  // namespace db::sample
