#include "generic/resources/language_resources.h"

#include <algorithm>
#include <mutex>
#include <shared_mutex>
#include <vector>

#include "generic/resources/resource_manager.h"

namespace vhtranslation {

LTF_STREAM_RESOURCE_TYPE::LTF_STREAM_RESOURCE_TYPE()
    : RESOURCE_TYPE("LTF Stream"), extension_(ltf_stream_type().get_extension()) {}

LTF_STREAM_RESOURCE_TYPE& LTF_STREAM_RESOURCE_TYPE::get_instance() {
    static LTF_STREAM_RESOURCE_TYPE instance;
    return instance;
}

vhapplication::RESOURCE_REFERENCE LTF_STREAM_RESOURCE_TYPE::create_resource(
    const vhcore::FILE_ITEM_REFERENCE& root, const vhapplication::RESOURCE_CACHE_REFERENCE& cache) {
    return vhapplication::RESOURCE_REFERENCE(new vhapplication::LTF_RESOURCE_IMP(root, cache));
}

bool LTF_STREAM_RESOURCE_TYPE::handles_extension(vhcore::SYMBOL extension) const { return extension == extension_; }

}  // namespace vhtranslation

namespace vhapplication {

namespace {

using vhtranslation::LTC_STREAM_RESOURCE_TYPE;
using vhtranslation::LTF_STREAM_RESOURCE_TYPE;

RESOURCE_ID languages_folder_id() {
    static const RESOURCE_ID id = RESOURCE_ID::from_c_string("languages");
    return id;
}

// The resource of `type` under `name` (after mappings), not loaded; `resolved`
// receives the name its file has. Unknown names are not interned.
RESOURCE_REFERENCE find_unloaded(RESOURCE_MANAGER& manager, const vhcore::STRING& name, const RESOURCE_TYPE* type,
                                 RESOURCE_ID& resolved) {
    if (!manager.is_known_resource_id(name)) return {};
    const RESOURCE_ID id = RESOURCE_ID::from_string(name);
    std::shared_lock<std::shared_mutex> lock(manager.get_lock());
    const RESOURCE_SET* set = manager.find_resource_entries(id, resolved);
    return set ? find_resource_by_type(*set, type) : RESOURCE_REFERENCE();
}

MANAGER_LANGUAGE_RESOURCES& hook() {
    static MANAGER_LANGUAGE_RESOURCES instance;
    return instance;
}

}  // namespace

bool LTF_RESOURCE_IMP::load(RESOURCE_ID name) {
    unload();
    const vhcore::FILE_ITEM_REFERENCE item =
        get_item_at_path(name.get_name(), vhtranslation::ltf_stream_type().get_extension());
    if (!item) return false;
    vhtranslation::LTF_STREAM_RESOURCE_REFERENCE loaded(
        new vhtranslation::LTF_STREAM_RESOURCE_IMP(item, vhtranslation::ltf_stream_type()));
    if (!loaded->load()) return false;
    stream_resource_ = loaded;
    return true;
}

void MANAGER_LANGUAGE_RESOURCES::register_resource_types() {
    RESOURCE_MANAGER* manager = RESOURCE_MANAGER::get_instance_pointer();
    if (!manager) return;
    for (RESOURCE_TYPE* type : {static_cast<RESOURCE_TYPE*>(&LTF_STREAM_RESOURCE_TYPE::get_instance()),
                                static_cast<RESOURCE_TYPE*>(&LTC_STREAM_RESOURCE_TYPE::get_instance())}) {
        const std::vector<RESOURCE_TYPE*> known = manager->get_resource_types();
        if (std::find(known.begin(), known.end(), type) == known.end()) manager->register_resource_type(type);
    }
}

void MANAGER_LANGUAGE_RESOURCES::list_language_resources(std::vector<vhcore::STRING>& names) {
    RESOURCE_MANAGER* manager = RESOURCE_MANAGER::get_instance_pointer();
    if (!manager) return;
    std::vector<RESOURCE_ID> ids;
    if (!manager->list_all_resources(languages_folder_id(), ids)) return;
    for (const RESOURCE_ID& id : ids) names.push_back(id.get_name());
}

vhcore::FILE_ITEM_REFERENCE MANAGER_LANGUAGE_RESOURCES::find_text_file(const vhcore::STRING& resource_name) {
    RESOURCE_MANAGER* manager = RESOURCE_MANAGER::get_instance_pointer();
    if (!manager) return {};
    RESOURCE_ID resolved;
    const RESOURCE_REFERENCE found =
        find_unloaded(*manager, resource_name, &LTF_STREAM_RESOURCE_TYPE::get_instance(), resolved);
    // A text file that does not open counts as missing.
    if (!found || !RESOURCE_MANAGER::load_found_resource(*found, resolved)) return {};
    const auto& stream_resource = static_cast<const LTF_RESOURCE_IMP*>(found.get())->get_stream_resource();
    return stream_resource ? stream_resource->get_file() : vhcore::FILE_ITEM_REFERENCE();
}

vhcore::FILE_ITEM_REFERENCE MANAGER_LANGUAGE_RESOURCES::find_cache_file(const vhcore::STRING& resource_name) {
    RESOURCE_MANAGER* manager = RESOURCE_MANAGER::get_instance_pointer();
    if (!manager) return {};
    RESOURCE_ID resolved;
    const RESOURCE_REFERENCE found =
        find_unloaded(*manager, resource_name, &LTC_STREAM_RESOURCE_TYPE::get_instance(), resolved);
    if (!found) return {};
    // The caller opens a stream of its own: a cache is read on demand while
    // its language is loaded, from a position nobody else moves.
    vhcore::FILE_ITEM_REFERENCE item =
        found->get_item_at_path(resolved.get_name(), vhtranslation::ltc_stream_type().get_extension());
    return item && item->is_file() ? item : vhcore::FILE_ITEM_REFERENCE();
}

void MANAGER_LANGUAGE_RESOURCES::rescan() {
    RESOURCE_MANAGER* manager = RESOURCE_MANAGER::get_instance_pointer();
    if (manager) manager->rescan_path(languages_folder_id());
}

void MANAGER_LANGUAGE_RESOURCES::set_resource_language(const vhcore::STRING& language) {
    if (RESOURCE_MANAGER* manager = RESOURCE_MANAGER::get_instance_pointer()) manager->set_mapping_filter(language);
}

void install_language_resources_over_manager() { vhtranslation::install_language_resources(&hook()); }

}  // namespace vhapplication
