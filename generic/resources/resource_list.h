#pragma once
// Folder listings: the resource names found in one folder and the listings of
// its sub-folders, made by the scan for folders that ask for one.
#include <vector>

#include "generic/resources/resource.h"

namespace vhapplication {

class RESOURCE_LIST_IMP final : public RESOURCE_IMP {
public:
    RESOURCE_LIST_IMP();
    ~RESOURCE_LIST_IMP() override;

    const RESOURCE_TYPE* get_type() const override;
    bool is_loaded() const override { return true; }
    void unload() override {}
    bool load(RESOURCE_ID) override { return true; }
    int32_t read_cache(vhcore::INPUT_STREAM* stream) override;
    int32_t write_cache(vhcore::OUTPUT_STREAM* stream) const override;

    // The null id when out of range.
    RESOURCE_ID get_resource_id(size_t index) const;
    // Appends the ids; with `recursive`, those of the sub-folders' listings
    // too (looked up through the manager), depth first.
    void list_resource_ids(std::vector<RESOURCE_ID>& ids, bool recursive) const;

    // Each added once, in the order met.
    void add_resource_id(RESOURCE_ID id);
    void add_sub_list_id(RESOURCE_ID id);

    std::vector<RESOURCE_ID> resource_ids;
    std::vector<RESOURCE_ID> sub_list_ids;
};

class RESOURCE_LIST_TYPE_IMP final : public RESOURCE_TYPE {
public:
    static RESOURCE_LIST_TYPE_IMP& get_instance();

    RESOURCE_REFERENCE create_resource(const vhcore::FILE_ITEM_REFERENCE& root,
                                       const RESOURCE_CACHE_REFERENCE& cache) override;
    // Listings come from the scan's folder settings, never from files.
    bool handles_extension(vhcore::SYMBOL) const override { return false; }

    // Appends the ids of the folder's listing (and of its sub-folders' with
    // `recursive`); nothing when the folder has no listing.
    static void list_resources(RESOURCE_ID folder, std::vector<RESOURCE_ID>& ids, bool recursive);

private:
    RESOURCE_LIST_TYPE_IMP() : RESOURCE_TYPE("Resource List") {}
};

}  // namespace vhapplication
