#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <dirent.h>

#include <csignal>
#include <cstdlib>
#include <exception>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "generic/diagnostics/exception_handler.h"
#include "generic/files/tests/temp_tree.h"

namespace vhcore {
namespace {

using testing::TEMP_TREE;

std::vector<std::string> folder_entries(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.') names.push_back(entry->d_name);
        closedir(dir);
    }
    return names;
}

TEST(DumpTimeStamp, FormatsMonthWithoutLeadingZero) {
    struct CASE {
        int year, month, day, hour, minute, second;
        const char* text;
    };
    const CASE cases[] = {
        {2026, 1, 9, 9, 7, 3, " (2026.1.09 09.07.03)"},
        {2026, 3, 5, 9, 7, 3, " (2026.3.05 09.07.03)"},
        {2025, 12, 31, 23, 59, 59, " (2025.12.31 23.59.59)"},
    };
    for (const CASE& c : cases) {
        const DATE_TIME time = day_number_from_civil(c.year, c.month, c.day) * 86400000 +
                               ((c.hour * 60 + c.minute) * 60 + c.second) * 1000 + 999;
        EXPECT_EQ(std::string(format_dump_time_stamp(time).view()), c.text);
    }
    EXCEPTION_HANDLER handler;
    STRING out;
    handler.append_time_stamp(STRING("app"), out);
    EXPECT_TRUE(std::regex_match(std::string(out.view()),
                                 std::regex(R"(app \(\d{4}\.\d{1,2}\.\d\d \d\d\.\d\d\.\d\d\))")));
}

struct COUNTED_HANDLER : EXCEPTION_HANDLER {
    explicit COUNTED_HANDLER(int* deleted) : deleted_(deleted) {}
    ~COUNTED_HANDLER() override { ++*deleted_; }
    int* deleted_;
};

TEST(ExceptionHandlerInstall, OnlyWhileEnabledAndReplacesTheOldOne) {
    int deleted = 0;
    auto* refused = new COUNTED_HANDLER(&deleted);
    install_exception_handler(refused, true);
    EXPECT_EQ(get_exception_handler(), nullptr);
    EXPECT_EQ(deleted, 0);  // not taken: still the caller's
    delete refused;
    deleted = 0;

    set_exception_handling_enabled(true);
    auto* first = new COUNTED_HANDLER(&deleted);
    install_exception_handler(first, true);
    EXPECT_EQ(get_exception_handler(), first);
    install_exception_handler(new COUNTED_HANDLER(&deleted), true);
    EXPECT_EQ(deleted, 1);
    shutdown_exception_handling();
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(get_exception_handler(), nullptr);
    EXPECT_FALSE(is_exception_handling_enabled());
}

TEST(ExceptionHandlerDump, OverwritesAndNeedsAFolder) {
    TEMP_TREE tree;
    tree.write("old.dmp", "stale contents");
    EXCEPTION_HANDLER handler;
    EXPECT_FALSE(handler.write_dump(nullptr, STRING("old")));
    EXPECT_TRUE(handler.write_dump(tree.item("").get(), STRING("old")));
    const std::string text = tree.read("old.dmp");
    EXPECT_EQ(text.rfind("Crash report\n", 0), 0u);
    EXPECT_THAT(text, ::testing::HasSubstr("Signal: 0 none"));
    EXPECT_THAT(text, ::testing::Not(::testing::HasSubstr("stale")));
    // Outside a crash there is no crash stack.
    STRING stack("x");
    handler.get_call_stack_text(stack, 10);
    EXPECT_TRUE(stack.is_empty());
}

// A handler that reports from the crash: its stack text and frame count.
struct STACK_HANDLER : EXCEPTION_HANDLER {
    void handle_exception() override {
        get_call_stack_text(text, 200);
        CALL_STACK* stack = nullptr;
        frames = capture_call_stack(&stack, 300);
        release_call_stack(stack);
    }
    STRING text;
    uint64_t frames = 0;
};

__attribute__((noinline)) void report_from_depth(int depth, EXCEPTION_HANDLER_BASE* platform) {
    if (depth == 0) {
        platform->report_current_context();
        return;
    }
    report_from_depth(depth - 1, platform);
    asm volatile("" ::: "memory");
}

TEST(ExceptionHandlerReport, CurrentContextReachesTheHandlerWithAtMost256Frames) {
    set_exception_handling_enabled(true);
    auto* handler = new STACK_HANDLER;
    install_exception_handler(handler, false);
    report_from_depth(300, handler->get_platform());
    EXPECT_EQ(handler->frames, 256u);
    EXPECT_EQ(handler->text.view().substr(0, 7), "Stack:\n");
    EXPECT_THAT(std::string(handler->text.view()), ::testing::HasSubstr("report_from_depth"));
    shutdown_exception_handling();
}

// ---- fatal conditions in a child process

// Writes "<name> (time stamp).dmp" into the folder, as an application's
// handler does.
struct DUMPING_HANDLER : EXCEPTION_HANDLER {
    explicit DUMPING_HANDLER(FILE_ITEM_REFERENCE dump_folder) : folder(std::move(dump_folder)) {}
    void handle_exception() override {
        STRING name;
        append_time_stamp(STRING("crashing app"), name);
        write_dump(folder.get(), name);
    }
    FILE_ITEM_REFERENCE folder;
};

volatile uintptr_t g_bad_address = 16;

void crash_by(const std::string& how) {
    if (how == "segv") *reinterpret_cast<volatile int*>(g_bad_address) = 1;
    if (how == "abort") std::abort();
    if (how == "terminate") std::terminate();
    if (how == "thread_abort") std::thread([] { std::abort(); }).join();
}

void install_dumping_handler(const TEMP_TREE& tree) {
    set_exception_handling_enabled(true);
    install_exception_handler(new DUMPING_HANDLER(tree.item("")), false);
}

TEST(ExceptionHandlerDeathTest, FatalConditionsReachTheHandlerAndLeaveADump) {
#if defined(__SANITIZE_THREAD__)
    // After a fatal signal the handler runs its own steps (folders, log
    // flush, dialog), which ThreadSanitizer reports as signal-unsafe.
    GTEST_SKIP() << "crash path under ThreadSanitizer";
#endif
    ::testing::FLAGS_gtest_death_test_style = "fast";
    struct CASE {
        const char* how;
        int signal;
        const char* signal_line;
    };
    const CASE cases[] = {
        {"segv", SIGSEGV, "Signal: 11 SIGSEGV"},
        {"abort", SIGABRT, "Signal: 6 SIGABRT"},
        {"terminate", SIGABRT, "Signal: 6 SIGABRT (std::terminate)"},
        {"thread_abort", SIGABRT, "Signal: 6 SIGABRT"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.how);
        TEMP_TREE tree;
        EXPECT_EXIT(
            {
                install_dumping_handler(tree);
                crash_by(c.how);
            },
            ::testing::KilledBySignal(c.signal), "");
        const std::vector<std::string> names = folder_entries(tree.root());
        ASSERT_EQ(names.size(), 1u);
        EXPECT_TRUE(std::regex_match(names[0], std::regex(R"(crashing app \(\d{4}\.\d{1,2}\.\d\d \d\d\.\d\d\.\d\d\)\.dmp)")))
            << names[0];
        const std::string report = tree.read(names[0]);
        EXPECT_THAT(report, ::testing::HasSubstr(c.signal_line));
        // The frames start at the interrupted instruction, not in the handler.
        const size_t pc = report.find("Program counter: ");
        ASSERT_NE(pc, std::string::npos);
        EXPECT_THAT(report, ::testing::HasSubstr("Frames:\n  #0 " + report.substr(pc + 17, 18) + "\n"));
        if (c.signal == SIGSEGV) {
            EXPECT_THAT(report, ::testing::HasSubstr("Fault address: 0x0000000000000010"));
        }
    }
}

TEST(ExceptionHandlerDeathTest, NoHandlerLeavesTheDefaultAction) {
    ::testing::FLAGS_gtest_death_test_style = "fast";
    TEMP_TREE tree;
    EXPECT_EXIT(
        {
            install_dumping_handler(tree);
            shutdown_exception_handling();
            std::abort();
        },
        ::testing::KilledBySignal(SIGABRT), "");
    EXPECT_TRUE(folder_entries(tree.root()).empty());
}

}  // namespace
}  // namespace vhcore
