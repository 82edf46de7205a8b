#pragma once
// Folder settings read during a scan (config.xml, inherited from folder to
// folder) and the collection of skin descriptions (skin_config.xml).
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "generic/core/string.h"
#include "generic/files/file_item.h"
#include "generic/object/property_record.h"
#include "generic/object/symbol.h"
#include "generic/application/application_information.h"
#include "generic/resources/resource.h"
#include "generic/resources/resource_cache.h"
#include "generic/xml/record_parser.h"

namespace vhcore {
class TYPED_LIST;
}

namespace vhapplication {

// Type names compare as UTF-8 ignoring case ("xml" is "XML").
struct RESOURCE_TYPE_NAME_ORDER {
    bool operator()(const vhcore::STRING& a, const vhcore::STRING& b) const;
};

struct RESOURCE_SCAN_CONTEXT {
    RESOURCE_SCAN_CONTEXT();
    ~RESOURCE_SCAN_CONTEXT();

    // Derives the fields below from the effective properties.
    void apply_scan_properties(const RESOURCE_CACHE_MAP& caches);
    // The properties the fields come from: the own ones when the folder has
    // a configuration file, else the parent's.
    const vhcore::RECORD& source_properties() const;

    // The cache for resources of a type made here, and whether they preload
    // (before the type's own permission) and may be made at all.
    RESOURCE_CACHE_REFERENCE cache_for_type(const vhcore::STRING& type_name) const;
    bool preloads_type(const vhcore::STRING& type_name) const;
    bool supports_type(const vhcore::STRING& type_name) const;

    vhcore::RECORD properties;
    const RESOURCE_SCAN_CONTEXT* parent;
    bool has_own_config = false;
    bool scan = true;
    bool recurse = true;
    bool preload = false;
    bool store_resource_list = false;
    RESOURCE_CACHE_REFERENCE default_cache;
    std::map<vhcore::STRING, RESOURCE_CACHE_REFERENCE, RESOURCE_TYPE_NAME_ORDER> type_caches;
    std::map<vhcore::STRING, bool, RESOURCE_TYPE_NAME_ORDER> type_preload;
    std::map<vhcore::STRING, bool, RESOURCE_TYPE_NAME_ORDER> type_support;
};

// The shared context with no configuration.
const RESOURCE_SCAN_CONTEXT& empty_scan_context();

// The context a root's top folder inherits from.
void make_base_scan_context(RESOURCE_SCAN_CONTEXT& context, const RESOURCE_CACHE_MAP& caches);
// The context of `folder` (may be null) inside the folder of `parent`.
void make_scan_context(RESOURCE_SCAN_CONTEXT& context, const vhcore::FILE_ITEM* folder,
                       const RESOURCE_SCAN_CONTEXT& parent, const RESOURCE_CACHE_MAP& caches);

// Symbols of the configuration and skin description properties.
struct RESOURCE_SETTING_SYMBOLS {
    vhcore::SYMBOL dont_scan, dont_recurse, preload, store_resource_list, preload_types, supported_types,
        cache_types, cache, maps, substitutions, type, value, from, to, filter, final;
    vhcore::SYMBOL skin_name, required_version, parent, base_skin, author, description, version,
        skin_file_exclusions, file_name, path;
};
const RESOURCE_SETTING_SYMBOLS& resource_setting_symbols();

// One mapping record of "maps" or "substitutions".
struct RESOURCE_MAPPING_RECORD {
    vhcore::STRING from;
    vhcore::STRING to;
    vhcore::STRING filter;
    bool final = false;
};
// The records of a "maps" or "substitutions" list (missing fields read as
// empty or false); elements that are not records are skipped.
std::vector<RESOURCE_MAPPING_RECORD> read_mapping_records(const vhcore::RECORD& properties, vhcore::SYMBOL list);

struct SKIN_DESCRIPTION_COLLECTOR {
    SKIN_DESCRIPTION_COLLECTOR(vhcore::TYPED_LIST& descriptions_out, PARSER_FACTORY factory);

    vhcore::TYPED_LIST* descriptions;
    std::vector<vhcore::STRING> names;
    PARSER_FACTORY record_parser_factory;
    // The program's version (taken from the application information when it
    // exists); without one every skin's required version is accepted.
    bool has_application_version = false;
    VERSION_NUMBER application_version;
};

// Whether a skin made for `required` runs in `application`: the same major
// version and a minor.patch at least the required one.
bool skin_version_accepted(const VERSION_NUMBER& application, const VERSION_NUMBER& required);

// Adds the skins of one root (its "skins" folder) to the collector.
void collect_root_skin_descriptions(SKIN_DESCRIPTION_COLLECTOR& collector, const vhcore::FILE_ITEM* root);

}  // namespace vhapplication
