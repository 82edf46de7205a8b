#pragma once
// The application thread ("Application"): runs the application's set-up,
// then one main_loop pass after another, each followed by the updatables,
// sleeping between passes as main_loop asks unless an event arrives for it.
#include <atomic>
#include <cstdint>

#include "generic/core/thread.h"
#include "generic/object/symbol.h"
#include "generic/threads/event.h"

namespace vhapplication {

class APPLICATION_THREAD : public vhcore::THREAD {
public:
    APPLICATION_THREAD();
    ~APPLICATION_THREAD() override = default;

    // The thread's body; answers 0.
    int32_t run();
    vhcore::RESULT do_work() override { return vhcore::RESULT(run()); }

    // Returns once the OS thread is gone, its thread-local clean-up
    // included (that still uses the core services). Only the starter calls
    // it, once the thread was started.
    void wait_until_ended();

    bool quit() const { return quit_.load() != 0; }
    void set_quit(bool quit) { quit_.exchange(quit ? 1 : 0); }

private:
    void startup_thread();
    std::atomic<uint8_t> quit_{0};
};

// The process-wide application thread, made on first use and kept. A new one
// replaces it only when the old one has finished (a program runs it once).
APPLICATION_THREAD& get_application_thread();
APPLICATION_THREAD& renew_application_thread();

// Counter ticks of the application thread's clock; set by start-up.
extern std::atomic<int64_t> application_start_ticks;
extern std::atomic<int64_t> application_last_ticks;

// Signalled by every event queued for the application thread.
vhcore::AUTO_RESET_EVENT& application_wake_event();

bool is_application_thread_running();
uint64_t application_thread_id();

// True on the program's logic thread: the application thread while it runs,
// otherwise the main thread.
bool is_main_thread();

// A boolean setting of the settings manager; the default while there is none.
bool read_bool_setting(vhcore::SYMBOL key, bool default_value);

}  // namespace vhapplication
