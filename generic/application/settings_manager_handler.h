#pragma once
// vhtoolkit::SETTINGS_MANAGER_HANDLER brings the settings manager's events to
// the toolkit. Made on the main thread, it listens there for 'StCg', 'StCd'
// and 'UScl' and re-sends each to the toolkit handlers registered for that id
// as a record holding the value under 'valu' and the key (a symbol value)
// under 'prty'. A change request is applied afterwards with apply_setting,
// using the record's possibly changed 'valu', unless a handler set 'supr' to
// true. It lives here rather than in the toolkit module, which sits below
// the application module.
#include <cstdint>
#include <mutex>
#include <vector>

#include "generic/core/singleton.h"
#include "generic/dates/four_char_code.h"
#include "generic/object/property_record.h"
#include "generic/threads/event.h"

namespace vhtoolkit {

inline constexpr vhcore::FOUR_CHAR_CODE SETTING_VALUE_PROPERTY = vhcore::make_four_char_code("valu");
inline constexpr vhcore::FOUR_CHAR_CODE SETTING_KEY_PROPERTY = vhcore::make_four_char_code("prty");
inline constexpr vhcore::FOUR_CHAR_CODE SUPPRESS_PROPERTY = vhcore::make_four_char_code("supr");

class SETTINGS_TOOLKIT_HANDLER {
public:
    virtual ~SETTINGS_TOOLKIT_HANDLER() = default;
    // Called on the thread the settings handler was made on; `record` is
    // shared by every handler of the one event.
    virtual void handle_settings_event(uint32_t event_id, vhcore::RECORD& record) = 0;
};

class SETTINGS_MANAGER_HANDLER : public vhcore::MANUAL_SINGLETON<SETTINGS_MANAGER_HANDLER>,
                                 public vhcore::EVENT_HANDLER {
public:
    // Subscribes on the calling thread (nothing without an event manager).
    SETTINGS_MANAGER_HANDLER();
    ~SETTINGS_MANAGER_HANDLER() override;
    SETTINGS_MANAGER_HANDLER(const SETTINGS_MANAGER_HANDLER&) = delete;
    SETTINGS_MANAGER_HANDLER& operator=(const SETTINGS_MANAGER_HANDLER&) = delete;

    // Once per handler and id; handlers are called in registration order.
    void register_for_event(SETTINGS_TOOLKIT_HANDLER* handler, uint32_t event_id);
    // Every registration of `handler`; a handler going away must call it.
    void unregister(SETTINGS_TOOLKIT_HANDLER* handler);

    void handle_event(const vhcore::REFERENCE_COUNTER<vhcore::EVENT>& event) override;

private:
    struct REGISTRATION {
        SETTINGS_TOOLKIT_HANDLER* handler;
        uint32_t event_id;
    };
    void send(uint32_t event_id, vhcore::RECORD& record);

    std::mutex registrations_lock_;
    std::vector<REGISTRATION> registrations_;
    bool subscribed_ = false;
};

}  // namespace vhtoolkit
