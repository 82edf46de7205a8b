#include "generic/application/application_thread.h"

#include "generic/application/application.h"
#include "generic/application/main_loop.h"
#include "generic/application/settings_manager.h"
#include "generic/core/clock.h"
#include "generic/files/linked_list_file.h"
#include "generic/startup/core_startup.h"

namespace vhapplication {

std::atomic<int64_t> application_start_ticks{0};
std::atomic<int64_t> application_last_ticks{0};

namespace {

std::atomic<bool> thread_running{false};
std::atomic<uint64_t> g_thread_id{0};
std::atomic<APPLICATION_THREAD*> the_thread{nullptr};

// File linked lists belong to the program's logic thread, which is the
// application thread once it runs.
[[maybe_unused]] const bool g_llist_thread_test_installed = [] {
    vhcore::set_file_llist_thread_test(&is_main_thread);
    return true;
}();

}  // namespace

vhcore::AUTO_RESET_EVENT& application_wake_event() {
    static vhcore::AUTO_RESET_EVENT& event = [] () -> vhcore::AUTO_RESET_EVENT& {
        static vhcore::AUTO_RESET_EVENT made;
        return vhcore::create_auto_reset_event(made);
    }();
    return event;
}

APPLICATION_THREAD::APPLICATION_THREAD() : vhcore::THREAD(vhcore::default_thread_stack_size, "Application") {}

void APPLICATION_THREAD::startup_thread() {
    g_thread_id.store(vhcore::get_current_thread_id());
    thread_running.store(true);
    if (APPLICATION* application = APPLICATION::get_instance_pointer()) application->startup_application_thread();
    if (vhcore::EVENT_MANAGER* events = vhcore::EVENT_MANAGER::get_instance_pointer())
        events->register_thread_waker([] { vhcore::signal_event(application_wake_event()); });
    if (read_bool_setting(vhcore::quit_after_startup_symbol(), false)) set_quit(true);
}

int32_t APPLICATION_THREAD::run() {
    startup_thread();
    APPLICATION* application = APPLICATION::get_instance_pointer();
    while (!quit()) {
        if (!application) {
            set_quit(true);
            break;
        }
        const int64_t now = vhcore::get_tick_count();
        UPDATE_INFO info;
        info.seconds_since_start = vhcore::ticks_to_seconds(now - application_start_ticks.load());
        info.seconds_since_last_update =
            static_cast<float>(vhcore::ticks_to_seconds(now - application_last_ticks.exchange(now)));
        const APPLICATION::MAIN_LOOP_RET result = application->main_loop(info);
        set_quit(result.quit);
        application->update_updatables();
        if (result.wait_milliseconds > 0 && !result.quit)
            vhcore::wait_for_event(application_wake_event(), static_cast<uint32_t>(result.wait_milliseconds));
    }
    if (application) application->shutdown_application_thread();
    thread_running.store(false);
    // The main thread may be sleeping between its iterations.
    vhguiapp::APPLICATION_LOOP::wake_main_thread();
    return 0;
}

void APPLICATION_THREAD::wait_until_ended() {
    if (!has_handle_) return;
    pthread_join(thread_handle_, nullptr);
    has_handle_ = false;  // nothing left to let go of
}

APPLICATION_THREAD& get_application_thread() {
    APPLICATION_THREAD* thread = the_thread.load();
    if (thread) return *thread;
    static std::mutex creation;
    std::lock_guard<std::mutex> held(creation);
    thread = the_thread.load();
    if (!thread) {
        thread = new APPLICATION_THREAD();
        the_thread.store(thread);
    }
    return *thread;
}

APPLICATION_THREAD& renew_application_thread() {
    APPLICATION_THREAD& current = get_application_thread();
    const int32_t state = current.state();
    if (state == vhcore::THREAD_STATE_NEW) return current;
    if (state == vhcore::THREAD_STATE_STARTING || state == vhcore::THREAD_STATE_RUNNING) return current;
    current.wait_until_ended();
    APPLICATION_THREAD* fresh = new APPLICATION_THREAD();
    the_thread.store(fresh);
    delete &current;
    return *fresh;
}

bool is_application_thread_running() { return thread_running.load(); }

uint64_t application_thread_id() { return g_thread_id.load(); }

bool is_main_thread() {
    if (thread_running.load()) return vhcore::get_current_thread_id() == g_thread_id.load();
    return vhcore::is_main_thread();
}

bool read_bool_setting(vhcore::SYMBOL key, bool default_value) {
    SETTINGS_MANAGER* settings = SETTINGS_MANAGER::get_instance_pointer();
    return settings ? settings->get_bool_or_default(key, default_value, false) : default_value;
}

}  // namespace vhapplication
