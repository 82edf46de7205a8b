#include <gtest/gtest.h>

#include "generic/files/archive_aware_item.h"
#include "generic/files/file_manager.h"
#include "generic/files/tests/archive_test_support.h"
#include "generic/files/tests/temp_tree.h"

namespace vhapplication {
namespace {

using namespace vhapplication::testing;
using vhcore::FILE_ITEM_REFERENCE;
using vhcore::FOLDER_LISTING_REFERENCE;
using vhcore::STRING;
using vhcore::testing::TEMP_TREE;

// data.cvf holding sub\file.txt, written into `folder` under `name`.
void make_data_archive(vhcore::FILE_ITEM* folder, const char* name, const char* text, uint8_t method = 3) {
    ARCHIVE_ITEM_REFERENCE root = ARCHIVE_ITEM::create_archive_file(folder, name, type_of(".cvf"), method, false, 2);
    ASSERT_TRUE(root);
    FILE_ITEM_REFERENCE sub = root->create_child("sub", folder_type());
    ASSERT_TRUE(write_entry(*sub, "file", ".txt", text));
    sub.reset();
    EXPECT_EQ(root->finish_archive(), 0);
}

class ArchiveAware : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tree.ok());
        folder = ARCHIVE_AWARE_ITEM::create(tree.item(""), table.get());
    }
    TEMP_TREE tree;
    ARCHIVE_MOUNT_TABLE_REFERENCE table{new ARCHIVE_MOUNT_TABLE()};
    FILE_ITEM_REFERENCE folder;
};

TEST_F(ArchiveAware, ArchivesAreFoldersAndPathsRunInside) {
    make_data_archive(tree.item("").get(), "data", "inside");
    FILE_ITEM_REFERENCE data = folder->get_child("data", folder_type());
    ASSERT_TRUE(data);
    EXPECT_TRUE(dynamic_cast<ARCHIVE_AWARE_ITEM*>(data.get()));
    EXPECT_EQ(data->get_path(), tree.path("data/"));
    EXPECT_EQ(read_all(folder->get_item_at_path("data\\sub\\file.txt").get()), "inside");
    EXPECT_EQ(read_all(vhcore::resolve_path_item(tree.path("data/sub/file.txt")).get()), "inside");
    // Through the table the second look-up finds the same archive.
    FILE_ITEM_REFERENCE again = folder->get_child("data", folder_type());
    EXPECT_EQ(static_cast<ARCHIVE_AWARE_ITEM*>(again.get())->get_wrapped(),
              static_cast<ARCHIVE_AWARE_ITEM*>(data.get())->get_wrapped());
    // Parents lead back out to the disk, still archive-aware.
    FILE_ITEM_REFERENCE up = data->get_child("sub", folder_type())->get_parent()->get_parent();
    ASSERT_TRUE(up);
    EXPECT_EQ(up->get_path(), tree.path(""));
    EXPECT_TRUE(dynamic_cast<ARCHIVE_AWARE_ITEM*>(up.get()));

    // Without a table every look-up opens the archive anew.
    FILE_ITEM_REFERENCE loose = ARCHIVE_AWARE_ITEM::create(tree.item(""), nullptr);
    FILE_ITEM_REFERENCE a = loose->get_child("data", folder_type());
    FILE_ITEM_REFERENCE b = loose->get_child("data", folder_type());
    ASSERT_TRUE(a && b);
    EXPECT_NE(static_cast<ARCHIVE_AWARE_ITEM*>(a.get())->get_wrapped(),
              static_cast<ARCHIVE_AWARE_ITEM*>(b.get())->get_wrapped());
}

TEST_F(ArchiveAware, ArchiveWinsOverAFolderUnlessItIsDamaged) {
    tree.make_folder("data");
    tree.write("data/real.txt", "real");
    make_data_archive(tree.item("").get(), "data", "packed");
    EXPECT_TRUE(folder->get_child("data", folder_type())->child_exists("sub", folder_type()));

    TEMP_TREE other;
    other.make_folder("data");
    other.write("data.cvf", "not an archive");
    FILE_ITEM_REFERENCE damaged = ARCHIVE_AWARE_ITEM::create(other.item(""), table.get());
    FILE_ITEM_REFERENCE data = damaged->get_child("data", folder_type());
    ASSERT_TRUE(data);
    EXPECT_EQ(data->get_path(), other.path("data/"));
    EXPECT_TRUE(data->is_folder());

    TEMP_TREE only;
    only.write("data.cvf", "not an archive");
    FILE_ITEM_REFERENCE lone = ARCHIVE_AWARE_ITEM::create(only.item(""), table.get());
    EXPECT_TRUE(lone->child_exists("data", folder_type()));  // not opened for this answer
    EXPECT_FALSE(lone->get_child("data", folder_type()));
    FOLDER_LISTING_REFERENCE listing;
    lone->list_children("*", type_of("*"), listing, 0);
    ASSERT_EQ(listing->get_count(), 1u);  // the file only, never a folder
    EXPECT_TRUE(listing->items()[0]->is_file());
}

