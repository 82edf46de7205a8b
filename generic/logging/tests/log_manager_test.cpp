#include "generic/logging/log_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "generic/core/application_hooks.h"
#include "generic/core/string_builder.h"
#include "generic/core/thread.h"
#include "generic/dates/four_char_code.h"
#include "generic/logging/log_hooks.h"

using namespace vhcore;
using ::testing::HasSubstr;

namespace {

// Channels of this test unit, defined the way components define theirs.
LOG_CHANNEL_DEFINITION g_inherit_channel("inherit_CHANNEL", 0, LOG_LEVEL_ALL, &root_log_channel);
LOG_CHANNEL_DEFINITION g_test_channel("test_CHANNEL", LOG_ENABLED, LOG_LEVEL_DEBUG, &root_log_channel);
LOG_CHANNEL_DEFINITION g_assert_channel("assert_CHANNEL", LOG_ENABLED | LOG_ASSERTION, LOG_LEVEL_DEBUG,
                                        &root_log_channel);

struct RECORDED {
    std::mutex mutex;
    std::vector<std::string> texts;
    std::vector<uint64_t> threads;
    std::vector<std::string> events;

    void add(const std::string& text, uint64_t thread) {
        std::lock_guard<std::mutex> lock(mutex);
        texts.push_back(text);
        threads.push_back(thread);
    }
};

class RECORDING_HANDLER : public LOG_HANDLER {
public:
    explicit RECORDING_HANDLER(std::shared_ptr<RECORDED> recorded) : recorded_(std::move(recorded)) {}
    ~RECORDING_HANDLER() override { recorded_->events.push_back("deleted"); }

    uint32_t write_entry(LOG_ENTRY* entry) override {
        STRING_BUILDER text;
        log_entry_append_text_to(entry, text);
        recorded_->add(std::string(text.view()), get_current_thread_id());
        if (log_inside) VHCORE_LOG(g_test_channel, LOG_LEVEL_DEBUG, "nested");
        return answer;
    }
    bool accepts_entry(LOG_ENTRY*) override { return true; }
    bool needs_owner_thread(LOG_ENTRY*) override {
        asked_for_owner = true;
        return owner_thread;
    }
    void on_started() override { recorded_->events.push_back("started"); }
    void on_stopping() override { recorded_->events.push_back("stopping"); }
    void on_channel_registered(LOG_CHANNEL* channel) override {
        if (channel == &g_inherit_channel) recorded_->events.push_back("registered inherit_CHANNEL");
    }

    uint32_t answer = 0;
    bool owner_thread = false;
    bool log_inside = false;
    std::atomic<bool> asked_for_owner{false};

private:
    std::shared_ptr<RECORDED> recorded_;
};

class LogManager : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(log_manager_start_nested(), 0);
        handler = new RECORDING_HANDLER(recorded);
        log_manager_add_handler(handler);
    }
    void TearDown() override {
        if (is_log_manager_running()) log_manager_stop_nested();
        error_display_callback = nullptr;
        application_exit_request_hook = nullptr;
    }

    std::shared_ptr<RECORDED> recorded = std::make_shared<RECORDED>();
    RECORDING_HANDLER* handler = nullptr;
};

void log_test(const char* text) { VHCORE_LOG(g_test_channel, LOG_LEVEL_DEBUG, text); }

// An assertion site: every call comes from the same file and line.
void assert_site(int n) { VHCORE_LOG(g_assert_channel, LOG_LEVEL_DEBUG, "assertion ", n); }

}  // namespace

TEST(LogChannel, EnabledTestFollowsLevelFlagAndParents) {
    LOG_CHANNEL parent{"parent", nullptr, nullptr, LOG_LEVEL_ALL, LOG_ENABLED};
    LOG_CHANNEL child{"child", nullptr, &parent, LOG_LEVEL_NORMAL, LOG_ENABLED};
    LOG_CHANNEL unconstructed_parent{nullptr, nullptr, nullptr, 0, 0};
    LOG_CHANNEL orphan{"orphan", nullptr, &unconstructed_parent, LOG_LEVEL_ALL, LOG_ENABLED};
    LOG_CHANNEL silent{"silent", nullptr, nullptr, LOG_LEVEL_NONE, LOG_ENABLED};

    EXPECT_TRUE(is_log_channel_enabled(&child, LOG_LEVEL_NORMAL));
    EXPECT_FALSE(is_log_channel_enabled(&child, LOG_LEVEL_DEBUG));
    EXPECT_FALSE(is_log_channel_enabled(&silent, LOG_LEVEL_CRITICAL));
    // A parent not yet constructed ends the walk.
    EXPECT_TRUE(is_log_channel_enabled(&orphan, LOG_LEVEL_DEBUG));
    parent.flags = 0;
    EXPECT_FALSE(is_log_channel_enabled(&child, LOG_LEVEL_CRITICAL));
    parent.flags = LOG_ENABLED;
    parent.level = LOG_LEVEL_HIGH;
    EXPECT_FALSE(is_log_channel_enabled(&child, LOG_LEVEL_NORMAL));
    child.flags = 0;
    EXPECT_FALSE(is_log_channel_enabled(&child, LOG_LEVEL_CRITICAL));
}

