#include "generic/files/linked_list_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "generic/files/tests/record_list_test_support.h"
#include "generic/files/tests/temp_tree.h"

namespace {

using vhcore::FILE_LLIST;
using vhcore::STRING;
using vhcore::SYMBOL;
using vhcore::testing::header_bytes;
using vhcore::testing::i32_at;
using vhcore::testing::le32;
using vhcore::testing::le32s;
using vhcore::testing::OLD_RECORD36;
using vhcore::testing::RECORD40;

using LIST = FILE_LLIST<RECORD40>;

RECORD40 R(int32_t id) { return RECORD40{id, id * 10}; }

class FileLlistTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tree.ok());
        capture = std::make_unique<vhcore::testing::LOG_CAPTURE>(
            vhcore::testing::LOG_CAPTURE_FILTER{.channel_name = "file llist errors"});
        ASSERT_TRUE(capture->started());
    }
    void TearDown() override { capture.reset(); }

    template <class T = RECORD40>
    std::unique_ptr<FILE_LLIST<T>> make(int32_t memory_index, uint16_t version = 3, int32_t record_size = 40,
                                        const char* extension = ".dat") {
        return std::make_unique<FILE_LLIST<T>>(tree.item(), STRING("pl_hist"), SYMBOL::intern(extension), version,
                                               memory_index, record_size);
    }
    size_t count(const std::string& text) const {
        const auto texts = capture->texts();
        return std::count(texts.begin(), texts.end(), text);
    }
    void patch(const std::string& file, size_t at, int32_t value) {
        std::string bytes = tree.read(file);
        bytes.replace(at, 4, le32(value));
        tree.write(file, bytes);
    }

    vhcore::testing::TEMP_TREE tree;
    std::unique_ptr<vhcore::testing::LOG_CAPTURE> capture;
};

std::vector<RECORD40> records(std::initializer_list<int32_t> ids) {
    std::vector<RECORD40> out;
    for (int32_t id : ids) out.push_back(R(id));
    return out;
}

// ---- index-file mode

TEST_F(FileLlistTest, IndexAndDataFileBytes) {
    auto list = make(0);
    int32_t a = -1, b = -1, c = -1;
    list->add_node(a, R(1));
    list->add_node(a, R(2));
    list->add_node(b, R(3));
    list->add_nodes(c, records({4, 5}));
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(c, 2);
    list->release_streams();

    EXPECT_EQ(tree.read("pl_hist_id.dat"), header_bytes("tad.", 1) + le32s({0, 44, 88, 88, 132, 176}));
    const std::string data = tree.read("pl_hist_dt.dat");
    ASSERT_EQ(data.size(), 8u + 5 * 44);
    EXPECT_EQ(data.substr(0, 8), header_bytes("tad.", 3));
    // Node: the record, then the link to the next node.
    EXPECT_EQ(data.substr(8, 8), le32s({1, 10}));
    EXPECT_EQ(data.substr(16, 32), std::string(32, '\x01'));
    const int32_t links[] = {44, -1, -1, 176, -1};
    for (int n = 0; n < 5; ++n) EXPECT_EQ(i32_at(data, 8 + 44 * n + 40), links[n]) << "node " << n;

    EXPECT_EQ(list->get_list(a, false), records({1, 2}));
    EXPECT_EQ(list->get_list(c, false), records({4, 5}));
    EXPECT_FALSE(list->get_list(-1, false));
    // A new object reading only: the files are reopened for input.
    auto reader = make(0);
    EXPECT_EQ(reader->get_list(b, true), records({3}));
    EXPECT_TRUE(capture->texts().empty());
}

TEST_F(FileLlistTest, RemovedListReusesItsHeadAndFreesOnlyTheRest) {
    auto list = make(0);
    int32_t a = -1, b = -1;
    list->add_node(a, R(1));
    list->add_node(a, R(2));
    list->add_node(b, R(3));
    int32_t removed = a;
    list->remove_list(removed);
    EXPECT_EQ(removed, -1);
    EXPECT_FALSE(list->get_list(a, false));
    list->release_streams();
    EXPECT_EQ(tree.read("pl_hist_id.dat").substr(8, 8), le32s({0, -1}));

    // The removed head stays with its entry; new lists get the rest of the
    // chain, then the end of the file.
    int32_t c = -1, d = -1;
    list->add_node(c, R(4));
    list->add_node(d, R(5));
    list->add_node(a, R(6));
    list->release_streams();
    EXPECT_EQ(tree.read("pl_hist_id.dat").substr(8), le32s({0, 0, 88, 88, 44, 44, 132, 132}));
    EXPECT_EQ(list->get_list(a, false), records({6}));
    EXPECT_EQ(list->get_list(b, false), records({3}));
    EXPECT_EQ(list->get_list(c, false), records({4}));
    EXPECT_EQ(list->get_list(d, false), records({5}));
}

