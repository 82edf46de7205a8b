#include "generic/resources/resource_scanner.h"

#include <mutex>
#include <shared_mutex>
#include <string_view>
#include <vector>

#include "generic/files/path_text.h"
#include "generic/object/typed_value.h"
#include "generic/resources/resource_folder_settings.h"
#include "generic/resources/resource_list.h"
#include "generic/resources/resource_mapping.h"

namespace vhapplication {

namespace {

// Keeps the first non-zero code.
void keep_first(int32_t& result, int32_t code) {
    if (result == 0) result = code;
}

vhcore::STRING child_path(const vhcore::STRING& path, const vhcore::STRING& name) {
    if (path.is_empty()) return name;
    return path.concatenate("/").concatenate(name);
}

bool equals_ignoring_ascii_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
        if (x != y) return false;
    }
    return true;
}

// A folder's own configuration file, in any letter case.
bool is_folder_configuration(const vhcore::FILE_ITEM& file) {
    return equals_ignoring_ascii_case(file.get_extension().get_name().view(), ".xml") &&
           equals_ignoring_ascii_case(file.get_name().view(), "config");
}

RESOURCE_LIST_IMP* find_listing(const RESOURCE_SET& set) {
    for (const RESOURCE_REFERENCE& resource : set) {
        if (resource && resource->get_type() == &RESOURCE_LIST_TYPE_IMP::get_instance()) {
            return static_cast<RESOURCE_LIST_IMP*>(resource.get());
        }
    }
    return nullptr;
}

}  // namespace

int32_t RESOURCE_MANAGER::scan_roots() {
    std::unique_lock<std::shared_mutex> lock(lock_);
    return RESOURCE_SCANNER(*this).scan_roots_locked();
}

int32_t RESOURCE_MANAGER::rescan_path(RESOURCE_ID path) {
    std::unique_lock<std::shared_mutex> lock(lock_);
    return RESOURCE_SCANNER(*this).rescan_path_locked(path);
}

int32_t RESOURCE_SCANNER::scan_roots_locked() {
    manager_.create_caches_locked();
    // Copies: the passes append to scanned_roots, never to these.
    std::vector<RESOURCE_ROOT> roots = manager_.skin_roots_;
    roots.insert(roots.end(), manager_.resource_roots_.begin(), manager_.resource_roots_.end());
    int32_t result = 0;
    for (const RESOURCE_ROOT& root : roots) keep_first(result, scan_root_mappings(root));
    for (const RESOURCE_ROOT& root : roots) keep_first(result, scan_root(root));
    preload_pending_resources();
    return result;
}

int32_t RESOURCE_SCANNER::scan_root_mappings(const RESOURCE_ROOT& root) {
    RESOURCE_SCAN_CONTEXT base;
    make_base_scan_context(base, manager_.caches_);
    if (!root.item) return 1;
    return mapping_pass(root.item.get(), vhcore::STRING(), base);
}

int32_t RESOURCE_SCANNER::mapping_pass(vhcore::FILE_ITEM* folder, const vhcore::STRING& path,
                                       const RESOURCE_SCAN_CONTEXT& parent) {
    RESOURCE_SCAN_CONTEXT context;
    make_scan_context(context, folder, parent, manager_.caches_);
    if (!context.scan) return 0;

    if (context.store_resource_list) {
        RESOURCE_SET& set = manager_.get_or_create_entry_locked(RESOURCE_ID::from_string(path));
        if (!find_listing(set)) {
            RESOURCE_REFERENCE listing = RESOURCE_LIST_TYPE_IMP::get_instance().create_resource({}, {});
            if (listing) {
                listing->set_registered(true);
                set.push_back(std::move(listing));
            }
        }
    }

    const RESOURCE_SETTING_SYMBOLS& keys = resource_setting_symbols();
    register_mappings(context.properties, keys.maps, path);
    register_mappings(context.properties, keys.substitutions, vhcore::STRING());

    if (!context.recurse) return 0;
    const vhcore::FILE_ITEM_CONSTANTS& constants = vhcore::file_item_constants();
    vhcore::FOLDER_LISTING_REFERENCE listing;
    const int32_t listed =
        folder->list_children(constants.wildcard_name, constants.folder_type, listing, vhcore::LIST_NOT_SELF);
    if (listed != 0) return listed;
    int32_t result = 0;
    if (!listing) return 0;
    for (const vhcore::FILE_ITEM_REFERENCE& sub_folder : listing->folders()) {
        keep_first(result, mapping_pass(sub_folder.get(), child_path(path, sub_folder->get_name()), context));
    }
    return result;
}

