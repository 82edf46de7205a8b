#include "generic/application/settings_manager_handler.h"

#include <algorithm>

#include "generic/application/settings_manager.h"
#include "generic/core/thread.h"

namespace vhtoolkit {

namespace {

constexpr uint32_t handled_ids[] = {vhapplication::SETTING_CHANGE_REQUEST_EVENT,
                                    vhapplication::SETTING_CHANGED_EVENT,
                                    vhapplication::USER_SETTINGS_CLEARED_EVENT};

}  // namespace

SETTINGS_MANAGER_HANDLER::SETTINGS_MANAGER_HANDLER() {
    vhcore::EVENT_MANAGER* events = vhcore::EVENT_MANAGER::get_instance_pointer();
    if (!events) return;
    events->add_handler_for_ids(this, 3, handled_ids, vhcore::get_current_thread_id());
    subscribed_ = true;
}

SETTINGS_MANAGER_HANDLER::~SETTINGS_MANAGER_HANDLER() {
    vhcore::EVENT_MANAGER* events = vhcore::EVENT_MANAGER::get_instance_pointer();
    if (subscribed_ && events) events->remove_handler(this, vhcore::EVENT_MANAGER::ALL_EVENT_IDS, 0);
}

void SETTINGS_MANAGER_HANDLER::register_for_event(SETTINGS_TOOLKIT_HANDLER* handler, uint32_t event_id) {
    if (!handler) return;
    std::lock_guard<std::mutex> held(registrations_lock_);
    const bool known = std::any_of(registrations_.begin(), registrations_.end(), [&](const REGISTRATION& r) {
        return r.handler == handler && r.event_id == event_id;
    });
    if (!known) registrations_.push_back({handler, event_id});
}

void SETTINGS_MANAGER_HANDLER::unregister(SETTINGS_TOOLKIT_HANDLER* handler) {
    std::lock_guard<std::mutex> held(registrations_lock_);
    registrations_.erase(std::remove_if(registrations_.begin(), registrations_.end(),
                                        [&](const REGISTRATION& r) { return r.handler == handler; }),
                         registrations_.end());
}

void SETTINGS_MANAGER_HANDLER::send(uint32_t event_id, vhcore::RECORD& record) {
    std::vector<SETTINGS_TOOLKIT_HANDLER*> targets;
    {
        std::lock_guard<std::mutex> held(registrations_lock_);
        for (const REGISTRATION& r : registrations_)
            if (r.event_id == event_id) targets.push_back(r.handler);
    }
    for (SETTINGS_TOOLKIT_HANDLER* handler : targets) {
        // A handler may unregister another one while this runs.
        std::unique_lock<std::mutex> held(registrations_lock_);
        const bool still_registered = std::any_of(registrations_.begin(), registrations_.end(),
                                                  [&](const REGISTRATION& r) { return r.handler == handler; });
        held.unlock();
        if (still_registered) handler->handle_settings_event(event_id, record);
    }
}

void SETTINGS_MANAGER_HANDLER::handle_event(const vhcore::REFERENCE_COUNTER<vhcore::EVENT>& event) {
    const uint32_t id = event->event_id();
    const auto& setting = static_cast<const vhapplication::SETTINGS_EVENT&>(*event);
    if (id == vhapplication::USER_SETTINGS_CLEARED_EVENT) {
        // Screen clients would be refreshed here; there are none yet.
        vhcore::RECORD record;
        send(id, record);
        return;
    }
    if (id != vhapplication::SETTING_CHANGE_REQUEST_EVENT && id != vhapplication::SETTING_CHANGED_EVENT) return;

    vhcore::RECORD record(SETTING_VALUE_PROPERTY, vhcore::TYPED_VALUE(setting.value), SETTING_KEY_PROPERTY,
                          vhcore::TYPED_VALUE(setting.key));
    send(id, record);
    if (id != vhapplication::SETTING_CHANGE_REQUEST_EVENT || record.get_bool(SUPPRESS_PROPERTY)) return;
    if (vhapplication::SETTINGS_MANAGER* settings = vhapplication::SETTINGS_MANAGER::get_instance_pointer())
        settings->apply_setting(setting.section, setting.key, record.get(SETTING_VALUE_PROPERTY), setting.persist);
}

}  // namespace vhtoolkit