TEST(LogChannel, EntryBeforeTheManagerStartsGoesToTheDebuggerOutput) {
    ASSERT_FALSE(is_log_manager_running());
    ::testing::internal::CaptureStderr();
    VHCORE_LOG(default_log_channel, LOG_LEVEL_DEBUG, "count ", 3, " done");
    static LOG_CHANNEL_DEFINITION plain("plain", LOG_ENABLED, LOG_LEVEL_ALL, nullptr);
    VHCORE_LOG(plain, LOG_LEVEL_DEBUG, "no names");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "default: count 3 done\nno names\n");
}

TEST_F(LogManager, ChannelWithoutFlagsTakesItsParentsOnStart) {
    EXPECT_EQ(g_inherit_channel.flags, root_log_channel.flags);
    EXPECT_EQ(g_inherit_channel.flags, 0x1u | LOG_REGISTERED);
    EXPECT_EQ(default_log_channel.flags, 0xE9u | LOG_REGISTERED);
    EXPECT_THAT(recorded->events, ::testing::Contains("registered inherit_CHANNEL"));
}

TEST_F(LogManager, HandlersAreToldOfStartAndDeletedAtShutdown) {
    EXPECT_GE(handler->id, 0);
    EXPECT_EQ(recorded->events.front(), "started");
    log_manager_stop_nested();
    EXPECT_EQ(recorded->events[recorded->events.size() - 2], "stopping");
    EXPECT_EQ(recorded->events.back(), "deleted");
}

TEST_F(LogManager, NestedStartsStopOnlyAtTheLast) {
    ASSERT_EQ(log_manager_start_nested(), 0);
    log_manager_stop_nested();
    EXPECT_TRUE(is_log_manager_running());
    log_test("still running");
    EXPECT_EQ(recorded->texts, std::vector<std::string>{"still running"});
}

TEST_F(LogManager, ChannelRegisteredWhileRunningIsCompletedAndReported) {
    static LOG_CHANNEL late{};  // registered channels are never unlisted
    log_channel_construct(&late, "late", 0, LOG_LEVEL_ALL, &default_log_channel);
    EXPECT_EQ(late.flags, default_log_channel.flags | LOG_REGISTERED);

    // Registering it again is an internal error; the list must stay whole.
    ::testing::internal::CaptureStderr();
    log_channel_register(&late);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "internal log manager error\n");
    struct COUNTS {
        int listed = 0;
        int total = 0;
    } counts;
    log_manager_visit_channels(
        [](LOG_CHANNEL* c, void* context) {
            auto* n = static_cast<COUNTS*>(context);
            ++n->total;
            if (c->name && std::string(c->name) == "late") ++n->listed;
        },
        &counts);
    EXPECT_EQ(counts.listed, 1);
    EXPECT_GE(counts.total, 7);
}

TEST_F(LogManager, SuppressedAssertionLocationDropsLaterAssertionsOnly) {
    handler->answer = LOG_RESULT_SUPPRESS_LOCATION;
    assert_site(1);
    assert_site(2);
    EXPECT_EQ(recorded->texts, std::vector<std::string>{"assertion 1"});
    // The same line without the assertion flag still passes.
    g_assert_channel.flags &= ~static_cast<uint32_t>(LOG_ASSERTION);
    assert_site(3);
    g_assert_channel.flags |= LOG_ASSERTION;
    EXPECT_EQ(recorded->texts.back(), "assertion 3");
}

TEST_F(LogManager, SubmitAnswersTheHandlersFlags) {
    handler->answer = LOG_RESULT_BREAK;
    LOG_ENTRY* entry = log_entry_begin(log_entry_allocate(), __FILE__, __LINE__, "f", 0, LOG_LEVEL_DEBUG);
    log_append_text(entry, "x");
    EXPECT_EQ(log_channel_submit(&g_test_channel, entry), LOG_RESULT_BREAK);
}

TEST_F(LogManager, HandlerThatLogsSendsTheNestedEntryToTheDebugger) {
    handler->log_inside = true;
    ::testing::internal::CaptureStderr();
    log_test("outer");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "nested\n");
    EXPECT_EQ(recorded->texts, std::vector<std::string>{"outer"});
}

