#include "generic/threads/job_system.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <semaphore>
#include <string>
#include <thread>
#include <vector>

#include "generic/core/thread.h"

using namespace vhcore;

namespace {

std::atomic<uint64_t> injected_processors{8};
uint64_t injected_processor_count() { return injected_processors.load(); }

// A job whose body the test gives; it records how it ended.
class TEST_JOB : public JOB_HANDLE {
public:
    explicit TEST_JOB(std::function<void()> body = {}) : body_(std::move(body)) { exchange_state(READY); }

    void do_job() override {
        started.release();
        thread_name = THREAD::current_thread() ? THREAD::current_thread()->name().c_str() : "";
        if (body_) body_();
        did_work = true;
    }
    void notify_finished() override {
        notified_state = state();
        ++notifications;
        finished = true;
    }

    std::binary_semaphore started{0};
    std::atomic<bool> did_work{false};
    std::atomic<bool> finished{false};
    std::atomic<int32_t> notified_state{-100};
    std::atomic<int> notifications{0};
    std::string thread_name;

private:
    std::function<void()> body_;
};

using JOB = REFERENCE_COUNTER<TEST_JOB>;

// Jobs that hold their worker until opened.
struct GATE {
    std::counting_semaphore<1024> open{0};
    std::function<void()> body() {
        return [this] { open.acquire(); };
    }
    void release(int count) { open.release(count); }
};

// A fault shows as a failure, not a hang.
bool has_started(const JOB& job) { return job->started.try_acquire_for(std::chrono::seconds(30)); }

// Polls until the condition holds; a fault shows as a failure, not a hang.
bool eventually(const std::function<bool()>& condition) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class JobSystem : public ::testing::Test {
protected:
    void SetUp() override {
        previous_hook = logical_processor_count_hook.exchange(&injected_processor_count);
        injected_processors = 8;
        jobs = JOB_SYSTEM::create_instance();
    }
    void TearDown() override {
        gate.release(64);  // a failed test may leave jobs at the gate
        JOB_SYSTEM::destroy_instance();
        logical_processor_count_hook.store(previous_hook);
    }
    int32_t submit(const JOB& job, bool throttled = false) {
        return jobs->submit(REFERENCE_COUNTER<JOB_HANDLE>(job.get()), throttled);
    }

    LOGICAL_PROCESSOR_COUNT_HOOK previous_hook = nullptr;
    JOB_SYSTEM* jobs = nullptr;
    // Outlives the workers, which TearDown stops.
    GATE gate;
};

}  // namespace

TEST_F(JobSystem, OneWorkerPerProcessorAndAtLeastTwo) {
    struct CASE {
        uint64_t processors;
        int32_t workers;
        int32_t throttle_limit;
    } cases[] = {{0, 2, 1}, {1, 2, 1}, {2, 2, 1}, {3, 3, 1}, {8, 8, 2}};
    for (const CASE& c : cases) {
        injected_processors = c.processors;
        ASSERT_EQ(jobs->initialise(), 0);
        EXPECT_EQ(jobs->worker_count(), c.workers) << c.processors;
        EXPECT_EQ(jobs->throttle_limit(), c.throttle_limit) << c.processors;
        jobs->shutdown();
        EXPECT_EQ(jobs->worker_count(), 0);
    }
}

TEST_F(JobSystem, SubmissionErrors) {
    JOB job(new TEST_JOB);
    EXPECT_EQ(submit(job), JOB_SYSTEM::NO_WORKERS);  // before initialise
    EXPECT_EQ(jobs->submit(REFERENCE_COUNTER<JOB_HANDLE>(), false), JOB_SYSTEM::NOT_READY);

    injected_processors = 2;
    ASSERT_EQ(jobs->initialise(), 0);

    // Not made ready: rejected and told so.
    JOB unready(new TEST_JOB);
    unready->exchange_state(JOB_HANDLE::NOT_READY);
    EXPECT_EQ(submit(unready), JOB_SYSTEM::NOT_READY);
    EXPECT_EQ(unready->state(), JOB_HANDLE::REJECTED);
    EXPECT_EQ(unready->notified_state, JOB_HANDLE::REJECTED);
    EXPECT_FALSE(unready->did_work);

    // Submitted twice while queued: the second is refused, the job stays queued.
    JOB busy[2] = {JOB(new TEST_JOB(gate.body())), JOB(new TEST_JOB(gate.body()))};
    for (const JOB& b : busy) ASSERT_EQ(submit(b), 0);
    for (const JOB& b : busy) ASSERT_TRUE(has_started(b));
    EXPECT_EQ(submit(job), 0);
    EXPECT_EQ(submit(job), JOB_SYSTEM::NOT_READY);
    EXPECT_EQ(job->state(), JOB_HANDLE::QUEUED);
    EXPECT_EQ(job->notifications, 0);
    gate.release(2);
    job->wait();
    EXPECT_TRUE(job->did_work);
    EXPECT_EQ(job->notifications, 1);
}

