#include "generic/resources/resource_cache.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "generic/files/file_manager.h"
#include "generic/files/path_text.h"
#include "generic/resources/resource.h"
#include "generic/resources/resource_list.h"
#include "generic/resources/resource_manager.h"
#include "generic/resources/resource_mapping.h"
#include "generic/streams/stream_values.h"

namespace vhapplication {

void RESOURCE_CACHE::on_loaded(RESOURCE_IMP&) {}
void RESOURCE_CACHE::on_unloaded(RESOURCE_IMP&) {}
bool RESOURCE_CACHE::may_unload(RESOURCE_IMP&) { return true; }
bool CACHED_RESOURCE_CACHE::may_unload(RESOURCE_IMP&) { return false; }

const RESOURCE_CACHE_NAMES& resource_cache_names() {
    static const RESOURCE_CACHE_NAMES names{vhcore::SYMBOL::intern("true"), vhcore::SYMBOL::intern("false")};
    return names;
}

namespace {

// One slot per resource that is being loaded or unloaded right now; a slot
// lives only while someone holds or waits for it, so no slot outlives its
// resource and nothing is shared between different resources.
struct STATE_SLOT {
    std::thread::id owner;
    int32_t depth = 0;    // re-entries of the owner
    int32_t users = 0;    // owner and waiters
};

struct STATE_TABLE {
    std::mutex mutex;
    std::condition_variable released;
    std::unordered_map<const RESOURCE_IMP*, STATE_SLOT> slots;
};

STATE_TABLE& state_table() {
    static STATE_TABLE* table = new STATE_TABLE();  // used by releases during exit
    return *table;
}

}  // namespace

RESOURCE_STATE_LOCK::RESOURCE_STATE_LOCK(const RESOURCE_IMP* resource, bool wait) : resource_(resource) {
    if (!resource) return;
    STATE_TABLE& table = state_table();
    const std::thread::id me = std::this_thread::get_id();
    std::unique_lock<std::mutex> guard(table.mutex);
    STATE_SLOT& slot = table.slots[resource];
    if (slot.depth > 0 && slot.owner != me) {
        if (!wait) {
            if (slot.users == 0) table.slots.erase(resource);
            return;
        }
        ++slot.users;
        // References into an unordered_map stay valid across rehashing.
        table.released.wait(guard, [&] { return slot.depth == 0; });
    } else {
        ++slot.users;
        if (slot.depth > 0) --slot.users;  // a re-entry is counted by depth only
    }
    slot.owner = me;
    ++slot.depth;
    owned_ = true;
    slot_ = &slot;
}

RESOURCE_STATE_LOCK::~RESOURCE_STATE_LOCK() {
    if (!owned_) return;
    STATE_TABLE& table = state_table();
    std::lock_guard<std::mutex> guard(table.mutex);
    STATE_SLOT& slot = *static_cast<STATE_SLOT*>(slot_);
    if (--slot.depth > 0) return;
    slot.owner = std::thread::id();
    if (--slot.users == 0) {
        table.slots.erase(resource_);
    } else {
        table.released.notify_all();
    }
}

// The resource cache section.

namespace {

constexpr uint32_t CACHE_MAGIC = 0x52534D53u;  // 'RSMS', stored as "SMSR"
constexpr uint8_t CACHE_VERSION = 3;
// Counts read from a damaged file only bound what is reserved up front.
constexpr uint32_t CACHE_RESERVE_LIMIT = 4096;

// Registered types from 1 in registration order, then mappings, then
// folder listings.
std::vector<const RESOURCE_TYPE*> make_type_table(const std::vector<RESOURCE_TYPE*>& registered) {
    std::vector<const RESOURCE_TYPE*> table(registered.begin(), registered.end());
    table.push_back(&RESOURCE_MAPPING_TYPE_IMP::get_instance());
    table.push_back(&RESOURCE_LIST_TYPE_IMP::get_instance());
    return table;
}

uint8_t index_in(const std::vector<const RESOURCE_TYPE*>& table, const RESOURCE_TYPE* type) {
    for (size_t i = 0; i < table.size() && i < 255; ++i) {
        if (table[i] == type) return static_cast<uint8_t>(i + 1);
    }
    return 0;
}

// The path stored for a root: relative to its base folder when that folder
// is known to the file manager and holds the root, else the full path.
vhcore::STRING stored_root_path(const RESOURCE_ROOT& root) {
    if (!root.item) return vhcore::STRING();
    const vhcore::STRING path = root.item->get_path();
    if (root.base_folder.is_null()) return path;
    vhcore::FILE_MANAGER* files = vhcore::FILE_MANAGER::get_instance_pointer();
    vhcore::FILE_ITEM_REFERENCE base = files ? files->get_special_item(root.base_folder) : vhcore::FILE_ITEM_REFERENCE();
    if (!base) return path;
    // Only the leading base path is cut: cutting it wherever it occurs
    // would corrupt a path that repeats it further in.
    const vhcore::STRING base_path = base->get_path();
    const std::string_view text = path.view();
    if (!base_path.is_empty() && text.substr(0, base_path.view().size()) == base_path.view()) {
        return vhcore::STRING(text.substr(base_path.view().size()));
    }
    return path;
}

}  // namespace

int32_t RESOURCE_MANAGER::write_resource_cache(vhcore::OUTPUT_STREAM_REFERENCE stream_reference) const {
    if (!stream_reference) return 1;
    vhcore::OUTPUT_STREAM& stream = *stream_reference;
    std::shared_lock<std::shared_mutex> lock(lock_);

    vhcore::write_uint32(stream, CACHE_MAGIC);
    vhcore::write_uint8(stream, CACHE_VERSION);
    vhcore::write_uint8(stream, 0);

    int32_t root_error = 0;
    vhcore::write_uint32(stream, static_cast<uint32_t>(scanned_roots_.size()));
    for (const RESOURCE_ROOT& root : scanned_roots_) {
        vhcore::write_string(stream, stored_root_path(root));
        vhcore::write_string(stream, root.item ? root.base_folder.get_name() : vhcore::STRING());
        vhcore::write_uint8(stream, root.is_skin);
        if (stream.status != 0) {
            root_error = stream.status;
            break;
        }
    }

    const std::vector<const RESOURCE_TYPE*> types = make_type_table(resource_types_);
    vhcore::write_uint32(stream, static_cast<uint32_t>(types.size()));
    for (size_t i = 0; i < types.size(); ++i) {
        vhcore::write_string(stream, types[i]->get_name());
        vhcore::write_uint8(stream, static_cast<uint8_t>(i + 1));
    }

    std::vector<const RESOURCE_CACHE*> policies;
    vhcore::write_uint32(stream, static_cast<uint32_t>(caches_.size()));
    for (const auto& [name, policy] : caches_) {
        policies.push_back(policy.get());
        vhcore::write_string(stream, name.get_name());
        vhcore::write_uint8(stream, static_cast<uint8_t>(policies.size()));
    }

    int32_t resource_error = 0;
    vhcore::write_uint32(stream, static_cast<uint32_t>(resources_.size()));
    for (const auto& [id, set] : resources_) {
        if (resource_error != 0) break;
        vhcore::write_string(stream, id.get_name());
        vhcore::write_uint32(stream, static_cast<uint32_t>(set.size()));
        for (const RESOURCE_REFERENCE& resource : set) {
            uint8_t policy_index = 0;
            for (size_t i = 0; i < policies.size(); ++i) {
                if (policies[i] == resource->get_cache().get()) policy_index = static_cast<uint8_t>(i + 1);
            }
            int32_t root_index = -1;
            for (size_t i = 0; i < scanned_roots_.size(); ++i) {
                if (resource->get_root() && scanned_roots_[i].item.get() == resource->get_root().get()) {
                    root_index = static_cast<int32_t>(i);
                    break;
                }
            }
            vhcore::write_uint8(stream, index_in(types, resource->get_type()));
            vhcore::write_uint8(stream, policy_index);
            vhcore::write_int32(stream, root_index);
            int32_t result = resource->write_cache(&stream);
            if (result == 0) result = stream.status;
            if (result != 0) {
                resource_error = result;
                break;
            }
        }
    }

    if (root_error != 0) return root_error;
    if (resource_error != 0) return resource_error;
    return stream.status;
}

int32_t RESOURCE_MANAGER::read_resource_cache(vhcore::INPUT_STREAM_REFERENCE stream_reference) {
    if (!stream_reference) return 1;
    std::unique_lock<std::shared_mutex> lock(lock_);
    create_caches_locked();
    vhcore::INPUT_STREAM& stream = *stream_reference;
    uint32_t magic = 0;
    uint8_t version = 0;
    uint8_t reserved = 0;
    vhcore::read_uint32(stream, magic);
    vhcore::read_uint8(stream, version);
    vhcore::read_uint8(stream, reserved);
    // A foreign or newer section leaves everything as it was.
    if (stream.status != 0 || magic != CACHE_MAGIC || version != CACHE_VERSION || reserved != 0) return 1;
    const int32_t result = read_resource_cache_locked(stream);
    if (result != 0) clear_locked();
    return result;
}

int32_t RESOURCE_MANAGER::read_resource_cache_locked(vhcore::INPUT_STREAM& stream) {
    if (!mount_table_) mount_table_ = new ARCHIVE_MOUNT_TABLE();
    vhcore::FILE_MANAGER* files = vhcore::FILE_MANAGER::get_instance_pointer();

    uint32_t root_count = 0;
    if (vhcore::read_uint32(stream, root_count) != 0) return stream.status;
    const size_t first_root = scanned_roots_.size();
    scanned_roots_.reserve(first_root + std::min(root_count, CACHE_RESERVE_LIMIT));
    for (uint32_t i = 0; i < root_count; ++i) {
        vhcore::STRING path;
        vhcore::STRING base_name;
        uint8_t is_skin = 0;
        vhcore::read_string(stream, path);
        vhcore::read_string(stream, base_name);
        vhcore::read_uint8(stream, is_skin);
        if (stream.status != 0) return stream.status;
        const vhcore::SYMBOL base = vhcore::SYMBOL::intern(base_name.c_str());
        if (!base.is_null()) {
            vhcore::FILE_ITEM_REFERENCE folder = files ? files->get_special_item(base) : vhcore::FILE_ITEM_REFERENCE();
            if (!folder) return 1;
            if (path.is_empty()) {
                path = folder->get_path();
            } else {
                path = vhcore::combine_paths(folder->get_path(),
                                             vhcore::make_normalised_path(path, vhcore::PATH_FORM_AUTOMATIC));
            }
        }
        path = vhcore::make_normalised_path(path, vhcore::PATH_FORM_FOLDER);
        vhcore::FILE_ITEM_REFERENCE item = make_archive_aware_item_for_path(path, mount_table_.get());
        if (!item) return 1;
        RESOURCE_ROOT root;
        root.item = std::move(item);
        root.base_folder = base;
        root.is_skin = is_skin;
        scanned_roots_.push_back(std::move(root));
    }

    const std::vector<const RESOURCE_TYPE*> known = make_type_table(resource_types_);
    std::vector<const RESOURCE_TYPE*> types(256, nullptr);
    uint32_t type_count = 0;
    vhcore::read_uint32(stream, type_count);
    for (uint32_t i = 0; i < type_count && stream.status == 0; ++i) {
        vhcore::STRING name;
        uint8_t index = 0;
        vhcore::read_string(stream, name);
        vhcore::read_uint8(stream, index);
        if (stream.status != 0) break;
        const RESOURCE_TYPE* found = nullptr;
        for (const RESOURCE_TYPE* type : known) {
            if (type->get_name() == name) {
                found = type;
                break;
            }
        }
        if (!found) return 1;
        if (index != 0) types[index] = found;  // 0 stands for no type
    }

    std::vector<RESOURCE_CACHE_REFERENCE> policies(256);
    uint32_t policy_count = 0;
    vhcore::read_uint32(stream, policy_count);
    for (uint32_t i = 0; i < policy_count && stream.status == 0; ++i) {
        vhcore::STRING name;
        uint8_t index = 0;
        vhcore::read_string(stream, name);
        vhcore::read_uint8(stream, index);
        if (stream.status != 0) break;
        auto found = caches_.find(vhcore::SYMBOL::intern(name.c_str()));
        if (found == caches_.end()) return 1;
        if (index != 0) policies[index] = found->second;  // 0 stands for no policy
    }
    if (stream.status != 0) return stream.status;

    uint32_t entry_count = 0;
    if (vhcore::read_uint32(stream, entry_count) != 0) return stream.status;
    for (uint32_t e = 0; e < entry_count; ++e) {
        vhcore::STRING name;
        uint32_t count = 0;
        vhcore::read_string(stream, name);
        vhcore::read_uint32(stream, count);
        if (stream.status != 0) return stream.status;
        RESOURCE_SET& set = get_or_create_entry_locked(RESOURCE_ID::from_string(name));
        set.reserve(set.size() + std::min(count, CACHE_RESERVE_LIMIT));
        for (uint32_t r = 0; r < count; ++r) {
            uint8_t type_index = 0;
            uint8_t policy_index = 0;
            int32_t root_index = -1;
            vhcore::read_uint8(stream, type_index);
            vhcore::read_uint8(stream, policy_index);
            vhcore::read_int32(stream, root_index);
            if (stream.status != 0) return stream.status;
            const RESOURCE_TYPE* type = types[type_index];
            if (!type) return 1;
            vhcore::FILE_ITEM_REFERENCE root_item;
            // Indexes count from this section's first root.
            if (root_index >= 0 && first_root + static_cast<size_t>(root_index) < scanned_roots_.size()) {
                root_item = scanned_roots_[first_root + static_cast<size_t>(root_index)].item;
            }
            // Restoring only creates: the type's factory does not call back.
            RESOURCE_REFERENCE resource =
                const_cast<RESOURCE_TYPE*>(type)->create_resource(root_item, policies[policy_index]);
            if (!resource) return 1;
            if (resource->read_cache(&stream) != 0) return 1;
            resource->set_registered(true);
            set.push_back(std::move(resource));
            if (stream.status != 0) return stream.status;
        }
    }
    return stream.status;
}

}  // namespace vhapplication
