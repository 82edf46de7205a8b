#include "database/sample_world/sample_world.h"

#include <cmath>
#include <string>
#include <string_view>

#include "database/loading/change_archives.h"
#include "database/loading/extractor_writer.h"
#include "database/loading/people_load.h"
#include "database/loading/test_save.h"
#include "database/match_shared/match_side_flags.h"
#include "database/match_shared/position_weightings.h"
#include "database/sample_world/world_languages.h"
#include "database/sample_world/world_records.h"
#include "generic/files/archive_item.h"
#include "generic/files/data_file_streams.h"
#include "generic/files/linked_list_file.h"
#include "generic/object/random_number_generator.h"
#include "generic/streams/text_encoding.h"
#include "generic/xml/record_xml_writer.h"

namespace db::sample {

using vhcore::FILE_ITEM;
using vhcore::RECORD;
using vhcore::STRING;
using vhcore::TYPED_LIST;
using vhcore::TYPED_VALUE;
using vhcore::make_four_char_code;

namespace {

constexpr int32_t FIRST_ID = 600000000;
constexpr int32_t IDS_PER_TYPE = 4000000;
constexpr uint8_t ENGLISH = 8;
constexpr int32_t GERMAN = 11;

// Words for the adjective lists; the world's names are made of syllables.
constexpr const char* POSITIVE_WORDS[] = {"steady", "bright", "bold", "calm"};
constexpr const char* NEGATIVE_WORDS[] = {"slow", "timid", "rash", "dull"};

void fill_simple_variables(WORLD& world) {
    DATABASE& database = world.database;
    const WORLD_SCALE& scale = world.options.scale;
    database.main_language_id = ENGLISH;
    database.database_revision = world.options.data_version;
    database.database_version_text = STRING("2400");
    database.playing_history_node_version = 3;
    database.non_playing_history_node_version = 3;
    database.database_date.set(1, 6, 2022, 0);
    database.last_ordb_submission = 0;
    set_game_start_year(2022);
    database.random_number = static_cast<int16_t>(world.random.next_below(10000));
    cvdate::VH_DATE today;
    today.set(1, 7, 2022, 0);
    set_current_game_date(today);
    database.applied_change_count = 0;
    database.extracted_person_count = static_cast<int32_t>(scale.persons);
    const bool populated = scale.nations > 0;
    database.position_attribute_table.clear();
    for (int entry = 0; populated && entry < 4; ++entry) {
        auto bytes = std::make_unique<std::array<uint8_t, 69>>();
        for (uint8_t& byte : *bytes) byte = static_cast<uint8_t>(world.random.next_below(21));
        database.position_attribute_table.push_back(std::move(bytes));
    }
    for (std::vector<int32_t>& table : database.person_level_tables)
        for (int32_t& value : table) value = populated ? static_cast<int32_t>(world.random.next_below(200)) : 0;
    for (auto& map : database.regeneration_template_maps) {
        map.clear();
        for (uint32_t key = 1; populated && key <= 3; ++key) {
            REGENERATION_TEMPLATE entry;
            entry.kind = static_cast<uint8_t>(key);
            for (int value = 0; value < 8; ++value)
                entry.values.push_back(static_cast<int32_t>(world.random.next_below(100)));
            map[key * 10] = std::move(entry);
        }
    }
    std::vector<uint8_t>& flags = vhmatchshared::match_side_flag_table();
    flags.assign(populated ? 65 : 0, 0);
    for (uint8_t& byte : flags) byte = static_cast<uint8_t>(world.random.next_below(16));
    database.staff_data_templates.assign(15, std::array<uint8_t, 51>{});
    for (auto& entry : database.staff_data_templates)
        for (uint8_t& byte : entry) byte = populated ? static_cast<uint8_t>(world.random.next_below(21)) : 0;
    database.positive_adjectives.clear();
    database.negative_adjectives.clear();
    if (populated) {
        for (const char* word : POSITIVE_WORDS) database.positive_adjectives.emplace_back(word);
        for (const char* word : NEGATIVE_WORDS) database.negative_adjectives.emplace_back(word);
    }
}

void fill_name_tables(WORLD& world) {
    DATABASE& database = world.database;
    for (uint8_t kind = 0; kind < database.person_name_lists.size(); ++kind) {
        PERSON_NAME_LIST& list = database.person_name_lists[kind];
        list.clear();
        for (uint32_t position = 0; position < world.options.scale.names_per_kind; ++position) {
            PERSON_NAME* entry = allocate_record<PERSON_NAME>();
            entry->position = static_cast<int32_t>(position);
            entry->nation_position = world.nations.empty() ? -1 : static_cast<int32_t>(position % world.nations.size());
            entry->frequency = static_cast<int16_t>(world.random.next_below(6));
            list.entries.push_back(entry);
        }
        list.count = static_cast<int32_t>(list.entries.size());
    }
}

// The database's own history lists (file mode, node version 3) with the
// people's listed histories, and the index file of their slots.
template <class T>
bool write_history_lists(FILE_ITEM& folder, const char* base_name, const char* index_name,
                         const std::vector<std::pair<int32_t, HISTORY_LIST<T>>>& lists) {
    const vhcore::SYMBOL dat = vhcore::SYMBOL::intern(".dat");
    // Nodes of an earlier world would stay linked from nothing.
    folder.remove_child_item(STRING(base_name).concatenate("_id"), dat, 0);
    folder.remove_child_item(STRING(base_name).concatenate("_dt"), dat, 0);
    HISTORY_ID_MAP pairs;
    {
        HISTORY_FILE_LLIST<T> file(vhcore::FILE_ITEM_REFERENCE(&folder), STRING(base_name), dat,
                                   CURRENT_HISTORY_NODE_VERSION, 0, T::ENTRY_SIZE);
        for (const auto& [person_id, entries] : lists) {
            int32_t slot = -1;
            file.add_nodes(slot, entries);
            if (slot < 0) return false;
            pairs.push_back(std::make_unique<HISTORY_ID_PAIR>(HISTORY_ID_PAIR{person_id, slot}));
        }
        // An empty list still has its two files.
        if (lists.empty()) {
            for (const char* suffix : {"_id", "_dt"}) {
                const uint16_t version = suffix[1] == 'i' ? vhcore::FILE_LLIST_INDEX_VERSION : CURRENT_HISTORY_NODE_VERSION;
                const vhcore::OUTPUT_STREAM_REFERENCE out = vhcore::create_data_file_for_writing(
                    &folder, STRING(base_name).concatenate(suffix), dat, version, vhcore::OPEN_MODE_REPLACE);
                if (!out || out->flush() != 0) return false;
            }
        }
    }
    sort_history_id_map(pairs);
    const vhcore::OUTPUT_STREAM_REFERENCE index =
        vhcore::create_data_file_for_writing(&folder, STRING(index_name), dat, 1, vhcore::OPEN_MODE_REPLACE);
    return index && write_history_index_list(*index, pairs) && index->flush() == 0;
}

// The save's single-file history of a kind: the listed histories in slots
// 0, 1, ..., and the saved index pairs naming those slots.
template <class T>
bool write_saved_history(vhcore::FILE_ITEM& archive, const char* base_name,
                         const std::vector<std::pair<int32_t, HISTORY_LIST<T>>>& lists, HISTORY_ID_MAP& pairs) {
    HISTORY_LIST_CACHE<T> store{STRING(base_name)};
    for (const auto& [person_id, entries] : lists) {
        auto copy = std::make_unique<HISTORY_LIST<T>>();
        append_copies(*copy, entries);
        const int32_t slot = static_cast<int32_t>(store.lists.size());
        store.set_list(std::move(copy), slot);
        pairs.push_back(std::make_unique<HISTORY_ID_PAIR>(HISTORY_ID_PAIR{person_id, slot}));
    }
    return store.save(&archive, vhcore::SYMBOL::intern(".dat"));
}

// "sample_test" ".sav": a test archive holding the world as a test save's
// "game_db" ".dat" and the listed histories as its single-file histories.
bool write_test_save(DATABASE& database, FILE_ITEM& folder, uint16_t version, const PEOPLE& people) {
    const vhapplication::ARCHIVE_ITEM_REFERENCE archive = vhapplication::ARCHIVE_ITEM::create_archive_file(
        &folder, STRING("sample_test"), vhcore::SYMBOL::intern(".sav"), vhapplication::ARCHIVE_METHOD_ZSTD, false,
        vhapplication::ARCHIVE_DEFAULT_QUALITY);
    if (!archive) return false;
    HISTORY_ID_MAP& playing = database.history_index_pairs[SAVED_PLAYING_HISTORY_PAIRS];
    HISTORY_ID_MAP& staff = database.history_index_pairs[SAVED_NON_PLAYING_HISTORY_PAIRS];
    const bool written = write_saved_history(*archive, "pl_hist", people.playing_lists, playing) &&
                         write_saved_history(*archive, "non_pl_hist", people.non_playing_lists, staff) &&
                         write_game_db(database, *archive, version);
    playing.clear();
    staff.clear();
    return archive->finish_archive() == 0 && written;
}

bool write_people(WORLD& world, FILE_ITEM& folder, uint16_t version) {
    // Histories name the world's clubs.
    if (const DATABASE_TABLE<CLUB>* clubs = world.database.club_table())
        for (CLUB* club : clubs->records())
            if (club) world.clubs.push_back(club);
    PEOPLE people;
    make_people(world, people);
    const bool saves = version >= WIDE_VALUES_DATA_VERSION;
    return write_people_database(folder, version, people.persons, &people.playing, &people.non_playing) &&
           write_history_lists<PLAYING_HISTORY>(folder, "pl_hist", "pl_hist_index", people.playing_lists) &&
           write_history_lists<NON_PLAYING_HISTORY>(folder, "non_pl_hist", "non_pl_hist_index",
                                                    people.non_playing_lists) &&
           (!saves || write_test_save(world.database, folder, version, people));
}


bool write_description(FILE_ITEM& folder, const WORLD_OPTIONS& options) {
    RECORD description;
    description.add_moved(make_four_char_code("name"), TYPED_VALUE(STRING("Sample world")));
    description.add_moved(make_four_char_code("desc"), TYPED_VALUE(STRING("A fictional world for trying the editor")));
    description.add_moved(make_four_char_code("vers"), TYPED_VALUE(options.version_text));
    description.add_moved(make_four_char_code("reqv"), TYPED_VALUE(options.required_version));
    description.add_moved(make_four_char_code("date"), TYPED_VALUE(STRING("01/06/2022")));
    return vhxml::write_record_to_file(description, &folder, folder.get_name(), vhcore::TEXT_ENCODING_UTF8);
}

bool write_text_file(FILE_ITEM& folder, const STRING& name, const char* extension, const std::string& text) {
    const vhcore::OUTPUT_STREAM_REFERENCE stream =
        folder.create_child_output_stream(name, vhcore::SYMBOL::intern(extension), vhcore::OPEN_MODE_REPLACE);
    if (!stream) return false;
    stream->write(text.data(), static_cast<int64_t>(text.size()));
    return stream->flush() == 0 && stream->is_good();
}

// An alternative name for each of the first cities.
std::vector<RECORD> city_name_changes(const DATABASE& database, const char* prefix, bool language_field) {
    std::vector<RECORD> changes;
    const DATABASE_TABLE_BASE* cities = database.get_table(RECORD_TYPE_CITY);
    for (uint64_t slot = 0; cities && slot < cities->get_count() && slot < 3; ++slot) {
        const DATABASE_RECORD* city = cities->get_record(static_cast<int32_t>(slot));
        TYPED_LIST names;
        names.push_back_moved(TYPED_VALUE(RECORD(
            make_four_char_code("name"), TYPED_VALUE(STRING(prefix).concatenate(STRING::from_int32(static_cast<int32_t>(slot))))))); 
        RECORD change;
        change.add_moved(make_four_char_code("dtty"), TYPED_VALUE(RECORD_TYPE_CITY));
        change.add_moved(make_four_char_code("duni"), TYPED_VALUE(city->unique_id));
        change.add_moved(make_four_char_code("prty"), TYPED_VALUE(static_cast<unsigned>(make_four_char_code("alnm"))));
        change.add_moved(make_four_char_code("nwvl"), TYPED_VALUE(std::move(names)));
        if (language_field) change.add_moved(make_four_char_code("ISLF"), TYPED_VALUE(true));
        changes.push_back(std::move(change));
    }
    return changes;
}

// "unique id,original id" of a table's first record; "-1" for none.
std::string key_text(const DATABASE& database, int32_t type) {
    const DATABASE_TABLE_BASE* table = database.get_table(static_cast<uint32_t>(type));
    const DATABASE_RECORD* record = table && table->get_count() ? table->get_record(0) : nullptr;
    if (!record) return "-1";
    const int32_t original = record->random_id ? record->random_id : record->unique_id;
    return std::to_string(record->unique_id) + "," + std::to_string(original);
}

std::string id_text(const DATABASE& database, int32_t type) {
    const DATABASE_TABLE_BASE* table = database.get_table(static_cast<uint32_t>(type));
    const DATABASE_RECORD* record = table && table->get_count() ? table->get_record(0) : nullptr;
    return record ? std::to_string(record->unique_id) : "-1";
}

bool write_change_data(DATABASE& database, FILE_ITEM& folder, WORLD& world) {
    for (const char* extension : {".edt", ".lnc", ".ddt"})
        if (!write_text_file(folder, folder.get_name(), extension, change_file_text(database, extension))) return false;

    vhcrypt::KEY_RECORD key;
    for (int i = 0; i < 16; ++i) {
        key.key[i] = static_cast<uint8_t>(world.random.next_below(256));
        key.counter[i] = static_cast<uint8_t>(world.random.next_below(256));
    }
    CHANGE_ARCHIVE_CONTENT main;
    main.changes = city_name_changes(database, "Old town ", false);
    CHANGE_ARCHIVE_CONTENT older;
    older.changes = city_name_changes(database, "Harbour ", false);
    CHANGE_ARCHIVE_CONTENT language;
    language.first_header.add_moved(make_four_char_code("CULN"), TYPED_VALUE(static_cast<int32_t>(ENGLISH)));
    language.changes = city_name_changes(database, "Town ", true);
    return write_change_archive(folder, STRING("sample_changes"), 6, main, key) &&
           write_change_archive(folder, STRING("sample_changes_v5"), 5, older, key) &&
           write_change_archive(folder, STRING("sample_language"), 6, language, key);
}

// A weight for every named attribute of each outfield and goalkeeping
// position the change-file command knows.
void fill_weightings(WORLD& world) {
    vhmatchshared::POSITION_WEIGHTINGS& table = vhmatchshared::position_weightings();
    table.clear();
    for (const uint8_t position : {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14})
        for (uint8_t attribute = 15; attribute < vhmatchshared::ATTRIBUTE_WEIGHT_COUNT; ++attribute)
            table.set_position_weight(position, attribute, static_cast<uint8_t>(world.random.next_below(21)));
}

}  // namespace

// Change files in the change-file language: what the loaders apply, with a
// comment, a line that starts with a blank (passed over) and one unknown
// keyword, which only a test run of the change files reports.
std::string change_file_text(const DATABASE& database, const char* extension) {
    std::string edits = "# Edits of the sample world: one command per line.\n";
    edits += "\"PLAY_COMPETITION\" \"" + id_text(database, RECORD_TYPE_COMP) + "\"\n";
    edits += "\xE2\x80\x9C" "POSITIVE_ADJECTIVES\xE2\x80\x9D \xE2\x80\x9C" "Keen\xE2\x80\x9D\n";
    edits += " \"NEGATIVE_ADJECTIVES\" \"passed over\"\n";
    edits += "\"COLOUR_CHANGE\" " + id_text(database, RECORD_TYPE_COMP) + " 0 200 20 20 255 255 255\n";
    edits += "\"BLOCKED_NAME\" \"Sample\" \"Blocked\"\n";
    edits += "\"SAMPLE_UNKNOWN_COMMAND\" \"x\"\n";
    std::string names = "# Language-dependent names of the sample world.\n";
    // Names set by the language tables come back after every switch: a
    // club's new name belongs here rather than in the edits.
    names += "\"CLUB_LONG_NAME_CHANGE\" \"" + key_text(database, RECORD_TYPE_CLUB) + "\" \"Sample Town United\" \"\"\n";
    names += "\"CITY_NAME_CHANGE\" \"" + key_text(database, RECORD_TYPE_CITY) + "\" \"Varnby\" \"\"\n";
    std::string extracted = "# Changes that belong to the extracted data.\n";
    extracted += "\"RETAIN_PLAYERS\" \"" + id_text(database, RECORD_TYPE_TEAM) + "\"\n";
    extracted += "\"SET_INTERNATIONAL_PLAYER\" " + id_text(database, RECORD_TYPE_PERSON) + " \"Sample\"\n";
    extracted += "\"STADIUM_MOVE\" \"ignored here\"\n";
    if (std::string_view(extension) == ".lnc") return names;
    if (std::string_view(extension) == ".ddt") return extracted;
    return edits;
}

WORLD_SCALE empty_world() { return WORLD_SCALE{}; }

WORLD_SCALE small_world() {
    WORLD_SCALE scale;
    scale.continents = 6;
    scale.nations = 8;
    scale.regions = 3;
    scale.local_regions = 6;
    scale.cities = 24;
    scale.clubs = 48;
    scale.comps = 12;
    scale.stadiums = 40;
    scale.persons = 400;
    scale.players = 40;
    scale.small_tables = 6;
    scale.start_records = 4;
    scale.names_per_kind = 60;
    return scale;
}

WORLD_SCALE full_world(double factor) {
    auto grown = [factor](double count) { return static_cast<uint32_t>(std::ceil(count * factor)); };
    WORLD_SCALE scale;
    scale.continents = 6;
    scale.nations = grown(210);
    scale.regions = grown(20);
    scale.local_regions = grown(400);
    scale.cities = grown(6000);
    scale.clubs = grown(5200);
    scale.comps = grown(700);
    scale.stadiums = grown(4500);
    scale.persons = grown(170000);
    scale.players = grown(20000);
    scale.small_tables = grown(120);
    scale.start_records = grown(800);
    scale.names_per_kind = grown(20000);
    return scale;
}

int32_t first_unique_id(int32_t record_type) {
    return FIRST_ID + (record_type < 0 ? 0 : record_type) * IDS_PER_TYPE;
}

void build_world(DATABASE& database, const WORLD_OPTIONS& options) {
    database.reset();
    database.loaded_data_version = options.data_version;
    WORLD world(database, options);
    make_world_records(world);
    fill_weightings(world);
    fill_simple_variables(world);
    fill_name_tables(world);
}

bool write_world(DATABASE& database, FILE_ITEM& folder, const WORLD_OPTIONS& options) {
    const uint16_t version = options.data_version;
    database.loaded_data_version = version;
    WORLD world(database, options);
    bool written = write_extractor_archive(database, folder, version) && write_basic_people(database, folder, version) &&
                   write_people(world, folder, version) &&
                   write_language_archive(database, folder, ENGLISH, nullptr, version) &&
                   write_language_archive(database, folder, GERMAN, "DE ", version) && write_description(folder, options);
    if (written && options.with_change_data) written = write_change_data(database, folder, world);
    return written;
}

bool generate_world(FILE_ITEM& folder, const WORLD_OPTIONS& options) {
    DATABASE* database = DATABASE::get_instance_pointer();
    const bool own = database == nullptr;
    if (own) {
        database = DATABASE::create_instance();
        database->initialise();
    }
    build_world(*database, options);
    const bool written = write_world(*database, folder, options);
    database->reset();
    if (own) DATABASE::destroy_instance();
    return written;
}

}  // namespace db::sample
