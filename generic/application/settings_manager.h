#pragma once
// vhapplication::SETTINGS_MANAGER keeps the typed settings of the process.
// A read walks the layers: live values (set or resolved since start-up), the
// command line, the skin's defaults, the store (one XML file per setting in
// the preferences folder), the XML default files, the caller's default. A
// write changes the live layer, posts 'StCd' and may persist the value.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>
#include "generic/application/settings_file.h"
#include "generic/core/singleton.h"
#include "generic/core/string.h"
#include "generic/files/file_item.h"
#include "generic/object/property_record.h"
#include "generic/object/symbol.h"
#include "generic/object/typed_value.h"
#include "generic/streams/stream.h"
#include "generic/threads/event.h"

namespace vhapplication {

// Event ids of SETTINGS_EVENT.
inline constexpr uint32_t SETTING_CHANGE_REQUEST_EVENT = 0x53744367;  // 'StCg'
inline constexpr uint32_t SETTING_CHANGED_EVENT = 0x53744364;         // 'StCd'
inline constexpr uint32_t USER_SETTINGS_CLEARED_EVENT = 0x5553636C;   // 'UScl'

class SETTINGS_EVENT : public vhcore::EVENT {
public:
    SETTINGS_EVENT(uint32_t event_id, vhcore::SYMBOL section, vhcore::SYMBOL key, const vhcore::TYPED_VALUE& value,
                   bool persist)
        : vhcore::EVENT(event_id), section(section), key(key), value(value), persist(persist) {}

    vhcore::SYMBOL section;
    vhcore::SYMBOL key;
    vhcore::TYPED_VALUE value;
    bool persist;
};

class SETTINGS_MANAGER : public vhcore::MANUAL_SINGLETON<SETTINGS_MANAGER> {
public:
    SETTINGS_MANAGER();
    virtual ~SETTINGS_MANAGER();
    SETTINGS_MANAGER(const SETTINGS_MANAGER&) = delete;
    SETTINGS_MANAGER& operator=(const SETTINGS_MANAGER&) = delete;

    // Store operations, forwarded to the owned store.
    virtual bool open_store(uint32_t settings_version);
    virtual void close_store();
    virtual bool read_user_settings_files(vhcore::RECORD& out);
    virtual bool read_stored(vhcore::SYMBOL section, vhcore::SYMBOL key, vhcore::TYPED_VALUE& out);
    virtual bool write_stored(vhcore::SYMBOL section, vhcore::SYMBOL key, const vhcore::TYPED_VALUE& value);
    virtual int32_t remove_stored(vhcore::SYMBOL section, vhcore::SYMBOL key);

    // ---- getters (general section)
    bool get_value(vhcore::SYMBOL key, vhcore::TYPED_VALUE& out);
    bool get_value_or_default(vhcore::SYMBOL key, vhcore::TYPED_VALUE& out, const vhcore::TYPED_VALUE& default_value,
                              bool persist);
    bool get_bool(vhcore::SYMBOL key);
    bool get_bool_or_default(vhcore::SYMBOL key, bool default_value, bool persist);
    vhcore::TYPED_VALUE get_typed_value(vhcore::SYMBOL key);
    vhcore::TYPED_VALUE get_typed_value_or_default(vhcore::SYMBOL key, const vhcore::TYPED_VALUE& default_value,
                                                   bool persist);
    vhcore::STRING get_string_or_default(vhcore::SYMBOL key, const vhcore::STRING& default_value, bool persist);
    // True when found or a non-null default was used; `out` is untouched
    // otherwise.
    bool read_setting(vhcore::SYMBOL section, vhcore::SYMBOL key, vhcore::TYPED_VALUE& out,
                      const vhcore::TYPED_VALUE& default_value, bool persist);

    // ---- setters
    // change_mode 0: posts 'StCg' and answers true; 1: applies at once;
    // other: refuses.
    bool set_value(vhcore::SYMBOL key, const vhcore::TYPED_VALUE& value, bool persist);
    bool post_setting_change(vhcore::SYMBOL key, const vhcore::TYPED_VALUE& value, bool persist);
    bool set_value_immediately(vhcore::SYMBOL key, const vhcore::TYPED_VALUE& value, bool persist);
    bool apply_setting(vhcore::SYMBOL section, vhcore::SYMBOL key, const vhcore::TYPED_VALUE& value, bool persist);
    int32_t remove_setting(vhcore::SYMBOL key, bool persist);
    int32_t reset_user_settings();
    int32_t clear_stored_settings();

    // ---- start-up, in this order
    void locate_application_settings();
    void add_application_settings_file(vhcore::FILE_ITEM* item);
    // An empty factory uses the plain record parser.
    bool load_defaults(const SETTINGS_PARSER_FACTORY& factory, uint16_t mode);
    void apply_command_line();
    void set_up_user_folders();
    void load_user_settings();
    // Merges one defaults file, or every ".xml" below a folder.
    void load_defaults_file(vhcore::FILE_ITEM* item);

    // ---- skins
    void add_skin_setting_key(vhcore::SYMBOL key);
    void set_skin_group(const vhcore::STRING& skin_name);
    void set_skin_defaults(const vhcore::RECORD& record);
    const vhcore::RECORD& get_defaults() const { return registered_defaults; }

    void set_change_mode(uint16_t mode) { change_mode = mode; }
    uint16_t get_change_mode() const { return change_mode; }
    bool is_store_enabled() const { return store_enabled; }
    void set_store_enabled(bool enabled) { store_enabled = enabled; }
    SETTINGS_MANAGER_BASE& get_store() { return *store_; }
    const vhcore::FOLDER_LISTING_REFERENCE& get_application_settings_files() const { return application_settings_files; }

    uint16_t change_mode = 1;
    bool command_line_applied = false;
    bool defaults_found = false;
    bool store_enabled = false;
    vhcore::RECORD command_line_settings;
    vhcore::RECORD skin_defaults;
    vhcore::RECORD defaults_in_use;
    vhcore::RECORD registered_defaults;
    std::map<vhcore::SYMBOL, vhcore::RECORD> live_values;

private:
    bool is_per_skin_key(vhcore::SYMBOL key) const;

    std::recursive_mutex lock_;
    vhcore::FOLDER_LISTING_REFERENCE application_settings_files;
    vhcore::SYMBOL skin_group_section;
    uint32_t skin_group_code;
    std::vector<vhcore::SYMBOL> per_skin_keys;
    std::unique_ptr<SETTINGS_MANAGER_BASE> store_;
};

// Installs the settings manager as the settings of logging and crash
// handling (done by the application information after start-up); false
// removes them.
void install_settings_for_lower_services(bool install);

// Plays the system's warning sound (a bell on the terminal here).
void play_warning_beep();

// A buffered reader over `input`; the buffer size is clamped to 16 bytes ..
// 16 MiB.
vhcore::INPUT_STREAM_REFERENCE make_buffered_input_stream(vhcore::INPUT_STREAM_REFERENCE input, uint32_t buffer_size);

}  // namespace vhapplication
