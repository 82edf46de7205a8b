#pragma once
// The application object: where the frame meets the program built on it.
// The frame calls it on two threads: the main thread (startup, system_loop,
// shutdown) and the application thread (startup_application_thread, one
// main_loop per pass, shutdown_application_thread). It owns one action queue
// for each of them and the updatables called after every pass.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "generic/core/singleton.h"
#include "generic/core/string.h"
#include "generic/threads/thread_action.h"

namespace vhapplication {

struct UPDATE_INFO {
    double seconds_since_start = 0.0;
    float seconds_since_last_update = 0.0f;
};

class UPDATABLE {
public:
    virtual ~UPDATABLE() = default;
    virtual void update() = 0;
};

class APPLICATION : public vhcore::MANUAL_SINGLETON<APPLICATION> {
public:
    struct MAIN_LOOP_RET {
        bool quit = false;
        int32_t wait_milliseconds = 0;  // 0 or less: no sleep before the next pass
    };

    APPLICATION();
    // Actions still queued are released without running.
    virtual ~APPLICATION();
    APPLICATION(const APPLICATION&) = delete;
    APPLICATION& operator=(const APPLICATION&) = delete;

    virtual void startup() = 0;
    virtual void shutdown() = 0;
    virtual MAIN_LOOP_RET main_loop(const UPDATE_INFO& info) = 0;
    // Derived versions call this: it dispatches the calling thread's events.
    virtual void system_loop(const UPDATE_INFO& info);
    virtual void startup_application_thread() {}
    virtual void shutdown_application_thread() {}
    virtual void console_interrupt() {}
    // Any thread. Keeps the first non-zero code as the process exit code; a
    // non-empty message (cut to 1,023 bytes) is shown after shutdown.
    virtual void request_exit(int32_t code, const vhcore::STRING& message);

    uint32_t process_main_thread_actions();
    uint32_t process_application_thread_actions();
    vhcore::THREAD_ACTION_QUEUE& main_thread_actions() { return *main_thread_actions_; }
    vhcore::THREAD_ACTION_QUEUE& application_thread_actions() { return *application_thread_actions_; }

    bool exit_requested() const { return exit_requested_.load(); }

    // Makes the object the singleton (null clears it without deleting).
    static void set_application(APPLICATION* application) { set_instance(application); }

    void add_updatable(UPDATABLE* updatable);
    void remove_updatable(UPDATABLE* updatable);
    // Calls every updatable in registration order. An updatable may register
    // or unregister others meanwhile: the pass goes over a snapshot, skipping
    // those removed since it began.
    void update_updatables();
    size_t updatable_count() const;

private:
    std::vector<UPDATABLE*> updatables_;  // not owned
    mutable std::recursive_mutex updatables_lock_;
    std::atomic<bool> exit_requested_{false};
    std::unique_ptr<vhcore::THREAD_ACTION_QUEUE> application_thread_actions_;
    std::unique_ptr<vhcore::THREAD_ACTION_QUEUE> main_thread_actions_;
};

// Registered with the application for its whole life; one made while no
// application exists is never updated.
class AUTO_REGISTER_UPDATABLE : public UPDATABLE {
public:
    AUTO_REGISTER_UPDATABLE();
    ~AUTO_REGISTER_UPDATABLE() override;
    AUTO_REGISTER_UPDATABLE(const AUTO_REGISTER_UPDATABLE&) = delete;
    AUTO_REGISTER_UPDATABLE& operator=(const AUTO_REGISTER_UPDATABLE&) = delete;
};

}  // namespace vhapplication
