#pragma once
// vhcore::FILE_ITEM: a file or folder, on disk or elsewhere, held through
// counted references. Operations that can fail answer a status: 0 success,
// 1 not possible (missing target, wrong kind, unsupported), any other value
// the error of the layer below (an errno for disk items). Operations that
// make an item answer a reference, empty on failure.
#include <cstdint>
#include <utility>
#include <vector>

#include "generic/core/reference_counted.h"
#include "generic/core/string.h"
#include "generic/dates/date_time.h"
#include "generic/object/symbol.h"
#include "generic/streams/memory_buffer.h"
#include "generic/streams/stream.h"

namespace vhcore {

class FILE_ITEM;
class FOLDER_LISTING;
using FILE_ITEM_REFERENCE = REFERENCE_COUNTER<FILE_ITEM>;
using FOLDER_LISTING_REFERENCE = REFERENCE_COUNTER<FOLDER_LISTING>;

// Attribute bits.
constexpr uint32_t FILE_ATTRIBUTE_READ_ONLY = 1;

// Time selectors.
constexpr int32_t FILE_TIME_CREATION = 0;
constexpr int32_t FILE_TIME_MODIFICATION = 1;

// Copy modes: overwrite; overwrite only an older target; never overwrite;
// overwrite even a read-only target.
constexpr int32_t COPY_MODE_OVERWRITE = 0;
constexpr int32_t COPY_MODE_IF_NEWER = 1;
constexpr int32_t COPY_MODE_NEVER_OVERWRITE = 2;
constexpr int32_t COPY_MODE_OVERWRITE_READ_ONLY = 3;

// Remove flags.
constexpr uint32_t REMOVE_CONTENTS = 1;       // empty a folder first
constexpr uint32_t REMOVE_ITEM = 3;           // the usual flags: a file, or a folder with its contents
constexpr uint32_t REMOVE_KEEP_ITEM = 4;      // remove only the contents
constexpr uint32_t REMOVE_READ_ONLY = 8;      // clear the read-only attribute first
constexpr uint32_t REMOVE_TO_RECYCLE = 0x10;  // to the recycle bin, not deleted

// Listing flags.
constexpr uint32_t LIST_RECURSIVE = 1;
constexpr uint32_t LIST_HIDDEN = 2;
constexpr uint32_t LIST_NOT_SELF = 4;

// Stream open modes: 1 keeps an existing file (output positioned at its end);
// anything else creates or truncates.
constexpr int32_t OPEN_MODE_REPLACE = 0;
constexpr int32_t OPEN_MODE_KEEP = 1;

class FILE_ITEM : public REFERENCE_COUNTED<FILE_ITEM> {
public:
    ~FILE_ITEM() override = default;

    virtual STRING get_name() const = 0;       // without extension
    virtual SYMBOL get_extension() const = 0;  // the item's type symbol
    virtual STRING get_path() const = 0;       // a folder's ends with "\"
    virtual bool is_folder() const = 0;
    virtual bool is_file() const = 0;
    virtual bool is_hidden() const = 0;
    virtual bool is_root() const = 0;
    virtual bool is_drive() const = 0;
    virtual uint64_t get_size() const = 0;  // 0 for folders and missing files
    // Sets or clears FILE_ATTRIBUTE_READ_ONLY in `attributes`, other bits kept.
    virtual int32_t get_attributes(uint32_t& attributes) const = 0;
    virtual int32_t set_attributes(uint32_t attributes) = 0;
    // 0 when unknown.
    virtual DATE_TIME get_modification_time(int32_t selector) const = 0;
    virtual int32_t set_modification_time(int32_t selector, DATE_TIME date_time) = 0;
    virtual FILE_ITEM_REFERENCE get_parent() const = 0;
    // An empty name keeps the current one; the null symbol or "unchanged"
    // keeps the current type.
    virtual int32_t rename(const STRING& name, SYMBOL type) = 0;
    virtual int32_t move_to(const STRING& name, SYMBOL type, FILE_ITEM* destination) = 0;
    virtual FILE_ITEM_REFERENCE copy_to(const STRING& name, SYMBOL type, FILE_ITEM* destination, int32_t mode) = 0;
    virtual int32_t remove(uint32_t flags) = 0;
    // Sets the modification time to now.
    virtual int32_t touch();
    virtual INPUT_STREAM_REFERENCE open_input_stream() = 0;
    virtual OUTPUT_STREAM_REFERENCE open_output_stream(int32_t mode) = 0;
    // Releases both references first; on success both refer to one open file.
    virtual int32_t open_read_write_streams(INPUT_STREAM_REFERENCE& input, OUTPUT_STREAM_REFERENCE& output,
                                            int32_t mode) = 0;
    virtual bool child_exists(const STRING& name, SYMBOL type) const = 0;
    // The item a relative path names below this one ("..\" steps up, ".\"
    // stays); an absolute path is looked up on disk. Empty when missing.
    virtual FILE_ITEM_REFERENCE get_item_at_path(const STRING& relative_path) const;
    virtual FILE_ITEM_REFERENCE get_child(const STRING& name, SYMBOL type) const = 0;
    // Adds the matching children to `listing` (made when empty).
    virtual int32_t list_children(const STRING& pattern, SYMBOL type, FOLDER_LISTING_REFERENCE& listing,
                                  uint32_t flags) const = 0;
    // The existing child, or a new folder ("container") or empty file.
    virtual FILE_ITEM_REFERENCE create_child(const STRING& name, SYMBOL type) = 0;

