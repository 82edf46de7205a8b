#include "generic/files/memory_record_list.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>

#include "generic/files/tests/record_list_test_support.h"
#include "generic/files/tests/temp_tree.h"

namespace {

using vhcore::LLIST_STORE;
using vhcore::MEMORY_LLIST;
using vhcore::STRING;
using vhcore::SYMBOL;
using vhcore::testing::header_bytes;
using vhcore::testing::le32;
using vhcore::testing::le32s;
using vhcore::testing::RECORD40;

// Six bytes; data versions below 2 lack the 32-bit field (then -1).
struct SMALL {
    int16_t a = 0;
    int32_t b = -1;
    bool write(vhcore::OUTPUT_STREAM& s) const {
        vhcore::write_int16(s, a);
        return vhcore::write_int32(s, b) == vhcore::STREAM_STATUS_GOOD;
    }
    bool read(vhcore::INPUT_STREAM& s, uint16_t version) {
        vhcore::read_int16(s, a);
        if (version < 2) {
            b = -1;
        } else {
            vhcore::read_int32(s, b);
        }
        return s.is_good();
    }
    bool operator==(const SMALL&) const = default;
};

std::string small_bytes(int16_t a, int32_t b) {
    return std::string{static_cast<char>(a & 0xFF), static_cast<char>(a >> 8)} + le32(b);
}

class MemoryLlistTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(tree.ok()); }
    MEMORY_LLIST<SMALL> make() { return MEMORY_LLIST<SMALL>(tree.item(), STRING("comp_history"), ext, 3); }
    bool save(const MEMORY_LLIST<SMALL>& list) { return list.save(tree.item().get(), ext); }
    bool load(MEMORY_LLIST<SMALL>& list) { return list.load(tree.item().get(), ext); }
    void write_file(const std::string& body) { tree.write("comp_history.cmp", header_bytes("pmc.", 1) + body); }

    vhcore::testing::TEMP_TREE tree;
    SYMBOL ext = SYMBOL::intern(".cmp");
};

TEST_F(MemoryLlistTest, FreedSlotsAreReusedOldestFirst) {
    MEMORY_LLIST<SMALL> list = make();
    int32_t index[6];
    for (int16_t n = 0; n < 6; ++n) {
        index[n] = -1;
        list.add(index[n], SMALL{n, n});
        EXPECT_EQ(index[n], n);
    }
    int32_t stale = index[2];
    list.remove(index[2]);
    list.remove(index[5]);
    EXPECT_EQ(index[2], -1);
    // A second remove through a stale copy of the index must not queue the
    // slot twice.
    list.remove(stale);
    EXPECT_EQ(list.get_record_count(), 4);
    int32_t first = -1, second = -1, third = -1;
    list.add(first, SMALL{10, 0});
    list.add(second, SMALL{11, 0});
    list.add(third, SMALL{12, 0});
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 5);
    EXPECT_EQ(third, 6);
    EXPECT_EQ(list.get_list(2), (std::vector<SMALL>{{10, 0}}));

    // A free slot, or one beyond the slots, takes nothing.
    list.remove(index[3]);
    for (int32_t missing : {3, 7, 100}) {
        int32_t at = missing;
        list.add(at, SMALL{1, 1});
        EXPECT_EQ(at, missing);
        EXPECT_FALSE(list.get_list(missing)) << missing;
    }
    EXPECT_EQ(list.get_record_count(), 6);
}

TEST_F(MemoryLlistTest, FileBytesRoundTrip) {
    // Slots {two records, free, empty list}.
    const std::string body = std::string("\x03\x00", 2) + le32s({3, 2}) + small_bytes(1, 10) + small_bytes(2, 20) +
                             le32s({-1, 0});
    write_file(body);
    MEMORY_LLIST<SMALL> list = make();
    ASSERT_TRUE(load(list));
    EXPECT_EQ(list.get_list(0), (std::vector<SMALL>{{1, 10}, {2, 20}}));
    EXPECT_FALSE(list.get_list(1));
    EXPECT_EQ(list.get_list(2), std::vector<SMALL>{});
    EXPECT_EQ(list.get_record_count(), 2);

    tree.write("comp_history.cmp", "");
    ASSERT_TRUE(save(list));
    EXPECT_EQ(tree.read("comp_history.cmp"), header_bytes("pmc.", 1) + body);
    // The free slot is the next new list's.
    int32_t fresh = -1;
    list.add(fresh, SMALL{3, 30});
    EXPECT_EQ(fresh, 1);
}

