#include <gtest/gtest.h>

#include <csignal>
#include <ucontext.h>
#include <cstring>
#include <string>

#include "generic/core/call_stack.h"
#include "generic/diagnostics/symbol_engine.h"
#include "platform/backtrace/backtrace.h"

namespace vhcore {
namespace {

// Releases the stack a test captured.
struct HELD_STACK {
    CALL_STACK* stack = nullptr;
    ~HELD_STACK() { release_call_stack(stack); }
    const CALL_STACK_FRAME& frame(uint64_t i) const { return stack->frames()[i]; }
    std::string name(uint64_t i) const { return std::string(get_call_stack_frame_name_at(stack, i).view()); }
};

bool ends_with(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

__attribute__((noinline)) uint64_t capture_from_helper(CALL_STACK** out, uint64_t skip) {
    const uint64_t count = capture_call_stack(out, skip, 10);
    asm volatile("" ::: "memory");  // no tail call: this frame must stay on the stack
    return count;
}

__attribute__((always_inline)) inline uint64_t inlined_capture(CALL_STACK** out, uint64_t& line) {
    line = __LINE__ + 1;
    return capture_call_stack(out, 0, 10);
}

__attribute__((noinline)) uint64_t capture_at_depth(int depth, CALL_STACK** out) {
    if (depth == 0) return capture_call_stack(out, 0, 1000);
    const uint64_t count = capture_at_depth(depth - 1, out);
    asm volatile("" ::: "memory");
    return count;
}

TEST(CallStackTest, FirstFrameIsTheCallerWithItsFileAndLine) {
    ASSERT_TRUE(get_symbol_engine().is_ready());
    HELD_STACK held;
    const uint64_t line = __LINE__ + 1;
    const uint64_t count = capture_call_stack(&held.stack, 0, 10);
    ASSERT_GT(count, 1u);
    EXPECT_EQ(get_call_stack_frame_count(held.stack), count);

    EXPECT_NE(held.name(0).find("CallStackTest_FirstFrameIsTheCallerWithItsFileAndLine_Test::TestBody"),
              std::string::npos)
        << held.name(0);
    EXPECT_EQ(held.frame(0).inline_context, 0u);
    EXPECT_EQ(get_call_stack_frame_line(held.frame(0)), line);
    STRING file;
    EXPECT_EQ(get_symbol_engine().get_frame_line(held.frame(0), &file), line);
    EXPECT_TRUE(ends_with(std::string(file.view()), "call_stack_test.cpp")) << file.c_str();
}

TEST(CallStackTest, SkipDropsFramesFromTheCaller) {
    HELD_STACK own;
    HELD_STACK skipped;
    ASSERT_GT(capture_from_helper(&own.stack, 0), 1u);
    ASSERT_GT(capture_from_helper(&skipped.stack, 1), 0u);
    EXPECT_NE(own.name(0).find("capture_from_helper"), std::string::npos) << own.name(0);
    EXPECT_NE(skipped.name(0).find("SkipDropsFramesFromTheCaller_Test::TestBody"), std::string::npos)
        << skipped.name(0);
    EXPECT_EQ(skipped.name(0), own.name(1));
}

TEST(CallStackTest, InlinedCallIsAFrameOfItsOwn) {
    HELD_STACK held;
    uint64_t inner_line = 0;
    const uint64_t call_line = __LINE__ + 1;
    ASSERT_GT(inlined_capture(&held.stack, inner_line), 1u);

    EXPECT_EQ(held.name(0).rfind("[Inline Frame] ", 0), 0u) << held.name(0);
    EXPECT_NE(held.name(0).find("inlined_capture"), std::string::npos) << held.name(0);
    EXPECT_EQ(get_call_stack_frame_line(held.frame(0)), inner_line);
    // The function it was inlined into follows, at the same address, with
    // the line of the inlined call.
    EXPECT_EQ(held.frame(1).address, held.frame(0).address);
    EXPECT_NE(held.name(1).find("InlinedCallIsAFrameOfItsOwn_Test::TestBody"), std::string::npos) << held.name(1);
    EXPECT_EQ(get_call_stack_frame_line(held.frame(1)), call_line);
}

TEST(CallStackTest, CaptureKeepsAtMost256Frames) {
    HELD_STACK deep;
    EXPECT_EQ(capture_at_depth(300, &deep.stack), CALL_STACK_MAX_FRAMES);
    EXPECT_EQ(get_call_stack_frame_count(deep.stack), CALL_STACK_MAX_FRAMES);

    HELD_STACK few;
    EXPECT_EQ(capture_call_stack(&few.stack, 0, 3), 3u);
    EXPECT_EQ(capture_call_stack(nullptr, 0, 3), 0u);
}

TEST(CallStackTest, SharedBlocksAndMissingStacks) {
    const CALL_STACK_FRAME frames[2] = {{0x1000, 0}, {0x2000, 1}};
    CALL_STACK* stack = make_call_stack(frames, 2);
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->reference_count.load(), 1);
    EXPECT_EQ(stack->frames()[1].address, 0x2000u);
    EXPECT_EQ(stack->frames()[1].inline_context, 1u);
    add_call_stack_reference(stack);
    release_call_stack(stack);
    EXPECT_EQ(stack->reference_count.load(), 1);
    // Past the end and without a stack: nothing, not a stray read.
    EXPECT_TRUE(get_call_stack_frame_name_at(stack, 2).is_empty());
    release_call_stack(stack);

    EXPECT_EQ(get_call_stack_frame_count(nullptr), 0u);
    EXPECT_TRUE(get_call_stack_frame_name_at(nullptr, 0).is_empty());
    release_call_stack(nullptr);
    // An address with no symbol: empty name, line 0.
    EXPECT_TRUE(get_call_stack_frame_name({0x10, 0}).is_empty());
    EXPECT_EQ(get_call_stack_frame_line({0x10, 0}), 0u);
}

int g_named_marker = 7;

TEST(CallStackTest, NamesTheSymbolAtAnAddress) {
    EXPECT_NE(std::string(get_type_name_at_address(reinterpret_cast<uint64_t>(&g_named_marker)).view())
                  .find("g_named_marker"),
              std::string::npos);
    EXPECT_TRUE(get_type_name_at_address(0).is_empty());
}

CALL_STACK_FRAME g_signal_frames[64];
uint64_t g_signal_count = 0;
uint64_t g_interrupted = 0;

// Nothing here allocates: the walk fills a ready array.
void walk_in_handler(int, siginfo_t*, void* context) {
    g_interrupted = vhplatform::program_counter_of_signal_context(context);
    g_signal_count = get_symbol_engine().walk_stack(context, g_signal_frames, 64, 0);
}

TEST(CallStackTest, CrashWalkStartsAtTheInterruptedInstruction) {
    ASSERT_TRUE(get_symbol_engine().is_ready());  // made before any crash
    struct sigaction action {};
    struct sigaction previous {};
    action.sa_sigaction = &walk_in_handler;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    ASSERT_EQ(sigaction(SIGUSR1, &action, &previous), 0);
    raise(SIGUSR1);
    sigaction(SIGUSR1, &previous, nullptr);

    CALL_STACK* stack = make_call_stack(g_signal_frames, g_signal_count);
    HELD_STACK held{stack};
    ASSERT_GT(g_signal_count, 1u);
    EXPECT_EQ(held.frame(0).address, g_interrupted);
    bool test_seen = false;
    for (uint64_t i = 0; i < g_signal_count; ++i) {
        test_seen |= held.name(i).find("CrashWalkStartsAtTheInterruptedInstruction_Test::TestBody") !=
                     std::string::npos;
        EXPECT_EQ(held.name(i).find("walk_in_handler"), std::string::npos) << "handler frame " << i;
    }
    EXPECT_TRUE(test_seen);

    // The crash handler's capture: a stack of its own, none without a context.
    HELD_STACK captured;
    ucontext_t context {};
    EXPECT_GT(get_symbol_engine().capture_stack_from_context(&context, &captured.stack, 300), 0u);
    EXPECT_LE(get_call_stack_frame_count(captured.stack), CALL_STACK_MAX_FRAMES);
    CALL_STACK* none = nullptr;
    EXPECT_EQ(get_symbol_engine().capture_stack_from_context(nullptr, &none, 64), 0u);
    EXPECT_EQ(none, nullptr);
}

}  // namespace
}  // namespace vhcore
