#pragma once
// Captured call stacks: code addresses only, turned into function names and
// lines when a text is wanted. The capture and the look-ups are services of
// the symbol engine (diagnostics), which installs them before main runs;
// without it captures find no frames and names are empty.
#include <atomic>
#include <cstdint>

#include "generic/core/string.h"

namespace vhcore {

struct CALL_STACK_FRAME {
    uint64_t address = 0;
    // 0 for the function that holds the code; n > 0 for the n-th call
    // inlined at that address, counted from the innermost.
    uint32_t inline_context = 0;
};

// One heap block: this header, then frame_count frames, outermost last.
// Immutable once made; shared through its atomic count.
struct CALL_STACK {
    uint64_t frame_count;
    std::atomic<int32_t> reference_count;

    const CALL_STACK_FRAME* frames() const { return reinterpret_cast<const CALL_STACK_FRAME*>(this + 1); }
    CALL_STACK_FRAME* frames() { return reinterpret_cast<CALL_STACK_FRAME*>(this + 1); }
};

constexpr uint64_t CALL_STACK_MAX_FRAMES = 256;
constexpr uint64_t LOG_ENTRY_STACK_FRAMES = 57;

// A new stack of the frames with count 1; null when memory cannot be had.
CALL_STACK* make_call_stack(const CALL_STACK_FRAME* frames, uint64_t frame_count);
void add_call_stack_reference(CALL_STACK* stack);
// Drops one reference; the last frees the block. Null does nothing.
void release_call_stack(CALL_STACK* stack);

// Captures the calling thread's stack into a new block in *out (which the
// caller has emptied; an old stack there is not released). With skip 0 the
// caller's own frame comes first; every unit more drops one frame, inlined
// frames included. At most max_frames and never more than 256 frames.
// Answers the count; 0 leaves *out untouched.
uint64_t capture_call_stack(CALL_STACK** out, uint64_t skip, uint64_t max_frames);

// "[Inline Frame] " before the names of inlined frames; empty when unknown.
STRING get_call_stack_frame_name(const CALL_STACK_FRAME& frame);
uint64_t get_call_stack_frame_line(const CALL_STACK_FRAME& frame);
// 0 / empty for a null stack or an index past its end.
uint64_t get_call_stack_frame_count(const CALL_STACK* stack);
STRING get_call_stack_frame_name_at(const CALL_STACK* stack, uint64_t index);
// The name of the symbol that holds the address (typed values print
// pointers by it); empty when unknown.
STRING get_type_name_at_address(uint64_t address);

// The symbol engine's side.
struct CALL_STACK_SERVICES {
    // Status 0 when frames were stored; skip counts from the service's caller.
    uint32_t (*capture_current_stack)(CALL_STACK_FRAME* frames, uint64_t max_frames, uint64_t skip, uint64_t* count);
    STRING (*frame_function_name)(const CALL_STACK_FRAME& frame);
    uint64_t (*frame_line)(const CALL_STACK_FRAME& frame, STRING* file);
    STRING (*symbol_type_name)(uint64_t address);
};
void install_call_stack_services(const CALL_STACK_SERVICES* services);

}  // namespace vhcore
