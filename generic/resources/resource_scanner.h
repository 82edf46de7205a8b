#pragma once
// The scan that turns the manager's roots into entries: a mapping pass
// (folder listings and mappings from each folder's config.xml), then a
// resource pass (one resource per claiming type for every file), then the
// batch of preloads. Everything here runs under the manager's exclusive
// lock, taken by scan_roots and rescan_path.
#include <cstdint>

#include "generic/core/string.h"
#include "generic/files/file_item.h"
#include "generic/object/property_record.h"
#include "generic/resources/resource_manager.h"

namespace vhapplication {

struct RESOURCE_SCAN_CONTEXT;

class RESOURCE_SCANNER {
public:
    explicit RESOURCE_SCANNER(RESOURCE_MANAGER& manager) : manager_(manager) {}

    int32_t scan_roots_locked();
    int32_t rescan_path_locked(RESOURCE_ID path);

    int32_t scan_root_mappings(const RESOURCE_ROOT& root);
    int32_t mapping_pass(vhcore::FILE_ITEM* folder, const vhcore::STRING& path, const RESOURCE_SCAN_CONTEXT& parent);
    void register_mappings(const vhcore::RECORD& properties, vhcore::SYMBOL list, const vhcore::STRING& prefix);
    int32_t scan_root(const RESOURCE_ROOT& root);
    int32_t resource_pass(vhcore::FILE_ITEM* folder, const vhcore::STRING& path, const RESOURCE_ROOT& root,
                          const RESOURCE_SCAN_CONTEXT& parent, uint8_t is_skin, const vhcore::TYPED_LIST& exclusions);
    void preload_pending_resources();
    void remove_resource_tree(RESOURCE_ID id);
    int32_t walk_to_item(vhcore::FILE_ITEM* folder, const vhcore::STRING& path, const RESOURCE_ROOT& root,
                         const RESOURCE_SCAN_CONTEXT& context, vhcore::FILE_ITEM* target);

private:
    RESOURCE_MANAGER& manager_;
};

}  // namespace vhapplication
