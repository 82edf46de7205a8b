#include "generic/files/path_item.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <ctime>
#include <string_view>
#include <vector>

#include "generic/core/unicode.h"
#include "generic/files/file_manager.h"
#include "generic/files/path_text.h"
#include "generic/memory/allocation.h"
#include "generic/memory/memory_pool.h"
#include "generic/streams/buffered_stream.h"
#include "platform/trash/trash.h"

namespace vhcore {

namespace {

constexpr int64_t kInputBufferSize = 0x10000;
constexpr int64_t kOutputBufferSize = 0x8000;

MEMORY_POOL& item_pool() {
    // Never destroyed: items released by exit handlers still find it.
    static MEMORY_POOL* pool = new MEMORY_POOL("PATH_ITEM_WINDOWS", 256, sizeof(PATH_ITEM_POSIX), false, false, 256,
                                               alignment_to_allocation_flags(alignof(PATH_ITEM_POSIX)));
    return *pool;
}

int32_t last_error() { return errno != 0 ? errno : 1; }

bool equals_ignoring_case(std::string_view a, std::string_view b) {
    return compare_utf8_ignore_case(a.data(), b.data(), -1, static_cast<int32_t>(a.size()),
                                    static_cast<int32_t>(b.size())) == 0;
}

bool entry_exists(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

// An entry of the folder whose name equals `name` ignoring case; empty when none.
std::string find_ignoring_case(const std::string& folder, std::string_view name) {
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return std::string();
    std::string found;
    while (const dirent* entry = readdir(dir)) {
        const std::string_view candidate(entry->d_name);
        if (candidate == "." || candidate == "..") continue;
        if (equals_ignoring_case(candidate, name)) {
            found.assign(candidate);
            break;
        }
    }
    closedir(dir);
    return found;
}

std::string resolve_posix_path(const std::string& posix) {
    if (posix.empty() || entry_exists(posix)) return posix;
    std::vector<std::string_view> components;
    const std::string_view text(posix);
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find('/', start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) components.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    std::string resolved = text.front() == '/' ? "/" : "";
    bool matching = true;  // false once a component is missing in every case
    size_t first = 0;
    // Mostly the folder is there and only the last name is missing or
    // differs in case: then every folder above it exists as written, and one
    // look at the folder spares one per level.
    if (components.size() >= 2) {
        std::string parent = resolved;
        for (size_t i = 0; i + 1 < components.size(); ++i) {
            if (i) parent.push_back('/');
            parent.append(components[i]);
        }
        if (entry_exists(parent)) {
            resolved = std::move(parent);
            resolved.push_back('/');
            first = components.size() - 1;
        }
    }
    for (size_t i = first; i < components.size(); ++i) {
        const std::string_view component = components[i];
        std::string candidate = resolved;
        candidate.append(component);
        if (matching && component != "." && component != ".." && !entry_exists(candidate)) {
            const std::string match = find_ignoring_case(resolved, component);
            if (match.empty()) {
                matching = false;
            } else {
                candidate = resolved + match;
            }
        }
        resolved.swap(candidate);
        if (i + 1 < components.size()) resolved.push_back('/');
    }
    if (text.back() == '/' && resolved.back() != '/') resolved.push_back('/');
    return resolved;
}

// For a new name: the folders resolved, the last component as given.
std::string target_call_path(const STRING& path) {
    std::string posix = posix_path_from_system(path.view());
    bool folder = false;
    while (posix.size() > 1 && posix.back() == '/') {
        posix.pop_back();
        folder = true;
    }
    const size_t slash = posix.rfind('/');
    std::string result =
        slash == std::string::npos ? posix : resolve_posix_path(posix.substr(0, slash + 1)) + posix.substr(slash + 1);
    if (folder) result.push_back('/');
    return result;
}

bool is_read_only_file(const struct stat& info) { return S_ISREG(info.st_mode) && (info.st_mode & 0222) == 0; }

// rename(2) that never replaces another item (a file may change the case of
// its own name). 0 or errno.
int32_t move_path(const std::string& from, const std::string& to) {
    if (from == to) return 0;
    struct stat source {};
    if (lstat(from.c_str(), &source) != 0) return last_error();
    std::string trailing_free = to;
    while (trailing_free.size() > 1 && trailing_free.back() == '/') trailing_free.pop_back();
    struct stat existing {};
    const bool target_exists = lstat(resolve_posix_path(trailing_free).c_str(), &existing) == 0;
    if (target_exists && !(existing.st_dev == source.st_dev && existing.st_ino == source.st_ino)) return EEXIST;
    // The target found is this item itself when only the letter case changes.
    const unsigned int rename_flags = target_exists ? 0 : RENAME_NOREPLACE;
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), rename_flags) == 0) return 0;
    if (errno == EINVAL && rename_flags != 0) {
        // A file system without the no-replace form: the check above stands.
        if (std::rename(from.c_str(), to.c_str()) == 0) return 0;
    }
    return last_error();
}