TEST_F(FileLlistTest, ListIndexOutsideTheRangeStartsANewList) {
    struct CASE {
        int32_t index;
        bool fixed;
    };
    for (const CASE& test : {CASE{10000001, true}, CASE{-2, true}, CASE{10000000, false}}) {
        capture->clear();
        auto list = make(0);
        int32_t index = test.index;
        list->add_node(index, R(1));
        EXPECT_EQ(count("fixing invalid index"), test.fixed ? 1u : 0u) << test.index;
        if (test.fixed) {
            EXPECT_GE(index, 0);
            EXPECT_EQ(list->get_list(index, false), records({1}));
        } else {
            // Accepted, but there is no such entry to read.
            EXPECT_EQ(index, test.index);
            EXPECT_EQ(count("Failed to unpack offsets from index input file"), 1u);
        }
    }
}

TEST_F(FileLlistTest, AddNodesRefusesAFileModeSlotOutsideTheRange) {
    auto list = make(0);
    int32_t a = -1;
    list->add_nodes(a, records({1}));
    list->release_streams();
    const std::string index = tree.read("pl_hist_id.dat");
    const std::string data = tree.read("pl_hist_dt.dat");
    for (int32_t slot : {10000001, -2}) {
        capture->clear();
        int32_t refused = slot;
        list->add_nodes(refused, records({2, 3}));
        EXPECT_EQ(refused, slot);
        EXPECT_EQ(count("fixing invalid index"), 1u) << slot;
        list->release_streams();
        EXPECT_EQ(tree.read("pl_hist_id.dat"), index) << slot;
        EXPECT_EQ(tree.read("pl_hist_dt.dat"), data) << slot;
    }
    // A new list takes the slot after the index file's last entry.
    int32_t b = -1;
    list->add_nodes(b, records({4}));
    EXPECT_EQ(b, 1);
}

TEST_F(FileLlistTest, AddNodesTakesAFreshMemorySlotForAnInvalidOne) {
    for (int32_t slot : {10000001, -2}) {
        capture->clear();
        auto list = make(1, 3, 40, ".cmt");
        int32_t a = -1, b = -1;
        list->add_nodes(a, records({1}));
        list->add_nodes(b, records({2}));
        list->remove_list(a);
        int32_t fixed = slot;
        list->add_nodes(fixed, records({3, 4}));
        EXPECT_EQ(count("fixing invalid index"), 1u) << slot;
        EXPECT_EQ(fixed, 0) << slot;  // the freed slot
        EXPECT_EQ(list->get_list(fixed, false), records({3, 4})) << slot;
        list->remove_files();
    }
}

TEST_F(FileLlistTest, AddNodesRestartsAListWhoseTailIsTheDataEnd) {
    auto list = make(0);
    int32_t a = -1;
    list->add_nodes(a, records({1, 2}));
    list->release_streams();
    patch("pl_hist_id.dat", 8 + 4, 88);  // the end of two 44-byte nodes
    list->add_nodes(a, records({3}));
    EXPECT_EQ(count("file linked list offsets look wrong"), 1u);
    list->release_streams();
    EXPECT_EQ(tree.read("pl_hist_id.dat").substr(8), le32s({88, 88}));
    EXPECT_EQ(list->get_list(a, false), records({3}));
}

TEST_F(FileLlistTest, OpenListsTakesOverAnotherFoldersListsAsTheyAre) {
    tree.make_folder("save");
    const vhcore::FILE_ITEM_REFERENCE save = tree.item("save/");
    {
        FILE_LLIST<OLD_RECORD36> old(save, STRING("pl_hist"), SYMBOL::intern(".dat"), 2, 1, 36);
        int32_t a = -1;
        old.add_nodes(a, {OLD_RECORD36{7}, OLD_RECORD36{8}});
        ASSERT_TRUE(old.save(save.get(), SYMBOL::intern(".dat")));
    }
    auto list = make(1, 3, 40, ".cmt");
    bool current = true;
    EXPECT_FALSE(list->open_lists(tree.item("").get(), SYMBOL::intern(".dat"), current));
    ASSERT_TRUE(list->open_lists(save.get(), SYMBOL::intern(".dat"), current));
    EXPECT_FALSE(current);
    // Read from the save's own data file in its node version; nothing moved.
    EXPECT_EQ(list->get_list(0, true), (std::vector<RECORD40>{{7, -1}, {8, -1}}));
    EXPECT_TRUE(tree.exists("save/pl_hist_dt.dat"));
    EXPECT_FALSE(tree.exists("save/pl_hist_dt.flltmp"));
}