    // Shared bodies for every kind of item.

    // With LIST_RECURSIVE: lists this folder's subfolders and runs
    // list_children on each with the same arguments. First non-zero status.
    int32_t list_recursively(const STRING& pattern, SYMBOL type, FOLDER_LISTING_REFERENCE& listing,
                             uint32_t flags) const;
    // Removes every child (hidden ones included) with `flags`; first non-zero
    // status, the walk goes on after an error.
    int32_t remove_children(uint32_t flags) const;
    // With LIST_RECURSIVE the recursion lists this item's subfolders (not the
    // hidden ones) and runs list_children on each.

    // Child operations: get_child / create_child of the name and type, then
    // the operation on the child.
    uint64_t get_child_size(const STRING& name, SYMBOL type) const;        // 0 when missing
    FILE_ITEM_REFERENCE get_child_item(const STRING& name) const;          // the child folder
    FILE_ITEM_REFERENCE create_child_item(const STRING& name);             // made or existing folder
    bool child_folder_exists(const STRING& name) const;
    INPUT_STREAM_REFERENCE open_child_input_stream(const STRING& name, SYMBOL type) const;
    OUTPUT_STREAM_REFERENCE create_child_output_stream(const STRING& name, SYMBOL type, int32_t mode);
    // 1 with both references empty when the child cannot be made.
    int32_t create_child_read_write_streams(const STRING& name, SYMBOL type, INPUT_STREAM_REFERENCE& input,
                                            OUTPUT_STREAM_REFERENCE& output, int32_t mode);
    int32_t remove_child_item(const STRING& name, SYMBOL type, uint32_t flags) const;  // 0 when missing
    int32_t rename_child(const STRING& name, SYMBOL type, const STRING& new_name, SYMBOL new_type) const;
    int32_t move_child_to(const STRING& name, SYMBOL type, const STRING& new_name, SYMBOL new_type,
                          FILE_ITEM* destination) const;
    // 0 when a copy was made, else 1.
    int32_t copy_child_to(const STRING& name, SYMBOL type, const STRING& new_name, SYMBOL new_type,
                          FILE_ITEM* destination, int32_t mode) const;
    // Removes the children of a type, `flags` serving as listing and remove
    // flags; first non-zero status.
    int32_t remove_children_matching(SYMBOL type, uint32_t flags) const;
    // Copies every child into the destination folder: the listing's status
    // when listing failed, else 1 when any copy made nothing, else 0.
    int32_t copy_children_to(FILE_ITEM* destination, int32_t mode) const;
    // Paths compared ignoring letter case.
    static bool same_path(const FILE_ITEM& a, const FILE_ITEM& b);
    static bool different_path(const FILE_ITEM& a, const FILE_ITEM& b) { return !same_path(a, b); }
    // As get_item_at_path, creating every missing folder on the way and the
    // last component as a folder or an empty file by its type.
    FILE_ITEM_REFERENCE create_item_at_path(const STRING& relative_path);

private:
    static FILE_ITEM_REFERENCE walk_relative_path(FILE_ITEM* from, const STRING& relative_path, bool create);

public:

