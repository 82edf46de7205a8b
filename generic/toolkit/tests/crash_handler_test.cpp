#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <dirent.h>

#include <csignal>
#include <cstdlib>
#include <map>
#include <string>

#include "generic/core/application_hooks.h"
#include "generic/diagnostics/tests/map_crash_settings.h"
#include "generic/files/tests/temp_tree.h"
#include "generic/toolkit/crash_handler.h"

namespace vhtoolkit {
namespace {

using ::testing::HasSubstr;
using vhcore::testing::TEMP_TREE;

using TEST_SETTINGS = vhbreakpad::testing::MAP_CRASH_SETTINGS;

struct CrashReporterInstall : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(tree.ok());
        tree.make_folder("user");
        vhcore::FILE_MANAGER::create_instance()->set_special_path("user_folder", tree.path("user/"));
        settings.values["disable_out_of_process_crash_handler"] = "true";
        vhbreakpad::install_crash_settings(&settings);
        setup.product_name = STRING("Corvane");
        setup.version = STRING("0.1");
        setup.support_address = STRING("support.example.com");
    }
    void TearDown() override {
        vhcore::shutdown_exception_handling();
        vhbreakpad::install_crash_settings(nullptr);
        vhcore::FILE_MANAGER::destroy_instance();
    }
    TEMP_TREE tree;
    TEST_SETTINGS settings;
    CRASH_REPORTER_SETUP setup;
};

TEST_F(CrashReporterInstall, FollowsTheSettingAndFillsTheParameters) {
    vhcore::set_exception_handling_enabled(true);
    settings.values["breakpad_enabled"] = "false";
    install_crash_reporter(setup);
    EXPECT_EQ(vhcore::get_exception_handler(), nullptr);

    settings.values.erase("breakpad_enabled");
    settings.values["breakpad_upload_server_url"] = "https://reports.example.com/minidump";
    setup.branch_name = STRING("main");
    install_crash_reporter(setup);
    auto* handler = dynamic_cast<EXCEPTION_HANDLER*>(vhcore::get_exception_handler());
    ASSERT_NE(handler, nullptr);
    set_crash_parameter(STRING("GraphicsHardwareVendor"), STRING("Vendor"));
    const vhbreakpad::BREAKPAD_EXCEPTION_HANDLER_BASE* reporter = handler->get_reporter();
    EXPECT_EQ(reporter->upload_url, "https://reports.example.com/minidump");
    const std::pair<const char*, const char*> expected[] = {
        {"ProductName", "Corvane"}, {"Version", "0.1"},          {"BranchName", "main"},
        {"build_type", "final"},    {"is_shutting_down", "false"}, {"GraphicsHardwareVendor", "Vendor"},
    };
    for (const auto& [key, value] : expected) EXPECT_EQ(reporter->get_parameter(key), value) << key;
    for (const char* key : {"HardwareDetails", "SystemName", "SystemLocale"})
        EXPECT_FALSE(reporter->get_parameter(key).is_empty()) << key;
}

std::string g_dialog;
uint32_t record_dialog(const STRING& title, const STRING& message, uint32_t) {
    g_dialog = std::string(title.view()) + "|" + std::string(message.view());
    fprintf(stderr, "DIALOG[%s]\n", g_dialog.c_str());
    return 0;
}

TEST_F(CrashReporterInstall, CrashWritesTheDumpAndShowsWhereItIs) {
#if defined(__SANITIZE_THREAD__)
    // After a fatal signal the handler runs its own steps (folders, log
    // flush, dialog), which ThreadSanitizer reports as signal-unsafe.
    GTEST_SKIP() << "crash path under ThreadSanitizer";
#endif
    ::testing::FLAGS_gtest_death_test_style = "fast";
    EXPECT_EXIT(
        {
            vhcore::set_exception_handling_enabled(true);
            vhcore::error_display_callback = &record_dialog;
            install_crash_reporter(setup);
            std::abort();
        },
        ::testing::KilledBySignal(SIGABRT),
        "DIALOG\\[Application Error\\|Application Error: A serious error was encountered.*"
        "crash dumps.Corvane \\([0-9. ]+\\)\\.dmp.*support\\.example\\.com for further assistance\\.");
    DIR* dir = opendir(tree.posix("user/crash dumps").c_str());
    ASSERT_NE(dir, nullptr);
    int dumps = 0;
    while (dirent* entry = readdir(dir)) dumps += std::string(entry->d_name).starts_with("Corvane (");
    closedir(dir);
    EXPECT_EQ(dumps, 1);
}

}  // namespace
}  // namespace vhtoolkit
