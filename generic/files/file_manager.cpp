#include "generic/files/file_manager.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "generic/core/unicode_hooks.h"
#include "generic/files/path_item.h"
#include "generic/files/path_text.h"

namespace vhcore {

namespace {

// The executable's path, from the kernel.
std::string executable_path() {
    char buffer[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

std::string working_folder() {
    char buffer[PATH_MAX];
    return getcwd(buffer, sizeof(buffer)) ? std::string(buffer) : std::string();
}

// Where the user's application data lives ($XDG_DATA_HOME, else
// ~/.local/share); empty when neither names an absolute folder.
std::string local_data_folder() {
    const char* data_home = std::getenv("XDG_DATA_HOME");
    if (data_home && data_home[0] == '/') return data_home;
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.local/share";
    return std::string();
}

STRING folder_path_from_posix(const std::string& posix) {
    return make_normalised_path(system_path_from_posix(posix), PATH_FORM_FOLDER);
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
    const std::string working = working_folder();
    if (executable.empty() || working.empty() || !PATH_ITEM_WINDOWS::root_item()) {
        initialisation_count_ = 0;
        items_.clear();
        return 1;
    }
    // Executables carry no extension here: the path is taken as a file.
    items_[SYMBOL::intern("application_executable")] =
        make_path_item(make_normalised_path(system_path_from_posix(executable), PATH_FORM_FILE));
    items_[SYMBOL::intern("application_root")] =
        make_path_item(folder_path_from_posix(executable.substr(0, executable.rfind('/') + 1)));
    items_[SYMBOL::intern("working_root")] = make_path_item(folder_path_from_posix(working));
    const std::string local_data = local_data_folder();
    if (!local_data.empty()) items_[SYMBOL::intern("local_data_root")] = make_path_item(folder_path_from_posix(local_data));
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

FILE_ITEM_REFERENCE FILE_MANAGER::get_special_item(SYMBOL location) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = items_.find(location);
    return it == items_.end() ? FILE_ITEM_REFERENCE() : it->second;
}

void FILE_MANAGER::set_special_item(SYMBOL location, FILE_ITEM_REFERENCE item) {
    FILE_ITEM_REFERENCE replaced;  // released outside the lock
    std::lock_guard<std::mutex> lock(mutex_);
    replaced = std::move(items_[location]);
    items_[location] = std::move(item);
}

STRING FILE_MANAGER::get_special_path(const char* location) const {
    if (!location) return STRING();
    const FILE_ITEM_REFERENCE item = get_special_item(SYMBOL::intern(location));
    return item ? item->get_path() : STRING();
}

void FILE_MANAGER::set_special_path(const char* location, const STRING& path) {
    if (!location) return;
    const SYMBOL key = SYMBOL::intern(location);
    if (path.is_empty()) {
        FILE_ITEM_REFERENCE removed;
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = items_.find(key);
        if (it != items_.end()) {
            removed = std::move(it->second);
            items_.erase(it);
        }
        return;
    }
    set_special_item(key, make_path_item(path));
}

}  // namespace vhcore