TEST_F(MemoryLlistTest, OlderDataVersionIsReadButNeverWritten) {
    write_file(std::string("\x01\x00", 2) + le32s({1, 2}) + std::string("\x05\x00\x06\x00", 4));
    MEMORY_LLIST<SMALL> list = make();
    ASSERT_TRUE(load(list));
    EXPECT_EQ(list.get_list(0), (std::vector<SMALL>{{5, -1}, {6, -1}}));
    ASSERT_TRUE(save(list));
    EXPECT_EQ(tree.read("comp_history.cmp"), header_bytes("pmc.", 1) + std::string("\x03\x00", 2) +
                                                 le32s({1, 2}) + small_bytes(5, -1) + small_bytes(6, -1));
}

TEST_F(MemoryLlistTest, LoadReplacesOrKeepsTheStore) {
    const std::string version3("\x03\x00", 2);
    const std::string cut = header_bytes("pmc.", 1) + version3 + le32s({2, 1}) + small_bytes(7, 7) + le32(3) +
                            small_bytes(8, 8);
    struct CASE {
        const char* what;
        std::optional<std::string> file;
        bool result;
        int32_t slots_after;
        bool kept;  // the store as it was
    };
    const CASE cases[] = {
        {"missing file", std::nullopt, true, 2, true},
        {"header of another version", header_bytes("pmc.", 2) + version3 + le32(0), true, 2, true},
        {"no slots", header_bytes("pmc.", 1) + version3 + le32(0), true, 0, false},
        {"slot count beyond the file", header_bytes("pmc.", 1) + version3 + le32s({100000, 0}), false, 0, false},
        // The slot read before the failure stays.
        {"records cut short", cut, false, 2, false},
    };
    for (const CASE& test : cases) {
        ::unlink(tree.posix("comp_history.cmp").c_str());
        if (test.file) tree.write("comp_history.cmp", *test.file);
        MEMORY_LLIST<SMALL> list = make();
        int32_t a = -1, b = -1;
        list.add(a, SMALL{1, 1});
        list.add(b, SMALL{2, 2});
        EXPECT_EQ(load(list), test.result) << test.what;
        EXPECT_EQ(list.get_slot_count(), test.slots_after) << test.what;
        if (test.kept) {
            EXPECT_EQ(list.get_list(a), (std::vector<SMALL>{{1, 1}})) << test.what;
            EXPECT_EQ(list.get_record_count(), 2) << test.what;
        }
    }
    MEMORY_LLIST<SMALL> list = make();
    EXPECT_FALSE(load(list));
    EXPECT_EQ(list.get_list(0), (std::vector<SMALL>{{7, 7}}));
}

TEST_F(MemoryLlistTest, KeepMaskDropsListsAndFreesTheirSlots) {
    write_file(std::string("\x03\x00", 2) + le32s({3, 1}) + small_bytes(1, 1) + le32(2) + small_bytes(2, 2) +
               small_bytes(3, 3) + le32(1) + small_bytes(4, 4));
    MEMORY_LLIST<SMALL> list = make();
    list.set_keep_mask({true, false, true});
    ASSERT_TRUE(load(list));
    EXPECT_FALSE(list.get_list(1));
    EXPECT_EQ(list.get_list(2), (std::vector<SMALL>{{4, 4}}));
    EXPECT_EQ(list.get_record_count(), 2);
    int32_t fresh = -1;
    list.add(fresh, SMALL{5, 5});
    EXPECT_EQ(fresh, 1);
}

// ---- stores

class LlistStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tree.ok());
        tree.make_folder("save");
    }
    std::unique_ptr<LLIST_STORE<RECORD40>> make(bool file_list) {
        return std::make_unique<LLIST_STORE<RECORD40>>(tree.item(), STRING("pl_hist"), ext, 3, 40, file_list);
    }
    vhcore::FILE_ITEM_REFERENCE save_folder() const { return tree.item("save/"); }

    vhcore::testing::TEMP_TREE tree;
    SYMBOL ext = SYMBOL::intern(".cmt");
};

TEST_F(LlistStoreTest, MemoryStoreKeepsCopies) {
    auto store = make(false);
    ASSERT_TRUE(store->memory_list());
    int32_t a = -1;
    RECORD40 record{1, 1};
    store->add(a, record);
    record.id = 99;  // the store holds its own copy
    store->add_records(a, {{2, 2}, {3, 3}});
    EXPECT_EQ(store->get_list(a), (std::vector<RECORD40>{{1, 1}, {2, 2}, {3, 3}}));
    store->replace(a, {{4, 4}});
    EXPECT_EQ(store->get_list(a), (std::vector<RECORD40>{{4, 4}}));
    ASSERT_TRUE(store->save(save_folder().get(), ext));

    auto loaded = make(false);
    ASSERT_TRUE(loaded->load(save_folder().get(), ext));
    EXPECT_EQ(loaded->get_list(a), (std::vector<RECORD40>{{4, 4}}));
    loaded->clear();
    EXPECT_FALSE(loaded->get_list(a));
}

TEST_F(LlistStoreTest, PendingListsMoveIntoTheFileListOnce) {
    {
        // An older save: the lists as a memory-list file.
        MEMORY_LLIST<RECORD40> old(tree.item(), STRING("pl_hist"), ext, 3);
        int32_t a = -1, gone = -1, b = -1;
        old.add(a, {1, 1});
        old.add(a, {2, 2});
        old.add(gone, {9, 9});
        old.add(b, {3, 3});
        old.remove(gone);
        ASSERT_TRUE(old.save(save_folder().get(), ext));
    }
    auto store = make(true);
    ASSERT_TRUE(store->has_pending_list());
    ASSERT_TRUE(store->load(save_folder().get(), ext));
    EXPECT_FALSE(store->has_pending_list());
    EXPECT_EQ(store->get_list(0), (std::vector<RECORD40>{{1, 1}, {2, 2}}));
    EXPECT_FALSE(store->get_list(1));
    EXPECT_EQ(store->get_list(2), (std::vector<RECORD40>{{3, 3}}));

    // Saved again into the same folder: the list file is the newer state and
    // wins over the old memory-list file still there.
    int32_t a = 0;
    store->add(a, {4, 4});
    ASSERT_TRUE(store->save(save_folder().get(), ext));
    store->release_files();
    auto reloaded = make(true);
    ASSERT_TRUE(reloaded->load(save_folder().get(), ext));
    EXPECT_FALSE(reloaded->has_pending_list());
    EXPECT_EQ(reloaded->get_list(0), (std::vector<RECORD40>{{1, 1}, {2, 2}, {4, 4}}));
    EXPECT_EQ(reloaded->get_list(2), (std::vector<RECORD40>{{3, 3}}));
}

TEST_F(LlistStoreTest, WithoutPendingFileTheFileListLoads) {
    {
        auto store = make(true);
        int32_t a = -1;
        store->add_records(a, {{5, 5}, {6, 6}});
        ASSERT_TRUE(store->save(save_folder().get(), ext));
    }
    auto store = make(true);
    ASSERT_TRUE(store->load(save_folder().get(), ext));
    EXPECT_FALSE(store->has_pending_list());
    EXPECT_TRUE(store->file_list()->is_loaded());
    EXPECT_EQ(store->get_list(0), (std::vector<RECORD40>{{5, 5}, {6, 6}}));
    store->clear();
    EXPECT_FALSE(tree.exists("pl_hist_dt.cmt"));
}

}  // namespace
