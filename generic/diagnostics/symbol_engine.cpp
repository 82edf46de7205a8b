#include "generic/diagnostics/symbol_engine.h"

#include <algorithm>

#include "platform/backtrace/backtrace.h"

namespace vhcore {

namespace {

// Physical frames read per walk: every one yields at least one frame.
constexpr size_t MAX_PHYSICAL_FRAMES = 512;

__attribute__((noinline)) uint32_t capture_service(CALL_STACK_FRAME* frames, uint64_t max_frames, uint64_t skip,
                                                   uint64_t* count) {
    uint64_t captured = 0;
    // One more frame to skip: this forwarding function.
    const uint32_t status = get_symbol_engine().capture_current_stack(frames, max_frames, skip + 1, captured);
    *count = captured;
    return status;
}

STRING frame_name_service(const CALL_STACK_FRAME& frame) { return get_symbol_engine().get_frame_function_name(frame); }
uint64_t frame_line_service(const CALL_STACK_FRAME& frame, STRING* file) {
    return get_symbol_engine().get_frame_line(frame, file);
}
STRING type_name_service(uint64_t address) { return get_symbol_engine().get_symbol_type_name(address); }

constexpr CALL_STACK_SERVICES SERVICES{&capture_service, &frame_name_service, &frame_line_service, &type_name_service};

[[maybe_unused]] const bool g_services_installed = (install_call_stack_services(&SERVICES), true);

// Level of an inline context for the platform look-up.
uint32_t level_of(const CALL_STACK_FRAME& frame) {
    return frame.inline_context == 0 ? vhplatform::OUTERMOST_FUNCTION : frame.inline_context - 1;
}

}  // namespace

const STRING& inline_frame_prefix() {
    static const STRING prefix("[Inline Frame] ");
    return prefix;
}

SYMBOL_ENGINE& get_symbol_engine() {
    static SYMBOL_ENGINE engine;
    return engine;
}

SYMBOL_ENGINE::SYMBOL_ENGINE() {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    ready_ = vhplatform::backtrace_available();
    inline_frame_prefix();
}

SYMBOL_ENGINE::~SYMBOL_ENGINE() {
    // Whatever runs later in the exit (static destructors that log) finds
    // no engine rather than a destroyed one.
    install_call_stack_services(nullptr);
    std::lock_guard<std::recursive_mutex> hold(lock_);
    ready_ = false;
}

__attribute__((noinline)) uint32_t SYMBOL_ENGINE::capture_current_stack(CALL_STACK_FRAME* frames, uint64_t max_frames,
                                                                        uint64_t skip, uint64_t& count) {
    count = 0;
    if (!ready_) return 1;
    // One more frame to skip: this function.
    count = walk_stack(nullptr, frames, max_frames, skip + 1);
    return count > 0 ? 0 : 1;
}

__attribute__((noinline)) uint64_t SYMBOL_ENGINE::walk_stack(const void* signal_context, CALL_STACK_FRAME* frames,
                                                             uint64_t max_frames, uint64_t skip) {
    if (!ready_ || !frames || max_frames == 0) return 0;
    uint64_t counters[MAX_PHYSICAL_FRAMES];
    const uint64_t total = max_frames + skip;
    size_t physical = 0;
    size_t first = 0;
    {
        std::lock_guard<std::recursive_mutex> hold(lock_);
        // Without a context: one more for this function's own frame. With
        // one, the handler's frames come first and their number is unknown.
        const uint64_t wanted = signal_context ? MAX_PHYSICAL_FRAMES : total + 1;
        physical = vhplatform::capture_program_counters(
            counters, static_cast<size_t>(std::min<uint64_t>(wanted, MAX_PHYSICAL_FRAMES)), 0);
    }
    if (signal_context) {
        // Drop the handler's own frames: the walk starts where the signal
        // interrupted the thread. When that frame is not found the whole
        // stack is kept.
        const uint64_t interrupted = vhplatform::program_counter_of_signal_context(signal_context);
        const uint64_t* at = std::find(counters, counters + physical, interrupted);
        if (at != counters + physical) first = static_cast<size_t>(at - counters);
    } else {
        first = 1;  // this function's own frame
    }

    uint64_t i = 0;  // frames seen, inlined ones included
    for (size_t p = first; p < physical && i < total; ++p) {
        const uint64_t address = counters[p];
        uint32_t functions = 1;
        {
            std::lock_guard<std::recursive_mutex> hold(lock_);
            functions = vhplatform::count_functions_at(address);
        }
        // Inlined calls first, innermost first, then the function that holds them.
        for (uint32_t k = 1; k < functions && i < total; ++k, ++i) {
            if (i >= skip) frames[i - skip] = {address, k};
        }
        if (i >= total) break;
        if (i >= skip) frames[i - skip] = {address, 0};
        ++i;
    }
    return i > skip ? i - skip : 0;
}

uint64_t SYMBOL_ENGINE::capture_stack_from_context(const void* signal_context, CALL_STACK** out,
                                                   uint64_t max_frames) {
    if (!signal_context || !out || !ready_) return 0;
    CALL_STACK_FRAME frames[CALL_STACK_MAX_FRAMES] = {};
    const uint64_t count =
        walk_stack(signal_context, frames, std::min<uint64_t>(max_frames, CALL_STACK_MAX_FRAMES), 0);
    if (count == 0) return 0;
    CALL_STACK* stack = make_call_stack(frames, count);
    if (!stack) return 0;
    *out = stack;
    return count;
}

STRING SYMBOL_ENGINE::get_frame_function_name(const CALL_STACK_FRAME& frame) {
    if (!ready_) return STRING();
    vhplatform::SOURCE_POSITION position;
    {
        std::lock_guard<std::recursive_mutex> hold(lock_);
        if (!vhplatform::describe_function_at(frame.address, level_of(frame), position)) return STRING();
    }
    if (position.function.empty()) return STRING();
    STRING name(position.function);
    return frame.inline_context ? inline_frame_prefix().concatenate(name) : name;
}

uint64_t SYMBOL_ENGINE::get_frame_line(const CALL_STACK_FRAME& frame, STRING* file) {
    if (file) file->clear();
    if (!ready_) return 0;
    vhplatform::SOURCE_POSITION position;
    {
        std::lock_guard<std::recursive_mutex> hold(lock_);
        if (!vhplatform::describe_function_at(frame.address, level_of(frame), position)) return 0;
    }
    if (file) *file = STRING(position.file);
    return position.line;
}

STRING SYMBOL_ENGINE::get_symbol_type_name(uint64_t address) {
    if (!ready_) return STRING();
    std::lock_guard<std::recursive_mutex> hold(lock_);
    return STRING(vhplatform::symbol_name_at(address));
}

}  // namespace vhcore
