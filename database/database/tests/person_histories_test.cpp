#include <gtest/gtest.h>

#include "database/database/database.h"
#include "database/database/tests/database_test_support.h"
#include "database/records/person_records.h"
#include "generic/files/data_file_streams.h"
#include "generic/files/tests/temp_tree.h"
#include "generic/streams/stream_values.h"

namespace db {
namespace {

using testing::BYTES_INPUT_STREAM;
using testing::BYTES_OUTPUT_STREAM;
using testing::DatabaseTest;
using vhcore::STRING;
using vhcore::SYMBOL;

std::vector<uint8_t> pair_list(std::initializer_list<std::pair<int32_t, int32_t>> pairs) {
    BYTES_OUTPUT_STREAM out;
    vhcore::write_uint32(out, static_cast<uint32_t>(pairs.size()));
    for (const auto& [id, index] : pairs) {
        vhcore::write_int32(out, id);
        vhcore::write_int32(out, index);
    }
    return out.data;
}

PLAYING_HISTORY* spell(uint16_t year) {
    PLAYING_HISTORY* entry = PLAYING_HISTORY::create();
    entry->year = year;
    entry->join_date = cvdate::VH_DATE::from_parts(1, year);
    return entry;
}

std::vector<uint16_t> years_of(const std::vector<PLAYING_HISTORY*>& entries) {
    std::vector<uint16_t> years;
    for (const PLAYING_HISTORY* entry : entries) years.push_back(entry->year);
    return years;
}

class PersonHistoriesTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        ASSERT_TRUE(tree.ok());
        tree.make_folder("db");
        tree.make_folder("tmp");
        tree.make_folder("save");
        database->database_folder = tree.item("db/");
        database->set_up_history_files();
        database->playing_history_working_copy = std::make_unique<HISTORY_WORKING_LISTS<PLAYING_HISTORY>>(
            tree.item("tmp/"), STRING("pl_hist"), SYMBOL::intern(".cmt"), PLAYING_HISTORY::ENTRY_SIZE);
    }
    void TearDown() override {
        // The lists hold their files open.
        database->set_up_history_files();
        DatabaseTest::TearDown();
    }

    ACTUAL_PLAYER* player(int32_t unique_id, int32_t history_index = -1) {
        ACTUAL_PLAYER* person = add<ACTUAL_PLAYER>(RECORD_TYPE_PERSON, unique_id);
        person->playing_history_index = history_index;
        return person;
    }

    // Writes lists of years into the database's own "pl_hist" ".dat"; answers
    // their slots.
    std::vector<int32_t> write_database_lists(const std::vector<std::vector<uint16_t>>& lists) {
        PLAYING_HISTORY_FILE_LLIST file(tree.item("db/"), STRING("pl_hist"), SYMBOL::intern(".dat"), 3, 0, 40);
        std::vector<int32_t> slots;
        for (const auto& years : lists) {
            PLAYING_HISTORY_LIST entries;
            for (const uint16_t year : years) entries.emplace_back(spell(year));
            int32_t slot = -1;
            file.add_nodes(slot, entries);
            slots.push_back(slot);
        }
        return slots;
    }

    vhcore::testing::TEMP_TREE tree;
};

