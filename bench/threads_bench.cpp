// Event dispatch and job round trips: posting and dispatching should not
// allocate in the common case, and workers wake without polling.
#include <benchmark/benchmark.h>

#include <atomic>

#include "generic/core/thread.h"
#include "generic/threads/event.h"
#include "generic/threads/job_system.h"
#include "generic/threads/thread_action.h"

using namespace vhcore;

namespace {

class COUNTING_HANDLER : public EVENT_HANDLER {
public:
    void handle_event(const REFERENCE_COUNTER<EVENT>&) override { ++count; }
    int64_t count = 0;
};

void BM_PostAndDispatchEvent(benchmark::State& state) {
    EVENT_MANAGER manager;
    COUNTING_HANDLER handler;
    const uint32_t id = make_four_char_code("bnch");
    manager.add_handler(&handler, id, get_current_thread_id());
    REFERENCE_COUNTER<EVENT> event(new EVENT(id));
    for (auto _ : state) {
        manager.post_event(event);
        manager.process_events();
    }
    manager.remove_handler(&handler, EVENT_MANAGER::ALL_EVENT_IDS, 0);
    benchmark::DoNotOptimize(handler.count);
}
BENCHMARK(BM_PostAndDispatchEvent);

void BM_ThreadActionRoundTrip(benchmark::State& state) {
    THREAD_ACTION_QUEUE queue;
    int64_t runs = 0;
    for (auto _ : state) {
        queue.add_action([&] { ++runs; });
        queue.process_actions();
    }
    benchmark::DoNotOptimize(runs);
}
BENCHMARK(BM_ThreadActionRoundTrip);

class EMPTY_JOB : public JOB_HANDLE {
public:
    void do_job() override {}
    void notify_finished() override {}
};

void BM_JobSubmitAndWait(benchmark::State& state) {
    JOB_SYSTEM jobs;
    jobs.initialise();
    for (auto _ : state) {
        REFERENCE_COUNTER<JOB_HANDLE> job(new EMPTY_JOB);
        job->exchange_state(JOB_HANDLE::READY);
        jobs.submit(job, false);
        while (job->state() == JOB_HANDLE::QUEUED) {
        }
        job->wait();
    }
    jobs.shutdown();
}
BENCHMARK(BM_JobSubmitAndWait);

}  // namespace
