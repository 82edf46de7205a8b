#pragma once
// Disk files and folders as FILE_ITEMs. An item holds one path in the
// program's own form (backslashes, "\" the root, a folder's path ends with
// "\"); it becomes a POSIX path only at the system call. A path that misses
// on disk is looked up again ignoring letter case, component by component,
// since data authored on Windows names its files in any case.
//
// Hidden means a name that starts with "."; read-only means no write bits.
#include <cstddef>
#include <cstdint>
#include <string>

#include "generic/files/file_item.h"
#include "generic/files/file_stream.h"

namespace vhcore {

// The portable implementation over the C runtime and POSIX calls.
class PATH_ITEM_LIBC : public FILE_ITEM {
public:
    explicit PATH_ITEM_LIBC(const STRING& path) : path_(path) {}
    ~PATH_ITEM_LIBC() override = default;

    STRING get_name() const override;
    SYMBOL get_extension() const override;
    STRING get_path() const override { return path_; }
    bool is_folder() const override;
    bool is_file() const override;
    bool is_hidden() const override;
    bool is_root() const override;
    bool is_drive() const override { return false; }  // no drives here
    uint64_t get_size() const override;
    int32_t get_attributes(uint32_t& attributes) const override;
    int32_t set_attributes(uint32_t attributes) override;
    // The last-write time; the creation time is not known here (0).
    DATE_TIME get_modification_time(int32_t selector) const override;
    // Only the last-write time (selector 1) can be set: 1 for any other.
    int32_t set_modification_time(int32_t selector, DATE_TIME date_time) override;
    FILE_ITEM_REFERENCE get_parent() const override;
    // Never replaces an existing item: EEXIST.
    int32_t rename(const STRING& name, SYMBOL type) override;
    // Across file systems: a copy, then the removal of this item; when that
    // removal fails the copy is removed again and its status answered.
    int32_t move_to(const STRING& name, SYMBOL type, FILE_ITEM* destination) override;
    FILE_ITEM_REFERENCE copy_to(const STRING& name, SYMBOL type, FILE_ITEM* destination, int32_t mode) override;
    int32_t remove(uint32_t flags) override;
    INPUT_STREAM_REFERENCE open_input_stream() override;
    // Replacing (any mode but 1, or a missing file) writes a temporary file
    // that takes the file's place when the stream is released after every
    // write succeeded; until then, and after a failure, the old file stays.
    OUTPUT_STREAM_REFERENCE open_output_stream(int32_t mode) override;
    int32_t open_read_write_streams(INPUT_STREAM_REFERENCE& input, OUTPUT_STREAM_REFERENCE& output,
                                    int32_t mode) override;
    bool child_exists(const STRING& name, SYMBOL type) const override;
    FILE_ITEM_REFERENCE get_child(const STRING& name, SYMBOL type) const override;
    // The pattern takes "*" and "?" and ignores letter case; "." and ".."
    // are never listed, hidden entries only with LIST_HIDDEN.
    int32_t list_children(const STRING& pattern, SYMBOL type, FOLDER_LISTING_REFERENCE& listing,
                          uint32_t flags) const override;
    FILE_ITEM_REFERENCE create_child(const STRING& name, SYMBOL type) override;

    virtual bool path_exists(const STRING& path) const;
    // 0 also when the item is already gone. A read-only file is refused
    // (EACCES) unless remove clears the attribute first (REMOVE_READ_ONLY).
    // The recycle bin is not known here: 1, and nothing is deleted.
    virtual int32_t delete_file(const STRING& path, bool to_recycle_bin);
    virtual int32_t delete_folder(const STRING& path, bool to_recycle_bin);

    // The destination folder's path joined with the given or current name
    // and type; empty when the destination has no path.
    STRING make_target_path(const STRING& name, SYMBOL type, const FILE_ITEM& destination) const;

    // Items come from the pool "PATH_ITEM_WINDOWS".
    static void* operator new(size_t size);
    static void operator delete(void* block, size_t size);

protected:
    // Makes an item of the concrete kind for another path.
    static FILE_ITEM_REFERENCE make_item(const STRING& path);
    int32_t open_for_writing(int32_t mode, FILE_POINTER_REFERENCE& out) const;

    STRING path_;
};

// The items the system makes: the portable ones with what this platform
// adds (the host's name for the root, creation times, the desktop trash).
class PATH_ITEM_POSIX final : public PATH_ITEM_LIBC {
public:
    using PATH_ITEM_LIBC::PATH_ITEM_LIBC;

    // A new item for the path, one reference.
    static FILE_ITEM_REFERENCE create(const STRING& path);
    // The shared item for the root path "\".
    static FILE_ITEM_REFERENCE root_item();

    STRING get_name() const override;
    DATE_TIME get_modification_time(int32_t selector) const override;
    // With to_recycle_bin the item goes to the desktop trash, or an error is
    // answered and it stays where it is.
    int32_t delete_file(const STRING& path, bool to_recycle_bin) override;
    int32_t delete_folder(const STRING& path, bool to_recycle_bin) override;
};

// The name the rest of the system knows disk items by.
using PATH_ITEM_WINDOWS = PATH_ITEM_POSIX;

// The shared root item for "\", otherwise a new item for the path, whether
// it exists or not.
FILE_ITEM_REFERENCE make_path_item(const STRING& path);
// True for "\", ".\" and any path that exists on disk.
bool file_path_exists(const STRING& path);
inline bool path_string_exists(const STRING& path) { return file_path_exists(path); }
// True when the path names a symbolic link on disk (its own entry, not the
// target); false for anything else, also a path that does not exist.
bool path_is_symbolic_link(const STRING& path);

// The POSIX path a system call takes for the path: each component that is
// missing in this letter case is replaced by an entry of its folder that
// differs only in case, when there is one.
std::string system_call_path(const STRING& path);

}  // namespace vhcore