namespace {

class LOGGING_THREAD : public THREAD {
public:
    LOGGING_THREAD(const char* text, std::atomic<uint32_t>* result)
        : THREAD(STRING("logger")), text_(text), result_(result) {}
    RESULT do_work() override {
        LOG_ENTRY* entry = log_entry_begin(log_entry_allocate(), __FILE__, __LINE__, "do_work", 0, LOG_LEVEL_DEBUG);
        log_append_text(entry, text_);
        result_->store(log_channel_submit(&g_test_channel, entry) | 0x80000000u);
        return RESULT(0);
    }

private:
    const char* text_;
    std::atomic<uint32_t>* result_;
};

}  // namespace

TEST_F(LogManager, OtherThreadsEntriesWaitForTheOwnerThreadWhenAHandlerNeedsIt) {
    handler->owner_thread = true;
    handler->answer = LOG_RESULT_BREAK;

    // A plain entry is queued and the submitter goes on with 0.
    std::atomic<uint32_t> result{0};
    {
        LOGGING_THREAD thread("queued", &result);
        ASSERT_TRUE(thread.start().succeeded());
        ASSERT_TRUE(thread.wait_with_message_pump());
    }
    EXPECT_EQ(result.load(), 0x80000000u);
    EXPECT_TRUE(recorded->texts.empty());
    EXPECT_EQ(log_manager_flush(), LOG_RESULT_BREAK);
    ASSERT_EQ(recorded->texts, std::vector<std::string>{"queued"});
    EXPECT_EQ(recorded->threads[0], get_current_thread_id());

    // A dialog entry makes the submitter wait for the owner's answer.
    g_test_channel.flags |= LOG_DIALOG;
    result = 0;
    LOGGING_THREAD waiting("dialog", &result);
    ASSERT_TRUE(waiting.start().succeeded());
    while (recorded->texts.size() < 2) {
        log_manager_flush();
        sleep_microseconds(1000);
    }
    ASSERT_TRUE(waiting.wait_with_message_pump());
    g_test_channel.flags &= ~static_cast<uint32_t>(LOG_DIALOG);
    EXPECT_EQ(result.load(), 0x80000000u | LOG_RESULT_BREAK);
    EXPECT_EQ(recorded->texts[1], "dialog");
}

TEST_F(LogManager, OwnerThreadMayRegisterWhileAnotherThreadWaitsForIt) {
    handler->owner_thread = true;
    g_test_channel.flags |= LOG_DIALOG;
    std::atomic<uint32_t> result{0};
    LOGGING_THREAD waiting("dialog", &result);
    ASSERT_TRUE(waiting.start().succeeded());
    // Once the submitter is dispatching, register before flushing its entry.
    while (!handler->asked_for_owner.load()) sleep_microseconds(1000);
    static LOG_CHANNEL registered_meanwhile{};
    log_channel_construct(&registered_meanwhile, "meanwhile", LOG_ENABLED, LOG_LEVEL_ALL, nullptr);
    while (recorded->texts.empty()) {
        log_manager_flush();
        sleep_microseconds(1000);
    }
    ASSERT_TRUE(waiting.wait_with_message_pump());
    g_test_channel.flags &= ~static_cast<uint32_t>(LOG_DIALOG);
    EXPECT_EQ(recorded->texts, std::vector<std::string>{"dialog"});
    EXPECT_EQ(result.load(), 0x80000000u);
}

TEST_F(LogManager, OtherThreadsEntriesAreWrittenAtOnceOtherwise) {
    std::atomic<uint32_t> result{0};
    LOGGING_THREAD thread("direct", &result);
    ASSERT_TRUE(thread.start().succeeded());
    ASSERT_TRUE(thread.wait_with_message_pump());
    ASSERT_EQ(recorded->texts, std::vector<std::string>{"direct"});
    EXPECT_NE(recorded->threads[0], get_current_thread_id());
}

// ---- display_error

namespace {

struct SHOWN {
    std::string title;
    std::string message;
    int calls = 0;
};
SHOWN g_shown;
uint32_t g_answer = 0;
int g_exit_requests = 0;

uint32_t record_display(const STRING& title, const STRING& message, uint32_t) {
    g_shown.title = std::string(title.view());
    g_shown.message = std::string(message.view());
    ++g_shown.calls;
    return g_answer;
}

void record_exit(int32_t, const STRING&) { ++g_exit_requests; }

class DisplayError : public ::testing::Test {
protected:
    void SetUp() override {
        g_shown = SHOWN();
        g_answer = make_four_char_code("dok ");
        g_exit_requests = 0;
        error_display_callback = &record_display;
        application_exit_request_hook = &record_exit;
    }
    void TearDown() override {
        error_display_callback = nullptr;
        application_exit_request_hook = nullptr;
        install_log_settings(nullptr);
    }
};

class FIXED_SETTINGS : public LOG_SETTINGS {
public:
    bool get_bool_or_default(SYMBOL key, bool default_value) override {
        return key == dont_log_alert_setting_symbol() ? true : default_value;
    }
    bool get_channel_record(const char*, RECORD&) override { return false; }
};

}  // namespace

