#pragma once
// The program's spine on the main thread: start-up of the core and of the
// application object, the single-instance check, the main loop while the
// application thread runs, and shutdown in reverse order. Also keeps the
// process exit code and the termination message left by request_exit.
#include <atomic>
#include <cstdint>

#include "generic/core/result.h"
#include "generic/core/string.h"

namespace vhapplication {
class APPLICATION;
class APPLICATION_THREAD;
}  // namespace vhapplication

namespace vhguiapp {

// The program's own application object (the editor installs its factory).
using APPLICATION_FACTORY = vhapplication::APPLICATION* (*)();
void install_application_factory(APPLICATION_FACTORY factory);

class APPLICATION_LOOP {
public:
    static constexpr int32_t termination_message_size = 1024;
    // How long the main thread sleeps between iterations at most when
    // nothing wakes it; there are no windows whose messages would.
    static constexpr uint32_t idle_wait_milliseconds = 16;

    APPLICATION_LOOP() = delete;

    // Start-up, main-thread body and shutdown; exit code 1 when start-up
    // fails. Answers the exit code.
    static int32_t run_application();
    static bool startup();
    static void run_main_thread();
    static void run_one_main_loop_iteration();
    // No window messages on this platform: nothing to dispatch.
    static void pump_messages() {}
    static void shutdown();

    // Filled on first use: the program file's name, else "VH App Mutex".
    static vhcore::STRING& get_application_name();
    static void set_application_name(const vhcore::STRING& name);

    static int32_t exit_code();
    static void set_exit_code(int32_t code);
    // The text left by request_exit (at most 1,023 bytes).
    static vhcore::STRING termination_message();
    // request_exit's bookkeeping; any thread.
    static void record_exit(int32_t code, const vhcore::STRING& message);
    // Forgets the exit code and message (a new run in the same process).
    static void reset_exit_state();

    static bool single_instance_only();

    // Ends the main thread's sleep between iterations.
    static void wake_main_thread();

    // How the application thread is started (a test replaces it to see a
    // failed start).
    using THREAD_STARTER = vhcore::RESULT (*)(vhapplication::APPLICATION_THREAD& thread);
    static void set_thread_starter(THREAD_STARTER starter);

    static int64_t main_loop_start_ticks();
};

}  // namespace vhguiapp
