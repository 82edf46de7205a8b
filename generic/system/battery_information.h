#pragma once
// The machine's power state (mains, charging, battery, no battery), battery
// level and time left, the processor throttling of the power policy, and the
// usage of each logical processor, for the toolkit's battery indicator.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "generic/core/singleton.h"
#include "generic/core/string.h"
#include "platform/system_information/system_information.h"

namespace vhcore {

enum BATTERY_STATE : int32_t {
    BATTERY_STATE_UNKNOWN = 0,
    BATTERY_STATE_ON_MAINS = 1,  // not charging
    BATTERY_STATE_CHARGING = 2,
    BATTERY_STATE_ON_BATTERY = 3,
    BATTERY_STATE_NO_BATTERY = 4,
};

enum THROTTLE_MODE : int32_t {
    THROTTLE_MODE_UNKNOWN = 0,
    THROTTLE_MODE_NONE = 1,
    THROTTLE_MODE_ADAPTIVE = 2,
    THROTTLE_MODE_CONSTANT = 3,  // constant or degrading
};

class BATTERY_INFORMATION_BASE {
public:
    virtual ~BATTERY_INFORMATION_BASE() = default;
    // Usage of logical processor `index` (-1: all of them) since the last
    // reading of that processor, 0.0-1.0; 0.0 when it cannot be read.
    virtual double get_processor_usage(int32_t index) = 0;
    // Refreshes the four fields below; answers the throttle mode.
    virtual int32_t update() = 0;

    int32_t battery_state = BATTERY_STATE_UNKNOWN;
    double battery_level = 1.0;  // 0.0-1.0; 1.0 when unknown
    int32_t remaining_seconds = 0;  // -1 when unknown
    int32_t throttle_mode = THROTTLE_MODE_UNKNOWN;
};

// Where the platform part reads (tests point it at a small tree).
struct POWER_SOURCES {
    std::string power_supply_root = "/sys/class/power_supply";
    std::string cpu_root = "/sys/devices/system/cpu";
    std::string processor_stat_path = "/proc/stat";
};

// The platform part (POSIX power supplies and processor times here).
class BATTERY_INFORMATION_WINDOWS : public BATTERY_INFORMATION_BASE {
public:
    explicit BATTERY_INFORMATION_WINDOWS(POWER_SOURCES sources = {});
    ~BATTERY_INFORMATION_WINDOWS() override;

    double get_processor_usage(int32_t index) override;
    int32_t update() override;

private:
    struct POWER_LOCK {
        std::mutex lock;
        vhplatform::POWER_STATUS status;
    };
    struct PROCESSOR_USAGE_COUNTER {
        bool usable = false;
        uint64_t busy = 0;   // the last sample
        uint64_t total = 0;
        int32_t processor_index = -1;
    };

    // A fresh status into the shared record, copied out; false on failure.
    bool query_power_status(vhplatform::POWER_STATUS& status);

    POWER_SOURCES sources_;
    std::unique_ptr<POWER_LOCK> power_lock_;
    std::unique_ptr<std::vector<std::unique_ptr<PROCESSOR_USAGE_COUNTER>>> processor_counters_;
};

class BATTERY_INFORMATION : public AUTOMATIC_SINGLETON<BATTERY_INFORMATION> {
public:
    BATTERY_INFORMATION();
    // Takes ownership of a platform part (tests).
    explicit BATTERY_INFORMATION(BATTERY_INFORMATION_BASE* platform);
    virtual ~BATTERY_INFORMATION();
    BATTERY_INFORMATION(const BATTERY_INFORMATION&) = delete;
    BATTERY_INFORMATION& operator=(const BATTERY_INFORMATION&) = delete;

    int32_t update() { return platform->update(); }
    double get_processor_usage(int32_t index) { return platform->get_processor_usage(index); }
    int32_t battery_state() const { return platform->battery_state; }
    double battery_level() const { return platform->battery_level; }
    int32_t remaining_seconds() const { return platform->remaining_seconds; }
    int32_t throttle_mode() const { return platform->throttle_mode; }

    BATTERY_INFORMATION_BASE* platform;
};

// The singleton, made on first use (thread-safe).
BATTERY_INFORMATION& get_battery_information();

// The indicator's hint: the translation of text 339594, then " (" and the
// state's text (339829 on mains, 339828 charging, 339679 on battery) with
// the percentage, then ")"; text 289591 for any other state.
STRING describe_battery_state(int32_t state, double level);

// Translated text of an id, placeholder 1 bound to *integer_argument when
// given; empty when there is no translation. The translation service
// installs it; until then every text is empty.
using TRANSLATE_TEXT_HOOK = STRING (*)(uint32_t text_id, const int32_t* integer_argument);
void install_translate_text_hook(TRANSLATE_TEXT_HOOK hook);

}  // namespace vhcore
