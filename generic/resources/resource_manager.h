#pragma once
// The resource manager: every resource the program can load by name. It
// keeps the ordered resource roots (folders or mounted packed archives) and
// the current skin's roots, one entry per resource name holding at most one
// resource per type, and hands out counted references that load on first
// use. The first root in search order that supplies a name wins: skin roots,
// then the user folder, the shared user folder, updates (newest first) and
// the application's own roots.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <shared_mutex>
#include <utility>
#include <vector>

#include "generic/application/application_information.h"
#include "generic/core/reference_counted.h"
#include "generic/core/singleton.h"
#include "generic/core/string.h"
#include "generic/files/archive_aware_item.h"
#include "generic/files/file_item.h"
#include "generic/object/property_record.h"
#include "generic/object/resource_id.h"
#include "generic/object/symbol.h"
#include "generic/resources/resource.h"
#include "generic/resources/resource_cache.h"
#include "generic/resources/resource_type.h"
#include "generic/streams/stream.h"

namespace vhapplication {

class RESOURCE_SCANNER;

// One root: a folder whose resource names are relative to it.
struct RESOURCE_ROOT {
    vhcore::FILE_ITEM_REFERENCE item;  // archive-aware, sharing the manager's mount table
    vhcore::RECORD properties;         // a skin root's description; empty otherwise
    vhcore::SYMBOL base_folder;        // the special folder the root lies in, or null
    uint8_t is_skin = 0;
};

class RESOURCE_MANAGER : public vhcore::MANUAL_SINGLETON<RESOURCE_MANAGER> {
public:
    RESOURCE_MANAGER();
    virtual ~RESOURCE_MANAGER();
    RESOURCE_MANAGER(const RESOURCE_MANAGER&) = delete;
    RESOURCE_MANAGER& operator=(const RESOURCE_MANAGER&) = delete;

    // Stores the factory (empty: plain record parsers); false without an
    // initialised file manager, else makes the mount table and the policies.
    bool initialise(PARSER_FACTORY factory);
    // A new record parser from the factory.
    std::unique_ptr<vhxml::RECORD_PARSER> make_record_parser() const;

    // Types, in registration order. The type's on_registered runs under the
    // exclusive lock and must not call back into the manager.
    void register_resource_type(RESOURCE_TYPE* type);
    void unregister_resource_type(RESOURCE_TYPE* type);

    // Roots.
    void setup_resource_roots();
    // Does nothing when a root of the same path exists.
    void add_resource_root(vhcore::FILE_ITEM* folder, vhcore::SYMBOL base_folder);
    // Unmounts the archive of `folder` from the roots below it and removes a
    // root of exactly its path.
    void remove_resource_root(vhcore::FILE_ITEM* folder);
    // Copies each root's "templates/<special folder>" files into that
    // folder, the first root's copy last. Only the user folder and the
    // shared user folder receive templates: shipped data never writes
    // anywhere else.
    void install_templates();

    // Scanning (resource_scanner.cpp); both only add entries.
    int32_t scan_roots();
    int32_t rescan_path(RESOURCE_ID path);

    // Look-ups. get_resource follows mappings, loads outside the lock and
    // answers null when there is no such resource or it does not load.
    RESOURCE_REFERENCE get_resource(RESOURCE_ID name, const RESOURCE_TYPE* type);
    bool has_resource(RESOURCE_ID name, const RESOURCE_TYPE* type) const;
    bool contains_resource_id(RESOURCE_ID id) const;
    // Never interns the name.
    bool is_known_resource_id(const vhcore::STRING& name) const;
    RESOURCE_ID resolve_resource_id(RESOURCE_ID name) const;
    // The entry reached after following mappings (null when missing, when a
    // chosen target has no entry, or on a mapping cycle); `resolved` gets the
    // id reached. The caller holds the lock, shared or exclusive.
    RESOURCE_SET* find_resource_entries(RESOURCE_ID name, RESOURCE_ID& resolved) const;
    // Loads a found resource the way get_resource does: serialised with the
    // release rule's unload of the same resource. Call without the lock.
    static bool load_found_resource(RESOURCE_IMP& resource, RESOURCE_ID resolved);

    // A resource made elsewhere, kept under the "true" policy.
    void add_cached_resource(RESOURCE_ID id, RESOURCE_REFERENCE resource);
    // Drops the id's resources, keeping its (empty) entry.
    void remove_resource_entries(RESOURCE_ID id);
    // Appends the ids of a folder's listing, recursively; false when the
    // folder keeps no listing.
    bool list_all_resources(RESOURCE_ID folder, std::vector<RESOURCE_ID>& ids);

    // Empties entries, policies, scanned and skin roots and the mount table;
    // the resource roots and types stay.
    void clear();
    // clear, then forget every type (shutdown).
    void clear_and_forget_types();

    // "XML : 12, json : 3": entries per type.
    vhcore::STRING get_resource_breakdown() const;
    size_t get_resource_count() const;

    // The text that selects mapping entries (the current language's id).
    void set_mapping_filter(const vhcore::STRING& filter);
    vhcore::STRING get_mapping_filter() const;

    // Skins (skin.cpp).
    size_t collect_skin_descriptions(vhcore::TYPED_LIST& descriptions) const;
    void add_skin_roots(const vhcore::STRING& skin_folder_name, const vhcore::RECORD& description);

    // The resource cache section (resource_cache.cpp). Write: 0 or the first
    // error. Read: 0, 1 or the stream's error; a wrong header leaves the
    // manager as it was, any later failure clears it.
    int32_t write_resource_cache(vhcore::OUTPUT_STREAM_REFERENCE stream) const;
    int32_t read_resource_cache(vhcore::INPUT_STREAM_REFERENCE stream);

    // The lock guarding everything below; not re-entrant.
    std::shared_mutex& get_lock() const { return lock_; }

    // Snapshots for callers that show or test the state (each takes the
    // shared lock).
    std::vector<RESOURCE_ROOT> get_resource_roots() const;
    std::vector<RESOURCE_ROOT> get_skin_roots() const;
    std::vector<RESOURCE_ROOT> get_scanned_roots() const;
    std::vector<RESOURCE_TYPE*> get_resource_types() const;
    RESOURCE_CACHE_REFERENCE get_cache(vhcore::SYMBOL name) const;
    ARCHIVE_MOUNT_TABLE_REFERENCE get_mount_table() const;

private:
    friend class RESOURCE_SCANNER;

    void clear_locked();
    void create_caches_locked();
    RESOURCE_SET& get_or_create_entry_locked(RESOURCE_ID id);
    void add_resource_root_locked(vhcore::FILE_ITEM* folder, vhcore::SYMBOL base_folder);
    int32_t read_resource_cache_locked(vhcore::INPUT_STREAM& stream);

    PARSER_FACTORY record_parser_factory_;
    mutable std::shared_mutex lock_;
    RESOURCE_TABLE resources_;
    std::vector<RESOURCE_TYPE*> resource_types_;
    std::vector<RESOURCE_ROOT> resource_roots_;
    std::vector<RESOURCE_ROOT> skin_roots_;
    std::vector<RESOURCE_ROOT> scanned_roots_;
    ARCHIVE_MOUNT_TABLE_REFERENCE mount_table_;
    RESOURCE_CACHE_MAP caches_;
    vhcore::STRING mapping_filter_;
    std::vector<std::pair<RESOURCE_REFERENCE, RESOURCE_ID>> pending_preloads_;
};

}  // namespace vhapplication
