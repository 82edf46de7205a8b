#include "generic/system/system_information.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cctype>
#include <mutex>
#include <string>

#include "generic/files/file_manager.h"
#include "generic/threads/job_system.h"
#include "platform/process/process.h"
#include "platform/system_information/system_information.h"

namespace vhcore {

namespace {

PROCESSOR_INFORMATION& processor_information() {
    static PROCESSOR_INFORMATION information;
    return information;
}

std::once_flag g_processor_information_once;

void gather_processor_information() {
    PROCESSOR_INFORMATION& information = processor_information();
    vhplatform::PROCESSOR_COUNTS counts;
    if (vhplatform::read_processor_counts(counts)) {
        information.processor_core_count = counts.cores;
        information.logical_processor_count = counts.logical;
    }
    information.processor_name = STRING(vhplatform::read_processor_name());
    information.processor_information_ready = true;
}

// Unsigned decimal digits at the front of `text`, consumed.
bool take_number(std::string_view& text, uint32_t& value) {
    size_t digits = 0;
    uint64_t number = 0;
    while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) {
        number = number * 10 + static_cast<uint64_t>(text[digits] - '0');
        if (number > UINT32_MAX) return false;
        ++digits;
    }
    if (digits == 0) return false;
    value = static_cast<uint32_t>(number);
    text.remove_prefix(digits);
    return true;
}

const char MACHINE_IDENTITY_PURPOSE[] = "corvane machine identity";

// The job system sizes its workers by the same count.
[[maybe_unused]] const bool g_processor_count_installed =
    (logical_processor_count_hook.store(&get_processor_count), true);

}  // namespace

void init_processor_information() { std::call_once(g_processor_information_once, &gather_processor_information); }

const PROCESSOR_INFORMATION& get_processor_information() {
    init_processor_information();
    return processor_information();
}

uint64_t get_processor_count() { return get_processor_information().logical_processor_count; }
const STRING& get_processor_name() { return get_processor_information().processor_name; }
uint64_t get_processor_core_count() { return get_processor_information().processor_core_count; }

OS_VERSION make_os_version(std::string_view kernel_release) {
    OS_VERSION version;
    std::string_view rest = kernel_release;
    if (take_number(rest, version.major) && !rest.empty() && rest.front() == '.') {
        rest.remove_prefix(1);
        if (take_number(rest, version.minor) && !rest.empty() && rest.front() == '.') {
            rest.remove_prefix(1);
            take_number(rest, version.release);
        }
    }
    if (!rest.empty() && (rest.front() == '-' || rest.front() == '+' || rest.front() == '.')) rest.remove_prefix(1);
    version.build_text = rest.empty() ? STRING("0") : STRING(rest);
    return version;
}

OS_VERSION get_os_version() {
    std::string release;
    return make_os_version(vhplatform::read_kernel_release(release) ? release : std::string());
}

STRING format_os_version_text(const OS_VERSION& version) {
    return STRING::format("Version %d.%d.%d-%s", static_cast<int>(version.major), static_cast<int>(version.minor),
                          static_cast<int>(version.release), version.build_text.c_str());
}

STRING get_os_description() {
    std::string name;
    if (!vhplatform::read_os_release_value("PRETTY_NAME", name) || name.empty()) {
        if (!vhplatform::read_os_release_value("NAME", name)) name.clear();
    }
    if (name.empty()) name = "(Unknown)";
    const char* bits = sizeof(void*) == 8 ? "64-bit" : "32-bit";
    return STRING::format("%s %s (%s)", name.c_str(), bits, format_os_version_text(get_os_version()).c_str());
}

STRING get_os_edition_name() {
    std::string value;
    if (vhplatform::read_os_release_value("VARIANT", value)) return value.empty() ? STRING("Other") : STRING(value);
    // No variant: is the file there at all?
    const bool readable = vhplatform::read_os_release_value("ID", value) ||
                          vhplatform::read_os_release_value("NAME", value) ||
                          vhplatform::read_os_release_value("PRETTY_NAME", value);
    return STRING(readable ? "Other" : "Failed");
}

const STRING& get_platform_name() {
    static const STRING name("Windows");
    return name;
}

STRING make_machine_identity(const char* machine_id_path) {
    std::string id;
    if (!vhplatform::read_machine_id(id, machine_id_path)) return STRING("Registry Error");
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digest_length = 0;
    if (!HMAC(EVP_sha256(), id.data(), static_cast<int>(id.size()),
              reinterpret_cast<const unsigned char*>(MACHINE_IDENTITY_PURPOSE), sizeof MACHINE_IDENTITY_PURPOSE - 1,
              digest, &digest_length)) {
        return STRING("Registry Error");
    }
    static const char hex[] = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < digest_length; ++i) {
        text.push_back(hex[digest[i] >> 4]);
        text.push_back(hex[digest[i] & 15]);
    }
    return STRING(text);
}

const STRING& get_machine_identity() {
    static const STRING identity = make_machine_identity();
    return identity;
}

std::FILE* open_log_file(const STRING& path, bool append) {
    if (path.is_empty()) return nullptr;
    return vhplatform::open_file_for_writing(posix_path_from_system(path.view()).c_str(), append);
}

}  // namespace vhcore