TEST_F(FileLlistTest, BrokenTailRestartsTheListAtTheEnd) {
    // Beyond the data file, and inside it but off the node grid.
    for (int32_t tail : {1000, 20}) {
        capture->clear();
        tree.write("pl_hist_id.dat", "");
        tree.write("pl_hist_dt.dat", "");
        auto list = make(0);
        int32_t a = -1;
        list->add_nodes(a, records({1, 2}));
        list->release_streams();
        patch("pl_hist_id.dat", 8 + 4, tail);
        list->add_node(a, R(3));
        EXPECT_EQ(count("file linked list offsets look wrong"), 1u) << tail;
        list->release_streams();
        EXPECT_EQ(tree.read("pl_hist_id.dat").substr(8), le32s({88, 88}));
        // Nothing was written into the nodes already there.
        EXPECT_EQ(i32_at(tree.read("pl_hist_dt.dat"), 8 + 40), 44);
        EXPECT_EQ(list->get_list(a, false), records({3}));
    }
}

TEST_F(FileLlistTest, OffsetsAreNodeBoundariesWithinTheFile) {
    auto list = make(0);
    int32_t a = -1;
    list->add_nodes(a, records({1, 2}));
    list->release_streams();
    ASSERT_EQ(tree.read("pl_hist_dt.dat").size(), 8u + 88);  // an 88-byte data file of 44-byte nodes
    struct CASE {
        int32_t offset;
        bool valid;
    };
    for (const CASE& test : {CASE{44, true}, CASE{88, true}, CASE{0, true}, CASE{-1, true}, CASE{40, false},
                             CASE{132, false}, CASE{-44, false}}) {
        capture->clear();
        int32_t offset = test.offset;
        list->check_valid_offset(offset, 88);
        EXPECT_EQ(offset, test.valid ? test.offset : -1) << test.offset;
        EXPECT_EQ(count("offset is invalid"), test.valid ? 0u : 1u) << test.offset;
    }
    // Memory-index nodes carry no link.
    auto memory = make(1);
    int32_t forty = 40;
    memory->check_valid_offset(forty, 88);
    EXPECT_EQ(forty, 40);
}

TEST_F(FileLlistTest, LoopingChainIsRefusedAndAnEarlyEndKeepsWhatWasRead) {
    auto list = make(0);
    int32_t a = -1;
    list->add_nodes(a, records({1, 2, 3}));
    list->release_streams();
    const size_t second_link = 8 + 44 + 40;

    patch("pl_hist_dt.dat", second_link, 0);
    EXPECT_FALSE(list->get_list(a, false));
    EXPECT_EQ(count("detected recursive loop in file linked list"), 1u);
    list->release_streams();

    patch("pl_hist_dt.dat", second_link, -1);
    EXPECT_EQ(list->get_list(a, false), records({1, 2}));
}

TEST_F(FileLlistTest, OtherThreadsAreRefused) {
    auto list = make(0);
    int32_t a = -1, b = -1;
    bool got = true;
    std::thread([&] {
        list->add_node(a, R(1));
        list->add_nodes(b, records({2}));
        got = list->get_list(0, false).has_value();
    }).join();
    EXPECT_EQ(a, -1);
    EXPECT_EQ(b, -1);
    EXPECT_FALSE(got);
    EXPECT_FALSE(tree.exists("pl_hist_id.dat"));
    EXPECT_FALSE(tree.exists("pl_hist_dt.dat"));
    EXPECT_EQ(capture->texts(), (std::vector<std::string>{"FILE_LLIST::add_node outside of main thread",
                                              "FILE_LLIST::add_nodes outside of main thread",
                                              "FILE_LLIST::get_list outside of main thread"}));

    // The application names its own logic thread.
    vhcore::set_file_llist_thread_test([] { return true; });
    std::thread([&] { list->add_node(a, R(1)); }).join();
    vhcore::set_file_llist_thread_test(nullptr);
    EXPECT_EQ(a, 0);
}

