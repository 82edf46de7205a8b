#include "generic/resources/resource_folder_settings.h"

#include "generic/core/unicode.h"
#include "generic/dates/four_char_code.h"
#include "generic/files/path_text.h"
#include "generic/object/typed_value.h"

namespace vhapplication {

namespace {

vhcore::SYMBOL setting(const char* name, const char (&code)[5]) {
    return vhcore::SYMBOL::intern_with_code(name, vhcore::make_four_char_code(code));
}

RESOURCE_CACHE_REFERENCE find_cache(const RESOURCE_CACHE_MAP& caches, vhcore::SYMBOL name) {
    const auto found = caches.find(name);
    return found == caches.end() ? RESOURCE_CACHE_REFERENCE() : found->second;
}

// Calls `apply`(type name, value) for each well-formed {type, value} record
// of a type list; anything else in the list, or a property that is no list,
// has no effect.
template <class APPLY>
void for_each_type_entry(const vhcore::RECORD& properties, vhcore::SYMBOL list_key, APPLY apply) {
    const RESOURCE_SETTING_SYMBOLS& symbols = resource_setting_symbols();
    const vhcore::TYPED_VALUE& list = properties.get_by_symbol(list_key);
    if (!list.is_list()) return;
    for (const vhcore::TYPED_VALUE* element : list.get_list()) {
        if (!element || !element->is_record()) continue;
        const vhcore::RECORD& entry = element->get_record();
        const vhcore::TYPED_VALUE& type = entry.get_by_symbol(symbols.type);
        if (!type.is_string() || !entry.has_symbol(symbols.value)) continue;
        apply(type.get_string(), entry.get_by_symbol(symbols.value));
    }
}

bool value_as_bool(const vhcore::TYPED_VALUE& value) { return value.try_get_bool().value_or(false); }

vhcore::SYMBOL value_as_symbol(const vhcore::TYPED_VALUE& value) {
    if (value.is_string()) return vhcore::SYMBOL::intern(value.get_string().c_str());
    return value.try_get_symbol().value_or(vhcore::SYMBOL());
}

}  // namespace

bool RESOURCE_TYPE_NAME_ORDER::operator()(const vhcore::STRING& a, const vhcore::STRING& b) const {
    return vhcore::compare_utf8_ignore_case(a.c_str(), b.c_str(), -1, a.length(), b.length()) < 0;
}

const RESOURCE_SETTING_SYMBOLS& resource_setting_symbols() {
    static const RESOURCE_SETTING_SYMBOLS symbols{
        setting("dont_scan", "RMds"),
        setting("dont_recurse", "RMdr"),
        setting("preload", "RMpl"),
        setting("store_resource_list", "RMrl"),
        setting("preload_types", "RMpt"),
        setting("supported_types", "RMst"),
        setting("cache_types", "RMct"),
        setting("cache", "RMca"),
        setting("maps", "RMma"),
        setting("substitutions", "RMsu"),
        setting("type", "type"),
        setting("value", "valu"),
        setting("from", "from"),
        setting("to", "to  "),
        setting("filter", "filt"),
        setting("final", "finl"),
        setting("skin_name", "SkNM"),
        setting("required_version", "reqv"),
        setting("parent", "prnt"),
        setting("base_skin", "bask"),
        setting("author", "auth"),
        setting("description", "desc"),
        setting("version", "vers"),
        setting("skin_file_exclusions", "skfe"),
        setting("file_name", "filn"),
        setting("path", "path"),
    };
    return symbols;
}

// ---------------------------------------------------------------------------

RESOURCE_SCAN_CONTEXT::RESOURCE_SCAN_CONTEXT() : parent(nullptr) {}

RESOURCE_SCAN_CONTEXT::~RESOURCE_SCAN_CONTEXT() = default;

const RESOURCE_SCAN_CONTEXT& empty_scan_context() {
    static const RESOURCE_SCAN_CONTEXT* const context = new RESOURCE_SCAN_CONTEXT();
    return *context;
}

const vhcore::RECORD& RESOURCE_SCAN_CONTEXT::source_properties() const {
    if (has_own_config) return properties;
    return parent ? parent->properties : vhcore::RECORD::empty_record();
}

void RESOURCE_SCAN_CONTEXT::apply_scan_properties(const RESOURCE_CACHE_MAP& caches) {
    const RESOURCE_SETTING_SYMBOLS& symbols = resource_setting_symbols();
    const RESOURCE_CACHE_NAMES& cache_names = resource_cache_names();
    const vhcore::RECORD& source = source_properties();

    scan = !source.get_bool(symbols.dont_scan.get_code());
    recurse = !source.get_bool(symbols.dont_recurse.get_code());
    preload = source.get_bool(symbols.preload.get_code());
    store_resource_list = source.get_bool(symbols.store_resource_list.get_code());
    type_caches.clear();
    type_preload.clear();
    type_support.clear();

    const RESOURCE_CACHE_REFERENCE keeping = find_cache(caches, cache_names.keep);
    for_each_type_entry(source, symbols.preload_types, [&](const vhcore::STRING& type, const vhcore::TYPED_VALUE& value) {
        const bool wanted = value_as_bool(value);
        type_preload[type] = wanted;
        if (wanted && keeping) type_caches[type] = keeping;
    });
    for_each_type_entry(source, symbols.supported_types,
                        [&](const vhcore::STRING& type, const vhcore::TYPED_VALUE& value) {
                            type_support[type] = value_as_bool(value);
                        });
    for_each_type_entry(source, symbols.cache_types, [&](const vhcore::STRING& type, const vhcore::TYPED_VALUE& value) {
        vhcore::SYMBOL name = value_as_symbol(value);
        if (name.is_null()) name = cache_names.unload;
        if (RESOURCE_CACHE_REFERENCE cache = find_cache(caches, name)) type_caches[type] = cache;
    });

    if (preload) {
        default_cache = keeping;
    } else {
        vhcore::SYMBOL name = value_as_symbol(source.get_by_symbol(symbols.cache));
        if (name.is_null()) name = cache_names.unload;
        default_cache = find_cache(caches, name);
    }
}

RESOURCE_CACHE_REFERENCE RESOURCE_SCAN_CONTEXT::cache_for_type(const vhcore::STRING& type_name) const {
    const auto found = type_caches.find(type_name);
    return found == type_caches.end() ? default_cache : found->second;
}

bool RESOURCE_SCAN_CONTEXT::preloads_type(const vhcore::STRING& type_name) const {
    const auto found = type_preload.find(type_name);
    return found == type_preload.end() ? preload : found->second;
}

bool RESOURCE_SCAN_CONTEXT::supports_type(const vhcore::STRING& type_name) const {
    if (type_support.empty()) return true;
    const auto found = type_support.find(type_name);
    return found != type_support.end() && found->second;
}

void make_base_scan_context(RESOURCE_SCAN_CONTEXT& context, const RESOURCE_CACHE_MAP& caches) {
    context.properties.clear();
    context.parent = &empty_scan_context();
    context.has_own_config = false;
    context.apply_scan_properties(caches);
}

void make_scan_context(RESOURCE_SCAN_CONTEXT& context, const vhcore::FILE_ITEM* folder,
                       const RESOURCE_SCAN_CONTEXT& parent, const RESOURCE_CACHE_MAP& caches) {
    // The property names must be known before a file names them.
    const RESOURCE_SETTING_SYMBOLS& symbols = resource_setting_symbols();
    context.properties.clear();
    context.has_own_config = false;
    context.default_cache.reset();
    // Always the nearest folder above that has a file of its own.
    context.parent = parent.has_own_config ? &parent : parent.parent;
    if (!context.parent) context.parent = &empty_scan_context();

    if (folder) {
        vhxml::RECORD_PARSER parser;
        if (parser.parse_folder_child(const_cast<vhcore::FILE_ITEM*>(folder), vhcore::STRING("config"),
                                      vhcore::file_item_constants().xml_type)) {
            vhcore::RECORD parsed;
            parser.take_result(parsed);
            // Mappings belong to the folder whose file declares them.
            vhcore::RECORD inherited = context.parent->properties;
            inherited.remove(symbols.maps.get_code());
            inherited.remove(symbols.substitutions.get_code());
            if (inherited.is_empty()) {
                context.properties = std::move(parsed);
            } else {
                for (const vhcore::RECORD::ENTRY& entry : parsed) {
                    inherited.set(entry.code, parsed.value_at(static_cast<uint32_t>(&entry - parsed.begin())));
                }
                context.properties = std::move(inherited);
            }
            context.has_own_config = true;
        }
    }
    context.apply_scan_properties(caches);
}

std::vector<RESOURCE_MAPPING_RECORD> read_mapping_records(const vhcore::RECORD& properties, vhcore::SYMBOL list) {
    std::vector<RESOURCE_MAPPING_RECORD> records;
    const vhcore::TYPED_VALUE& value = properties.get_by_symbol(list);
    if (!value.is_list()) return records;
    const RESOURCE_SETTING_SYMBOLS& symbols = resource_setting_symbols();
    auto text = [](const vhcore::RECORD& r, vhcore::SYMBOL key) {
        return r.get_by_symbol(key).try_get_string().value_or(vhcore::STRING());
    };
    for (const vhcore::TYPED_VALUE* element : value.get_list()) {
        if (!element || !element->is_record()) continue;
        const vhcore::RECORD& r = element->get_record();
        records.push_back({text(r, symbols.from), text(r, symbols.to), text(r, symbols.filter),
                           r.get_bool(symbols.final.get_code())});
    }
    return records;
}

// ---------------------------------------------------------------------------

SKIN_DESCRIPTION_COLLECTOR::SKIN_DESCRIPTION_COLLECTOR(vhcore::TYPED_LIST& descriptions_out, PARSER_FACTORY factory)
    : descriptions(&descriptions_out), record_parser_factory(std::move(factory)) {
    if (descriptions->capacity() < 32) descriptions->reserve(32);
    names.reserve(32);
    if (const APPLICATION_INFO* info = APPLICATION_INFO::get_instance_pointer()) {
        has_application_version = true;
        application_version = info->version;
    }
}

bool skin_version_accepted(const VERSION_NUMBER& application, const VERSION_NUMBER& required) {
    if (application.major != required.major) return false;
    if (application.minor != required.minor) return application.minor > required.minor;
    return application.patch >= required.patch;
}

void collect_root_skin_descriptions(SKIN_DESCRIPTION_COLLECTOR& collector, const vhcore::FILE_ITEM* root) {
    if (!root) return;
    const RESOURCE_SETTING_SYMBOLS& symbols = resource_setting_symbols();
    const auto& constants = vhcore::file_item_constants();
    vhcore::FILE_ITEM_REFERENCE skins = root->get_child(vhcore::STRING("skins"), constants.folder_type);
    if (!skins) return;
    vhcore::FOLDER_LISTING_REFERENCE listing;
    if (skins->list_children(constants.wildcard_name, constants.folder_type, listing, vhcore::LIST_NOT_SELF) != 0 ||
        !listing || listing->get_count() == 0) {
        return;
    }
    for (const vhcore::FILE_ITEM_REFERENCE& skin : listing->items()) {
        if (!skin || !skin->is_folder()) continue;
        std::unique_ptr<vhxml::RECORD_PARSER> parser =
            collector.record_parser_factory ? collector.record_parser_factory() : nullptr;
        if (!parser) parser = std::make_unique<vhxml::RECORD_PARSER>();
        if (!parser->parse_folder_child(skin.get(), vhcore::STRING("skin_config"), constants.xml_type)) continue;
        vhcore::RECORD description;
        parser->take_result(description);

        const vhcore::STRING name =
            description.get_by_symbol(symbols.skin_name).try_get_string().value_or(vhcore::STRING());
        bool seen = false;
        for (const vhcore::STRING& known : collector.names) {
            if (known.view() == name.view()) seen = true;
        }
        if (seen) continue;

        bool accepted = true;
        if (collector.has_application_version) {
            const vhcore::STRING required =
                description.get_by_symbol(symbols.required_version).try_get_string().value_or(vhcore::STRING());
            if (!required.is_empty()) accepted = skin_version_accepted(collector.application_version, VERSION_NUMBER(required));
        }
        if (accepted) {
            description.set_by_symbol(symbols.file_name, vhcore::TYPED_VALUE(skin->get_name()));
            description.set_by_symbol(symbols.path, vhcore::TYPED_VALUE(skin->get_path()));
            const vhcore::TYPED_VALUE& parent = description.get_by_symbol(symbols.parent);
            if (description.has_symbol(symbols.parent) && !parent.is_list()) {
                vhcore::TYPED_LIST parents;
                parents.push_back(parent);
                description.set_moved_by_symbol(symbols.parent, vhcore::TYPED_VALUE(std::move(parents)));
            }
            collector.descriptions->push_back_moved(vhcore::TYPED_VALUE(std::move(description)));
        }
        // A skin refused for its version still hides the same skin in later roots.
        collector.names.push_back(name);
    }
}

}  // namespace vhapplication
