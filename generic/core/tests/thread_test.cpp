#include "generic/core/thread.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <chrono>
#include <functional>
#include <semaphore>
#include <string>
#include <thread>

#include "generic/core/condition_variable.h"

using namespace vhcore;

namespace {

// A thread whose body and hooks are given by the test.
class TEST_THREAD : public THREAD {
public:
    explicit TEST_THREAD(const STRING& name, std::function<int32_t(TEST_THREAD&)> body = {})
        : THREAD(name), body_(std::move(body)) {}

    RESULT do_work() override { return RESULT(body_ ? body_(*this) : 0); }
    void on_thread_end() override {
        if (on_end) on_end();
    }

    std::function<void()> on_end;

private:
    std::function<int32_t(TEST_THREAD&)> body_;
};

std::string os_name_of_calling_thread() {
    char name[32] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    return name;
}

}  // namespace

TEST(Thread, RunsBodyOnNamedThreadWithItselfAsCurrent) {
    EXPECT_EQ(THREAD::current_thread(), nullptr);  // the main thread is no THREAD

    THREAD* seen_current = nullptr;
    uint64_t seen_id = 0;
    std::string seen_os_name;
    TEST_THREAD thread("Render Thread", [&](TEST_THREAD&) {
        seen_current = THREAD::current_thread();
        seen_id = get_current_thread_id();
        seen_os_name = os_name_of_calling_thread();
        return 7;
    });
    EXPECT_EQ(thread.state(), THREAD_STATE_NEW);
    EXPECT_EQ(thread.stack_size(), default_thread_stack_size);
    ASSERT_EQ(thread.start().code, 0);
    ASSERT_TRUE(thread.wait_with_message_pump());

    EXPECT_EQ(thread.state(), THREAD_STATE_FINISHED);
    EXPECT_EQ(thread.exit_code(), 7);
    EXPECT_EQ(seen_current, &thread);
    EXPECT_EQ(seen_id, thread.thread_id());
    EXPECT_NE(seen_id, get_current_thread_id());
    EXPECT_EQ(seen_os_name, "Render Thread");
    EXPECT_STREQ(thread.name().c_str(), "Render Thread");
    EXPECT_TRUE(thread.wait_with_message_pump());  // finished: answers at once
}

TEST(Thread, OsNameIsCutTo15BytesOnACharacterBoundaryButTheThreadKeepsItsName) {
    struct CASE {
        const char* name;
        const char* os_name;  // null: the thread is left unnamed
    } cases[] = {
        {"Job System Thread 12", "Job System Thre"},
        {"Job System Thr\xC3\xA9", "Job System Thr"},  // a 2-byte character across byte 15
        {"exactly fifteen", "exactly fifteen"},
        {"", nullptr},
    };
    const std::string inherited = os_name_of_calling_thread();
    for (const CASE& c : cases) {
        std::string seen;
        TEST_THREAD thread(c.name, [&](TEST_THREAD&) {
            seen = os_name_of_calling_thread();
            return 0;
        });
        ASSERT_EQ(thread.start().code, 0);
        ASSERT_TRUE(thread.wait_with_message_pump());
        EXPECT_EQ(seen, c.os_name ? c.os_name : inherited) << c.name;
        EXPECT_STREQ(thread.name().c_str(), c.name);
    }
}

TEST(Thread, NeverStartedThreadIsInert) {
    TEST_THREAD thread("idle");
    thread.set_idle_priority(true);
    EXPECT_EQ(thread.set_affinity_mask(1u), 0u);
    EXPECT_EQ(thread.thread_id(), 0u);
    EXPECT_TRUE(thread.wait_with_message_pump());
    EXPECT_EQ(thread.state(), THREAD_STATE_NEW);
}

TEST(Thread, WaitingForItselfFails) {
    bool answer = true;
    TEST_THREAD thread("self", [&](TEST_THREAD& self) {
        answer = self.wait_with_message_pump();
        return 0;
    });
    ASSERT_EQ(thread.start().code, 0);
    ASSERT_TRUE(thread.wait_with_message_pump());
    EXPECT_FALSE(answer);
}

TEST(Thread, IdlePriorityAndAffinityReachTheOsThread) {
    std::binary_semaphore changed(0), checked(0);
    int policy_seen = -1;
    cpu_set_t affinity_seen;
    CPU_ZERO(&affinity_seen);
    TEST_THREAD thread("tuned", [&](TEST_THREAD&) {
        changed.acquire();
        sched_param parameters{};
        pthread_getschedparam(pthread_self(), &policy_seen, &parameters);
        pthread_getaffinity_np(pthread_self(), sizeof affinity_seen, &affinity_seen);
        checked.release();
        return 0;
    });
    ASSERT_EQ(thread.start().code, 0);

    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    ASSERT_EQ(pthread_getaffinity_np(pthread_self(), sizeof allowed, &allowed), 0);
    int first_cpu = 0;
    while (first_cpu < 32 && !CPU_ISSET(first_cpu, &allowed)) ++first_cpu;
    ASSERT_LT(first_cpu, 32);

    thread.set_idle_priority(true);
    const uint32_t mask = 1u << first_cpu;
    EXPECT_NE(thread.set_affinity_mask(mask), 0u);  // the previous mask
    changed.release();
    checked.acquire();
    ASSERT_TRUE(thread.wait_with_message_pump());
    EXPECT_EQ(policy_seen, SCHED_IDLE);
    EXPECT_EQ(CPU_COUNT(&affinity_seen), 1);
    EXPECT_TRUE(CPU_ISSET(first_cpu, &affinity_seen));
}

