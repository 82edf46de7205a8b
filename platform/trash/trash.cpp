#include "platform/trash/trash.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace vhplatform {

namespace {

std::string trash_folder() {
    const char* data_home = std::getenv("XDG_DATA_HOME");
    if (data_home && data_home[0] == '/') return std::string(data_home) + "/Trash";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.local/share/Trash";
    return std::string();
}

int make_folder(const std::string& path) {
    if (mkdir(path.c_str(), 0700) == 0 || errno == EEXIST) return 0;
    return errno;
}

int make_folders(const std::string& path) {
    for (size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1)) {
        const int status = make_folder(path.substr(0, at));
        if (status != 0) return status;
    }
    return make_folder(path);
}

// The absolute path without resolving the item itself (it may be a link).
bool absolute_path(const char* path, std::string& out) {
    std::string text(path);
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    const size_t slash = text.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : text.substr(0, slash));
    const std::string name = slash == std::string::npos ? text : text.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") return false;
    char resolved[PATH_MAX];
    if (!realpath(folder.c_str(), resolved)) return false;
    out = resolved;
    if (out != "/") out += '/';
    out += name;
    return true;
}

// Percent-encodes everything but unreserved characters and "/".
std::string encode_path(const std::string& path) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

int write_all(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        done += static_cast<size_t>(n);
    }
    return 0;
}

}  // namespace

int move_to_trash(const char* path) {
    if (!path || !*path) return ENOENT;
    struct stat info {};
    if (lstat(path, &info) != 0) return errno;
    std::string original;
    if (!absolute_path(path, original)) return errno != 0 ? errno : EINVAL;
    const std::string trash = trash_folder();
    if (trash.empty()) return ENOENT;
    int status = make_folders(trash + "/files");
    if (status == 0) status = make_folder(trash + "/info");
    if (status != 0) return status;

    const std::string name = original.substr(original.rfind('/') + 1);
    time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    char date[32];
    strftime(date, sizeof(date), "%Y-%m-%dT%H:%M:%S", &local);
    const std::string info_text = "[Trash Info]\nPath=" + encode_path(original) + "\nDeletionDate=" + date + "\n";

    for (int attempt = 1; attempt < 10000; ++attempt) {
        const std::string entry = attempt == 1 ? name : name + "." + std::to_string(attempt);
        const std::string info_path = trash + "/info/" + entry + ".trashinfo";
        const std::string file_path = trash + "/files/" + entry;
        // The info file is made first and exclusively: it reserves the name.
        const int fd = open(info_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return errno;
        }
        struct stat existing {};
        if (lstat(file_path.c_str(), &existing) == 0) {
            close(fd);
            unlink(info_path.c_str());
            continue;
        }
        status = write_all(fd, info_text);
        if (close(fd) != 0 && status == 0) status = errno;
        if (status == 0 && std::rename(path, file_path.c_str()) != 0) status = errno;
        if (status != 0) unlink(info_path.c_str());
        return status;
    }
    return EEXIST;
}

}  // namespace vhplatform
