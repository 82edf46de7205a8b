#include "platform/system_information/system_information.h"

#include <dirent.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string_view>
#include <vector>

namespace vhplatform {

namespace {

std::string_view trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

bool read_file(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

// The first line of a small attribute file, trimmed.
bool read_attribute(const std::string& path, std::string& value) {
    std::string text;
    if (!read_file(path, text)) return false;
    value = std::string(trim(text.substr(0, text.find('\n'))));
    return true;
}

bool read_number(const std::string& path, int64_t& value) {
    std::string text;
    if (!read_attribute(path, text) || text.empty()) return false;
    char* end = nullptr;
    const long long parsed = std::strtoll(text.c_str(), &end, 10);
    if (*end != '\0') return false;
    value = parsed;
    return true;
}

// "0-3,5,8-9" -> the listed numbers; false on malformed text.
bool parse_cpu_list(std::string_view list, std::vector<uint32_t>& cpus) {
    list = trim(list);
    while (!list.empty()) {
        const size_t comma = list.find(',');
        const std::string_view range = list.substr(0, comma);
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
        unsigned first = 0, last = 0;
        const std::string text(range);
        if (std::sscanf(text.c_str(), "%u-%u", &first, &last) == 2) {
            if (last < first || last - first > 65536) return false;
        } else if (std::sscanf(text.c_str(), "%u", &first) == 1) {
            last = first;
        } else {
            return false;
        }
        for (unsigned cpu = first; cpu <= last; ++cpu) cpus.push_back(cpu);
    }
    return true;
}

}  // namespace

bool read_processor_counts(PROCESSOR_COUNTS& counts, const char* cpu_root) {
    counts = {};
    const std::string root = cpu_root ? cpu_root : "";
    std::string online;
    std::vector<uint32_t> cpus;
    if (read_attribute(root + "/online", online) && parse_cpu_list(online, cpus) && !cpus.empty()) {
        std::set<std::string> cores;
        for (uint32_t cpu : cpus) {
            std::string siblings;
            const std::string topology = root + "/cpu" + std::to_string(cpu) + "/topology/thread_siblings_list";
            // A processor whose siblings are unknown counts as a core of its own.
            if (!read_attribute(topology, siblings) || siblings.empty()) siblings = "self:" + std::to_string(cpu);
            cores.insert(siblings);
        }
        counts.logical = cpus.size();
        counts.cores = cores.size();
        return true;
    }
    const long online_count = sysconf(_SC_NPROCESSORS_ONLN);
    if (online_count <= 0) return false;
    counts.logical = counts.cores = static_cast<uint64_t>(online_count);
    return true;
}

std::string read_processor_name(const char* cpuinfo_path) {
    std::ifstream in(cpuinfo_path ? cpuinfo_path : "");
    std::string line;
    while (std::getline(in, line)) {
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        if (trim(std::string_view(line).substr(0, colon)) == "model name") {
            return std::string(trim(std::string_view(line).substr(colon + 1)));
        }
    }
    return {};
}

bool read_kernel_release(std::string& release) {
    utsname names{};
    if (uname(&names) != 0) return false;
    release = names.release;
    return true;
}

namespace {

// An os-release value: bare, or in single or double quotes (where a
// backslash escapes the next character).
std::string unquote(std::string_view value) {
    value = trim(value);
    if (value.size() < 2 || (value.front() != '"' && value.front() != '\'') || value.back() != value.front()) {
        return std::string(value);
    }
    const char quote = value.front();
    value = value.substr(1, value.size() - 2);
    std::string result;
    for (size_t i = 0; i < value.size(); ++i) {
        if (quote == '"' && value[i] == '\\' && i + 1 < value.size()) ++i;
        result.push_back(value[i]);
    }
    return result;
}

bool find_os_release_value(const std::string& path, std::string_view key, std::string& value) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        const std::string_view text = trim(line);
        if (text.empty() || text.front() == '#') continue;
        const size_t equals = text.find('=');
        if (equals == std::string_view::npos || text.substr(0, equals) != key) continue;
        value = unquote(text.substr(equals + 1));
        return true;
    }
    return false;
}

bool is_machine_id(std::string_view id) {
    if (id.size() != 32) return false;
    for (char c : id) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

}  // namespace

bool read_os_release_value(const char* key, std::string& value, const char* path) {
    if (!key || !*key) return false;
    if (path) return find_os_release_value(path, key, value);
    std::ifstream probe("/etc/os-release");
    return find_os_release_value(probe ? "/etc/os-release" : "/usr/lib/os-release", key, value);
}

bool read_machine_id(std::string& id, const char* path) {
    const char* const defaults[] = {"/etc/machine-id", "/var/lib/dbus/machine-id"};
    for (const char* candidate : defaults) {
        std::string text;
        if (read_attribute(path ? path : candidate, text) && is_machine_id(text)) {
            id = text;
            return true;
        }
        if (path) break;
    }
    return false;
}

namespace {

bool is_mains_type(const std::string& type) {
    return type == "Mains" || type == "USB" || type.rfind("USB_", 0) == 0 || type == "Wireless";
}

struct BATTERY_TOTALS {
    bool any = false;
    bool charging = false;
    bool discharging = false;
    bool on_external_power = false;  // charging, full or held
    double energy_now = 0, energy_full = 0;
    bool energy_known = true;
    double capacity_sum = 0;
    int capacity_count = 0;
    double seconds_left = 0;
    bool seconds_known = true;
};

void add_battery(const std::string& folder, BATTERY_TOTALS& totals) {
    int64_t present = 1;
    if (read_number(folder + "/present", present) && present == 0) return;
    std::string scope;
    if (read_attribute(folder + "/scope", scope) && scope == "Device") return;  // a mouse, a keyboard...
    totals.any = true;

    std::string state;
    read_attribute(folder + "/status", state);
    if (state == "Charging") totals.charging = true;
    if (state == "Discharging") totals.discharging = true;
    if (state == "Charging" || state == "Full" || state == "Not charging") totals.on_external_power = true;

    int64_t capacity = 0;
    if (read_number(folder + "/capacity", capacity)) {
        totals.capacity_sum += static_cast<double>(capacity);
        ++totals.capacity_count;
    }
    // Energy (uWh, uW) or charge (uAh, uA): both give the hours left as now / rate.
    int64_t now = 0, full = 0, rate = 0;
    const bool energy = read_number(folder + "/energy_now", now) && read_number(folder + "/energy_full", full);
    const bool charge = !energy && read_number(folder + "/charge_now", now) && read_number(folder + "/charge_full", full);
    if ((energy || charge) && full > 0) {
        totals.energy_now += static_cast<double>(now);
        totals.energy_full += static_cast<double>(full);
    } else {
        totals.energy_known = false;
    }
    const bool have_rate = energy ? read_number(folder + "/power_now", rate) : read_number(folder + "/current_now", rate);
    int64_t time_to_empty = 0;
    if ((energy || charge) && have_rate && rate != 0) {
        totals.seconds_left += static_cast<double>(now) / std::abs(static_cast<double>(rate)) * 3600.0;
    } else if (read_number(folder + "/time_to_empty_now", time_to_empty) && time_to_empty > 0) {
        totals.seconds_left += static_cast<double>(time_to_empty);
    } else {
        totals.seconds_known = false;
    }
}

}  // namespace

bool read_power_status(POWER_STATUS& status, const char* power_supply_root) {
    status = {};
    DIR* folder = opendir(power_supply_root ? power_supply_root : "");
    if (!folder) return false;
    bool mains_seen = false;
    bool mains_online = false;
    BATTERY_TOTALS batteries;
    while (const dirent* entry = readdir(folder)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        const std::string supply = std::string(power_supply_root) + "/" + name;
        std::string type;
        if (!read_attribute(supply + "/type", type)) continue;
        if (type == "Battery") {
            add_battery(supply, batteries);
        } else if (is_mains_type(type)) {
            int64_t online = 0;
            if (!read_number(supply + "/online", online)) continue;
            mains_seen = true;
            mains_online |= online != 0;
        }
    }
    closedir(folder);

    if (mains_seen) {
        status.ac_line_status = mains_online ? AC_LINE_ONLINE : AC_LINE_OFFLINE;
    } else if (batteries.discharging) {
        status.ac_line_status = AC_LINE_OFFLINE;
    } else if (batteries.on_external_power) {
        status.ac_line_status = AC_LINE_ONLINE;
    }
    if (!batteries.any) return true;

    status.battery_flag = batteries.charging ? BATTERY_FLAG_CHARGING : 0;
    double percent = -1;
    if (batteries.energy_known && batteries.energy_full > 0) {
        percent = batteries.energy_now * 100.0 / batteries.energy_full;
    } else if (batteries.capacity_count > 0) {
        percent = batteries.capacity_sum / batteries.capacity_count;
    }
    if (percent >= 0) status.battery_life_percent = static_cast<uint8_t>(std::lround(std::fmin(percent, 100.0)));
    if (batteries.discharging && batteries.seconds_known) status.battery_life_seconds = std::llround(batteries.seconds_left);
    return true;
}

int read_dynamic_throttle_policy(const char* cpu_root) {
    const std::string policy = std::string(cpu_root ? cpu_root : "") + "/cpu0/cpufreq/";
    std::string governor;
    if (!read_attribute(policy + "scaling_governor", governor) || governor.empty()) return -1;
    if (governor == "performance") return 0;
    if (governor == "userspace") return 1;
    if (governor == "ondemand" || governor == "conservative" || governor == "schedutil") return 3;
    if (governor == "powersave") {
        // The processor's own frequency control still adapts under
        // "powersave"; the generic drivers pin the lowest frequency.
        std::string driver;
        read_attribute(policy + "scaling_driver", driver);
        return driver.rfind("intel_pstate", 0) == 0 || driver.rfind("amd-pstate", 0) == 0 ? 3 : 2;
    }
    return 255;
}

bool read_processor_times(int32_t processor, PROCESSOR_TIMES& times, const char* stat_path) {
    times = {};
    if (processor < -1) return false;
    std::ifstream in(stat_path ? stat_path : "");
    const std::string wanted = processor < 0 ? "cpu" : "cpu" + std::to_string(processor);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string name;
        fields >> name;
        if (name != wanted) continue;
        // user nice system idle iowait irq softirq steal (guest time is part of user)
        uint64_t value[8] = {};
        int read = 0;
        while (read < 8 && fields >> value[read]) ++read;
        if (read < 4) return false;
        const uint64_t idle = value[3] + value[4];
        const uint64_t busy = value[0] + value[1] + value[2] + value[5] + value[6] + value[7];
        times.busy = busy;
        times.total = busy + idle;
        return true;
    }
    return false;
}

}  // namespace vhplatform