// Wildcard match ("*" any run, "?" one character), ignoring case.
std::vector<char32_t> folded_code_points(std::string_view text) {
    std::vector<char32_t> out;
    const int32_t length = static_cast<int32_t>(text.size());
    for (int32_t offset = 0; offset < length;) {
        out.push_back(lower_code_point(utf8_decode_code_point(text.data(), offset), true));
        utf8_next_character(text.data(), offset, length);
    }
    return out;
}

bool wildcard_match(const std::vector<char32_t>& pattern, const std::vector<char32_t>& name) {
    size_t p = 0, n = 0, star = SIZE_MAX, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == U'?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == U'*') {
            star = p++;
            resume = n;
        } else if (star != SIZE_MAX) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == U'*') ++p;
    return p == pattern.size();
}

bool name_matches(const std::vector<char32_t>& pattern, std::string_view name) {
    const std::vector<char32_t> folded = folded_code_points(name);
    if (wildcard_match(pattern, folded)) return true;
    // "name.*" also matches the name without any extension.
    const size_t n = pattern.size();
    if (n >= 2 && pattern[n - 2] == U'.' && pattern[n - 1] == U'*') {
        return wildcard_match(std::vector<char32_t>(pattern.begin(), pattern.end() - 2), folded);
    }
    return false;
}

std::string temporary_name_beside(const std::string& target) {
    static std::atomic<uint32_t> counter{0};
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    char suffix[64];
    std::snprintf(suffix, sizeof(suffix), ".%x%x%lx.tmp", static_cast<unsigned>(getpid()),
                  counter.fetch_add(1, std::memory_order_relaxed), static_cast<unsigned long>(now.tv_nsec));
    // A dot name: a save in progress stays out of listings.
    return folder + "." + name.substr(0, 200) + suffix;
}

}  // namespace

// ---------------------------------------------------------------------------
// Free functions

std::string system_call_path(const STRING& path) { return resolve_posix_path(posix_path_from_system(path.view())); }

FILE_ITEM_REFERENCE make_path_item(const STRING& path) {
    if (path == file_item_constants().root_path) return PATH_ITEM_POSIX::root_item();
    return PATH_ITEM_POSIX::create(path);
}

bool file_path_exists(const STRING& path) {
    const FILE_ITEM_CONSTANTS& k = file_item_constants();
    if (path == k.root_path || equals_ignoring_case(path.view(), k.current_folder_path.view())) return true;
    if (path.is_empty()) return false;
    struct stat info {};
    return stat(system_call_path(path).c_str(), &info) == 0;
}

