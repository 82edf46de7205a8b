#include "database/loading/extractor_load.h"

#include <algorithm>

#include "database/database/database_unit.h"
#include "database/database/link_lists.h"
#include "database/database/resolution_pass.h"
#include "database/loading/change_file_parser.h"
#include "database/host/database_host.h"
#include "database/loading/change_files.h"
#include "database/loading/default_database.h"
#include "database/loading/installed_databases.h"
#include "database/loading/league_bodies.h"
#include "database/loading/simple_vars.h"
#include "database/loading/table_blocks.h"
#include "database/match_shared/position_weightings.h"
#include "database/records/database_log.h"
#include "database/records/record_resolution.h"
#include "database/records/stream_counts.h"
#include "generic/compression/compression_stream.h"
#include "generic/files/data_file_streams.h"
#include "generic/streams/buffered_stream.h"
#include "generic/streams/stream_values.h"
#include "generic/translation/translation_manager.h"

namespace db {

using vhcore::FILE_ITEM;
using vhcore::STRING;

namespace {

constexpr int32_t AWARD_BRACKET_COMP = 100000023;
constexpr int64_t PEOPLE_BUFFER_SIZE = 65536;
constexpr int64_t NAME_ENTRY_BYTES = 12;
constexpr uint32_t NAME_COUNT_LIMIT = 134217728;

void call(const PROGRESS_FUNCTION& progress) {
    if (progress) progress();
}

bool load_type(DATABASE& database, FILE_ITEM& archive, int32_t type) {
    DATABASE_TABLE_BASE* table = database.get_table(static_cast<uint32_t>(type));
    if (!table || load_table_file(*table, archive, database)) return table != nullptr;
    DATABASE_LOG("extractor load: ", table->get_file_name().c_str(), " is missing or does not read");
    return false;
}

bool load_types(DATABASE& database, FILE_ITEM& archive, std::initializer_list<int32_t> types) {
    for (const int32_t type : types)
        if (!load_type(database, archive, type)) return false;
    return true;
}

// A table read, then given the load's resolve flags without a step of its own.
bool load_with_status(DATABASE& database, FILE_ITEM& archive, int32_t type) {
    if (!load_type(database, archive, type)) return false;
    database.get_table(static_cast<uint32_t>(type))->state = database.get_load_resolve_flags();
    return true;
}

// A table read, then its own reference step.
bool load_with_step(DATABASE& database, FILE_ITEM& archive, int32_t type,
                    void (*step)(DATABASE_TABLE_BASE&, DATABASE&)) {
    if (!load_type(database, archive, type)) return false;
    step(*database.get_table(static_cast<uint32_t>(type)), database);
    return true;
}

template <class LIST, class READ>
bool load_link_list_file(LIST& list, FILE_ITEM& archive, const char* name, READ read) {
    const vhcore::INPUT_STREAM_REFERENCE stream = open_dat_entry(archive, STRING(name));
    if (stream && read(list, *stream)) return true;
    DATABASE_LOG("extractor load: ", name, " is missing or does not read");
    return false;
}

uint64_t present_records(const DATABASE_TABLE_BASE& table) {
    uint64_t count = 0;
    for (uint64_t slot = 0; slot < table.get_count(); ++slot)
        if (table.get_record(static_cast<int32_t>(slot))) ++count;
    return count;
}

// The server archive opened again for the start data: any version up to
// 3506; a missing file is reported.
vhapplication::ARCHIVE_ITEM_REFERENCE open_start_data_archive(DATABASE& database, FILE_ITEM& folder) {
    vhcore::DATA_FILE_HEADER header;
    vhcore::default_data_file_header(header);
    const STRING name("server_db");
    const vhcore::INPUT_STREAM_REFERENCE stream =
        vhcore::open_data_file_for_reading(header, &folder, name, vhcore::SYMBOL::intern(".dat"), 0);
    if (!stream) {
        show_database_load_error();
        return {};
    }
    database.loaded_data_version = header.version;
    if (header.version > CURRENT_DATA_VERSION) return {};
    return vhapplication::ARCHIVE_ITEM::open_archive(stream, &folder, name);
}

}  // namespace

void sort_start_team_histories(DATABASE& database) {
    auto team_id = [](const RECORD_FIELD& team) { return team.get() ? team.get()->unique_id : -1; };
    if (DATABASE_TABLE_BASE* cups = database.get_table(RECORD_TYPE_STARTING_TEAM_CUP_HISTORY)) {
        cups->sort_records(
            [&team_id](const DATABASE_RECORD* a, const DATABASE_RECORD* b) {
                const auto* x = dynamic_cast<const STARTING_TEAM_CUP_HISTORY*>(a);
                const auto* y = dynamic_cast<const STARTING_TEAM_CUP_HISTORY*>(b);
                if (!x || !y) return x && !y;
                const int32_t team_x = team_id(x->team);
                const int32_t team_y = team_id(y->team);
                if (team_x != team_y) return team_x < team_y;
                const uint16_t year_x = x->start_year != 0 ? x->start_year : x->end_year;
                const uint16_t year_y = y->start_year != 0 ? y->start_year : y->end_year;
                return year_x < year_y;
            },
            true);
    }
    if (DATABASE_TABLE_BASE* leagues = database.get_table(RECORD_TYPE_STARTING_TEAM_LEAGUE_HISTORY)) {
        leagues->sort_records(
            [&team_id](const DATABASE_RECORD* a, const DATABASE_RECORD* b) {
                const auto* x = dynamic_cast<const STARTING_TEAM_LEAGUE_HISTORY*>(a);
                const auto* y = dynamic_cast<const STARTING_TEAM_LEAGUE_HISTORY*>(b);
                if (!x || !y) return x && !y;
                const int32_t team_x = team_id(x->team);
                const int32_t team_y = team_id(y->team);
                if (team_x != team_y) return team_x < team_y;
                if (x->year != y->year) return x->year < y->year;
                return x->order < y->order;
            },
            true);
    }
}

namespace {

vhcore::SYMBOL current_language_symbol() {
    const vhtranslation::TRANSLATION_MANAGER* translations = vhtranslation::TRANSLATION_MANAGER::get_instance_pointer();
    return translations ? translations->get_language() : vhcore::SYMBOL();
}

}  // namespace

bool read_person_name_list(PERSON_NAME_LIST& list, vhcore::INPUT_STREAM& stream) {
    uint32_t count = 0;
    if (vhcore::read_uint32(stream, count) != vhcore::STREAM_STATUS_GOOD) return false;
    if (count >= NAME_COUNT_LIMIT) return false;
    const int64_t remaining = vhcore::get_remaining_size(stream);
    if (remaining >= 0 && count > static_cast<uint64_t>(remaining / NAME_ENTRY_BYTES)) return false;
    if (list.entries.size() < count) list.entries.reserve(count);
    for (uint32_t position = 0; position < count; ++position) {
        int16_t local_region = -1;
        int32_t stored_id = -1;
        int16_t nation = -1;
        int16_t frequency = 0;
        uint8_t flags = 0;
        int8_t group = -1;
        vhcore::read_int16(stream, local_region);
        vhcore::read_int32(stream, stored_id);
        vhcore::read_int16(stream, nation);
        vhcore::read_int16(stream, frequency);
        vhcore::read_uint8(stream, flags);
        if (vhcore::read_int8(stream, group) != vhcore::STREAM_STATUS_GOOD || stored_id < 0) return false;
        PERSON_NAME* entry = allocate_record<PERSON_NAME>();
        entry->position = static_cast<int32_t>(position);
        entry->nation_position = nation;
        entry->local_region_position = local_region;
        entry->frequency = frequency;
        entry->flags = flags;
        entry->name_group = group;
        if (list.entries.size() <= position) list.entries.resize(static_cast<size_t>(position) + 1, nullptr);
        if (PERSON_NAME* old = list.entries[position]) {
            old->text.clear();
            free_to_pool(old);
        }
        list.entries[position] = entry;
    }
    list.count = static_cast<int32_t>(list.entries.size());
    return true;
}

bool write_person_name_list(const PERSON_NAME_LIST& list, vhcore::OUTPUT_STREAM& stream) {
    vhcore::write_uint32(stream, static_cast<uint32_t>(list.entries.size()));
    for (size_t position = 0; position < list.entries.size(); ++position) {
        const PERSON_NAME* entry = list.entries[position];
        if (!entry) return false;
        vhcore::write_int16(stream, entry->local_region_position);
        vhcore::write_int32(stream, static_cast<int32_t>(position));
        vhcore::write_int16(stream, static_cast<int16_t>(entry->nation_position));
        vhcore::write_int16(stream, entry->frequency);
        vhcore::write_uint8(stream, entry->flags);
        vhcore::write_int8(stream, entry->name_group);
    }
    return stream.is_good();
}

bool read_non_player_bans(DATABASE& database, vhcore::INPUT_STREAM& stream) {
    uint32_t count = 0;
    if (vhcore::read_uint32(stream, count) != vhcore::STREAM_STATUS_GOOD) return false;
    if (count == 0) return true;
    // A ban's scope has the stream form of the discipline records, which
    // do not read themselves yet.
    DATABASE_LOG("non-player bans: ", count, " bans cannot be read yet");
    (void)database;
    return false;
}

bool load_extractor_base_tables(DATABASE& database, FILE_ITEM& folder, bool count_only, uint16_t* step_counter,
                                const PROGRESS_FUNCTION& progress) {
    database.saved_game_flags = 0;
    if (count_only) {
        if (step_counter) *step_counter = static_cast<uint16_t>(*step_counter + BASE_TABLE_LOAD_STEPS);
        return true;
    }
    database.reset();
    database.database_folder = vhcore::FILE_ITEM_REFERENCE(&folder);
    database.game_mode = 1;
    const vhapplication::ARCHIVE_ITEM_REFERENCE archive_reference = open_extractor_archive(database, &folder);
    if (!archive_reference) return false;
    FILE_ITEM& archive = *archive_reference;

    const vhcore::INPUT_STREAM_REFERENCE simple_vars = open_dat_entry(archive, STRING("simple_vars"));
    if (!simple_vars || !read_simple_vars(database, *simple_vars, true)) return false;
    if (const vhcore::FILE_ITEM_REFERENCE parent = folder.get_parent()) {
        const STRING parent_name = parent->get_name();
        if (parent_name != database.database_version_text && database.database_version_text == "2200" &&
            parent_name == "2201")
            database.database_version_text = STRING("2201");
    }
    database.applied_change_count = 0;
    call(progress);

    if (!load_type(database, archive, RECORD_TYPE_CITY)) return false;
    if (host().is_cvc_or_cvm_database() && present_records(*database.get_table(RECORD_TYPE_CITY)) > EDITION_CITY_LIMIT)
        return false;
    call(progress);
    if (!load_type(database, archive, RECORD_TYPE_CLUB)) return false;
    call(progress);
    if (!load_types(database, archive, {RECORD_TYPE_COMP, RECORD_TYPE_CONTINENT, RECORD_TYPE_CURRENCY, RECORD_TYPE_LANGUAGE}))
        return false;
    call(progress);
    if (!load_type(database, archive, RECORD_TYPE_NATION)) return false;
    for (size_t kind = 0; kind < database.person_name_lists.size(); ++kind) {
        const STRING name = STRING("name_table_").concatenate(STRING::from_int32(static_cast<int32_t>(kind)));
        const vhcore::INPUT_STREAM_REFERENCE stream = open_dat_entry(archive, name);
        if (!stream || !read_person_name_list(database.person_name_lists[kind], *stream)) {
            DATABASE_LOG("extractor load: ", name.c_str(), " is missing or does not read");
            return false;
        }
    }
    if (!load_types(database, archive, {RECORD_TYPE_REGION, RECORD_TYPE_LOCAL_REGION})) return false;
    call(progress);
    if (!load_types(database, archive,
                    {RECORD_TYPE_STADIUM, RECORD_TYPE_STADIUM_CHANGE, RECORD_TYPE_AGREEMENT, RECORD_TYPE_STAGE_NAME,
                     RECORD_TYPE_TEAM, RECORD_TYPE_WEATHER}))
        return false;
    call(progress);
    if (!load_types(database, archive,
                    {RECORD_TYPE_COMP_HISTORY, RECORD_TYPE_STARTING_LOAN, RECORD_TYPE_STARTING_FUTURE_TRANSFER}))
        return false;
    DATABASE_TABLE_BASE* players = database.get_actual_player_table();
    if (!players || !load_table_file(*players, archive, database)) {
        DATABASE_LOG("extractor load: the player table is missing or does not read");
        return false;
    }
    call(progress);

    if (!load_link_list_file(database.common_name_links, archive, "common_name_links", &read_common_name_link_list))
        return false;
    call(progress);
    if (!load_link_list_file(database.club_links, archive, "club_links", &read_club_links)) return false;
    const vhcore::INPUT_STREAM_REFERENCE bans = open_dat_entry(archive, STRING("non_player_bans"));
    if (!bans || !read_non_player_bans(database, *bans)) return false;
    if (!load_link_list_file(database.potential_targets, archive, "potential_targets", &read_potential_targets))
        return false;
    if (!load_link_list_file(database.manager_player_preferences, archive, "manager_player_preferences",
                             &read_manager_player_preferences))
        return false;

    // The attribute weights per position, when the data carries them.
    if (const vhcore::INPUT_STREAM_REFERENCE weightings = open_dat_entry(archive, STRING("position_weightings"))) {
        vhmatchshared::position_weightings().clear();
        if (!vhmatchshared::position_weightings().read_position_weightings(*weightings)) {
            DATABASE_LOG("extractor load: position_weightings does not read");
            return false;
        }
    }

    database.resolve_all_references(0);
    create_league_body_clubs(database);
    load_change_files(database, &folder, ddt_extension(), false, false);
    database.build_cities_by_nation();
    return true;
}

bool load_extractor_start_data(DATABASE& database, FILE_ITEM& folder, bool load_start_history) {
    const vhapplication::ARCHIVE_ITEM_REFERENCE archive_reference = open_start_data_archive(database, folder);
    if (!archive_reference) return false;
    FILE_ITEM& archive = *archive_reference;

    if (!load_type(database, archive, RECORD_TYPE_AWARD)) return false;
    DATABASE_TABLE<AWARD>* awards = database.typed_table<AWARD>(RECORD_TYPE_AWARD);
    for (AWARD* award : awards->records()) {
        if (!award) continue;
        const uint8_t status = awards->state;
        database.resolve_continent_pointer(award->continent, status);
        database.resolve_nation_pointer(award->nation, status);
        database.resolve_comp_pointer(award->comp, status);
        if (award->comp.get() && award->comp.get()->unique_id == AWARD_BRACKET_COMP) {
            award->bracket = 6;
            if (award->rating == 8) award->rating = 7;
        }
    }
    awards->state = database.get_load_resolve_flags();

    if (!load_type(database, archive, RECORD_TYPE_MEDIA_SOURCE)) return false;
    DATABASE_TABLE_BASE* media = database.get_table(RECORD_TYPE_MEDIA_SOURCE);
    for (uint64_t slot = 0; slot < media->get_count(); ++slot)
        if (DATABASE_RECORD* source = media->get_record(static_cast<int32_t>(slot)))
            source->resolve_record_references(database, true, media->state);
    media->state = database.get_load_resolve_flags();

    if (!load_with_status(database, archive, RECORD_TYPE_PLAYER_TYPE)) return false;
    if (!load_with_status(database, archive, RECORD_TYPE_INJURY)) return false;
    if (!load_with_step(database, archive, RECORD_TYPE_DERBY, &resolve_derbies)) return false;
    if (!load_with_step(database, archive, RECORD_TYPE_STARTING_CLUB_DEBT, &resolve_start_club_debts)) return false;
    if (load_start_history) {
        if (!load_with_step(database, archive, RECORD_TYPE_STARTING_AWARD_HISTORY, &resolve_start_award_history) ||
            !load_with_step(database, archive, RECORD_TYPE_STARTING_INJURY, &resolve_start_injuries) ||
            !load_with_step(database, archive, RECORD_TYPE_STARTING_MANAGER_HOF, &resolve_start_manager_hof) ||
            !load_with_step(database, archive, RECORD_TYPE_STARTING_BAN, &resolve_start_person_refs) ||
            !load_with_status(database, archive, RECORD_TYPE_STARTING_RETIREMENT) ||
            !load_with_status(database, archive, RECORD_TYPE_STARTING_WEEKLY_WAGE_CONTRIBUTION) ||
            !load_with_status(database, archive, RECORD_TYPE_STARTING_PERSON_HISTORY) ||
            !load_with_step(database, archive, RECORD_TYPE_STARTING_PLAYER_HAPPINESS, &resolve_start_player_happiness) ||
            !load_with_step(database, archive, RECORD_TYPE_STARTING_CLUB_STAFF_JOB_STATUS,
                            &resolve_start_club_staff_job_status) ||
            !load_with_status(database, archive, RECORD_TYPE_STARTING_MONTHLY_INSTALLMENT) ||
            !load_with_status(database, archive, RECORD_TYPE_STARTING_DRAFT_TRANSFER))
            return false;
    }
    for (const int32_t type : {RECORD_TYPE_STARTING_NEWGEN_PARAMETER, RECORD_TYPE_STARTING_NEWGEN_PARAMETER_2,
                               RECORD_TYPE_STARTING_NEWGEN_PARAMETER_3, RECORD_TYPE_STARTING_NEWGEN_PARAMETER_4,
                               RECORD_TYPE_STARTING_CLUB_TRANSFER_PREFERENCE})
        if (!load_with_status(database, archive, type)) return false;
    if (!load_with_step(database, archive, RECORD_TYPE_STARTING_CONFIDENCE, &resolve_start_person_refs) ||
        !load_with_step(database, archive, RECORD_TYPE_STARTING_AVERAGE_POINTS, &resolve_start_average_points))
        return false;
    for (const int32_t type : {RECORD_TYPE_STARTING_RECORD, RECORD_TYPE_STARTING_RECORD_SECOND,
                               RECORD_TYPE_STARTING_MLS_TRADED_SLOT, RECORD_TYPE_STARTING_MLS_GENERAL_ALLOCATION_MONEY,
                               RECORD_TYPE_STARTING_MLS_TARGETED_ALLOCATION_MONEY})
        if (!load_with_status(database, archive, type)) return false;
    if (!load_with_step(database, archive, RECORD_TYPE_STARTING_RESERVE_TEAM, &resolve_start_reserve_teams) ||
        !load_with_status(database, archive, RECORD_TYPE_STARTING_SERIE_A_FREED_NON_EU_SLOT) ||
        !load_with_status(database, archive, RECORD_TYPE_STARTING_SERIE_A_NON_EU_SLOTS_NUMBER) ||
        !load_with_step(database, archive, RECORD_TYPE_STARTING_MEDIA_EXPECTATIONS, &resolve_start_media_expectations) ||
        !load_with_step(database, archive, RECORD_TYPE_STARTING_VISION_OBJECTIVE, &resolve_start_vision_objectives))
        return false;
    if (!load_with_step(database, archive, RECORD_TYPE_STARTING_TEAM_CUP_HISTORY, &resolve_start_team_cup_history) ||
        !load_with_step(database, archive, RECORD_TYPE_STARTING_TEAM_LEAGUE_HISTORY, &resolve_start_team_league_history))
        return false;
    // Sorted once they are read (and their teams are records).
    sort_start_team_histories(database);
    for (const int32_t type : {RECORD_TYPE_CLUB, RECORD_TYPE_NATION, RECORD_TYPE_TEAM}) {
        DATABASE_TABLE_BASE* table = database.get_table(static_cast<uint32_t>(type));
        if (!table || !load_in_game_data_file(*table, archive)) {
            DATABASE_LOG("extractor load: the in-game data of table ", type, " is missing or does not read");
            return false;
        }
    }
    give_league_bodies_nation_kits(database);
    database.loaded_data_version = CURRENT_DATA_VERSION;
    set_database_language_from_symbol(database, current_language_symbol(), nullptr, {}, false, true, true, 18);
    database.resolve_in_game_references(0);
    replay_deferred_changes(database);
    replay_deferred_edt_lines(database);
    return true;
}

bool load_basic_people(DATABASE& database, FILE_ITEM& folder, bool count_only, uint16_t* step_counter,
                       const PROGRESS_FUNCTION& progress, DATABASE_TABLE_BASE* table) {
    DATABASE_TABLE_BASE* persons = table ? table : database.get_table(RECORD_TYPE_PERSON);
    if (!persons) return false;
    persons->reset();
    if (!count_only) {
        vhcore::DATA_FILE_HEADER header;
        vhcore::default_data_file_header(header);
        const vhcore::INPUT_STREAM_REFERENCE file = vhcore::open_data_file_for_reading(
            header, &folder, STRING("basic_people_db"), vhcore::SYMBOL::intern(".dat"), 0);
        if (!file) {
            show_database_load_error();
            return false;
        }
        database.loaded_data_version = header.version;
        const vhcore::INPUT_STREAM_REFERENCE raw = header.version < ZSTD_PEOPLE_DATA_VERSION
                                                       ? vhcompression::make_zip_uncompression_stream(file)
                                                       : vhcompression::make_zstd_uncompression_stream(file);
        const vhcore::INPUT_STREAM_REFERENCE stream(new vhcore::BUFFERED_INPUT_STREAM(raw, PEOPLE_BUFFER_SIZE));
        const uint8_t before = persons->state;
        if (!read_table_block(*persons, *stream, database, true)) return false;
        const uint8_t read = persons->get_flags();
        const uint8_t status = before == RESOLVE_PERSONS_ONLY
                                   ? static_cast<uint8_t>((before | read) & ~RESOLVED_KIND_PERSON)
                                   : static_cast<uint8_t>(before | read);
        persons->state = status;
        for (uint64_t slot = 0; slot < persons->get_count(); ++slot)
            if (DATABASE_RECORD* person = persons->get_record(static_cast<int32_t>(slot)))
                person->resolve_record_references(database, true, status);
        persons->state = database.get_load_resolve_flags();
        if (persons == database.get_table(RECORD_TYPE_PERSON))
            database.extracted_person_count = static_cast<int32_t>(persons->get_count());
    }
    if (step_counter) ++*step_counter;
    call(progress);
    return true;
}

bool load_extractor_database(DATABASE& database, FILE_ITEM& folder, bool load_archives,
                             const PROGRESS_FUNCTION& progress) {
    uint16_t steps = 30;
    load_extractor_base_tables(database, folder, true, &steps, progress);
    if (!load_extractor_base_tables(database, folder, false, &steps, progress)) return false;
    get_database_preferences_folder(&folder, database.database_preferences_folder);
    // Renamed persons move their birthdays by the load's own draws.
    seed_change_file_random(CHANGE_FILE_RANDOM_SEED);
    load_change_files(database, &folder, edt_extension(), false, false);
    if (!load_basic_people(database, folder, false, &steps, progress)) return false;
    const vhcore::SYMBOL language = current_language_symbol();
    set_database_language_from_symbol(database, language, &folder, progress, false, true, true, 18);
    if (!load_extractor_start_data(database, folder, true)) return false;
    database.resolve_all_references(0);
    apply_post_load_fixes(database, load_archives);
    set_database_language_from_symbol(database, language, &folder, progress, false, true, false, 18);
    log_postponed_change_lines(database);
    return true;
}

const char* record_type_name(int32_t record_type) {
    switch (record_type) {
        case 0: return "AWARD";
        case 1: return "PERSON";
        case 2: return "CITY";
        case 3: return "CLUB";
        case 5: return "CONTINENT";
        case 6: return "INJURY";
        case 7: return "MEDIA_SOURCE";
        case 8: return "LANGUAGE";
        case 9: return "NATION";
        case 12: return "STARTING_AWARD_HISTORY";
        case 14: return "PLAYING_HISTORY";
        case 18: return "DERBY";
        case 19: return "REGION";
        case 21: return "STADIUM";
        case 22: return "STADIUM_CHANGE";
        case 23: return "STAGE_NAME";
        case 24: return "TEAM";
        case 25: return "COMP";
        case 26: return "COMP_HISTORY";
        case 27: return "WEATHER";
        case 28: return "REMOVED_RECORD";
        case 29: return "STARTING_LOAN";
        case 30: return "STARTING_INJURY";
        case 31: return "STARTING_CONFIDENCE";
        case 32: return "STARTING_FUTURE_TRANSFER";
        case 33: return "STARTING_CLUB_DEBT";
        case 34: return "STARTING_TEAM_CUP_HISTORY";
        case 35: return "PLAYER_TYPE";
        case 36: return "STARTING_MANAGER_HOF";
        case 37: return "STARTING_TEAM_LEAGUE_HISTORY";
        case 38: return "STARTING_BAN";
        case 39: return "STARTING_AVERAGE_POINTS";
        case 41: return "CURRENCY";
        case 42: return "STARTING_RETIREMENT";
        case 43: return "STARTING_MONTHLY_INSTALLMENT";
        case 44: return "NON_PLAYING_HISTORY";
        case 45: return "STARTING_RECORD";
        case 46: return "STARTING_DRAFT_TRANSFER";
        case 47: return "LOCAL_REGION";
        case 48: return "STARTING_RECORD_SECOND";
        case 49: return "STARTING_PERSON_HISTORY";
        case 50: return "STARTING_MLS_TRADED_SLOT";
        case 51: return "STARTING_MLS_GENERAL_ALLOCATION_MONEY";
        case 52: return "STARTING_PLAYER_HAPPINESS";
        case 54: return "GAME_DATABASE_RECORD";
        case 55: return "APP_DATABASE_RECORD";
        case 56: return "AGREEMENT";
        case 57: return "FIXTURE_NAME";
        case 58: return "STARTING_WEEKLY_WAGE_CONTRIBUTION";
        case 59: return "STARTING_MEDIA_EXPECTATIONS";
        case 60: return "STARTING_MLS_TARGETED_ALLOCATION_MONEY";
        case 61: return "STARTING_SERIE_A_FREED_NON_EU_SLOT";
        case 62: return "STARTING_RESERVE_TEAM";
        case 63: return "STARTING_SERIE_A_NON_EU_SLOTS_NUMBER";
        case 64: return "STARTING_CLUB_STAFF_JOB_STATUS";
        case 65: return "STARTING_NEWGEN_PARAMETER";
        case 66: return "STARTING_CLUB_TRANSFER_PREFERENCE";
        case 67: return "STARTING_NEWGEN_PARAMETER_2";
        case 68: return "STARTING_NEWGEN_PARAMETER_3";
        case 69: return "STARTING_NEWGEN_PARAMETER_4";
        case 70: return "STARTING_VISION_OBJECTIVE";
        default: return "UNKNOWN";
    }
}

}  // namespace db
