#include "generic/resources/resource_manager.h"

#include <algorithm>
#include <mutex>
#include <string>

#include "generic/application/special_items.h"
#include "generic/application/updates_manager.h"
#include "generic/files/archive_item.h"
#include "generic/files/file_manager.h"
#include "generic/files/path_text.h"
#include "generic/object/resource_id_manager.h"
#include "generic/resources/resource_list.h"
#include "generic/resources/resource_mapping.h"
#include "generic/xml/record_parser.h"

namespace vhapplication {

namespace {

using SHARED_LOCK = std::shared_lock<std::shared_mutex>;
using EXCLUSIVE_LOCK = std::unique_lock<std::shared_mutex>;

// The special folder under which the file manager holds this very item.
vhcore::SYMBOL find_base_folder_of(vhcore::FILE_ITEM* item) {
    SPECIAL_ITEMS* special = SPECIAL_ITEMS::get_instance_pointer();
    vhcore::FILE_MANAGER* files = vhcore::FILE_MANAGER::get_instance_pointer();
    if (!special || !files || !item) return vhcore::NULL_SYMBOL;
    for (const auto& [symbol, registered] : special->registered_items) {
        if (registered.get() != item) continue;
        if (files->get_special_item(symbol).get() == item) return symbol;
    }
    return vhcore::NULL_SYMBOL;
}

}  // namespace

RESOURCE_MANAGER::RESOURCE_MANAGER() {
    resource_types_.reserve(16);
    resource_roots_.reserve(16);
}

RESOURCE_MANAGER::~RESOURCE_MANAGER() {
    EXCLUSIVE_LOCK lock(lock_);
    clear_locked();
}

bool RESOURCE_MANAGER::initialise(PARSER_FACTORY factory) {
    record_parser_factory_ = std::move(factory);
    vhcore::FILE_MANAGER* files = vhcore::FILE_MANAGER::get_instance_pointer();
    if (!files || !files->is_initialised()) return false;
    EXCLUSIVE_LOCK lock(lock_);
    mount_table_ = new ARCHIVE_MOUNT_TABLE();
    for (RESOURCE_ROOT& root : resource_roots_) {
        // Roots made before keep working on the new table.
        auto* aware = dynamic_cast<ARCHIVE_AWARE_ITEM*>(root.item.get());
        if (aware) root.item = ARCHIVE_AWARE_ITEM::create(aware->get_wrapped(), mount_table_.get());
    }
    create_caches_locked();
    return true;
}

std::unique_ptr<vhxml::RECORD_PARSER> RESOURCE_MANAGER::make_record_parser() const {
    if (record_parser_factory_) {
        if (std::unique_ptr<vhxml::RECORD_PARSER> parser = record_parser_factory_()) return parser;
    }
    return std::make_unique<vhxml::RECORD_PARSER>();
}

void RESOURCE_MANAGER::create_caches_locked() {
    if (!caches_.empty()) return;
    const RESOURCE_CACHE_NAMES& names = resource_cache_names();
    caches_[names.keep] = new CACHED_RESOURCE_CACHE(names.keep);
    caches_[names.unload] = new RESOURCE_CACHE(names.unload);
}

void RESOURCE_MANAGER::register_resource_type(RESOURCE_TYPE* type) {
    if (!type) return;
    EXCLUSIVE_LOCK lock(lock_);
    resource_types_.push_back(type);
    type->on_registered();
}

void RESOURCE_MANAGER::unregister_resource_type(RESOURCE_TYPE* type) {
    EXCLUSIVE_LOCK lock(lock_);
    auto found = std::find(resource_types_.begin(), resource_types_.end(), type);
    if (found != resource_types_.end()) resource_types_.erase(found);
}

void RESOURCE_MANAGER::setup_resource_roots() {
    vhcore::FILE_MANAGER* files = vhcore::FILE_MANAGER::get_instance_pointer();
    const SPECIAL_ITEM_NAMES& names = special_item_names();
    const vhcore::FILE_ITEM_CONSTANTS& constants = vhcore::file_item_constants();

    if (files) {
        for (vhcore::SYMBOL folder : {names.user_folder, names.shared_user_folder}) {
            vhcore::FILE_ITEM_REFERENCE item = files->get_special_item(folder);
            if (item) add_resource_root(item.get(), folder);
        }
    }

    if (UPDATES_MANAGER* updates = UPDATES_MANAGER::get_instance_pointer()) {
        static const vhcore::SYMBOL archive_type = vhcore::SYMBOL::intern(".cvf");
        for (auto update = updates->updates.rbegin(); update != updates->updates.rend(); ++update) {
            vhcore::FILE_ITEM_REFERENCE folder = update->second;
            if (!folder) continue;
            vhcore::FILE_ITEM_REFERENCE data = folder->get_child("data", constants.folder_type);
            if (!data) data = folder;
            vhcore::FOLDER_LISTING_REFERENCE listing;
            data->list_children(constants.wildcard_name, constants.folder_type, listing, vhcore::LIST_NOT_SELF);
            data->list_children(constants.wildcard_name, archive_type, listing, vhcore::LIST_NOT_SELF);
            add_resource_root(folder.get(), names.updates_folder);
            if (!listing) continue;
            for (const vhcore::FILE_ITEM_REFERENCE& item : listing->items()) {
                if (!item) continue;
                if (item->is_file()) {
                    vhcore::FILE_ITEM_REFERENCE archive = ARCHIVE_ITEM::open_archive_file(item.get());
                    if (archive) {
                        add_resource_root(archive.get(), names.updates_folder);
                    } else {
                        // An archive that does not open stands for the folder of its name.
                        vhcore::FILE_ITEM_REFERENCE same_name = data->get_child(item->get_name(), constants.folder_type);
                        if (same_name) add_resource_root(same_name.get(), names.updates_folder);
                    }
                } else {
                    add_resource_root(item.get(), names.updates_folder);
                }
            }
        }
    }

    if (SPECIAL_ITEMS* special = SPECIAL_ITEMS::get_instance_pointer()) {
        vhcore::FOLDER_LISTING_REFERENCE listing = special->get_tag_listing(names.resource_root);
        if (listing) {
            for (const vhcore::FILE_ITEM_REFERENCE& item : listing->items()) {
                if (item && item->is_folder()) add_resource_root(item.get(), find_base_folder_of(item.get()));
            }
        }
    }
}

void RESOURCE_MANAGER::add_resource_root(vhcore::FILE_ITEM* folder, vhcore::SYMBOL base_folder) {
    EXCLUSIVE_LOCK lock(lock_);
    add_resource_root_locked(folder, base_folder);
}

void RESOURCE_MANAGER::add_resource_root_locked(vhcore::FILE_ITEM* folder, vhcore::SYMBOL base_folder) {
    if (!folder) return;
    const vhcore::STRING path = folder->get_path();
    for (const RESOURCE_ROOT& root : resource_roots_) {
        if (root.item && root.item->get_path() == path) return;
    }
    RESOURCE_ROOT root;
    root.item = ARCHIVE_AWARE_ITEM::create(vhcore::FILE_ITEM_REFERENCE(folder), mount_table_.get());
    if (!root.item) return;
    root.base_folder = base_folder;
    resource_roots_.push_back(std::move(root));
}

void RESOURCE_MANAGER::remove_resource_root(vhcore::FILE_ITEM* folder) {
    if (!folder) return;
    EXCLUSIVE_LOCK lock(lock_);
    const vhcore::STRING path = folder->get_path();
    for (size_t index = 0; index < resource_roots_.size();) {
        RESOURCE_ROOT& root = resource_roots_[index];
        const vhcore::STRING root_path = root.item ? root.item->get_path() : vhcore::STRING();
        // Roots that hold the item: its archive is forgotten there.
        if (!root_path.is_empty() && path.view().substr(0, root_path.view().size()) == root_path.view()) {
            if (auto* aware = dynamic_cast<ARCHIVE_AWARE_ITEM*>(root.item.get())) aware->unmount_archive(folder);
            if (root_path == path) {
                resource_roots_.erase(resource_roots_.begin() + static_cast<std::ptrdiff_t>(index));
                continue;
            }
        }
        ++index;
    }
}

void RESOURCE_MANAGER::install_templates() {
    vhcore::FILE_MANAGER* files = vhcore::FILE_MANAGER::get_instance_pointer();
    if (!files) return;
    const vhcore::FILE_ITEM_CONSTANTS& constants = vhcore::file_item_constants();
    const SPECIAL_ITEM_NAMES& names = special_item_names();
    SHARED_LOCK lock(lock_);
    for (auto root = resource_roots_.rbegin(); root != resource_roots_.rend(); ++root) {
        if (!root->item) continue;
        vhcore::FILE_ITEM_REFERENCE templates = root->item->get_child("templates", constants.folder_type);
        if (!templates) continue;
        vhcore::FOLDER_LISTING_REFERENCE listing;
        if (templates->list_children(constants.wildcard_name, constants.folder_type, listing,
                                     vhcore::LIST_NOT_SELF) != 0 ||
            !listing) {
            continue;
        }
        for (const vhcore::FILE_ITEM_REFERENCE& source : listing->folders()) {
            const vhcore::SYMBOL target_name = vhcore::SYMBOL::intern(source->get_name().c_str());
            // Data files never write outside the program's own user folders.
            if (target_name != names.user_folder && target_name != names.shared_user_folder) continue;
            vhcore::FILE_ITEM_REFERENCE target = files->get_special_item(target_name);
            if (target) source->copy_children_to(target.get(), vhcore::COPY_MODE_OVERWRITE_READ_ONLY);
        }
    }
}

RESOURCE_SET* RESOURCE_MANAGER::find_resource_entries(RESOURCE_ID name, RESOURCE_ID& resolved) const {
    // Mapping cycles answer null there instead of looping.
    const RESOURCE_SET* set = follow_resource_mappings(resources_, name, mapping_filter_, resolved);
    return const_cast<RESOURCE_SET*>(set);
}

RESOURCE_REFERENCE RESOURCE_MANAGER::get_resource(RESOURCE_ID name, const RESOURCE_TYPE* type) {
    RESOURCE_REFERENCE found;
    RESOURCE_ID resolved;
    {
        SHARED_LOCK lock(lock_);
        RESOURCE_SET* set = find_resource_entries(name, resolved);
        if (!set) return {};
        found = find_resource_by_type(*set, type);
    }
    if (!found) return {};
    // On failure the reference is dropped here, outside the lock; the entry
    // stays, so a later call tries again.
    if (!load_found_resource(*found, resolved)) return {};
    return found;
}

bool RESOURCE_MANAGER::load_found_resource(RESOURCE_IMP& resource, RESOURCE_ID resolved) {
    RESOURCE_STATE_LOCK state(&resource);
    return resource.ensure_loaded(resolved);
}

bool RESOURCE_MANAGER::has_resource(RESOURCE_ID name, const RESOURCE_TYPE* type) const {
    SHARED_LOCK lock(lock_);
    RESOURCE_ID resolved;
    const RESOURCE_SET* set = find_resource_entries(name, resolved);
    return set && has_resource_of_type(*set, type);
}

bool RESOURCE_MANAGER::contains_resource_id(RESOURCE_ID id) const {
    SHARED_LOCK lock(lock_);
    return resources_.count(id) != 0;
}

bool RESOURCE_MANAGER::is_known_resource_id(const vhcore::STRING& name) const {
    vhcore::SYMBOL interned;
    if (!RESOURCE_ID_MANAGER::get_instance().find(name, interned)) return false;
    const RESOURCE_ID id = RESOURCE_ID::from_string(name);  // already interned: adds nothing
    SHARED_LOCK lock(lock_);
    return resources_.count(id) != 0;
}

RESOURCE_ID RESOURCE_MANAGER::resolve_resource_id(RESOURCE_ID name) const {
    SHARED_LOCK lock(lock_);
    RESOURCE_ID resolved;
    if (!find_resource_entries(name, resolved)) return name;
    return resolved;
}

RESOURCE_SET& RESOURCE_MANAGER::get_or_create_entry_locked(RESOURCE_ID id) { return resources_[id]; }

void RESOURCE_MANAGER::add_cached_resource(RESOURCE_ID id, RESOURCE_REFERENCE resource) {
    if (!resource) return;
    EXCLUSIVE_LOCK lock(lock_);
    auto keep = caches_.find(resource_cache_names().keep);
    if (keep != caches_.end()) resource->set_cache(keep->second);
    resource->set_registered(true);
    get_or_create_entry_locked(id).push_back(std::move(resource));
}

void RESOURCE_MANAGER::remove_resource_entries(RESOURCE_ID id) {
    RESOURCE_SET dropped;
    {
        EXCLUSIVE_LOCK lock(lock_);
        auto entry = resources_.find(id);
        if (entry == resources_.end()) return;
        for (RESOURCE_REFERENCE& resource : entry->second) {
            if (resource) resource->set_registered(false);
        }
        dropped.swap(entry->second);
    }
    release_resource_set(dropped);
}

bool RESOURCE_MANAGER::list_all_resources(RESOURCE_ID folder, std::vector<RESOURCE_ID>& ids) {
    RESOURCE_REFERENCE list = get_resource(folder, &RESOURCE_LIST_TYPE_IMP::get_instance());
    if (!list) return false;
    static_cast<const RESOURCE_LIST_IMP*>(list.get())->list_resource_ids(ids, true);
    return true;
}

void RESOURCE_MANAGER::clear() {
    EXCLUSIVE_LOCK lock(lock_);
    clear_locked();
}

void RESOURCE_MANAGER::clear_and_forget_types() {
    EXCLUSIVE_LOCK lock(lock_);
    clear_locked();
    resource_types_.clear();
}

void RESOURCE_MANAGER::clear_locked() {
    for (auto& [id, set] : resources_) release_resource_set(set);
    resources_.clear();
    caches_.clear();
    scanned_roots_.clear();
    skin_roots_.clear();
    pending_preloads_.clear();
    if (mount_table_) {
        // Every mounted archive is forgotten: the roots move to a new table.
        mount_table_ = new ARCHIVE_MOUNT_TABLE();
        for (RESOURCE_ROOT& root : resource_roots_) {
            auto* aware = dynamic_cast<ARCHIVE_AWARE_ITEM*>(root.item.get());
            if (aware) root.item = ARCHIVE_AWARE_ITEM::create(aware->get_wrapped(), mount_table_.get());
        }
    }
}

vhcore::STRING RESOURCE_MANAGER::get_resource_breakdown() const {
    SHARED_LOCK lock(lock_);
    std::string text;
    text.reserve(1024);
    for (const RESOURCE_TYPE* type : resource_types_) {
        long long count = 0;
        for (const auto& [id, set] : resources_) {
            if (has_resource_of_type(set, type)) ++count;
        }
        if (!text.empty()) text += ", ";
        text += type->get_name().view();
        text += " : ";
        text += std::to_string(count);
    }
    return vhcore::STRING(std::string_view(text));
}

size_t RESOURCE_MANAGER::get_resource_count() const {
    SHARED_LOCK lock(lock_);
    return resources_.size();
}

void RESOURCE_MANAGER::set_mapping_filter(const vhcore::STRING& filter) {
    EXCLUSIVE_LOCK lock(lock_);
    mapping_filter_ = filter;
}

vhcore::STRING RESOURCE_MANAGER::get_mapping_filter() const {
    SHARED_LOCK lock(lock_);
    return mapping_filter_;
}

std::vector<RESOURCE_ROOT> RESOURCE_MANAGER::get_resource_roots() const {
    SHARED_LOCK lock(lock_);
    return resource_roots_;
}

std::vector<RESOURCE_ROOT> RESOURCE_MANAGER::get_skin_roots() const {
    SHARED_LOCK lock(lock_);
    return skin_roots_;
}

std::vector<RESOURCE_ROOT> RESOURCE_MANAGER::get_scanned_roots() const {
    SHARED_LOCK lock(lock_);
    return scanned_roots_;
}

std::vector<RESOURCE_TYPE*> RESOURCE_MANAGER::get_resource_types() const {
    SHARED_LOCK lock(lock_);
    return resource_types_;
}

RESOURCE_CACHE_REFERENCE RESOURCE_MANAGER::get_cache(vhcore::SYMBOL name) const {
    SHARED_LOCK lock(lock_);
    auto found = caches_.find(name);
    return found == caches_.end() ? RESOURCE_CACHE_REFERENCE() : found->second;
}

ARCHIVE_MOUNT_TABLE_REFERENCE RESOURCE_MANAGER::get_mount_table() const {
    SHARED_LOCK lock(lock_);
    return mount_table_;
}

}  // namespace vhapplication
