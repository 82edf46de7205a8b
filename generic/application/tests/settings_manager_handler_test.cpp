#include "generic/application/settings_manager_handler.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "generic/application/tests/settings_test_support.h"
#include "generic/core/thread.h"

using namespace vhcore;
using vhapplication::SETTINGS_MANAGER;
using vhtoolkit::SETTINGS_MANAGER_HANDLER;

namespace {

struct SEEN {
    uint32_t event_id;
    TYPED_VALUE value;
    TYPED_VALUE key;
    uint64_t thread_id;
};

// Records what it is sent; may replace the value or suppress the change.
class LISTENER : public vhtoolkit::SETTINGS_TOOLKIT_HANDLER {
public:
    void handle_settings_event(uint32_t event_id, RECORD& record) override {
        seen.push_back({event_id, record.get(vhtoolkit::SETTING_VALUE_PROPERTY),
                        record.get(vhtoolkit::SETTING_KEY_PROPERTY), get_current_thread_id()});
        if (!replacement.is_null()) record.set(vhtoolkit::SETTING_VALUE_PROPERTY, replacement);
        if (suppress) record.set(vhtoolkit::SUPPRESS_PROPERTY, TYPED_VALUE(true));
    }
    std::vector<SEEN> seen;
    TYPED_VALUE replacement;
    bool suppress = false;
};

class SettingsManagerHandler : public ::testing::Test {
protected:
    void SetUp() override {
        EVENT_MANAGER::get_instance_pointer()->process_events();  // drop what earlier tests left
        settings = &fixture.start(0);
        handler = SETTINGS_MANAGER_HANDLER::create_instance();
        handler->register_for_event(&listener, vhapplication::SETTING_CHANGE_REQUEST_EVENT);
        handler->register_for_event(&listener, vhapplication::SETTING_CHANGED_EVENT);
    }
    void TearDown() override { SETTINGS_MANAGER_HANDLER::destroy_instance(); }

    void dispatch() { EVENT_MANAGER::get_instance_pointer()->process_events(); }

    vhapplication::testing::SETTINGS_FIXTURE fixture;
    SETTINGS_MANAGER* settings = nullptr;
    SETTINGS_MANAGER_HANDLER* handler = nullptr;
    LISTENER listener;
    const SYMBOL key = SYMBOL::intern("handler_level");
};

}  // namespace

TEST_F(SettingsManagerHandler, RequestFromAnotherThreadIsAppliedWhereEventsAreDispatched) {
    listener.replacement = TYPED_VALUE(7);
    std::thread writer([&] { EXPECT_TRUE(settings->set_value(key, TYPED_VALUE(3), true)); });
    writer.join();
    EXPECT_TRUE(settings->get_typed_value(key).is_null());  // only requested so far

    dispatch();
    ASSERT_EQ(listener.seen.size(), 1u);
    EXPECT_EQ(listener.seen[0].event_id, vhapplication::SETTING_CHANGE_REQUEST_EVENT);
    EXPECT_EQ(listener.seen[0].value.get_int(), 3);
    EXPECT_TRUE(listener.seen[0].key.get_symbol() == key);
    EXPECT_EQ(listener.seen[0].thread_id, get_current_thread_id());
    EXPECT_EQ(settings->get_typed_value(key).get_int(), 7);  // the handler's value was applied
    EXPECT_FALSE(fixture.tree.read("prefs/handler_level.xml").empty());  // persisted as asked

    // The apply posted 'StCd', which reaches the listener with the new value.
    dispatch();
    ASSERT_EQ(listener.seen.size(), 2u);
    EXPECT_EQ(listener.seen[1].event_id, vhapplication::SETTING_CHANGED_EVENT);
    EXPECT_EQ(listener.seen[1].value.get_int(), 7);
    EXPECT_TRUE(listener.seen[1].key.get_symbol() == key);
}

TEST_F(SettingsManagerHandler, SuppressedRequestIsNotApplied) {
    listener.suppress = true;
    EXPECT_TRUE(settings->set_value(key, TYPED_VALUE(3), false));
    dispatch();
    ASSERT_EQ(listener.seen.size(), 1u);
    EXPECT_TRUE(settings->get_typed_value(key).is_null());
    dispatch();
    EXPECT_EQ(listener.seen.size(), 1u);  // nothing changed, so no 'StCd'
}
