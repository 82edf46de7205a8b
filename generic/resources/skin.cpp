#include "generic/resources/skin.h"

#include <mutex>
#include <shared_mutex>
#include <vector>

#include "generic/files/path_text.h"
#include "generic/object/typed_value.h"
#include "generic/resources/resource_folder_settings.h"
#include "generic/resources/resource_manager.h"

namespace vhapplication {

size_t RESOURCE_MANAGER::collect_skin_descriptions(vhcore::TYPED_LIST& descriptions) const {
    std::shared_lock<std::shared_mutex> lock(lock_);
    SKIN_DESCRIPTION_COLLECTOR collector(descriptions, record_parser_factory_);
    for (const RESOURCE_ROOT& root : resource_roots_) {
        if (root.item) collect_root_skin_descriptions(collector, root.item.get());
    }
    return descriptions.size();
}

void RESOURCE_MANAGER::add_skin_roots(const vhcore::STRING& skin_folder_name, const vhcore::RECORD& description) {
    const vhcore::SYMBOL folder_type = vhcore::file_item_constants().folder_type;
    std::unique_lock<std::shared_mutex> lock(lock_);
    for (const RESOURCE_ROOT& root : resource_roots_) {
        if (!root.item) continue;
        vhcore::FILE_ITEM_REFERENCE skins = root.item->get_child("skins", folder_type);
        if (!skins) continue;
        vhcore::FILE_ITEM_REFERENCE folder = skins->get_child(skin_folder_name, folder_type);
        if (!folder) continue;
        RESOURCE_ROOT skin;
        skin.item = std::move(folder);
        skin.properties = description;
        skin.base_folder = root.base_folder;
        skin.is_skin = 1;
        skin_roots_.push_back(std::move(skin));
    }
}

const vhcore::RECORD* find_skin_description(const vhcore::TYPED_LIST& descriptions, const vhcore::STRING& skin_name) {
    const vhcore::SYMBOL name_key = resource_setting_symbols().skin_name;
    for (uint32_t i = 0; i < descriptions.size(); ++i) {
        const vhcore::TYPED_VALUE& value = descriptions.at(i);
        if (!value.is_record()) continue;
        const vhcore::RECORD& record = value.get_record();
        if (record.get_by_symbol(name_key).get_string() == skin_name) return &record;
    }
    return nullptr;
}

namespace {

struct SKIN_CHAIN {
    RESOURCE_MANAGER& manager;
    const vhcore::TYPED_LIST& descriptions;
    const vhcore::RECORD& chosen;
    std::vector<vhcore::STRING> added;

    bool was_added(const vhcore::STRING& name) const {
        for (const vhcore::STRING& done : added) {
            if (done == name) return true;
        }
        return false;
    }

    // The skin's description with its own exclusions, then its roots.
    bool add(const vhcore::STRING& name) {
        if (was_added(name)) return false;
        const vhcore::RECORD* description = find_skin_description(descriptions, name);
        if (!description) return false;
        added.push_back(name);
        const RESOURCE_SETTING_SYMBOLS& keys = resource_setting_symbols();
        vhcore::TYPED_LIST exclusions;
        const vhcore::TYPED_VALUE& records = chosen.get_by_symbol(keys.skin_file_exclusions);
        if (records.is_list()) {
            for (const vhcore::TYPED_VALUE* element : records.get_list()) {
                if (!element || !element->is_record()) continue;
                const vhcore::RECORD& exclusion = element->get_record();
                if (exclusion.get_by_symbol(keys.skin_name).get_string() != name) continue;
                exclusions.push_back(exclusion.get_by_symbol(keys.file_name));
            }
        }
        vhcore::RECORD own = *description;
        own.set_moved_by_symbol(keys.skin_file_exclusions, vhcore::TYPED_VALUE(std::move(exclusions)));
        manager.add_skin_roots(own.get_by_symbol(keys.file_name).get_string(), own);
        return true;
    }

    std::vector<vhcore::STRING> parents_of(const vhcore::STRING& name) const {
        std::vector<vhcore::STRING> parents;
        const vhcore::RECORD* description = find_skin_description(descriptions, name);
        if (!description) return parents;
        const vhcore::TYPED_VALUE& value = description->get_by_symbol(resource_setting_symbols().parent);
        if (value.is_list()) {
            for (const vhcore::TYPED_VALUE* element : value.get_list()) {
                if (element && !element->get_string().is_empty()) parents.push_back(element->get_string());
            }
        } else if (!value.get_string().is_empty()) {
            parents.push_back(value.get_string());
        }
        return parents;
    }

    void add_ancestors(const vhcore::STRING& name) {
        const std::vector<vhcore::STRING> parents = parents_of(name);
        if (parents.size() == 1) {
            if (add(parents[0])) add_ancestors(parents[0]);
            return;
        }
        std::vector<bool> fresh;
        for (const vhcore::STRING& parent : parents) fresh.push_back(add(parent));
        for (size_t i = parents.size(); i-- > 0;) {
            if (fresh[i]) add_ancestors(parents[i]);
        }
    }
};

}  // namespace

bool add_skin_chain_roots(RESOURCE_MANAGER& manager, const vhcore::TYPED_LIST& descriptions,
                          const vhcore::STRING& skin_name) {
    const vhcore::RECORD* chosen = find_skin_description(descriptions, skin_name);
    if (!chosen) return false;
    SKIN_CHAIN chain{manager, descriptions, *chosen, {}};
    chain.add(skin_name);
    chain.add_ancestors(skin_name);
    return true;
}

}  // namespace vhapplication
