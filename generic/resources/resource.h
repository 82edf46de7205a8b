#pragma once
// Resources: files below a resource root, named by their path without
// extension ("ui/panels/main"). Counted like any other object, except that
// dropping back to the manager's single reference unloads a registered
// resource unless its cache policy keeps it.
#include <atomic>
#include <cstdint>
#include <map>
#include <vector>

#include "generic/core/reference_counted.h"
#include "generic/core/string.h"
#include "generic/files/file_item.h"
#include "generic/object/resource_id.h"
#include "generic/object/resource_id_manager.h"
#include "generic/object/symbol.h"
#include "generic/resources/resource_cache.h"
#include "generic/resources/resource_type.h"
#include "generic/streams/stream.h"

namespace vhapplication {

class RESOURCE_IMP;
void release_resource_reference(const RESOURCE_IMP* resource);

class RESOURCE_IMP {
public:
    RESOURCE_IMP(const vhcore::FILE_ITEM_REFERENCE& root, const RESOURCE_CACHE_REFERENCE& cache);
    virtual ~RESOURCE_IMP();
    RESOURCE_IMP(const RESOURCE_IMP&) = delete;
    RESOURCE_IMP& operator=(const RESOURCE_IMP&) = delete;

    virtual const RESOURCE_TYPE* get_type() const = 0;
    virtual bool is_loaded() const = 0;
    // Frees the content; the object stays valid and can load again.
    virtual void unload() = 0;
    // The resource's own cached form; 0 on success. The base reads and
    // writes nothing and answers the stream's status (1 without a stream).
    virtual int32_t read_cache(vhcore::INPUT_STREAM* stream);
    virtual int32_t write_cache(vhcore::OUTPUT_STREAM* stream) const;
    // Loads the file of `name` below the root (the own name, or a mapping's
    // target).
    virtual bool load(RESOURCE_ID name) = 0;

    // Counting; release_reference applies the release rule.
    void add_reference() const { count_.fetch_add(1, std::memory_order_relaxed); }
    void release_reference() const;
    int32_t get_reference_count() const { return count_.load(std::memory_order_relaxed); }
    // After a decrement to `new_count`: unloads a registered resource that only
    // the manager still holds, unless its cache keeps it.
    void unload_if_unreferenced(int32_t new_count);

    bool is_registered() const { return registered_.load(std::memory_order_acquire); }
    void set_registered(bool registered) { registered_.store(registered, std::memory_order_release); }

    const vhcore::FILE_ITEM_REFERENCE& get_root() const { return root_; }
    const RESOURCE_CACHE_REFERENCE& get_cache() const { return cache_; }
    void set_cache(const RESOURCE_CACHE_REFERENCE& cache);

    // Loaded already, or load(name) succeeded (the cache is told on_loaded).
    bool ensure_loaded(RESOURCE_ID name);

    // The file `name` + extension below the root ("ui/panels/main", ".xml"
    // asks the root for ui\panels\main.xml); null without a root or file.
    vhcore::FILE_ITEM_REFERENCE get_item_at_path(const vhcore::STRING& name, vhcore::SYMBOL extension) const;
    vhcore::INPUT_STREAM_REFERENCE open_item_stream(const vhcore::STRING& name, vhcore::SYMBOL extension) const;
    // The folder holding the file of a relative path (the root itself for a
    // bare file name); `stem` receives the file's name without extension.
    vhcore::FILE_ITEM_REFERENCE find_folder_item(const vhcore::STRING& path, vhcore::STRING& stem) const;

private:
    friend void release_resource_reference(const RESOURCE_IMP* resource);

    mutable std::atomic<int32_t> count_{0};
    std::atomic<bool> registered_{false};
    vhcore::FILE_ITEM_REFERENCE root_;
    RESOURCE_CACHE_REFERENCE cache_;
};

// The release used by every counted resource reference.
void release_resource_reference(const RESOURCE_IMP* resource);

struct RESOURCE_REFERENCE_COUNTED_TRAITS {
    static void add_reference(const RESOURCE_IMP* resource) { resource->add_reference(); }
    static void release_reference(const RESOURCE_IMP* resource) { release_resource_reference(resource); }
};

// The resources stored under one name: at most one per type, in the order
// they were added.
using RESOURCE_SET = std::vector<RESOURCE_REFERENCE>;
using RESOURCE_TABLE = std::map<RESOURCE_ID, RESOURCE_SET>;

RESOURCE_REFERENCE find_resource_by_type(const RESOURCE_SET& set, const RESOURCE_TYPE* type);
bool has_resource_of_type(const RESOURCE_SET& set, const RESOURCE_TYPE* type);
// Clears every registered flag first, so holders elsewhere keep their
// resources loaded, then drops the references and empties the set.
void release_resource_set(RESOURCE_SET& set);

// Makes the resource id table when there is none; true.
bool create_resource_id_manager();
// FNV-1a 32 of the name with ASCII letters folded to lower case, top bit set.
uint32_t make_hashed_resource_id(const vhcore::STRING& name);

}  // namespace vhapplication