TEST_F(JobSystem, WorkersAreNamedAndNumberedOnAcrossRestarts) {
    injected_processors = 2;
    ASSERT_EQ(jobs->initialise(), 0);
    JOB first(new TEST_JOB);
    ASSERT_EQ(submit(first), 0);
    first->wait();
    ASSERT_EQ(first->thread_name.rfind("Job System Thread ", 0), 0u) << first->thread_name;
    const int first_number = std::stoi(first->thread_name.substr(18));

    jobs->shutdown();
    ASSERT_EQ(jobs->initialise(), 0);
    JOB both[2] = {JOB(new TEST_JOB(gate.body())), JOB(new TEST_JOB(gate.body()))};
    for (const JOB& b : both) ASSERT_EQ(submit(b), 0);
    for (const JOB& b : both) ASSERT_TRUE(has_started(b));  // needs both new workers alive
    gate.release(2);
    for (const JOB& b : both) {
        b->wait();
        EXPECT_GT(std::stoi(b->thread_name.substr(18)), first_number);
    }
}

TEST_F(JobSystem, ThrottledJobsWaitForAFreeSlot) {
    ASSERT_EQ(jobs->initialise(), 0);  // 8 workers: 2 throttled at once
    JOB holding[2] = {JOB(new TEST_JOB(gate.body())), JOB(new TEST_JOB(gate.body()))};
    for (const JOB& h : holding) ASSERT_EQ(submit(h, true), 0);
    for (const JOB& h : holding) ASSERT_TRUE(has_started(h));

    JOB waiting(new TEST_JOB);
    ASSERT_EQ(submit(waiting, true), 0);
    JOB unthrottled(new TEST_JOB);
    ASSERT_EQ(submit(unthrottled), 0);
    unthrottled->wait();  // idle workers exist, yet the throttled job waits
    EXPECT_FALSE(waiting->did_work);
    EXPECT_EQ(waiting->state(), JOB_HANDLE::QUEUED);

    gate.release(1);
    waiting->wait();
    EXPECT_TRUE(waiting->did_work);
    gate.release(1);
}

TEST_F(JobSystem, ThrottledJobsFromManyThreadsAllRunOneAtATime) {
    injected_processors = 2;  // one throttled job at a time
    ASSERT_EQ(jobs->initialise(), 0);
    constexpr int submitters = 4, per_submitter = 300;
    std::atomic<int> done{0}, running{0}, most_running{0};
    auto body = [&] {
        const int now = ++running;
        int most = most_running.load();
        while (now > most && !most_running.compare_exchange_weak(most, now)) {
        }
        --running;
        ++done;
    };
    std::vector<std::thread> threads;
    std::vector<JOB> all[submitters];
    for (int s = 0; s < submitters; ++s)
        threads.emplace_back([&, s] {
            for (int i = 0; i < per_submitter; ++i) {
                JOB job(new TEST_JOB(body));
                EXPECT_EQ(submit(job, true), 0);
                all[s].push_back(job);
            }
        });
    for (std::thread& t : threads) t.join();
    EXPECT_TRUE(eventually([&] { return done.load() == submitters * per_submitter; })) << done.load();
    EXPECT_EQ(most_running.load(), 1);
    jobs->shutdown();
}

