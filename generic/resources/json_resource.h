#pragma once
// JSON resources: ".json" text or ".jsb" binary JSON files; a resource may
// name others in its "includes" and "sincludes" members, merged under it.
#include "generic/json/json_value.h"
#include "generic/resources/resource.h"

namespace vhapplication {

class RESOURCE_MANAGER;

class JSON_RESOURCE final : public RESOURCE_IMP {
public:
    JSON_RESOURCE(const vhcore::FILE_ITEM_REFERENCE& root, const RESOURCE_CACHE_REFERENCE& cache);
    ~JSON_RESOURCE() override;

    static void* operator new(size_t size);
    static void operator delete(void* block, size_t size);

    const RESOURCE_TYPE* get_type() const override;
    bool is_loaded() const override { return !value.is_null(); }
    void unload() override { value.set_null(); }
    // name.json, else name.jsb.
    bool load(RESOURCE_ID name) override;

    vhcore::JSON_VALUE value;
};

class JSON_RESOURCE_TYPE final : public RESOURCE_TYPE {
public:
    static JSON_RESOURCE_TYPE& get_instance();

    RESOURCE_REFERENCE create_resource(const vhcore::FILE_ITEM_REFERENCE& root,
                                       const RESOURCE_CACHE_REFERENCE& cache) override;
    bool handles_extension(vhcore::SYMBOL extension) const override;

private:
    JSON_RESOURCE_TYPE();
};

using JSON_RESOURCE_REFERENCE = vhcore::REFERENCE_COUNTER<JSON_RESOURCE>;

// The loaded "json" resource of `name` (mappings followed), or null.
JSON_RESOURCE_REFERENCE get_json_resource(RESOURCE_MANAGER& manager, RESOURCE_ID name);
// False, `value` untouched, when there is no such resource; else `value`
// becomes the resource merged over its includes.
bool load_json_resource(RESOURCE_MANAGER& manager, RESOURCE_ID name, vhcore::JSON_VALUE& value);
// Merges the includes of `resource` (each with its own includes first), then
// the resource itself, into `value`. An include already being merged is
// skipped, so circles of includes end.
void merge_json_resource(RESOURCE_MANAGER& manager, const JSON_RESOURCE& resource, vhcore::JSON_VALUE& value);

}  // namespace vhapplication