TEST_F(DisplayError, TitleCarriesTheCodeAsASignedSixteenBitNumber) {
    struct CASE {
        uint16_t code;
        const char* title;
    };
    const CASE cases[] = {{0x1A, "Error 0x001A"}, {0, "Error"}, {0x8000, "Error 0xFFFF8000"}, {0x7FFF, "Error 0x7FFF"}};
    for (const CASE& c : cases) {
        display_error(false, STRING("Error"), STRING("disk full"), c.code, false);
        EXPECT_EQ(g_shown.title, c.title);
        EXPECT_EQ(g_shown.message, std::string(c.title) + ": disk full");
    }
}

TEST_F(DisplayError, AnErrorEndsTheApplicationAndAWarningOnlyWhenAsked) {
    display_error(true, STRING("Warning"), STRING("w"), 0, false);
    EXPECT_EQ(g_exit_requests, 0);
    display_error(false, STRING("Error"), STRING("e"), 0, false);
    EXPECT_EQ(g_exit_requests, 1);
    g_answer = make_four_char_code("dter");
    display_error(true, STRING("Warning"), STRING("w"), 0, false);
    EXPECT_EQ(g_exit_requests, 2);
}

TEST_F(DisplayError, DontLogAlertKeepsTheDialogAway) {
    FIXED_SETTINGS settings;
    install_log_settings(&settings);
    display_error(false, STRING("Error"), STRING("e"), 0, false);
    EXPECT_EQ(g_shown.calls, 0);
    EXPECT_EQ(g_exit_requests, 1);
}

TEST_F(DisplayError, MessageUsesTheFallbackCaptionWithoutTranslations) {
    display_error_message_text(true, "low on disk", 2);
    EXPECT_EQ(g_shown.title, "Warning 0x0002");
    display_error_message(false, STRING("gone"), 0);
    EXPECT_EQ(g_shown.message, "Error: gone");
}

TEST_F(DisplayError, WhileTheManagerRunsAnErrorIsLoggedAndEndsTheApplication) {
    auto recorded = std::make_shared<RECORDED>();
    ASSERT_EQ(log_manager_start_nested(), 0);
    log_manager_add_handler(new RECORDING_HANDLER(recorded));
    display_error(false, STRING("Error"), STRING("bad rule"), 0x1A, false);
    log_manager_stop_nested();
    EXPECT_EQ(g_shown.calls, 0);
    EXPECT_EQ(recorded->texts, std::vector<std::string>{"Error 0x001A: bad rule"});
    EXPECT_EQ(g_exit_requests, 1);
}

TEST_F(DisplayError, ForcedDialogIsShownWhileTheManagerRuns) {
    ASSERT_EQ(log_manager_start_nested(), 0);
    display_error(true, STRING("Warning"), STRING("w"), 0, true);
    log_manager_stop_nested();
    EXPECT_EQ(g_shown.calls, 1);
    EXPECT_EQ(g_exit_requests, 0);
}

namespace {

class BUSY_THREAD : public THREAD {
public:
    BUSY_THREAD() : THREAD(STRING("busy")) {}
    RESULT do_work() override {
        for (int i = 0; i < 250; ++i) VHCORE_LOG(g_test_channel, LOG_LEVEL_DEBUG, "entry ", i, " of ", STRING("busy"));
        return RESULT(0);
    }
};

}  // namespace

TEST_F(LogManager, ThreadsLoggingAtOnceLoseNoEntry) {
    std::vector<std::unique_ptr<BUSY_THREAD>> threads;
    for (int t = 0; t < 4; ++t) {
        threads.push_back(std::make_unique<BUSY_THREAD>());
        ASSERT_TRUE(threads.back()->start().succeeded());
    }
    for (int i = 0; i < 250; ++i) log_test("main");
    for (auto& thread : threads) ASSERT_TRUE(thread->wait_with_message_pump());
    // Entries that met a full house of dispatches went to the debugger
    // output; every entry went somewhere, and every one came back to the list.
    std::lock_guard<std::mutex> lock(recorded->mutex);
    EXPECT_GE(recorded->texts.size(), 1000u);
    EXPECT_LE(recorded->texts.size(), 1250u);
}
