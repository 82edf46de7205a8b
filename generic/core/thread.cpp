#include "generic/core/thread.h"

#include <sched.h>

#include <chrono>
#include <condition_variable>
#include <thread>

#include "generic/core/string_cache.h"

namespace vhcore {

std::atomic<int32_t> running_thread_count{0};

namespace {

thread_local THREAD* current_thread_slot = nullptr;

// The program is loaded on its main thread.
const uint64_t loaded_on_thread_id = get_current_thread_id();
std::atomic<uint64_t> main_thread_id_value{loaded_on_thread_id};

// Lives on the creator's stack until the new thread has published its id
// and handle, so start never reads the object after the thread could have
// deleted itself.
struct START_HANDSHAKE {
    THREAD* thread = nullptr;
    std::mutex mutex;
    std::condition_variable published;
    bool done = false;
};

}  // namespace

// ---- THREAD_BASE

THREAD_BASE::THREAD_BASE(uint32_t stack_size, const STRING& name) : name_(name), stack_size_(stack_size) {}

THREAD_BASE::THREAD_BASE(const STRING& name) : name_(name) {}

THREAD_BASE::~THREAD_BASE() = default;

uint64_t THREAD_BASE::set_affinity_mask(const uint32_t&) { return 0; }
void THREAD_BASE::set_idle_priority(bool) {}
void THREAD_BASE::on_thread_start() {}
void THREAD_BASE::on_thread_end() {}
void THREAD_BASE::set_as_current() {}

// ---- THREAD_WINDOWS

THREAD_WINDOWS::~THREAD_WINDOWS() {
    std::lock_guard<std::mutex> lock(join_mutex_);
    if (has_handle_ && !joined_) pthread_detach(thread_handle_);
}

// Priority and affinity go through the kernel's thread id, so they never
// wait for a waiter that is joining the thread.
uint64_t THREAD_WINDOWS::set_affinity_mask(const uint32_t& mask) {
    if (thread_id_ == 0 || state() == THREAD_STATE_FINISHED) return 0;
    const pid_t tid = static_cast<pid_t>(thread_id_);
    cpu_set_t previous;
    CPU_ZERO(&previous);
    if (sched_getaffinity(tid, sizeof previous, &previous) != 0) return 0;
    cpu_set_t wanted;
    CPU_ZERO(&wanted);
    for (int cpu = 0; cpu < 32; ++cpu)
        if (mask & (1u << cpu)) CPU_SET(cpu, &wanted);
    if (sched_setaffinity(tid, sizeof wanted, &wanted) != 0) return 0;
    uint64_t answer = 0;
    for (int cpu = 0; cpu < 64; ++cpu)
        if (CPU_ISSET(cpu, &previous)) answer |= uint64_t{1} << cpu;
    return answer;
}

void THREAD_WINDOWS::set_idle_priority(bool idle) {
    if (thread_id_ == 0 || !has_handle_ || state() == THREAD_STATE_FINISHED) return;
    sched_param parameters{};
    parameters.sched_priority = 0;
    sched_setscheduler(static_cast<pid_t>(thread_id_), idle ? SCHED_IDLE : SCHED_OTHER, &parameters);
}

bool THREAD_WINDOWS::wait_with_message_pump() {
    if (thread_id_ == 0) return true;
    if (thread_id_ == get_current_thread_id()) return false;  // would never end
    // A finished body does not mean a finished thread: its thread-exit
    // clean-up may still be running, so join whenever there is a handle.
    // Only waiters and the destructor take this lock, never the thread itself.
    std::lock_guard<std::mutex> lock(join_mutex_);
    if (joined_) return true;
    if (!has_handle_ || pthread_join(thread_handle_, nullptr) != 0) return false;
    joined_ = true;
    return true;
}

// ---- THREAD

THREAD::THREAD(uint32_t stack_size, const STRING& name) : THREAD_WINDOWS(stack_size, name) {}

THREAD::THREAD(const STRING& name) : THREAD_WINDOWS(name) {}

THREAD::~THREAD() = default;

void THREAD::set_as_current() { current_thread_slot = this; }

THREAD* THREAD::current_thread() { return current_thread_slot; }

RESULT THREAD::start() {
    exchange_state(THREAD_STATE_STARTING);
    START_HANDSHAKE handshake;
    handshake.thread = this;
    // The system's default stack size: bodies were written for at least the
    // 1 MiB callers ask for, and sanitizer builds need more.
    pthread_t handle;
    if (pthread_create(&handle, nullptr, &THREAD::thread_procedure, &handshake) != 0) {
        exchange_state(THREAD_STATE_FAILED_TO_START);
        return RESULT(1);
    }
    std::unique_lock<std::mutex> lock(handshake.mutex);
    handshake.published.wait(lock, [&] { return handshake.done; });
    return RESULT(0);
}

void THREAD::set_thread_name(const STRING& name) {
    if (name.is_empty()) return;
    char text[16];
    int32_t length = name.length() < 15 ? name.length() : 15;
    const char* bytes = name.c_str();
    // Never split a UTF-8 sequence.
    if (length < name.length())
        while (length > 0 && (static_cast<unsigned char>(bytes[length]) & 0xC0) == 0x80) --length;
    for (int32_t i = 0; i < length; ++i) text[i] = bytes[i];
    text[length] = 0;
    pthread_setname_np(pthread_self(), text);
}

void* THREAD::thread_procedure(void* argument) {
    auto* handshake = static_cast<START_HANDSHAKE*>(argument);
    THREAD* self = handshake->thread;
    self->thread_id_ = get_current_thread_id();
    self->thread_handle_ = pthread_self();
    self->has_handle_ = true;
    set_thread_name(self->name_);
    // Counted before start returns, so a started thread is always counted.
    running_thread_count.fetch_add(1);
    {
        std::lock_guard<std::mutex> lock(handshake->mutex);
        handshake->done = true;
        handshake->published.notify_one();
    }  // the handshake is gone from here on

    self->set_as_current();
    self->on_thread_start();
    self->exchange_state(THREAD_STATE_RUNNING);
    self->exit_code_ = self->do_work().code;
    self->on_thread_end();
    running_thread_count.fetch_sub(1);

    // Everything needed is read before the state says finished: the owner may
    // delete the object as soon as it sees that.
    const int32_t exit_code = self->exit_code_;
    const bool auto_delete = self->auto_delete_;
    current_thread_slot = nullptr;
    self->exchange_state(THREAD_STATE_FINISHED);
    if (auto_delete) delete self;
    return reinterpret_cast<void*>(static_cast<intptr_t>(exit_code));
}

// ---- AUTO_DELETE_THREAD

AUTO_DELETE_THREAD::AUTO_DELETE_THREAD(uint32_t stack_size, const STRING& name) : THREAD(stack_size, name) {
    auto_delete_ = true;
}

AUTO_DELETE_THREAD::AUTO_DELETE_THREAD(const STRING& name) : THREAD(name) { auto_delete_ = true; }

// ---- free functions

uint64_t get_current_thread_id() { return current_thread_id(); }

void sleep_microseconds(const int64_t& microseconds) {
    const int64_t milliseconds = microseconds / 1000;
    if (milliseconds <= 0) {
        sched_yield();
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

uint64_t main_thread_id() { return main_thread_id_value.load(); }

bool is_main_thread() { return get_current_thread_id() == main_thread_id(); }

void name_main_thread() {
    // Here the main thread's OS name is the process's name (what ps and top
    // show), so the description "Main Thread" is not handed to the OS; the
    // log shows it for entries with no thread name.
    main_thread_id_value.store(get_current_thread_id());
}

}  // namespace vhcore
