#pragma once
// A resource type: one kind of file below the resource roots. Each type is a
// single static object; it names the extensions it claims and makes the
// resource objects for them.
#include <cstdint>

#include "generic/core/reference_counted.h"
#include "generic/core/string.h"
#include "generic/files/file_item.h"
#include "generic/object/symbol.h"

namespace vhapplication {

class RESOURCE_IMP;
class RESOURCE_CACHE;
using RESOURCE_REFERENCE = vhcore::REFERENCE_COUNTER<RESOURCE_IMP>;
using RESOURCE_CACHE_REFERENCE = vhcore::REFERENCE_COUNTER<RESOURCE_CACHE>;

// Where resources of a type may come from (get_skin_placement).
constexpr uint8_t SKIN_PLACEMENT_ANY_ROOT = 0;
constexpr uint8_t SKIN_PLACEMENT_NOT_SKIN_ROOTS = 1;
constexpr uint8_t SKIN_PLACEMENT_ONLY_SKIN_ROOTS = 2;

class RESOURCE_TYPE {
public:
    explicit RESOURCE_TYPE(const char* type_name) : name(type_name) {}
    virtual ~RESOURCE_TYPE() = default;
    RESOURCE_TYPE(const RESOURCE_TYPE&) = delete;
    RESOURCE_TYPE& operator=(const RESOURCE_TYPE&) = delete;

    // Runs under the manager's exclusive lock right after registration.
    virtual void on_registered() {}
    // A new, unloaded resource keeping both references (either may be null).
    virtual RESOURCE_REFERENCE create_resource(const vhcore::FILE_ITEM_REFERENCE& root,
                                               const RESOURCE_CACHE_REFERENCE& cache) = 0;
    // `extension` includes the dot (".xml").
    virtual bool handles_extension(vhcore::SYMBOL extension) const = 0;
    virtual uint8_t get_skin_placement() const { return SKIN_PLACEMENT_ANY_ROOT; }
    virtual bool can_preload() const { return true; }

    const vhcore::STRING& get_name() const { return name; }

    // Compared with folder settings ("XML", "json", ...).
    vhcore::STRING name;
};

}  // namespace vhapplication