TEST_F(PersonHistoriesTest, IndexListsHandIndexesToPersons) {
    ACTUAL_PLAYER* ada = player(700000001);
    ACTUAL_PLAYER* bo = player(700000002);
    ACTUAL_PERSON& bo_base = *bo;

    // N = 0: true, nothing changes.
    HISTORY_ID_MAP target;
    BYTES_INPUT_STREAM empty(pair_list({}));
    EXPECT_TRUE(read_playing_history_index_list(*database, empty, target, true, false));
    EXPECT_TRUE(target.empty());
    BYTES_INPUT_STREAM none(std::vector<uint8_t>{1, 0});
    EXPECT_FALSE(read_playing_history_index_list(*database, none, target, true, false));

    // Non-playing: the lowest of a person's indexes wins in either order.
    for (const auto& pairs : {pair_list({{700000001, 7}, {700000001, 3}}), pair_list({{700000001, 3}, {700000001, 7}})}) {
        ada->non_playing_history_index = -1;
        HISTORY_ID_MAP applied;
        BYTES_INPUT_STREAM in(pairs);
        EXPECT_TRUE(read_non_playing_history_index_list(*database, in, applied, true, false));
        EXPECT_EQ(ada->non_playing_history_index, 3);
        EXPECT_TRUE(applied.empty());
    }

    // A save's index is kept when the index file comes afterwards; copies of
    // every pair (-1 ids too) go to the target.
    HISTORY_ID_MAP saved;
    BYTES_INPUT_STREAM save(pair_list({{-1, 4}, {700000002, 11}}));
    EXPECT_TRUE(read_playing_history_index_list(*database, save, saved, true, true));
    EXPECT_EQ(saved.size(), 2u);
    EXPECT_EQ(bo_base.playing_history_index, 11);
    EXPECT_NE(bo->flags_word & PERSON_FLAG_SAVED_PLAYING_HISTORY, 0u);
    BYTES_INPUT_STREAM file(pair_list({{700000001, 5}, {700000002, 2}}));
    EXPECT_TRUE(database->read_playing_history_index_file(nullptr, true) == false);
    HISTORY_ID_MAP from_file;
    EXPECT_TRUE(read_playing_history_index_list(*database, file, from_file, true, false));
    EXPECT_EQ(bo_base.playing_history_index, 11);
    EXPECT_EQ(ada->playing_history_index, 5);

    // Not applied: every pair is kept and no person touched.
    HISTORY_ID_MAP kept;
    BYTES_INPUT_STREAM plain(pair_list({{700000001, 9}}));
    EXPECT_TRUE(read_playing_history_index_list(*database, plain, kept, false, false));
    EXPECT_EQ(kept.size(), 1u);
    EXPECT_EQ(ada->playing_history_index, 5);

    // A count the stream cannot hold reserves nothing beyond it.
    std::vector<uint8_t> huge = pair_list({{700000001, 1}});
    huge[3] = 0x7F;
    HISTORY_ID_MAP cut;
    BYTES_INPUT_STREAM huge_in(huge);
    EXPECT_TRUE(read_playing_history_index_list(*database, huge_in, cut, false, true));
    EXPECT_LE(cut.capacity(), 4096u);
}

TEST_F(PersonHistoriesTest, IndexFilesAndLookUps) {
    {
        const vhcore::OUTPUT_STREAM_REFERENCE out = vhcore::create_data_file_for_writing(
            tree.item("db/").get(), STRING("non_pl_hist_index"), SYMBOL::intern(".dat"), 7, vhcore::OPEN_MODE_REPLACE);
        ASSERT_TRUE(out);
        const std::vector<uint8_t> bytes = pair_list({{600000001, 9}, {600000001, 4}, {600000002, 1}});
        out->write(bytes.data(), static_cast<int64_t>(bytes.size()));
        out->flush();
    }
    database->history_index_pairs[NON_PLAYING_HISTORY_PAIRS].push_back(std::make_unique<HISTORY_ID_PAIR>());
    EXPECT_TRUE(database->read_non_playing_history_index_file(tree.item("db/").get(), false));
    EXPECT_EQ(database->history_index_pairs[NON_PLAYING_HISTORY_PAIRS].size(), 3u);
    EXPECT_FALSE(database->read_playing_history_index_file(tree.item("db/").get(), false));

    for (const auto& [id, index] : {std::pair{600000001, 9}, {600000001, 4}, {600000002, 1}})
        database->history_index_pairs[PLAYING_HISTORY_PAIRS].push_back(
            std::make_unique<HISTORY_ID_PAIR>(HISTORY_ID_PAIR{id, index}));
    int32_t found = -1;
    EXPECT_TRUE(database->find_non_playing_history_index(600000001, found, false));
    EXPECT_EQ(found, 4);
    EXPECT_TRUE(database->find_playing_history_index(600000001, found, false));
    EXPECT_EQ(found, 9);
    found = -7;
    EXPECT_FALSE(database->find_playing_history_index(600000003, found, false));
    EXPECT_FALSE(database->find_playing_history_index(600000001, found, true));
    EXPECT_EQ(found, -7);
}

