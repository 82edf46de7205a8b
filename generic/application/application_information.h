#pragma once
// Who the program is (name, short name, version) and the start-up and
// shutdown of the application services, in their fixed order.
#include <cstdint>
#include <functional>
#include <memory>

#include "generic/application/version_number.h"
#include "generic/core/singleton.h"
#include "generic/core/string.h"

namespace vhxml {
class RECORD_PARSER;
}

namespace vhapplication {

// A new record parser per call, owned by the caller.
using PARSER_FACTORY = std::function<std::unique_ptr<vhxml::RECORD_PARSER>()>;

// What the application fills in before start-up.
struct APPLICATION_SETUP {
    vhcore::STRING name;
    vhcore::STRING short_name;  // empty: the current short name stays
    vhcore::STRING relative_folder;
    VERSION_NUMBER version;
    uint8_t version_text_style = 0;
    int32_t folder_flags = 0;
    const char* application_folder_override = nullptr;  // relative to the working folder
    vhcore::STRING special_items_file_name;
    void (*settings_hook)() = nullptr;  // after the settings files are located
    void (*log_hook)() = nullptr;       // after the log-channel settings are registered
    int32_t settings_version = 0;
    uint16_t settings_change_mode = 0;
    PARSER_FACTORY parser_factory;
    bool store_channel_settings = true;
};

// Services above this module (the resource manager comes later) plug into
// the start-up and shutdown through these; each may be null.
struct APPLICATION_SERVICE_HOOKS {
    // Creates the resource manager, its roots and templates.
    void (*start_resources)(const APPLICATION_SETUP& setup) = nullptr;
    // Empties and deletes the resource manager.
    void (*stop_resources)() = nullptr;
};
void install_application_service_hooks(const APPLICATION_SERVICE_HOOKS& hooks);

class APPLICATION_INFO : public vhcore::MANUAL_SINGLETON<APPLICATION_INFO> {
public:
    APPLICATION_INFO() = default;
    virtual ~APPLICATION_INFO() = default;

    // Brings the application services up, in order; main thread, once.
    static void initialise(const APPLICATION_SETUP& setup);
    // Takes them down again in the reverse order.
    static void shutdown();

    vhcore::STRING name;
    vhcore::STRING short_name;
    vhcore::STRING relative_folder;
    VERSION_NUMBER version;
    vhcore::STRING version_text;
};

}  // namespace vhapplication
