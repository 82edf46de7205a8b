#include "generic/startup/core_startup.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "generic/core/string_cache.h"
#include "generic/core/thread.h"
#include "generic/core/unicode.h"
#include "generic/dates/four_char_code.h"
#include "generic/diagnostics/exception_handler.h"
#include "generic/files/file_manager.h"
#include "generic/logging/log_manager.h"
#include "generic/system/system_information.h"
#include "generic/threads/event.h"
#include "generic/threads/job_system.h"

using namespace vhcore;

namespace {

void expect_core_stopped() {
    EXPECT_EQ(get_core_flags(), 0u);
    EXPECT_FALSE(EVENT_MANAGER::exists());
    EXPECT_FALSE(STRING_CACHE_NUMBERS::exists());
    EXPECT_FALSE(FILE_MANAGER::exists());
    EXPECT_FALSE(JOB_SYSTEM::exists());
    EXPECT_FALSE(LOCALE::exists());
    EXPECT_FALSE(is_log_manager_running());
    EXPECT_FALSE(is_exception_handling_enabled());
    EXPECT_EQ(get_exception_handler(), nullptr);
    EXPECT_EQ(get_main_thread_count(), 0);
}

}  // namespace

TEST(CoreStartup, StartsOnceAndShutdownLeavesNoSingleton) {
    expect_core_stopped();
    ASSERT_TRUE(core_startup(3));
    EXPECT_EQ(get_core_flags(), 3u);
    EXPECT_TRUE(EVENT_MANAGER::exists());
    EXPECT_TRUE(STRING_CACHE_NUMBERS::exists());
    ASSERT_TRUE(FILE_MANAGER::exists());
    EXPECT_TRUE(FILE_MANAGER::get_instance_pointer()->is_initialised());
    ASSERT_TRUE(JOB_SYSTEM::exists());
    EXPECT_EQ(JOB_SYSTEM::get_instance_pointer()->worker_count(), 0);
    EXPECT_TRUE(LOCALE::exists());
    EXPECT_TRUE(is_log_manager_running());
    EXPECT_TRUE(is_main_thread());
    // Without flag 4 no crash handler may be installed.
    EXPECT_FALSE(is_exception_handling_enabled());

    EXPECT_TRUE(core_startup(7));
    EXPECT_EQ(get_core_flags(), 3u);
    EXPECT_EQ(get_main_thread_count(), 1);
    EXPECT_FALSE(is_exception_handling_enabled());

    core_shutdown();
    expect_core_stopped();
    core_shutdown();  // a second one finds nothing to stop
    expect_core_stopped();
}

TEST(CoreStartup, ApplicationFlagsEnableCrashHandlingAndPoolReporting) {
    const int64_t reporting_before =
        POOL_REPORTER_MANAGER::exists() ? get_pool_reporter_manager().initialisation_count : 0;
    ASSERT_TRUE(core_startup(CORE_FLAGS_APPLICATION));
    EXPECT_TRUE(is_exception_handling_enabled());
    EXPECT_EQ(get_pool_reporter_manager().initialisation_count, reporting_before + 1);
    get_pool_reporter_manager().add_reporter(nullptr);
    install_exception_handler(new EXCEPTION_HANDLER, false);
    EXPECT_NE(get_exception_handler(), nullptr);

    core_shutdown();
    expect_core_stopped();
    EXPECT_EQ(get_pool_reporter_manager().initialisation_count, reporting_before);
    EXPECT_EQ(get_pool_reporter_manager().get_reporter_count(), 0u);
}

TEST(CoreStartup, AFailedStartLeavesTheCoreStoppedAndCanBeRetried) {
    // A working folder that no longer exists: the file manager cannot start.
    char pattern[] = "/tmp/lh_startup_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof(previous)), nullptr);
    ASSERT_EQ(chdir(pattern), 0);
    ASSERT_EQ(rmdir(pattern), 0);
    const bool started = core_startup(CORE_FLAGS_APPLICATION);
    ASSERT_EQ(chdir(previous), 0);
    ASSERT_FALSE(started);
    EXPECT_EQ(get_core_flags(), 0u);
    EXPECT_FALSE(is_log_manager_running());
    EXPECT_EQ(get_main_thread_count(), 0);

    ASSERT_TRUE(core_startup(CORE_FLAGS_APPLICATION));
    EXPECT_TRUE(FILE_MANAGER::get_instance_pointer()->is_initialised());
    core_shutdown();
    expect_core_stopped();
}

TEST(CoreStartup, SharedSymbolsAndTheSystemVersionText) {
    const struct {
        const char* name;
        FOUR_CHAR_CODE code;
    } cases[] = {
        {"quit_after_startup", make_four_char_code("quas")},
        {"id", make_four_char_code("id  ")},
        {"statvalue", make_four_char_code("stt ")},
        {"default_value", make_four_char_code("dfvl")},
    };
    for (const auto& c : cases) EXPECT_EQ(SYMBOL::intern(c.name).get_code(), c.code) << c.name;
    EXPECT_EQ(quit_after_startup_symbol(), SYMBOL::intern("quit_after_startup"));

    STRING out;
    const STRING text = format_os_version(out);
    EXPECT_EQ(std::string(text.view()), std::string(out.view()));
    const OS_VERSION version = get_os_version();
    EXPECT_EQ(std::string(text.view()), std::string(format_os_version_text(version).view()));
    EXPECT_EQ(std::string(text.view()).rfind("Version ", 0), 0u);
}
