#pragma once
// Mappings: a name redirected to other resource names, optionally only for
// one filter text (the current language).
#include <vector>

#include "generic/core/string.h"
#include "generic/resources/resource.h"

namespace vhapplication {

struct RESOURCE_MAPPING_ENTRY {
    RESOURCE_ID target;
    vhcore::STRING filter;  // empty: applies to any filter text
    bool final = false;     // the look-up does not follow the target's own mapping
};

class RESOURCE_MAPPING_IMP final : public RESOURCE_IMP {
public:
    // One placeholder entry (null target, empty filter, not final).
    RESOURCE_MAPPING_IMP();
    RESOURCE_MAPPING_IMP(RESOURCE_ID target, const vhcore::STRING& filter, bool final);
    ~RESOURCE_MAPPING_IMP() override;

    static void* operator new(size_t size);
    static void operator delete(void* block, size_t size);

    const RESOURCE_TYPE* get_type() const override;
    bool is_loaded() const override { return true; }
    void unload() override {}
    bool load(RESOURCE_ID) override { return true; }
    int32_t read_cache(vhcore::INPUT_STREAM* stream) override;
    int32_t write_cache(vhcore::OUTPUT_STREAM* stream) const override;

    void add_entry(RESOURCE_ID target, const vhcore::STRING& filter, bool final);
    // The entry a look-up follows under `filter_text`: the first entry when the
    // text is empty, else the first whose filter is empty or equal to it;
    // null when none applies.
    const RESOURCE_MAPPING_ENTRY* choose_entry(const vhcore::STRING& filter_text) const;

    std::vector<RESOURCE_MAPPING_ENTRY> entries;
};

class RESOURCE_MAPPING_TYPE_IMP final : public RESOURCE_TYPE {
public:
    static RESOURCE_MAPPING_TYPE_IMP& get_instance();

    // A mapping holding one placeholder entry; read_cache replaces it.
    RESOURCE_REFERENCE create_resource(const vhcore::FILE_ITEM_REFERENCE& root,
                                       const RESOURCE_CACHE_REFERENCE& cache) override;
    bool handles_extension(vhcore::SYMBOL) const override { return false; }

private:
    RESOURCE_MAPPING_TYPE_IMP() : RESOURCE_TYPE("Resource Mapping") {}
};

// The mapping held in a set, or null.
RESOURCE_MAPPING_IMP* find_mapping(const RESOURCE_SET& set);

// Follows mappings from `name` through `table` under `filter_text`: answers
// the set reached (null when a name on the way has no entry, or when the
// mappings run in a circle) and leaves in `resolved` the name whose set it is.
// A mapping with no entry that applies stops the walk at its own set; a final
// entry stops it at its target's set.
RESOURCE_SET* follow_resource_mappings(RESOURCE_TABLE& table, RESOURCE_ID name, const vhcore::STRING& filter_text,
                                       RESOURCE_ID& resolved);
const RESOURCE_SET* follow_resource_mappings(const RESOURCE_TABLE& table, RESOURCE_ID name,
                                             const vhcore::STRING& filter_text, RESOURCE_ID& resolved);

}  // namespace vhapplication
