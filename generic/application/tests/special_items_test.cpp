#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "generic/application/application_information.h"
#include "generic/application/command_line.h"
#include "generic/application/special_items.h"
#include "generic/application/updates_manager.h"
#include "generic/files/file_manager.h"
#include "generic/files/path_text.h"
#include "generic/files/tests/temp_tree.h"

namespace {

using vhapplication::SPECIAL_ITEMS;
using vhcore::FILE_ITEM_REFERENCE;
using vhcore::FILE_MANAGER;
using vhcore::STRING;
using vhcore::SYMBOL;
using vhcore::testing::TEMP_TREE;

std::string item_record(const std::string& name, const std::string& path, const std::string& extra = "") {
    std::string record = "<record>";
    if (!name.empty()) record += "<symbol id=\"name\" value=\"" + name + "\"/>";
    return record + "<string id=\"path\" value=\"" + path + "\"/>" + extra + "</record>";
}

std::string items_file(const std::string& records) {
    return "<record><list id=\"items\">" + records + "</list></record>";
}

std::string flag(const char* key, bool value) {
    return std::string("<boolean id=\"") + key + "\" value=\"" + (value ? "true" : "false") + "\"/>";
}

// An installation in a temporary tree: inst/bin/ holds the program, inst/data/
// its data; the file manager's user folders point into the same tree.
class SpecialItemsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tree.ok());
        user_folders = std::make_unique<vhcore::testing::TEMP_USER_FOLDERS>(tree);
        for (const char* folder : {"inst", "inst/bin", "inst/data", "inst/data/graphics", "home"}) tree.make_folder(folder);
        FILE_MANAGER* manager = FILE_MANAGER::exists() ? FILE_MANAGER::get_instance_pointer()
                                                       : FILE_MANAGER::create_instance();
        manager->initialise();
        const auto& s = vhcore::special_item_symbols();
        manager->set_special_item(s.application_root, tree.item("inst/bin/"));
        manager->set_special_item(s.application_bundled_resources_root, FILE_ITEM_REFERENCE());
        manager->set_special_item(s.installed_data_root, FILE_ITEM_REFERENCE());
        for (SYMBOL root : {s.local_data_root, s.documents_root, s.shared_documents_root, s.cache_root, s.logs_root,
                            s.preferences_root, s.temporary_root}) {
            manager->set_special_item(root, FILE_ITEM_REFERENCE());
        }
        manager->set_special_item(s.local_data_root, tree.item("home/"));
        info = vhapplication::APPLICATION_INFO::create_instance();
        info->name = STRING("Tool");
        items = SPECIAL_ITEMS::create_instance();
    }
    void TearDown() override {
        SPECIAL_ITEMS::destroy_instance();
        vhapplication::APPLICATION_INFO::destroy_instance();
        vhapplication::UPDATES_MANAGER::destroy_instance();
        vhapplication::COMMAND_LINE::destroy_instance();
        FILE_MANAGER* manager = FILE_MANAGER::get_instance_pointer();
        const auto& n = vhapplication::special_item_names();
        for (SYMBOL name : {n.cache_application, n.user_folder, n.local_data_application, n.logs_application,
                            n.shared_user_folder, n.temporary_application, n.preferences_application,
                            n.updates_folder, SYMBOL::intern("gfx"), SYMBOL::intern("platform"),
                            SYMBOL::intern("literal"), SYMBOL::intern("mod")}) {
            manager->set_special_item(name, FILE_ITEM_REFERENCE());
        }
        FILE_MANAGER::shutdown_instance();
    }

    std::string special_path(const char* name) {
        FILE_ITEM_REFERENCE item = FILE_MANAGER::get_instance_pointer()->get_special_item(SYMBOL::intern(name));
        return item ? std::string(item->get_path().view()) : std::string();
    }
    std::string folder(const std::string& relative) { return std::string(tree.path(relative).view()); }

    TEMP_TREE tree;
    std::unique_ptr<vhcore::testing::TEMP_USER_FOLDERS> user_folders;
    vhapplication::APPLICATION_INFO* info = nullptr;
    SPECIAL_ITEMS* items = nullptr;
};

