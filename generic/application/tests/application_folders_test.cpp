#include <gtest/gtest.h>

#include <dirent.h>

#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "generic/application/special_items.h"
#include "generic/files/file_manager.h"
#include "generic/files/tests/temp_tree.h"

namespace {

using vhcore::FILE_ITEM_REFERENCE;
using vhcore::FILE_MANAGER;
using vhcore::STRING;

std::set<std::string> entries(const std::string& folder) {
    std::set<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir)) names.insert(entry->d_name);
        closedir(dir);
    }
    return names;
}

// Finding a writable user folder must leave a folder that already exists as
// it was: nothing written into it, nothing of it removed.
TEST(ApplicationFolders, WritableFolderCheckLeavesExistingFoldersAlone) {
    vhcore::testing::TEMP_TREE tree;
    ASSERT_TRUE(tree.ok());
    vhcore::testing::TEMP_USER_FOLDERS user_folders(tree);
    tree.make_folder("Documents");
    tree.make_folder("Documents/saves");
    tree.write("Documents/notes.txt", "keep");
    const std::set<std::string> before = entries(tree.posix("Documents"));
    int32_t result = -1;
    FILE_ITEM_REFERENCE item =
        vhcore::FILE_MANAGER_POSIX::get_writable_known_folder(vhcore::KNOWN_FOLDER::DOCUMENTS, result);
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->get_path().view(), tree.path("Documents/").view());
    EXPECT_EQ(entries(tree.posix("Documents")), before);
    EXPECT_EQ(tree.read("Documents/notes.txt"), "keep");
}

// The special-item table and the folder variables may be read on any thread.
TEST(ApplicationFolders, SpecialItemsAndFolderVariablesAcrossThreads) {
    vhcore::testing::TEMP_TREE tree;
    ASSERT_TRUE(tree.ok());
    vhcore::testing::TEMP_USER_FOLDERS user_folders(tree);
    FILE_MANAGER* manager = FILE_MANAGER::exists() ? FILE_MANAGER::get_instance_pointer() : FILE_MANAGER::create_instance();
    manager->initialise();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            const vhcore::SYMBOL symbol = vhcore::SYMBOL::intern(("thread_item_" + std::to_string(t)).c_str());
            for (int i = 0; i < 200; ++i) {
                STRING name(std::string_view("VAR" + std::to_string(t)));
                vhapplication::SPECIAL_ITEMS::register_folder_variable(name, tree.path("x/"));
                manager->set_special_item(symbol, tree.item(""));
                EXPECT_TRUE(manager->get_special_item(symbol));
                manager->set_special_item(symbol, FILE_ITEM_REFERENCE());
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < 4; ++t) {
        EXPECT_EQ(vhapplication::SPECIAL_ITEMS::get_folder_variable(STRING(std::string_view(
                                                                         "{$VAR" + std::to_string(t) + "}")))
                      .view(),
                  tree.path("x").view());
    }
    vhapplication::SPECIAL_ITEMS::clear_folder_variables();
    FILE_MANAGER::shutdown_instance();
}

}  // namespace