TEST_F(ArchiveAware, ListingsAddArchivesAsFolders) {
    tree.write("a.txt", "a");
    tree.make_folder("b");
    make_data_archive(tree.item("").get(), "c", "c");
    auto names = [&](const char* type) {
        FOLDER_LISTING_REFERENCE listing;
        EXPECT_EQ(folder->list_children("*", type_of(type), listing, 0), 0);
        std::string out;
        for (const FILE_ITEM_REFERENCE& item : listing->items()) {
            out += item->get_name().c_str();
            out += item->is_folder() ? "/ " : " ";
        }
        return out;
    };
    const std::string all = names("*");  // files in the disk's order, then folders, the archive last
    EXPECT_TRUE(all == "a c b/ c/ " || all == "c a b/ c/ ") << all;
    EXPECT_EQ(names(".txt"), "a ");
    EXPECT_EQ(names("container"), "b/ c/ ");
    FOLDER_LISTING_REFERENCE deep;
    folder->list_children("*", type_of(".txt"), deep, vhcore::LIST_RECURSIVE);
    ASSERT_EQ(deep->get_count(), 2u);  // a.txt and c\sub\file.txt
    EXPECT_EQ(read_all(deep->items()[1].get()), "c");
}

// Archive files inside archives resolve like folders, any depth.
TEST_F(ArchiveAware, PathsRunThroughNestedArchives) {
    ARCHIVE_ITEM_REFERENCE outer =
        ARCHIVE_ITEM::create_archive_file(tree.item("").get(), "outer", type_of(".cvf"), ARCHIVE_METHOD_RAW, false, 2);
    ASSERT_TRUE(outer);
    make_data_archive(outer.get(), "inner", "deep", ARCHIVE_METHOD_LZ4);
    ASSERT_EQ(outer->finish_archive(), 0);
    outer.reset();
    const STRING path = tree.path("outer/inner/sub/file.txt");
    EXPECT_EQ(read_all(make_archive_aware_item_for_path(path, table.get()).get()), "deep");
    EXPECT_EQ(read_all(make_archive_aware_item_for_path(path, nullptr).get()), "deep");
    EXPECT_EQ(read_all(folder->get_item_at_path("outer\\inner\\sub\\file.txt").get()), "deep");
    // The path resolution of the file manager looks into archives too.
    FILE_ITEM_REFERENCE inner_file = vhcore::resolve_path_item(tree.path("outer/inner.cvf"));
    ASSERT_TRUE(inner_file);
    EXPECT_TRUE(inner_file->is_file());
    EXPECT_TRUE(ARCHIVE_ITEM::open_archive_file(inner_file.get()));
}

TEST_F(ArchiveAware, PathsFromTheRoot) {
    EXPECT_FALSE(make_archive_aware_item_for_path("relative\\x.txt", table.get()));
    EXPECT_FALSE(make_archive_aware_item_for_path("", table.get()));
    FILE_ITEM_REFERENCE root = make_archive_aware_item_for_path("\\", table.get());
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->is_root());
    // What exists on disk is served from the disk, even beside an archive of
    // the same name that lacks it.
    tree.make_folder("data");
    tree.write("data/real.txt", "disk");
    make_data_archive(tree.item("").get(), "data", "packed");
    EXPECT_EQ(read_all(make_archive_aware_item_for_path(tree.path("data/real.txt"), table.get()).get()), "disk");
    EXPECT_EQ(read_all(vhcore::resolve_path_item(tree.path("data/real.txt")).get()), "disk");
    EXPECT_EQ(table->size(), 0u);
    EXPECT_EQ(read_all(make_archive_aware_item_for_path(tree.path("data/sub/file.txt"), table.get()).get()),
              "packed");
}

// Keys match at folder boundaries only, and an archive with dots in its name
// is mounted, found and unmounted under one key.
TEST_F(ArchiveAware, MountTableKeys) {
    make_data_archive(tree.item("").get(), "my.data", "dotted");
    FILE_ITEM_REFERENCE first = folder->get_child("my.data", folder_type());
    FILE_ITEM_REFERENCE second = folder->get_child("my.data", folder_type());
    ASSERT_TRUE(first && second);
    EXPECT_EQ(table->size(), 1u);
    EXPECT_EQ(static_cast<ARCHIVE_AWARE_ITEM*>(first.get())->get_wrapped(),
              static_cast<ARCHIVE_AWARE_ITEM*>(second.get())->get_wrapped());
    EXPECT_EQ(read_all(table->resolve(tree.path("my.data/sub/file.txt")).get()), "dotted");
    EXPECT_FALSE(table->resolve(tree.path("my.database/sub/file.txt")));
    EXPECT_FALSE(table->resolve(tree.path("my.dat")));
    static_cast<ARCHIVE_AWARE_ITEM*>(folder.get())->unmount_archive(tree.item("my.data.cvf").get());
    EXPECT_EQ(table->size(), 0u);
}

}  // namespace
}  // namespace vhapplication