    // Copies this file into the destination folder through the streams,
    // keeping its times; empty when nothing was copied.
    FILE_ITEM_REFERENCE copy_file_to(const STRING& name, SYMBOL type, FILE_ITEM* destination, int32_t mode) const;
    // Copies this folder with its contents into the destination folder.
    FILE_ITEM_REFERENCE copy_folder_to(const STRING& name, FILE_ITEM* destination, int32_t mode) const;
    // The whole text of a child file, read with a text reader of the
    // encoding (TEXT_ENCODING words). 1 when the child or its stream cannot
    // be had, else the reader's result (file_item_text.cpp).
    int32_t read_child_text(const STRING& name, SYMBOL type, STRING& out, int32_t encoding) const;
};

// The result of list_children: every item found, in order, and the same
// items split into files and folders. Each list holds one reference per item.
class FOLDER_LISTING : public REFERENCE_COUNTED<FOLDER_LISTING> {
public:
    explicit FOLDER_LISTING(size_t capacity = 32);
    ~FOLDER_LISTING() override = default;

    void add(FILE_ITEM* item, bool is_folder);
    void clear();
    size_t get_count() const { return items_.size(); }
    size_t get_file_count() const { return files_.size(); }
    // Item / file n (one more reference); empty past the end.
    FILE_ITEM_REFERENCE get_item(size_t n) const;
    FILE_ITEM_REFERENCE get_file(size_t n) const;
    // Takes item n of all items out of every list; past the end: nothing.
    void remove_at(size_t n);
    const std::vector<FILE_ITEM_REFERENCE>& items() const { return items_; }
    const std::vector<FILE_ITEM_REFERENCE>& files() const { return files_; }
    const std::vector<FILE_ITEM_REFERENCE>& folders() const { return folders_; }

private:
    std::vector<FILE_ITEM_REFERENCE> items_;
    std::vector<FILE_ITEM_REFERENCE> files_;
    std::vector<FILE_ITEM_REFERENCE> folders_;
};

// Forwards every operation to the wrapped item. Without one it answers
// nothing: empty items, streams, name and path, the type ".", false, 0, 1
// for the attribute and time setters, and 0 with no effect for rename,
// move_to, remove, open_read_write_streams and list_children.
class FILE_ITEM_ADAPTER : public FILE_ITEM {
public:
    explicit FILE_ITEM_ADAPTER(FILE_ITEM_REFERENCE wrapped_item) : wrapped(std::move(wrapped_item)) {}
    ~FILE_ITEM_ADAPTER() override = default;

    STRING get_name() const override;
    SYMBOL get_extension() const override;
    STRING get_path() const override;
    bool is_folder() const override;
    bool is_file() const override;
    bool is_hidden() const override;
    bool is_root() const override;
    bool is_drive() const override;
    uint64_t get_size() const override;
    int32_t get_attributes(uint32_t& attributes) const override;
    int32_t set_attributes(uint32_t attributes) override;
    DATE_TIME get_modification_time(int32_t selector) const override;
    int32_t set_modification_time(int32_t selector, DATE_TIME date_time) override;
    FILE_ITEM_REFERENCE get_parent() const override;
    int32_t rename(const STRING& name, SYMBOL type) override;
    int32_t move_to(const STRING& name, SYMBOL type, FILE_ITEM* destination) override;
    FILE_ITEM_REFERENCE copy_to(const STRING& name, SYMBOL type, FILE_ITEM* destination, int32_t mode) override;
    int32_t remove(uint32_t flags) override;
    int32_t touch() override;
    INPUT_STREAM_REFERENCE open_input_stream() override;
    OUTPUT_STREAM_REFERENCE open_output_stream(int32_t mode) override;
    int32_t open_read_write_streams(INPUT_STREAM_REFERENCE& input, OUTPUT_STREAM_REFERENCE& output,
                                    int32_t mode) override;
    bool child_exists(const STRING& name, SYMBOL type) const override;
    FILE_ITEM_REFERENCE get_item_at_path(const STRING& relative_path) const override;
    FILE_ITEM_REFERENCE get_child(const STRING& name, SYMBOL type) const override;
    int32_t list_children(const STRING& pattern, SYMBOL type, FOLDER_LISTING_REFERENCE& listing,
                          uint32_t flags) const override;
    FILE_ITEM_REFERENCE create_child(const STRING& name, SYMBOL type) override;

    FILE_ITEM* get_wrapped() const { return wrapped.get(); }

protected:
    FILE_ITEM_REFERENCE wrapped;
};

// The buffer copies go through: 65536 bytes from the heap.
constexpr int64_t COPY_BUFFER_SIZE = 65536;
REFERENCE_COUNTER<MEMORY_BUFFER> make_copy_buffer();

}  // namespace vhcore
