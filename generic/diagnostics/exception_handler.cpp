#include "generic/diagnostics/exception_handler.h"

#include <ucontext.h>

#include <algorithm>
#include <atomic>
#include <mutex>

#include "generic/core/string_builder.h"
#include "generic/diagnostics/symbol_engine.h"
#include "generic/files/file_item.h"
#include "generic/files/path_item.h"
#include "generic/files/path_text.h"
#include "platform/backtrace/backtrace.h"

namespace vhcore {

namespace {

EXCEPTION_HANDLER* g_installed_handler = nullptr;
bool g_exception_handling_enabled = false;
// The handler the plain filter and report_current_context reach.
std::atomic<EXCEPTION_HANDLER*> g_known_handler{nullptr};
std::atomic<UNHANDLED_EXCEPTION_FILTER> g_filter{nullptr};

// Serialises all crash reporting. Never destroyed: a crash may come during
// the exit.
std::recursive_mutex& crash_lock() {
    static std::recursive_mutex* lock = new std::recursive_mutex;
    return *lock;
}
[[maybe_unused]] const bool g_crash_lock_made = (crash_lock(), true);

void on_fatal_signal(const vhplatform::CRASH_SIGNAL_INFO& info) {
    std::lock_guard<std::recursive_mutex> hold(crash_lock());
    if (UNHANDLED_EXCEPTION_FILTER filter = g_filter.load()) filter(info);
}

void plain_filter(const EXCEPTION_POINTERS& pointers) {
    EXCEPTION_HANDLER* handler = g_known_handler.load();
    if (!handler) return;
    handler->get_platform()->set_exception_pointers(&pointers);
    handler->handle_exception();
}

// The installed handler is about to be deleted: the hooks must not reach it.
void forget_handler(EXCEPTION_HANDLER* handler) {
    EXCEPTION_HANDLER* expected = handler;
    g_known_handler.compare_exchange_strong(expected, nullptr);
}

}  // namespace

EXCEPTION_HANDLER_BASE::~EXCEPTION_HANDLER_BASE() = default;

// ---- the platform part

uint64_t EXCEPTION_HANDLER_POSIX::capture_call_stack(CALL_STACK** out, uint64_t max_frames) {
    if (!has_pointers_ || !pointers_.context || !out) return 0;
    return get_symbol_engine().capture_stack_from_context(pointers_.context, out,
                                                          std::min<uint64_t>(max_frames, CALL_STACK_MAX_FRAMES));
}

bool EXCEPTION_HANDLER_POSIX::write_minidump(FILE_ITEM* folder, const STRING& name) {
    if (!folder) return false;
    const STRING path = join_path(folder->get_path(), name, dump_extension_symbol());
    const std::string system_path = system_call_path(path);
    return vhplatform::write_crash_report(system_path.c_str(), has_pointers_ ? &pointers_ : nullptr);
}

void EXCEPTION_HANDLER_POSIX::set_exception_pointers(const EXCEPTION_POINTERS* pointers) {
    has_pointers_ = pointers != nullptr;
    if (pointers) pointers_ = *pointers;
}

void EXCEPTION_HANDLER_POSIX::install(EXCEPTION_HANDLER* handler, bool keep_existing_filter) {
    g_known_handler.store(handler);
    if (handler && !keep_existing_filter) set_unhandled_exception_filter(&plain_filter);
    // abort and std::terminate reach whatever filter is in place, always.
    install_crash_hooks();
}

__attribute__((noinline)) void EXCEPTION_HANDLER_POSIX::report_current_context() {
    EXCEPTION_HANDLER* handler = g_known_handler.load();
    if (!handler) return;
    std::lock_guard<std::recursive_mutex> hold(crash_lock());
    ucontext_t context;
    if (getcontext(&context) != 0) return;
    EXCEPTION_POINTERS pointers;
    pointers.signal_number = 0;
    pointers.context = &context;
    pointers.program_counter = vhplatform::program_counter_of_signal_context(&context);
    handler->get_platform()->set_exception_pointers(&pointers);
    handler->handle_exception();
}

// ---- the handler

EXCEPTION_HANDLER::EXCEPTION_HANDLER() : platform(new EXCEPTION_HANDLER_POSIX) {}
EXCEPTION_HANDLER::EXCEPTION_HANDLER(EXCEPTION_HANDLER_BASE* platform_part) : platform(platform_part) {}

EXCEPTION_HANDLER::~EXCEPTION_HANDLER() {
    forget_handler(this);
    delete platform;
}

void EXCEPTION_HANDLER::handle_exception() {}

void EXCEPTION_HANDLER::append_time_stamp(const STRING& name, STRING& out) {
    out = name.concatenate(format_dump_time_stamp(current_date_time()));
}

void EXCEPTION_HANDLER::get_call_stack_text(STRING& out, uint64_t max_frames) {
    out = STRING();
    CALL_STACK* stack = nullptr;
    const uint64_t count = capture_call_stack(&stack, max_frames);
    if (count == 0 || !stack) return;
    STRING_BUILDER text = STRING_BUILDER::construct_reserved(1024);
    text.append("Stack:\n");
    for (uint64_t i = 0; i < stack->frame_count; ++i) {
        const STRING frame_name = get_call_stack_frame_name(stack->frames()[i]);
        if (frame_name.is_empty()) continue;
        text.append_string(frame_name);
        text.append_format("(%llu)\n", static_cast<unsigned long long>(get_call_stack_frame_line(stack->frames()[i])));
    }
    release_call_stack(stack);
    out = text.to_string();
}

uint64_t EXCEPTION_HANDLER::capture_call_stack(CALL_STACK** out, uint64_t max_frames) {
    return platform ? platform->capture_call_stack(out, max_frames) : 0;
}

bool EXCEPTION_HANDLER::write_dump(FILE_ITEM* folder, const STRING& name) {
    return platform && platform->write_minidump(folder, name);
}

void EXCEPTION_HANDLER::on_dump_written() {
    if (platform) platform->on_dump_written();
}

// ---- process-wide

STRING format_dump_time_stamp(DATE_TIME local_time) {
    constexpr int64_t MS_PER_DAY = 86400000;
    int64_t day = local_time / MS_PER_DAY;
    int64_t ms = local_time % MS_PER_DAY;
    if (ms < 0) {
        ms += MS_PER_DAY;
        --day;
    }
    int32_t year = 0, month = 0, day_of_month = 0;
    civil_from_day_number(day, year, month, day_of_month);
    const int64_t seconds = ms / 1000;
    return STRING::format(" (%04d.%d.%02d %02d.%02d.%02d)", year, month, day_of_month,
                          static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
                          static_cast<int>(seconds % 60));
}

EXCEPTION_HANDLER* get_exception_handler() { return g_installed_handler; }

void install_exception_handler(EXCEPTION_HANDLER* handler, bool keep_existing_filter) {
    if (!g_exception_handling_enabled) return;
    EXCEPTION_HANDLER* old = g_installed_handler;
    g_installed_handler = handler;
    if (old && old != handler) delete old;
    if (handler && handler->get_platform()) handler->get_platform()->install(handler, keep_existing_filter);
}

void set_exception_handling_enabled(bool enabled) { g_exception_handling_enabled = enabled; }
bool is_exception_handling_enabled() { return g_exception_handling_enabled; }

void shutdown_exception_handling() {
    EXCEPTION_HANDLER* old = g_installed_handler;
    g_installed_handler = nullptr;
    delete old;
    g_exception_handling_enabled = false;
}

UNHANDLED_EXCEPTION_FILTER set_unhandled_exception_filter(UNHANDLED_EXCEPTION_FILTER filter) {
    return g_filter.exchange(filter);
}

void install_crash_hooks() {
    // Ready before any crash: a look-up then only reads what is loaded.
    get_symbol_engine();
    vhplatform::install_crash_signal_handlers(&on_fatal_signal);
}

const STRING& crash_dumps_folder_name() {
    static const STRING name("crash dumps");
    return name;
}
SYMBOL dump_extension_symbol() {
    static const SYMBOL symbol = SYMBOL::intern(".dmp");
    return symbol;
}
SYMBOL gpu_dump_extension_symbol() {
    static const SYMBOL symbol = SYMBOL::intern(".gpudmp");
    return symbol;
}

namespace {
[[maybe_unused]] const bool g_constants_made =
    (crash_dumps_folder_name(), dump_extension_symbol(), gpu_dump_extension_symbol(), true);
}

}  // namespace vhcore
