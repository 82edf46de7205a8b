#pragma once
// What the machine is: processors, operating system, an identity for this
// computer, and the log-file opener. A value the system cannot describe
// degrades to a fixed text ("(Unknown)", "Failed", "Other", "Registry Error").
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "generic/core/string.h"

namespace vhcore {

// ---- processors

struct PROCESSOR_INFORMATION {
    uint64_t processor_core_count = 0;     // physical cores
    uint64_t logical_processor_count = 0;  // 0 when the system cannot tell
    STRING processor_name;                 // empty when unknown
    bool processor_information_ready = false;
};
// Gathers the values once per process; later calls do nothing.
void init_processor_information();
// The values, gathered first when needed.
const PROCESSOR_INFORMATION& get_processor_information();
uint64_t get_processor_count();
const STRING& get_processor_name();
uint64_t get_processor_core_count();

// ---- operating system

struct OS_VERSION {
    uint32_t major = 0;
    uint32_t minor = 0;
    uint32_t release = 0;
    STRING build_text;
};
// The running kernel's version: "6.1.0-18-amd64" is 6, 1, 0 and "18-amd64".
OS_VERSION get_os_version();
// The record of a kernel release text; a missing build text is "0".
OS_VERSION make_os_version(std::string_view kernel_release);
// "Version %d.%d.%d-%s".
STRING format_os_version_text(const OS_VERSION& version);
// "<name> 64-bit (Version ...)", the name being the distribution's
// ("(Unknown)" when it has none); the crash reports' system name.
STRING get_os_description();
// The distribution's edition (its variant); "Other" when it names none,
// "Failed" when the release file cannot be read.
STRING get_os_edition_name();

// Name under which the data files keep per-platform settings. The data is
// shared with the Windows build, so it is that platform's name.
const STRING& get_platform_name();

// ---- identity of this computer

// Stable per machine and per application, without revealing what it is
// made from: an HMAC-SHA-256 (hex) keyed with the machine id. "Registry
// Error" when the machine has no id. `machine_id_path` replaces the
// system's files (tests).
STRING make_machine_identity(const char* machine_id_path = nullptr);
// Made on the first call, then cached.
const STRING& get_machine_identity();

// ---- log files

// Opens the file at `path` (system form) for writing: created anew, or with
// `append` kept and written at its end. Null when it cannot be opened.
std::FILE* open_log_file(const STRING& path, bool append);

}  // namespace vhcore
