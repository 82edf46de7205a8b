#include "database/loading/installed_databases.h"

#include "generic/application/application_information.h"
#include "generic/application/updates_manager.h"
#include "generic/files/data_file_streams.h"
#include "generic/files/file_item_typed_traits.h"
#include "generic/files/file_manager.h"
#include "generic/translation/translation.h"
#include "generic/translation/translation_typed_value.h"
#include "generic/xml/record_parser.h"

namespace db {

using vhcore::FILE_ITEM;
using vhcore::FILE_ITEM_REFERENCE;
using vhcore::RECORD;
using vhcore::STRING;
using vhcore::TYPED_VALUE;
using vhcore::make_four_char_code;

namespace {

constexpr vhcore::FOUR_CHAR_CODE REQUIRED_VERSION = make_four_char_code("reqv");
constexpr vhcore::FOUR_CHAR_CODE DATE = make_four_char_code("date");
constexpr vhcore::FOUR_CHAR_CODE CONSOLE = make_four_char_code("cvcd");
constexpr vhcore::FOUR_CHAR_CODE MOBILE = make_four_char_code("cvmd");
constexpr vhcore::FOUR_CHAR_CODE BETA = make_four_char_code("beta");
constexpr vhcore::FOUR_CHAR_CODE SKU = make_four_char_code("dsku");
constexpr vhcore::FOUR_CHAR_CODE VERSION = make_four_char_code("vers");
constexpr vhcore::FOUR_CHAR_CODE NAME = make_four_char_code("name");
constexpr vhcore::FOUR_CHAR_CODE DESCRIPTION = make_four_char_code("desc");
constexpr vhcore::FOUR_CHAR_CODE FOLDER = make_four_char_code("fold");
constexpr vhcore::FOUR_CHAR_CODE FILE = make_four_char_code("file");

constexpr uint16_t LOWEST_ARCHIVE_VERSION = 3036;

FILE_ITEM_REFERENCE& base_data_folder() {
    static FILE_ITEM_REFERENCE folder;
    return folder;
}
bool& base_data_folder_remembered() {
    static bool remembered = false;
    return remembered;
}

const vhapplication::VERSION_NUMBER*& listing_version_override() {
    static const vhapplication::VERSION_NUMBER* version = nullptr;
    return version;
}

vhcore::SYMBOL folder_kind() { return vhcore::SYMBOL::intern("container"); }

// False when the program is older than the version the database needs,
// comparing major, minor and patch only.
bool program_is_recent_enough(const vhapplication::VERSION_NUMBER& required) {
    const vhapplication::VERSION_NUMBER* program = listing_version_override();
    if (!program) {
        const vhapplication::APPLICATION_INFO* info = vhapplication::APPLICATION_INFO::get_instance_pointer();
        // Without a program to compare, nothing is refused for its version.
        if (!info) return true;
        program = &info->version;
    }
    if (program->major != required.major) return program->major > required.major;
    if (program->minor != required.minor) return program->minor > required.minor;
    return program->patch >= required.patch;
}

bool passes(const RECORD& description, const DATABASE_LISTING_FILTER& filter) {
    const TYPED_VALUE& required = description.get(REQUIRED_VERSION);
    if (required.is_null()) return false;
    if (!program_is_recent_enough(vhapplication::VERSION_NUMBER(required.get_string()))) return false;
    const cvdate::VH_DATE no_date;
    if (filter.not_before != no_date) {
        const TYPED_VALUE& date_value = description.get(DATE);
        if (!date_value.is_null()) {
            cvdate::VH_DATE date;
            date.parse(date_value.get_string(), false, false);
            if (date != no_date && date < filter.not_before) return false;
        }
    }
    const bool console = description.get_bool(CONSOLE);
    const bool mobile = description.get_bool(MOBILE);
    if (!filter.include_main && !console && !mobile) return false;
    if (!filter.include_console && console) return false;
    if (!filter.include_mobile && mobile) return false;
    if (!filter.include_beta && description.get_bool(BETA)) return false;
    if (!filter.include_sku_tied && !description.get(SKU).is_null()) return false;
    if (!filter.sku.is_empty() && description.get(SKU).get_string() != filter.sku) return false;
    if (!filter.version.is_empty() && description.get(VERSION).get_string() != filter.version) return false;
    return true;
}

// A name or description given as a translation becomes its text, with the
// database's version as argument 1.
void render_text_entry(RECORD& description, vhcore::FOUR_CHAR_CODE code) {
    const TYPED_VALUE& value = description.get(code);
    if (value.is_string()) return;
    vhtranslation::TRANSLATION translation = vhtranslation::TRANSLATION_TYPED_TRAITS::get_translation(value);
    translation.set_argument(1, description.get(VERSION).get_string());
    description.set(code, TYPED_VALUE(translation.get_string()));
}

void scan(vhcore::TYPED_LIST& list, const DATABASE_LISTING_FILTER& filter) {
    std::vector<FILE_ITEM_REFERENCE> roots;
    list_database_roots(roots);
    std::vector<FILE_ITEM_REFERENCE> candidates;
    for (const FILE_ITEM_REFERENCE& root : roots) {
        vhcore::FOLDER_LISTING_REFERENCE listing;
        root->list_children(STRING("*"), folder_kind(), listing, 0);
        if (listing)
            for (const FILE_ITEM_REFERENCE& child : listing->folders()) candidates.push_back(child);
        candidates.push_back(root);
    }
    for (const FILE_ITEM_REFERENCE& folder : candidates) {
        RECORD description;
        if (!read_database_description(*folder, description)) continue;
        if (!passes(description, filter)) continue;
        render_text_entry(description, NAME);
        render_text_entry(description, DESCRIPTION);
        description.set(FOLDER, vhcore::FILE_ITEM_TYPED_TRAITS::make_value(folder.get()));
        description.set(FILE, TYPED_VALUE(folder->get_name()));
        list.push_back_moved(TYPED_VALUE(std::move(description)));
    }
}

}  // namespace

void remember_base_data_folder() {
    if (base_data_folder_remembered()) return;
    base_data_folder_remembered() = true;
    vhcore::FILE_MANAGER* files = vhcore::FILE_MANAGER::get_instance_pointer();
    FILE_ITEM_REFERENCE folder = files ? files->get_special_item(vhcore::SYMBOL::intern("database_folder"))
                                       : FILE_ITEM_REFERENCE();
    if (folder && folder->is_folder()) base_data_folder() = folder;
}

FILE_ITEM_REFERENCE get_base_data_folder() { return base_data_folder(); }

void forget_base_data_folder() {
    base_data_folder() = FILE_ITEM_REFERENCE();
    base_data_folder_remembered() = false;
}

size_t list_database_roots(std::vector<FILE_ITEM_REFERENCE>& out) {
    remember_base_data_folder();
    const size_t before = out.size();
    auto add_db_child = [&out](const FILE_ITEM* folder) {
        if (!folder) return;
        if (FILE_ITEM_REFERENCE db = folder->get_child(STRING("db"), folder_kind())) out.push_back(db);
    };
    add_db_child(base_data_folder().get());
    if (const vhapplication::UPDATES_MANAGER* updates = vhapplication::UPDATES_MANAGER::get_instance_pointer())
        for (const auto& [version, folder] : updates->updates) add_db_child(folder.get());
    return out.size() - before;
}

bool read_database_description(const FILE_ITEM& folder, RECORD& out) {
    const FILE_ITEM_REFERENCE file = folder.get_child(folder.get_name(), vhcore::SYMBOL::intern(".xml"));
    if (!file) return false;
    vhxml::RECORD_PARSER parser;
    if (!parser.parse_file(file.get())) return false;
    parser.take_result(out);
    return true;
}

uint32_t list_installed_databases(vhcore::TYPED_LIST& list, const DATABASE_LISTING_FILTER& filter) {
    scan(list, filter);
    if (list.is_empty() && !filter.include_sku_tied) {
        DATABASE_LISTING_FILTER retry = filter;
        retry.include_sku_tied = true;
        retry.sku = STRING();
        scan(list, retry);
    }
    return list.size();
}

bool find_installed_database_description(const FILE_ITEM& folder, RECORD& out) {
    vhcore::TYPED_LIST list;
    DATABASE_LISTING_FILTER filter;
    filter.include_sku_tied = false;
    list_installed_databases(list, filter);
    for (const TYPED_VALUE* entry : list) {
        if (!entry) continue;
        const RECORD& description = entry->get_record();
        const FILE_ITEM_REFERENCE listed = vhcore::FILE_ITEM_TYPED_TRAITS::get_file_item(description.get(FOLDER));
        if (listed && FILE_ITEM::same_path(*listed, folder)) {
            out = description;
            return true;
        }
    }
    return false;
}

void set_listing_application_version(const vhapplication::VERSION_NUMBER* version) {
    listing_version_override() = version;
}

vhapplication::ARCHIVE_ITEM_REFERENCE open_extractor_archive(DATABASE& database, FILE_ITEM* folder) {
    FILE_ITEM* where = folder ? folder : database.database_folder.get();
    if (!where) return {};
    const STRING name("server_db");
    vhcore::DATA_FILE_HEADER header;
    vhcore::default_data_file_header(header);
    const vhcore::INPUT_STREAM_REFERENCE stream =
        vhcore::open_data_file_for_reading(header, where, name, vhcore::SYMBOL::intern(".dat"), 0);
    if (!stream) return {};
    database.loaded_data_version = header.version;
    if (header.version < LOWEST_ARCHIVE_VERSION || header.version > CURRENT_DATA_VERSION) return {};
    return vhapplication::ARCHIVE_ITEM::open_archive(stream, where, name);
}

}  // namespace db
