#include "generic/system/battery_information.h"

#include <atomic>
#include <cmath>
#include <utility>

#include "generic/system/system_information.h"

namespace vhcore {

namespace {

constexpr int64_t LONGEST_REMAINING_SECONDS = 90000;

constinit std::atomic<TRANSLATE_TEXT_HOOK> g_translate{nullptr};

STRING translate(uint32_t text_id, const int32_t* argument = nullptr) {
    const TRANSLATE_TEXT_HOOK hook = g_translate.load();
    return hook ? hook(text_id, argument) : STRING();
}

int32_t throttle_mode_of_policy(int policy) {
    switch (policy) {
        case 0: return THROTTLE_MODE_NONE;
        case 1:
        case 2: return THROTTLE_MODE_CONSTANT;
        case 3: return THROTTLE_MODE_ADAPTIVE;
        default: return THROTTLE_MODE_UNKNOWN;
    }
}

}  // namespace

void install_translate_text_hook(TRANSLATE_TEXT_HOOK hook) { g_translate.store(hook); }

BATTERY_INFORMATION_WINDOWS::BATTERY_INFORMATION_WINDOWS(POWER_SOURCES sources)
    : sources_(std::move(sources)),
      power_lock_(std::make_unique<POWER_LOCK>()),
      processor_counters_(std::make_unique<std::vector<std::unique_ptr<PROCESSOR_USAGE_COUNTER>>>()) {
    battery_level = 1.0;
    battery_state = 0;
    remaining_seconds = 0;
    throttle_mode = 0;
    const uint64_t processors = get_processor_count();
    processor_counters_->reserve(processors + 1);
    // One counter per logical processor, then the total.
    for (uint64_t i = 0; i <= processors; ++i) {
        auto counter = std::make_unique<PROCESSOR_USAGE_COUNTER>();
        counter->processor_index = i < processors ? static_cast<int32_t>(i) : -1;
        vhplatform::PROCESSOR_TIMES times;
        if (vhplatform::read_processor_times(counter->processor_index, times, sources_.processor_stat_path.c_str())) {
            counter->usable = true;
            counter->busy = times.busy;
            counter->total = times.total;
        }
        processor_counters_->push_back(std::move(counter));
    }
}

BATTERY_INFORMATION_WINDOWS::~BATTERY_INFORMATION_WINDOWS() = default;

double BATTERY_INFORMATION_WINDOWS::get_processor_usage(int32_t index) {
    if (!processor_counters_ || processor_counters_->empty()) return 0.0;
    PROCESSOR_USAGE_COUNTER* counter = nullptr;
    if (index == -1) {
        counter = processor_counters_->back().get();
    } else if (index >= 0 && static_cast<uint64_t>(index) < get_processor_count() &&
               static_cast<size_t>(index) + 1 < processor_counters_->size()) {
        counter = (*processor_counters_)[static_cast<size_t>(index)].get();
    }
    if (!counter || !counter->usable) return 0.0;
    vhplatform::PROCESSOR_TIMES times;
    if (!vhplatform::read_processor_times(counter->processor_index, times, sources_.processor_stat_path.c_str())) {
        return 0.0;
    }
    const bool advanced = times.total > counter->total && times.busy >= counter->busy;
    const uint64_t busy = times.busy - counter->busy;
    const uint64_t total = times.total - counter->total;
    counter->busy = times.busy;
    counter->total = times.total;
    if (!advanced || busy > total) return 0.0;
    // Whole percents, as the indicator shows them.
    return static_cast<double>(busy * 100 / total) / 100.0;
}

bool BATTERY_INFORMATION_WINDOWS::query_power_status(vhplatform::POWER_STATUS& status) {
    std::lock_guard<std::mutex> hold(power_lock_->lock);
    const bool read = vhplatform::read_power_status(power_lock_->status, sources_.power_supply_root.c_str());
    status = power_lock_->status;
    return read;
}

int32_t BATTERY_INFORMATION_WINDOWS::update() {
    if (!power_lock_) {
        battery_state = BATTERY_STATE_UNKNOWN;
        battery_level = 1.0;
        remaining_seconds = -1;
        throttle_mode = THROTTLE_MODE_UNKNOWN;
        return throttle_mode;
    }
    vhplatform::POWER_STATUS status;
    if (!query_power_status(status) || status.battery_flag == vhplatform::BATTERY_FLAG_NO_BATTERY) {
        battery_state = BATTERY_STATE_NO_BATTERY;
        battery_level = 1.0;
        remaining_seconds = -1;
    } else {
        int32_t percentage = -1;
        if (query_power_status(status) && status.battery_life_percent != vhplatform::BATTERY_PERCENT_UNKNOWN) {
            percentage = status.battery_life_percent;
        }
        int32_t mains = -1;
        if (query_power_status(status) && status.ac_line_status <= vhplatform::AC_LINE_ONLINE) {
            mains = status.ac_line_status;
        }
        remaining_seconds = -1;
        if (query_power_status(status) && status.battery_life_seconds >= 0 &&
            status.battery_life_seconds < LONGEST_REMAINING_SECONDS) {
            remaining_seconds = static_cast<int32_t>(status.battery_life_seconds);
        }
        if (mains == 0) {
            battery_state = BATTERY_STATE_ON_BATTERY;
        } else if (mains < 0) {
            battery_state = BATTERY_STATE_UNKNOWN;
        } else {
            // Asked once more, straight from the system, for the charging flag.
            vhplatform::POWER_STATUS direct;
            if (!vhplatform::read_power_status(direct, sources_.power_supply_root.c_str())) {
                battery_state = BATTERY_STATE_UNKNOWN;
                percentage = -1;
            } else if (percentage < 0) {
                battery_state = BATTERY_STATE_UNKNOWN;
            } else {
                battery_state = (direct.battery_flag & vhplatform::BATTERY_FLAG_CHARGING) ? BATTERY_STATE_CHARGING
                                                                                          : BATTERY_STATE_ON_MAINS;
            }
        }
        battery_level = percentage < 0 ? 1.0 : percentage / 100.0;
    }

    int32_t mode = THROTTLE_MODE_UNKNOWN;
    if (query_power_status(status) && status.ac_line_status <= vhplatform::AC_LINE_ONLINE) {
        mode = throttle_mode_of_policy(vhplatform::read_dynamic_throttle_policy(sources_.cpu_root.c_str()));
    }
    throttle_mode = mode;
    return throttle_mode;
}

BATTERY_INFORMATION::BATTERY_INFORMATION() : BATTERY_INFORMATION(new BATTERY_INFORMATION_WINDOWS()) {}

BATTERY_INFORMATION::BATTERY_INFORMATION(BATTERY_INFORMATION_BASE* platform_part) : platform(platform_part) {
    platform->update();
}

BATTERY_INFORMATION::~BATTERY_INFORMATION() { delete platform; }

BATTERY_INFORMATION& get_battery_information() { return BATTERY_INFORMATION::get_instance(); }

STRING describe_battery_state(int32_t state, double level) {
    uint32_t state_text = 0;
    switch (state) {
        case BATTERY_STATE_ON_MAINS: state_text = 339829; break;
        case BATTERY_STATE_CHARGING: state_text = 339828; break;
        case BATTERY_STATE_ON_BATTERY: state_text = 339679; break;
        default: return translate(289591);
    }
    // Rounded: 0.57 x 100 is 56.999... in binary and must still read 57.
    const int32_t percent = static_cast<int32_t>(std::lround(level * 100.0));
    STRING text = translate(339594);
    text.append(" (", 2);
    text.append_string(translate(state_text, &percent));
    text.append_char(')');
    return text;
}

}  // namespace vhcore