bool path_is_symbolic_link(const STRING& path) {
    if (path.is_empty()) return false;
    std::string posix = system_call_path(path);
    // A folder's path ends with a separator, which would name the target.
    while (posix.size() > 1 && posix.back() == '/') posix.pop_back();
    struct stat info {};
    return lstat(posix.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// ---------------------------------------------------------------------------
// PATH_ITEM_LIBC

void* PATH_ITEM_LIBC::operator new(size_t size) {
    // A kind derived elsewhere that adds fields does not fit the pool.
    if (size != sizeof(PATH_ITEM_POSIX)) return ::operator new(size);
    return item_pool().allocate();
}

void PATH_ITEM_LIBC::operator delete(void* block, size_t size) {
    if (!block) return;
    if (size != sizeof(PATH_ITEM_POSIX)) {
        ::operator delete(block);
    } else {
        item_pool().free(block);
    }
}

FILE_ITEM_REFERENCE PATH_ITEM_LIBC::make_item(const STRING& path) { return make_path_item(path); }

STRING PATH_ITEM_LIBC::get_name() const { return get_file_stem(path_); }

SYMBOL PATH_ITEM_LIBC::get_extension() const { return get_path_extension_symbol(path_); }

bool PATH_ITEM_LIBC::is_folder() const { return !path_.is_empty() && path_.view().back() == '\\'; }

bool PATH_ITEM_LIBC::is_file() const { return path_.is_empty() || path_.view().back() != '\\'; }

bool PATH_ITEM_LIBC::is_hidden() const {
    if (is_root()) return false;
    const STRING name = get_file_name(path_);
    return !name.is_empty() && name.view().front() == '.' && name != "." && name != "..";
}

bool PATH_ITEM_LIBC::is_root() const {
    const FILE_ITEM_CONSTANTS& k = file_item_constants();
    return path_ == k.root_path || equals_ignoring_case(path_.view(), k.current_folder_path.view());
}

uint64_t PATH_ITEM_LIBC::get_size() const {
    struct stat info {};
    if (stat(system_call_path(path_).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return 0;
    return static_cast<uint64_t>(info.st_size);
}

int32_t PATH_ITEM_LIBC::get_attributes(uint32_t& attributes) const {
    struct stat info {};
    if (stat(system_call_path(path_).c_str(), &info) != 0) return last_error();
    if ((info.st_mode & 0222) == 0) {
        attributes |= FILE_ATTRIBUTE_READ_ONLY;
    } else {
        attributes &= ~FILE_ATTRIBUTE_READ_ONLY;
    }
    return 0;
}

int32_t PATH_ITEM_LIBC::set_attributes(uint32_t attributes) {
    const std::string path = system_call_path(path_);
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return last_error();
    const mode_t mode = info.st_mode & 07777;
    mode_t wanted = mode;
    if (attributes & FILE_ATTRIBUTE_READ_ONLY) {
        wanted = mode & ~static_cast<mode_t>(0222);
    } else if ((mode & 0222) == 0) {
        wanted = mode | S_IWUSR;
    }
    if (wanted == mode) return 0;
    return chmod(path.c_str(), wanted) == 0 ? 0 : last_error();
}

DATE_TIME PATH_ITEM_LIBC::get_modification_time(int32_t selector) const {
    if (selector == FILE_TIME_CREATION) return 0;
    struct stat info {};
    if (stat(system_call_path(path_).c_str(), &info) != 0) return 0;
    return date_time_from_system_time(info.st_mtim.tv_sec, static_cast<int32_t>(info.st_mtim.tv_nsec));
}

int32_t PATH_ITEM_LIBC::set_modification_time(int32_t selector, DATE_TIME date_time) {
    const std::string path = system_call_path(path_);
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return last_error();
    if (selector != FILE_TIME_MODIFICATION) return 1;
    int64_t seconds = 0;
    int32_t nanoseconds = 0;
    if (!system_time_from_date_time(date_time, seconds, nanoseconds)) return 1;
    timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = static_cast<time_t>(seconds);
    times[1].tv_nsec = nanoseconds;
    return utimensat(AT_FDCWD, path.c_str(), times, 0) == 0 ? 0 : last_error();
}

FILE_ITEM_REFERENCE PATH_ITEM_LIBC::get_parent() const {
    if (is_root()) return FILE_ITEM_REFERENCE();
    const STRING parent = get_parent_path(path_);
    if (parent.is_empty()) return FILE_ITEM_REFERENCE();
    return make_item(parent);
}

int32_t PATH_ITEM_LIBC::rename(const STRING& name, SYMBOL type) {
    const STRING new_name = name.is_empty() ? get_name() : name;
    const SYMBOL new_type = keeps_current_type(type) ? get_extension() : type;
    const STRING new_path = join_path(get_parent_path(path_), new_name, new_type);
    if (new_path.is_empty()) return 1;
    const int32_t status = move_path(system_call_path(path_), target_call_path(new_path));
    if (status == 0) path_ = new_path;
    return status;
}

int32_t PATH_ITEM_LIBC::move_to(const STRING& name, SYMBOL type, FILE_ITEM* destination) {
    if (!destination) return 1;
    const auto* folder = dynamic_cast<const PATH_ITEM_LIBC*>(destination);
    int32_t status = EXDEV;
    STRING target;
    if (folder) {
        target = make_target_path(name, type, *destination);
        if (target.is_empty()) return 1;
        status = move_path(system_call_path(path_), target_call_path(target));
    }
    if (status == EXDEV) {
        // Another file system, or another kind of folder: copy, then remove.
        FILE_ITEM_REFERENCE copy = copy_to(name, type, destination, COPY_MODE_NEVER_OVERWRITE);
        if (!copy) return 1;
        status = remove(REMOVE_ITEM);
        if (status != 0) {
            // A file that could not be removed is still whole: the copy goes
            // again. A folder may have lost part of its contents, so its
            // complete copy stays.
            if (is_file()) copy->remove(REMOVE_ITEM | REMOVE_READ_ONLY);
            return status;
        }
        target = copy->get_path();
    }
    if (status == 0) path_ = target;
    return status;
}

FILE_ITEM_REFERENCE PATH_ITEM_LIBC::copy_to(const STRING& name, SYMBOL type, FILE_ITEM* destination, int32_t mode) {
    return copy_file_to(name, type, destination, mode);
}

int32_t PATH_ITEM_LIBC::remove(uint32_t flags) {
    int32_t status = 0;
    if (flags & REMOVE_READ_ONLY) {
        uint32_t attributes = 0;
        if (get_attributes(attributes) == 0) status = set_attributes(attributes & ~FILE_ATTRIBUTE_READ_ONLY);
    }
    if (status == 0 && is_folder() && (flags & REMOVE_CONTENTS) && !(flags & REMOVE_TO_RECYCLE)) {
        status = remove_children(flags & ~REMOVE_KEEP_ITEM);
    }
    if (status == 0 && !(flags & REMOVE_KEEP_ITEM)) {
        const bool recycle = (flags & REMOVE_TO_RECYCLE) != 0;
        status = is_file() ? delete_file(path_, recycle) : delete_folder(path_, recycle);
    }
    return status;
}

INPUT_STREAM_REFERENCE PATH_ITEM_LIBC::open_input_stream() {
    const int fd = open(system_call_path(path_).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return INPUT_STREAM_REFERENCE();
    struct stat info {};
    FILE* file = fstat(fd, &info) == 0 && !S_ISDIR(info.st_mode) ? fdopen(fd, "rb") : nullptr;
    if (!file) {
        close(fd);
        return INPUT_STREAM_REFERENCE();
    }
    FILE_POINTER_REFERENCE pointer(new FILE_POINTER_LIBC(file));
    INPUT_STREAM_REFERENCE stream(new FILE_INPUT_STREAM_TEMPLATE(pointer, FILE_STREAM_FLAGS));
    return INPUT_STREAM_REFERENCE(new BUFFERED_INPUT_STREAM(stream, kInputBufferSize));
}

int32_t PATH_ITEM_LIBC::open_for_writing(int32_t mode, FILE_POINTER_REFERENCE& out) const {
    if (is_folder()) return EISDIR;
    std::string path = system_call_path(path_);
    struct stat info {};
    const bool exists = stat(path.c_str(), &info) == 0;
    if (exists) {
        if (S_ISDIR(info.st_mode)) return EISDIR;
        if (is_read_only_file(info)) return EACCES;
        struct stat link {};
        char real[PATH_MAX];
        // Saving through a link replaces the file it points to.
        if (lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode) && realpath(path.c_str(), real)) path = real;
    }
    if (mode == OPEN_MODE_KEEP && exists) {
        const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0) return last_error();
        FILE* file = fdopen(fd, "rb+");
        if (!file) {
            const int32_t status = last_error();
            close(fd);
            return status;
        }
        fseeko(file, 0, SEEK_END);
        out = FILE_POINTER_REFERENCE(new FILE_POINTER_LIBC(file));
        return 0;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string temporary = temporary_name_beside(path);
        const int fd = open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return last_error();
        }
        if (exists) fchmod(fd, info.st_mode & 07777);
        FILE* file = fdopen(fd, "wb+");
        if (!file) {
            const int32_t status = last_error();
            close(fd);
            unlink(temporary.c_str());
            return status;
        }
        out = FILE_POINTER_REFERENCE(new FILE_POINTER_LIBC(file));
        out->set_replacement(temporary, path);
        return 0;
    }
    return EEXIST;
}

OUTPUT_STREAM_REFERENCE PATH_ITEM_LIBC::open_output_stream(int32_t mode) {
    FILE_POINTER_REFERENCE pointer;
    if (open_for_writing(mode, pointer) != 0) return OUTPUT_STREAM_REFERENCE();
    OUTPUT_STREAM_REFERENCE stream(new FILE_OUTPUT_STREAM_TEMPLATE(pointer, FILE_STREAM_FLAGS));
    return OUTPUT_STREAM_REFERENCE(new BUFFERED_OUTPUT_STREAM(stream, kOutputBufferSize));
}

int32_t PATH_ITEM_LIBC::open_read_write_streams(INPUT_STREAM_REFERENCE& input, OUTPUT_STREAM_REFERENCE& output,
                                                int32_t mode) {
    input.reset();
    output.reset();
    FILE_POINTER_REFERENCE pointer;
    const int32_t status = open_for_writing(mode, pointer);
    if (status != 0) return status;
    input = INPUT_STREAM_REFERENCE(new FILE_INPUT_STREAM_TEMPLATE(pointer, FILE_STREAM_FLAGS));
    output = OUTPUT_STREAM_REFERENCE(new FILE_OUTPUT_STREAM_TEMPLATE(pointer, FILE_STREAM_FLAGS));
    return 0;
}

// A file has no children: joined to a file's path, a name would only name a
// sibling whose name begins with the file's.
bool PATH_ITEM_LIBC::child_exists(const STRING& name, SYMBOL type) const {
    return is_folder() && path_exists(join_path(path_, name, type));
}

FILE_ITEM_REFERENCE PATH_ITEM_LIBC::get_child(const STRING& name, SYMBOL type) const {
    if (!is_folder()) return FILE_ITEM_REFERENCE();
    if (type == file_item_constants().folder_type && name.is_empty()) return FILE_ITEM_REFERENCE();
    const STRING child = join_path(path_, name, type);
    if (child.is_empty()) return FILE_ITEM_REFERENCE();
    struct stat info {};
    if (stat(system_call_path(child).c_str(), &info) != 0) return FILE_ITEM_REFERENCE();
    return make_item(child);
}

int32_t PATH_ITEM_LIBC::list_children(const STRING& pattern, SYMBOL type, FOLDER_LISTING_REFERENCE& listing,
                                      uint32_t flags) const {
    if (!listing) listing = FOLDER_LISTING_REFERENCE(new FOLDER_LISTING(32));
    if (!is_folder()) return 1;
    const FILE_ITEM_CONSTANTS& k = file_item_constants();
    const bool folders_only = type == k.folder_type;
    const bool folders_wanted = folders_only || type == k.any_type;
    const bool specific_type = !folders_wanted && type != k.all_files_type;
    const std::vector<char32_t> search =
        folded_code_points(append_type_to_name(pattern, folders_wanted ? k.any_type : type).view());

    int32_t status = 0;
    const std::string folder = system_call_path(path_);
    DIR* dir = opendir(folder.c_str());
    if (!dir) {
        status = last_error();
    } else {
        while (const dirent* entry = readdir(dir)) {
            const std::string_view name(entry->d_name);
            if (name == "." || name == "..") continue;
            // A name holding a backslash cannot be written as a path here.
            if (name.find('\\') != std::string_view::npos) continue;
            if (name.front() == '.' && !(flags & LIST_HIDDEN)) continue;
            if (!name_matches(search, name)) continue;
            bool is_directory = entry->d_type == DT_DIR;
            if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
                struct stat info {};
                is_directory = fstatat(dirfd(dir), entry->d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
            }
            if (is_directory ? !folders_wanted : folders_only) continue;
            const STRING entry_name(name);
            if (!is_directory && specific_type) {
                const SYMBOL extension = get_path_extension_symbol(entry_name);
                if (!equals_ignoring_case(extension.get_name().view(), type.get_name().view())) continue;
            }
            const STRING child = make_normalised_path(path_.concatenate(entry_name),
                                                      is_directory ? PATH_FORM_FOLDER : PATH_FORM_FILE);
            listing->add(make_item(child).get(), is_directory);
        }
        closedir(dir);
    }
    const int32_t nested = list_recursively(pattern, type, listing, flags);
    return status != 0 ? status : nested;
}

FILE_ITEM_REFERENCE PATH_ITEM_LIBC::create_child(const STRING& name, SYMBOL type) {
    if (!is_folder()) return FILE_ITEM_REFERENCE();
    const STRING child = join_path(path_, name, type);
    if (child.is_empty()) return FILE_ITEM_REFERENCE();
    const std::string existing = system_call_path(child);
    struct stat info {};
    const bool exists = stat(existing.c_str(), &info) == 0;
    if (type == file_item_constants().folder_type) {
        if (exists) return S_ISDIR(info.st_mode) ? make_item(child) : FILE_ITEM_REFERENCE();
        if (mkdir(target_call_path(child).c_str(), 0777) == 0 || errno == EEXIST) {
            return stat(system_call_path(child).c_str(), &info) == 0 && S_ISDIR(info.st_mode) ? make_item(child)
                                                                                                : FILE_ITEM_REFERENCE();
        }
        return FILE_ITEM_REFERENCE();
    }
    if (exists) return S_ISDIR(info.st_mode) ? FILE_ITEM_REFERENCE() : make_item(child);
    const int fd = open(target_call_path(child).c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
        close(fd);
        return make_item(child);
    }
    if (errno == EEXIST && stat(system_call_path(child).c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) {
        return make_item(child);
    }
    return FILE_ITEM_REFERENCE();
}

bool PATH_ITEM_LIBC::path_exists(const STRING& path) const { return file_path_exists(path); }

int32_t PATH_ITEM_LIBC::delete_file(const STRING& path, bool to_recycle_bin) {
    if (to_recycle_bin) return 1;
    const std::string target = system_call_path(path);
    struct stat info {};
    if (lstat(target.c_str(), &info) != 0) return errno == ENOENT ? 0 : last_error();
    if (S_ISDIR(info.st_mode)) return EISDIR;
    if (is_read_only_file(info)) return EACCES;
    if (unlink(target.c_str()) == 0 || errno == ENOENT) return 0;
    return last_error();
}

int32_t PATH_ITEM_LIBC::delete_folder(const STRING& path, bool to_recycle_bin) {
    if (to_recycle_bin) return 1;
    if (rmdir(system_call_path(path).c_str()) == 0 || errno == ENOENT) return 0;
    return last_error();
}

STRING PATH_ITEM_LIBC::make_target_path(const STRING& name, SYMBOL type, const FILE_ITEM& destination) const {
    const STRING folder = destination.get_path();
    if (folder.is_empty()) return STRING();
    return join_path(folder, name.is_empty() ? get_name() : name, keeps_current_type(type) ? get_extension() : type);
}

// ---------------------------------------------------------------------------
// PATH_ITEM_POSIX

FILE_ITEM_REFERENCE PATH_ITEM_POSIX::create(const STRING& path) { return FILE_ITEM_REFERENCE(new PATH_ITEM_POSIX(path)); }

FILE_ITEM_REFERENCE PATH_ITEM_POSIX::root_item() {
    static FILE_ITEM* root = [] {
        FILE_ITEM* item = new PATH_ITEM_POSIX(file_item_constants().root_path);
        item->add_reference();  // kept for the whole process
        return item;
    }();
    return FILE_ITEM_REFERENCE(root);
}

STRING PATH_ITEM_POSIX::get_name() const {
    if (is_root()) {
        char host[256] = {};
        if (gethostname(host, sizeof(host) - 1) != 0) return STRING();
        return STRING(host);
    }
    return PATH_ITEM_LIBC::get_name();
}

DATE_TIME PATH_ITEM_POSIX::get_modification_time(int32_t selector) const {
    if (selector != FILE_TIME_CREATION) return PATH_ITEM_LIBC::get_modification_time(selector);
    struct statx info {};
    if (statx(AT_FDCWD, system_call_path(path_).c_str(), 0, STATX_BTIME, &info) != 0) return 0;
    if (!(info.stx_mask & STATX_BTIME)) return 0;
    return date_time_from_system_time(info.stx_btime.tv_sec, static_cast<int32_t>(info.stx_btime.tv_nsec));
}

int32_t PATH_ITEM_POSIX::delete_file(const STRING& path, bool to_recycle_bin) {
    if (!to_recycle_bin) return PATH_ITEM_LIBC::delete_file(path, false);
    return vhplatform::move_to_trash(system_call_path(path).c_str());
}

int32_t PATH_ITEM_POSIX::delete_folder(const STRING& path, bool to_recycle_bin) {
    if (!to_recycle_bin) return PATH_ITEM_LIBC::delete_folder(path, false);
    return delete_file(path, true);
}

static_assert(sizeof(PATH_ITEM_POSIX) == 24, "path items are 24 bytes");

}  // namespace vhcore
