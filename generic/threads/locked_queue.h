#pragma once
// vhcore::LOCKED_QUEUE: a locked first-in first-out queue of references to
// reference-counted objects. Consumers that block sleep on not_empty; the
// stop flag asks them to leave.
#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <utility>

#include "generic/core/condition_variable.h"
#include "generic/core/reference_counted.h"
#include "generic/memory/stl_allocator.h"

namespace vhcore {

template <class T>
class LOCKED_QUEUE {
public:
    using REFERENCE = REFERENCE_COUNTER<T>;

    LOCKED_QUEUE() { initialise_condition_variable(not_empty_); }
    LOCKED_QUEUE(const LOCKED_QUEUE&) = delete;
    LOCKED_QUEUE& operator=(const LOCKED_QUEUE&) = delete;

    // The queue takes the reference over; the caller's becomes null.
    void push(REFERENCE&& item) {
        std::lock_guard<CRITICAL_SECTION> held(lock_);
        items_.push_back(std::move(item));
    }
    // Also wakes one sleeper of not_empty.
    void push_and_wake(REFERENCE&& item) {
        std::lock_guard<CRITICAL_SECTION> held(lock_);
        items_.push_back(std::move(item));
        not_empty_.notify_one();
    }
    // False when empty; otherwise the front reference replaces `out`.
    bool try_pop(REFERENCE& out) {
        REFERENCE previous;
        std::lock_guard<CRITICAL_SECTION> held(lock_);
        if (items_.empty()) return false;
        previous.swap_with(out);
        out.swap_with(items_.front());
        items_.pop_front();
        return true;
    }
    // For a blocking consumer: takes the front reference, sleeping once on
    // not_empty when the queue is empty and no stop was asked. False when
    // there was still nothing to take.
    bool pop_or_sleep(REFERENCE& out) {
        REFERENCE previous;
        std::lock_guard<CRITICAL_SECTION> held(lock_);
        if (items_.empty() && !stop_requested()) sleep_on_condition_variable(not_empty_, lock_);
        if (items_.empty()) return false;
        previous.swap_with(out);
        out.swap_with(items_.front());
        items_.pop_front();
        return true;
    }

    int32_t count() const {
        std::lock_guard<CRITICAL_SECTION> held(lock_);
        return static_cast<int32_t>(items_.size());
    }
    bool is_empty() const { return count() == 0; }

    bool stop_requested() const { return stop_.load() != 0; }
    // Answers the previous value.
    bool exchange_stop(bool stop) { return stop_.exchange(stop ? 1 : 0) != 0; }
    // Wakes every sleeper of not_empty (under the lock, so none misses it).
    void wake_all() {
        std::lock_guard<CRITICAL_SECTION> held(lock_);
        wake_all_condition_variable(not_empty_);
    }

    CRITICAL_SECTION& lock() const { return lock_; }

private:
    mutable CRITICAL_SECTION lock_;
    CONDITION_VARIABLE not_empty_;
    std::atomic<uint8_t> stop_{0};
    std::deque<REFERENCE, MULTI_THREADED_STL_ALLOCATOR<REFERENCE>> items_;
};

}  // namespace vhcore
