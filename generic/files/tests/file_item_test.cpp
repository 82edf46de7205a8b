#include "generic/files/file_item.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generic/core/result.h"
#include "generic/files/path_text.h"
#include "generic/files/tests/temp_tree.h"

namespace vhcore {
namespace {

using testing::TEMP_TREE;

const FILE_ITEM_CONSTANTS& k() { return file_item_constants(); }
SYMBOL type(const char* text) { return SYMBOL::intern(text); }

// An output stream that takes every byte but cannot flush them.
class UNFLUSHABLE_STREAM final : public OUTPUT_STREAM_ADAPTER {
public:
    using OUTPUT_STREAM_ADAPTER::OUTPUT_STREAM_ADAPTER;
    int32_t flush() override { return status = STREAM_STATUS_SHORT_WRITE; }
};

// A disk folder whose children's output streams fail at the final flush.
class FAILING_FLUSH_ITEM final : public FILE_ITEM_ADAPTER {
public:
    using FILE_ITEM_ADAPTER::FILE_ITEM_ADAPTER;
    OUTPUT_STREAM_REFERENCE open_output_stream(int32_t mode) override {
        OUTPUT_STREAM_REFERENCE real = wrapped->open_output_stream(mode);
        return real ? OUTPUT_STREAM_REFERENCE(new UNFLUSHABLE_STREAM(real)) : real;
    }
    FILE_ITEM_REFERENCE create_child(const STRING& name, SYMBOL child_type) override {
        FILE_ITEM_REFERENCE child = wrapped->create_child(name, child_type);
        return child ? FILE_ITEM_REFERENCE(new FAILING_FLUSH_ITEM(child)) : child;
    }
};

class FileItemTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(tree.ok()); }
    TEMP_TREE tree;
};

TEST_F(FileItemTest, RelativePathsWalkAndCreate) {
    tree.make_folder("a");
    tree.make_folder("a/b");
    FILE_ITEM_REFERENCE top = tree.item();
    EXPECT_EQ(top->get_item_at_path(STRING("a\\b\\..\\"))->get_path(), tree.path("a/"));
    EXPECT_EQ(top->get_item_at_path(STRING("a\\b\\.\\"))->get_path(), tree.path("a/b/"));
    EXPECT_EQ(tree.item("a/")->get_item_at_path(STRING("..\\a\\b\\"))->get_path(), tree.path("a/b/"));

    FILE_ITEM_REFERENCE made = top->create_item_at_path(STRING("new1\\new2\\data.txt"));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->get_path(), tree.path("new1/new2/data.txt"));
    EXPECT_TRUE(made->is_file());
    EXPECT_EQ(tree.read("new1/new2/data.txt"), "");
    EXPECT_TRUE(top->child_folder_exists(STRING("new1")));
    // An existing file blocks a folder of the same name on the way.
    EXPECT_FALSE(top->create_item_at_path(STRING("new1\\new2\\data.txt\\x.txt")));
}

TEST_F(FileItemTest, ChildOperationsAnswerForMissingChildren) {
    tree.write("a.txt", "abc");
    tree.make_folder("to");
    FILE_ITEM_REFERENCE top = tree.item();
    const SYMBOL txt = type(".txt");
    EXPECT_EQ(top->get_child_size(STRING("a"), txt), 3u);
    EXPECT_EQ(top->get_child_size(STRING("none"), txt), 0u);
    EXPECT_FALSE(top->open_child_input_stream(STRING("none"), txt));
    EXPECT_EQ(top->remove_child_item(STRING("none"), txt, REMOVE_ITEM), 0);
    EXPECT_EQ(top->rename_child(STRING("none"), txt, STRING("b"), txt), 1);
    EXPECT_EQ(top->move_child_to(STRING("none"), txt, k().empty_name, k().unchanged_type, tree.item("to/").get()), 1);
    EXPECT_EQ(top->copy_child_to(STRING("none"), txt, k().empty_name, k().unchanged_type, tree.item("to/").get(),
                                 COPY_MODE_OVERWRITE),
              1);
    EXPECT_EQ(top->copy_child_to(STRING("a"), txt, STRING("b"), k().unchanged_type, tree.item("to/").get(),
                                 COPY_MODE_OVERWRITE),
              0);
    EXPECT_EQ(tree.read("to/b.txt"), "abc");

    INPUT_STREAM_REFERENCE in;
    OUTPUT_STREAM_REFERENCE out;
    FILE_ITEM_REFERENCE file = tree.item("a.txt");
    EXPECT_EQ(file->create_child_read_write_streams(STRING("x"), txt, in, out, OPEN_MODE_REPLACE), 1);  // not a folder
    EXPECT_FALSE(in);
    EXPECT_FALSE(out);

    // Copy all, then remove only the text files of the copy.
    tree.make_folder("src");
    tree.write("src/a.txt", "a");
    tree.write("src/b.xml", "x");
    tree.make_folder("all");
    EXPECT_EQ(tree.item("src/")->copy_children_to(tree.item("all/").get(), COPY_MODE_NEVER_OVERWRITE), 0);
    EXPECT_EQ(tree.item("src/")->copy_children_to(tree.item("all/").get(), COPY_MODE_NEVER_OVERWRITE), 1);
    EXPECT_EQ(tree.read("all/b.xml"), "x");
    EXPECT_EQ(tree.item("all/")->remove_children_matching(txt, REMOVE_ITEM), 0);
    EXPECT_FALSE(tree.exists("all/a.txt"));
    EXPECT_TRUE(tree.exists("all/b.xml"));

    // A folder is never copied into itself (the copy would never end).
    EXPECT_FALSE(tree.item("src/")->copy_to(k().empty_name, k().unchanged_type, tree.item("src/").get(), 0));
    tree.make_folder("src/inner");
    EXPECT_FALSE(tree.item("src/")->copy_to(k().empty_name, k().unchanged_type, tree.item("SRC/inner/").get(), 0));
    EXPECT_FALSE(tree.exists("src/inner/src"));
}