namespace {

std::atomic<bool> auto_delete_destroyed{false};
std::binary_semaphore auto_delete_done(0);

class SELF_DELETING_THREAD : public AUTO_DELETE_THREAD {
public:
    SELF_DELETING_THREAD() : AUTO_DELETE_THREAD("Kinetic") {}
    ~SELF_DELETING_THREAD() override {
        auto_delete_destroyed = true;
        auto_delete_done.release();
    }
    RESULT do_work() override { return RESULT(3); }
};

}  // namespace

TEST(Thread, AutoDeleteThreadDeletesItselfAfterItsBody) {
    auto* thread = new SELF_DELETING_THREAD;
    EXPECT_TRUE(thread->auto_delete());
    ASSERT_EQ(thread->start().code, 0);
    // The creator must not touch the object again; the destructor signals.
    auto_delete_done.acquire();
    EXPECT_TRUE(auto_delete_destroyed);
}

TEST(Thread, RunningCountCoversBodiesAndDropsBeforeStateFinished) {
    const int32_t before = running_thread_count.load();
    std::counting_semaphore<2> inside(0);
    std::binary_semaphore release_first(0), release_second(0);
    int32_t count_after_first_end = -1;
    int32_t first_state_after_end = -1;

    TEST_THREAD first("first", [&](TEST_THREAD&) {
        inside.release();
        release_first.acquire();
        return 0;
    });
    TEST_THREAD second("second", [&](TEST_THREAD&) {
        inside.release();
        release_second.acquire();
        return 0;
    });
    first.on_end = [&] { first_state_after_end = first.state(); };
    ASSERT_EQ(first.start().code, 0);
    ASSERT_EQ(second.start().code, 0);
    inside.acquire();
    inside.acquire();
    EXPECT_EQ(running_thread_count.load(), before + 2);

    release_first.release();
    ASSERT_TRUE(first.wait_with_message_pump());
    count_after_first_end = running_thread_count.load();
    EXPECT_EQ(count_after_first_end, before + 1);
    EXPECT_EQ(first_state_after_end, THREAD_STATE_RUNNING);  // not finished inside its end hook

    release_second.release();
    ASSERT_TRUE(second.wait_with_message_pump());
    EXPECT_EQ(running_thread_count.load(), before);
}

TEST(Thread, SleepMicrosecondsTruncatesToMilliseconds) {
    const auto start = std::chrono::steady_clock::now();
    sleep_microseconds(2500);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2));
    sleep_microseconds(999);  // no sleep at all, only a yield
    sleep_microseconds(-5000);
}

TEST(Thread, MainThreadIdentity) {
    EXPECT_TRUE(is_main_thread());
    bool on_main = true;
    TEST_THREAD thread("other", [&](TEST_THREAD&) {
        on_main = is_main_thread();
        return 0;
    });
    ASSERT_EQ(thread.start().code, 0);
    ASSERT_TRUE(thread.wait_with_message_pump());
    EXPECT_FALSE(on_main);
}

TEST(ConditionVariable, TimeOutZeroKeepsNoRecordOfEarlierWakeUps) {
    CONDITION_VARIABLE condition;
    CRITICAL_SECTION lock;
    initialise_condition_variable(condition);
    wake_all_condition_variable(condition);
    lock.lock();
    EXPECT_FALSE(sleep_on_condition_variable_for(condition, lock, 0u));
    // The lock is held again on return: a recursive entry and two leaves.
    lock.lock();
    lock.unlock();
    lock.unlock();
}

TEST(ConditionVariable, SleeperIsWokenAndHoldsTheLockAgain) {
    CONDITION_VARIABLE condition;
    CRITICAL_SECTION lock;
    bool ready = false;
    std::thread waker([&] {
        std::lock_guard<CRITICAL_SECTION> held(lock);
        ready = true;
        wake_all_condition_variable(condition);
    });
    lock.lock();
    while (!ready) EXPECT_NE(sleep_on_condition_variable(condition, lock), 0);
    lock.unlock();
    waker.join();

    // Timed form: woken before its time-out answers true.
    ready = false;
    std::thread timed_waker([&] {
        std::lock_guard<CRITICAL_SECTION> held(lock);
        ready = true;
        wake_all_condition_variable(condition);
    });
    lock.lock();
    bool woken = true;
    while (!ready) woken = sleep_on_condition_variable_for(condition, lock, 60000u);
    EXPECT_TRUE(woken);
    lock.unlock();
    timed_waker.join();
}
