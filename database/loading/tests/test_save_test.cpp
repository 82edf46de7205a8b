#include "database/loading/test_save.h"

#include <gtest/gtest.h>

#include "database/loading/tests/loading_test_support.h"
#include "database/records/person_records.h"
#include "database/records/start_data_records.h"
#include "database/services/history_lists.h"
#include "generic/files/data_file_streams.h"

namespace db {
namespace {

using testing::LoadingTest;
using vhcore::STRING;

class TestSaveTest : public LoadingTest {
protected:
    void SetUp() override {
        LoadingTest::SetUp();
        for (const char* name : {"save", "tmp", "db"}) tree.make_folder(name);
        save = tree.item("save/");
        files->set_special_item(vhcore::SYMBOL::intern("temporary_application"), tree.item("tmp/"));
        files->set_special_item(vhcore::SYMBOL::intern("database_folder"), tree.item("db/"));
        // A single-file history for each kind, so the working lists fill.
        for (const char* name : {"pl_hist", "non_pl_hist"}) {
            PLAYING_HISTORY_CACHE empty{STRING(name)};
            ASSERT_TRUE(empty.save(save.get(), vhcore::SYMBOL::intern(".dat")));
        }
    }

    // A few records in the early tables and one person, written as a save.
    void write_save(uint16_t version, const DATABASE_TABLE_BASE* old_points = nullptr) {
        database->reset();
        for (int32_t i = 0; i < 3; ++i) add<CITY>(RECORD_TYPE_CITY, 600000010 + i);
        add<NATION>(RECORD_TYPE_NATION, 600000020);
        add<ACTUAL_PLAYER>(RECORD_TYPE_PERSON, 600000030);
        database->database_version_text = version_text;
        database->text_list = {STRING("kept")};
        auto blocked = std::make_unique<BLOCKED_NAME>();
        blocked->second_name = STRING("Smith");
        database->add_blocked_name(std::move(blocked));
        ASSERT_TRUE(write_game_db(*database, *save, version, old_points));
        database->reset();
    }

    bool load(const PROGRESS_FUNCTION& progress = {}, uint16_t* counter = nullptr) {
        return load_game_db(*database, *save, true, false, counter, progress);
    }

    uint64_t count(int32_t type) const { return database->get_table(static_cast<uint32_t>(type))->get_count(); }

    vhcore::FILE_ITEM_REFERENCE save;
    STRING version_text{"2400"};
};

TEST_F(TestSaveTest, VersionsAndTheOldAveragePointsBlock) {
    for (const uint16_t version : {uint16_t{3036}, uint16_t{3042}, uint16_t{3043}, CURRENT_DATA_VERSION}) {
        write_save(version);
        ASSERT_TRUE(load()) << version;
        EXPECT_EQ(count(RECORD_TYPE_CITY), 3u);
        EXPECT_EQ(count(RECORD_TYPE_PERSON), 1u);
        EXPECT_EQ(database->text_list.size(), 1u);
        ASSERT_EQ(database->blocked_names.size(), 1u);
        EXPECT_EQ(std::string(database->blocked_names[0]->second_name.c_str()), "Smith");
        EXPECT_EQ(database->loaded_data_version, CURRENT_DATA_VERSION);
        EXPECT_EQ(database->game_mode, 1);
    }
    for (const uint16_t version : {uint16_t{3035}, uint16_t{3507}}) {
        write_save(version);
        EXPECT_FALSE(load()) << version;
        EXPECT_EQ(database->loaded_data_version, version);
        EXPECT_EQ(count(RECORD_TYPE_CITY), 0u);
    }
    // The extra block must hold no slots.
    DATABASE_TABLE<STARTING_AVERAGE_POINTS> points(RECORD_TYPE_STARTING_AVERAGE_POINTS);
    points.add_record(STARTING_AVERAGE_POINTS::create());
    write_save(3042, &points);
    EXPECT_FALSE(load());
    // No file at all.
    tree.make_folder("nothing");
    EXPECT_FALSE(load_game_db(*database, *tree.item("nothing/"), true, false, nullptr, {}));
}

TEST_F(TestSaveTest, IndexFilesAreRequiredOnlyForDatabases2300To2399) {
    for (const char* text : {"2300", "0x8FC"}) {
        version_text = STRING(text);
        write_save(CURRENT_DATA_VERSION);
        EXPECT_FALSE(load()) << text;
    }
    // With the index files present they are read.
    for (const char* name : {"pl_hist_index", "non_pl_hist_index"}) {
        const vhcore::OUTPUT_STREAM_REFERENCE out = vhcore::create_data_file_for_writing(
            tree.item("db/").get(), STRING(name), vhcore::SYMBOL::intern(".dat"), 1, vhcore::OPEN_MODE_REPLACE);
        HISTORY_ID_MAP pairs;
        pairs.push_back(std::make_unique<HISTORY_ID_PAIR>(HISTORY_ID_PAIR{600000030, 4}));
        ASSERT_TRUE(write_history_index_list(*out, pairs));
        out->flush();
    }
    const auto player_index = [this] {
        const auto* player = dynamic_cast<const ACTUAL_PLAYER*>(database->person_table()->get_record(0));
        return player ? player->playing_history_index : -2;
    };
    EXPECT_TRUE(load());
    EXPECT_EQ(player_index(), 4);
    for (const char* text : {"2400", "2299"}) {
        version_text = STRING(text);
        write_save(CURRENT_DATA_VERSION);
        EXPECT_TRUE(load()) << text;
        EXPECT_EQ(player_index(), -1) << text;
    }
    EXPECT_EQ(database_version_number(STRING("abc")), 0u);
}

TEST_F(TestSaveTest, CountingAddsElevenAndTheLoadReportsEveryStage) {
    write_save(CURRENT_DATA_VERSION);
    add<CITY>(RECORD_TYPE_CITY, 600000010);
    uint16_t counter = 30;
    ASSERT_TRUE(load_game_db(*database, *save, true, true, &counter, {}));
    EXPECT_EQ(counter, 41);
    EXPECT_EQ(database->load_state_byte, 1);
    EXPECT_EQ(count(RECORD_TYPE_CITY), 1u);

    int reports = 0;
    counter = 0;
    ASSERT_TRUE(load([&] { ++reports; }, &counter));
    EXPECT_EQ(reports, 13);
    EXPECT_EQ(counter, 11);
    EXPECT_EQ(database->load_state_byte, 0);
}

TEST_F(TestSaveTest, AFailureKeepsWhatWasReadBefore) {
    write_save(CURRENT_DATA_VERSION);
    const std::string bytes = tree.read("save/game_db.dat");
    // The first cut after which stages 1-5 are complete and the load fails.
    bool found = false;
    for (size_t length = 8; length < bytes.size() && !found; length += 4) {
        tree.write("save/game_db.dat", bytes.substr(0, length));
        int reports = 0;
        if (load([&] { ++reports; })) continue;
        if (reports != 5) continue;
        found = true;
        EXPECT_EQ(count(RECORD_TYPE_CITY), 3u);
        EXPECT_EQ(count(RECORD_TYPE_NATION), 1u);
        EXPECT_EQ(count(RECORD_TYPE_PERSON), 0u);
    }
    EXPECT_TRUE(found);
}

}  // namespace
}  // namespace db
