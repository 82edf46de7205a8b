#include "generic/files/file_item.h"

#include <cstring>

#include "generic/files/path_item.h"
#include "generic/files/path_text.h"
#include "generic/streams/memory_buffer.h"

namespace vhcore {

namespace {

constexpr int64_t kCopyBlockSize = 65536;

}  // namespace

int32_t FILE_ITEM::touch() { return set_modification_time(FILE_TIME_MODIFICATION, current_date_time()); }

FILE_ITEM_REFERENCE FILE_ITEM::get_item_at_path(const STRING& relative_path) const {
    const FILE_ITEM_CONSTANTS& k = file_item_constants();
    if (!is_relative_path(relative_path)) {
        if (relative_path == k.root_path) return make_path_item(relative_path);
        return file_path_exists(relative_path) ? make_path_item(relative_path) : FILE_ITEM_REFERENCE();
    }
    const STRING folder_part = get_parent_path(relative_path);
    FILE_ITEM_REFERENCE start;
    if (folder_part == k.root_path || folder_part == k.current_folder_path) {
        start = FILE_ITEM_REFERENCE(const_cast<FILE_ITEM*>(this));
    } else {
        start = get_item_at_path(folder_part);
        if (!start) return start;
    }
    const STRING stem = get_file_stem(relative_path);
    const SYMBOL type = get_path_extension_symbol(relative_path);
    if (type == k.folder_type) {
        if (stem == "..") return start->get_parent();
        if (stem == ".") return start;
    }
    return start->get_child(stem, type);
}

int32_t FILE_ITEM::list_recursively(const STRING& pattern, SYMBOL type, FOLDER_LISTING_REFERENCE& listing,
                                    uint32_t flags) const {
    if (!(flags & LIST_RECURSIVE)) return 0;
    const FILE_ITEM_CONSTANTS& k = file_item_constants();
    FOLDER_LISTING_REFERENCE subfolders;
    int32_t status = list_children(k.wildcard_name, k.folder_type, subfolders, LIST_NOT_SELF | (flags & LIST_HIDDEN));
    if (!subfolders) return status;
    for (const FILE_ITEM_REFERENCE& folder : subfolders->folders()) {
        const int32_t s = folder->list_children(pattern, type, listing, flags);
        if (status == 0) status = s;
    }
    return status;
}

int32_t FILE_ITEM::remove_children(uint32_t flags) const {
    const FILE_ITEM_CONSTANTS& k = file_item_constants();
    FOLDER_LISTING_REFERENCE children;
    int32_t status = list_children(k.wildcard_name, k.any_type, children, LIST_HIDDEN | LIST_NOT_SELF);
    if (!children) return status;
    for (const FILE_ITEM_REFERENCE& child : children->items()) {
        const int32_t s = child->remove(flags);
        if (status == 0) status = s;
    }
    return status;
}

FILE_ITEM_REFERENCE FILE_ITEM::copy_file_to(const STRING& name, SYMBOL type, FILE_ITEM* destination,
                                            int32_t mode) const {
    if (!destination || !destination->is_folder()) return FILE_ITEM_REFERENCE();
    const STRING target_name = name.is_empty() ? get_name() : name;
    const SYMBOL target_type = keeps_current_type(type) ? get_extension() : type;
    const bool existed = destination->child_exists(target_name, target_type);
    if (mode == COPY_MODE_NEVER_OVERWRITE && existed) return FILE_ITEM_REFERENCE();
    if (is_folder()) return copy_folder_to(target_name, destination, mode);

    FILE_ITEM_REFERENCE target = destination->create_child(target_name, target_type);
    if (!target) return target;
    if (existed) {
        if (mode == COPY_MODE_IF_NEWER &&
            target->get_modification_time(FILE_TIME_MODIFICATION) >= get_modification_time(FILE_TIME_MODIFICATION)) {
            return FILE_ITEM_REFERENCE();
        }
        if (mode == COPY_MODE_OVERWRITE_READ_ONLY) {
            uint32_t attributes = 0;
            if (target->get_attributes(attributes) == 0) {
                target->set_attributes(attributes & ~FILE_ATTRIBUTE_READ_ONLY);
            }
        }
    }
    const DATE_TIME created = get_modification_time(FILE_TIME_CREATION);
    if (created != 0) target->set_modification_time(FILE_TIME_CREATION, created);

    INPUT_STREAM_REFERENCE input = const_cast<FILE_ITEM*>(this)->open_input_stream();
    OUTPUT_STREAM_REFERENCE output = target->open_output_stream(OPEN_MODE_REPLACE);
    if (!input || !output) return FILE_ITEM_REFERENCE();
    REFERENCE_COUNTER<FIXED_BLOCK_MEMORY_BUFFER> buffer = FIXED_BLOCK_MEMORY_BUFFER::create(kCopyBlockSize);
    void* bytes = buffer->get_writable_data();
    for (;;) {
        const int64_t got = input->read(bytes, kCopyBlockSize);
        if (got > 0) output->write(bytes, got);
        if (output->status != STREAM_STATUS_GOOD || got < kCopyBlockSize) break;
    }
    // A copy whose writes failed is no copy: the stream then discards what it
    // wrote instead of replacing the target.
    const int32_t flushed = output->flush();
    if (flushed != STREAM_STATUS_GOOD || output->status != STREAM_STATUS_GOOD) return FILE_ITEM_REFERENCE();
    output.reset();
    const DATE_TIME modified = get_modification_time(FILE_TIME_MODIFICATION);
    if (modified != 0) target->set_modification_time(FILE_TIME_MODIFICATION, modified);
    return target;
}

FILE_ITEM_REFERENCE FILE_ITEM::copy_folder_to(const STRING& name, FILE_ITEM* destination, int32_t mode) const {
    if (!destination || !destination->is_folder()) return FILE_ITEM_REFERENCE();
    const FILE_ITEM_CONSTANTS& k = file_item_constants();
    const STRING folder_name = name.is_empty() ? get_name() : name;
    if (mode == COPY_MODE_NEVER_OVERWRITE && destination->get_child(folder_name, k.folder_type)) {
        return FILE_ITEM_REFERENCE();
    }
    FILE_ITEM_REFERENCE copy = destination->create_child(folder_name, k.folder_type);
    if (!copy) return copy;
    // Hidden entries are copied too: a move across devices deletes the
    // source after the copy, so nothing may be left behind.
    FOLDER_LISTING_REFERENCE children;
    if (list_children(k.wildcard_name, k.any_type, children, LIST_HIDDEN | LIST_NOT_SELF) != 0) {
        return FILE_ITEM_REFERENCE();
    }
    if (children) {
        for (const FILE_ITEM_REFERENCE& child : children->items()) {
            if (!child->copy_to(k.empty_name, k.unchanged_type, copy.get(), mode)) return FILE_ITEM_REFERENCE();
        }
    }
    return copy;
}

FOLDER_LISTING::FOLDER_LISTING(size_t capacity) {
    items_.reserve(capacity);
    files_.reserve(capacity);
    folders_.reserve(capacity);
}

void FOLDER_LISTING::add(FILE_ITEM* item, bool is_folder) {
    if (!item) return;
    items_.emplace_back(item);
    (is_folder ? folders_ : files_).emplace_back(item);
}

void FOLDER_LISTING::clear() {
    items_.clear();
    files_.clear();
    folders_.clear();
}

}  // namespace vhcore