TEST_F(SpecialItemsTest, ResolvesTemplatesFromTheDataFolder) {
    STRING variable("MOD");
    SPECIAL_ITEMS::register_folder_variable(variable, tree.path("inst/data/graphics/"));
    EXPECT_EQ(variable.view(), "{$MOD}");
    STRING again("MOD");
    SPECIAL_ITEMS::register_folder_variable(again, tree.path("elsewhere/"));
    EXPECT_EQ(SPECIAL_ITEMS::get_folder_variable(variable).view(), folder("inst/data/graphics"));

    tree.write("inst/bin/special folders.xml",
               items_file(item_record("gfx", "{$DATA}/graphics/") +
                          item_record("platform", "{$CLASS}\\{$PLATFORM}\\", flag("autocreate", true)) +
                          item_record("literal", "{$data}\\x\\", flag("autocreate", true)) +
                          item_record("mod", "{$MOD}\\") + item_record("missing", "nothing\\here\\") +
                          item_record("", "{$DATA}\\", flag("resource_root", true))));
    int32_t status = -1;
    items->load_special_items(status, false);
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(items->data_folder);
    EXPECT_EQ(special_path("gfx"), folder("inst/data/graphics/"));
    EXPECT_EQ(special_path("platform"), folder("inst/bin/pc/windows/"));
    EXPECT_EQ(special_path("literal"), folder("inst/bin/{$data}/x/"));  // tokens match exactly
    EXPECT_EQ(special_path("mod"), folder("inst/data/graphics/"));
    EXPECT_EQ(special_path("missing"), "");
    vhcore::FOLDER_LISTING_REFERENCE roots = items->get_tag_listing(SYMBOL::intern("resource_root"));
    ASSERT_TRUE(roots);
    ASSERT_EQ(roots->get_count(), 1u);
    EXPECT_EQ(roots->folders().size(), 1u);
    EXPECT_EQ(roots->get_item(0)->get_path().view(), folder("inst/data/"));
    EXPECT_FALSE(items->get_tag_listing(SYMBOL::intern("never_used")));
}

TEST_F(SpecialItemsTest, InstalledDataAndCacheGenerationSwitches) {
    tree.make_folder("lib");
    tree.make_folder("lib/data");
    tree.make_folder("lib/data/ios");
    FILE_MANAGER::get_instance_pointer()->set_special_item(vhcore::special_item_symbols().installed_data_root,
                                                           tree.item("lib/"));
    const char* arguments[] = {"corvane", "--ios_cache_generation"};
    vhapplication::COMMAND_LINE::create_instance()->parse(2, arguments);
    tree.write("inst/bin/special folders.xml",
               items_file(item_record("gfx", "{$DATA}\\{$PLATFORM}\\") + item_record("mod", "{$INSTALL_DATA}\\")));
    int32_t status = -1;
    items->load_special_items(status, false);
    EXPECT_EQ(status, 0);
    // No inst\data\data\: both tokens name the installed data.
    EXPECT_EQ(special_path("gfx"), folder("lib/data/ios/"));
    EXPECT_EQ(special_path("mod"), folder("lib/data/"));
}

TEST_F(SpecialItemsTest, SearchStaysInsideTheInstallation) {
    // Planted above the installation: never read, restricted or not.
    tree.make_folder("data");
    tree.write("special folders.xml", items_file(item_record("gfx", "{$DATA}\\")));
    int32_t status = -1;
    items->load_special_items(status, false);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(special_path("gfx"), "");

    // Beside the program folder: found unless restricted.
    tree.write("inst/special folders.xml", items_file(item_record("gfx", "{$DATA}\\graphics\\")));
    items->load_special_items(status, true);
    EXPECT_EQ(status, 1);
    items->load_special_items(status, false);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(special_path("gfx"), folder("inst/data/graphics/"));

    // A file that does not parse ends the search with status 1.
    tree.write("inst/bin/special folders.xml", "<record><list id=\"items\">");
    items->load_special_items(status, false);
    EXPECT_EQ(status, 1);
}

TEST_F(SpecialItemsTest, SettingsFilesAreDeferredToTheSecondPass) {
    tree.make_folder("inst/data/settings");
    tree.make_folder("upd");
    tree.make_folder("upd/data");
    tree.make_folder("upd/data/settings");
    tree.write("inst/bin/special folders.xml",
               items_file(item_record("cfg", "{$DATA}\\settings\\", flag("settings_file", true)) +
                          item_record("off", "{$DATA}\\settings\\", flag("settings_file", false))));
    int32_t status = -1;
    items->load_special_items(status, false);
    ASSERT_EQ(items->deferred_items.size(), 2u);
    EXPECT_EQ(special_path("cfg"), "");

    vhapplication::UPDATES_MANAGER* updates = vhapplication::UPDATES_MANAGER::create_instance();
    updates->updates[vhapplication::VERSION_NUMBER(STRING("1.0.0"))] = tree.item("upd/");
    items->add_deferred_items();
    EXPECT_TRUE(items->deferred_items.empty());
    // The file manager keeps the item found without an update.
    EXPECT_EQ(special_path("cfg"), folder("inst/data/settings/"));
    EXPECT_EQ(special_path("off"), folder("inst/data/settings/"));
    vhcore::FOLDER_LISTING_REFERENCE listing = items->get_tag_listing(vhapplication::special_item_names().settings_file);
    ASSERT_TRUE(listing);
    ASSERT_EQ(listing->get_count(), 2u);
    EXPECT_EQ(listing->get_item(0)->get_path().view(), folder("upd/data/settings/"));
    EXPECT_EQ(listing->get_item(1)->get_path().view(), folder("inst/data/settings/"));
    FILE_MANAGER::get_instance_pointer()->set_special_item(SYMBOL::intern("cfg"), FILE_ITEM_REFERENCE());
    FILE_MANAGER::get_instance_pointer()->set_special_item(SYMBOL::intern("off"), FILE_ITEM_REFERENCE());
}

