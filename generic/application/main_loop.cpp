#include "generic/application/main_loop.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "generic/application/application.h"
#include "generic/application/application_thread.h"
#include "generic/core/clock.h"
#include "generic/files/file_manager.h"
#include "generic/logging/log_hooks.h"
#include "generic/logging/log_manager.h"
#include "generic/logging/native_message_box.h"
#include "generic/memory/allocation.h"
#include "generic/startup/core_startup.h"
#include "generic/system/application_mutex.h"
#include "generic/threads/event.h"

namespace vhguiapp {

namespace {

std::atomic<int32_t> g_exit_code{0};
std::mutex g_termination_lock;
char g_termination_message[APPLICATION_LOOP::termination_message_size] = {};
int64_t g_main_loop_start_ticks = 0;
int64_t g_main_loop_last_ticks = 0;
vhcore::STRING g_application_name;
std::atomic<APPLICATION_FACTORY> g_factory{nullptr};

vhcore::RESULT start_thread(vhapplication::APPLICATION_THREAD& thread) { return thread.start(); }
std::atomic<APPLICATION_LOOP::THREAD_STARTER> g_thread_starter{&start_thread};

vhcore::AUTO_RESET_EVENT& main_wake_event() {
    static vhcore::AUTO_RESET_EVENT& event = [] () -> vhcore::AUTO_RESET_EVENT& {
        static vhcore::AUTO_RESET_EVENT made;
        return vhcore::create_auto_reset_event(made);
    }();
    return event;
}

void exit_request_from_log(int32_t code, const vhcore::STRING& message) {
    if (vhapplication::APPLICATION* application = vhapplication::APPLICATION::get_instance_pointer())
        application->request_exit(code, message);
}

// Never splits a UTF-8 sequence.
size_t cut_length(const char* text, size_t length, size_t limit) {
    if (length <= limit) return length;
    size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return cut;
}

}  // namespace

void install_application_factory(APPLICATION_FACTORY factory) { g_factory.store(factory); }

int32_t APPLICATION_LOOP::exit_code() { return g_exit_code.load(); }

void APPLICATION_LOOP::set_exit_code(int32_t code) { g_exit_code.store(code); }

vhcore::STRING APPLICATION_LOOP::termination_message() {
    std::lock_guard<std::mutex> held(g_termination_lock);
    return vhcore::STRING(g_termination_message);
}

void APPLICATION_LOOP::record_exit(int32_t code, const vhcore::STRING& message) {
    if (code != 0) {
        int32_t expected = 0;
        g_exit_code.compare_exchange_strong(expected, code);
    }
    if (message.is_empty()) return;
    const size_t length = cut_length(message.c_str(), static_cast<size_t>(message.length()),
                                     static_cast<size_t>(termination_message_size - 1));
    std::lock_guard<std::mutex> held(g_termination_lock);
    std::memcpy(g_termination_message, message.c_str(), length);
    g_termination_message[length] = 0;
}

void APPLICATION_LOOP::reset_exit_state() {
    g_exit_code.store(0);
    std::lock_guard<std::mutex> held(g_termination_lock);
    g_termination_message[0] = 0;
}

bool APPLICATION_LOOP::single_instance_only() { return true; }

void APPLICATION_LOOP::wake_main_thread() { vhcore::signal_event(main_wake_event()); }

void APPLICATION_LOOP::set_thread_starter(THREAD_STARTER starter) {
    g_thread_starter.store(starter ? starter : &start_thread);
}

int64_t APPLICATION_LOOP::main_loop_start_ticks() { return g_main_loop_start_ticks; }

vhcore::STRING& APPLICATION_LOOP::get_application_name() {
    if (!g_application_name.is_empty()) return g_application_name;
    vhcore::FILE_MANAGER* files = vhcore::FILE_MANAGER::get_instance_pointer();
    if (files && files->is_initialised()) {
        vhcore::FILE_ITEM_REFERENCE item = files->get_special_item(vhcore::SYMBOL::intern("application_executable"));
        g_application_name = item ? item->get_name() : vhcore::STRING();
    }
    if (g_application_name.is_empty()) g_application_name = vhcore::STRING("VH App Mutex");
    return g_application_name;
}

void APPLICATION_LOOP::set_application_name(const vhcore::STRING& name) { g_application_name = name; }

bool APPLICATION_LOOP::startup() {
    if (!vhcore::core_startup(vhcore::CORE_FLAGS_APPLICATION)) return false;
    g_main_loop_start_ticks = vhcore::get_tick_count();
    g_main_loop_last_ticks = g_main_loop_start_ticks;
    const int64_t application_ticks = vhcore::get_tick_count();
    vhapplication::application_start_ticks.store(application_ticks);
    vhapplication::application_last_ticks.store(application_ticks);

    if (!vhapplication::APPLICATION::exists()) {
        APPLICATION_FACTORY factory = g_factory.load();
        if (factory) vhapplication::APPLICATION::set_application(factory());
    }
    if (vhapplication::APPLICATION::exists() && single_instance_only()) {
        const vhcore::STRING& name = get_application_name();
        vhapplication::APPLICATION_MUTEX& mutex = vhapplication::get_application_mutex();
        mutex.create(name);
        if (!mutex.is_only_instance()) {
            VHCORE_LOG(vhcore::default_log_channel, vhcore::LOG_LEVEL_CRITICAL,
                       "aborting startup because we already detected a running process with name ", name);
            vhcore::log_manager_flush();
            vhcore::exit_process_immediately(static_cast<uint32_t>(-1));
        }
    }
    if (!vhapplication::APPLICATION::exists()) return false;
    vhcore::application_exit_request_hook = &exit_request_from_log;
    return true;
}

void APPLICATION_LOOP::run_main_thread() {
    vhapplication::APPLICATION* application = vhapplication::APPLICATION::get_instance_pointer();
    if (!application) return;
    application->startup();

    if (vhcore::EVENT_MANAGER* events = vhcore::EVENT_MANAGER::get_instance_pointer())
        events->register_thread_waker([] { wake_main_thread(); });
    vhapplication::APPLICATION_THREAD& thread = vhapplication::renew_application_thread();
    thread.set_quit(false);
    if (g_thread_starter.load()(thread).failed()) {
        // Nothing would ever set the quit flag: end instead of looping forever.
        const vhcore::STRING text("The application thread could not be started.");
        VHCORE_LOG(vhcore::default_log_channel, vhcore::LOG_LEVEL_CRITICAL, text);
        application->request_exit(1, text);
    } else {
        while (!thread.quit()) {
            run_one_main_loop_iteration();
            if (thread.quit()) break;
            vhcore::wait_for_event(main_wake_event(), idle_wait_milliseconds);
        }
        // There are no window messages to pump here; the wait is a join, so
        // the thread's own clean-up is over before the core goes down.
        thread.wait_until_ended();
    }
    // Work queued for this thread while the application thread ended.
    run_one_main_loop_iteration();
    application->shutdown();
}

void APPLICATION_LOOP::run_one_main_loop_iteration() {
    vhapplication::APPLICATION* application = vhapplication::APPLICATION::get_instance_pointer();
    if (application) application->process_main_thread_actions();
    vhcore::log_manager_flush();
    const int64_t now = vhcore::get_tick_count();
    vhapplication::UPDATE_INFO info;
    info.seconds_since_start = vhcore::ticks_to_seconds(now - g_main_loop_start_ticks);
    info.seconds_since_last_update = static_cast<float>(vhcore::ticks_to_seconds(now - g_main_loop_last_ticks));
    g_main_loop_last_ticks = now;
    if (application) application->system_loop(info);
    pump_messages();
}

void APPLICATION_LOOP::shutdown() {
    if (vhcore::application_exit_request_hook == &exit_request_from_log) vhcore::application_exit_request_hook = nullptr;
    vhapplication::APPLICATION::destroy_instance();
    if (single_instance_only()) vhapplication::APPLICATION_MUTEX::destroy_instance();
    vhcore::core_shutdown();
    const vhcore::STRING message = termination_message();
    if (!message.is_empty())
        vhcore::show_message_box(vhcore::STRING("Application Terminated"), message.concatenate(vhcore::STRING("\n\n")));
}

int32_t APPLICATION_LOOP::run_application() {
    if (startup()) {
        run_main_thread();
        shutdown();
    } else {
        // Whatever came up is taken down again.
        vhapplication::APPLICATION::destroy_instance();
        vhcore::core_shutdown();
        set_exit_code(1);
    }
    return exit_code();
}

}  // namespace vhguiapp
