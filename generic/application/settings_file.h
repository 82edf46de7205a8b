#pragma once
// The settings store: one small XML file per stored setting in the
// preferences folder ("<key>.xml" for the general section, "<section>\<key>.xml"
// otherwise), plus the read-only user settings files. Also owns the factory
// of the record parsers used for every settings file.
#include <cstdint>
#include <functional>
#include <memory>
#include "generic/files/file_item.h"
#include "generic/object/property_record.h"
#include "generic/object/symbol.h"
#include "generic/object/typed_value.h"
#include "generic/xml/record_parser.h"

namespace vhapplication {

using SETTINGS_PARSER_FACTORY = std::function<std::unique_ptr<vhxml::RECORD_PARSER>()>;

// The plain record parser factory, used when the application supplies none.
SETTINGS_PARSER_FACTORY make_default_settings_parser_factory();

// The file name of a key or section on disk: "/" becomes "_", and the name
// goes through make_valid_file_name so that no separator, drive colon or
// ".." can leave the preferences folder.
vhcore::STRING settings_file_name(vhcore::SYMBOL name);

class SETTINGS_MANAGER_BASE {
public:
    SETTINGS_MANAGER_BASE() = default;
    SETTINGS_MANAGER_BASE(const SETTINGS_MANAGER_BASE&) = delete;
    SETTINGS_MANAGER_BASE& operator=(const SETTINGS_MANAGER_BASE&) = delete;
    virtual ~SETTINGS_MANAGER_BASE() = default;

    // Registers "preferences_application" for the version through the
    // special items and keeps its item; false when no folder is kept.
    virtual bool open_store(uint32_t settings_version);
    virtual void close_store() {}
    virtual bool read_stored(vhcore::SYMBOL section, vhcore::SYMBOL key, vhcore::TYPED_VALUE& out);
    virtual bool write_stored(vhcore::SYMBOL section, vhcore::SYMBOL key, const vhcore::TYPED_VALUE& value);
    // 0 success (also when nothing was stored), 1 no preferences folder,
    // else the removal's code.
    virtual int32_t remove_stored(vhcore::SYMBOL section, vhcore::SYMBOL key);
    virtual int32_t remove_stored_section(vhcore::SYMBOL section);
    // 0 when an empty preferences folder exists afterwards, else 1.
    virtual int32_t clear_store();
    // "settings\user_settings.xml" of the shared user folder, then of the
    // user folder (which wins); true when `out` holds any entry.
    virtual bool read_user_settings_files(vhcore::RECORD& out);
    virtual void set_parser_factory(const SETTINGS_PARSER_FACTORY& factory) { parser_factory = factory; }
    virtual SETTINGS_PARSER_FACTORY get_parser_factory() const { return parser_factory; }

    // Uses `folder` as the preferences folder (open_store does this from the
    // special item); null closes it.
    void set_preferences_folder(vhcore::FILE_ITEM_REFERENCE folder) { preferences_folder = std::move(folder); }
    const vhcore::FILE_ITEM_REFERENCE& get_preferences_folder() const { return preferences_folder; }

    // Parses a settings file with error display off; false when it fails.
    bool parse_settings_file(vhcore::FILE_ITEM* item, vhcore::RECORD& out) const;

protected:
    SETTINGS_PARSER_FACTORY parser_factory;
    vhcore::FILE_ITEM_REFERENCE preferences_folder;
};

}  // namespace vhapplication