TEST_F(FileItemTest, CopyWhoseFinalFlushFailsIsNoCopy) {
    tree.write("source.txt", std::string(100, 's'));
    tree.make_folder("target");
    FILE_ITEM_REFERENCE target(new FAILING_FLUSH_ITEM(tree.item("target/")));
    EXPECT_FALSE(tree.item("source.txt")->copy_to(k().empty_name, k().unchanged_type, target.get(),
                                                  COPY_MODE_OVERWRITE));
}

TEST_F(FileItemTest, CopyOfExactlyOneBufferAndTimes) {
    tree.write("block.bin", std::string(COPY_BUFFER_SIZE, 'b'));
    tree.make_folder("to");
    FILE_ITEM_REFERENCE source = tree.item("block.bin");
    const DATE_TIME when = day_number_from_civil(2021, 6, 1) * MILLISECONDS_PER_DAY;
    ASSERT_EQ(source->set_modification_time(FILE_TIME_MODIFICATION, when), 0);
    FILE_ITEM_REFERENCE copy = source->copy_to(k().empty_name, k().unchanged_type, tree.item("to/").get(), 0);
    ASSERT_TRUE(copy);
    EXPECT_EQ(tree.read("to/block.bin"), std::string(COPY_BUFFER_SIZE, 'b'));
    EXPECT_EQ(copy->get_modification_time(FILE_TIME_MODIFICATION), when);
    EXPECT_EQ(make_copy_buffer()->get_size(), COPY_BUFFER_SIZE);
}

TEST(FileItemAdapterTest, EmptyAdapterAnswersNothing) {
    FILE_ITEM_REFERENCE empty(new FILE_ITEM_ADAPTER(FILE_ITEM_REFERENCE()));
    EXPECT_TRUE(empty->get_name().is_empty());
    EXPECT_TRUE(empty->get_path().is_empty());
    EXPECT_EQ(empty->get_extension(), k().no_extension_type);
    EXPECT_FALSE(empty->is_folder() || empty->is_file() || empty->is_root());
    EXPECT_EQ(empty->get_size(), 0u);
    uint32_t attributes = 0;
    EXPECT_EQ(empty->get_attributes(attributes), 1);
    EXPECT_EQ(empty->set_attributes(0), 1);
    EXPECT_EQ(empty->touch(), 1);
    EXPECT_EQ(empty->rename(STRING("x"), k().unchanged_type), 0);
    EXPECT_EQ(empty->remove(REMOVE_ITEM), 0);
    FOLDER_LISTING_REFERENCE listing;
    EXPECT_EQ(empty->list_children(k().wildcard_name, k().any_type, listing, 0), 0);
    EXPECT_FALSE(empty->open_input_stream());
    EXPECT_FALSE(empty->get_item_at_path(STRING("a.txt")));
    EXPECT_FALSE(empty->get_parent());
}

TEST_F(FileItemTest, AdapterForwardsAndListingsEdit) {
    tree.write("A.txt", "1");
    tree.make_folder("sub");
    FILE_ITEM_REFERENCE adapter(new FILE_ITEM_ADAPTER(tree.item()));
    EXPECT_TRUE(adapter->is_folder());
    EXPECT_TRUE(adapter->get_item_at_path(STRING("a.txt")));  // through the wrapped item's look-up
    EXPECT_TRUE(FILE_ITEM::same_path(*tree.item("a.txt"), *tree.item("A.TXT")));
    EXPECT_TRUE(FILE_ITEM::different_path(*tree.item("a.txt"), *tree.item("b.txt")));

    FOLDER_LISTING_REFERENCE listing;
    ASSERT_EQ(adapter->list_children(k().wildcard_name, k().any_type, listing, 0), 0);
    ASSERT_EQ(listing->get_count(), 2u);
    EXPECT_EQ(listing->get_file_count(), 1u);
    listing->remove_at(5);
    EXPECT_EQ(listing->get_count(), 2u);
    const size_t file_index = listing->get_item(0)->is_file() ? 0 : 1;
    listing->remove_at(file_index);
    EXPECT_EQ(listing->get_count(), 1u);
    EXPECT_EQ(listing->get_file_count(), 0u);
    EXPECT_EQ(listing->folders().size(), 1u);
    EXPECT_FALSE(listing->get_file(0));
}

TEST(ResultTest, DescriptionsAndFirstError) {
    EXPECT_STREQ(RESULT(0).get_description(), "The operation was successful");
    EXPECT_STREQ(RESULT(1).get_description(), "The operation has failed");
    EXPECT_STREQ(RESULT(7).get_description(), "Unknown/non-base class vhcore::RESULT code");
    RESULT running;
    for (int32_t code : {0, 5, 0, 9}) running.keep_first_error(code);
    EXPECT_EQ(running.code, 5);
}

}  // namespace
}  // namespace vhcore
