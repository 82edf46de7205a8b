#pragma once
// vhcore::THREAD: the one way the system starts a thread of its own. A subclass
// supplies do_work (and optionally the start and end hooks); the base runs it
// on a new OS thread, names it, keeps its state and exit code, and publishes
// the object in a thread-local slot that the log reads.
#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <mutex>

#include "generic/core/result.h"
#include "generic/core/string.h"

namespace vhcore {

// Second base of THREAD; carries nothing threads use.
class INITIALISABLE_CLASS {};

enum THREAD_STATE : int32_t {
    THREAD_STATE_NEW = 0,
    THREAD_STATE_STARTING = 1,
    THREAD_STATE_RUNNING = 2,
    THREAD_STATE_FINISHED = 3,
    THREAD_STATE_FAILED_TO_START = 4,
};

// The stack size every caller asks for; threads get the system's default
// stack, which is larger.
constexpr uint32_t default_thread_stack_size = 0x100000;

// Count of THREAD threads from their start until after on_thread_end (they
// leave it before their state says finished). Changed only atomically by the
// threads themselves; log dispatch reads it unlocked.
extern std::atomic<int32_t> running_thread_count;

class THREAD_BASE {
public:
    THREAD_BASE(uint32_t stack_size, const STRING& name);
    explicit THREAD_BASE(const STRING& name);
    THREAD_BASE(const THREAD_BASE&) = delete;
    THREAD_BASE& operator=(const THREAD_BASE&) = delete;
    virtual ~THREAD_BASE();

    // Answers the previous mask (0 when nothing was changed).
    virtual uint64_t set_affinity_mask(const uint32_t& mask);
    virtual void set_idle_priority(bool idle);
    virtual RESULT do_work() = 0;
    virtual void on_thread_start();
    virtual void on_thread_end();
    virtual void set_as_current();

    const STRING& name() const { return name_; }
    bool auto_delete() const { return auto_delete_; }
    int32_t state() const { return state_.load(); }
    uint32_t stack_size() const { return stack_size_; }
    // Meaningful once state() is THREAD_STATE_FINISHED.
    int32_t exit_code() const { return exit_code_; }

protected:
    int32_t exchange_state(int32_t state) { return state_.exchange(state); }

    STRING name_;
    bool auto_delete_ = false;
    std::atomic<int32_t> state_{THREAD_STATE_NEW};
    uint32_t stack_size_ = default_thread_stack_size;
    int32_t exit_code_ = 0;
};

// The OS layer of a thread (POSIX threads here): id, handle, priority,
// affinity and the wait.
class THREAD_WINDOWS : public THREAD_BASE {
public:
    using THREAD_BASE::THREAD_BASE;
    // Lets the OS thread go; neither waits for it nor stops it.
    ~THREAD_WINDOWS() override;

    uint64_t set_affinity_mask(const uint32_t& mask) override;
    void set_idle_priority(bool idle) override;

    // True when the thread has ended (or was never started), false when the
    // wait failed (for instance a thread waiting for itself). There are no
    // window messages to pump on this platform: the wait is a plain one.
    bool wait_with_message_pump();

    // OS id of the thread (as get_current_thread_id answers on it); 0 until
    // the thread was created.
    uint64_t thread_id() const { return thread_id_; }
    bool has_handle() const { return has_handle_; }

protected:
    uint64_t thread_id_ = 0;
    pthread_t thread_handle_{};
    bool has_handle_ = false;

private:
    std::mutex join_mutex_;
    bool joined_ = false;
};

class THREAD : public THREAD_WINDOWS, public INITIALISABLE_CLASS {
public:
    THREAD(uint32_t stack_size, const STRING& name);
    explicit THREAD(const STRING& name);
    ~THREAD() override;

    // Code 0 when the thread was created, 1 when it was not (state becomes
    // THREAD_STATE_FAILED_TO_START). An auto-delete thread must not be
    // touched by its creator after this call.
    RESULT start();

    void set_as_current() override;

    // The THREAD running on the calling OS thread; null on threads not
    // started through THREAD (the main thread included).
    static THREAD* current_thread();

    // Names the calling OS thread for debuggers and system tools; the OS
    // keeps at most 15 bytes (cut at a character boundary). An empty name
    // leaves the thread unnamed.
    static void set_thread_name(const STRING& name);

private:
    static void* thread_procedure(void* argument);
};

// Deletes itself once its body has returned.
class AUTO_DELETE_THREAD : public THREAD {
public:
    AUTO_DELETE_THREAD(uint32_t stack_size, const STRING& name);
    explicit AUTO_DELETE_THREAD(const STRING& name);
};

// Id of the calling OS thread (never 0); tags and compares threads.
uint64_t get_current_thread_id();

// Sleeps the count divided by 1000, truncated, in milliseconds (999 -> 0,
// 2500 -> 2); 0 only yields. A negative count sleeps 0.
void sleep_microseconds(const int64_t& microseconds);

// The main thread is not a THREAD: its slot stays null and the log shows its
// entries as "Main Thread". Its id is recorded when the program is loaded;
// name_main_thread, called at start-up, records the caller as the main thread.
uint64_t main_thread_id();
bool is_main_thread();
void name_main_thread();

}  // namespace vhcore
