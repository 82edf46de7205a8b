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

}  // namespace vhcore::testing
