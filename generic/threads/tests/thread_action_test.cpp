#include "generic/threads/thread_action.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "generic/core/thread.h"
#include "test_support.h"

using namespace vhcore;
using threads_test::HELPER_THREAD;

namespace {

class COUNTED_ACTION : public THREAD_ACTION {
public:
    COUNTED_ACTION(std::atomic<int>& runs, std::atomic<int>& destroyed) : runs_(runs), destroyed_(destroyed) {}
    ~COUNTED_ACTION() override { ++destroyed_; }
    void run() override { ++runs_; }

private:
    std::atomic<int>& runs_;
    std::atomic<int>& destroyed_;
};

// Enables the channel for the scope.
struct CHANNEL_ENABLED {
    CHANNEL_ENABLED() { thread_action_channel.flags |= LOG_ENABLED; }
    ~CHANNEL_ENABLED() { thread_action_channel.flags &= ~LOG_ENABLED; }
};

}  // namespace

TEST(ThreadActions, RunInOrderOnTheProcessingThreadUntilTheQueueIsEmpty) {
    THREAD_ACTION_QUEUE queue;
    HELPER_THREAD owner;
    uint64_t owner_id = 0;
    std::vector<std::string> ran;
    std::vector<uint64_t> ran_on;
    auto record = [&](const char* name) {
        ran.push_back(name);
        ran_on.push_back(get_current_thread_id());
    };

    EXPECT_EQ(queue.owner_thread_id(), 0u);
    owner.call([&] {
        owner_id = get_current_thread_id();
        EXPECT_EQ(queue.process_actions(), 0u);  // empty; makes this thread the owner
    });
    EXPECT_EQ(queue.owner_thread_id(), owner_id);

    queue.add_action([&] { record("first"); });
    queue.add_action([&] {
        record("second");
        queue.add_action([&] { record("added by second"); });
    });
    queue.add_action([&] { record("third"); });
    uint32_t count = 0;
    owner.call([&] { count = queue.process_actions(); });
    EXPECT_EQ(count, 4u);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "third", "added by second"}));
    for (uint64_t id : ran_on) EXPECT_EQ(id, owner_id);
    EXPECT_TRUE(queue.is_empty());
}

TEST(ThreadActions, ProducerWaitingOnDoneEventIsReleasedOnce) {
    THREAD_ACTION_QUEUE queue;
    std::atomic<bool> ran{false};
    REFERENCE_COUNTER<THREAD_ACTION> action = queue.add_action([&] { ran = true; });
    EXPECT_FALSE(wait_for_event(action->done_event, 0));

    std::thread owner([&] { queue.process_actions(); });
    EXPECT_TRUE(wait_for_event(action->done_event, infinite_wait));
    owner.join();
    EXPECT_TRUE(ran);
    EXPECT_FALSE(action->was_cancelled());
    EXPECT_FALSE(wait_for_event(action->done_event, 0));  // auto-reset
}

TEST(ThreadActions, ExistingActionsAndEmptyCallables) {
    std::atomic<int> runs{0}, destroyed{0};
    {
        THREAD_ACTION_QUEUE queue;
        REFERENCE_COUNTER<THREAD_ACTION> mine(new COUNTED_ACTION(runs, destroyed));
        queue.add_action(mine);
        queue.add_action(REFERENCE_COUNTER<THREAD_ACTION>());  // null: nothing
        // An empty callable has nothing to run; it still completes.
        REFERENCE_COUNTER<THREAD_ACTION> empty = queue.add_action(std::function<void()>());
        EXPECT_EQ(queue.count(), 2);
        EXPECT_EQ(queue.process_actions(), 2u);
        EXPECT_EQ(runs, 1);
        EXPECT_TRUE(wait_for_event(mine->done_event, 0));
        EXPECT_TRUE(wait_for_event(empty->done_event, 0));
        EXPECT_EQ(destroyed, 0);  // still held here
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(ThreadActions, DisabledQueueKeepsItsActions) {
    THREAD_ACTION_QUEUE queue;
    std::atomic<int> runs{0};
    queue.add_action([&] { ++runs; });
    queue.set_enabled(false);
    EXPECT_EQ(queue.process_actions(), 0u);
    EXPECT_EQ(queue.count(), 1);
    queue.set_enabled(true);
    EXPECT_EQ(queue.process_actions(), 1u);
    EXPECT_EQ(runs, 1);
}

TEST(ThreadActions, DestroyedQueueCancelsActionsWithoutRunningThem) {
    std::atomic<int> runs{0}, destroyed{0};
    REFERENCE_COUNTER<THREAD_ACTION> kept;
    {
        THREAD_ACTION_QUEUE queue;
        kept = queue.add_action([&] { ++runs; });
        queue.add_action(REFERENCE_COUNTER<THREAD_ACTION>(new COUNTED_ACTION(runs, destroyed)));
    }
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(destroyed, 1);  // the queue's reference was the only one
    // A producer waiting for it is released and can tell it never ran.
    EXPECT_TRUE(wait_for_event(kept->done_event, 0));
    EXPECT_TRUE(kept->was_cancelled());
}

TEST(ThreadActions, AddsAndRunsAreLoggedWhenTheChannelIsEnabled) {
    threads_test::LOG_CAPTURE log;
    THREAD_ACTION_QUEUE queue;
    queue.add_action([] {});  // channel disabled: no entry
    queue.process_actions();
    EXPECT_TRUE(log.texts().empty());

    CHANNEL_ENABLED enabled;
    EXPECT_EQ(queue.process_actions(), 0u);  // empty queue: nothing logged
    REFERENCE_COUNTER<THREAD_ACTION> action = queue.add_action([] {});
    char pointer[64];
    std::snprintf(pointer, sizeof pointer, "<pointer: %016llX>",
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(action.get())));
    queue.process_actions();
    EXPECT_EQ(log.texts(), (std::vector<std::string>{std::string("Added Action (1): ") + pointer,
                                                     std::string("running action: ") + pointer,
                                                     std::string("action completed: ") + pointer}));
}
