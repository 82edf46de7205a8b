#include "generic/files/file_manager.h"

#include <gtest/gtest.h>
#include <unicode/putil.h>
#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

#include "generic/core/unicode.h"
#include "generic/files/path_text.h"
#include "generic/files/tests/temp_tree.h"

namespace vhcore {
namespace {

using testing::ScopedEnvironment;
using testing::TEMP_TREE;
using testing::TEMP_USER_FOLDERS;

std::string str(const STRING& s) { return std::string(s.view()); }

TEST(FileManagerTest, KnowsTheApplicationFolderInSystemForm) {
    TEMP_TREE home;
    TEMP_USER_FOLDERS folders(home);
    FILE_MANAGER::create_instance();
    FILE_MANAGER* manager = FILE_MANAGER::get_instance_pointer();
    EXPECT_FALSE(manager->is_initialised());
    ASSERT_EQ(manager->initialise(false), 0);
    ASSERT_EQ(manager->initialise(false), 0);  // counted

    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
    ASSERT_GT(n, 0);
    const std::string executable(self, static_cast<size_t>(n));
    const std::string root = str(manager->get_special_path("application_root"));
    EXPECT_EQ(posix_path_from_system(str(manager->get_special_path("application_executable"))), executable);
    EXPECT_EQ(root.back(), '\\');
    EXPECT_EQ(root.find('/'), std::string::npos);
    EXPECT_EQ(posix_path_from_system(root), executable.substr(0, executable.rfind('/') + 1));
    EXPECT_TRUE(manager->get_special_path("no_such_location").is_empty());

    FILE_MANAGER::shutdown_instance();
    EXPECT_TRUE(FILE_MANAGER::exists());
    FILE_MANAGER::shutdown_instance();
    EXPECT_FALSE(FILE_MANAGER::exists());
}

TEST(FileManagerTest, UserFoldersAreWritableOrTheirParent) {
    TEMP_TREE home;
    TEMP_USER_FOLDERS folders(home);
    home.make_folder("Documents");  // Pictures and Public are missing
    FILE_MANAGER* manager = FILE_MANAGER::create_instance();
    ASSERT_EQ(manager->initialise(), 0);
    const SPECIAL_ITEM_SYMBOLS& s = special_item_symbols();
    EXPECT_EQ(manager->get_special_item(s.local_data_root)->get_path(), home.path("data/"));
    EXPECT_TRUE(home.exists("data"));  // made on first use
    EXPECT_EQ(manager->get_special_item(s.documents_root)->get_path(), home.path("Documents/"));
    EXPECT_EQ(manager->get_special_item(s.pictures_root)->get_path(), home.path());
    EXPECT_FALSE(manager->get_special_item(s.cache_root));

    EXPECT_GT(manager->get_free_disk_space(home.item().get()), 0u);
    EXPECT_EQ(manager->get_free_disk_space(nullptr), 0u);
    EXPECT_EQ(str(FILE_MANAGER::get_special_sub_folder_name(s.cache_root)), "Caches");
    EXPECT_EQ(str(FILE_MANAGER::get_special_sub_folder_name(s.logs_root)), "Logs");
    EXPECT_EQ(str(FILE_MANAGER::get_special_sub_folder_name(s.preferences_root)), "Preferences");
    EXPECT_EQ(str(FILE_MANAGER::get_special_sub_folder_name(s.temporary_root)), "Temporary");
    EXPECT_EQ(str(FILE_MANAGER::get_special_sub_folder_name(s.documents_root)), "");
    EXPECT_EQ(str(FILE_MANAGER::get_maker_folder_name()), "Varnholt");
    FILE_MANAGER::shutdown_instance();
}

TEST(FileManagerTest, StartUpFailsWithoutAUserDataFolder) {
    ScopedEnvironment home("HOME", "");
    ScopedEnvironment data("XDG_DATA_HOME", "");
    FILE_MANAGER* manager = FILE_MANAGER::create_instance();
    EXPECT_NE(manager->initialise(), 0);
    EXPECT_FALSE(manager->is_initialised());
    EXPECT_FALSE(manager->get_special_item(special_item_symbols().application_root));
    FILE_MANAGER::destroy_instance();
}

TEST(FileManagerTest, GivesTheTextServicesTheirDataFolder) {
    TEMP_TREE home;
    TEMP_USER_FOLDERS folders(home);
    FILE_MANAGER::create_instance()->initialise(false);
    FILE_MANAGER* manager = FILE_MANAGER::get_instance_pointer();
    const std::string root = posix_path_from_system(str(manager->get_special_path("application_root")));
    EXPECT_LE(init_icu(), 0);
    EXPECT_EQ(std::string(u_getDataDirectory()), root);

    manager->set_special_path("application_bundled_resources_root", STRING("\\opt\\corvane\\resources\\"));
    EXPECT_LE(init_icu(), 0);
    EXPECT_STREQ(u_getDataDirectory(), "/opt/corvane/resources/");
    FILE_MANAGER::shutdown_instance();
}

// Archives as the archive layer would open them: "<tree>/game/gfx.cvf" opens
// as the folder "<tree>/unpacked/".
std::vector<std::string> g_opened;
std::string g_unpacked;
FILE_ITEM_REFERENCE open_test_archive(FILE_ITEM* file) {
    g_opened.push_back(str(get_file_name(file->get_path())));
    if (g_opened.back() != "gfx.cvf") return FILE_ITEM_REFERENCE();
    return make_path_item(system_path_from_posix(g_unpacked));
}

std::vector<FILE_ITEM_REFERENCE> g_updates;
bool list_test_updates(std::vector<FILE_ITEM_REFERENCE>& roots) {
    roots = g_updates;
    return true;
}

class PathResolutionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tree.ok());
        g_opened.clear();
        g_unpacked = tree.posix("unpacked/");
        install_archive_open_hook(&open_test_archive);
    }
    void TearDown() override {
        install_archive_open_hook(nullptr);
        install_mounted_updates_hook(nullptr);
        g_updates.clear();
    }
    TEMP_TREE tree;
};

