#include "generic/application/toolkit_application.h"

#include <gtest/gtest.h>

#include <atomic>

#include "generic/application/application_thread.h"
#include "generic/application/tests/settings_test_support.h"

namespace {

// Core singletons the fixture makes are taken down again, so later tests
// start the core from nothing.
class ToolkitApplication : public ::testing::Test {
protected:
    void SetUp() override {
        had_files_ = vhcore::FILE_MANAGER::exists();
        had_events_ = vhcore::EVENT_MANAGER::exists();
        fixture_ = std::make_unique<vhapplication::testing::SETTINGS_FIXTURE>();
    }
    void TearDown() override {
        vhcore::FILE_MANAGER::get_instance_pointer()->set_special_item(vhcore::SYMBOL::intern("ui_folder"),
                                                                       vhcore::FILE_ITEM_REFERENCE());
        fixture_.reset();
        if (!had_events_) vhcore::EVENT_MANAGER::destroy_instance();
        if (!had_files_) vhcore::FILE_MANAGER::destroy_instance();
    }
    std::unique_ptr<vhapplication::testing::SETTINGS_FIXTURE> fixture_;
    bool had_files_ = false;
    bool had_events_ = false;
};

struct COUNTING_APPLICATION : vhtoolkit::APPLICATION {
    void startup_application_thread() override { ++thread_starts; }
    void shutdown_application_thread() override { ++thread_ends; }
    MAIN_LOOP_RET main_loop(const vhapplication::UPDATE_INFO& info) override {
        ++passes;
        return vhtoolkit::APPLICATION::main_loop(info);
    }
    std::atomic<int> thread_starts{0}, thread_ends{0}, passes{0};
};

struct COUNTING_UPDATABLE : vhapplication::AUTO_REGISTER_UPDATABLE {
    void update() override { ++updates; }
    int updates = 0;
};

}  // namespace

TEST_F(ToolkitApplication, GlobalSettingsFilesThatExistAreAdded) {
    fixture_->tree.make_folder("ui");
    fixture_->tree.make_folder("ui/settings");
    fixture_->tree.make_folder("ui/settings/default");
    fixture_->tree.make_folder("ui/settings/windows");
    fixture_->tree.write("ui/settings/default/global_settings.xml", "<settings/>");
    fixture_->set_special("ui_folder", "ui/");
    vhapplication::SETTINGS_MANAGER& settings = fixture_->start();
    const size_t before = settings.get_application_settings_files()->get_count();
    vhtoolkit::toolkit_settings_hook();
    EXPECT_EQ(settings.get_application_settings_files()->get_count(), before + 1);

    fixture_->tree.write("ui/settings/windows/global_settings.xml", "<settings/>");
    vhapplication::SETTINGS_MANAGER& fresh = fixture_->start();
    vhtoolkit::toolkit_settings_hook();
    EXPECT_EQ(fresh.get_application_settings_files()->get_count(), before + 2);
}

TEST_F(ToolkitApplication, QuitAfterStartupRunsOnlyTheThreadsSetUpAndTeardown) {
    fixture_->set_command_line({"--quit_after_startup"});
    fixture_->start();
    COUNTING_APPLICATION application;
    vhapplication::APPLICATION::set_application(&application);
    {
        COUNTING_UPDATABLE updatable;
        vhapplication::APPLICATION_THREAD thread;
        ASSERT_TRUE(thread.start().succeeded());
        thread.wait_until_ended();
        EXPECT_EQ(application.thread_starts, 1);
        EXPECT_EQ(application.thread_ends, 1);
        EXPECT_EQ(application.passes, 0);
        EXPECT_EQ(updatable.updates, 0);
        EXPECT_TRUE(thread.quit());
    }
    vhapplication::APPLICATION::set_application(nullptr);
}
