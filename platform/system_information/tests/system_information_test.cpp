#include "platform/system_information/system_information.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>

namespace vhplatform {
namespace {

// A scratch tree standing in for /sys, /proc or /etc.
class SystemTree : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/corvane-sysinfo-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    void write(const std::string& relative, const std::string& text) {
        const std::filesystem::path path = root_ + "/" + relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    void write_all(std::initializer_list<std::pair<const char*, const char*>> files) {
        for (const auto& [name, text] : files) write(name, text);
    }
    std::string path(const std::string& relative = "") const { return root_ + "/" + relative; }

    std::string root_;
};

TEST_F(SystemTree, CountsCoresAsSetsOfSiblingsAndOnlyOnlineProcessors) {
    write_all({{"online", "0-3\n"},
               {"cpu0/topology/thread_siblings_list", "0-1\n"},
               {"cpu1/topology/thread_siblings_list", "0-1\n"},
               {"cpu2/topology/thread_siblings_list", "2-3\n"},
               {"cpu3/topology/thread_siblings_list", "2-3\n"},
               {"cpu4/topology/thread_siblings_list", "4\n"}});
    PROCESSOR_COUNTS counts;
    ASSERT_TRUE(read_processor_counts(counts, path().c_str()));
    EXPECT_EQ(counts.cores, 2u);
    EXPECT_EQ(counts.logical, 4u);

    // Unknown siblings: each processor is a core of its own.
    write("online", "0,2-3");
    std::filesystem::remove_all(path("cpu2"));
    ASSERT_TRUE(read_processor_counts(counts, path().c_str()));
    EXPECT_EQ(counts.cores, 3u);  // {0-1}, cpu2 alone, {2-3}
    EXPECT_EQ(counts.logical, 3u);

    // No topology at all: the online count stands for both.
    ASSERT_TRUE(read_processor_counts(counts, path("missing").c_str()));
    EXPECT_GT(counts.logical, 0u);
    EXPECT_EQ(counts.cores, counts.logical);
}

TEST_F(SystemTree, ReadsTheProcessorName) {
    write("cpuinfo", "processor\t: 0\nvendor_id\t: AuthenticAMD\nmodel name\t: AMD Ryzen 7 5800X 8-Core Processor  \n");
    EXPECT_EQ(read_processor_name(path("cpuinfo").c_str()), "AMD Ryzen 7 5800X 8-Core Processor");
    write("cpuinfo", "processor\t: 0\nBogoMIPS\t: 48.00\n");
    EXPECT_EQ(read_processor_name(path("cpuinfo").c_str()), "");
}

TEST_F(SystemTree, ReadsOsReleaseValuesInEveryQuoting) {
    write("os-release",
          "# comment=ignored\n"
          "NAME=\"Debian GNU/Linux\"\n"
          "PRETTY_NAME=\"Some \\\"Quoted\\\" Linux 12\"\n"
          "ID=debian\n"
          "VARIANT='Server Edition'\n");
    const std::string file = path("os-release");
    std::string value;
    const std::pair<const char*, const char*> cases[] = {
        {"NAME", "Debian GNU/Linux"},
        {"PRETTY_NAME", "Some \"Quoted\" Linux 12"},
        {"ID", "debian"},
        {"VARIANT", "Server Edition"},
    };
    for (const auto& [key, expected] : cases) {
        ASSERT_TRUE(read_os_release_value(key, value, file.c_str())) << key;
        EXPECT_EQ(value, expected) << key;
    }
    EXPECT_FALSE(read_os_release_value("comment", value, file.c_str()));
    EXPECT_FALSE(read_os_release_value("VERSION_ID", value, file.c_str()));
    EXPECT_FALSE(read_os_release_value("NAME", value, path("none").c_str()));
}

TEST_F(SystemTree, AcceptsOnlyAWellFormedMachineId) {
    std::string id;
    write("machine-id", "3d1219c7c4c5404aaa1f6d2a48adfda4\n");
    ASSERT_TRUE(read_machine_id(id, path("machine-id").c_str()));
    EXPECT_EQ(id, "3d1219c7c4c5404aaa1f6d2a48adfda4");
    write("machine-id", "uninitialized\n");
    EXPECT_FALSE(read_machine_id(id, path("machine-id").c_str()));
    EXPECT_FALSE(read_machine_id(id, path("none").c_str()));
}

TEST_F(SystemTree, ReadsThePowerSupplies) {
    POWER_STATUS status;
    // A desktop: no battery; mains state unknown.
    ASSERT_TRUE(read_power_status(status, path().c_str()));
    EXPECT_EQ(status.battery_flag, BATTERY_FLAG_NO_BATTERY);
    EXPECT_EQ(status.ac_line_status, AC_LINE_UNKNOWN);
    EXPECT_EQ(status.battery_life_percent, BATTERY_PERCENT_UNKNOWN);
    EXPECT_FALSE(read_power_status(status, path("missing").c_str()));

    // A laptop on battery: 57 %, 2 hours left at the present drain. The
    // mouse's battery does not count.
    write_all({{"AC/type", "Mains\n"},
               {"AC/online", "0\n"},
               {"BAT0/type", "Battery\n"},
               {"BAT0/present", "1\n"},
               {"BAT0/status", "Discharging\n"},
               {"BAT0/energy_now", "28500000\n"},
               {"BAT0/energy_full", "50000000\n"},
               {"BAT0/power_now", "14250000\n"},
               {"BAT0/capacity", "57\n"},
               {"hid-mouse/type", "Battery\n"},
               {"hid-mouse/scope", "Device\n"},
               {"hid-mouse/status", "Charging\n"},
               {"hid-mouse/capacity", "5\n"}});
    ASSERT_TRUE(read_power_status(status, path().c_str()));
    EXPECT_EQ(status.ac_line_status, AC_LINE_OFFLINE);
    EXPECT_EQ(status.battery_flag, 0);
    EXPECT_EQ(status.battery_life_percent, 57);
    EXPECT_EQ(status.battery_life_seconds, 7200);

    // Plugged in and charging: no time left is estimated.
    write_all({{"AC/online", "1\n"}, {"BAT0/status", "Charging\n"}});
    ASSERT_TRUE(read_power_status(status, path().c_str()));
    EXPECT_EQ(status.ac_line_status, AC_LINE_ONLINE);
    EXPECT_EQ(status.battery_flag, BATTERY_FLAG_CHARGING);
    EXPECT_EQ(status.battery_life_seconds, -1);
}

TEST_F(SystemTree, MapsTheFrequencyPolicyToThrottling) {
    EXPECT_EQ(read_dynamic_throttle_policy(path().c_str()), -1);
    const std::pair<const char*, int> cases[] = {
        {"performance", 0}, {"userspace", 1}, {"schedutil", 3}, {"ondemand", 3}, {"powersave", 2}, {"mystery", 255},
    };
    for (const auto& [governor, expected] : cases) {
        write("cpu0/cpufreq/scaling_governor", governor);
        EXPECT_EQ(read_dynamic_throttle_policy(path().c_str()), expected) << governor;
    }
    write("cpu0/cpufreq/scaling_driver", "intel_pstate");
    write("cpu0/cpufreq/scaling_governor", "powersave");
    EXPECT_EQ(read_dynamic_throttle_policy(path().c_str()), 3);
}

TEST_F(SystemTree, ReadsProcessorTimes) {
    write("stat",
          "cpu  100 5 20 800 50 3 2 10 0 0\n"
          "cpu0 60 0 10 400 20 1 1 5 0 0\n"
          "cpu1 40 5 10 400 30 2 1 5 0 0\n"
          "intr 12345\n");
    PROCESSOR_TIMES times;
    ASSERT_TRUE(read_processor_times(-1, times, path("stat").c_str()));
    EXPECT_EQ(times.busy, 140u);
    EXPECT_EQ(times.total, 990u);
    ASSERT_TRUE(read_processor_times(1, times, path("stat").c_str()));
    EXPECT_EQ(times.busy, 63u);
    EXPECT_EQ(times.total, 493u);
    EXPECT_FALSE(read_processor_times(2, times, path("stat").c_str()));
    EXPECT_FALSE(read_processor_times(-2, times, path("stat").c_str()));
}

}  // namespace
}  // namespace vhplatform