void RESOURCE_SCANNER::register_mappings(const vhcore::RECORD& properties, vhcore::SYMBOL list,
                                         const vhcore::STRING& prefix) {
    for (const RESOURCE_MAPPING_RECORD& record : read_mapping_records(properties, list)) {
        const RESOURCE_ID target = RESOURCE_ID::from_string(child_path(prefix, record.from));
        const RESOURCE_ID alias = RESOURCE_ID::from_string(record.to);
        RESOURCE_SET& set = manager_.get_or_create_entry_locked(alias);
        if (RESOURCE_MAPPING_IMP* mapping = find_mapping(set)) {
            mapping->add_entry(target, record.filter, record.final);
            continue;
        }
        RESOURCE_REFERENCE mapping(new RESOURCE_MAPPING_IMP(target, record.filter, record.final));
        mapping->set_registered(true);
        set.push_back(std::move(mapping));
    }
}

int32_t RESOURCE_SCANNER::scan_root(const RESOURCE_ROOT& root) {
    RESOURCE_SCAN_CONTEXT base;
    make_base_scan_context(base, manager_.caches_);
    RESOURCE_ROOT visited;
    visited.item = root.item;
    visited.base_folder = root.base_folder;
    visited.is_skin = root.is_skin;
    manager_.scanned_roots_.push_back(std::move(visited));
    if (!root.item || !root.item->is_folder()) return 1;
    const vhcore::TYPED_VALUE& excluded = root.properties.get_by_symbol(resource_setting_symbols().skin_file_exclusions);
    const vhcore::TYPED_LIST& exclusions = excluded.is_list() ? excluded.get_list() : vhcore::TYPED_LIST::empty_list();
    return resource_pass(root.item.get(), vhcore::STRING(), root, base, root.is_skin, exclusions);
}

int32_t RESOURCE_SCANNER::resource_pass(vhcore::FILE_ITEM* folder, const vhcore::STRING& path,
                                        const RESOURCE_ROOT& root, const RESOURCE_SCAN_CONTEXT& parent,
                                        uint8_t is_skin, const vhcore::TYPED_LIST& exclusions) {
    RESOURCE_SCAN_CONTEXT context;
    make_scan_context(context, folder, parent, manager_.caches_);
    if (!context.scan) return 0;

    const RESOURCE_ID folder_id = RESOURCE_ID::from_string(path);
    RESOURCE_LIST_IMP* listing_resource = nullptr;
    // Entries are map nodes: the pointer stays valid while entries are added.
    auto own = manager_.resources_.find(folder_id);
    if (own != manager_.resources_.end()) listing_resource = find_listing(own->second);

    const vhcore::FILE_ITEM_CONSTANTS& constants = vhcore::file_item_constants();
    const vhcore::TYPED_VALUE& maps = context.properties.get_by_symbol(resource_setting_symbols().maps);
    const uint32_t map_count = maps.is_list() ? maps.get_list().size() : 0;
    vhcore::FOLDER_LISTING_REFERENCE listing(new vhcore::FOLDER_LISTING(map_count >= 33 ? map_count : 32));
    const int32_t listed =
        folder->list_children(constants.wildcard_name, constants.any_type, listing, vhcore::LIST_NOT_SELF);
    if (listed != 0) return listed;

    int32_t result = 0;
    if (context.recurse) {
        for (const vhcore::FILE_ITEM_REFERENCE& sub_folder : listing->folders()) {
            const vhcore::STRING sub_path = child_path(path, sub_folder->get_name());
            keep_first(result, resource_pass(sub_folder.get(), sub_path, root, context, is_skin, exclusions));
            if (listing_resource) listing_resource->add_sub_list_id(RESOURCE_ID::from_string(sub_path));
        }
    }

    for (const vhcore::FILE_ITEM_REFERENCE& file : listing->files()) {
        const vhcore::STRING name = child_path(path, file->get_name());
        if (!exclusions.is_empty() && exclusions.contains_value(vhcore::TYPED_VALUE(name), false, false)) continue;
        if (is_folder_configuration(*file)) continue;
        const RESOURCE_ID id = RESOURCE_ID::from_string(name);
        const vhcore::SYMBOL extension = file->get_extension();
        for (RESOURCE_TYPE* type : manager_.resource_types_) {
            if (!type->handles_extension(extension)) continue;
            if (!context.type_support.empty() && !context.supports_type(type->get_name())) continue;
            const uint8_t placement = type->get_skin_placement();
            if (is_skin ? placement == SKIN_PLACEMENT_NOT_SKIN_ROOTS : placement == SKIN_PLACEMENT_ONLY_SKIN_ROOTS) {
                continue;
            }
            RESOURCE_SET& set = manager_.get_or_create_entry_locked(id);
            // The first root to register a name and type keeps it.
            if (!has_resource_of_type(set, type)) {
                RESOURCE_REFERENCE resource = type->create_resource(root.item, context.cache_for_type(type->get_name()));
                if (resource) {
                    resource->set_registered(true);
                    set.push_back(resource);
                    if (context.preloads_type(type->get_name()) && type->can_preload()) {
                        manager_.pending_preloads_.emplace_back(std::move(resource), id);
                    }
                }
            }
            if (listing_resource) listing_resource->add_resource_id(id);
        }
    }
    return result;
}

