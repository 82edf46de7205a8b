#include "generic/files/file_manager.h"

#include <unistd.h>

#include <climits>

#include "generic/core/unicode_hooks.h"

namespace vhcore {

namespace {

// The executable's path, from the kernel.
std::string executable_path() {
    char buffer[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

STRING special_location_path(const char* location) {
    FILE_MANAGER* manager = FILE_MANAGER::get_instance_pointer();
    if (!manager || !manager->is_initialised()) return STRING();
    return manager->get_special_path(location);
}

[[maybe_unused]] const bool g_hook_installed = (install_special_location_path_hook(&special_location_path), true);

}  // namespace

STRING system_path_from_posix(std::string_view posix_path) {
    std::string path(posix_path);
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    return STRING(std::string_view(path));
}

std::string posix_path_from_system(std::string_view system_path) {
    std::string path(system_path);
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
    return path;
}

int32_t FILE_MANAGER::initialise(bool /*flag*/) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (initialisation_count_++ > 0) return 0;
    const std::string executable = executable_path();
    if (executable.empty()) {
        initialisation_count_ = 0;
        return 1;
    }
    locations_["application_executable"] = system_path_from_posix(executable);
    locations_["application_root"] = system_path_from_posix(executable.substr(0, executable.rfind('/') + 1));
    return 0;
}

bool FILE_MANAGER::is_initialised() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return initialisation_count_ > 0;
}

void FILE_MANAGER::shutdown_instance() {
    FILE_MANAGER* manager = get_instance_pointer();
    if (!manager) return;
    {
        std::lock_guard<std::mutex> lock(manager->mutex_);
        if (manager->initialisation_count_ > 0 && --manager->initialisation_count_ > 0) return;
    }
    destroy_instance();
}

STRING FILE_MANAGER::get_special_path(const char* location) const {
    if (!location) return STRING();
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = locations_.find(std::string_view(location));
    return it == locations_.end() ? STRING() : it->second;
}

void FILE_MANAGER::set_special_path(const char* location, const STRING& path) {
    if (!location) return;
    std::lock_guard<std::mutex> lock(mutex_);
    if (path.is_empty()) {
        locations_.erase(std::string(location));
    } else {
        locations_[location] = path;
    }
}

}  // namespace vhcore
