#pragma once
// The process-wide symbol engine: captures call stacks as code addresses and
// names their frames from the program's debug information. Inlined calls
// are frames of their own. Every look-up is serialised by the engine's lock.
// A static initialiser installs the engine as the call-stack services of
// generic/core/call_stack.h.
#include <cstdint>
#include <mutex>

#include "generic/core/call_stack.h"
#include "generic/core/string.h"

namespace vhcore {

class SYMBOL_ENGINE {
public:
    SYMBOL_ENGINE();
    ~SYMBOL_ENGINE();
    SYMBOL_ENGINE(const SYMBOL_ENGINE&) = delete;
    SYMBOL_ENGINE& operator=(const SYMBOL_ENGINE&) = delete;

    bool is_ready() const { return ready_; }

    // Frames of the calling thread; skip counts from the caller of this
    // function. Status 0 when at least one frame was stored, else 1.
    uint32_t capture_current_stack(CALL_STACK_FRAME* frames, uint64_t max_frames, uint64_t skip, uint64_t& count);
    // Walks the calling thread's stack. With a signal context (the
    // ucontext_t of a SA_SIGINFO handler) the walk starts at the
    // interrupted instruction; without one it starts at the caller of this
    // function. Answers the number of frames stored.
    uint64_t walk_stack(const void* signal_context, CALL_STACK_FRAME* frames, uint64_t max_frames, uint64_t skip);
    // The crash handler's capture: a new stack in *out, at most
    // min(max_frames, 256) frames; 0 without a context or when not ready.
    uint64_t capture_stack_from_context(const void* signal_context, CALL_STACK** out, uint64_t max_frames);

    STRING get_frame_function_name(const CALL_STACK_FRAME& frame);
    // The line, and the source file into *file when it is given; 0 and
    // empty when unknown.
    uint64_t get_frame_line(const CALL_STACK_FRAME& frame, STRING* file);
    STRING get_symbol_type_name(uint64_t address);

private:
    std::recursive_mutex lock_;
    bool ready_ = false;
};

// Made on first use (thread-safe), destroyed at process exit.
SYMBOL_ENGINE& get_symbol_engine();

// Prefix of the names of inlined frames.
const STRING& inline_frame_prefix();

}  // namespace vhcore