void RESOURCE_SCANNER::preload_pending_resources() {
    for (auto& [resource, id] : manager_.pending_preloads_) {
        RESOURCE_MANAGER::load_found_resource(*resource, id);  // a failure leaves it unloaded
    }
    // Releasing runs the release rule: resources under "false" unload again.
    std::vector<std::pair<RESOURCE_REFERENCE, RESOURCE_ID>> pending;
    pending.swap(manager_.pending_preloads_);
    pending.clear();
}

int32_t RESOURCE_SCANNER::rescan_path_locked(RESOURCE_ID path) {
    remove_resource_tree(path);
    const std::vector<RESOURCE_ROOT> roots = manager_.scanned_roots_;
    const vhcore::STRING relative = vhcore::make_normalised_path(path.get_name(), vhcore::PATH_FORM_AUTOMATIC);
    int32_t result = 0;
    for (const RESOURCE_ROOT& root : roots) {
        if (!root.item) continue;
        vhcore::FILE_ITEM_REFERENCE target =
            relative.is_empty() ? root.item : root.item->get_item_at_path(relative);
        if (!target) continue;
        RESOURCE_SCAN_CONTEXT base;
        make_base_scan_context(base, manager_.caches_);
        keep_first(result, walk_to_item(root.item.get(), vhcore::STRING(), root, base, target.get()));
    }
    preload_pending_resources();
    return result;
}

void RESOURCE_SCANNER::remove_resource_tree(RESOURCE_ID id) {
    auto entry = manager_.resources_.find(id);
    if (entry == manager_.resources_.end()) return;
    // The entry goes first, so a listing that names itself cannot recurse.
    RESOURCE_SET set;
    set.swap(entry->second);
    manager_.resources_.erase(entry);
    std::vector<RESOURCE_ID> files;
    std::vector<RESOURCE_ID> folders;
    if (const RESOURCE_LIST_IMP* listing = find_listing(set)) {
        files = listing->resource_ids;
        folders = listing->sub_list_ids;
    }
    release_resource_set(set);
    for (RESOURCE_ID file : files) remove_resource_tree(file);
    for (RESOURCE_ID folder : folders) remove_resource_tree(folder);
}

int32_t RESOURCE_SCANNER::walk_to_item(vhcore::FILE_ITEM* folder, const vhcore::STRING& path,
                                       const RESOURCE_ROOT& root, const RESOURCE_SCAN_CONTEXT& context,
                                       vhcore::FILE_ITEM* target) {
    if (vhcore::FILE_ITEM::same_path(*folder, *target)) {
        int32_t result = mapping_pass(folder, path, context);
        keep_first(result, resource_pass(folder, path, root, context, root.is_skin, vhcore::TYPED_LIST::empty_list()));
        return result;
    }
    RESOURCE_SCAN_CONTEXT own;
    make_scan_context(own, folder, context, manager_.caches_);
    vhcore::FILE_ITEM_REFERENCE step(target);
    for (;;) {
        vhcore::FILE_ITEM_REFERENCE above = step->get_parent();
        if (!above) return 1;
        if (!vhcore::FILE_ITEM::different_path(*above, *folder)) break;
        step = above;
    }
    return walk_to_item(step.get(), child_path(path, step->get_name()), root, own, target);
}

}  // namespace vhapplication
