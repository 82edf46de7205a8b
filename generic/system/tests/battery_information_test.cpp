#include "generic/system/battery_information.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>

#include "generic/system/system_information.h"

namespace vhcore {
namespace {

class BatteryTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/corvane-battery-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        sources_.power_supply_root = root_ + "/power_supply";
        sources_.cpu_root = root_ + "/cpu";
        sources_.processor_stat_path = root_ + "/stat";
        std::filesystem::create_directories(sources_.power_supply_root);
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    void write(std::initializer_list<std::pair<const char*, const char*>> files) {
        for (const auto& [name, text] : files) {
            const std::filesystem::path path = root_ + "/" + name;
            std::filesystem::create_directories(path.parent_path());
            std::ofstream(path) << text;
        }
    }
    void laptop(const char* mains, const char* status, const char* capacity, const char* time_to_empty) {
        write({{"power_supply/AC/type", "Mains"},
               {"power_supply/AC/online", mains},
               {"power_supply/BAT0/type", "Battery"},
               {"power_supply/BAT0/status", status},
               {"power_supply/BAT0/capacity", capacity},
               {"power_supply/BAT0/time_to_empty_now", time_to_empty}});
    }

    std::string root_;
    POWER_SOURCES sources_;
};

TEST_F(BatteryTest, DesktopWithoutBattery) {
    BATTERY_INFORMATION_WINDOWS battery(sources_);
    EXPECT_EQ(battery.update(), THROTTLE_MODE_UNKNOWN);  // mains state unknown
    EXPECT_EQ(battery.battery_state, BATTERY_STATE_NO_BATTERY);
    EXPECT_EQ(battery.battery_level, 1.0);
    EXPECT_EQ(battery.remaining_seconds, -1);

    sources_.power_supply_root = root_ + "/missing";
    BATTERY_INFORMATION_WINDOWS unreadable(sources_);
    unreadable.update();
    EXPECT_EQ(unreadable.battery_state, BATTERY_STATE_NO_BATTERY);
}

TEST_F(BatteryTest, LaptopStates) {
    struct CASE {
        const char* mains;
        const char* status;
        const char* capacity;
        const char* time_to_empty;
        int32_t state;
        double level;
        int32_t remaining;
    };
    const CASE cases[] = {
        {"0", "Discharging", "57", "5400", BATTERY_STATE_ON_BATTERY, 0.57, 5400},
        {"0", "Discharging", "57", "90000", BATTERY_STATE_ON_BATTERY, 0.57, -1},  // too long to be believed
        {"1", "Charging", "80", "0", BATTERY_STATE_CHARGING, 0.80, -1},
        {"1", "Full", "100", "0", BATTERY_STATE_ON_MAINS, 1.0, -1},
        {"1", "Charging", "", "0", BATTERY_STATE_UNKNOWN, 1.0, -1},  // no percentage
    };
    for (const CASE& c : cases) {
        laptop(c.mains, c.status, c.capacity, c.time_to_empty);
        BATTERY_INFORMATION_WINDOWS battery(sources_);
        battery.update();
        EXPECT_EQ(battery.battery_state, c.state) << c.status << " " << c.capacity;
        EXPECT_DOUBLE_EQ(battery.battery_level, c.level) << c.status << " " << c.capacity;
        EXPECT_EQ(battery.remaining_seconds, c.remaining) << c.status << " " << c.time_to_empty;
    }
}

TEST_F(BatteryTest, ThrottleModeFollowsThePolicyWhenTheSourceIsKnown) {
    laptop("1", "Full", "100", "0");
    const std::pair<const char*, int32_t> cases[] = {
        {"performance", THROTTLE_MODE_NONE},
        {"schedutil", THROTTLE_MODE_ADAPTIVE},
        {"userspace", THROTTLE_MODE_CONSTANT},
        {"mystery", THROTTLE_MODE_UNKNOWN},
    };
    for (const auto& [governor, mode] : cases) {
        write({{"cpu/cpu0/cpufreq/scaling_governor", governor}});
        BATTERY_INFORMATION_WINDOWS battery(sources_);
        EXPECT_EQ(battery.update(), mode) << governor;
        EXPECT_EQ(battery.throttle_mode, mode) << governor;
    }
}

TEST_F(BatteryTest, ProcessorUsageSinceTheLastReading) {
    const uint64_t processors = get_processor_count();
    write({{"stat", "cpu  100 0 100 800 0 0 0 0\ncpu0 50 0 50 400 0 0 0 0\n"}});
    BATTERY_INFORMATION_WINDOWS battery(sources_);
    write({{"stat", "cpu  400 0 100 1000 0 0 0 0\ncpu0 50 0 50 500 0 0 0 0\n"}});
    EXPECT_DOUBLE_EQ(battery.get_processor_usage(-1), 0.6);  // 300 busy of 500
    EXPECT_DOUBLE_EQ(battery.get_processor_usage(0), 0.0);   // only idle time passed
    EXPECT_DOUBLE_EQ(battery.get_processor_usage(-1), 0.0);  // nothing since the last reading
    EXPECT_DOUBLE_EQ(battery.get_processor_usage(static_cast<int32_t>(processors)), 0.0);
    EXPECT_DOUBLE_EQ(battery.get_processor_usage(-2), 0.0);

    // The front on the real machine: fractions, whatever they are.
    BATTERY_INFORMATION& real = get_battery_information();
    const double usage = real.get_processor_usage(-1);
    EXPECT_GE(usage, 0.0);
    EXPECT_LE(usage, 1.0);
    EXPECT_GE(real.battery_state(), BATTERY_STATE_UNKNOWN);
    EXPECT_LE(real.battery_state(), BATTERY_STATE_NO_BATTERY);
}

STRING fake_translation(uint32_t id, const int32_t* argument) {
    switch (id) {
        case 289591: return STRING("No battery");
        case 339594: return STRING("Battery");
        case 339679: return STRING::format("%d%% remaining", argument ? *argument : -1);
        case 339828: return STRING::format("%d%% charging", argument ? *argument : -1);
        default: return STRING();
    }
}

TEST(BatteryTextTest, HintNamesTheStateAndPercentage) {
    EXPECT_EQ(describe_battery_state(BATTERY_STATE_ON_BATTERY, 0.57), " ()");  // no translations yet
    install_translate_text_hook(&fake_translation);
    EXPECT_EQ(describe_battery_state(BATTERY_STATE_ON_BATTERY, 0.57), "Battery (57% remaining)");
    EXPECT_EQ(describe_battery_state(BATTERY_STATE_CHARGING, 0.29), "Battery (29% charging)");
    EXPECT_EQ(describe_battery_state(BATTERY_STATE_ON_MAINS, 1.0), "Battery ()");  // untranslated text
    EXPECT_EQ(describe_battery_state(BATTERY_STATE_NO_BATTERY, 1.0), "No battery");
    EXPECT_EQ(describe_battery_state(BATTERY_STATE_UNKNOWN, 1.0), "No battery");
    install_translate_text_hook(nullptr);
}

}  // namespace
}  // namespace vhcore
