#include "database/database/database_changes.h"

#include "database/database/database_summary.h"
#include "database/records/change_hook.h"
#include "database/records/context_values.h"
#include "database/records/start_data_records.h"
#include "generic/translation/basic_translatable.h"
#include "generic/translation/translation.h"
#include "generic/translation/translation_manager.h"

namespace db {

using vhcore::RECORD;
using vhcore::STRING;
using vhcore::TYPED_LIST;
using vhcore::TYPED_VALUE;
using vhcore::make_four_char_code;

// Off until the user's log settings switch it on.
vhcore::LOG_CHANNEL_DEFINITION database_changes_log_channel("database_changes", vhcore::LOG_STORE_TEXT,
                                                            vhcore::LOG_LEVEL_DEBUG, &vhcore::root_log_channel);

namespace {

// Records apply their consequences through the current database.
const bool change_hook_installed = [] {
    install_apply_change([](RECORD& change) {
        DATABASE* database = DATABASE::get_instance_pointer();
        return database && apply_database_change(*database, change);
    });
    return true;
}();

constexpr FOUR_CHAR_CODE TABLE_TYPE = make_four_char_code("dtty");
constexpr FOUR_CHAR_CODE RECORD_KEY_CODE = make_four_char_code("duni");
constexpr FOUR_CHAR_CODE PROPERTY = make_four_char_code("prty");
constexpr FOUR_CHAR_CODE NEW_VALUE = make_four_char_code("nwvl");
constexpr FOUR_CHAR_CODE VERSION = make_four_char_code("vers");
constexpr FOUR_CHAR_CODE LANGUAGE_FIELD = make_four_char_code("ISLF");
constexpr FOUR_CHAR_CODE CHANGE_LANGUAGE = make_four_char_code("CULN");
constexpr FOUR_CHAR_CODE CLIENT_FIELD = make_four_char_code("ISCF");
constexpr FOUR_CHAR_CODE COUNTED = make_four_char_code("UpAC");
constexpr FOUR_CHAR_CODE CHANGE_CONTEXT = make_four_char_code("cotx");
constexpr FOUR_CHAR_CODE IN_GAME_EDIT = make_four_char_code("iIGE");
constexpr FOUR_CHAR_CODE CONFIRMED = make_four_char_code("cnch");
constexpr FOUR_CHAR_CODE CONFIRMATION = make_four_char_code("cnfm");
constexpr FOUR_CHAR_CODE ERROR_TEXT = make_four_char_code("dber");

struct REFERENCE_CODE {
    FOUR_CHAR_CODE code;
    int32_t type;
};

constexpr REFERENCE_CODE REFERENCE_CODES[] = {
    {make_four_char_code("agrm"), RECORD_TYPE_AGREEMENT},    {make_four_char_code("awrd"), RECORD_TYPE_AWARD},
    {make_four_char_code("city"), RECORD_TYPE_CITY},         {make_four_char_code("Cclu"), RECORD_TYPE_CLUB},
    {make_four_char_code("comp"), RECORD_TYPE_COMP},         {make_four_char_code("injr"), RECORD_TYPE_INJURY},
    {make_four_char_code("lang"), RECORD_TYPE_LANGUAGE},     {make_four_char_code("lcrg"), RECORD_TYPE_LOCAL_REGION},
    {make_four_char_code("MedS"), RECORD_TYPE_MEDIA_SOURCE}, {make_four_char_code("Pers"), RECORD_TYPE_PERSON},
    {make_four_char_code("regi"), RECORD_TYPE_REGION},       {make_four_char_code("stad"), RECORD_TYPE_STADIUM},
    {make_four_char_code("stgn"), RECORD_TYPE_STAGE_NAME},   {make_four_char_code("Ttea"), RECORD_TYPE_TEAM},
    {make_four_char_code("wthr"), RECORD_TYPE_WEATHER},
};

// Changes applied by setters as consequences of the current top-level change.
TYPED_LIST& consequential_changes() {
    static TYPED_LIST list;
    return list;
}

void log_missing_record(int32_t unique_id, int32_t table_type) {
    if (!vhcore::is_log_channel_enabled(&database_changes_log_channel, vhcore::LOG_LEVEL_HIGH)) return;
    vhtranslation::TRANSLATION message =
        vhtranslation::TRANSLATION_MANAGER::make_translation(STRING("Could not find record [%number#1] in table [%number#2]"));
    message.set_argument(1, vhtranslation::make_integer_translatable(unique_id));
    message.set_argument(2, vhtranslation::make_integer_translatable(table_type));
    VHCORE_LOG(database_changes_log_channel, vhcore::LOG_LEVEL_HIGH, message.get_string().c_str());
}

void log_refused_change(const DATABASE_RECORD& record, FOUR_CHAR_CODE property, const TYPED_VALUE& new_value) {
    if (!vhcore::is_log_channel_enabled(&database_changes_log_channel, vhcore::LOG_LEVEL_HIGH)) return;
    STRING name;
    vhtranslation::format_translatable(record.get_translatable(), name, STRING());
    STRING code;
    vhcore::code_to_string(property, code);
    vhtranslation::TRANSLATION message = vhtranslation::TRANSLATION_MANAGER::make_translation(
        STRING("[%number#1] - [%string#1] : [%string#2], [%string#3]"));
    message.set_argument(1, vhtranslation::make_integer_translatable(record.unique_id));
    message.set_argument(1, name);
    message.set_argument(2, code);
    message.set_argument(3, new_value.get_string());
    VHCORE_LOG(database_changes_log_channel, vhcore::LOG_LEVEL_HIGH, message.get_string().c_str());
}

// Removes what only lasts while one change is applied.
void remove_change_entries(const RECORD& change_context) {
    RECORD& context = context_values();
    context.remove(VERSION);
    for (const RECORD::ENTRY& entry : change_context) context.remove(entry.code);
}

void normalise_record(RECORD& record, DATABASE_BASE& database);

void normalise_value(TYPED_VALUE& value, DATABASE_BASE& database) {
    if (RECORD* nested = value.get_record_pointer()) {
        normalise_record(*nested, database);
    } else if (TYPED_LIST* list = value.get_list_pointer()) {
        for (uint32_t i = 0; i < list->size(); ++i) normalise_value(list->at_for_change(i), database);
    }
}

void normalise_record(RECORD& record, DATABASE_BASE& database) {
    for (uint32_t i = 0; i < record.size(); ++i) {
        TYPED_VALUE& value = record.value_at_for_change(i);
        const FOUR_CHAR_CODE code = record.code_at(i);
        bool rewritten = false;
        for (const REFERENCE_CODE& reference : REFERENCE_CODES) {
            if (reference.code != code) continue;
            DATABASE_TABLE_BASE* table = database.get_table(static_cast<uint32_t>(reference.type));
            const RECORD_KEY key = typed_value_to_record_key(value);
            const DATABASE_RECORD* found = table && key.unique_id >= 0 ? table->find_by_key(key) : nullptr;
            if (found) value = TYPED_VALUE(static_cast<long long>(record_key_to_int64(full_key_of(found))));
            rewritten = true;
            break;
        }
        if (!rewritten) normalise_value(value, database);
    }
}

}  // namespace

void normalise_change_references(RECORD& change) {
    if (DATABASE_BASE* database = DATABASE_BASE::get_instance_pointer()) normalise_record(change, *database);
}

bool apply_database_change(DATABASE& database, RECORD& change, bool is_consequence, bool record_client_change,
                           bool fail_if_missing, bool count_by_default, bool confirmed, STRING* confirmation_text,
                           STRING* error_text, bool stamp_version, TYPED_LIST* consequences,
                           bool language_fields_only) {
    const int32_t table_type = static_cast<int32_t>(change.get(TABLE_TYPE).get_int());
    if (language_fields_only && !change.get_bool(LANGUAGE_FIELD)) return true;
    RECORD_KEY key = typed_value_to_record_key(change.get(RECORD_KEY_CODE));
    if (change.is_empty()) return true;

    bool counted = count_by_default;
    if (const TYPED_VALUE& flag = change.get(COUNTED); !flag.is_null()) counted = flag.get_bool();
    if (counted) ++database.applied_change_count;

    const FOUR_CHAR_CODE property = static_cast<FOUR_CHAR_CODE>(change.get(PROPERTY).get_unsigned());
    const TYPED_VALUE new_value = change.get(NEW_VALUE);
    RECORD& context = context_values();
    context.set(VERSION, change.get(VERSION));
    DATABASE_SUMMARY::get_instance().on_database_change(table_type, key.unique_id, property, new_value);

    DATABASE_TABLE_BASE* table = database.get_table(static_cast<uint32_t>(table_type));
    DATABASE_RECORD* record = nullptr;
    if (table) {
        // The app record is one record, whatever the key names.
        record = table_type == RECORD_TYPE_APP_DATABASE_RECORD && table->get_count() > 0 ? table->get_record(0)
                                                                                          : table->find_by_key(key);
    }
    if (!record) {
        context.remove(VERSION);
        if (!fail_if_missing) return true;
        log_missing_record(key.unique_id, table_type);
        return false;
    }

    if (stamp_version) change.set(VERSION, TYPED_VALUE(static_cast<int>(CURRENT_DATA_VERSION)));
    context.set(TABLE_TYPE, TYPED_VALUE(table_type));
    context.set(RECORD_KEY_CODE, TYPED_VALUE(static_cast<long long>(record_key_to_int64(key))));
    context.set(IN_GAME_EDIT, TYPED_VALUE(change.get(VERSION).is_null()));
    context.set(CONFIRMED, TYPED_VALUE(confirmed));
    context.set(CONFIRMATION, TYPED_VALUE(STRING()));
    context.set(ERROR_TEXT, TYPED_VALUE(STRING()));
    // The change's own context entries, kept apart: the setter may change
    // the change record.
    const RECORD change_context = change.get(CHANGE_CONTEXT).get_record();
    for (const RECORD::ENTRY& entry : change_context) context.set(entry.code, *entry.value);

    if (key.random_id == 0) {
        key = {record->unique_id, record->random_id != 0 ? record->random_id : record->unique_id};
        change.set(RECORD_KEY_CODE, TYPED_VALUE(static_cast<long long>(record_key_to_int64(key))));
    }
    if (is_consequence) {
        consequential_changes().push_back_moved(TYPED_VALUE(RECORD(change)));
    } else {
        consequential_changes().clear();
    }
    database.last_change_counted = counted;

    bool result = true;
    const TYPED_VALUE& made_for = change.get(CHANGE_LANGUAGE);
    const int32_t current_language = database.database_languages.empty() ? -1 : database.database_languages[0];
    const bool other_language =
        change.get_bool(LANGUAGE_FIELD) && !made_for.is_null() && made_for.get_int() != current_language;
    if (!other_language) result = record->set_property(property, new_value);
    remove_change_entries(change_context);

    if (!result) {
        if (confirmation_text) *confirmation_text = context.get(CONFIRMATION).get_string();
        if (error_text) *error_text = context.get(ERROR_TEXT).get_string();
        if (confirmation_text || error_text) return false;
        log_refused_change(*record, property, new_value);
    }
    if (!is_consequence && consequences && !consequential_changes().is_empty()) *consequences = consequential_changes();
    if (result && record_client_change && !language_fields_only && table_type != RECORD_TYPE_PERSON &&
        change.get_bool(CLIENT_FIELD)) {
        normalise_change_references(change);
        database.client_changes.push_back_moved(TYPED_VALUE(RECORD(change)));
    }
    return result;
}

namespace {

// A change of the current record: its table and key as the context holds them.
RECORD journal_change(FOUR_CHAR_CODE property, const TYPED_VALUE& new_value) {
    const RECORD& context = context_values();
    RECORD change;
    change.add(TABLE_TYPE, context.get(TABLE_TYPE));
    change.add(RECORD_KEY_CODE, context.get(RECORD_KEY_CODE));
    change.add(PROPERTY, TYPED_VALUE(static_cast<unsigned>(property)));
    change.add(NEW_VALUE, new_value);
    const TYPED_VALUE& version = context.get(VERSION);
    change.add(VERSION, TYPED_VALUE(version.is_null() ? 0 : static_cast<int>(version.get_int())));
    return change;
}

}  // namespace

void DATABASE::record_pending_person_change(FOUR_CHAR_CODE property, const TYPED_VALUE& new_value) {
    RECORD change = journal_change(property, new_value);
    change.add(COUNTED, TYPED_VALUE(last_change_counted));
    pending_person_changes.push_back_moved(TYPED_VALUE(std::move(change)));
}

void DATABASE::defer_change(FOUR_CHAR_CODE property, const TYPED_VALUE& new_value) {
    deferred_changes.push_back_moved(TYPED_VALUE(journal_change(property, new_value)));
}

void DATABASE::defer_edt_line(const STRING& line) { deferred_edt_lines.push_back(line); }

}  // namespace db
