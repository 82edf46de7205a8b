#include "generic/files/file_item.h"

#include <cstring>

#include "generic/core/result.h"
#include "generic/files/file_manager.h"
#include "generic/files/path_item.h"
#include "generic/files/path_text.h"
#include "generic/logging/log_manager.h"

namespace vhcore {

// Result reporting: stays quiet until a handler or the settings enable it.
LOG_CHANNEL_DEFINITION result_channel("RESULT_CHANNEL", 0, LOG_LEVEL_NORMAL, &root_log_channel);

REFERENCE_COUNTER<MEMORY_BUFFER> make_copy_buffer() {
    return REFERENCE_COUNTER<MEMORY_BUFFER>(new ALLOCATED_MEMORY_BUFFER(COPY_BUFFER_SIZE));
}

int32_t FILE_ITEM::touch() { return set_modification_time(FILE_TIME_MODIFICATION, current_date_time()); }

FILE_ITEM_REFERENCE FILE_ITEM::get_item_at_path(const STRING& relative_path) const {
    const FILE_ITEM_CONSTANTS& k = file_item_constants();
    if (!is_relative_path(relative_path)) {
        if (relative_path == k.root_path) return make_path_item(relative_path);
        return file_path_exists(relative_path) ? make_path_item(relative_path) : FILE_ITEM_REFERENCE();
    }
    return walk_relative_path(const_cast<FILE_ITEM*>(this), relative_path, false);
}

// One step per path component: the folder part first (found or, when
// creating, made), then the last component below it.
FILE_ITEM_REFERENCE FILE_ITEM::walk_relative_path(FILE_ITEM* from, const STRING& relative_path, bool create) {
    const FILE_ITEM_CONSTANTS& k = file_item_constants();
    const STRING folder_part = get_parent_path(relative_path);
    FILE_ITEM_REFERENCE start;
    if (folder_part == k.root_path || folder_part == k.current_folder_path) {
        start = FILE_ITEM_REFERENCE(from);
    } else {
        start = create ? from->create_item_at_path(folder_part) : from->get_item_at_path(folder_part);
        if (!start) return start;
    }
    const STRING stem = get_file_stem(relative_path);
    const SYMBOL type = get_path_extension_symbol(relative_path);
    if (type == k.folder_type) {
        if (stem == "..") return start->get_parent();
        if (stem == ".") return start;
    }
    return create ? start->create_child(stem, type) : start->get_child(stem, type);
}

int32_t FILE_ITEM::list_recursively(const STRING& pattern, SYMBOL type, FOLDER_LISTING_REFERENCE& listing,
                                    uint32_t flags) const {
    if (!(flags & LIST_RECURSIVE)) return 0;
    const FILE_ITEM_CONSTANTS& k = file_item_constants();
    FOLDER_LISTING_REFERENCE subfolders;
    int32_t status = list_children(k.wildcard_name, k.folder_type, subfolders, LIST_NOT_SELF);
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
    REFERENCE_COUNTER<MEMORY_BUFFER> buffer = make_copy_buffer();
    void* bytes = buffer->get_writable_data();
    for (;;) {
        const int64_t got = input->read(bytes, COPY_BUFFER_SIZE);
        if (got > 0) output->write(bytes, got);
        if (output->status != STREAM_STATUS_GOOD || got < COPY_BUFFER_SIZE) break;
    }
    // A copy whose writes or final flush failed is no copy (a disk stream
    // then discards what it wrote instead of replacing the target).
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
    // A destination inside this folder would receive its own copy again and
    // again.
    const STRING source_path = get_path();
    const STRING destination_path = destination->get_path();
    if (!source_path.is_empty() &&
        STRING::equals(source_path, destination_path.left(source_path.character_count()))) {
        return FILE_ITEM_REFERENCE();
    }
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

FILE_ITEM_REFERENCE FILE_ITEM::create_item_at_path(const STRING& relative_path) {
    if (!is_relative_path(relative_path)) return make_path_item_creating(relative_path);
    return walk_relative_path(this, relative_path, true);
}

uint64_t FILE_ITEM::get_child_size(const STRING& name, SYMBOL type) const {
    const FILE_ITEM_REFERENCE child = get_child(name, type);
    return child ? child->get_size() : 0;
}

FILE_ITEM_REFERENCE FILE_ITEM::get_child_item(const STRING& name) const {
    return get_child(name, file_item_constants().folder_type);
}

FILE_ITEM_REFERENCE FILE_ITEM::create_child_item(const STRING& name) {
    return create_child(name, file_item_constants().folder_type);
}

bool FILE_ITEM::child_folder_exists(const STRING& name) const {
    return child_exists(name, file_item_constants().folder_type);
}

INPUT_STREAM_REFERENCE FILE_ITEM::open_child_input_stream(const STRING& name, SYMBOL type) const {
    const FILE_ITEM_REFERENCE child = get_child(name, type);
    return child ? child->open_input_stream() : INPUT_STREAM_REFERENCE();
}

OUTPUT_STREAM_REFERENCE FILE_ITEM::create_child_output_stream(const STRING& name, SYMBOL type, int32_t mode) {
    const FILE_ITEM_REFERENCE child = create_child(name, type);
    return child ? child->open_output_stream(mode) : OUTPUT_STREAM_REFERENCE();
}

int32_t FILE_ITEM::create_child_read_write_streams(const STRING& name, SYMBOL type, INPUT_STREAM_REFERENCE& input,
                                                   OUTPUT_STREAM_REFERENCE& output, int32_t mode) {
    const FILE_ITEM_REFERENCE child = create_child(name, type);
    if (!child) {
        input.reset();
        output.reset();
        return 1;
    }
    return child->open_read_write_streams(input, output, mode);
}

int32_t FILE_ITEM::remove_child_item(const STRING& name, SYMBOL type, uint32_t flags) const {
    const FILE_ITEM_REFERENCE child = get_child(name, type);
    return child ? child->remove(flags) : 0;
}

int32_t FILE_ITEM::rename_child(const STRING& name, SYMBOL type, const STRING& new_name, SYMBOL new_type) const {
    const FILE_ITEM_REFERENCE child = get_child(name, type);
    return child ? child->rename(new_name, new_type) : 1;
}

int32_t FILE_ITEM::move_child_to(const STRING& name, SYMBOL type, const STRING& new_name, SYMBOL new_type,
                                 FILE_ITEM* destination) const {
    const FILE_ITEM_REFERENCE child = get_child(name, type);
    return child ? child->move_to(new_name, new_type, destination) : 1;
}

int32_t FILE_ITEM::copy_child_to(const STRING& name, SYMBOL type, const STRING& new_name, SYMBOL new_type,
                                 FILE_ITEM* destination, int32_t mode) const {
    const FILE_ITEM_REFERENCE child = get_child(name, type);
    return child && child->copy_to(new_name, new_type, destination, mode) ? 0 : 1;
}

int32_t FILE_ITEM::remove_children_matching(SYMBOL type, uint32_t flags) const {
    FOLDER_LISTING_REFERENCE children;
    RESULT result(list_children(file_item_constants().wildcard_name, type, children, flags));
    if (!children) return result.code;
    for (const FILE_ITEM_REFERENCE& child : children->items()) result.keep_first_error(child->remove(flags));
    return result.code;
}

int32_t FILE_ITEM::copy_children_to(FILE_ITEM* destination, int32_t mode) const {
    const FILE_ITEM_CONSTANTS& k = file_item_constants();
    FOLDER_LISTING_REFERENCE children;
    const int32_t listed = list_children(k.wildcard_name, k.any_type, children, LIST_NOT_SELF);
    if (listed != 0) return listed;
    int32_t result = 0;
    if (children) {
        for (const FILE_ITEM_REFERENCE& child : children->items()) {
            if (!child->copy_to(k.empty_name, k.unchanged_type, destination, mode)) result = 1;
        }
    }
    return result;
}

bool FILE_ITEM::same_path(const FILE_ITEM& a, const FILE_ITEM& b) { return STRING::equals(a.get_path(), b.get_path()); }

// ---------------------------------------------------------------------------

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

FILE_ITEM_REFERENCE FOLDER_LISTING::get_item(size_t n) const {
    return n < items_.size() ? items_[n] : FILE_ITEM_REFERENCE();
}

FILE_ITEM_REFERENCE FOLDER_LISTING::get_file(size_t n) const {
    return n < files_.size() ? files_[n] : FILE_ITEM_REFERENCE();
}

void FOLDER_LISTING::remove_at(size_t n) {
    if (n >= items_.size()) return;
    const FILE_ITEM_REFERENCE item = items_[n];
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(n));
    for (std::vector<FILE_ITEM_REFERENCE>* list : {&files_, &folders_}) {
        for (auto it = list->begin(); it != list->end(); ++it) {
            if (it->get() == item.get()) {
                list->erase(it);
                break;
            }
        }
    }
}

void FOLDER_LISTING::clear() {
    items_.clear();
    files_.clear();
    folders_.clear();
}

// ---------------------------------------------------------------------------
// FILE_ITEM_ADAPTER

STRING FILE_ITEM_ADAPTER::get_name() const { return wrapped ? wrapped->get_name() : STRING(); }

SYMBOL FILE_ITEM_ADAPTER::get_extension() const {
    return wrapped ? wrapped->get_extension() : file_item_constants().no_extension_type;
}

STRING FILE_ITEM_ADAPTER::get_path() const { return wrapped ? wrapped->get_path() : STRING(); }
bool FILE_ITEM_ADAPTER::is_folder() const { return wrapped && wrapped->is_folder(); }
bool FILE_ITEM_ADAPTER::is_file() const { return wrapped && wrapped->is_file(); }
bool FILE_ITEM_ADAPTER::is_hidden() const { return wrapped && wrapped->is_hidden(); }
bool FILE_ITEM_ADAPTER::is_root() const { return wrapped && wrapped->is_root(); }
bool FILE_ITEM_ADAPTER::is_drive() const { return wrapped && wrapped->is_drive(); }
uint64_t FILE_ITEM_ADAPTER::get_size() const { return wrapped ? wrapped->get_size() : 0; }

int32_t FILE_ITEM_ADAPTER::get_attributes(uint32_t& attributes) const {
    return wrapped ? wrapped->get_attributes(attributes) : 1;
}

int32_t FILE_ITEM_ADAPTER::set_attributes(uint32_t attributes) {
    return wrapped ? wrapped->set_attributes(attributes) : 1;
}

DATE_TIME FILE_ITEM_ADAPTER::get_modification_time(int32_t selector) const {
    return wrapped ? wrapped->get_modification_time(selector) : 0;
}

int32_t FILE_ITEM_ADAPTER::set_modification_time(int32_t selector, DATE_TIME date_time) {
    return wrapped ? wrapped->set_modification_time(selector, date_time) : 1;
}

FILE_ITEM_REFERENCE FILE_ITEM_ADAPTER::get_parent() const {
    return wrapped ? wrapped->get_parent() : FILE_ITEM_REFERENCE();
}

int32_t FILE_ITEM_ADAPTER::rename(const STRING& name, SYMBOL type) { return wrapped ? wrapped->rename(name, type) : 0; }

int32_t FILE_ITEM_ADAPTER::move_to(const STRING& name, SYMBOL type, FILE_ITEM* destination) {
    return wrapped ? wrapped->move_to(name, type, destination) : 0;
}

FILE_ITEM_REFERENCE FILE_ITEM_ADAPTER::copy_to(const STRING& name, SYMBOL type, FILE_ITEM* destination,
                                               int32_t mode) {
    return wrapped ? wrapped->copy_to(name, type, destination, mode) : FILE_ITEM_REFERENCE();
}

int32_t FILE_ITEM_ADAPTER::remove(uint32_t flags) { return wrapped ? wrapped->remove(flags) : 0; }
int32_t FILE_ITEM_ADAPTER::touch() { return wrapped ? wrapped->touch() : FILE_ITEM::touch(); }

INPUT_STREAM_REFERENCE FILE_ITEM_ADAPTER::open_input_stream() {
    return wrapped ? wrapped->open_input_stream() : INPUT_STREAM_REFERENCE();
}

OUTPUT_STREAM_REFERENCE FILE_ITEM_ADAPTER::open_output_stream(int32_t mode) {
    return wrapped ? wrapped->open_output_stream(mode) : OUTPUT_STREAM_REFERENCE();
}

int32_t FILE_ITEM_ADAPTER::open_read_write_streams(INPUT_STREAM_REFERENCE& input, OUTPUT_STREAM_REFERENCE& output,
                                                   int32_t mode) {
    return wrapped ? wrapped->open_read_write_streams(input, output, mode) : 0;
}

bool FILE_ITEM_ADAPTER::child_exists(const STRING& name, SYMBOL type) const {
    return wrapped && wrapped->child_exists(name, type);
}

FILE_ITEM_REFERENCE FILE_ITEM_ADAPTER::get_item_at_path(const STRING& relative_path) const {
    return wrapped ? wrapped->get_item_at_path(relative_path) : FILE_ITEM::get_item_at_path(relative_path);
}

FILE_ITEM_REFERENCE FILE_ITEM_ADAPTER::get_child(const STRING& name, SYMBOL type) const {
    return wrapped ? wrapped->get_child(name, type) : FILE_ITEM_REFERENCE();
}

int32_t FILE_ITEM_ADAPTER::list_children(const STRING& pattern, SYMBOL type, FOLDER_LISTING_REFERENCE& listing,
                                         uint32_t flags) const {
    return wrapped ? wrapped->list_children(pattern, type, listing, flags) : 0;
}

FILE_ITEM_REFERENCE FILE_ITEM_ADAPTER::create_child(const STRING& name, SYMBOL type) {
    return wrapped ? wrapped->create_child(name, type) : FILE_ITEM_REFERENCE();
}

}  // namespace vhcore
