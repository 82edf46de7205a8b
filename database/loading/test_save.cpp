#include "database/loading/test_save.h"

#include <array>

#include "database/database/link_lists.h"
#include "database/host/database_host.h"
#include "database/loading/extractor_load.h"
#include "database/loading/simple_vars.h"
#include "database/loading/table_blocks.h"
#include "database/records/blocked_names.h"
#include "database/records/database_log.h"
#include "generic/files/data_file_streams.h"
#include "generic/files/file_manager.h"
#include "generic/object/typed_stream.h"
#include "generic/streams/stream_reading.h"
#include "generic/streams/stream_values.h"

namespace db {

namespace {

using vhcore::INPUT_STREAM;
using vhcore::OUTPUT_STREAM;
using vhcore::STRING;

constexpr uint16_t OLDEST_SAVE_DATA_VERSION = 3036;
constexpr uint32_t TEXT_LIST_LIMIT = 134217728;

constexpr std::array<int32_t, 2> STAGE_2_TABLES = {RECORD_TYPE_AWARD, RECORD_TYPE_CITY};
constexpr std::array<int32_t, 6> STAGE_4_TABLES = {RECORD_TYPE_COMP,   RECORD_TYPE_CONTINENT,    RECORD_TYPE_CURRENCY,
                                                   RECORD_TYPE_INJURY, RECORD_TYPE_MEDIA_SOURCE, RECORD_TYPE_LANGUAGE};
constexpr std::array<int32_t, 2> STAGE_5_TABLES = {RECORD_TYPE_REGION, RECORD_TYPE_LOCAL_REGION};
constexpr std::array<int32_t, 8> STAGE_6_TABLES = {RECORD_TYPE_STADIUM,   RECORD_TYPE_STADIUM_CHANGE,
                                                   RECORD_TYPE_STAGE_NAME, RECORD_TYPE_TEAM,
                                                   RECORD_TYPE_WEATHER,   RECORD_TYPE_PLAYER_TYPE,
                                                   RECORD_TYPE_DERBY,     RECORD_TYPE_AGREEMENT};
constexpr std::array<int32_t, 3> IN_GAME_TABLES = {RECORD_TYPE_TEAM, RECORD_TYPE_CLUB, RECORD_TYPE_NATION};
constexpr std::array<int32_t, 5> START_TABLES_1 = {29, 30, 31, 32, 33};
constexpr std::array<int32_t, 4> START_TABLES_2 = {36, 34, 37, 38};
// Item 15 of the layout; the actual-player table by its slot.
constexpr std::array<int32_t, 18> START_TABLES_3 = {39, 42, ACTUAL_PLAYER_TABLE_SLOT, 43, 58, 45, 46, 48, 49,
                                                    50, 51, 60, 61, 63, 52, 59, 70, RECORD_TYPE_FIXTURE_NAME};

DATABASE_TABLE_BASE* table_of(const DATABASE& database, int32_t slot) {
    return slot == ACTUAL_PLAYER_TABLE_SLOT ? database.get_actual_player_table()
                                            : database.get_table(static_cast<uint32_t>(slot));
}

template <size_t N>
bool read_blocks(DATABASE& database, INPUT_STREAM& stream, const std::array<int32_t, N>& slots) {
    for (const int32_t slot : slots) {
        DATABASE_TABLE_BASE* table = table_of(database, slot);
        if (!table || !read_table_block(*table, stream, database, true)) {
            DATABASE_LOG("test save: the block of table ", slot, " does not read");
            return false;
        }
    }
    return true;
}

template <size_t N>
bool write_blocks(const DATABASE& database, OUTPUT_STREAM& stream, const std::array<int32_t, N>& slots) {
    for (const int32_t slot : slots) {
        const DATABASE_TABLE_BASE* table = table_of(database, slot);
        if (!table || !write_table_block(*table, stream)) return false;
    }
    return true;
}

template <class READ>
bool read_strings(INPUT_STREAM& stream, READ read) {
    uint32_t count = 0;
    if (vhcore::read_uint32(stream, count) != vhcore::STREAM_STATUS_GOOD || count >= TEXT_LIST_LIMIT) return false;
    for (uint32_t n = 0; n < count; ++n)
        if (!read()) return false;
    return true;
}

bool read_text(INPUT_STREAM& stream, STRING& text) {
    return vhcore::read_string(stream, text) == vhcore::STREAM_STATUS_GOOD;
}

bool read_lists(DATABASE& database, INPUT_STREAM& stream) {
    if (!database.read_common_name_links(stream) || !read_potential_targets(database.potential_targets, stream) ||
        !read_manager_player_preferences(database.manager_player_preferences, stream) ||
        !read_club_links(database.club_links, stream) || !read_non_player_bans(database, stream))
        return false;
    if (vhcore::read_int32(stream, database.play_competition_id) != vhcore::STREAM_STATUS_GOOD ||
        vhcore::read_int32(stream, database.default_manager_team_id) != vhcore::STREAM_STATUS_GOOD)
        return false;
    uint32_t changes = 0;
    if (vhcore::read_uint32(stream, changes) != vhcore::STREAM_STATUS_GOOD) return false;
    for (uint32_t n = 0; n < changes; ++n) {
        vhcore::TYPED_VALUE value;
        if (vhcore::read_typed_value(stream, value) != vhcore::STREAM_STATUS_GOOD) return false;
        database.client_changes.push_back_moved(std::move(value));
    }
    // The blocked name pairs, free texts and swear words.
    if (read_blocked_names(stream, database.blocked_names) != vhcore::STREAM_STATUS_GOOD) return false;
    if (!read_strings(stream, [&] {
            STRING text;
            if (!read_text(stream, text)) return false;
            database.text_list.push_back(std::move(text));
            return true;
        }))
        return false;
    return read_swear_words(stream, database.swear_words) == vhcore::STREAM_STATUS_GOOD;
}

// The working copies of both kinds, rebuilt from the save.
bool load_saved_histories(DATABASE& database, vhcore::FILE_ITEM& archive) {
    vhcore::FILE_ITEM_REFERENCE temporary;
    if (const vhcore::FILE_MANAGER* manager = vhcore::FILE_MANAGER::get_instance_pointer())
        temporary = manager->get_special_item(vhcore::SYMBOL::intern("temporary_application"));
    const vhcore::SYMBOL working = vhcore::SYMBOL::intern(".cmt");
    const vhcore::SYMBOL dat = vhcore::SYMBOL::intern(".dat");
    database.playing_history_working_copy = std::make_unique<HISTORY_WORKING_LISTS<PLAYING_HISTORY>>(
        temporary, STRING("pl_hist"), working, PLAYING_HISTORY::ENTRY_SIZE);
    database.playing_history_working_copy->list->remove_files();
    if (!database.playing_history_working_copy->load(&archive, dat)) return false;
    database.non_playing_history_working_copy = std::make_unique<HISTORY_WORKING_LISTS<NON_PLAYING_HISTORY>>(
        temporary, STRING("non_pl_hist"), working, NON_PLAYING_HISTORY::ENTRY_SIZE);
    database.non_playing_history_working_copy->list->remove_files();
    return database.non_playing_history_working_copy->load(&archive, dat);
}

}  // namespace

uint32_t database_version_number(const STRING& text) {
    const std::string_view view = text.view();
    uint32_t value = 0;
    if (view.size() > 2 && view[0] == '0' && (view[1] == 'x' || view[1] == 'X')) {
        for (const char c : view.substr(2)) {
            const int digit = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            if (digit < 0) break;
            value = value * 16 + static_cast<uint32_t>(digit);
        }
        return value;
    }
    for (const char c : view) {
        if (c < '0' || c > '9') break;
        value = value * 10 + static_cast<uint32_t>(c - '0');
    }
    return value;
}

bool read_person_name_list_extra(PERSON_NAME_LIST& list, INPUT_STREAM& stream) {
    (void)list;
    uint32_t count = 0;
    if (vhcore::read_uint32(stream, count) != vhcore::STREAM_STATUS_GOOD) return false;
    if (count == 0) return true;
    DATABASE_LOG("person names: ", count, " entries of extra data cannot be read yet");
    return false;
}

bool write_person_name_list_extra(const PERSON_NAME_LIST& list, OUTPUT_STREAM& stream) {
    (void)list;
    return vhcore::write_uint32(stream, 0) == vhcore::STREAM_STATUS_GOOD;
}

bool load_game_db(DATABASE& database, vhcore::FILE_ITEM& archive, bool load_index_files, bool count_only,
                  uint16_t* step_counter, const PROGRESS_FUNCTION& progress) {
    const auto stage_done = [&] {
        if (progress) progress();
        if (step_counter) ++*step_counter;
    };
    if (count_only) {
        database.load_state_byte = 1;
        if (step_counter) *step_counter = static_cast<uint16_t>(*step_counter + TEST_SAVE_STAGES);
        return true;
    }

    // Stage 1: header, simple variables, saved-game flags.
    database.reset();
    database.basic_person_mode = 0;
    database.game_mode = 1;
    vhcore::DATA_FILE_HEADER header;
    vhcore::default_data_file_header(header);
    vhcore::INPUT_STREAM_REFERENCE file =
        vhcore::open_data_file_for_reading(header, &archive, STRING("game_db"), vhcore::SYMBOL::intern(".dat"), 0);
    if (!file) {
        show_database_load_error();
        return false;
    }
    database.loaded_data_version = header.version;
    if (header.version < OLDEST_SAVE_DATA_VERSION || header.version > CURRENT_DATA_VERSION) return false;
    INPUT_STREAM& stream = *file;
    if (!read_simple_vars(database, stream, database.game_mode != 0)) return false;
    uint8_t flags = 0;
    if (vhcore::read_uint8(stream, flags) != vhcore::STREAM_STATUS_GOOD) return false;
    database.saved_game_flags = flags;
    if (progress) progress();
    database.load_state_byte = 1;
    if (step_counter) ++*step_counter;

    // Stages 2-5: the tables before the nation, the nation, the name lists.
    if (!read_blocks(database, stream, STAGE_2_TABLES)) return false;
    stage_done();
    if (!read_blocks(database, stream, std::array<int32_t, 1>{RECORD_TYPE_CLUB})) return false;
    stage_done();
    if (!read_blocks(database, stream, STAGE_4_TABLES)) return false;
    stage_done();
    if (!read_blocks(database, stream, std::array<int32_t, 1>{RECORD_TYPE_NATION})) return false;
    for (PERSON_NAME_LIST& list : database.person_name_lists)
        if (!read_person_name_list(list, stream)) return false;
    if (!read_blocks(database, stream, STAGE_5_TABLES)) return false;
    stage_done();

    // Stage 6: the remaining base tables, the in-game data, the names' extra data.
    if (!read_blocks(database, stream, STAGE_6_TABLES)) return false;
    for (const int32_t type : IN_GAME_TABLES)
        if (!read_in_game_data_block(*database.get_table(static_cast<uint32_t>(type)), stream, true)) return false;
    for (PERSON_NAME_LIST& list : database.person_name_lists)
        if (!read_person_name_list_extra(list, stream)) return false;
    stage_done();

    // Stage 7: persons and competition history.
    if (!read_blocks(database, stream, std::array<int32_t, 1>{RECORD_TYPE_PERSON})) return false;
    database.reserve_person_slots();
    database.load_state_byte = 0;
    if (!read_blocks(database, stream, std::array<int32_t, 1>{RECORD_TYPE_COMP_HISTORY})) return false;
    stage_done();

    // Stage 8: start data and the saved history index lists.
    if (!read_blocks(database, stream, START_TABLES_1)) return false;
    if (progress) progress();
    if (!read_blocks(database, stream, START_TABLES_2)) return false;
    if (progress) progress();
    if (database.loaded_data_version <= OLD_AVERAGE_POINTS_DATA_VERSION) {
        DATABASE_TABLE_BASE& points = *database.get_table(RECORD_TYPE_STARTING_AVERAGE_POINTS);
        if (!read_table_block(points, stream, database, true) || points.get_count() != 0) {
            DATABASE_LOG("test save: the old average-points block is not empty");
            return false;
        }
    }
    if (!read_blocks(database, stream, START_TABLES_3)) return false;
    if (!read_playing_history_index_list(database, stream,
                                         database.history_index_pairs[SAVED_PLAYING_HISTORY_PAIRS], true, true) ||
        !read_non_playing_history_index_list(database, stream,
                                             database.history_index_pairs[SAVED_NON_PLAYING_HISTORY_PAIRS], true,
                                             true) ||
        !stream.is_good())
        return false;
    stage_done();

    // Stage 9: the database folder's history index files (databases 2300-2399).
    const uint32_t number = database_version_number(database.database_version_text);
    vhcore::FILE_ITEM_REFERENCE folder;
    if (const vhcore::FILE_MANAGER* manager = vhcore::FILE_MANAGER::get_instance_pointer())
        folder = manager->get_special_item(vhcore::SYMBOL::intern("database_folder"));
    database.database_folder = folder;
    if (number >= 2300 && number <= 2399 && load_index_files && folder) {
        if (!database.read_playing_history_index_file(folder.get(), true) ||
            !database.read_non_playing_history_index_file(folder.get(), true))
            return false;
    }
    stage_done();

    // Stage 10: the lists.
    const bool lists = read_lists(database, stream);
    file.reset();
    if (!lists) return false;
    stage_done();

    // Stage 11: references.
    database.resolve_all_references(0);
    database.resolve_in_game_references(0);
    stage_done();

    // Finishing.
    database.build_person_role_lists();
    database.build_cities_by_nation();
    database.build_person_name_ranges();
    if (!load_saved_histories(database, archive)) return false;
    if (!host().is_touch_edition_test_mode()) {
        const DATABASE_TABLE_BASE* comps = database.get_table(RECORD_TYPE_COMP);
        database.loaded_comp_count = comps ? static_cast<int64_t>(comps->get_count()) : 0;
    }
    database.apply_test_save_fixes();
    database.loaded_data_version = CURRENT_DATA_VERSION;
    return true;
}

bool write_game_db(const DATABASE& database, vhcore::FILE_ITEM& folder, uint16_t version,
                   const DATABASE_TABLE_BASE* old_average_points) {
    const vhcore::OUTPUT_STREAM_REFERENCE file = vhcore::create_data_file_for_writing(
        &folder, STRING("game_db"), vhcore::SYMBOL::intern(".dat"), version, vhcore::OPEN_MODE_REPLACE);
    if (!file) return false;
    OUTPUT_STREAM& out = *file;
    if (!write_simple_vars(database, out, true)) return false;
    vhcore::write_uint8(out, static_cast<uint8_t>(database.saved_game_flags));
    if (!write_blocks(database, out, STAGE_2_TABLES) ||
        !write_blocks(database, out, std::array<int32_t, 1>{RECORD_TYPE_CLUB}) ||
        !write_blocks(database, out, STAGE_4_TABLES) ||
        !write_blocks(database, out, std::array<int32_t, 1>{RECORD_TYPE_NATION}))
        return false;
    for (const PERSON_NAME_LIST& list : database.person_name_lists)
        if (!write_person_name_list(list, out)) return false;
    if (!write_blocks(database, out, STAGE_5_TABLES) || !write_blocks(database, out, STAGE_6_TABLES)) return false;
    for (const int32_t type : IN_GAME_TABLES)
        if (!write_in_game_data_block(*database.get_table(static_cast<uint32_t>(type)), out)) return false;
    for (const PERSON_NAME_LIST& list : database.person_name_lists)
        if (!write_person_name_list_extra(list, out)) return false;
    if (!write_blocks(database, out, std::array<int32_t, 1>{RECORD_TYPE_PERSON}) ||
        !write_blocks(database, out, std::array<int32_t, 1>{RECORD_TYPE_COMP_HISTORY}) ||
        !write_blocks(database, out, START_TABLES_1) || !write_blocks(database, out, START_TABLES_2))
        return false;
    if (version <= OLD_AVERAGE_POINTS_DATA_VERSION) {
        const DATABASE_TABLE<STARTING_AVERAGE_POINTS> empty(RECORD_TYPE_STARTING_AVERAGE_POINTS);
        if (!write_table_block(old_average_points ? *old_average_points : empty, out)) return false;
    }
    if (!write_blocks(database, out, START_TABLES_3) ||
        !write_history_index_list(out, database.history_index_pairs[SAVED_PLAYING_HISTORY_PAIRS]) ||
        !write_history_index_list(out, database.history_index_pairs[SAVED_NON_PLAYING_HISTORY_PAIRS]) ||
        !write_common_name_link_list(database.common_name_links, out) ||
        !write_potential_targets(database.potential_targets, out) ||
        !write_manager_player_preferences(database.manager_player_preferences, out) ||
        !write_club_links(database.club_links, out))
        return false;
    vhcore::write_uint32(out, 0);  // non-player bans
    vhcore::write_int32(out, database.play_competition_id);
    vhcore::write_int32(out, database.default_manager_team_id);
    vhcore::write_uint32(out, static_cast<uint32_t>(database.client_changes.size()));
    for (const vhcore::TYPED_VALUE* value : database.client_changes)
        if (value) vhcore::write_typed_value(out, *value);
    write_blocked_names(out, database.blocked_names);
    vhcore::write_uint32(out, static_cast<uint32_t>(database.text_list.size()));
    for (const STRING& text : database.text_list) vhcore::write_string(out, text);
    write_swear_words(out, database.swear_words);
    return out.flush() == 0 && out.is_good();
}

}  // namespace db
