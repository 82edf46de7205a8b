#pragma once
// The job system runs background jobs on a fixed set of worker threads, one
// per logical processor and at least 2. A job is submitted either straight to
// the shared work queue or throttled: then only a quarter of the workers (at
// least one) hold throttled jobs at once and the others wait their turn.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <shared_mutex>
#include <vector>

#include "generic/core/condition_variable.h"
#include "generic/core/reference_counted.h"
#include "generic/core/singleton.h"
#include "generic/core/thread.h"
#include "generic/threads/locked_queue.h"

namespace vhcore {

struct JOB_SYSTEM_WORKER_POOL;

class JOB_HANDLE : public REFERENCE_COUNTED<JOB_HANDLE> {
public:
    // State values the job system uses; job kinds may add their own.
    enum : int32_t {
        NOT_READY = -1,
        READY = 0,
        QUEUED = 2,
        RUNNING = 3,
        REJECTED = 5,
        CANCELLED = 6,
    };

    JOB_HANDLE() = default;
    ~JOB_HANDLE() override = default;

    virtual void do_job() = 0;
    // Called after the work, or when the job ends without running.
    virtual void notify_finished() = 0;

    int32_t state() const { return state_.load(); }
    // Answers the previous state. Makers set READY before submitting.
    int32_t exchange_state(int32_t state) { return state_.exchange(state); }

    // On a worker: runs the job unless it was cancelled.
    void run();
    // Sets the state, notifies the job and gives up its throttle slot.
    void end_with_state(int32_t state);
    // Returns once the job is neither queued nor running.
    void wait();

private:
    friend class JOB_SYSTEM;
    friend struct JOB_SYSTEM_WORKER_POOL;
    // Gives the throttle slot the job holds (if any) to the next waiting job.
    void hand_throttle_slot_on();

    CRITICAL_SECTION lock_;  // held while the job runs or changes state
    // Set while the job holds one of its pool's throttle slots.
    std::atomic<JOB_SYSTEM_WORKER_POOL*> owner_{nullptr};
    std::atomic<int32_t> state_{NOT_READY};
};

class CONTEXT_BASE {
public:
    virtual ~CONTEXT_BASE() = default;
    virtual RESULT start() = 0;
    virtual bool is_finished() const = 0;

    LOCKED_QUEUE<JOB_HANDLE>* queue = nullptr;
    int32_t number = 0;  // 1-based, never reused in a run of the program
};

// A worker, named "Job System Thread %d".
class JOB_CONTEXT_THREAD : public CONTEXT_BASE, public THREAD {
public:
    JOB_CONTEXT_THREAD();

    RESULT start() override { return THREAD::start(); }
    bool is_finished() const override { return state() == THREAD_STATE_FINISHED; }
    RESULT do_work() override;

private:
    explicit JOB_CONTEXT_THREAD(int32_t worker_number);
};

// Source of the logical processor count (0 when unknown); the system
// information service may install its own. Default: the online processors.
using LOGICAL_PROCESSOR_COUNT_HOOK = uint64_t (*)();
extern std::atomic<LOGICAL_PROCESSOR_COUNT_HOOK> logical_processor_count_hook;

struct JOB_SYSTEM_WORKER_POOL {
    // workers_lock guards the list: shared for submissions, exclusive while
    // it changes.
    std::vector<JOB_CONTEXT_THREAD*> workers;
    mutable std::shared_mutex workers_lock;
    LOCKED_QUEUE<JOB_HANDLE> work_queue;     // its stop flag tells workers to leave
    LOCKED_QUEUE<JOB_HANDLE> waiting_queue;  // throttled jobs waiting for a slot
    std::atomic<int32_t> active_throttled{0};

    // Under waiting_queue's lock, so a slot given up is never missed by a job
    // that is just being put to wait.
    void hand_throttle_slot_on();
};

class JOB_SYSTEM : public MANUAL_SINGLETON<JOB_SYSTEM> {
public:
    // Results of initialise and submit.
    enum : int32_t {
        QUEUED = 0,
        NO_WORKERS = -1,
        WORKER_FAILED = -2,
        STOPPING = -3,
        NOT_READY = -4,
    };

    using WORKER_POOL = JOB_SYSTEM_WORKER_POOL;

    JOB_SYSTEM();
    // Stops and deletes the workers; jobs still queued are cancelled.
    virtual ~JOB_SYSTEM();
    JOB_SYSTEM(const JOB_SYSTEM&) = delete;
    JOB_SYSTEM& operator=(const JOB_SYSTEM&) = delete;

    // Starts the workers (again after a shutdown). 0, or -2 when a worker
    // failed to start (every worker is stopped again).
    int32_t initialise();
    // Lets running jobs end, cancels queued ones and deletes the workers.
    void shutdown();
    // 0 queued; -1 no workers; -3 stopping; -4 null job or job not ready (a
    // job in state NOT_READY or REJECTED ends as REJECTED and is notified).
    int32_t submit(const REFERENCE_COUNTER<JOB_HANDLE>& job, bool throttled);

    int32_t worker_count() const;
    // Throttled jobs allowed in work at once: a quarter of the workers, at
    // least one.
    int32_t throttle_limit() const;

private:
    // Called with workers_lock held shared.
    int32_t throttle_limit_locked() const;
    int32_t submit_to_pool(const REFERENCE_COUNTER<JOB_HANDLE>& job, bool throttled);
    void stop_workers();
    void cancel_queued_jobs();

    WORKER_POOL pool_;
    // Serialises initialise and shutdown, which wait for workers without
    // holding workers_lock: a running job may submit another.
    std::mutex lifecycle_mutex_;
};

}  // namespace vhcore
