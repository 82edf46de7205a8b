#include "generic/threads/event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "generic/core/thread.h"
#include "test_support.h"

using namespace vhcore;
using threads_test::HELPER_THREAD;

namespace {

constexpr uint32_t event_a = make_four_char_code("evta");
constexpr uint32_t event_b = make_four_char_code("evtb");

struct CALL {
    std::string handler;
    uint32_t event_id;
    uint64_t thread_id;
    bool operator==(const CALL&) const = default;
};

struct CALLS {
    std::mutex mutex;
    std::vector<CALL> list;
    void add(const CALL& call) {
        std::lock_guard<std::mutex> lock(mutex);
        list.push_back(call);
    }
    std::vector<CALL> take() {
        std::lock_guard<std::mutex> lock(mutex);
        return std::exchange(list, {});
    }
};

class RECORDING_HANDLER : public EVENT_HANDLER {
public:
    RECORDING_HANDLER(std::string name, CALLS& calls) : name_(std::move(name)), calls_(calls) {}
    void handle_event(const REFERENCE_COUNTER<EVENT>& event) override {
        calls_.add({name_, event->event_id(), get_current_thread_id()});
        if (on_event) on_event(event);
    }
    std::function<void(const REFERENCE_COUNTER<EVENT>&)> on_event;

private:
    std::string name_;
    CALLS& calls_;
};

// An event that says when it is gone.
class TRACKED_EVENT : public EVENT {
public:
    TRACKED_EVENT(uint32_t id, std::atomic<int>& destroyed) : EVENT(id), destroyed_(destroyed) {}
    ~TRACKED_EVENT() override { ++destroyed_; }

private:
    std::atomic<int>& destroyed_;
};

class Events : public ::testing::Test {
protected:
    void SetUp() override { manager = EVENT_MANAGER::create_instance(); }
    void TearDown() override { EVENT_MANAGER::destroy_instance(); }

    EVENT_MANAGER* manager = nullptr;
    CALLS calls;
};

}  // namespace

TEST_F(Events, EachThreadHandlesPostedEventsOnItselfInPostingOrder) {
    const uint64_t main_id = get_current_thread_id();
    RECORDING_HANDLER on_main("main", calls);
    RECORDING_HANDLER on_helper("helper", calls);
    HELPER_THREAD helper;
    uint64_t helper_id = 0;

    manager->add_handler(&on_main, event_a, main_id);
    manager->add_handler(&on_main, event_a, main_id);  // kept once
    manager->add_handler(&on_main, event_b, main_id);
    helper.call([&] {
        helper_id = get_current_thread_id();
        manager->add_handler(&on_helper, event_a, helper_id);
    });

    // Posted from a third thread, which calls no handler itself.
    std::thread poster([&] {
        manager->post_event_id(event_a);
        manager->post_event_id(event_b);
        manager->post_event(REFERENCE_COUNTER<EVENT>());  // null: nothing
    });
    poster.join();
    EXPECT_TRUE(calls.take().empty());

    manager->process_events();
    EXPECT_EQ(calls.take(), (std::vector<CALL>{{"main", event_a, main_id}, {"main", event_b, main_id}}));
    helper.call([&] { manager->process_events(); });
    EXPECT_EQ(calls.take(), (std::vector<CALL>{{"helper", event_a, helper_id}}));

    manager->process_events();  // nothing left
    EXPECT_TRUE(calls.take().empty());
    helper.call([&] { manager->remove_handler(&on_helper, EVENT_MANAGER::ALL_EVENT_IDS, helper_id); });
}

TEST_F(Events, RemovalDuringAPassTakesEffectInThatPass) {
    const uint64_t me = get_current_thread_id();
    RECORDING_HANDLER self_removing("self", calls);
    RECORDING_HANDLER remover("remover", calls);
    RECORDING_HANDLER removed("removed", calls);
    self_removing.on_event = [&](const REFERENCE_COUNTER<EVENT>&) {
        EXPECT_TRUE(manager->remove_handler(&self_removing, event_a, me));
    };
    remover.on_event = [&](const REFERENCE_COUNTER<EVENT>&) {
        EXPECT_TRUE(manager->remove_handler(&removed, EVENT_MANAGER::ALL_EVENT_IDS, me));
    };
    manager->add_handler(&self_removing, event_a, me);
    manager->add_handler(&remover, event_a, me);
    manager->add_handler(&removed, event_a, me);
    manager->add_handler(&removed, event_b, me);

    manager->post_event_id(event_a);
    manager->post_event_id(event_a);
    manager->post_event_id(event_b);
    manager->process_events();
    EXPECT_EQ(calls.take(), (std::vector<CALL>{{"self", event_a, me}, {"remover", event_a, me}, {"remover", event_a, me}}));

    // Gone for good once the pass is over.
    EXPECT_FALSE(manager->remove_handler(&self_removing, event_a, me));
    EXPECT_FALSE(manager->remove_handler(&removed, event_b, me));
    EXPECT_TRUE(manager->remove_handler(&remover, event_a, me));
}

