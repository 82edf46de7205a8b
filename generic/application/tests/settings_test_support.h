#pragma once
// A settings manager over a temporary preferences folder, with the file
// manager's special items pointing into the same temporary tree.
#include <memory>
#include <string>
#include <vector>

#include "generic/application/command_line.h"
#include "generic/application/settings_hooks.h"
#include "generic/application/settings_manager.h"
#include "generic/files/file_manager.h"
#include "generic/files/tests/temp_tree.h"
#include "generic/threads/event.h"

namespace vhapplication::testing {

class SETTINGS_FIXTURE {
public:
    SETTINGS_FIXTURE() {
        if (!vhcore::FILE_MANAGER::exists()) vhcore::FILE_MANAGER::create_instance();
        if (!vhcore::EVENT_MANAGER::exists()) vhcore::EVENT_MANAGER::create_instance();
        tree.make_folder("prefs");
        SETTINGS_SPECIAL_ITEMS items;
        items.register_preferences_folder = [](uint32_t) {};
        install_settings_special_items(&items);
        set_special("preferences_application", "prefs/");
    }
    ~SETTINGS_FIXTURE() {
        SETTINGS_MANAGER::destroy_instance();
        COMMAND_LINE::destroy_instance();
        install_settings_special_items(nullptr);
        for (const char* name : {"preferences_application", "app_data_folder", "user_folder", "shared_user_folder",
                                 "temporary_application"}) {
            vhcore::FILE_MANAGER::get_instance_pointer()->set_special_item(vhcore::SYMBOL::intern(name),
                                                                           vhcore::FILE_ITEM_REFERENCE());
        }
    }

    void set_special(const char* name, const std::string& relative) {
        vhcore::FILE_MANAGER::get_instance_pointer()->set_special_item(vhcore::SYMBOL::intern(name),
                                                                       tree.item(relative));
    }

    void set_command_line(std::vector<const char*> arguments) {
        COMMAND_LINE::destroy_instance();
        arguments.insert(arguments.begin(), "corvane");
        COMMAND_LINE::create_instance()->parse(static_cast<int32_t>(arguments.size()), arguments.data());
    }

    // A fresh manager (the previous one is deleted), as start-up makes it.
    SETTINGS_MANAGER& start(uint16_t change_mode = 1) {
        SETTINGS_MANAGER::destroy_instance();
        SETTINGS_MANAGER* manager = SETTINGS_MANAGER::create_instance();
        manager->locate_application_settings();
        manager->load_defaults(SETTINGS_PARSER_FACTORY(), change_mode);
        manager->store_enabled = manager->open_store(2);
        manager->apply_command_line();
        manager->load_user_settings();
        return *manager;
    }

    vhcore::testing::TEMP_TREE tree;
};

}  // namespace vhapplication::testing
