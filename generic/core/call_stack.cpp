#include "generic/core/call_stack.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace vhcore {

namespace {

constinit std::atomic<const CALL_STACK_SERVICES*> g_services{nullptr};

const CALL_STACK_SERVICES* services() { return g_services.load(std::memory_order_acquire); }

}  // namespace

void install_call_stack_services(const CALL_STACK_SERVICES* installed) {
    g_services.store(installed, std::memory_order_release);
}

CALL_STACK* make_call_stack(const CALL_STACK_FRAME* frames, uint64_t frame_count) {
    if (frame_count > (SIZE_MAX - sizeof(CALL_STACK)) / sizeof(CALL_STACK_FRAME)) return nullptr;
    // The plain heap, so that a stack can be made while the pools are in
    // trouble (crash reports).
    void* block = std::calloc(1, sizeof(CALL_STACK) + frame_count * sizeof(CALL_STACK_FRAME));
    if (!block) return nullptr;
    auto* stack = new (block) CALL_STACK{frame_count, {1}};
    if (frame_count) std::memcpy(stack->frames(), frames, frame_count * sizeof(CALL_STACK_FRAME));
    return stack;
}

void add_call_stack_reference(CALL_STACK* stack) {
    if (stack) stack->reference_count.fetch_add(1, std::memory_order_relaxed);
}

void release_call_stack(CALL_STACK* stack) {
    if (!stack) return;
    if (stack->reference_count.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        stack->~CALL_STACK();
        std::free(stack);
    }
}

__attribute__((noinline)) uint64_t capture_call_stack(CALL_STACK** out, uint64_t skip, uint64_t max_frames) {
    const CALL_STACK_SERVICES* engine = services();
    if (!out || !engine) return 0;
    const uint64_t max = std::min(max_frames, CALL_STACK_MAX_FRAMES);
    CALL_STACK_FRAME frames[CALL_STACK_MAX_FRAMES] = {};
    uint64_t count = 0;
    // One more frame to skip: this function's own.
    if (engine->capture_current_stack(frames, max, skip + 1, &count) != 0) return 0;
    count = std::min(count, max);
    CALL_STACK* stack = make_call_stack(frames, count);
    if (!stack) return 0;
    *out = stack;
    return count;
}

STRING get_call_stack_frame_name(const CALL_STACK_FRAME& frame) {
    const CALL_STACK_SERVICES* engine = services();
    return engine ? engine->frame_function_name(frame) : STRING();
}

uint64_t get_call_stack_frame_line(const CALL_STACK_FRAME& frame) {
    const CALL_STACK_SERVICES* engine = services();
    return engine ? engine->frame_line(frame, nullptr) : 0;
}

uint64_t get_call_stack_frame_count(const CALL_STACK* stack) { return stack ? stack->frame_count : 0; }

STRING get_call_stack_frame_name_at(const CALL_STACK* stack, uint64_t index) {
    if (!stack || index >= stack->frame_count) return STRING();
    return get_call_stack_frame_name(stack->frames()[index]);
}

STRING get_type_name_at_address(uint64_t address) {
    const CALL_STACK_SERVICES* engine = services();
    return engine ? engine->symbol_type_name(address) : STRING();
}

}  // namespace vhcore