TEST_F(Events, RemovingByIdThreadOrEverything) {
    const uint64_t me = get_current_thread_id();
    RECORDING_HANDLER handler("h", calls);
    HELPER_THREAD helper;
    uint64_t helper_id = 0;
    helper.call([&] { helper_id = get_current_thread_id(); });
    const uint32_t ids[] = {event_a, event_b};
    manager->add_handler_for_ids(&handler, 2, ids, me);
    manager->add_handler_for_ids(&handler, 2, ids, helper_id);

    // One id not registered: false, yet the other goes.
    const uint32_t with_unknown[] = {event_a, make_four_char_code("none")};
    EXPECT_FALSE(manager->remove_handler_for_ids(&handler, 2, with_unknown, me));
    EXPECT_TRUE(manager->remove_handler_for_ids(&handler, 0, ids, me));
    EXPECT_FALSE(manager->remove_handler(&handler, event_a, me));

    // 'NULL' on one thread, then on every thread.
    EXPECT_TRUE(manager->remove_handler(&handler, EVENT_MANAGER::ALL_EVENT_IDS, me));
    EXPECT_FALSE(manager->remove_handler(&handler, event_b, me));
    EXPECT_TRUE(manager->remove_handler(&handler, event_b, helper_id));
    EXPECT_TRUE(manager->remove_handler(&handler, EVENT_MANAGER::ALL_EVENT_IDS, 0));
    EXPECT_FALSE(manager->remove_handler(&handler, EVENT_MANAGER::ALL_EVENT_IDS, 0));
    EXPECT_FALSE(manager->remove_handler(nullptr, event_a, 0));

    manager->post_event_id(event_a);
    manager->process_events();
    helper.call([&] { manager->process_events(); });
    EXPECT_TRUE(calls.take().empty());
}

TEST_F(Events, EventsWithoutHandlersAreDroppedAtTheNextPass) {
    std::atomic<int> destroyed{0};
    RECORDING_HANDLER handler("h", calls);
    manager->add_handler(&handler, event_b, get_current_thread_id());
    manager->post_event(REFERENCE_COUNTER<EVENT>(new TRACKED_EVENT(event_a, destroyed)));
    EXPECT_EQ(destroyed, 0);
    manager->process_events();
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(calls.take().empty());
    manager->remove_handler(&handler, EVENT_MANAGER::ALL_EVENT_IDS, 0);
}

TEST_F(Events, WakerIsCalledForEveryEventQueuedForItsThread) {
    std::atomic<int> wakes{0};
    HELPER_THREAD helper;
    helper.call([&] { manager->register_thread_waker([&] { ++wakes; }); });
    manager->post_event_id(event_a);
    manager->post_event_id(event_b);
    EXPECT_EQ(wakes, 2);
}

TEST_F(Events, FourthThreadIsRefusedAndLoggedAndEndedThreadsGiveTheirQueueBack) {
    threads_test::LOG_CAPTURE log;
    std::atomic<int> destroyed{0};
    RECORDING_HANDLER handler("h", calls);
    manager->add_handler(&handler, event_a, get_current_thread_id());
    HELPER_THREAD first, second;
    first.call([&] { manager->add_handler(&handler, event_a, get_current_thread_id()); });
    second.call([&] { manager->add_handler(&handler, event_a, get_current_thread_id()); });
    EXPECT_EQ(manager->thread_queue_count(), 3);

    uint64_t fourth_id = 0;
    std::thread fourth([&] {
        fourth_id = get_current_thread_id();
        manager->add_handler(&handler, event_a, fourth_id);
        manager->post_event_id(event_a);
        manager->process_events();
    });
    fourth.join();
    EXPECT_EQ(manager->thread_queue_count(), 3);
    const std::vector<CALL> fourth_calls = calls.take();
    for (const CALL& call : fourth_calls) EXPECT_NE(call.thread_id, fourth_id);
    bool refusal_logged = false;
    for (const std::string& text : log.texts())
        if (text.find("no queue left for thread " + std::to_string(fourth_id)) != std::string::npos)
            refusal_logged = true;
    EXPECT_TRUE(refusal_logged);

    // The second helper ends without processing: its queue, holding an
    // event, is given back, and the event with it.
    manager->post_event(REFERENCE_COUNTER<EVENT>(new TRACKED_EVENT(event_a, destroyed)));
    manager->process_events();
    first.call([&] { manager->process_events(); });
    EXPECT_EQ(destroyed, 0);
    second.end();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(manager->thread_queue_count(), 2);

    // Its slot serves a new thread.
    std::thread newcomer([&] {
        manager->add_handler(&handler, event_b, get_current_thread_id());
        EXPECT_EQ(manager->thread_queue_count(), 3);
    });
    newcomer.join();
    EXPECT_EQ(manager->thread_queue_count(), 2);
    manager->remove_handler(&handler, EVENT_MANAGER::ALL_EVENT_IDS, 0);
}

TEST(AutoResetEvent, SignalReleasesOneWaitAndResetsItself) {
    AUTO_RESET_EVENT never_created;
    EXPECT_FALSE(wait_for_event(never_created, 0));
    EXPECT_EQ(signal_event(never_created), 0);

    AUTO_RESET_EVENT event;
    create_auto_reset_event(event);
    EXPECT_FALSE(wait_for_event(event, 0));
    EXPECT_NE(signal_event(event), 0);
    EXPECT_TRUE(wait_for_event(event, 0));
    EXPECT_FALSE(wait_for_event(event, 0));  // reset by the successful wait

    signal_event(event);
    EXPECT_NE(reset_event(event), 0);
    EXPECT_FALSE(wait_for_event(event, 0));

    std::thread signaller([&] { signal_event(event); });
    EXPECT_TRUE(wait_for_event(event, infinite_wait));
    signaller.join();
}
