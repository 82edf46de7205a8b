#include "generic/threads/job_system.h"

#include <unistd.h>

namespace vhcore {

namespace {

uint64_t online_processor_count() {
    const long count = sysconf(_SC_NPROCESSORS_ONLN);
    return count > 0 ? static_cast<uint64_t>(count) : 0;
}

// Never reset: workers made after a restart continue the numbering.
std::atomic<int32_t> worker_numbering{0};

constexpr int64_t wait_poll_microseconds = 2000;
constexpr int64_t stop_poll_microseconds = 10000;

}  // namespace

std::atomic<LOGICAL_PROCESSOR_COUNT_HOOK> logical_processor_count_hook{&online_processor_count};

// ---- jobs

void JOB_HANDLE::hand_throttle_slot_on() {
    if (JOB_SYSTEM_WORKER_POOL* pool = owner_.exchange(nullptr)) pool->hand_throttle_slot_on();
}

void JOB_HANDLE::run() {
    std::lock_guard<CRITICAL_SECTION> held(lock_);
    if (state() != CANCELLED) {
        exchange_state(RUNNING);
        do_job();
        notify_finished();
    }
    hand_throttle_slot_on();
}

void JOB_HANDLE::end_with_state(int32_t state) {
    std::lock_guard<CRITICAL_SECTION> held(lock_);
    exchange_state(state);
    notify_finished();
    hand_throttle_slot_on();
}

void JOB_HANDLE::wait() {
    std::unique_lock<CRITICAL_SECTION> held(lock_);
    while (state() == QUEUED) {
        held.unlock();
        sleep_microseconds(wait_poll_microseconds);
        held.lock();
    }
}

// ---- workers

JOB_CONTEXT_THREAD::JOB_CONTEXT_THREAD() : JOB_CONTEXT_THREAD(worker_numbering.fetch_add(1) + 1) {}

JOB_CONTEXT_THREAD::JOB_CONTEXT_THREAD(int32_t worker_number)
    : THREAD(default_thread_stack_size, STRING::format("Job System Thread %d", worker_number)) {
    number = worker_number;
}

RESULT JOB_CONTEXT_THREAD::do_work() {
    // A running job is always finished before the stop flag is looked at.
    while (!queue->stop_requested()) {
        REFERENCE_COUNTER<JOB_HANDLE> job;
        if (queue->pop_or_sleep(job) && job) job->run();
    }
    return RESULT(0);
}

void JOB_SYSTEM_WORKER_POOL::hand_throttle_slot_on() {
    REFERENCE_COUNTER<JOB_HANDLE> next;
    {
        std::lock_guard<CRITICAL_SECTION> held(waiting_queue.lock());
        if (waiting_queue.try_pop(next) && next)
            next->owner_.store(this);
        else
            active_throttled.fetch_sub(1);
    }
    if (next) work_queue.push_and_wake(std::move(next));
}

// ---- the job system

JOB_SYSTEM::JOB_SYSTEM() { pool_.workers.reserve(32); }

JOB_SYSTEM::~JOB_SYSTEM() {
    std::lock_guard<std::mutex> lifecycle(lifecycle_mutex_);
    stop_workers();
}

int32_t JOB_SYSTEM::initialise() {
    std::lock_guard<std::mutex> lifecycle(lifecycle_mutex_);
    const LOGICAL_PROCESSOR_COUNT_HOOK count_processors = logical_processor_count_hook.load();
    const uint64_t processors = count_processors ? count_processors() : 0;
    const size_t target = processors < 3 ? 2 : static_cast<size_t>(processors);

    // Cleared before the workers start: after a shutdown the flag is still
    // set, and a new worker that saw it would leave at once.
    pool_.work_queue.exchange_stop(false);
    for (;;) {
        if (worker_count() >= static_cast<int32_t>(target)) return QUEUED;
        auto* worker = new JOB_CONTEXT_THREAD;
        worker->queue = &pool_.work_queue;
        std::unique_lock<std::shared_mutex> exclusive(pool_.workers_lock);
        if (worker->start().failed()) {
            // Never started, so it would never count as finished.
            delete worker;
            exclusive.unlock();
            stop_workers();
            return WORKER_FAILED;
        }
        pool_.workers.push_back(worker);
    }
}

void JOB_SYSTEM::shutdown() {
    std::lock_guard<std::mutex> lifecycle(lifecycle_mutex_);
    stop_workers();
}

void JOB_SYSTEM::stop_workers() {
    // Submissions from here on see no workers; the list is left while the
    // workers end, so a running job that submits another does not block.
    std::vector<JOB_CONTEXT_THREAD*> stopping;
    {
        std::unique_lock<std::shared_mutex> exclusive(pool_.workers_lock);
        stopping.swap(pool_.workers);
    }
    for (;;) {
        bool all_finished = true;
        for (JOB_CONTEXT_THREAD* worker : stopping)
            if (!worker->is_finished()) all_finished = false;
        if (all_finished) break;
        pool_.work_queue.exchange_stop(true);
        pool_.work_queue.wake_all();
        sleep_microseconds(stop_poll_microseconds);
    }
    pool_.work_queue.exchange_stop(true);
    cancel_queued_jobs();
    for (JOB_CONTEXT_THREAD* worker : stopping) {
        worker->wait_with_message_pump();
        delete worker;
    }
}

void JOB_SYSTEM::cancel_queued_jobs() {
    // Cancelling a throttled job hands its slot on, which can move a waiting
    // job into the work queue: repeat until both queues are empty.
    REFERENCE_COUNTER<JOB_HANDLE> job;
    for (;;) {
        if (pool_.work_queue.try_pop(job) || pool_.waiting_queue.try_pop(job)) {
            if (job) job->end_with_state(JOB_HANDLE::CANCELLED);
            job.reset();
            continue;
        }
        break;
    }
}

int32_t JOB_SYSTEM::submit(const REFERENCE_COUNTER<JOB_HANDLE>& job, bool throttled) {
    if (!job) return NOT_READY;
    std::shared_lock<std::shared_mutex> shared(pool_.workers_lock);
    if (pool_.workers.empty()) return NO_WORKERS;
    return submit_to_pool(job, throttled);
}

int32_t JOB_SYSTEM::submit_to_pool(const REFERENCE_COUNTER<JOB_HANDLE>& job, bool throttled) {
    const int32_t state = job->state();
    if (state != JOB_HANDLE::READY) {
        if (state == JOB_HANDLE::NOT_READY || state == JOB_HANDLE::REJECTED)
            job->end_with_state(JOB_HANDLE::REJECTED);
        return NOT_READY;
    }
    if (pool_.work_queue.stop_requested()) return STOPPING;
    int32_t ready = JOB_HANDLE::READY;
    if (!job->state_.compare_exchange_strong(ready, JOB_HANDLE::QUEUED)) return NOT_READY;  // submitted meanwhile

    REFERENCE_COUNTER<JOB_HANDLE> queued(job);
    if (throttled) {
        const int32_t limit = throttle_limit_locked();
        // Decided under waiting_queue's lock, where slots are also given up.
        std::lock_guard<CRITICAL_SECTION> held(pool_.waiting_queue.lock());
        if (pool_.active_throttled.load() >= limit) {
            pool_.waiting_queue.push(std::move(queued));
            return QUEUED;
        }
        pool_.active_throttled.fetch_add(1);
        job->owner_.store(&pool_);
    }
    pool_.work_queue.push_and_wake(std::move(queued));
    return QUEUED;
}

int32_t JOB_SYSTEM::throttle_limit_locked() const {
    const int32_t limit = static_cast<int32_t>(pool_.workers.size() / 4);
    return limit < 1 ? 1 : limit;
}

int32_t JOB_SYSTEM::throttle_limit() const {
    std::shared_lock<std::shared_mutex> shared(pool_.workers_lock);
    return throttle_limit_locked();
}

int32_t JOB_SYSTEM::worker_count() const {
    std::shared_lock<std::shared_mutex> shared(pool_.workers_lock);
    return static_cast<int32_t>(pool_.workers.size());
}

}  // namespace vhcore
