// Call stacks: what a stack-recording log channel pays per entry (the
// capture of raw addresses) and what a text of the stack pays per frame.
#include <benchmark/benchmark.h>

#include "generic/core/call_stack.h"

namespace {

using namespace vhcore;

void BM_CaptureLogEntryStack(benchmark::State& state) {
    for (auto _ : state) {
        CALL_STACK* stack = nullptr;
        benchmark::DoNotOptimize(capture_call_stack(&stack, 0, LOG_ENTRY_STACK_FRAMES));
        release_call_stack(stack);
    }
}
BENCHMARK(BM_CaptureLogEntryStack);

void BM_NameAndLineOfAFrame(benchmark::State& state) {
    CALL_STACK* stack = nullptr;
    if (capture_call_stack(&stack, 0, 1) == 0) {
        state.SkipWithError("no call stack");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(get_call_stack_frame_name_at(stack, 0));
        benchmark::DoNotOptimize(get_call_stack_frame_line(stack->frames()[0]));
    }
    release_call_stack(stack);
}
BENCHMARK(BM_NameAndLineOfAFrame);

}  // namespace
