#pragma once
// Bringing the core runtime up and down. The application frame calls
// core_startup on the main thread before anything else of the program runs
// and core_shutdown as its last step. Start-up records the main thread,
// starts the log manager and makes the core singletons (event manager,
// number-text cache, file manager, job system without workers) in that
// order; shutdown deletes them in reverse.
#include <cstdint>
#include <vector>

#include "generic/core/condition_variable.h"
#include "generic/core/singleton.h"
#include "generic/core/string.h"
#include "generic/object/symbol.h"

namespace vhcore {

// Flags of core_startup; the application passes 7.
constexpr uint32_t CORE_FLAG_POOL_REPORTING = 2;
constexpr uint32_t CORE_FLAG_EXCEPTION_HANDLING = 4;
constexpr uint32_t CORE_FLAGS_APPLICATION = 7;

// True when the core runs afterwards (a second call only answers true). A
// failed start leaves the core stopped, so it can be tried again.
bool core_startup(uint32_t flags);
// Does nothing when the core is not running.
void core_shutdown();
// 0 while the core is not running, else the flags it was started with.
uint32_t get_core_flags();
// Nested registrations of the main thread.
int32_t get_main_thread_count();

class POOL_REPORTER;

// The pool reporters; reporting is on while the count is positive.
class POOL_REPORTER_MANAGER : public AUTOMATIC_SINGLETON<POOL_REPORTER_MANAGER> {
public:
    virtual ~POOL_REPORTER_MANAGER() = default;

    void add_reporter(POOL_REPORTER* reporter);
    void clear_reporters();
    size_t get_reporter_count() const;

    int64_t initialisation_count = 0;

private:
    mutable CRITICAL_SECTION lock_;
    std::vector<POOL_REPORTER*> reporters_;  // not owned
};
POOL_REPORTER_MANAGER& get_pool_reporter_manager();

// "Version %d.%d.%d-%s" of the running system, for crash reports.
STRING format_os_version(STRING& out);

// The boolean setting that makes the application quit right after its
// start-up ('quas').
SYMBOL quit_after_startup_symbol();

}  // namespace vhcore
