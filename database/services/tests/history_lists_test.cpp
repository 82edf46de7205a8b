#include "database/services/history_lists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "generic/files/tests/record_list_test_support.h"
#include "generic/files/tests/temp_tree.h"
#include "generic/logging/tests/log_capture.h"
#include "generic/streams/tests/test_streams.h"

namespace db {
namespace {

using vhcore::STRING;
using vhcore::SYMBOL;
using vhcore::testing::BYTES_INPUT_STREAM;
using vhcore::testing::BYTES_OUTPUT_STREAM;
using vhcore::testing::le32;

PLAYING_HISTORY* playing(uint16_t year, int32_t fee = 0) {
    PLAYING_HISTORY* entry = PLAYING_HISTORY::create();
    entry->year = year;
    entry->second_year = static_cast<uint16_t>(year + 1);
    entry->fee = fee;
    entry->team_key = {600000001, 600000002};
    entry->join_date = cvdate::VH_DATE::from_parts(200, year);
    entry->third_date = cvdate::VH_DATE::from_parts(5, year);
    return entry;
}

std::unique_ptr<PLAYING_HISTORY_LIST> list_of(std::initializer_list<uint16_t> years) {
    auto list = std::make_unique<PLAYING_HISTORY_LIST>();
    for (uint16_t year : years) list->emplace_back(playing(year));
    return list;
}

std::vector<uint16_t> years_of(const PLAYING_HISTORY_LIST* list) {
    std::vector<uint16_t> years;
    if (list)
        for (const auto& entry : *list) years.push_back(entry ? entry->year : 0);
    return years;
}

// The content of a cache file: lists of 1, 2, 3, 4 and 5 entries.
std::vector<uint8_t> five_lists() {
    PLAYING_HISTORY_CACHE source(STRING("pl_hist"));
    for (int32_t index = 0; index < 5; ++index) {
        auto list = std::make_unique<PLAYING_HISTORY_LIST>();
        for (int32_t n = 0; n <= index; ++n) list->emplace_back(playing(static_cast<uint16_t>(2000 + 10 * index + n)));
        source.set_list(std::move(list), index);
    }
    BYTES_OUTPUT_STREAM out;
    EXPECT_TRUE(source.write_to_stream(out));
    return out.data;
}

TEST(HistoryListCache, KeepFilterLoadsOnlyItsListsAndQueuesTheRestInOrder) {
    PLAYING_HISTORY_CACHE cache(STRING("pl_hist"));
    cache.set_keep_filter({true, false, true, false, false, false, false, true});
    BYTES_INPUT_STREAM in(five_lists());
    ASSERT_TRUE(cache.load_from_stream(in));
    EXPECT_EQ(in.position, static_cast<int64_t>(in.data.size()));
    ASSERT_EQ(cache.lists.size(), 5u);
    EXPECT_EQ(years_of(cache.get_list(0)), (std::vector<uint16_t>{2000}));
    EXPECT_EQ(years_of(cache.get_list(2)), (std::vector<uint16_t>{2020, 2021, 2022}));
    for (int32_t index : {1, 3, 4}) EXPECT_EQ(cache.get_list(index), nullptr) << index;
    EXPECT_EQ(std::vector<int32_t>(cache.free_indices.begin(), cache.free_indices.end()),
              (std::vector<int32_t>{1, 3, 4}));
    EXPECT_EQ(cache.entry_count, 4);
    EXPECT_EQ(cache.data_version, 3u);
    // The fields survive the file.
    const PLAYING_HISTORY& first = *cache.get_list(2)->front().get();
    EXPECT_EQ(first.team_key, (RECORD_KEY{600000001, 600000002}));
    EXPECT_EQ(first.join_date, cvdate::VH_DATE::from_parts(200, 2020));
    EXPECT_EQ(first.third_date, cvdate::VH_DATE::from_parts(5, 2020));
}

TEST(HistoryListCache, ListsNotInTheFileConsumeNothing) {
    // Version 3, three lists: absent, one entry, absent.
    BYTES_OUTPUT_STREAM out;
    vhcore::write_uint16(out, 3);
    vhcore::write_int32(out, 3);
    vhcore::write_int32(out, -1);
    vhcore::write_int32(out, 1);
    HISTORY_ENTRY<PLAYING_HISTORY> entry(playing(1999));
    entry.write(out);
    vhcore::write_int32(out, -5);
    PLAYING_HISTORY_CACHE cache(STRING("pl_hist"));
    BYTES_INPUT_STREAM in(out.data);
    ASSERT_TRUE(cache.load_from_stream(in));
    EXPECT_EQ(years_of(cache.get_list(1)), (std::vector<uint16_t>{1999}));
    EXPECT_EQ(std::vector<int32_t>(cache.free_indices.begin(), cache.free_indices.end()),
              (std::vector<int32_t>{0, 2}));
}

TEST(HistoryListCache, ALoadHoldsExactlyTheFilesLists) {
    PLAYING_HISTORY_CACHE cache(STRING("pl_hist"));
    for (int32_t index = 0; index < 8; ++index) cache.set_list(list_of({1900}), index);
    cache.free_indices.push_back(3);
    cache.set_keep_filter({true, false, true, false, false, false, false, true});
    BYTES_INPUT_STREAM in(five_lists());
    ASSERT_TRUE(cache.load_from_stream(in));
    // Nothing of the earlier lists is left, in the slots the file skips or
    // past its lists, and no index is queued twice.
    EXPECT_EQ(cache.lists.size(), 5u);
    EXPECT_EQ(cache.get_list(1), nullptr);
    EXPECT_EQ(cache.get_list(7), nullptr);
    EXPECT_EQ(cache.free_indices.size(), 3u);

    BYTES_INPUT_STREAM again(five_lists());
    ASSERT_TRUE(cache.load_from_stream(again));
    EXPECT_EQ(cache.free_indices.size(), 3u);
    EXPECT_EQ(cache.entry_count, 4);
}

TEST(HistoryListCache, ZeroListsEmptyTheCacheAndAMissingFileKeepsIt) {
    vhcore::testing::TEMP_TREE tree;
    ASSERT_TRUE(tree.ok());
    PLAYING_HISTORY_CACHE cache(STRING("pl_hist"));
    cache.set_list(list_of({1990, 1991}), 0);
    EXPECT_TRUE(cache.load(tree.item().get(), SYMBOL::intern(".dat")));
    EXPECT_EQ(years_of(cache.get_list(0)), (std::vector<uint16_t>{1990, 1991}));

    BYTES_OUTPUT_STREAM out;
    vhcore::write_uint16(out, 2);
    vhcore::write_int32(out, 0);
    BYTES_INPUT_STREAM in(out.data);
    cache.free_indices.push_back(4);
    ASSERT_TRUE(cache.load_from_stream(in));
    EXPECT_TRUE(cache.lists.empty());
    EXPECT_TRUE(cache.free_indices.empty());
    EXPECT_EQ(cache.data_version, 2u);
}

TEST(HistoryListCache, FileRoundTripAndDamagedFiles) {
    vhcore::testing::TEMP_TREE tree;
    ASSERT_TRUE(tree.ok());
    NON_PLAYING_HISTORY_CACHE source(STRING("non_pl_hist"));
    auto list = std::make_unique<NON_PLAYING_HISTORY_LIST>();
    NON_PLAYING_HISTORY* entry = NON_PLAYING_HISTORY::create();
    entry->team_id = 600000123;
    entry->job = 300;
    list->emplace_back(entry);
    source.set_list(std::move(list), 2);
    ASSERT_TRUE(source.save(tree.item().get(), SYMBOL::intern(".dat")));
    // Version 1 of the data file, then the cache's own version.
    EXPECT_EQ(tree.read("non_pl_hist.dat").substr(0, 10), vhcore::testing::header_bytes("tad.", 1) + "\x03" + '\0');

    NON_PLAYING_HISTORY_CACHE cache(STRING("non_pl_hist"));
    ASSERT_TRUE(cache.load(tree.item().get(), SYMBOL::intern(".dat")));
    ASSERT_NE(cache.get_list(2), nullptr);
    EXPECT_EQ(cache.get_list(2)->front()->team_id, 600000123);
    EXPECT_EQ(cache.get_list(2)->front()->job, 300);
    EXPECT_EQ(std::vector<int32_t>(cache.free_indices.begin(), cache.free_indices.end()),
              (std::vector<int32_t>{0, 1}));

    // A count the file cannot hold is refused before anything is made; a
    // cut entry fails with the lists before it kept.
    BYTES_OUTPUT_STREAM huge;
    vhcore::write_uint16(huge, 3);
    vhcore::write_int32(huge, 0x7FFFFFFF);
    BYTES_INPUT_STREAM huge_in(huge.data);
    EXPECT_FALSE(cache.load_from_stream(huge_in));

    std::vector<uint8_t> cut = five_lists();
    cut.resize(cut.size() - 3);
    PLAYING_HISTORY_CACHE playing_cache(STRING("pl_hist"));
    BYTES_INPUT_STREAM cut_in(cut);
    EXPECT_FALSE(playing_cache.load_from_stream(cut_in));
    EXPECT_EQ(years_of(playing_cache.get_list(3)), (std::vector<uint16_t>{2030, 2031, 2032, 2033}));
}

TEST(HistoryEntries, FormsByDataVersion) {
    struct CASE {
        uint16_t version;
        size_t playing_bytes;
        size_t non_playing_bytes;
    };
    for (const CASE test : {CASE{1, 28, 15}, CASE{2, 36, 20}, CASE{3, 40, 20}}) {
        // Written in the newest form, then cut back to the old one.
        PLAYING_HISTORY* source = playing(2001, -4);
        BYTES_OUTPUT_STREAM out;
        HISTORY_ENTRY<PLAYING_HISTORY>(source).write(out);
        ASSERT_EQ(out.data.size(), 40u);
        std::vector<uint8_t> bytes(out.data.begin(), out.data.begin() + static_cast<std::ptrdiff_t>(test.playing_bytes));
        BYTES_INPUT_STREAM in(bytes);
        HISTORY_ENTRY<PLAYING_HISTORY> read;
        ASSERT_TRUE(read.read(in, test.version)) << test.version;
        EXPECT_EQ(in.position, static_cast<int64_t>(test.playing_bytes));
        EXPECT_EQ(read->fee, -4);
        EXPECT_EQ(read->join_date.is_unset(), test.version < 2);
        EXPECT_EQ(read->third_date.is_unset(), test.version < 3);

        // Non-playing: the job is one byte below version 2.
        BYTES_OUTPUT_STREAM np;
        vhcore::write_int32(np, 77);
        cvdate::VH_DATE::from_parts(10, 2010).write(np);
        cvdate::VH_DATE::from_parts(20, 2012).write(np);
        if (test.version >= 3) cvdate::VH_DATE::from_parts(30, 2013).write(np);
        vhcore::write_uint8(np, 0);
        if (test.version < 2) {
            vhcore::write_uint8(np, 9);
        } else {
            vhcore::write_uint16(np, 0x0109);
        }
        vhcore::write_uint8(np, 4);
        // Version 2 nodes are 20 bytes with 16 of fields: the reader skips the rest.
        if (test.version == 2) vhcore::write_int32(np, -1);
        ASSERT_EQ(np.data.size(), test.non_playing_bytes);
        BYTES_INPUT_STREAM np_in(np.data);
        HISTORY_ENTRY<NON_PLAYING_HISTORY> staff;
        ASSERT_TRUE(staff.read(np_in, test.version));
        EXPECT_EQ(np_in.position, static_cast<int64_t>(test.non_playing_bytes));
        EXPECT_EQ(staff->job, test.version < 2 ? 9 : 0x0109);
        EXPECT_EQ(staff->last_byte, 4);
        EXPECT_EQ(staff->first_byte, 0);
    }
    // Blank entries.
    const PLAYING_HISTORY blank;
    EXPECT_EQ(blank.team_key, NO_RECORD_KEY);
    EXPECT_EQ(blank.fee, -1);
    EXPECT_EQ(blank.year, 1900);
    const NON_PLAYING_HISTORY staff_blank;
    EXPECT_EQ(staff_blank.team_id, -1);
    EXPECT_EQ(staff_blank.job, 11);
    EXPECT_EQ(staff_blank.first_byte, 1);
}

TEST(HistoryLists, CopiesKeepNullSlotsAndSetListFillsGaps) {
    PLAYING_HISTORY_LIST source;
    source.emplace_back(playing(2001));
    source.emplace_back();
    source.front()->unique_id = 600000009;
    PLAYING_HISTORY_LIST target;
    target.emplace_back(playing(1999));
    append_copies(target, source);
    ASSERT_EQ(target.size(), 3u);
    EXPECT_EQ(target[1]->year, 2001);
    EXPECT_EQ(target[1]->unique_id, 600000009);
    EXPECT_NE(target[1].get(), source[0].get());
    EXPECT_FALSE(target[2]);

    PLAYING_HISTORY_CACHE cache(STRING("pl_hist"));
    cache.set_list(list_of({2000}), 6);
    EXPECT_EQ(cache.lists.size(), 7u);
    EXPECT_TRUE(std::all_of(cache.lists.begin(), cache.lists.begin() + 6, [](const auto& l) { return !l; }));
    cache.set_list(list_of({2005}), 6);
    EXPECT_EQ(years_of(cache.get_list(6)), (std::vector<uint16_t>{2005}));
}

TEST(HistoryIdMap, SortsByRecordIdAndFindsByHalving) {
    HISTORY_ID_MAP map;
    for (const auto& [id, index] : {std::pair{30, 3}, {10, 1}, {20, 2}, {5, 0}})
        map.push_back(std::make_unique<HISTORY_ID_PAIR>(HISTORY_ID_PAIR{id, index}));
    sort_history_id_map(map);
    EXPECT_TRUE(std::is_sorted(map.begin(), map.end(), [](const auto& a, const auto& b) {
        return a->record_id < b->record_id;
    }));
    int32_t index = -1;
    EXPECT_TRUE(find_in_history_id_map(map, 20, index));
    EXPECT_EQ(index, 2);
    EXPECT_FALSE(find_in_history_id_map(map, 21, index));
}

// ---- one person's list from the linked-list files

class HistoryFileListTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tree.ok());
        capture = std::make_unique<vhcore::testing::LOG_CAPTURE>(
            vhcore::testing::LOG_CAPTURE_FILTER{.channel_name = "file llist errors"});
        ASSERT_TRUE(capture->started());
        files = std::make_unique<PLAYING_HISTORY_FILE_LLIST>(tree.item(), STRING("pl_hist"), SYMBOL::intern(".cmt"),
                                                             3, 0, PLAYING_HISTORY::ENTRY_SIZE);
    }
    // Three entries in one list: nodes at 0, 44 and 88.
    int32_t three_entries() {
        int32_t index = -1;
        PLAYING_HISTORY_LIST list;
        for (uint16_t year : {2001, 2002, 2003}) list.emplace_back(playing(year));
        files->add_nodes(index, list);
        files->release_streams();
        return index;
    }
    void patch(const std::string& file, size_t at, const std::string& bytes) {
        std::string content = tree.read(file);
        content.replace(at, bytes.size(), bytes);
        tree.write(file, content);
    }
    size_t count(const std::string& text) const {
        const auto texts = capture->texts();
        return static_cast<size_t>(std::count(texts.begin(), texts.end(), text));
    }

    vhcore::testing::TEMP_TREE tree;
    std::unique_ptr<vhcore::testing::LOG_CAPTURE> capture;
    std::unique_ptr<PLAYING_HISTORY_FILE_LLIST> files;
};

