#include "generic/threads/event.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <vector>

#include "generic/core/condition_variable.h"
#include "generic/core/thread.h"
#include "generic/logging/log_manager.h"
#include "generic/memory/stl_allocator.h"

namespace vhcore {

namespace {

using HANDLER_LIST = std::vector<EVENT_HANDLER*, MULTI_THREADED_STL_ALLOCATOR<EVENT_HANDLER*>>;
using HANDLER_MAP = std::map<uint32_t, HANDLER_LIST, std::less<uint32_t>,
                             MULTI_THREADED_STL_ALLOCATOR<std::pair<const uint32_t, HANDLER_LIST>>>;
using EVENT_LIST = std::vector<REFERENCE_COUNTER<EVENT>, MULTI_THREADED_STL_ALLOCATOR<REFERENCE_COUNTER<EVENT>>>;

struct PENDING_REMOVAL {
    uint32_t event_id;
    EVENT_HANDLER* handler;
};
using PENDING_LIST = std::vector<PENDING_REMOVAL, MULTI_THREADED_STL_ALLOCATOR<PENDING_REMOVAL>>;

constexpr size_t reserved_events = 32;
constexpr size_t reserved_handlers = 8;

}  // namespace

struct EVENT_MANAGER::THREAD_QUEUE {
    std::atomic<uint64_t> thread_id{0};  // 0 while unclaimed
    HANDLER_MAP handlers;
    PENDING_LIST pending_removals;
    EVENT_LIST queued_events;
    CRITICAL_SECTION handlers_lock;
    CRITICAL_SECTION dispatch_lock;  // held by the owner for a whole pass
    CRITICAL_SECTION queue_lock;     // queued_events and wake_callback
    std::function<void()> wake_callback;
    bool dispatching = false;
};

// Gives a thread's queue back when the thread ends; otherwise a queue whose
// thread is gone would collect every posted event for the rest of the run.
struct EVENT_QUEUE_RELEASER {
    EVENT_MANAGER* manager = nullptr;
    ~EVENT_QUEUE_RELEASER() {
        if (manager && EVENT_MANAGER::get_instance_pointer() == manager) manager->release_thread_queue();
    }
};

namespace {
thread_local EVENT_QUEUE_RELEASER queue_releaser;
thread_local bool refusal_logged = false;
}  // namespace

EVENT_MANAGER::EVENT_MANAGER() {
    for (THREAD_QUEUE*& queue : queues_) queue = new THREAD_QUEUE;
}

EVENT_MANAGER::~EVENT_MANAGER() {
    for (int32_t i = MAXIMUM_THREAD_QUEUES - 1; i >= 0; --i) delete queues_[i];
}

int32_t EVENT_MANAGER::last_queue_index() const {
    return std::min(last_index_.load(), MAXIMUM_THREAD_QUEUES - 1);
}

EVENT_MANAGER::THREAD_QUEUE* EVENT_MANAGER::find_queue(uint64_t thread_id) const {
    if (thread_id == 0) return nullptr;
    const int32_t last = last_queue_index();
    for (int32_t i = 0; i <= last; ++i)
        if (queues_[i]->thread_id.load() == thread_id) return queues_[i];
    return nullptr;
}

void EVENT_MANAGER::arm_queue_release() { queue_releaser.manager = this; }

EVENT_MANAGER::THREAD_QUEUE* EVENT_MANAGER::find_or_claim_queue(uint64_t thread_id) {
    if (thread_id == 0) return nullptr;
    const bool own = thread_id == get_current_thread_id();
    if (THREAD_QUEUE* queue = find_queue(thread_id)) {
        if (own) arm_queue_release();
        return queue;
    }

    std::lock_guard<std::mutex> claiming(claim_mutex_);
    if (THREAD_QUEUE* queue = find_queue(thread_id)) return queue;
    // A slot given back by a thread that ended, else the next new one. The
    // index only grows under claim_mutex_, after the slot holds its owner.
    THREAD_QUEUE* claimed = nullptr;
    int32_t new_index = -1;
    const int32_t last = last_queue_index();
    for (int32_t i = 0; i <= last && !claimed; ++i)
        if (queues_[i]->thread_id.load() == 0) claimed = queues_[i];
    if (!claimed) {
        if (last_index_.load() >= MAXIMUM_THREAD_QUEUES - 1) {
            if (!refusal_logged) {
                refusal_logged = true;
                VHCORE_LOG(default_log_channel, LOG_LEVEL_HIGH, "event manager: no queue left for thread ",
                           thread_id, ", its handlers will not be called");
            }
            return nullptr;
        }
        new_index = last_index_.load() + 1;
        claimed = queues_[new_index];
    }
    {
        std::lock_guard<CRITICAL_SECTION> held(claimed->queue_lock);
        claimed->queued_events.reserve(reserved_events);
        claimed->thread_id.store(thread_id);
    }
    if (new_index >= 0) last_index_.store(new_index);
    if (own) arm_queue_release();
    return claimed;
}

void EVENT_MANAGER::post_event(const REFERENCE_COUNTER<EVENT>& event) {
    if (!event) return;
    const int32_t last = last_queue_index();
    for (int32_t i = 0; i <= last; ++i) {
        THREAD_QUEUE& queue = *queues_[i];
        std::lock_guard<CRITICAL_SECTION> held(queue.queue_lock);
        if (queue.thread_id.load() == 0) continue;
        queue.queued_events.push_back(event);
        if (queue.wake_callback) queue.wake_callback();
    }
}

void EVENT_MANAGER::post_event_id(uint32_t event_id) { post_event(REFERENCE_COUNTER<EVENT>(new EVENT(event_id))); }

void EVENT_MANAGER::add_handler(EVENT_HANDLER* handler, uint32_t event_id, uint64_t thread_id) {
    if (!handler) return;
    THREAD_QUEUE* queue = find_or_claim_queue(thread_id);
    if (!queue) return;
    std::lock_guard<CRITICAL_SECTION> held(queue->handlers_lock);
    HANDLER_LIST& list = queue->handlers[event_id];
    if (list.empty()) list.reserve(reserved_handlers);
    if (std::find(list.begin(), list.end(), handler) == list.end()) list.push_back(handler);
}

void EVENT_MANAGER::add_handler_for_ids(EVENT_HANDLER* handler, int32_t count, const uint32_t* event_ids,
                                        uint64_t thread_id) {
    for (int32_t i = 0; i < count; ++i) add_handler(handler, event_ids[i], thread_id);
}

bool EVENT_MANAGER::remove_from_queue(THREAD_QUEUE& queue, EVENT_HANDLER* handler, uint32_t event_id) {
    // The owner takes dispatch_lock before handlers_lock; std::lock backs off
    // instead of holding one while blocking on the other.
    std::lock(queue.dispatch_lock, queue.handlers_lock);
    std::lock_guard<CRITICAL_SECTION> dispatch_held(queue.dispatch_lock, std::adopt_lock);
    std::lock_guard<CRITICAL_SECTION> handlers_held(queue.handlers_lock, std::adopt_lock);

    if (event_id != ALL_EVENT_IDS) {
        auto found = queue.handlers.find(event_id);
        if (found == queue.handlers.end()) return false;
        HANDLER_LIST& list = found->second;
        auto position = std::find(list.begin(), list.end(), handler);
        if (position == list.end()) return false;
        if (queue.dispatching)
            queue.pending_removals.push_back({event_id, handler});
        else
            list.erase(position);
        return true;
    }

    size_t holding = 0;
    for (auto& [id, list] : queue.handlers)
        if (std::find(list.begin(), list.end(), handler) != list.end()) ++holding;
    if (!queue.dispatching) {
        for (auto& [id, list] : queue.handlers) list.erase(std::remove(list.begin(), list.end(), handler), list.end());
        return holding > 0;
    }
    if (holding == 0) return false;
    const size_t pending = static_cast<size_t>(
        std::count_if(queue.pending_removals.begin(), queue.pending_removals.end(),
                      [&](const PENDING_REMOVAL& removal) { return removal.handler == handler; }));
    if (pending == holding) return false;
    queue.pending_removals.push_back({ALL_EVENT_IDS, handler});
    return true;
}

bool EVENT_MANAGER::remove_handler(EVENT_HANDLER* handler, uint32_t event_id, uint64_t thread_id) {
    if (!handler) return false;
    if (thread_id != 0) {
        THREAD_QUEUE* queue = find_queue(thread_id);
        return queue && remove_from_queue(*queue, handler, event_id);
    }
    bool any = false;
    const int32_t last = last_queue_index();
    for (int32_t i = 0; i <= last; ++i)
        if (queues_[i]->thread_id.load() != 0 && remove_from_queue(*queues_[i], handler, event_id)) any = true;
    return any;
}

bool EVENT_MANAGER::remove_handler_for_ids(EVENT_HANDLER* handler, int32_t count, const uint32_t* event_ids,
                                           uint64_t thread_id) {
    bool all = true;
    for (int32_t i = 0; i < count; ++i)
        if (!remove_handler(handler, event_ids[i], thread_id)) all = false;
    return all;
}

void EVENT_MANAGER::process_events() {
    THREAD_QUEUE* queue = find_queue(get_current_thread_id());
    if (!queue) return;
    arm_queue_release();

    EVENT_LIST taken;
    {
        std::lock_guard<CRITICAL_SECTION> held(queue->queue_lock);
        taken.swap(queue->queued_events);
        queue->queued_events.reserve(reserved_events);
    }

    {
        std::lock_guard<CRITICAL_SECTION> dispatch_held(queue->dispatch_lock);
        queue->dispatching = true;
        HANDLER_LIST snapshot;
        for (const REFERENCE_COUNTER<EVENT>& event : taken) {
            const uint32_t event_id = event->event_id();
            {
                std::lock_guard<CRITICAL_SECTION> handlers_held(queue->handlers_lock);
                auto found = queue->handlers.find(event_id);
                if (found == queue->handlers.end()) continue;
                snapshot = found->second;
            }
            for (EVENT_HANDLER* handler : snapshot) {
                const bool removed = std::any_of(
                    queue->pending_removals.begin(), queue->pending_removals.end(), [&](const PENDING_REMOVAL& r) {
                        return r.handler == handler && (r.event_id == event_id || r.event_id == ALL_EVENT_IDS);
                    });
                if (!removed) handler->handle_event(event);
            }
        }
        queue->dispatching = false;
        PENDING_LIST removals;
        removals.swap(queue->pending_removals);
        for (const PENDING_REMOVAL& removal : removals) remove_from_queue(*queue, removal.handler, removal.event_id);
    }
    // `taken` releases the pass's references here, outside every lock.
}

void EVENT_MANAGER::register_thread_waker(std::function<void()> waker) {
    THREAD_QUEUE* queue = find_or_claim_queue(get_current_thread_id());
    if (!queue) return;
    std::function<void()> previous;
    std::lock_guard<CRITICAL_SECTION> held(queue->queue_lock);
    previous.swap(queue->wake_callback);
    queue->wake_callback = std::move(waker);
}

void EVENT_MANAGER::release_thread_queue() {
    THREAD_QUEUE* queue = find_queue(get_current_thread_id());
    if (!queue) return;
    // Dropped after every lock is left: releasing an event runs its destructor.
    EVENT_LIST dropped;
    std::function<void()> waker;
    std::lock_guard<std::mutex> claiming(claim_mutex_);
    {
        std::lock(queue->dispatch_lock, queue->handlers_lock);
        std::lock_guard<CRITICAL_SECTION> dispatch_held(queue->dispatch_lock, std::adopt_lock);
        std::lock_guard<CRITICAL_SECTION> handlers_held(queue->handlers_lock, std::adopt_lock);
        queue->handlers.clear();
        queue->pending_removals.clear();
    }
    {
        std::lock_guard<CRITICAL_SECTION> held(queue->queue_lock);
        dropped.swap(queue->queued_events);
        waker.swap(queue->wake_callback);
        queue->thread_id.store(0);
    }
}

int32_t EVENT_MANAGER::thread_queue_count() const {
    int32_t count = 0;
    const int32_t last = last_queue_index();
    for (int32_t i = 0; i <= last; ++i)
        if (queues_[i]->thread_id.load() != 0) ++count;
    return count;
}

// ---- auto-reset events

AUTO_RESET_EVENT& create_auto_reset_event(AUTO_RESET_EVENT& event) {
    std::lock_guard<std::mutex> held(event.mutex);
    event.created = true;
    event.signalled = false;
    return event;
}

bool wait_for_event(AUTO_RESET_EVENT& event, uint32_t milliseconds) {
    std::unique_lock<std::mutex> held(event.mutex);
    if (!event.created) return false;
    auto is_signalled = [&] { return event.signalled; };
    if (milliseconds == infinite_wait)
        event.signalled_condition.wait(held, is_signalled);
    else if (!event.signalled_condition.wait_for(held, std::chrono::milliseconds(milliseconds), is_signalled))
        return false;
    event.signalled = false;
    return true;
}

int32_t signal_event(AUTO_RESET_EVENT& event) {
    std::lock_guard<std::mutex> held(event.mutex);
    if (!event.created) return 0;
    event.signalled = true;
    event.signalled_condition.notify_one();
    return 1;
}

int32_t reset_event(AUTO_RESET_EVENT& event) {
    std::lock_guard<std::mutex> held(event.mutex);
    if (!event.created) return 0;
    event.signalled = false;
    return 1;
}

}  // namespace vhcore
