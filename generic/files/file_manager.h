#pragma once
// The file manager: keeps the special items of the application (its folder,
// its executable, the working folder, the user's folders, ...) under their
// symbols, and the shared root item. Core start-up creates and initialises
// it; the text services ask it where ICU's data lives.
//
// Beside it, the ways a path text becomes an item: make_path_item_creating
// (made when missing), resolve_path_item (on disk, else inside a ".cvf"
// archive of an ancestor folder) and get_special_item_at_path (below a
// special item, mounted updates first).
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "generic/core/singleton.h"
#include "generic/core/string.h"
#include "generic/files/file_item.h"
#include "generic/object/symbol.h"

namespace vhcore {

// The root symbols of the special-item table.
struct SPECIAL_ITEM_SYMBOLS {
    SYMBOL application_executable;
    SYMBOL application_root;
    SYMBOL working_root;
    SYMBOL local_data_root;
    SYMBOL documents_root;
    SYMBOL pictures_root;
    SYMBOL shared_documents_root;
    SYMBOL cache_root;
    SYMBOL logs_root;
    SYMBOL preferences_root;
    SYMBOL temporary_root;
    SYMBOL application_bundled_resources_root;
    SYMBOL installed_data_root;
};
const SPECIAL_ITEM_SYMBOLS& special_item_symbols();

// The user folders the platform part looks up.
enum class KNOWN_FOLDER { LOCAL_DATA, DOCUMENTS, PICTURES, PUBLIC_DOCUMENTS };

class FILE_MANAGER;

// What differs by platform: the root item, the machine's folders and disk
// space.
class FILE_MANAGER_BASE {
public:
    virtual ~FILE_MANAGER_BASE() = default;
    // 0 when the shared root item exists afterwards, else 1.
    virtual int32_t create_root_item() = 0;
    // Registers the machine's folders in the manager; 0 or the first error.
    virtual int32_t register_special_folders(FILE_MANAGER& manager) = 0;
    // Bytes free for this user on the file system of the item; 0 on failure.
    virtual uint64_t get_free_disk_space(const FILE_ITEM* item) const = 0;
};

// POSIX: the program file from /proc, the working folder, the XDG user
// folders (local data: $XDG_DATA_HOME or ~/.local/share, made when missing;
// documents, pictures and the public share: $XDG_*_DIR or the usual folder
// in the home folder).
class FILE_MANAGER_POSIX final : public FILE_MANAGER_BASE {
public:
    int32_t create_root_item() override;
    int32_t register_special_folders(FILE_MANAGER& manager) override;
    uint64_t get_free_disk_space(const FILE_ITEM* item) const override;
    // The known folder when this user can write there, else its parent when
    // that can be written, else the local data folder; `result` 0, or the
    // error (1 when not even the local data folder can be written).
    static FILE_ITEM_REFERENCE get_writable_known_folder(KNOWN_FOLDER folder, int32_t& result);
};
using FILE_MANAGER_WINDOWS = FILE_MANAGER_POSIX;

class FILE_MANAGER : public MANUAL_SINGLETON<FILE_MANAGER> {
public:
    FILE_MANAGER();
    virtual ~FILE_MANAGER();

    // Counted. The first call makes the root item and registers the
    // machine's folders; the first non-zero status of the two, else 0. A
    // failed first call leaves the manager uninitialised with no items.
    int32_t initialise(bool flag = true);
    bool is_initialised() const;
    // Drops one initialisation; at 0 the manager is deleted.
    static void shutdown_instance();

    // The item registered for a location such as "application_root" (one
    // more reference), or none.
    FILE_ITEM_REFERENCE get_special_item(SYMBOL location) const;
    // Registers or replaces the item of a location.
    void set_special_item(SYMBOL location, FILE_ITEM_REFERENCE item);
    // "Caches", "Logs", "Preferences", "Temporary" for the cache, logs,
    // preferences and temporary roots; empty for any other symbol.
    static STRING get_special_sub_folder_name(SYMBOL root);
    // The folder every application folder goes below: "Varnholt".
    static STRING get_maker_folder_name();
    uint64_t get_free_disk_space(const FILE_ITEM* item) const;

    // Path of a special location in the system's form (backslashes; a folder
    // ends with '\'); empty when there is none.
    STRING get_special_path(const char* location) const;
    // Registers or replaces a location by path (an empty path removes it).
    void set_special_path(const char* location, const STRING& path);

private:
    std::unique_ptr<FILE_MANAGER_BASE> platform_;
    mutable std::mutex mutex_;
    std::map<SYMBOL, FILE_ITEM_REFERENCE> items_;
    int64_t initialisation_count_ = 0;
};

// An item for the path after creating every missing folder on the way and
// the last component (a folder or an empty file by its type); none as soon
// as something cannot be made (what was made stays).
FILE_ITEM_REFERENCE make_path_item_creating(const STRING& path);
// The item the path names on disk; else, nearest ancestor first, the item
// inside a ".cvf" archive beside it (X\Y\z.txt is looked for as X\Y\z.cvf,
// then as z.txt in X\Y.cvf, then as Y\z.txt in X.cvf). None when missing.
FILE_ITEM_REFERENCE resolve_path_item(const STRING& path);
// The item at a relative path below a special item: in each mounted update
// from the newest down, then below the special item itself. None when the
// symbol is not registered or nothing is there.
FILE_ITEM_REFERENCE get_special_item_at_path(SYMBOL location, const STRING& relative_path);

// Hooks installed by higher layers. The archive layer opens a ".cvf" file
// as a packed archive (its root item, or none); the updates manager lists
// the root items of its mounted updates, oldest first, and answers false
// when it does not exist.
using ARCHIVE_OPEN_HOOK = FILE_ITEM_REFERENCE (*)(FILE_ITEM* archive_file);
using MOUNTED_UPDATES_HOOK = bool (*)(std::vector<FILE_ITEM_REFERENCE>& update_roots);
void install_archive_open_hook(ARCHIVE_OPEN_HOOK hook);
void install_mounted_updates_hook(MOUNTED_UPDATES_HOOK hook);

// Path forms: the program keeps backslash paths ("\" is the root); the system
// calls take POSIX ones.
STRING system_path_from_posix(std::string_view posix_path);
std::string posix_path_from_system(std::string_view system_path);

}  // namespace vhcore
