// Entries of stack-recording channels, with a stand-in for the symbol engine.
#include <gtest/gtest.h>

#include <string>

#include "generic/core/call_stack.h"
#include "generic/logging/log_line.h"
#include "generic/logging/log_manager.h"

using namespace vhcore;

namespace {

uint64_t g_requested_frames = 0;

uint32_t capture_two_frames(CALL_STACK_FRAME* frames, uint64_t max_frames, uint64_t, uint64_t* count) {
    g_requested_frames = max_frames;
    frames[0].address = 1;
    frames[1].address = 2;
    *count = 2;
    return 0;
}
STRING frame_name(const CALL_STACK_FRAME& frame) { return STRING(frame.address == 1 ? "site" : "caller"); }
uint64_t frame_line(const CALL_STACK_FRAME& frame, STRING*) { return frame.address == 1 ? 12 : 34; }
STRING no_type_name(uint64_t) { return STRING(); }

const CALL_STACK_SERVICES g_engine = {&capture_two_frames, &frame_name, &frame_line, &no_type_name};

LOG_CHANNEL_DEFINITION g_stack_channel("stack_CHANNEL", LOG_ENABLED | LOG_RECORD_STACK, LOG_LEVEL_ALL, nullptr);

struct ENGINE_SCOPE {
    ENGINE_SCOPE() { install_call_stack_services(&g_engine); }
    ~ENGINE_SCOPE() { install_call_stack_services(nullptr); }
};

}  // namespace

TEST(LogCallStack, DebuggerOutputListsTheFramesOfTheEntry) {
    ASSERT_FALSE(is_log_manager_running());
    ENGINE_SCOPE engine;
    ::testing::internal::CaptureStderr();
    VHCORE_LOG(g_stack_channel, LOG_LEVEL_DEBUG, "failed");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "failed\nstack:\n\tsite(12)\n\tcaller(34)\n");
    EXPECT_EQ(g_requested_frames, LOG_ENTRY_STACK_FRAMES);
}

TEST(LogCallStack, WithoutTheEngineTheStackTextIsEmpty) {
    ::testing::internal::CaptureStderr();
    VHCORE_LOG(g_stack_channel, LOG_LEVEL_DEBUG, "failed");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "failed\nstack:\n");
}

TEST(LogCallStack, LineAppendsNamedFramesAfterABlankLine) {
    ENGINE_SCOPE engine;
    LOG_ENTRY* entry = log_entry_begin(log_entry_allocate(), __FILE__, __LINE__, "f", 0, LOG_LEVEL_DEBUG);
    log_append_text(entry, "failed");
    entry->flags = LOG_ENABLED | LOG_RECORD_STACK;
    log_entry_capture_stack(entry);
    ASSERT_NE(entry->call_stack, nullptr);
    EXPECT_EQ(std::string(format_log_line(entry, false).view()), "failed\n\nsite(12)\ncaller(34)\n");
    log_entry_release_pieces(entry);
    EXPECT_EQ(entry->call_stack, nullptr);
    log_entry_free(entry);
}
