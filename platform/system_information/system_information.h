#pragma once
// Stand-ins for the system-description calls: processor topology and name,
// kernel release, the operating-system release file, the machine id, the
// power supplies, the processor frequency policy and the processor times.
// The file locations are parameters so that tests can lay out a small tree.
#include <cstdint>
#include <string>

namespace vhplatform {

struct PROCESSOR_COUNTS {
    uint64_t cores = 0;    // physical cores
    uint64_t logical = 0;  // logical processors
};
// Online processors of the topology under `cpu_root`; a core is a set of
// thread siblings. Without a readable topology the online count stands for
// both. False when nothing can be read.
bool read_processor_counts(PROCESSOR_COUNTS& counts, const char* cpu_root = "/sys/devices/system/cpu");

// The processor's marketing name; empty when the file names none.
std::string read_processor_name(const char* cpuinfo_path = "/proc/cpuinfo");

// The kernel release ("6.1.0-18-amd64"); false when uname fails.
bool read_kernel_release(std::string& release);

// A value of the operating-system release file (os-release format: quoted
// or bare values, comments). Without a path: /etc/os-release, then
// /usr/lib/os-release. False when the file or the key is missing.
bool read_os_release_value(const char* key, std::string& value, const char* path = nullptr);

// The machine's 32-hex-digit id. Without a path: /etc/machine-id, then
// /var/lib/dbus/machine-id. False when none holds a valid id.
bool read_machine_id(std::string& id, const char* path = nullptr);

// The power state in the shape the power-status interface reports it.
constexpr uint8_t AC_LINE_OFFLINE = 0;
constexpr uint8_t AC_LINE_ONLINE = 1;
constexpr uint8_t AC_LINE_UNKNOWN = 255;
constexpr uint8_t BATTERY_FLAG_CHARGING = 8;
constexpr uint8_t BATTERY_FLAG_NO_BATTERY = 128;
constexpr uint8_t BATTERY_PERCENT_UNKNOWN = 255;
struct POWER_STATUS {
    uint8_t ac_line_status = AC_LINE_UNKNOWN;
    uint8_t battery_flag = BATTERY_FLAG_NO_BATTERY;
    uint8_t battery_life_percent = BATTERY_PERCENT_UNKNOWN;
    int64_t battery_life_seconds = -1;  // -1 unknown
};
// System batteries (not those of devices such as mice) and mains supplies
// under `power_supply_root`. False when the folder cannot be read.
bool read_power_status(POWER_STATUS& status, const char* power_supply_root = "/sys/class/power_supply");

// Dynamic throttling of the processor frequency policy: 0 none, 1 constant,
// 2 degrade, 3 adaptive, 255 a policy of another kind; -1 when unreadable.
int read_dynamic_throttle_policy(const char* cpu_root = "/sys/devices/system/cpu");

// Cumulative processor time in clock ticks of one processor, or of all for
// processor -1.
struct PROCESSOR_TIMES {
    uint64_t busy = 0;
    uint64_t total = 0;
};
bool read_processor_times(int32_t processor, PROCESSOR_TIMES& times, const char* stat_path = "/proc/stat");

}  // namespace vhplatform