TEST_F(SpecialItemsTest, ApplicationFoldersFallBackToLocalData) {
    FILE_MANAGER::get_instance_pointer()->set_special_item(vhcore::special_item_symbols().documents_root,
                                                           tree.item("home/"));
    int32_t result = -1;
    items->create_application_folders(result, 0x3F, 1);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(special_path("cache_application"), folder("home/Varnholt/Tool/Caches/"));
    EXPECT_EQ(special_path("logs_application"), folder("home/Varnholt/Tool/Logs/"));
    EXPECT_EQ(special_path("temporary_application"), folder("home/Varnholt/Tool/Temporary/"));
    EXPECT_EQ(special_path("local_data_application"), folder("home/Varnholt/Tool/"));
    EXPECT_EQ(special_path("user_folder"), folder("home/Varnholt/Tool/"));
    EXPECT_EQ(special_path("shared_user_folder"), folder("home/Varnholt/Tool/shared/"));
    EXPECT_TRUE(tree.exists("home/Varnholt/Tool/shared"));

    items->register_preferences_folder(2);
    items->register_preferences_folder(3);  // the first version decides
    EXPECT_EQ(special_path("preferences_application"), folder("home/Varnholt/Tool/Preferences/version 2/"));
    EXPECT_FALSE(tree.exists("home/Varnholt/Tool/Preferences/version 3"));

    // Without a fallback the cache needs its own root; a registered folder stays.
    FILE_MANAGER::get_instance_pointer()->set_special_item(vhapplication::special_item_names().cache_application,
                                                           FILE_ITEM_REFERENCE());
    items->create_application_folders(result, 1, 0);
    EXPECT_EQ(result, 1);
    items->register_application_folder(result, vhcore::special_item_symbols().local_data_root,
                                       vhapplication::special_item_names().logs_application, STRING("other"));
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(tree.exists("home/Varnholt/Tool/other"));
}

TEST_F(SpecialItemsTest, SharedFolderNeedsSomeDocumentsRoot) {
    int32_t result = -1;
    items->create_application_folders(result, 8, 1);
    EXPECT_EQ(result, 1);
    FILE_MANAGER::get_instance_pointer()->set_special_item(vhcore::special_item_symbols().shared_documents_root,
                                                           tree.item("inst/"));
    items->create_application_folders(result, 8, 1);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(special_path("shared_user_folder"), folder("inst/Varnholt/Tool/"));
}

// The file delivered with the program names the folders the settings and
// the resources look for.
TEST_F(SpecialItemsTest, DeliveredFileNamesTheApplicationFolders) {
    const STRING data_folder =
        vhcore::make_normalised_path(vhcore::system_path_from_posix(CORVANE_TEST_DATA "/../../../../data/"), 2);
    items->data_folder = vhcore::make_path_item(data_folder);
    ASSERT_TRUE(items->data_folder);
    bool loaded = false;
    EXPECT_TRUE(items->load_special_items_file(items->data_folder.get(), loaded));
    EXPECT_TRUE(loaded);
    EXPECT_EQ(special_path("app_data_folder"), std::string(data_folder.view()));
    EXPECT_EQ(items->deferred_items.size(), 1u);
    FILE_MANAGER::get_instance_pointer()->set_special_item(vhapplication::special_item_names().app_data_folder,
                                                           FILE_ITEM_REFERENCE());
}

TEST_F(SpecialItemsTest, RelativeFolderSplitsAtBackslashes) {
    info->relative_folder = STRING("\\one\\\\two\\");
    FILE_ITEM_REFERENCE container = SPECIAL_ITEMS::create_application_container(tree.item("home/").get());
    ASSERT_TRUE(container);
    EXPECT_EQ(container->get_path().view(), folder("home/Varnholt/Tool/one/two/"));
}

}  // namespace
