#pragma once
// Events: components post reference-counted EVENTs to the EVENT_MANAGER, which
// copies each into the queue of every thread it knows (at most three). Each
// thread dispatches its own queue, so a handler is always called on the
// thread it registered on, never on the posting thread.
//
// Also the auto-reset event objects that threads signal each other with.
#include <condition_variable>
#include <cstdint>
#include <atomic>
#include <functional>
#include <mutex>

#include "generic/core/reference_counted.h"
#include "generic/core/singleton.h"
#include "generic/dates/four_char_code.h"

namespace vhcore {

class EVENT : public REFERENCE_COUNTED<EVENT> {
public:
    explicit EVENT(uint32_t event_id) : event_id_(event_id) {}
    ~EVENT() override = default;

    uint32_t event_id() const { return event_id_; }

private:
    uint32_t event_id_;
};

class EVENT_HANDLER {
public:
    // Does not unregister: every handler removes its own registrations in its
    // destructor before it goes away.
    virtual ~EVENT_HANDLER() = default;
    virtual void handle_event(const REFERENCE_COUNTER<EVENT>& event) = 0;
};

class EVENT_MANAGER : public MANUAL_SINGLETON<EVENT_MANAGER> {
public:
    static constexpr int32_t MAXIMUM_THREAD_QUEUES = 3;
    // Given to remove_handler: every id.
    static constexpr uint32_t ALL_EVENT_IDS = NULL_FOUR_CHAR_CODE;

    struct THREAD_QUEUE;

    EVENT_MANAGER();
    virtual ~EVENT_MANAGER();
    EVENT_MANAGER(const EVENT_MANAGER&) = delete;
    EVENT_MANAGER& operator=(const EVENT_MANAGER&) = delete;

    // Queues the event on every thread's queue and wakes each; null: nothing.
    void post_event(const REFERENCE_COUNTER<EVENT>& event);
    void post_event_id(uint32_t event_id);

    // Thread ids are those of get_current_thread_id. A handler is kept once
    // per id and thread however often it is added.
    void add_handler(EVENT_HANDLER* handler, uint32_t event_id, uint64_t thread_id);
    void add_handler_for_ids(EVENT_HANDLER* handler, int32_t count, const uint32_t* event_ids, uint64_t thread_id);
    // event_id ALL_EVENT_IDS: every id; thread_id 0: every thread. True when a
    // registration was found. Removing during the thread's own dispatch takes
    // effect at once for the rest of the pass.
    bool remove_handler(EVENT_HANDLER* handler, uint32_t event_id, uint64_t thread_id);
    // True only when every id was found (true for count 0).
    bool remove_handler_for_ids(EVENT_HANDLER* handler, int32_t count, const uint32_t* event_ids,
                                uint64_t thread_id);

    // One dispatch pass over the calling thread's queue.
    void process_events();
    // Called (under the queue's lock) after an event is queued for the
    // calling thread; must not post events.
    void register_thread_waker(std::function<void()> waker);

    // Drops the calling thread's queue: its events, handlers and waker. Done
    // by itself when a thread that uses the manager ends, so its slot can be
    // claimed again.
    void release_thread_queue();

    // Number of threads holding a queue (for diagnostics and tests).
    int32_t thread_queue_count() const;

private:
    friend struct EVENT_QUEUE_RELEASER;
    THREAD_QUEUE* find_queue(uint64_t thread_id) const;
    THREAD_QUEUE* find_or_claim_queue(uint64_t thread_id);
    bool remove_from_queue(THREAD_QUEUE& queue, EVENT_HANDLER* handler, uint32_t event_id);
    int32_t last_queue_index() const;

    void arm_queue_release();

    THREAD_QUEUE* queues_[MAXIMUM_THREAD_QUEUES];
    std::atomic<int32_t> last_index_{-1};
    std::mutex claim_mutex_;
};

// ---- auto-reset events

// Time-out of wait_for_event that never ends.
constexpr uint32_t infinite_wait = 0xFFFFFFFFu;

// Signalled, it releases one waiter and resets itself. Usable only after
// create_auto_reset_event.
struct AUTO_RESET_EVENT {
    std::mutex mutex;
    std::condition_variable signalled_condition;
    bool signalled = false;
    bool created = false;
};

AUTO_RESET_EVENT& create_auto_reset_event(AUTO_RESET_EVENT& event);
// True when the event was signalled (and it is reset again), false on
// time-out or when the event was never created.
bool wait_for_event(AUTO_RESET_EVENT& event, uint32_t milliseconds);
// Non-zero on success (0 for an event never created).
int32_t signal_event(AUTO_RESET_EVENT& event);
int32_t reset_event(AUTO_RESET_EVENT& event);

}  // namespace vhcore
