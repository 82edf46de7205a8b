#pragma once
// Thread actions: work that must run on one particular thread is pushed into
// that thread's THREAD_ACTION_QUEUE by any thread and run later by the owner
// with process_actions.
#include <atomic>
#include <cstdint>
#include <functional>

#include "generic/core/reference_counted.h"
#include "generic/logging/log_manager.h"
#include "generic/threads/event.h"
#include "generic/threads/locked_queue.h"

namespace vhcore {

// "THREAD_ACTION_CHANNEL": registered disabled; per-channel settings enable it.
extern LOG_CHANNEL_DEFINITION thread_action_channel;

class THREAD_ACTION : public REFERENCE_COUNTED<THREAD_ACTION> {
public:
    THREAD_ACTION();
    ~THREAD_ACTION() override = default;

    virtual void run() = 0;

    // Marks the action as dropped without running and signals done_event, so
    // a producer waiting for it is released.
    void cancel();
    bool was_cancelled() const { return cancelled_.load(); }

    // Signalled once the action has run (or was cancelled).
    AUTO_RESET_EVENT done_event;

private:
    std::atomic<bool> cancelled_{false};
};

class THREAD_ACTION_QUEUE : public LOCKED_QUEUE<THREAD_ACTION> {
public:
    THREAD_ACTION_QUEUE() = default;
    // Actions still queued are not run: they are cancelled, which releases
    // anyone waiting on their done_event.
    ~THREAD_ACTION_QUEUE();

    // Queues a copy of the callable; keep the answer to wait on done_event.
    REFERENCE_COUNTER<THREAD_ACTION> add_action(const std::function<void()>& callable);
    // Queues one more reference to the action; null: nothing.
    void add_action(const REFERENCE_COUNTER<THREAD_ACTION>& action);

    // Runs queued actions in order on the calling thread until the queue is
    // empty, including those added meanwhile; answers how many ran. The
    // first call makes the caller the owner.
    uint32_t process_actions();

    void set_enabled(bool enabled) { enabled_.store(enabled); }
    bool is_enabled() const { return enabled_.load(); }
    uint64_t owner_thread_id() const { return owner_thread_id_.load(); }

private:
    void log_added(const THREAD_ACTION* action);

    std::atomic<bool> enabled_{true};
    std::atomic<uint64_t> owner_thread_id_{0};
};

}  // namespace vhcore
