#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "generic/application/application.h"
#include "generic/application/application_thread.h"
#include "generic/application/command_line.h"
#include "generic/application/entry.h"
#include "generic/application/main_loop.h"
#include "generic/application/toolkit_application.h"
#include "generic/core/thread.h"

using vhguiapp::APPLICATION_LOOP;

namespace {

// What a test application does on its threads.
struct SCRIPT {
    std::function<void(vhapplication::APPLICATION&)> on_thread_start;
    std::function<bool(vhapplication::APPLICATION&, int pass)> on_pass;  // true: request exit
    std::atomic<int> passes{0};
    std::atomic<int> system_loops{0};
    std::atomic<bool> started{false};
    std::atomic<bool> shut_down{false};
    std::atomic<bool> thread_shut_down{false};
};

SCRIPT* g_script = nullptr;

class TEST_APPLICATION : public vhtoolkit::APPLICATION {
public:
    void startup() override { g_script->started = true; }
    void shutdown() override { g_script->shut_down = true; }
    void startup_application_thread() override {
        if (g_script->on_thread_start) g_script->on_thread_start(*this);
    }
    void shutdown_application_thread() override { g_script->thread_shut_down = true; }
    MAIN_LOOP_RET main_loop(const vhapplication::UPDATE_INFO& info) override {
        const int pass = g_script->passes.fetch_add(1);
        if (g_script->on_pass && g_script->on_pass(*this, pass)) request_exit(0, vhcore::STRING());
        return vhtoolkit::APPLICATION::main_loop(info);
    }
    void system_loop(const vhapplication::UPDATE_INFO& info) override {
        ++g_script->system_loops;
        vhtoolkit::APPLICATION::system_loop(info);
    }
};

std::atomic<int> g_factory_calls{0};
vhapplication::APPLICATION* make_test_application() {
    ++g_factory_calls;
    return new TEST_APPLICATION();
}

// Runs with its own home and runtime folder, so the instance lock stays in it.
class ApplicationLoop : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/corvane_app_loop_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        for (const char* name : {"HOME", "XDG_RUNTIME_DIR", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
            const char* value = std::getenv(name);
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        setenv("HOME", root_.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", root_.c_str(), 1);
        unsetenv("XDG_DATA_HOME");
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_CACHE_HOME");
        APPLICATION_LOOP::reset_exit_state();
        APPLICATION_LOOP::set_application_name(vhcore::STRING("corvane loop test"));
        vhguiapp::install_application_factory(&make_test_application);
        g_factory_calls = 0;
        g_script = &script_;
    }
    void TearDown() override {
        g_script = nullptr;
        vhguiapp::install_application_factory(nullptr);
        APPLICATION_LOOP::set_thread_starter(nullptr);
        APPLICATION_LOOP::reset_exit_state();
        for (const auto& [name, value] : saved_) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    SCRIPT script_;
    std::string root_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace

TEST_F(ApplicationLoop, TheFirstNonZeroExitCodeWins) {
    const struct {
        int32_t first, second, expected;
    } cases[] = {{3, 5, 3}, {0, 5, 5}, {0, 0, 0}};
    for (const auto& c : cases) {
        SCRIPT script;
        g_script = &script;
        APPLICATION_LOOP::reset_exit_state();
        script.on_thread_start = [&](vhapplication::APPLICATION& application) {
            application.request_exit(c.first, vhcore::STRING());
            application.request_exit(c.second, vhcore::STRING());
        };
        testing::internal::CaptureStderr();
        EXPECT_EQ(APPLICATION_LOOP::run_application(), c.expected) << c.first << " then " << c.second;
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(script.started && script.shut_down && script.thread_shut_down);
        EXPECT_EQ(errors.find("Application Terminated"), std::string::npos);
        EXPECT_FALSE(vhapplication::APPLICATION::exists());
    }
}

TEST_F(ApplicationLoop, TerminationMessageIsCutAndShownAfterShutdown) {
    const std::string long_text(2000, 'm');
    APPLICATION_LOOP::record_exit(0, vhcore::STRING(long_text.c_str()));
    EXPECT_EQ(std::string(APPLICATION_LOOP::termination_message().view()), long_text.substr(0, 1023));
    // An empty message keeps the earlier one; a later one replaces it.
    APPLICATION_LOOP::record_exit(0, vhcore::STRING());
    EXPECT_EQ(APPLICATION_LOOP::termination_message().length(), 1023);
    // A cut never leaves half a character behind.
    std::string accented(1022, 'a');
    accented += "\xC3\xA9tail";
    APPLICATION_LOOP::record_exit(0, vhcore::STRING(accented.c_str()));
    EXPECT_EQ(std::string(APPLICATION_LOOP::termination_message().view()), std::string(1022, 'a'));

    APPLICATION_LOOP::reset_exit_state();
    script_.on_thread_start = [](vhapplication::APPLICATION& application) {
        application.request_exit(7, vhcore::STRING("the data folder is gone"));
    };
    testing::internal::CaptureStderr();
    EXPECT_EQ(APPLICATION_LOOP::run_application(), 7);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("[Application Terminated]\nthe data folder is gone"), std::string::npos) << errors;
}

TEST_F(ApplicationLoop, RequestExitFromManyThreadsKeepsOneWholeCodeAndMessage) {
    std::vector<std::string> messages;
    for (int i = 1; i <= 8; ++i) messages.push_back(std::string(600, static_cast<char>('a' + i)));
    std::vector<std::thread> threads;
    for (int i = 1; i <= 8; ++i)
        threads.emplace_back([&, i] { APPLICATION_LOOP::record_exit(i, vhcore::STRING(messages[i - 1].c_str())); });
    for (std::thread& t : threads) t.join();
    const int32_t code = APPLICATION_LOOP::exit_code();
    EXPECT_GE(code, 1);
    EXPECT_LE(code, 8);
    const std::string message(APPLICATION_LOOP::termination_message().view());
    EXPECT_NE(std::find(messages.begin(), messages.end(), message), messages.end());
}

TEST_F(ApplicationLoop, AnApplicationThreadThatCannotStartEndsTheProgramWithAnError) {
    APPLICATION_LOOP::set_thread_starter([](vhapplication::APPLICATION_THREAD&) { return vhcore::RESULT(1); });
    testing::internal::CaptureStderr();
    EXPECT_EQ(APPLICATION_LOOP::run_application(), 1);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(script_.started && script_.shut_down);
    EXPECT_EQ(script_.passes, 0);
    EXPECT_NE(errors.find("could not be started"), std::string::npos) << errors;
}

TEST_F(ApplicationLoop, AFailedCoreStartEndsWithOneAndMakesNoApplication) {
    char pattern[] = "/tmp/corvane_app_gone_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(pattern), 0);
    ASSERT_EQ(rmdir(pattern), 0);
    const int32_t code = APPLICATION_LOOP::run_application();
    ASSERT_EQ(chdir(previous), 0);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(g_factory_calls, 0);
    EXPECT_FALSE(script_.started);
}

TEST_F(ApplicationLoop, TheMainThreadSleepsWhileTheApplicationThreadWorks) {
    // About a third of a second of passes; a spinning main loop would run
    // millions of iterations meanwhile.
    script_.on_pass = [](vhapplication::APPLICATION&, int pass) { return pass >= 6; };
    std::atomic<bool> logic_thread_seen{false};
    std::atomic<bool> main_was_logic{true};
    script_.on_thread_start = [&](vhapplication::APPLICATION& application) {
        logic_thread_seen = vhapplication::is_main_thread();
        application.main_thread_actions().add_action([&] { main_was_logic = vhapplication::is_main_thread(); });
    };
    EXPECT_TRUE(vhapplication::is_main_thread());
    EXPECT_EQ(APPLICATION_LOOP::run_application(), 0);
    EXPECT_GE(script_.passes, 7);
    EXPECT_LT(script_.system_loops, 200);
    EXPECT_TRUE(logic_thread_seen);
    EXPECT_FALSE(main_was_logic);
    EXPECT_TRUE(vhapplication::is_main_thread());
}

TEST_F(ApplicationLoop, UpdatablesAndLeftoverActions) {
    struct COUNTING : vhapplication::AUTO_REGISTER_UPDATABLE {
        explicit COUNTING(std::vector<int>& log, int id) : log(log), id(id) {}
        void update() override { log.push_back(id); }
        std::vector<int>& log;
        int id;
    };
    std::vector<int> log;
    COUNTING early(log, 0);  // no application yet: never updated
    {
        TEST_APPLICATION application;
        vhapplication::APPLICATION::set_application(&application);
        auto first = std::make_unique<COUNTING>(log, 1);
        COUNTING second(log, 2);
        COUNTING third(log, 3);
        application.update_updatables();
        first.reset();
        application.update_updatables();
        EXPECT_EQ(log, (std::vector<int>{1, 2, 3, 2, 3}));
        vhapplication::APPLICATION::set_application(nullptr);
    }
    EXPECT_EQ(log.size(), 5u);
}

TEST_F(ApplicationLoop, ActionsLeftInTheQueuesAreDroppedUnrun) {
    bool ran = false;
    vhcore::REFERENCE_COUNTER<vhcore::THREAD_ACTION> action;
    {
        TEST_APPLICATION application;
        action = application.application_thread_actions().add_action([&] { ran = true; });
    }
    EXPECT_FALSE(ran);
    EXPECT_TRUE(action->was_cancelled());
}

namespace {
std::atomic<bool> g_prepared{false};
std::atomic<bool> g_prepared_before_factory{false};
std::atomic<uint64_t> g_items_seen{0};
}  // namespace

TEST_F(ApplicationLoop, TheEntryParsesThenPreparesThenRunsAndDeletesTheCommandLine) {
    g_prepared = false;
    vhguiapp::install_program_preparation([] {
        g_prepared = true;
        g_items_seen = vhapplication::COMMAND_LINE::get_instance_pointer()->get_item_count();
    });
    vhguiapp::install_application_factory([]() -> vhapplication::APPLICATION* {
        g_prepared_before_factory = g_prepared.load();
        return new TEST_APPLICATION();
    });
    script_.on_thread_start = [](vhapplication::APPLICATION& application) { application.request_exit(4, vhcore::STRING()); };
    char program[] = "corvane", one[] = "--quit", two[] = "x";
    char* argv[] = {program, one, two};
    EXPECT_EQ(vhguiapp::wWinMain(3, argv), 4);
    vhguiapp::install_program_preparation(nullptr);
    EXPECT_TRUE(g_prepared_before_factory);
    EXPECT_EQ(g_items_seen, 2u);
    EXPECT_FALSE(vhapplication::COMMAND_LINE::exists());
}
