#include "generic/startup/core_startup.h"

#include <atomic>
#include <mutex>

#include "generic/core/string_cache.h"
#include "generic/core/thread.h"
#include "generic/core/unicode.h"
#include "generic/dates/four_char_code.h"
#include "generic/diagnostics/exception_handler.h"
#include "generic/files/file_manager.h"
#include "generic/logging/log_manager.h"
#include "generic/system/system_information.h"
#include "generic/threads/event.h"
#include "generic/threads/job_system.h"

namespace vhcore {

namespace {

std::atomic<uint32_t> g_core_flags{0};
std::atomic<int32_t> g_main_thread_count{0};

struct SHARED_SYMBOL {
    const char* name;
    FOUR_CHAR_CODE code;
};

// Property and element names shared by the XML and typed-value text forms,
// and the start-up setting; interned with their codes before the core starts.
constexpr SHARED_SYMBOL SHARED_SYMBOLS[] = {
    {"quit_after_startup", make_four_char_code("quas")}, {"attributes", make_four_char_code("atrs")},
    {"elements", make_four_char_code("elem")}, {"id", make_four_char_code("id  ")},
    {"items", make_four_char_code("itms")}, {"name", make_four_char_code("name")},
    {"display_name", make_four_char_code("dnam")}, {"path", make_four_char_code("path")},
    {"statvalue", make_four_char_code("stt ")}, {"text", make_four_char_code("text")},
    {"type", make_four_char_code("type")}, {"value", make_four_char_code("valu")},
    {"max_value", make_four_char_code("maxv")}, {"default_value", make_four_char_code("dfvl")},
    {"file", make_four_char_code("file")}, {"description", make_four_char_code("desc")},
    {"enabled", make_four_char_code("enab")},
};

bool intern_shared_symbols() {
    for (const SHARED_SYMBOL& s : SHARED_SYMBOLS) SYMBOL::intern_with_code(s.name, s.code);
    return true;
}

[[maybe_unused]] const bool g_shared_symbols_interned = intern_shared_symbols();

void register_main_thread() {
    if (g_main_thread_count.load() != 0) {
        g_main_thread_count.fetch_add(1);
        return;
    }
    name_main_thread();
    g_main_thread_count.store(1);
}

void unregister_main_thread() {
    if (g_main_thread_count.load() != 0) g_main_thread_count.fetch_sub(1);
}

}  // namespace

bool core_startup(uint32_t flags) {
    uint32_t expected = 0;
    if (!g_core_flags.compare_exchange_strong(expected, flags)) return true;
    // Every system this runs on is new enough: no version is refused.

    register_main_thread();
    log_manager_start_nested();
    if (!EVENT_MANAGER::exists()) EVENT_MANAGER::create_instance();
    if (!STRING_CACHE_NUMBERS::exists()) STRING_CACHE_NUMBERS::create_instance();
    if (!FILE_MANAGER::exists()) FILE_MANAGER::create_instance();
    // The manager counts nested initialisations itself; a failed first one
    // leaves it without items.
    if (FILE_MANAGER::get_instance_pointer()->initialise(true) != 0) {
        // Undo this call's counts so that a later start begins afresh
        // instead of answering true for a core that never came up.
        log_manager_stop_nested();
        unregister_main_thread();
        g_core_flags.store(0);
        return false;
    }
    if (!JOB_SYSTEM::exists()) JOB_SYSTEM::create_instance();
    init_text_services();
    if (flags & CORE_FLAG_POOL_REPORTING) ++get_pool_reporter_manager().initialisation_count;
    if (flags & CORE_FLAG_EXCEPTION_HANDLING) set_exception_handling_enabled(true);
    return true;
}

void core_shutdown() {
    if (g_core_flags.load() == 0) return;
    shutdown_exception_handling();
    if (POOL_REPORTER_MANAGER::exists()) {
        POOL_REPORTER_MANAGER& reporters = get_pool_reporter_manager();
        if (reporters.initialisation_count != 0 && --reporters.initialisation_count == 0) reporters.clear_reporters();
    }
    shutdown_text_services();
    JOB_SYSTEM::destroy_instance();
    // Drops this start's initialisation; the manager goes either way.
    FILE_MANAGER::shutdown_instance();
    FILE_MANAGER::destroy_instance();
    STRING_CACHE_NUMBERS::destroy_instance();
    EVENT_MANAGER::destroy_instance();
    log_manager_stop_nested();
    unregister_main_thread();
    g_core_flags.store(0);
}

uint32_t get_core_flags() { return g_core_flags.load(); }

int32_t get_main_thread_count() { return g_main_thread_count.load(); }

void POOL_REPORTER_MANAGER::add_reporter(POOL_REPORTER* reporter) {
    std::lock_guard<CRITICAL_SECTION> lock(lock_);
    reporters_.push_back(reporter);
}

void POOL_REPORTER_MANAGER::clear_reporters() {
    std::lock_guard<CRITICAL_SECTION> lock(lock_);
    reporters_.clear();
}

size_t POOL_REPORTER_MANAGER::get_reporter_count() const {
    std::lock_guard<CRITICAL_SECTION> lock(lock_);
    return reporters_.size();
}

POOL_REPORTER_MANAGER& get_pool_reporter_manager() { return POOL_REPORTER_MANAGER::get_instance(); }

STRING format_os_version(STRING& out) {
    out = format_os_version_text(get_os_version());
    return out;
}

SYMBOL quit_after_startup_symbol() {
    static const SYMBOL symbol = SYMBOL::intern_with_code("quit_after_startup", make_four_char_code("quas"));
    return symbol;
}

}  // namespace vhcore
