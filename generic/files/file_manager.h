#pragma once
// The file manager: keeps the special items of the application (its folder,
// its executable, the working folder, ...) under their symbols, and the
// shared root item. Core start-up creates and initialises it; the text
// services ask it where ICU's data lives.
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "generic/core/singleton.h"
#include "generic/core/string.h"
#include "generic/files/file_item.h"
#include "generic/object/symbol.h"

namespace vhcore {

class FILE_MANAGER : public MANUAL_SINGLETON<FILE_MANAGER> {
public:
    FILE_MANAGER() = default;
    virtual ~FILE_MANAGER() = default;

    // Counted. The first call makes the root item and registers the
    // machine's folders; 0 on success.
    int32_t initialise(bool flag);
    bool is_initialised() const;
    // Drops one initialisation; at 0 the manager is deleted.
    static void shutdown_instance();

    // The item registered for a location such as "application_root" (one
    // more reference), or none.
    FILE_ITEM_REFERENCE get_special_item(SYMBOL location) const;
    // Registers or replaces the item of a location.
    void set_special_item(SYMBOL location, FILE_ITEM_REFERENCE item);

    // Path of a special location in the system's form (backslashes; a folder
    // ends with '\'); empty when there is none.
    STRING get_special_path(const char* location) const;
    // Registers or replaces a location by path (an empty path removes it).
    void set_special_path(const char* location, const STRING& path);

private:
    mutable std::mutex mutex_;
    std::map<SYMBOL, FILE_ITEM_REFERENCE> items_;
    int32_t initialisation_count_ = 0;
};

// Path forms: the program keeps backslash paths ("\" is the root); the system
// calls take POSIX ones.
STRING system_path_from_posix(std::string_view posix_path);
std::string posix_path_from_system(std::string_view system_path);

}  // namespace vhcore
