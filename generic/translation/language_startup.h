#pragma once
// Bringing the translation manager to life and giving it a language: creation
// with every formatter, the choice of the start-up language among the
// languages offered, loading a language from its cache or text files, and
// destruction with the usage ranking.
//
// Settings and resources belong to layers above this one; they reach the
// start-up through the two hooks below, installed by the application.
#include <cstdint>
#include <utility>
#include <vector>

#include "generic/core/string.h"
#include "generic/files/file_item.h"
#include "generic/logging/log_entry.h"
#include "generic/object/symbol.h"
#include "generic/object/typed_value.h"
#include "generic/streams/stream.h"
#include "generic/translation/translation_manager.h"

namespace vhtranslation {

// ---- hooks

// Reads a general setting; false when it is missing.
using TRANSLATION_SETTING_READER = bool (*)(const vhcore::SYMBOL& key, vhcore::TYPED_VALUE& out);
// Null removes it: every setting then reads as missing.
void install_translation_setting_reader(TRANSLATION_SETTING_READER reader);

// The language resources: "languages/<language>" (text file and cache) and
// "languages/changes/<language>" (changes file and its cache).
class LANGUAGE_RESOURCES {
public:
    virtual ~LANGUAGE_RESOURCES() = default;
    // Registers the resource types of language text files and caches.
    virtual void register_resource_types() {}
    // The resource names of the "languages" folder, in listing order.
    virtual void list_language_resources(std::vector<vhcore::STRING>& names) = 0;
    // The file of the resource's language text file or cache; none when
    // there is none.
    virtual vhcore::FILE_ITEM_REFERENCE find_text_file(const vhcore::STRING& resource_name) = 0;
    virtual vhcore::FILE_ITEM_REFERENCE find_cache_file(const vhcore::STRING& resource_name) = 0;
    // Looks at the "languages" folder again, so a cache written a moment ago
    // is found.
    virtual void rescan() {}
    // Language-specific resources follow the loaded language.
    virtual void set_resource_language(const vhcore::STRING& /*language*/) {}
};
// Not owned; null removes it (no language is offered then).
void install_language_resources(LANGUAGE_RESOURCES* resources);
LANGUAGE_RESOURCES* get_language_resources();

// Language resources in one folder: "<language>.ltf" with its cache
// "<language>.ltc", changes files and their caches in its "changes" folder.
class FOLDER_LANGUAGE_RESOURCES final : public LANGUAGE_RESOURCES {
public:
    explicit FOLDER_LANGUAGE_RESOURCES(vhcore::FILE_ITEM_REFERENCE folder) : folder_(std::move(folder)) {}
    // Sorted by name; changes after the languages.
    void list_language_resources(std::vector<vhcore::STRING>& names) override;
    vhcore::FILE_ITEM_REFERENCE find_text_file(const vhcore::STRING& resource_name) override;
    vhcore::FILE_ITEM_REFERENCE find_cache_file(const vhcore::STRING& resource_name) override;

private:
    vhcore::FILE_ITEM_REFERENCE find_file(const vhcore::STRING& resource_name, const vhcore::SYMBOL& type) const;

    vhcore::FILE_ITEM_REFERENCE folder_;
};

// ---- start-up

// Setting keys read by the manager.
const vhcore::SYMBOL& current_language_setting();             // "current_language"
const vhcore::SYMBOL& generate_translation_usage_setting();   // "generate_translation_usage"
const vhcore::SYMBOL& max_translated_strings_setting();       // "max_translated_strings_to_store"
const vhcore::SYMBOL& console_mode_setting();                 // "console_mode"

// Creation and destruction are TRANSLATION_MANAGER::create and
// TRANSLATION_MANAGER::destroy (defined with the start-up).

// Loads the start-up language: the setting "current_language", else the
// default, else "english", whichever is offered and loads first. True when a
// language is loaded afterwards; nothing happens while one is.
bool load_initial_translation_data();

// Fills the offered language names and answers the default one (empty when
// none is offered). Sets the requested language from the system when none
// was requested.
vhcore::STRING find_available_languages(std::vector<vhcore::STRING>& languages);

// 0 when the language is loaded (or already was); otherwise 1 or the status
// of the language text reader, and then no language is loaded.
int32_t load_language(const vhcore::STRING& name);

// The language's text file (or changes file); none with the no-language-files
// flag or when there is none.
vhcore::FILE_ITEM_REFERENCE get_language_text_resource(const vhcore::STRING& language, bool changes);
// An open stream of the language's cache (or changes cache), or none.
vhcore::INPUT_STREAM_REFERENCE get_language_cache_stream(const vhcore::STRING& language, bool changes, bool rescan);

// Appends the value and "ms".
vhcore::LOG_ENTRY* append_milliseconds(vhcore::LOG_ENTRY* entry, int64_t value);

}  // namespace vhtranslation