TEST_F(JobSystem, WaitReturnsAfterTheJobAndItsNotification) {
    ASSERT_EQ(jobs->initialise(), 0);
    std::atomic<bool> body_returned{false};
    JOB job(new TEST_JOB([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        body_returned = true;
    }));
    ASSERT_EQ(submit(job), 0);
    ASSERT_TRUE(has_started(job));  // running now
    job->wait();
    EXPECT_TRUE(body_returned);
    EXPECT_TRUE(job->finished);
    EXPECT_EQ(job->notified_state, JOB_HANDLE::RUNNING);
    jobs->shutdown();
}

TEST_F(JobSystem, ShutdownCancelsQueuedJobsAndInitialiseRunsJobsAgain) {
    const int32_t threads_before = running_thread_count.load();
    injected_processors = 2;
    ASSERT_EQ(jobs->initialise(), 0);
    JOB running[2] = {JOB(new TEST_JOB(gate.body())), JOB(new TEST_JOB(gate.body()))};
    for (const JOB& r : running) ASSERT_EQ(submit(r, false), 0);
    for (const JOB& r : running) ASSERT_TRUE(has_started(r));
    JOB queued(new TEST_JOB), throttled(new TEST_JOB), throttled_waiting(new TEST_JOB);
    ASSERT_EQ(submit(queued), 0);
    ASSERT_EQ(submit(throttled, true), 0);
    ASSERT_EQ(submit(throttled_waiting, true), 0);  // limit 1: waits

    std::thread opener([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        gate.release(2);
    });
    jobs->shutdown();
    opener.join();

    for (const JOB& r : running) EXPECT_TRUE(r->did_work);  // running jobs finish
    for (const JOB* j : {&queued, &throttled, &throttled_waiting}) {
        EXPECT_FALSE((*j)->did_work);
        EXPECT_EQ((*j)->state(), JOB_HANDLE::CANCELLED);
        EXPECT_EQ((*j)->notified_state, JOB_HANDLE::CANCELLED);
        EXPECT_EQ((*j)->notifications, 1);
    }
    EXPECT_EQ(running_thread_count.load(), threads_before);
    JOB late(new TEST_JOB);
    EXPECT_EQ(submit(late), JOB_SYSTEM::NO_WORKERS);

    // Started again, every new worker stays to run jobs, throttled ones too.
    ASSERT_EQ(jobs->initialise(), 0);
    JOB again[2] = {JOB(new TEST_JOB(gate.body())), JOB(new TEST_JOB(gate.body()))};
    ASSERT_EQ(submit(again[0], true), 0);
    ASSERT_EQ(submit(again[1]), 0);
    for (const JOB& a : again) ASSERT_TRUE(has_started(a));
    gate.release(2);
    for (const JOB& a : again) {
        a->wait();
        EXPECT_TRUE(a->did_work);
    }
}

TEST_F(JobSystem, JobSubmittingDuringShutdownDoesNotBlockIt) {
    injected_processors = 2;
    ASSERT_EQ(jobs->initialise(), 0);
    std::atomic<int32_t> answer{1};
    std::binary_semaphore shutting_down(0);
    JOB follow_up(new TEST_JOB);
    JOB job(new TEST_JOB([&] {
        shutting_down.acquire();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        answer = submit(follow_up);
    }));
    ASSERT_EQ(submit(job), 0);
    ASSERT_TRUE(has_started(job));
    shutting_down.release();
    jobs->shutdown();
    EXPECT_TRUE(job->did_work);
    EXPECT_TRUE(answer == JOB_SYSTEM::NO_WORKERS || answer == JOB_SYSTEM::STOPPING) << answer;
    EXPECT_FALSE(follow_up->did_work);
}

TEST_F(JobSystem, DestroyingTheJobSystemStopsItsWorkers) {
    const int32_t threads_before = running_thread_count.load();
    injected_processors = 2;
    ASSERT_EQ(jobs->initialise(), 0);
    EXPECT_EQ(running_thread_count.load(), threads_before + 2);
    JOB job(new TEST_JOB);
    ASSERT_EQ(submit(job), 0);
    job->wait();
    JOB_SYSTEM::destroy_instance();
    EXPECT_EQ(running_thread_count.load(), threads_before);
}
