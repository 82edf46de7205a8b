#include "database/database/database.h"

#include <algorithm>

#include "database/database/database_summary.h"
#include "database/database/date_strings.h"
#include "database/records/human_part.h"
#include "database/records/record_hook.h"
#include "database/records/record_pictures.h"
#include "generic/dates/game/calendar_texts.h"
#include "generic/object/random_number_generator.h"

namespace db {

using vhcore::make_four_char_code;


namespace {

constexpr vhcore::FOUR_CHAR_CODE RECORD_FAMILY = make_four_char_code("dbrc");
constexpr size_t PERSON_SLOTS_AT_SET_UP = 165000;
constexpr std::array<size_t, ROLE_LIST_COUNT> ROLE_LIST_ROOM = {10000, 10000, 10000, 1000, 1000, 1000};
constexpr std::array<size_t, 3> SORTED_NAME_ROOM = {100000, 100000, 20000};
constexpr std::array<int32_t, 20> FIXED_UNIQUE_IDS = {
    8654,     340511,   411625,   12006341, 22004883, 28011374, 28011376, 28011396, 32000152, 34011912,
    38000577, 38002361, 51001043, 52002580, 52002581, 52002582, 52002583, 52002619, 56001536, 68002924};

// One instance of a registered record class of the family 'dbrc' into its table.
void add_registered_record(DATABASE_TABLE_BASE* table, vhcore::FOUR_CHAR_CODE class_code) {
    const vhcore::PERSISTENT_CLASS_INFO* info = vhcore::PERSISTENT_CLASS_INFO::find_by_code(class_code, RECORD_FAMILY);
    if (!table || !info) return;
    vhcore::PERSISTENT* made = info->create_instance(nullptr);
    auto* record = dynamic_cast<DATABASE_RECORD*>(made);
    if (!record) {
        delete made;
        return;
    }
    table->add_record(record);
    // A record of a class the table does not hold stays with nobody.
    if (table->get_record(record->table_index) != record) record->destroy(1);
}

}  // namespace

DATABASE::DATABASE() {
    person_level_tables.resize(11);
    fixed_unique_ids.reserve(100);
    fixed_unique_ids.assign(FIXED_UNIQUE_IDS.begin(), FIXED_UNIQUE_IDS.end());
    for (uint8_t kind = 0; kind < person_name_lists.size(); ++kind) person_name_lists[kind].kind = kind;
}

DATABASE::~DATABASE() {
    destroy_tables();
    // The hooks of the record layer are among the helpers.
    set_record_property_hook(nullptr);
    set_human_service(nullptr);
    helpers_.clear();
}

// ---- set-up

void DATABASE::initialise() {
    random_number = static_cast<int16_t>(vhcore::thread_random_number_generator().next_below(10000));
    create_tables();
    position_attribute_table.clear();
    staff_data_templates.assign(15, std::array<uint8_t, 51>{});
    person_level_tables.assign(11, {});
    for (auto& map : regeneration_template_maps) map.clear();
    add_registered_record(get_table(RECORD_TYPE_GAME_DATABASE_RECORD), make_four_char_code("gdrc"));
    add_registered_record(get_table(RECORD_TYPE_APP_DATABASE_RECORD), make_four_char_code("adrc"));
    create_helper_singletons(DATABASE_HELPER_CODES.data(), DATABASE_HELPER_CODES.size());
    register_database_picture_kinds();
    set_up_history_files();
    if (!cvdate::VH_DATE_STRINGS::exists()) cvdate::VH_DATE_STRINGS::install(new DB_DATE_STRINGS());
}

void DATABASE::create_tables() {
    DATABASE_BASE::create_tables();
    for (uint8_t kind = 0; kind < person_name_lists.size(); ++kind) person_name_lists[kind].kind = kind;
    for (size_t kind = 0; kind < sorted_person_names.size(); ++kind)
        if (sorted_person_names[kind].capacity() < SORTED_NAME_ROOM[kind])
            sorted_person_names[kind].reserve(SORTED_NAME_ROOM[kind]);
    if (DATABASE_TABLE<PERSON>* persons = person_table())
        if (persons->capacity() < PERSON_SLOTS_AT_SET_UP) persons->reserve(PERSON_SLOTS_AT_SET_UP);
    for (size_t list = 0; list < record_lists.size(); ++list)
        if (record_lists[list].capacity() < ROLE_LIST_ROOM[list]) record_lists[list].reserve(ROLE_LIST_ROOM[list]);
}

size_t DATABASE::create_helper_singletons(const vhcore::FOUR_CHAR_CODE* codes, size_t count) {
    size_t made = 0;
    for (size_t i = 0; i < count; ++i) {
        const vhcore::PERSISTENT_CLASS_INFO* info =
            vhcore::PERSISTENT_CLASS_INFO::find_by_code(codes[i], DATABASE_HOOK_FAMILY);
        if (!info) break;
        vhcore::PERSISTENT* helper = info->create_instance(nullptr);
        if (!helper) break;
        // The record layer reaches two of them through its own slots.
        if (codes[i] == RECORD_HOOK_CLASS_CODE) {
            if (auto* hook = dynamic_cast<EXTERN_DATABASE_RECORD*>(helper)) {
                set_record_property_hook(hook);
                ++made;
                continue;
            }
        } else if (codes[i] == HUMAN_SERVICE_CLASS_CODE) {
            if (auto* service = dynamic_cast<EXTERN_HUMAN_NON_PLAYER*>(helper)) {
                set_human_service(service);
                ++made;
                continue;
            }
        }
        helpers_[codes[i]].reset(helper);
        ++made;
    }
    return made;
}

vhcore::PERSISTENT* DATABASE::get_helper_singleton(vhcore::FOUR_CHAR_CODE code) const {
    if (code == RECORD_HOOK_CLASS_CODE) return record_property_hook();
    if (code == HUMAN_SERVICE_CLASS_CODE) return human_service();
    const auto found = helpers_.find(code);
    return found == helpers_.end() ? nullptr : found->second.get();
}

void DATABASE::destroy_language_tables() {
    language_tables.clear();
    language_tables.shrink_to_fit();
}

// ---- reset

void DATABASE::clear_slot(int32_t slot) {
    if (DATABASE_TABLE_BASE* table = get_table_of_slot(slot)) table->reset();
}

void DATABASE::clear_tables(std::initializer_list<int32_t> slots) {
    for (const int32_t slot : slots) clear_slot(slot);
}

bool DATABASE::reset() {
    if (!get_table(RECORD_TYPE_AWARD)) return true;
    clear_tables({0, 2, 3, 25, 5, 41, 57, 6, 7, 8, 47, 9, 1});
    for (PERSON_NAME_LIST& list : person_name_lists) list.clear();
    clear_tables({35, 18, 19, 21, 22, 23, 24, 27, 28});
    for (FIXTURE_RECORD* record : fixture_records) record->destroy(1);
    fixture_records.clear();
    for (auto& list : record_lists) list.clear();
    for (auto& list : spare_record_lists) list.clear();
    displaced_persons.clear();
    for (auto& list : sorted_person_names) list.clear();
    {
        std::lock_guard<std::recursive_mutex> lock(fixture_name_lock);
        fixture_name_index.clear();
    }
    clear_slot(56);
    playing_history_node_version = 3;
    non_playing_history_node_version = 3;
    clear_tables({26, 14, 44, 12, 29, 30, 31, 32, 33, 65, 67, 68, 69, 66, 64, 36, 34, 37, 38,
                  39, 42, 43, 58, 45, 62, 48, 49, 46, 50, 51, 60, 61, 63, 52, 59, 70, ACTUAL_PLAYER_TABLE_SLOT});
    destroy_language_tables();
    for (auto& pairs : history_index_pairs) pairs.clear();
    release_owned_entries();
    set_up_history_files();
    positive_adjectives.clear();
    negative_adjectives.clear();
    cities_by_nation.clear();
    clubs_by_reputation.clear();
    non_player_ban_flag = 0;
    pending_contracts.clear();
    set_current_game_date(cvdate::VH_DATE());
    basic_person_mode = 1;
    job_appointment_flag = 0;
    change_file_texts.clear();
    clear_change_file_lists();
    pending_person_changes.clear();
    deferred_changes.clear();
    deferred_edt_lines.clear();
    team_template_list.clear();
    international_player_ids.clear();
    applied_change_count = 0;
    loaded_data_version = CURRENT_DATA_VERSION;
    database_revision = 0;
    extracted_person_count = 0;
    last_ordb_submission = 0;
    play_competition_id = -1;
    default_manager_team_id = -1;
    game_mode = 1;
    load_state_byte = 0;
    loaded_comp_count = 0;
    load_state_word = 0;
    position_attribute_table.clear();
    person_level_tables.resize(11);
    for (auto table = person_level_tables.rbegin(); table != person_level_tables.rend(); ++table)
        table->assign(20, 0);
    for (auto& map : regeneration_template_maps) map.clear();
    return true;
}

// What reset empties and teardown frees alike: the entries the database
// owns beside its tables.
void DATABASE::release_owned_entries() {
    if (scratch_stadium) {
        scratch_stadium->destroy(1);
        scratch_stadium = nullptr;
    }
    text_pairs.clear();
    text_list.clear();
    text_symbol_pairs.clear();
    // The blocked name pairs and swear words come with each load.
    blocked_names.clear();
    swear_words.clear();
    coded_texts.clear();
    for (STARTING_SUPPORT_STAFF* entry : starting_support_staff) free_to_pool(entry);
    starting_support_staff.clear();
    future_regens.clear();
    client_changes.clear();
    common_name_links.clear();
    club_links.clear();
    potential_targets.clear();
    manager_player_preferences.clear();
    for (PERSON* person : replaced_persons) person->destroy(1);
    replaced_persons.clear();
    non_player_bans.clear();
    for (vhcore::TYPED_LIST& list : change_file_values) list.clear();
}

// ---- teardown

void DATABASE::release_lists() {
    for (PERSON_NAME_LIST& list : person_name_lists) {
        list.lookup.clear();
        list.lookup.shrink_to_fit();
        list.clear();
    }
    for (FIXTURE_RECORD* record : fixture_records) record->destroy(1);
    fixture_records.clear();
    language_name_map.clear();
    release_owned_entries();
    playing_history_cache.clear();
    non_playing_history_cache.clear();
    staff_data_templates.clear();
    position_attribute_table.clear();
    for (std::vector<int32_t>& table : person_level_tables) table.clear();
    for (auto& map : regeneration_template_maps) map.clear();
    database_folder = vhcore::FILE_ITEM_REFERENCE();
    database_preferences_folder = vhcore::FILE_ITEM_REFERENCE();
}

void DATABASE::destroy_tables() {
    for (const int32_t slot : {0, 2, 3, 25, 5, 41, 6, 7, 8, 47, 9, 1}) destroy_table(slot);
    for (PERSON_NAME_LIST& list : person_name_lists) list.clear();
    for (const int32_t slot : {35, 18, 19, 21, 22, 23, 24, 27, 28}) destroy_table(slot);
    destroy_language_tables();
    destroy_table(56);
    for (FIXTURE_RECORD* record : fixture_records) record->destroy(1);
    fixture_records.clear();
    {
        std::lock_guard<std::recursive_mutex> lock(fixture_name_lock);
        fixture_name_index.clear();
        for (FIXTURE_NAME* name : unfiled_fixture_names) name->destroy(1);
        unfiled_fixture_names.clear();
    }
    DATABASE_BASE::destroy_tables();
    // Nothing may point into the tables any more.
    for (auto& list : record_lists) list.clear();
    for (auto& list : sorted_person_names) list.clear();
    for (auto& list : spare_record_lists) list.clear();
    cities_by_nation.clear();
    clubs_by_reputation.clear();
    release_lists();
    DATABASE_SUMMARY::get_instance().clear();
    if (dynamic_cast<DB_DATE_STRINGS*>(cvdate::VH_DATE_STRINGS::get_instance_pointer())) {
        cvdate::VH_DATE_STRINGS::destroy_instance();
    }
}

}  // namespace db
