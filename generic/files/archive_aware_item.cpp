#include "generic/files/archive_aware_item.h"

#include <algorithm>

#include "generic/files/path_item.h"
#include "generic/files/path_text.h"
#include "generic/memory/allocation.h"
#include "generic/memory/memory_pool.h"

namespace vhapplication {

using namespace vhcore;

namespace {

MEMORY_POOL& aware_item_pool() {
    // Never destroyed: items released by exit handlers still find it.
    static MEMORY_POOL* pool =
        new MEMORY_POOL("ARCHIVE_AWARE_ITEM", 512, sizeof(ARCHIVE_AWARE_ITEM), false, false, 512,
                        alignment_to_allocation_flags(alignof(ARCHIVE_AWARE_ITEM)));
    return *pool;
}

const SYMBOL& archive_type() {
    static const SYMBOL type = SYMBOL::intern(".cvf");
    return type;
}

// `key` begins `path` and ends there or at a separator.
bool begins_at_boundary(std::string_view path, std::string_view key) {
    if (key.empty() || path.size() < key.size() || path.compare(0, key.size(), key) != 0) return false;
    return path.size() == key.size() || key.back() == '\\' || path[key.size()] == '\\';
}

}  // namespace

// ---------------------------------------------------------------------------

STRING archive_mount_key(const STRING& path) {
    if (path.is_empty()) return path;
    const STRING folder = get_parent_path(path);
    return make_normalised_path(folder.concatenate(get_file_stem(path)), PATH_FORM_FOLDER);
}

void ARCHIVE_MOUNT_TABLE::mount(FILE_ITEM* item) {
    if (!item) return;
    const STRING key = item->get_path();
    if (key.is_empty()) return;
    entries_[key] = FILE_ITEM_REFERENCE(item);
}

void ARCHIVE_MOUNT_TABLE::unmount(const STRING& path) { entries_.erase(path); }

FILE_ITEM_REFERENCE ARCHIVE_MOUNT_TABLE::find(const STRING& key) const {
    const auto it = entries_.find(key);
    return it == entries_.end() ? FILE_ITEM_REFERENCE() : it->second;
}

FILE_ITEM_REFERENCE ARCHIVE_MOUNT_TABLE::resolve(const STRING& path) const {
    const STRING* best_key = nullptr;
    const FILE_ITEM_REFERENCE* best = nullptr;
    for (const auto& [key, item] : entries_) {
        if (!item || !begins_at_boundary(path.view(), key.view())) continue;
        if (!best_key || key.length() > best_key->length()) {
            best_key = &key;
            best = &item;
        }
    }
    if (!best) return FILE_ITEM_REFERENCE();
    if (path.length() == best_key->length()) return *best;
    STRING rest(path.view().substr(static_cast<size_t>(best_key->length())));
    if (rest.c_str()[0] == '\\') rest = rest.substring_from(1);
    if (rest.is_empty()) return *best;
    return (*best)->get_item_at_path(make_normalised_path(rest, PATH_FORM_AUTOMATIC));
}

// ---------------------------------------------------------------------------

FILE_ITEM_REFERENCE open_mounted_archive(FILE_ITEM* archive_file, ARCHIVE_MOUNT_TABLE* table) {
    if (!archive_file) return FILE_ITEM_REFERENCE();
    if (table) {
        if (FILE_ITEM_REFERENCE mounted = table->find(archive_mount_key(archive_file->get_path()))) return mounted;
    }
    ARCHIVE_ITEM_REFERENCE root = ARCHIVE_ITEM::open_archive_file(archive_file);
    if (!root) return FILE_ITEM_REFERENCE();
    if (table) table->mount(root.get());
    return FILE_ITEM_REFERENCE(root.get());
}

// ---------------------------------------------------------------------------

FILE_ITEM_REFERENCE ARCHIVE_AWARE_ITEM::create(FILE_ITEM_REFERENCE item, ARCHIVE_MOUNT_TABLE* table) {
    if (!item) return item;
    return FILE_ITEM_REFERENCE(new ARCHIVE_AWARE_ITEM(std::move(item), table));
}

ARCHIVE_AWARE_ITEM::ARCHIVE_AWARE_ITEM(FILE_ITEM_REFERENCE item, ARCHIVE_MOUNT_TABLE* table)
    : FILE_ITEM_ADAPTER(std::move(item)), table_(table) {}

FILE_ITEM_REFERENCE ARCHIVE_AWARE_ITEM::wrap(FILE_ITEM_REFERENCE item) const {
    if (!item || dynamic_cast<ARCHIVE_AWARE_ITEM*>(item.get())) return item;
    return create(std::move(item), table_.get());
}

FILE_ITEM_REFERENCE ARCHIVE_AWARE_ITEM::get_parent() const {
    return wrapped ? wrap(wrapped->get_parent()) : FILE_ITEM_REFERENCE();
}

bool ARCHIVE_AWARE_ITEM::child_exists(const STRING& name, SYMBOL type) const {
    if (!wrapped) return false;
    if (wrapped->child_exists(name, type)) return true;
    return type == file_item_constants().folder_type && wrapped->child_exists(name, archive_type());
}

FILE_ITEM_REFERENCE ARCHIVE_AWARE_ITEM::get_child(const STRING& name, SYMBOL type) const {
    if (!wrapped) return FILE_ITEM_REFERENCE();
    if (type == file_item_constants().folder_type) {
        const FILE_ITEM_REFERENCE file = wrapped->get_child(name, archive_type());
        if (FILE_ITEM_REFERENCE root = open_mounted_archive(file.get(), table_.get())) return wrap(root);
    }
    return wrap(wrapped->get_child(name, type));
}

FILE_ITEM_REFERENCE ARCHIVE_AWARE_ITEM::get_item_at_path(const STRING& relative_path) const {
    if (!wrapped) return FILE_ITEM::get_item_at_path(relative_path);
    if (table_) {
        const STRING combined = make_normalised_path(combine_paths(get_path(), relative_path), PATH_FORM_AUTOMATIC);
        if (FILE_ITEM_REFERENCE found = table_->resolve(combined)) return wrap(found);
    }
    if (FILE_ITEM_REFERENCE found = wrapped->get_item_at_path(relative_path)) return wrap(found);
    return wrap(FILE_ITEM::get_item_at_path(relative_path));
}

int32_t ARCHIVE_AWARE_ITEM::list_children(const STRING& pattern, SYMBOL type, FOLDER_LISTING_REFERENCE& listing,
                                          uint32_t flags) const {
    const FILE_ITEM_CONSTANTS& k = file_item_constants();
    FOLDER_LISTING_REFERENCE own;
    int32_t result = wrapped ? wrapped->list_children(pattern, type, own, flags & ~LIST_RECURSIVE) : 0;
    const size_t found = own ? own->get_count() : 0;
    if (!listing) listing = FOLDER_LISTING_REFERENCE(new FOLDER_LISTING(std::max<size_t>(found, 8)));
    if (own) {
        for (const FILE_ITEM_REFERENCE& file : own->files()) listing->add(wrap(file).get(), false);
        for (const FILE_ITEM_REFERENCE& folder : own->folders()) listing->add(wrap(folder).get(), true);
    }
    if (result == 0 && wrapped && (type == k.folder_type || type == k.any_type)) {
        FOLDER_LISTING_REFERENCE archives;
        wrapped->list_children(pattern, archive_type(), archives, flags & ~LIST_RECURSIVE);
        if (archives) {
            for (const FILE_ITEM_REFERENCE& file : archives->files()) {
                if (FILE_ITEM_REFERENCE root = open_mounted_archive(file.get(), table_.get())) {
                    listing->add(wrap(root).get(), true);
                }
            }
        }
    }
    if (flags & LIST_RECURSIVE) {
        const int32_t nested = list_recursively(pattern, type, listing, flags);
        if (result == 0) result = nested;
    }
    return result;
}

void ARCHIVE_AWARE_ITEM::unmount_archive(FILE_ITEM* item) {
    if (!table_ || !item) return;
    table_->unmount(archive_mount_key(item->get_path()));
}

void* ARCHIVE_AWARE_ITEM::operator new(size_t size) {
    if (size != sizeof(ARCHIVE_AWARE_ITEM)) return ::operator new(size);
    return aware_item_pool().allocate();
}

void ARCHIVE_AWARE_ITEM::operator delete(void* block, size_t size) {
    if (!block) return;
    if (size != sizeof(ARCHIVE_AWARE_ITEM)) {
        ::operator delete(block);
    } else {
        aware_item_pool().free(block);
    }
}

// ---------------------------------------------------------------------------

namespace {

// The walk from the root: every component through the archive-aware
// get_child, so a component X is served by X.cvf when that archive opens.
FILE_ITEM_REFERENCE walk_from_root(const STRING& path, ARCHIVE_MOUNT_TABLE* table) {
    const FILE_ITEM_CONSTANTS& k = file_item_constants();
    if (path.is_empty() || is_relative_path(path)) return FILE_ITEM_REFERENCE();
    if (path == k.root_path) return ARCHIVE_AWARE_ITEM::create(make_path_item(path), table);
    const FILE_ITEM_REFERENCE parent = walk_from_root(get_parent_path(path), table);
    if (!parent) return parent;
    const bool folder = path.view().back() == '\\';
    return parent->get_child(get_file_stem(path), folder ? k.folder_type : get_path_extension_symbol(path));
}

}  // namespace

FILE_ITEM_REFERENCE make_archive_aware_item_for_path(const STRING& path, ARCHIVE_MOUNT_TABLE* table) {
    if (path.is_empty() || is_relative_path(path)) return FILE_ITEM_REFERENCE();
    // What is on disk is taken from the disk: no archive is opened for it.
    if (file_path_exists(path)) return ARCHIVE_AWARE_ITEM::create(make_path_item(path), table);
    return walk_from_root(path, table);
}

}  // namespace vhapplication