TEST_F(FileLlistTest, FileOfAnotherVersionIsKeptAndReported) {
    struct CASE {
        const char* file;
        uint16_t version;
        const char* message;
    };
    for (const CASE& test : {CASE{"pl_hist_dt.dat", 2, "Failed to open data files"},
                             CASE{"pl_hist_id.dat", 2, "Failed to open index files"}}) {
        capture->clear();
        tree.write("pl_hist_id.dat", "");
        tree.write("pl_hist_dt.dat", "");
        const std::string old = header_bytes("tad.", test.version) + "older contents";
        tree.write(test.file, old);
        auto list = make(0);
        int32_t a = -1;
        list->add_node(a, R(1));
        EXPECT_EQ(a, -1);
        EXPECT_EQ(count(test.message), 1u) << test.file;
        list->release_streams();
        EXPECT_EQ(tree.read(test.file), old);
    }
}

// ---- memory-index mode

TEST_F(FileLlistTest, MemoryIndexReusesFreedListsAndNodesAndSavesTheListFile) {
    auto list = make(1, 3, 40, ".cmt");
    int32_t a = -1, b = -1;
    list->add_nodes(a, records({1, 2}));
    list->add_node(b, R(3));
    list->remove_list(a);
    EXPECT_EQ(a, -1);
    int32_t c = -1;
    list->add_nodes(c, records({4, 5, 6}));
    EXPECT_EQ(c, 0);  // the freed index
    // Freed nodes last-in first-out, then the end of the file.
    EXPECT_EQ(list->lists()[0], (std::vector<int32_t>{40, 0, 120}));
    list->release_streams();
    EXPECT_EQ(tree.read("pl_hist_dt.cmt").size(), 8u + 160);

    ASSERT_TRUE(list->save(tree.item().get(), SYMBOL::intern(".cmt")));
    const std::string expected = header_bytes("tmc.", 4) + le32s({0,                  // free node offsets
                                                                  2,                  // list slots
                                                                  3, 40, -40, 160,    // list 0, encoded
                                                                  1, 80,              // list 1
                                                                  0,                  // free list indices
                                                                  40}) +              // record size
                                 std::string("\x03\x00", 2);                          // data version
    EXPECT_EQ(tree.read("pl_hist_ls.cmt"), expected);

    auto loaded = make(1, 3, 40, ".cmt");
    ASSERT_TRUE(loaded->load(tree.item().get(), SYMBOL::intern(".cmt")));
    EXPECT_TRUE(loaded->is_loaded());
    EXPECT_EQ(loaded->lists(), list->lists());
    EXPECT_EQ(loaded->get_list(0, false), records({4, 5, 6}));
    EXPECT_EQ(loaded->get_list(1, false), records({3}));
    EXPECT_TRUE(capture->texts().empty());
}

TEST_F(FileLlistTest, ListWordsDecodeByFileVersion) {
    // Version 4 stores each offset minus the previous word; older files the
    // offsets themselves.
    const std::string tail = le32s({0, 20}) + std::string("\x03\x00", 2);
    for (uint16_t version : {4, 3}) {
        const std::string words = version == 4 ? le32s({100, 40, 140}) : le32s({100, 140, 180});
        tree.write("pl_hist_ls.cmt", header_bytes("tmc.", version) + le32s({0, 1, 3}) + words + tail);
        auto list = make(1, 3, 20, ".cmt");
        ASSERT_TRUE(list->load(tree.item().get(), SYMBOL::intern(".cmt"))) << version;
        EXPECT_EQ(list->lists(), (std::vector<std::vector<int32_t>>{{100, 140, 180}})) << version;
        ASSERT_TRUE(list->save(tree.item().get(), SYMBOL::intern(".cmt")));
        EXPECT_EQ(tree.read("pl_hist_ls.cmt"),
                  header_bytes("tmc.", 4) + le32s({0, 1, 3}) + le32s({100, 40, 140}) + tail);
    }
}

TEST_F(FileLlistTest, BadListFilesFailTheLoadAndChangeNothing) {
    const std::string header = header_bytes("tmc.", 4);
    const std::string version3 = std::string("\x03\x00", 2);
    struct CASE {
        const char* what;
        std::string bytes;
    };
    const CASE cases[] = {
        {"same version, other record size", header + le32s({0, 1, 1, 0, 0, 36}) + version3},
        {"older version, no record size", header + le32s({0, 1, 1, 0, 0, 0}) + std::string("\x02\x00", 2)},
        {"slot count beyond the file", header + le32s({0, 100000, 1, 0})},
        {"offset count at the limit", header + le32s({134217728})},
        {"cut short", header + le32s({0, 1, 2, 0})},
    };
    for (const CASE& test : cases) {
        tree.write("pl_hist_ls.cmt", test.bytes);
        auto list = make(1, 3, 40, ".cmt");
        int32_t a = -1;
        list->add_node(a, R(1));
        EXPECT_FALSE(list->load(tree.item().get(), SYMBOL::intern(".cmt"))) << test.what;
        EXPECT_EQ(list->lists(), (std::vector<std::vector<int32_t>>{{0}})) << test.what;
        EXPECT_EQ(list->get_list(a, false), records({1})) << test.what;
        list->remove_files();
    }
}

