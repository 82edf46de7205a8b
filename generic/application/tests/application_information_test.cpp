#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "generic/application/application_information.h"
#include "generic/application/command_line.h"
#include "generic/application/special_items.h"
#include "generic/application/settings_manager.h"
#include "generic/files/file_manager.h"
#include "generic/files/tests/temp_tree.h"
#include "generic/system/application_mutex.h"
#include "generic/threads/event.h"

namespace {

using vhapplication::APPLICATION_INFO;
using vhapplication::APPLICATION_SETUP;
using vhcore::FILE_MANAGER;
using vhcore::STRING;

class UNSET_ENVIRONMENT {
public:
    explicit UNSET_ENVIRONMENT(const char* name) : name_(name) {
        if (const char* old = std::getenv(name)) {
            had_ = true;
            old_ = old;
        }
        unsetenv(name);
    }
    ~UNSET_ENVIRONMENT() {
        if (had_) setenv(name_, old_.c_str(), 1);
    }

private:
    const char* name_;
    bool had_ = false;
    std::string old_;
};

// The editor's start-up in a home folder inside a temporary tree.
class ApplicationInformationTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(tree.ok()); }
    void TearDown() override {
        APPLICATION_INFO::shutdown();
        EXPECT_FALSE(APPLICATION_INFO::exists());
        EXPECT_FALSE(vhapplication::SPECIAL_ITEMS::exists());
        EXPECT_FALSE(vhapplication::SETTINGS_MANAGER::exists());
        vhapplication::COMMAND_LINE::destroy_instance();
        FILE_MANAGER::destroy_instance();
    }
    void start(std::vector<const char*> arguments) {
        if (FILE_MANAGER::exists()) FILE_MANAGER::destroy_instance();
        ASSERT_EQ(FILE_MANAGER::create_instance()->initialise(), 0);
        if (!vhcore::EVENT_MANAGER::exists()) vhcore::EVENT_MANAGER::create_instance();
        vhapplication::get_application_mutex();  // the entry point holds the lock already
        vhapplication::install_special_items_for_settings();
        arguments.insert(arguments.begin(), "corvane");
        vhapplication::COMMAND_LINE::create_instance()->parse(static_cast<int32_t>(arguments.size()),
                                                              arguments.data());
        APPLICATION_SETUP setup;
        setup.name = STRING("Tool");
        setup.short_name = STRING("tool");
        setup.version = vhapplication::VERSION_NUMBER(5, 2, 0, 815, 5, 2);
        setup.folder_flags = 37;
        setup.settings_version = 2;
        APPLICATION_INFO::initialise(setup);
    }

    vhcore::testing::TEMP_TREE tree;
    vhcore::testing::ScopedEnvironment home{"HOME", tree.root()};
    UNSET_ENVIRONMENT data{"XDG_DATA_HOME"}, documents{"XDG_DOCUMENTS_DIR"}, pictures{"XDG_PICTURES_DIR"},
        shared{"XDG_PUBLICSHARE_DIR"}, config{"XDG_CONFIG_HOME"};
};

TEST_F(ApplicationInformationTest, StartUpOnAnEmptyHomeMakesTheFolderTree) {
    start({"--restrict_data_location"});
    ASSERT_TRUE(APPLICATION_INFO::exists());
    EXPECT_EQ(APPLICATION_INFO::get_instance_pointer()->version_text.view(), "5.2.0+815");
    EXPECT_EQ(APPLICATION_INFO::get_instance_pointer()->short_name.view(), "tool");
    for (const char* sub : {"", "/Caches", "/Logs", "/Temporary", "/Preferences/version 2"}) {
        EXPECT_TRUE(tree.exists(".local/share/Varnholt/Tool" + std::string(sub))) << sub;
    }
    // Without a documents folder the user's folders go into the home folder.
    vhcore::FILE_ITEM_REFERENCE user =
        FILE_MANAGER::get_instance_pointer()->get_special_item(vhapplication::special_item_names().user_folder);
    ASSERT_TRUE(user);
    EXPECT_EQ(user->get_path().view(), tree.path("Varnholt/Tool/").view());
    EXPECT_TRUE(tree.exists("Varnholt/Tool"));
}

TEST_F(ApplicationInformationTest, PurgeLogsEmptiesTheLogsFolder) {
    for (const char* folder : {".local", ".local/share", ".local/share/Varnholt", ".local/share/Varnholt/Tool",
                               ".local/share/Varnholt/Tool/Logs", ".local/share/Varnholt/Tool/Logs/old"}) {
        tree.make_folder(folder);
    }
    tree.write(".local/share/Varnholt/Tool/Logs/old/a.txt", "x");
    tree.write(".local/share/Varnholt/Tool/Logs/b.txt", "x");
    start({"--purge_logs"});
    EXPECT_TRUE(tree.exists(".local/share/Varnholt/Tool/Logs"));
    EXPECT_FALSE(tree.exists(".local/share/Varnholt/Tool/Logs/old"));
    EXPECT_FALSE(tree.exists(".local/share/Varnholt/Tool/Logs/b.txt"));
}

}  // namespace
