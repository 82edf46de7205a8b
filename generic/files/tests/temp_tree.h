#pragma once
// A temporary folder for tests, removed with everything in it afterwards.
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "generic/files/file_manager.h"
#include "generic/files/path_item.h"

namespace vhcore::testing {

class TEMP_TREE {
public:
    // Made in $TMPDIR (else /tmp), or in `parent` when given.
    explicit TEMP_TREE(const char* parent = nullptr) {
        const char* base = parent ? parent : std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/corvane_files_XXXXXX";
        if (mkdtemp(pattern.data())) root_ = pattern;
    }
    ~TEMP_TREE() {
        if (!root_.empty()) nftw(root_.c_str(), &remove_entry, 16, FTW_DEPTH | FTW_PHYS);
    }
    TEMP_TREE(const TEMP_TREE&) = delete;
    TEMP_TREE& operator=(const TEMP_TREE&) = delete;

    bool ok() const { return !root_.empty(); }
    const std::string& root() const { return root_; }
    std::string posix(const std::string& relative) const { return root_ + "/" + relative; }
    // The program's form of a path below the root ("sub/" gives a folder path).
    STRING path(const std::string& relative = "") const { return system_path_from_posix(posix(relative)); }
    FILE_ITEM_REFERENCE item(const std::string& relative = "") const { return make_path_item(path(relative)); }

    void write(const std::string& relative, const std::string& content) const {
        std::ofstream(posix(relative), std::ios::binary) << content;
    }
    std::string read(const std::string& relative) const {
        std::ifstream in(posix(relative), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void make_folder(const std::string& relative) const { ::mkdir(posix(relative).c_str(), 0755); }
    bool exists(const std::string& relative) const {
        struct stat info {};
        return lstat(posix(relative).c_str(), &info) == 0;
    }
    dev_t device() const {
        struct stat info {};
        return stat(root_.c_str(), &info) == 0 ? info.st_dev : 0;
    }

private:
    static int remove_entry(const char* path, const struct stat*, int, FTW*) { return ::remove(path); }

    std::string root_;
};

class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
        const char* old = std::getenv(name);
        had_ = old != nullptr;
        if (had_) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment() {
        if (had_) {
            setenv(name_, old_.c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* name_;
    bool had_ = false;
    std::string old_;
};

// Points the user's folders (home, XDG data, documents, pictures, public)
// into a temporary tree, so that the file manager's start-up stays there.
class TEMP_USER_FOLDERS {
public:
    explicit TEMP_USER_FOLDERS(const TEMP_TREE& tree)
        : home_("HOME", tree.root()),
          data_("XDG_DATA_HOME", tree.posix("data")),
          documents_("XDG_DOCUMENTS_DIR", tree.posix("Documents")),
          pictures_("XDG_PICTURES_DIR", tree.posix("Pictures")),
          public_("XDG_PUBLICSHARE_DIR", tree.posix("Public")) {}

private:
    ScopedEnvironment home_, data_, documents_, pictures_, public_;
};

}  // namespace vhcore::testing
