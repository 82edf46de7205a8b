// The sample world is written by its generator and read back by the
// extractor road: empty, small and full scale, and byte for byte the same
// for one seed.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "database/loading/change_file_parser.h"
#include "database/loading/default_database.h"
#include "database/loading/extractor_load.h"
#include "database/loading/installed_databases.h"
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
                             "pl_hist_ls.dat", "non_pl_hist_ls.dat"})
        EXPECT_TRUE(tree.exists("db/empty/" + std::string(file))) << file;
    ASSERT_TRUE(load_extractor_database(*database, *folder, true));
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

TEST_F(SampleWorldTest, OneSeedGivesTheSameBytes) {
    WORLD_OPTIONS options;
    options.scale = small_world();
    write("first", options);
    write("second", options);
    for (const char* file : {"server_db.dat", "basic_people_db.dat", "sample_changes.dbc", "sample_changes_v5.dbc",
                             "sample_language.dbc", "people_db.dat", "lang_db_8.dat", "lang_db_11.dat"}) {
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
