#pragma once
// Archive-aware items: wrap any file item and show each packed archive X.cvf
// of a folder as a folder X holding the archive's contents. Look-ups, parents
// and listings answer archive-aware items again, so a walk from an
// archive-aware root never notices whether a folder lies on disk or inside an
// archive. Opened archives are remembered in a mount table shared by the
// items of one owner; without a table each look-up opens the archive anew.
#include <map>
#include <string_view>

#include "generic/core/reference_counted.h"
#include "generic/files/archive_item.h"
#include "generic/files/file_item.h"

namespace vhapplication {

// Mounted archive roots by path ("...\X\" for the archive X.cvf). Not locked:
// the items sharing a table are used by one thread at a time.
class ARCHIVE_MOUNT_TABLE : public vhcore::REFERENCE_COUNTED<ARCHIVE_MOUNT_TABLE> {
public:
    ~ARCHIVE_MOUNT_TABLE() override = default;

    // Keys the item by its own path, replacing what was mounted there.
    void mount(vhcore::FILE_ITEM* item);
    // Erases the entry whose key is exactly `path`.
    void unmount(const vhcore::STRING& path);
    // The item mounted under exactly `key`, or none.
    vhcore::FILE_ITEM_REFERENCE find(const vhcore::STRING& key) const;
    // The item for a path: the longest key that begins the path at a folder
    // boundary, then the rest of the path below that mounted item. None when
    // no key matches.
    vhcore::FILE_ITEM_REFERENCE resolve(const vhcore::STRING& path) const;
    size_t size() const { return entries_.size(); }

private:
    struct KEY_ORDER {
        bool operator()(const vhcore::STRING& a, const vhcore::STRING& b) const { return a.view() < b.view(); }
    };
    std::map<vhcore::STRING, vhcore::FILE_ITEM_REFERENCE, KEY_ORDER> entries_;
};
using ARCHIVE_MOUNT_TABLE_REFERENCE = vhcore::REFERENCE_COUNTER<ARCHIVE_MOUNT_TABLE>;

// The key an archive file (or the folder path it is seen as) is mounted
// under: its folder, its stem and a backslash, normalised. Names with dots
// get the same key as the mounted root's path.
vhcore::STRING archive_mount_key(const vhcore::STRING& path);

class ARCHIVE_AWARE_ITEM final : public vhcore::FILE_ITEM_ADAPTER {
public:
    // A new archive-aware item over `item` sharing `table` (may be null);
    // none for no item.
    static vhcore::FILE_ITEM_REFERENCE create(vhcore::FILE_ITEM_REFERENCE item, ARCHIVE_MOUNT_TABLE* table);

    ARCHIVE_AWARE_ITEM(vhcore::FILE_ITEM_REFERENCE item, ARCHIVE_MOUNT_TABLE* table);
    ~ARCHIVE_AWARE_ITEM() override = default;

    ARCHIVE_MOUNT_TABLE* get_mount_table() const { return table_.get(); }

    vhcore::FILE_ITEM_REFERENCE get_parent() const override;
    // A folder exists also where only X.cvf exists (the archive is not opened).
    bool child_exists(const vhcore::STRING& name, vhcore::SYMBOL type) const override;
    vhcore::FILE_ITEM_REFERENCE get_item_at_path(const vhcore::STRING& relative_path) const override;
    // A folder X is served by the archive X.cvf when it opens, before a real
    // folder X.
    vhcore::FILE_ITEM_REFERENCE get_child(const vhcore::STRING& name, vhcore::SYMBOL type) const override;
    // The wrapped item's files and folders, then (for "container" and "*")
    // every archive that opens, as a folder.
    int32_t list_children(const vhcore::STRING& pattern, vhcore::SYMBOL type,
                          vhcore::FOLDER_LISTING_REFERENCE& listing, uint32_t flags) const override;
    // Drops the table's reference to the archive of `item` (an archive file
    // X.cvf or its folder path X\); items handed out keep it open.
    virtual void unmount_archive(vhcore::FILE_ITEM* item);

    // Items come from the pool "ARCHIVE_AWARE_ITEM".
    static void* operator new(size_t size);
    static void operator delete(void* block, size_t size);

private:
    vhcore::FILE_ITEM_REFERENCE wrap(vhcore::FILE_ITEM_REFERENCE item) const;

    ARCHIVE_MOUNT_TABLE_REFERENCE table_;
};

// The root of the archive stored in `archive_file`: the one mounted in the
// table, else newly opened (read-only) and mounted. None when it does not
// open.
vhcore::FILE_ITEM_REFERENCE open_mounted_archive(vhcore::FILE_ITEM* archive_file, ARCHIVE_MOUNT_TABLE* table);

// The archive-aware item for an absolute path, walked from the root so that
// any component X may be served by an archive X.cvf (archives inside
// archives too). A path that exists on disk is taken from the disk. None for
// an empty or relative path or when nothing is there.
vhcore::FILE_ITEM_REFERENCE make_archive_aware_item_for_path(const vhcore::STRING& path, ARCHIVE_MOUNT_TABLE* table);

}  // namespace vhapplication
