#include "generic/files/file_manager.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "generic/core/result.h"
#include "generic/core/unicode_hooks.h"
#include "generic/files/path_item.h"
#include "generic/files/path_text.h"

namespace vhcore {

namespace {

std::atomic<ARCHIVE_OPEN_HOOK> g_archive_open_hook{nullptr};
std::atomic<MOUNTED_UPDATES_HOOK> g_mounted_updates_hook{nullptr};

int32_t errno_or_failure() { return errno != 0 ? errno : 1; }

std::string environment_folder(const char* name) {
    const char* value = std::getenv(name);
    return value && value[0] == '/' ? std::string(value) : std::string();
}

std::string home_folder() { return environment_folder("HOME"); }

// The POSIX path of a known folder; empty when the environment names none.
std::string known_folder_path(KNOWN_FOLDER folder) {
    const std::string home = home_folder();
    auto from = [&](const char* variable, const char* below_home) {
        std::string path = environment_folder(variable);
        if (path.empty() && !home.empty()) path = home + below_home;
        return path;
    };
    switch (folder) {
        case KNOWN_FOLDER::LOCAL_DATA: return from("XDG_DATA_HOME", "/.local/share");
        case KNOWN_FOLDER::DOCUMENTS: return from("XDG_DOCUMENTS_DIR", "/Documents");
        case KNOWN_FOLDER::PICTURES: return from("XDG_PICTURES_DIR", "/Pictures");
        case KNOWN_FOLDER::PUBLIC_DOCUMENTS: return from("XDG_PUBLICSHARE_DIR", "/Public");
    }
    return std::string();
}

// mkdir -p with the mode for the folders it makes; true when the folder is
// there afterwards.
bool make_folders(const std::string& path, mode_t mode) {
    struct stat info {};
    if (stat(path.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
    const size_t slash = path.find_last_of('/', path.size() > 1 ? path.size() - 2 : 0);
    if (slash != std::string::npos && slash > 0 && !make_folders(path.substr(0, slash), mode)) return false;
    return mkdir(path.c_str(), mode) == 0 || errno == EEXIST;
}

STRING folder_path_from_posix(const std::string& posix) {
    return make_normalised_path(system_path_from_posix(posix), PATH_FORM_FOLDER);
}

// The user can make entries in the folder. (There is no folder-protection
// service here that only an actual write would reveal.)
bool is_writable_folder(const FILE_ITEM* folder) {
    if (!folder || !folder->is_folder()) return false;
    const std::string path = system_call_path(folder->get_path());
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && access(path.c_str(), W_OK | X_OK) == 0;
}

STRING special_location_path(const char* location) {
    FILE_MANAGER* manager = FILE_MANAGER::get_instance_pointer();
    if (!manager || !manager->is_initialised()) return STRING();
    return manager->get_special_path(location);
}

[[maybe_unused]] const bool g_hook_installed = (install_special_location_path_hook(&special_location_path), true);

}  // namespace

const SPECIAL_ITEM_SYMBOLS& special_item_symbols() {
    static const SPECIAL_ITEM_SYMBOLS symbols{
        SYMBOL::intern("application_executable"),
        SYMBOL::intern("application_root"),
        SYMBOL::intern("working_root"),
        SYMBOL::intern("local_data_root"),
        SYMBOL::intern("documents_root"),
        SYMBOL::intern("pictures_root"),
        SYMBOL::intern("shared_documents_root"),
        SYMBOL::intern("cache_root"),
        SYMBOL::intern("logs_root"),
        SYMBOL::intern("preferences_root"),
        SYMBOL::intern("temporary_root"),
        SYMBOL::intern("application_bundled_resources_root"),
        SYMBOL::intern("installed_data_root"),
    };
    return symbols;
}

// Interned before main, with the other start-up symbols.
[[maybe_unused]] static const SPECIAL_ITEM_SYMBOLS& g_special_item_symbols = special_item_symbols();

void install_archive_open_hook(ARCHIVE_OPEN_HOOK hook) { g_archive_open_hook.store(hook); }
void install_mounted_updates_hook(MOUNTED_UPDATES_HOOK hook) { g_mounted_updates_hook.store(hook); }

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

// ---------------------------------------------------------------------------
// FILE_MANAGER_POSIX

int32_t FILE_MANAGER_POSIX::create_root_item() { return PATH_ITEM_WINDOWS::root_item() ? 0 : 1; }

FILE_ITEM_REFERENCE FILE_MANAGER_POSIX::get_writable_known_folder(KNOWN_FOLDER folder, int32_t& result) {
    const std::string path = known_folder_path(folder);
    if (path.empty()) {
        result = ENOENT;
        return FILE_ITEM_REFERENCE();
    }
    // The user's data folder is made when missing, as the XDG rules ask.
    if (folder == KNOWN_FOLDER::LOCAL_DATA) make_folders(path, 0700);
    FILE_ITEM_REFERENCE candidate = make_path_item(folder_path_from_posix(path));
    if (!is_writable_folder(candidate.get())) {
        candidate = candidate ? candidate->get_parent() : FILE_ITEM_REFERENCE();
        if (!is_writable_folder(candidate.get())) {
            if (folder == KNOWN_FOLDER::LOCAL_DATA) {
                result = 1;
                return FILE_ITEM_REFERENCE();
            }
            return get_writable_known_folder(KNOWN_FOLDER::LOCAL_DATA, result);
        }
    }
    result = 0;
    return candidate;
}

int32_t FILE_MANAGER_POSIX::register_special_folders(FILE_MANAGER& manager) {
    const SPECIAL_ITEM_SYMBOLS& s = special_item_symbols();
    char buffer[PATH_MAX];
    errno = 0;
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (n <= 0 || n >= static_cast<ssize_t>(sizeof(buffer) - 1)) return errno_or_failure();
    // Programs carry no extension here, so the path is taken as a file.
    const STRING executable =
        make_normalised_path(system_path_from_posix(std::string_view(buffer, static_cast<size_t>(n))), PATH_FORM_FILE);
    manager.set_special_item(s.application_executable, make_path_item(executable));
    manager.set_special_item(s.application_root, make_path_item(get_parent_path(executable)));

    errno = 0;
    if (!getcwd(buffer, sizeof(buffer))) return errno_or_failure();
    manager.set_special_item(s.working_root, make_path_item(folder_path_from_posix(buffer)));

    int32_t result = 0;
    FILE_ITEM_REFERENCE local_data = get_writable_known_folder(KNOWN_FOLDER::LOCAL_DATA, result);
    if (result != 0) return result;
    manager.set_special_item(s.local_data_root, std::move(local_data));

    const std::pair<KNOWN_FOLDER, SYMBOL> optional[] = {
        {KNOWN_FOLDER::DOCUMENTS, s.documents_root},
        {KNOWN_FOLDER::PICTURES, s.pictures_root},
        {KNOWN_FOLDER::PUBLIC_DOCUMENTS, s.shared_documents_root},
    };
    for (const auto& [folder, symbol] : optional) {
        FILE_ITEM_REFERENCE item = get_writable_known_folder(folder, result);
        if (item) manager.set_special_item(symbol, std::move(item));
    }
    return 0;
}

uint64_t FILE_MANAGER_POSIX::get_free_disk_space(const FILE_ITEM* item) const {
    if (!item) return 0;
    const STRING path = item->get_path();
    if (path.is_empty()) return 0;
    struct statvfs info {};
    if (statvfs(system_call_path(path).c_str(), &info) != 0) return 0;
    return static_cast<uint64_t>(info.f_bavail) * static_cast<uint64_t>(info.f_frsize);
}

// ---------------------------------------------------------------------------
// FILE_MANAGER

FILE_MANAGER::FILE_MANAGER() : platform_(new FILE_MANAGER_POSIX()) {}

FILE_MANAGER::~FILE_MANAGER() = default;

int32_t FILE_MANAGER::initialise(bool /*flag*/) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (initialisation_count_ > 0) {
            ++initialisation_count_;
            return 0;
        }
    }
    RESULT result(platform_->create_root_item());
    result.keep_first_error(platform_->register_special_folders(*this));
    std::lock_guard<std::mutex> lock(mutex_);
    if (result.failed()) {
        items_.clear();
        return result.code;
    }
    initialisation_count_ = 1;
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

STRING FILE_MANAGER::get_special_sub_folder_name(SYMBOL root) {
    const SPECIAL_ITEM_SYMBOLS& s = special_item_symbols();
    if (root == s.cache_root) return STRING("Caches");
    if (root == s.logs_root) return STRING("Logs");
    if (root == s.preferences_root) return STRING("Preferences");
    if (root == s.temporary_root) return STRING("Temporary");
    return STRING();
}

STRING FILE_MANAGER::get_maker_folder_name() { return STRING("Varnholt"); }

uint64_t FILE_MANAGER::get_free_disk_space(const FILE_ITEM* item) const { return platform_->get_free_disk_space(item); }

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

// ---------------------------------------------------------------------------
// Path items

FILE_ITEM_REFERENCE make_path_item_creating(const STRING& path) {
    const FILE_ITEM_CONSTANTS& k = file_item_constants();
    if (path.is_empty()) return FILE_ITEM_REFERENCE();
    if (path == k.root_path) return PATH_ITEM_WINDOWS::root_item();
    if (file_path_exists(path)) return make_path_item(path);
    const STRING parent_path = get_parent_path(path);
    if (parent_path == path) return FILE_ITEM_REFERENCE();
    const FILE_ITEM_REFERENCE parent = make_path_item_creating(parent_path);
    if (!parent) return parent;
    return parent->create_child(get_file_stem(path), get_path_extension_symbol(path));
}

FILE_ITEM_REFERENCE resolve_path_item(const STRING& path) {
    const FILE_ITEM_CONSTANTS& k = file_item_constants();
    if (file_path_exists(path)) return make_path_item(path);
    if (path.is_empty()) return FILE_ITEM_REFERENCE();
    const ARCHIVE_OPEN_HOOK open_archive = g_archive_open_hook.load();
    static const SYMBOL archive_type = SYMBOL::intern(".cvf");
    STRING current = path;
    STRING rest;
    bool first_pass = true;
    for (;;) {
        const STRING candidate = set_path_extension(current, archive_type);
        if (open_archive && file_path_exists(candidate)) {
            const FILE_ITEM_REFERENCE archive_file = make_path_item(candidate);
            const FILE_ITEM_REFERENCE archive_root = open_archive(archive_file.get());
            if (archive_root) {
                if (first_pass || rest.is_empty()) return archive_root;
                FILE_ITEM_REFERENCE found = archive_root->get_item_at_path(rest);
                if (found) return found;
            }
        }
        const STRING component = make_normalised_path(get_file_name(current), PATH_FORM_AUTOMATIC);
        rest = rest.is_empty() ? component : combine_paths(component, rest);
        const STRING parent = get_parent_path(current);
        if (parent.is_empty() || parent == current) return FILE_ITEM_REFERENCE();
        current = parent;
        first_pass = false;
        if (current == k.root_path || STRING::equals(current, k.current_folder_path)) return FILE_ITEM_REFERENCE();
    }
}

FILE_ITEM_REFERENCE get_special_item_at_path(SYMBOL location, const STRING& relative_path) {
    FILE_MANAGER* manager = FILE_MANAGER::get_instance_pointer();
    if (!manager) return FILE_ITEM_REFERENCE();
    const FILE_ITEM_REFERENCE special = manager->get_special_item(location);
    if (!special) return special;
    const MOUNTED_UPDATES_HOOK list_updates = g_mounted_updates_hook.load();
    std::vector<FILE_ITEM_REFERENCE> updates;
    if (list_updates && list_updates(updates)) {
        const STRING name = special->get_name();
        const SYMBOL folder_type = file_item_constants().folder_type;
        for (auto it = updates.rbegin(); it != updates.rend(); ++it) {
            if (!*it) continue;
            const FILE_ITEM_REFERENCE folder = (*it)->get_child(name, folder_type);
            if (!folder) continue;
            FILE_ITEM_REFERENCE found = resolve_path_item(combine_paths(folder->get_path(), relative_path));
            if (found) return found;
        }
    }
    return resolve_path_item(combine_paths(special->get_path(), relative_path));
}

}  // namespace vhcore