constexpr size_t HEADER = 8;
constexpr size_t NODE = PLAYING_HISTORY::ENTRY_SIZE + 4;

TEST_F(HistoryFileListTest, ReadsAPersonsList) {
    const int32_t index = three_entries();
    const auto list = files->get_list(index, true);
    ASSERT_TRUE(list);
    EXPECT_EQ(years_of(&*list), (std::vector<uint16_t>{2001, 2002, 2003}));
    EXPECT_FALSE(files->get_list(-1, true));
    EXPECT_TRUE(capture->texts().empty());
}

TEST_F(HistoryFileListTest, OnlyTheMainThreadReads) {
    const int32_t index = three_entries();
    bool got = true;
    std::thread([&] { got = files->get_list(index, true).has_value(); }).join();
    EXPECT_FALSE(got);
    EXPECT_EQ(capture->texts(), (std::vector<std::string>{"FILE_LLIST::get_list outside of main thread"}));
}

TEST_F(HistoryFileListTest, ALoopingChainGivesNone) {
    const int32_t index = three_entries();
    // A -> B -> A: the second node links back to the first.
    patch("pl_hist_dt.cmt", HEADER + NODE + PLAYING_HISTORY::ENTRY_SIZE, le32(0));
    EXPECT_FALSE(files->get_list(index, true));
    EXPECT_EQ(count("detected recursive loop in file linked list"), 1u);
}

TEST_F(HistoryFileListTest, FirstEqualToLastGivesOneEntry) {
    const int32_t index = three_entries();
    // The index names the first node as the last, whatever its link says.
    patch("pl_hist_id.cmt", HEADER + 8 * static_cast<size_t>(index) + 4, le32(0));
    const auto list = files->get_list(index, true);
    ASSERT_TRUE(list);
    EXPECT_EQ(years_of(&*list), (std::vector<uint16_t>{2001}));
}

}  // namespace
}  // namespace db
