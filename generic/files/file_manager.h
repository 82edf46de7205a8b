#pragma once
// The file manager: knows the special locations of the application (its
// folder, its executable, ...). Core start-up creates and initialises it; the
// text services ask it where ICU's data lives.
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "generic/core/singleton.h"
#include "generic/core/string.h"

namespace vhcore {

class FILE_MANAGER : public MANUAL_SINGLETON<FILE_MANAGER> {
public:
    FILE_MANAGER() = default;
    virtual ~FILE_MANAGER() = default;

    // Counted. The first call builds the special-location map; 0 on success.
    int32_t initialise(bool flag);
    bool is_initialised() const;
    // Drops one initialisation; at 0 the manager is deleted.
    static void shutdown_instance();

    // Path of a special location such as "application_root" in the system's
    // form (backslashes; a folder ends with '\'); empty when there is none.
    STRING get_special_path(const char* location) const;
    // Registers or replaces a location (an empty path removes it).
    void set_special_path(const char* location, const STRING& path);

private:
    mutable std::mutex mutex_;
    std::map<std::string, STRING, std::less<>> locations_;
    int32_t initialisation_count_ = 0;
};

// Path forms: the program keeps backslash paths ("\" is the root); the system
// calls take POSIX ones.
STRING system_path_from_posix(std::string_view posix_path);
std::string posix_path_from_system(std::string_view system_path);

}  // namespace vhcore