TEST_F(PersonHistoriesTest, HistoriesComeFromTheFileOnceAndStayInTheTable) {
    const std::vector<int32_t> slots = write_database_lists({{2005, 2003, 2004}, {1999}});
    ACTUAL_PLAYER* ada = player(700000001, slots[0]);
    ACTUAL_PLAYER* bo = player(700000002);
    database->history_index_pairs[PLAYING_HISTORY_PAIRS].push_back(
        std::make_unique<HISTORY_ID_PAIR>(HISTORY_ID_PAIR{700000002, slots[1]}));
    DATABASE_TABLE<PLAYING_HISTORY>& table = *database->playing_history_table();

    // An entry joined after the current game date is left in the file.
    set_current_game_date(cvdate::VH_DATE::from_parts(200, 2004));
    const auto future = database->read_person_playing_history(*ada);
    set_current_game_date(cvdate::VH_DATE());
    ASSERT_TRUE(future);
    EXPECT_EQ(future->size(), 2u);
    std::vector<PLAYING_HISTORY*>& first = database->get_playing_history(ada);
    EXPECT_EQ(years_of(first), (std::vector<uint16_t>{2003, 2004, 2005}));
    ASSERT_EQ(table.get_count(), 3u);
    EXPECT_EQ(first[0]->person.get(), ada);
    EXPECT_GT(first[0]->unique_id, 0);

    // The same person again: the cached list, no rescan.
    PLAYING_HISTORY* stray = spell(1980);
    stray->unique_id = 99;
    stray->person.set(ada);
    table.append_record(stray);
    EXPECT_EQ(&database->get_playing_history(ada), &first);
    EXPECT_EQ(first.size(), 3u);

    // Another person (through the pair list), then the first again: the table
    // is scanned and nothing is copied twice.
    EXPECT_EQ(years_of(database->get_playing_history(bo)), (std::vector<uint16_t>{1999}));
    EXPECT_EQ(years_of(database->get_playing_history(ada)), (std::vector<uint16_t>{1980, 2003, 2004, 2005}));
    EXPECT_EQ(table.get_count(), 5u);

    // Removing -1 takes exactly the person's entries, with another's between.
    EXPECT_TRUE(database->remove_playing_history(ada, -1));
    EXPECT_EQ(table.get_count(), 1u);
    EXPECT_EQ(table.get_record(0)->table_index, 0);
    EXPECT_EQ(dynamic_cast<PLAYING_HISTORY*>(table.get_record(0))->year, 1999);
    // Emptied: not read from the file again after another person.
    database->get_playing_history(bo);
    EXPECT_TRUE(database->get_playing_history(ada).empty());
    EXPECT_TRUE(database->remove_playing_history(ada, -1));

    // Positions: one past the end is refused.
    for (const uint16_t year : {2010, 2011, 2012}) database->add_playing_history(ada)->year = year;
    EXPECT_FALSE(database->remove_playing_history(ada, 3));
    EXPECT_FALSE(database->remove_playing_history(ada, -2));
    EXPECT_TRUE(database->remove_playing_history(ada, 1));
    EXPECT_EQ(database->get_playing_history(ada).size(), 2u);
    for (uint64_t slot = 0; slot < table.get_count(); ++slot)
        EXPECT_EQ(table.get_record(static_cast<int32_t>(slot))->table_index, static_cast<int32_t>(slot));
}