TEST_F(FileLlistTest, LoadWithoutListFileKeepsTheFiles) {
    {
        auto list = make(1, 3, 40, ".cmt");
        int32_t a = -1;
        list->add_node(a, R(1));
        // A fresh, empty data file: nothing to warn about.
        list->add_node(a, R(2));
        EXPECT_TRUE(capture->texts().empty());
    }
    const std::string before = tree.read("pl_hist_dt.cmt");
    auto list = make(1, 3, 40, ".cmt");
    EXPECT_TRUE(list->load(tree.item().get(), SYMBOL::intern(".cmt")));
    EXPECT_FALSE(list->is_loaded());
    EXPECT_EQ(tree.read("pl_hist_dt.cmt"), before);
    EXPECT_EQ(count("no list file found, existing data file kept"), 1u);

    int32_t b = -1;
    list->add_node(b, R(3));
    list->add_node(b, R(4));
    const char* not_loaded =
        "this file linked list has not been loaded properly, load() function must be called before it is used";
    EXPECT_EQ(count(not_loaded), 1u);
    // New nodes go after the old ones.
    EXPECT_EQ(list->lists()[0], (std::vector<int32_t>{80, 120}));
    EXPECT_EQ(list->get_list(b, false), records({3, 4}));
}

TEST_F(FileLlistTest, OlderDataVersionIsRebuiltThroughATemporaryFile) {
    {
        auto old = make<OLD_RECORD36>(1, 2, 36, ".cmt");
        int32_t a = -1, b = -1, gone = -1;
        old->add_nodes(gone, {OLD_RECORD36{9}});
        old->add_nodes(a, {OLD_RECORD36{1}, OLD_RECORD36{2}});
        old->add_nodes(b, {OLD_RECORD36{3}});
        old->remove_list(gone);
        ASSERT_TRUE(old->save(tree.item().get(), SYMBOL::intern(".cmt")));
        ASSERT_EQ(a, 1);
        ASSERT_EQ(b, 2);
    }
    auto list = make(1, 3, 40, ".cmt");
    ASSERT_TRUE(list->load(tree.item().get(), SYMBOL::intern(".cmt")));
    EXPECT_FALSE(tree.exists("pl_hist_dt.flltmp"));
    // The extra field is absent from version 2 records.
    EXPECT_EQ(list->get_list(1, false), (std::vector<RECORD40>{{1, -1}, {2, -1}}));
    EXPECT_EQ(list->get_list(2, false), (std::vector<RECORD40>{{3, -1}}));
    EXPECT_FALSE(list->get_list(0, false));
    list->release_streams();
    const std::string data = tree.read("pl_hist_dt.cmt");
    EXPECT_EQ(data.substr(0, 8), header_bytes("tmc.", 3));
    EXPECT_EQ(data.size(), 8u + 3 * 40);
    // The removed slot is handed out again, not a slot of a kept list.
    int32_t fresh = -1;
    list->add_node(fresh, R(7));
    EXPECT_EQ(fresh, 0);
}

TEST_F(FileLlistTest, KeepMaskDropsListsAndFreesTheirNodes) {
    {
        auto list = make(1, 3, 40, ".cmt");
        int32_t a = -1, b = -1, c = -1;
        list->add_node(a, R(1));
        list->add_nodes(b, records({2, 3}));
        list->add_node(c, R(4));
        ASSERT_TRUE(list->save(tree.item().get(), SYMBOL::intern(".cmt")));
    }
    auto list = make(1, 3, 40, ".cmt");
    list->set_keep_mask({true, false, true});
    ASSERT_TRUE(list->load(tree.item().get(), SYMBOL::intern(".cmt")));
    EXPECT_FALSE(list->get_list(1, false));
    EXPECT_EQ(list->free_offsets(), (std::vector<int32_t>{40, 80}));
    int32_t a = 0;
    list->add_node(a, R(5));
    EXPECT_EQ(list->lists()[0], (std::vector<int32_t>{0, 80}));
    EXPECT_EQ(list->get_list(0, false), records({1, 5}));
    EXPECT_EQ(list->get_list(2, false), records({4}));
}

}  // namespace
