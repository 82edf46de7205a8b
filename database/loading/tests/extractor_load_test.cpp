// The extractor load: counting, the order of the base tables and where it
// stops, the edition's city limit, the version text, the basic people file
// and the order of the start histories.
#include "database/loading/extractor_load.h"

#include "database/loading/extractor_writer.h"
#include "database/loading/tests/loading_test_support.h"

namespace db::testing {
namespace {

using vhcore::STRING;

class ExtractorLoadTest : public LoadingTest {
protected:
    vhcore::FILE_ITEM_REFERENCE write_world(const std::string& path, int32_t skipped_type = -1,
                                            uint16_t version = CURRENT_DATA_VERSION) {
        for (size_t at = 0; (at = path.find('/', at + 1)) != std::string::npos;) tree.make_folder(path.substr(0, at));
        tree.make_folder(path);
        const vhcore::FILE_ITEM_REFERENCE folder = tree.item(path + "/");
        database->loaded_data_version = version;
        EXPECT_TRUE(write_extractor_archive(*database, *folder, version, skipped_type));
        EXPECT_TRUE(write_basic_people(*database, *folder, version));
        return folder;
    }
    template <class T>
    void add_many(int32_t type, int32_t count) {
        for (int32_t i = 0; i < count; ++i) add<T>(type, 600000000 + type * 4000000 + i);
    }
    uint64_t count(int32_t type) const { return database->get_table(static_cast<uint32_t>(type))->get_count(); }
};

TEST_F(ExtractorLoadTest, CountingAddsNineAndReadsNothing) {
    add_many<CITY>(RECORD_TYPE_CITY, 3);
    test_host.edition_database = true;
    uint16_t counter = 30;
    ASSERT_TRUE(load_extractor_base_tables(*database, *tree.item(""), true, &counter, {}));
    EXPECT_EQ(counter, 39);
    EXPECT_EQ(count(RECORD_TYPE_CITY), 3u);
}

TEST_F(ExtractorLoadTest, AMissingWeatherTableStopsTheLoadAfterTheTeams) {
    add_many<TEAM>(RECORD_TYPE_TEAM, 4);
    add_many<WEATHER>(RECORD_TYPE_WEATHER, 2);
    const vhcore::FILE_ITEM_REFERENCE folder = write_world("db/broken", RECORD_TYPE_WEATHER);
    EXPECT_FALSE(load_extractor_base_tables(*database, *folder, false, nullptr, {}));
    EXPECT_EQ(count(RECORD_TYPE_TEAM), 4u);
    EXPECT_EQ(count(RECORD_TYPE_WEATHER), 0u);
}

TEST_F(ExtractorLoadTest, AnEditionDatabaseHoldsAtMost30000Cities) {
    add_many<CITY>(RECORD_TYPE_CITY, 30000);
    const vhcore::FILE_ITEM_REFERENCE fits = write_world("db/fits");
    add<CITY>(RECORD_TYPE_CITY, 602999999);
    const vhcore::FILE_ITEM_REFERENCE too_many = write_world("db/too_many");
    test_host.edition_database = true;
    EXPECT_TRUE(load_extractor_base_tables(*database, *fits, false, nullptr, {}));
    EXPECT_FALSE(load_extractor_base_tables(*database, *too_many, false, nullptr, {}));
    test_host.edition_database = false;
    EXPECT_TRUE(load_extractor_base_tables(*database, *too_many, false, nullptr, {}));
}

TEST_F(ExtractorLoadTest, TheVersionTextFollowsA2201Folder) {
    database->database_version_text = STRING("2200");
    const vhcore::FILE_ITEM_REFERENCE in_2201 = write_world("2201/world");
    const vhcore::FILE_ITEM_REFERENCE in_2301 = write_world("2301/world");
    ASSERT_TRUE(load_extractor_base_tables(*database, *in_2201, false, nullptr, {}));
    EXPECT_EQ(database->database_version_text, STRING("2201"));
    ASSERT_TRUE(load_extractor_base_tables(*database, *in_2301, false, nullptr, {}));
    EXPECT_EQ(database->database_version_text, STRING("2200"));
}

TEST_F(ExtractorLoadTest, BasicPeopleByVersion) {
    for (int32_t i = 0; i < 5; ++i) {
        BASIC_PERSON* person = BASIC_PERSON::create();
        DATABASE_RECORD& header = *person;
        header.unique_id = 604000000 + i;
        database->get_table(RECORD_TYPE_PERSON)->add_record(person);
    }
    for (const uint16_t version : {CURRENT_DATA_VERSION}) {
        tree.make_folder("people" + std::to_string(version));
        const vhcore::FILE_ITEM_REFERENCE folder = tree.item("people" + std::to_string(version) + "/");
        ASSERT_TRUE(write_basic_people(*database, *folder, version));
        database->reset();
        uint16_t counter = 0;
        ASSERT_TRUE(load_basic_people(*database, *folder, false, &counter, {})) << version;
        EXPECT_EQ(counter, 1);
        EXPECT_EQ(database->loaded_data_version, version);
        EXPECT_EQ(count(RECORD_TYPE_PERSON), 5u);
        EXPECT_EQ(database->extracted_person_count, 5);
        EXPECT_NE(dynamic_cast<BASIC_PERSON*>(database->get_table(RECORD_TYPE_PERSON)->get_record(4)), nullptr);
    }
    EXPECT_FALSE(load_basic_people(*database, *tree.item(""), false, nullptr, {}));
}

TEST_F(ExtractorLoadTest, StartHistoriesAreOrderedByTeamAndYear) {
    TEAM* early = add<TEAM>(RECORD_TYPE_TEAM, 624000001);
    TEAM* late = add<TEAM>(RECORD_TYPE_TEAM, 624000002);
    const struct {
        TEAM* team;
        uint16_t start;
        uint16_t end;
    } cups[] = {{late, 2010, 0}, {nullptr, 2020, 0}, {early, 0, 2015}, {early, 2012, 2013}};
    for (const auto& c : cups) {
        auto* cup = add<STARTING_TEAM_CUP_HISTORY>(RECORD_TYPE_STARTING_TEAM_CUP_HISTORY, 634000000);
        cup->team.set(c.team);
        cup->start_year = c.start;
        cup->end_year = c.end;
    }
    sort_start_team_histories(*database);
    const DATABASE_TABLE_BASE& table = *database->get_table(RECORD_TYPE_STARTING_TEAM_CUP_HISTORY);
    const std::pair<TEAM*, uint16_t> expected[] = {{nullptr, 2020}, {early, 2012}, {early, 0}, {late, 2010}};
    for (int32_t position = 0; position < 4; ++position) {
        const auto* cup = dynamic_cast<const STARTING_TEAM_CUP_HISTORY*>(table.get_record(position));
        EXPECT_EQ(cup->team.get(), expected[position].first) << position;
        EXPECT_EQ(cup->start_year, expected[position].second) << position;
        EXPECT_EQ(cup->table_index, position);
    }
}

}  // namespace
}  // namespace db::testing