TEST_F(PersonHistoriesTest, NonPlayingEntriesAreAddedAndOrdered) {
    ACTUAL_NON_PLAYER* coach = add<ACTUAL_NON_PLAYER>(RECORD_TYPE_PERSON, 700000003);
    NON_PLAYING_HISTORY* later = database->add_non_playing_history(coach);
    later->join_date = cvdate::VH_DATE::from_parts(1, 2012);
    later->left_date = cvdate::VH_DATE::from_parts(1, 2014);
    NON_PLAYING_HISTORY* earlier = database->add_non_playing_history(coach);
    earlier->join_date = cvdate::VH_DATE::from_parts(1, 2008);
    earlier->left_date = cvdate::VH_DATE::from_parts(1, 2011);
    EXPECT_EQ(earlier->job, 11);
    EXPECT_EQ(earlier->unique_id, later->unique_id + 1);
    database->playing_history_cache.clear();
    database->non_playing_history_cache.clear();
    const std::vector<NON_PLAYING_HISTORY*>& entries = database->get_non_playing_history(coach);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0], earlier);
    EXPECT_TRUE(database->get_non_playing_history(nullptr).empty());
}

TEST_F(PersonHistoriesTest, SavedHistoriesLandInTheirSlots) {
    // A single file with lists in slots 0, 2 and 5, slot 1 free (negative count).
    {
        PLAYING_HISTORY_CACHE store(STRING("pl_hist"));
        for (const int32_t slot : {0, 2, 5}) {
            auto list = std::make_unique<PLAYING_HISTORY_LIST>();
            list->emplace_back(spell(static_cast<uint16_t>(2000 + slot)));
            store.set_list(std::move(list), slot);
        }
        ASSERT_TRUE(store.save(tree.item("save/").get(), SYMBOL::intern(".dat")));
    }
    HISTORY_WORKING_LISTS<PLAYING_HISTORY>& working = *database->playing_history_working_copy;
    ASSERT_TRUE(working.load(tree.item("save/").get(), SYMBOL::intern(".dat")));
    EXPECT_EQ(working.file_side, nullptr);
    for (const int32_t slot : {0, 2, 5}) {
        auto list = working.list->get_list(slot, true);
        ASSERT_TRUE(list) << slot;
        ASSERT_EQ(list->size(), 1u);
        EXPECT_EQ((*list)[0]->year, 2000 + slot);
    }
    for (const int32_t slot : {1, 3, 4}) EXPECT_FALSE(working.list->get_list(slot, true)) << slot;

    // A person whose index came from the save reads the working list.
    ACTUAL_PLAYER* ada = player(700000001, 2);
    ada->flags_word |= PERSON_FLAG_SAVED_PLAYING_HISTORY;
    EXPECT_EQ(years_of(database->get_playing_history(ada)), (std::vector<uint16_t>{2002}));
}

TEST_F(PersonHistoriesTest, OlderListFilesAreCopiedSlotBySlotFromTheSavesOwnFiles) {
    {
        // Node version 2 lists in the save: 36-byte playing entries.
        PLAYING_HISTORY_FILE_LLIST old(tree.item("save/"), STRING("pl_hist"), SYMBOL::intern(".dat"), 2, 1, 36);
        for (const auto& [slot, year] : {std::pair{0, 1990}, {3, 1993}}) {
            // Written in the old layout: the first 36 bytes of the newest form.
            PLAYING_HISTORY_LIST entries;
            entries.emplace_back(spell(static_cast<uint16_t>(year)));
            int32_t index = slot;
            old.add_nodes(index, entries);
        }
        ASSERT_TRUE(old.save(tree.item("save/").get(), SYMBOL::intern(".dat")));
    }
    HISTORY_WORKING_LISTS<PLAYING_HISTORY>& working = *database->playing_history_working_copy;
    working.file_side.reset();
    ASSERT_TRUE(working.load(tree.item("save/").get(), SYMBOL::intern(".dat")));
    auto zero = working.list->get_list(0, true);
    auto three = working.list->get_list(3, true);
    ASSERT_TRUE(zero && three);
    EXPECT_EQ((*zero)[0]->year, 1990);
    EXPECT_EQ((*three)[0]->year, 1993);
    EXPECT_FALSE(working.list->get_list(1, true));

    // Neither a single file nor list files: false.
    tree.make_folder("nothing");
    EXPECT_FALSE(working.load(tree.item("nothing/").get(), SYMBOL::intern(".dat")));
}

}  // namespace
}  // namespace db