TEST_F(PathResolutionTest, CreatingMakesEveryMissingLevel) {
    FILE_ITEM_REFERENCE made = make_path_item_creating(tree.path("n1/n2/data.txt"));
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->is_file());
    EXPECT_TRUE(tree.exists("n1/n2/data.txt"));
    EXPECT_TRUE(make_path_item_creating(tree.path("n1/n3/")));
    EXPECT_TRUE(tree.exists("n1/n3"));
    tree.write("file", "f");
    EXPECT_FALSE(make_path_item_creating(tree.path("file/below.txt")));
    EXPECT_EQ(make_path_item_creating(STRING("\\")).get(), make_path_item(STRING("\\")).get());
}

TEST_F(PathResolutionTest, MissingFilesAreLookedForInAncestorArchives) {
    tree.make_folder("game");
    tree.make_folder("game/gfx");
    tree.make_folder("game/gfx/kits");
    tree.write("game/gfx.cvf", "archive");
    tree.make_folder("unpacked");
    tree.make_folder("unpacked/kits");
    tree.write("unpacked/kits/k.png", "png");

    FILE_ITEM_REFERENCE found = resolve_path_item(tree.path("game/gfx/kits/k.png"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->get_path(), tree.path("unpacked/kits/k.png"));
    EXPECT_EQ(g_opened, std::vector<std::string>{"gfx.cvf"});

    // On disk: no archive is opened, even with one of the same stem beside it.
    g_opened.clear();
    tree.write("game/gfx/kits/k.png", "disk");
    tree.write("game/gfx/kits/k.cvf", "archive");
    EXPECT_EQ(resolve_path_item(tree.path("game/gfx/kits/k.png"))->get_path(), tree.path("game/gfx/kits/k.png"));
    EXPECT_TRUE(g_opened.empty());

    EXPECT_FALSE(resolve_path_item(tree.path("game/gfx/kits/none.png")));
    EXPECT_EQ(g_opened, (std::vector<std::string>{"gfx.cvf"}));  // holds no kits\none.png
}

TEST_F(PathResolutionTest, SpecialItemsLookInTheNewestUpdateFirst) {
    for (const char* folder : {"base", "old", "old/base", "new", "new/base"}) tree.make_folder(folder);
    tree.write("base/x.txt", "base");
    tree.write("base/y.txt", "base");
    tree.write("old/base/x.txt", "old");
    tree.write("new/base/x.txt", "new");
    FILE_MANAGER* manager = FILE_MANAGER::create_instance();
    const SYMBOL location = SYMBOL::intern("test_base");
    manager->set_special_item(location, tree.item("base/"));

    EXPECT_EQ(get_special_item_at_path(location, STRING("x.txt"))->get_path(), tree.path("base/x.txt"));
    g_updates = {tree.item("old/"), tree.item("new/")};
    install_mounted_updates_hook(&list_test_updates);
    EXPECT_EQ(get_special_item_at_path(location, STRING("x.txt"))->get_path(), tree.path("new/base/x.txt"));
    EXPECT_EQ(get_special_item_at_path(location, STRING("y.txt"))->get_path(), tree.path("base/y.txt"));
    EXPECT_FALSE(get_special_item_at_path(SYMBOL::intern("not_registered"), STRING("x.txt")));
    FILE_MANAGER::destroy_instance();
}

}  // namespace
}  // namespace vhcore
