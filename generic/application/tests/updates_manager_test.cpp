#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "generic/application/application_information.h"
#include "generic/application/special_items.h"
#include "generic/application/updates_manager.h"
#include "generic/files/file_manager.h"
#include "generic/files/tests/temp_tree.h"

namespace {

using vhapplication::UPDATES_MANAGER;
using vhapplication::VERSION_NUMBER;
using vhcore::FILE_ITEM_REFERENCE;
using vhcore::FILE_MANAGER;
using vhcore::STRING;

class UpdatesManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tree.ok());
        user_folders = std::make_unique<vhcore::testing::TEMP_USER_FOLDERS>(tree);
        manager = FILE_MANAGER::exists() ? FILE_MANAGER::get_instance_pointer() : FILE_MANAGER::create_instance();
        manager->initialise();
        tree.make_folder("updates");
        manager->set_special_item(vhapplication::special_item_names().updates_folder, tree.item("updates/"));
        vhapplication::APPLICATION_INFO::create_instance()->version = VERSION_NUMBER(STRING("5.2.0.100"));
    }
    void TearDown() override {
        UPDATES_MANAGER::destroy_instance();
        vhapplication::APPLICATION_INFO::destroy_instance();
        manager->set_special_item(vhapplication::special_item_names().updates_folder, FILE_ITEM_REFERENCE());
        FILE_MANAGER::shutdown_instance();
    }
    void add_update(const std::string& name, const std::string& version) {
        tree.make_folder("updates/" + name);
        tree.write("updates/" + name + "/" + name + ".xml",
                   "<record><string id=\"version\" value=\"" + version + "\"/></record>");
    }
    std::vector<std::string> newest_first() {
        std::vector<std::string> names;
        const UPDATES_MANAGER* updates = UPDATES_MANAGER::create_instance();
        for (auto it = updates->updates.rbegin(); it != updates->updates.rend(); ++it) {
            names.emplace_back(it->second->get_name().view());
        }
        return names;
    }

    vhcore::testing::TEMP_TREE tree;
    std::unique_ptr<vhcore::testing::TEMP_USER_FOLDERS> user_folders;
    FILE_MANAGER* manager = nullptr;
};

TEST_F(UpdatesManagerTest, KeepsUpdatesUpToTheProgramNewestFirst) {
    add_update("old", "4.9.9");
    add_update("minor", "5.1.5");
    add_update("same", "5.2.0");
    add_update("ahead", "5.2.1");
    add_update("build5", "5.2.0.5");
    add_update("build12", "5.2.0.12");
    tree.make_folder("updates/bare");                                    // no description
    tree.make_folder("updates/blank");
    tree.write("updates/blank/blank.xml", "<record><string id=\"other\" value=\"1.0\"/></record>");
    tree.write("updates/loose.xml", "<record><string id=\"version\" value=\"1.0\"/></record>");  // a file
    EXPECT_EQ(newest_first(), (std::vector<std::string>{"build12", "build5", "same", "minor", "old"}));
}

TEST_F(UpdatesManagerTest, NoUpdatesFolderGivesNoUpdates) {
    tree.write("updates/readme.xml", "<record/>");
    EXPECT_TRUE(newest_first().empty());
    UPDATES_MANAGER::destroy_instance();
    manager->set_special_item(vhapplication::special_item_names().updates_folder, FILE_ITEM_REFERENCE());
    EXPECT_TRUE(newest_first().empty());
}

TEST_F(UpdatesManagerTest, LookUpsBelowSpecialItemsTryTheNewestUpdateFirst) {
    add_update("a", "5.0.0");
    add_update("b", "5.1.0");
    for (const char* folder : {"updates/a/app", "updates/b/app", "app"}) tree.make_folder(folder);
    tree.write("updates/a/app/x.txt", "a");
    tree.write("updates/b/app/x.txt", "b");
    tree.write("app/x.txt", "app");
    UPDATES_MANAGER::create_instance();
    const vhcore::SYMBOL location = vhcore::SYMBOL::intern("update_test_root");
    manager->set_special_item(location, tree.item("app/"));
    FILE_ITEM_REFERENCE found = vhcore::get_special_item_at_path(location, STRING("x.txt"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->get_path().view(), tree.path("updates/b/app/x.txt").view());
    manager->set_special_item(location, FILE_ITEM_REFERENCE());
}

}  // namespace
