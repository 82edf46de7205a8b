#include "database/match_shared/tactic_loader.h"

#include "database/match_shared/formation_names.h"
#include "database/match_shared/match_constants.h"
#include "database/match_shared/tactic_file.h"
#include "generic/dates/four_char_code.h"
#include "generic/files/archive_aware_item.h"
#include "generic/files/data_file_streams.h"
#include "generic/files/file_manager.h"
#include "generic/files/path_text.h"
#include "generic/object/typed_value.h"
#include "generic/resources/resource_manager.h"
#include "generic/resources/xml_resource.h"
#include "generic/translation/translation_manager.h"

namespace vhmatch {

using vhcore::FILE_ITEM_REFERENCE;
using vhcore::FOLDER_LISTING_REFERENCE;
using vhcore::RECORD;
using vhcore::STRING;
using vhcore::TYPED_VALUE;

namespace {

constexpr vhcore::FOUR_CHAR_CODE FOLDER = vhcore::make_four_char_code("fold");
constexpr vhcore::FOUR_CHAR_CODE TEXT = vhcore::make_four_char_code("text");
constexpr vhcore::FOUR_CHAR_CODE HINT = vhcore::make_four_char_code("hint");
constexpr vhcore::FOUR_CHAR_CODE STYLE_ID = vhcore::make_four_char_code("stID");

// The style records of "tactics/styles" in file order: the root's records
// and the records of its lists.
class STYLE_RECORDS {
public:
    STYLE_RECORDS() {
        // The record's XML names must have their codes before it is parsed.
        vhmatchshared::register_tactical_style_symbols();
        vhapplication::RESOURCE_MANAGER* manager = vhapplication::RESOURCE_MANAGER::get_instance_pointer();
        if (!manager) return;
        resource_ = vhapplication::get_xml_record_resource(
            *manager, vhapplication::RESOURCE_ID::from_c_string("tactics/styles"), vhapplication::xml_record_data_kind());
        if (!resource_) return;
        const RECORD& root = vhapplication::get_xml_resource_records(resource_.get());
        for (uint32_t i = 0; i < root.size(); ++i) {
            const TYPED_VALUE& value = root.value_at(i);
            if (value.is_record()) {
                records_.push_back(&value.get_record());
            } else if (value.is_list()) {
                const vhcore::TYPED_LIST& list = value.get_list();
                for (uint32_t n = 0; n < list.size(); ++n) {
                    if (list.at(n).is_record()) records_.push_back(&list.at(n).get_record());
                }
            }
        }
    }
    const std::vector<const RECORD*>& records() const { return records_; }

private:
    vhapplication::XML_RESOURCE_REFERENCE resource_;  // keeps the records alive
    std::vector<const RECORD*> records_;
};

// The children of a type, or none when the folder cannot be listed.
FOLDER_LISTING_REFERENCE list_files(const vhcore::FILE_ITEM* folder, vhcore::SYMBOL type) {
    if (!folder) return FOLDER_LISTING_REFERENCE();
    FOLDER_LISTING_REFERENCE listing;
    if (folder->list_children(vhcore::file_item_constants().wildcard_name, type, listing, vhcore::LIST_NOT_SELF) != 0)
        return FOLDER_LISTING_REFERENCE();
    return listing;
}

// Placeholders are bound by type and number: both are number 1.
STRING display_text(const vhmatchshared::FORMATION_LAYOUT& layout, const STRING& style_text) {
    vhtranslation::TRANSLATION translation =
        vhtranslation::TRANSLATION_MANAGER::make_translation(STRING("[%formation#1] - [%string#1]"));
    return vhtranslation::render_translation(
        std::move(translation), {{1, vhtranslation::TRANSLATABLE_REFERENCE(new vhmatchshared::FORMATION_LAYOUT_TRANSLATABLE(layout))},
                      {1, vhtranslation::make_string_translatable(style_text)}});
}

}  // namespace

TACTIC_LOADER::~TACTIC_LOADER() { clear(); }

void TACTIC_LOADER::ensure_current_language() {
    const vhtranslation::TRANSLATION_MANAGER* manager = vhtranslation::TRANSLATION_MANAGER::get_instance_pointer();
    const vhcore::SYMBOL language = manager ? manager->get_language() : vhcore::SYMBOL();
    if (language == loaded_language) return;
    clear();
    loaded_language = language;
    load_styles_and_tactics();
    load_strategies();
}

void TACTIC_LOADER::clear() {
    styles.clear();
    tactics.clear();
    strategies.clear();
    strategy_file_names.clear();
}

void TACTIC_LOADER::load_styles_and_tactics() {
    const STYLE_RECORDS records;
    if (records.records().empty()) return;
    const FILE_ITEM_REFERENCE tactics_folder = get_tactics_folder();
    const vhcore::SYMBOL tactic_type = vhmatchshared::match_file_names().tactic_extension;
    for (const RECORD* record : records.records()) {
        const TYPED_VALUE* folder_value = record->find_value(FOLDER);
        if (!folder_value || folder_value->is_null() || !tactics_folder) continue;
        const FILE_ITEM_REFERENCE folder =
            tactics_folder->get_child(folder_value->get_string(), vhcore::file_item_constants().folder_type);
        const FOLDER_LISTING_REFERENCE listing = list_files(folder.get(), tactic_type);
        if (!listing) continue;

        TACTICAL_STYLE_REFERENCE style = vhmatchshared::make_tactical_style(*record);
        for (const FILE_ITEM_REFERENCE& file : listing->files()) {
            const STRING name = file->get_name();
            auto tactic = std::make_unique<TACTIC>(CURRENT_VERSION_STAMP, true);
            if (!load_tactic_file(*tactic, folder.get(), name)) continue;
            tactic->state_flag = 0;
            tactic->header.style_id = static_cast<int32_t>(style->tactical_style_id);
            const vhmatchshared::FORMATION_LAYOUT layout = tactic->formation_layout();
            tactics.push_back(std::move(tactic));
            style->tactics.push_back({display_text(layout, style->text), name, layout});
            vhmatchshared::sort_style_tactics(style->tactics.begin(), style->tactics.end());
        }
        styles.push_back(std::move(style));
    }
}

void TACTIC_LOADER::load_strategies() {
    const STYLE_RECORDS records;
    const FILE_ITEM_REFERENCE tactics_folder = get_tactics_folder();
    const vhcore::SYMBOL strategy_type = vhmatchshared::match_file_names().strategy_extension;
    const FOLDER_LISTING_REFERENCE listing = list_files(tactics_folder.get(), strategy_type);
    if (!listing) return;
    for (const RECORD* record : records.records()) {
        const STRING folder = record->get(FOLDER).get_string();
        for (const FILE_ITEM_REFERENCE& file : listing->files()) {
            const STRING name = file->get_name();
            if (name.view() != folder.view()) continue;
            vhcore::DATA_FILE_HEADER header{};
            vhcore::default_data_file_header(header);
            vhcore::INPUT_STREAM_REFERENCE stream =
                vhcore::open_data_file_for_reading(header, tactics_folder.get(), name, strategy_type, 0);
            if (!stream) continue;
            STRATEGY_FILE read;
            read.header.header_stamp = CURRENT_VERSION_STAMP;
            if (read_strategy_body(read, *stream)) {
                STRATEGY_ENTRY entry;
                entry.header = read.header;
                entry.style_id_copy = read.style_id;
                entry.header.name = record->get(TEXT).get_string();
                entry.hint = record->get(HINT).get_string();
                if (const TYPED_VALUE* id = record->find_value(STYLE_ID)) {
                    entry.header.style_id = static_cast<int32_t>(id->get_int());
                    entry.style_id_copy = entry.header.style_id;
                }
                strategies.push_back(std::move(entry));
                strategy_file_names.push_back(name);
            }
            // The first file of the name that opens ends the search.
            break;
        }
    }
}

const STRING& TACTIC_LOADER::get_style_text(uint8_t style_index) {
    ensure_current_language();
    for (const TACTICAL_STYLE_REFERENCE& style : styles) {
        if (style->id == style_index) return style->text;
    }
    return STRING::empty_string();
}

FILE_ITEM_REFERENCE TACTIC_LOADER::get_tactics_folder() {
    vhcore::FILE_MANAGER* manager = vhcore::FILE_MANAGER::get_instance_pointer();
    if (!manager) return FILE_ITEM_REFERENCE();
    FILE_ITEM_REFERENCE match_folder = manager->get_special_item(vhmatchshared::match_file_names().match_folder);
    const FILE_ITEM_REFERENCE aware = vhapplication::ARCHIVE_AWARE_ITEM::create(match_folder, nullptr);
    if (!aware) return FILE_ITEM_REFERENCE();
    return aware->get_child(vhmatchshared::match_file_names().tactics_folder, vhcore::file_item_constants().folder_type);
}

}  // namespace vhmatch
