#include "database/loading/people_load.h"

#include <algorithm>
#include <vector>

#include "database/database/database_changes.h"
#include "database/host/database_host.h"
#include "database/loading/change_files.h"
#include "database/loading/default_database.h"
#include "database/loading/extractor_load.h"
#include "database/loading/league_bodies.h"
#include "database/loading/table_blocks.h"
#include "database/loading/person_pictures_log.h"
#include "database/records/database_log.h"
#include "database/records/person_records.h"
#include "database/records/record_resolution.h"
#include "database/records/start_data_records.h"
#include "generic/compression/compression_stream.h"
#include "generic/files/data_file_streams.h"
#include "generic/files/file_manager.h"
#include "generic/object/typed_stream.h"
#include "generic/streams/buffered_stream.h"
#include "generic/streams/stream_reading.h"
#include "generic/streams/stream_values.h"

namespace db {

namespace {

using vhcore::INPUT_STREAM_REFERENCE;
using vhcore::OUTPUT_STREAM_REFERENCE;
using vhcore::STRING;

constexpr int64_t PEOPLE_BUFFER_SIZE = 65536;
constexpr uint32_t PROGRESS_STEPS = 30;
constexpr int16_t CARRY_NONE = -1;
constexpr int16_t CARRY_NOT_SELECTED = -2;
constexpr uint8_t RESOLVE_LOADED_PEOPLE = 0x10;
constexpr uint8_t RESOLVE_PEOPLE_PASS = 0x20;
// The smallest person entry: its index, its class byte and a record header.
constexpr int64_t PERSON_ENTRY_BYTES = 4 + 1 + 12;
constexpr uint64_t MAX_PERSONS = 10000000;
// Resolved-status bits the separate person table's pass clears and sets.
constexpr uint8_t RESOLVED_PERSONS_BIT = 0x04;

// One load at a time: the state lives between the caller's calls.
struct PEOPLE_LOAD_STATE {
    uint16_t mode = 0;
    PEOPLE_LOAD_STEP step = PEOPLE_LOAD_OPEN;
    INPUT_STREAM_REFERENCE stream;
    std::vector<int16_t> carried_ability;
    std::vector<bool> carried_flag;
    uint32_t person_count = 0;
    uint32_t persons_read = 0;
    uint32_t progress_step = 0;
    uint32_t progress_threshold = 0;
};

PEOPLE_LOAD_STATE& state() {
    static PEOPLE_LOAD_STATE instance;
    return instance;
}

void call(const PROGRESS_FUNCTION& progress) {
    if (progress) progress();
}

bool step_open(DATABASE& database, vhcore::FILE_ITEM& folder) {
    PEOPLE_LOAD_STATE& load = state();
    get_database_preferences_folder(&folder, database.database_preferences_folder);
    // Those replaced before this load survive the pruning at its end.
    for (PERSON* replaced : database.replaced_persons)
        if (replaced) replaced->flags_word |= PERSON_FLAG_REFERENCED;
    vhcore::DATA_FILE_HEADER header;
    vhcore::default_data_file_header(header);
    const INPUT_STREAM_REFERENCE file =
        vhcore::open_data_file_for_reading(header, &folder, STRING("people_db"), vhcore::SYMBOL::intern(".dat"), 0);
    if (!file) {
        DATABASE_LOG("people load: \"people_db.dat\" is missing or not a data file");
        return false;
    }
    if (database.database_revision != 0 && header.version != database.database_revision) {
        DATABASE_LOG("people load: \"people_db.dat\" is version ", header.version, ", the database revision is ",
                     database.database_revision);
        return false;
    }
    database.loaded_data_version = header.version;
    const INPUT_STREAM_REFERENCE raw = header.version < ZSTD_PEOPLE_DATA_VERSION
                                           ? vhcompression::make_zip_uncompression_stream(file)
                                           : vhcompression::make_zstd_uncompression_stream(file);
    load.stream = INPUT_STREAM_REFERENCE(new vhcore::BUFFERED_INPUT_STREAM(raw, PEOPLE_BUFFER_SIZE));
    load.step = PEOPLE_LOAD_COUNT;
    return true;
}

bool step_count(DATABASE& database, DATABASE_TABLE_BASE& target, uint8_t& busy) {
    PEOPLE_LOAD_STATE& load = state();
    busy = 0;
    target.state = 0;
    std::sort(database.international_player_ids.begin(), database.international_player_ids.end());
    uint32_t count = 0;
    if (vhcore::read_uint32(*load.stream, count) != vhcore::STREAM_STATUS_GOOD) return false;
    // The carried values are sized by M: refuse a count the data cannot hold
    // (a compressed stream cannot tell: no table holds more than ten million).
    const int64_t remaining = vhcore::get_remaining_size(*load.stream);
    const uint64_t room = remaining >= 0 ? static_cast<uint64_t>(remaining / PERSON_ENTRY_BYTES) : MAX_PERSONS;
    if (count > std::min<uint64_t>(room, MAX_PERSONS)) {
        DATABASE_LOG("people load: ", count, " persons cannot be in the file");
        return false;
    }
    load.person_count = count;
    load.progress_step = 1;
    load.progress_threshold = count / PROGRESS_STEPS - 1;
    load.carried_ability.assign(count, CARRY_NONE);
    load.carried_flag.assign(count, false);

    DATABASE_TABLE_BASE* persons = database.person_table();
    DATABASE_TABLE_BASE* source = &target;
    if (target.get_count() == 0 && persons && dynamic_cast<BASIC_PERSON*>(persons->get_record(0))) source = persons;
    const uint64_t slots = std::min<uint64_t>(count, source->get_count());
    for (uint64_t index = 0; index < slots; ++index) {
        const auto* placeholder = dynamic_cast<const BASIC_PERSON*>(source->get_record(static_cast<int32_t>(index)));
        if (!placeholder) continue;
        int16_t carried = CARRY_NONE;
        if ((placeholder->flags & BASIC_PERSON::KEPT_MASK) == 0) {
            carried = CARRY_NOT_SELECTED;
        } else if (host().is_game_started()) {
            carried = static_cast<int16_t>(std::min<uint16_t>(placeholder->current_ability, INT16_MAX));
        }
        load.carried_ability[index] = carried;
        load.carried_flag[index] = (placeholder->state & BASIC_PERSON::STATE_SUBSTITUTE) != 0;
        target.set_record_at(nullptr, static_cast<int32_t>(index), true);
    }
    load.persons_read = 0;
    load.step = PEOPLE_LOAD_PERSONS;
    return true;
}

}  // namespace

void apply_carried_ability(PERSON& person, int16_t carried) {
    auto* player = dynamic_cast<ACTUAL_PLAYER*>(&person);
    if (!player || carried < 0) return;
    const uint16_t old_ability = player->current_ability;
    player->current_ability = static_cast<uint16_t>(std::min<int16_t>(carried, 200));
    player->potential_ability =
        static_cast<uint8_t>(std::max<uint16_t>(player->potential_ability, player->current_ability));
    if (carried >= 16 && (carried > 1.1 * old_ability || old_ability + 5 < carried) &&
        player->ratings[1] < carried - 15)
        player->ratings.fill(0);
}

namespace {

bool step_persons(DATABASE& database, DATABASE_TABLE_BASE& target, bool drop_unselected, uint8_t& busy,
                  const PROGRESS_FUNCTION& progress) {
    PEOPLE_LOAD_STATE& load = state();
    busy = 0;
    vhcore::INPUT_STREAM& stream = *load.stream;
    const bool log_pictures = is_person_pictures_log_enabled();
    while (load.persons_read < load.person_count) {
        if (progress && load.persons_read == load.progress_threshold) {
            call(progress);
            ++load.progress_step;
            load.progress_threshold = static_cast<uint32_t>(
                static_cast<uint64_t>(load.person_count) * load.progress_step / PROGRESS_STEPS - 1);
            return true;
        }
        uint32_t index = 0;
        uint8_t kind = 0;
        if (vhcore::read_uint32(stream, index) != vhcore::STREAM_STATUS_GOOD || index >= load.person_count) {
            DATABASE_LOG("people load: entry ", load.persons_read, " has no table index below ", load.person_count);
            return false;
        }
        if (vhcore::read_uint8(stream, kind) != vhcore::STREAM_STATUS_GOOD) return false;
        PERSON* person = create_person(kind);
        if (!person) {
            DATABASE_LOG("people load: unknown person class ", static_cast<int>(kind));
            return false;
        }
        RECORD_READ_ARGUMENTS arguments;
        arguments.database = &database;
        arguments.table_type = RECORD_TYPE_PERSON;
        arguments.slot_index = static_cast<int32_t>(index);
        if (!person->read_from_stream(stream, arguments)) {
            person->destroy(1);
            return false;
        }
        person->table_index = static_cast<int32_t>(index);
        target.set_record_at(person, static_cast<int32_t>(index), true);

        const int16_t carried = load.carried_ability[index];
        apply_carried_ability(*person, carried);
        if (load.carried_flag[index]) {
            person->flags_word |= PERSON_FLAG_SUBSTITUTE_TAKEN;
        } else {
            person->flags_word &= ~PERSON_FLAG_SUBSTITUTE_TAKEN;
        }
        // Unselected persons are resolved only to be logged.
        if (carried != CARRY_NOT_SELECTED || log_pictures) {
            if (!person->resolve_record_references(database, true, RESOLVE_LOADED_PEOPLE)) return false;
            STRING picture;
            if (log_pictures && person->get_picture_description(picture))
                output_person_to_person_pictures_log(database, person, picture);
        }
        if (drop_unselected && carried == CARRY_NOT_SELECTED)
            target.set_record_at(nullptr, static_cast<int32_t>(index), true);
        ++load.persons_read;
    }
    target.state = database.get_load_resolve_flags();
    target.set_populated(true);
    database.basic_person_mode = 0;
    load.step = PEOPLE_LOAD_HISTORIES;
    return true;
}

template <class T>
bool read_history_entries(DATABASE& database, DATABASE_TABLE<T>& table, int32_t record_type) {
    vhcore::INPUT_STREAM& stream = *state().stream;
    uint32_t count = 0;
    if (vhcore::read_uint32(stream, count) != vhcore::STREAM_STATUS_GOOD) return false;
    // Entries are at least a kind byte, a header and a person index; the
    // table grows to the count only once the data can hold it.
    const int64_t remaining = vhcore::get_remaining_size(stream);
    if (count > (remaining >= 0 ? static_cast<uint64_t>(remaining / (1 + 12 + 4)) : MAX_PERSONS)) {
        DATABASE_LOG("people load: ", count, " history entries cannot be in the file");
        return false;
    }
    if (count > 0 && remaining >= 0) table.grow_slots(count);
    const DATABASE_TABLE<PERSON>* persons = database.person_table();
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t kind = 0;
        if (vhcore::read_uint8(stream, kind) != vhcore::STREAM_STATUS_GOOD) return false;
        T* entry = T::create();
        RECORD_READ_ARGUMENTS arguments;
        arguments.database = &database;
        arguments.table_type = record_type;
        arguments.slot_index = static_cast<int32_t>(i);
        if (!entry->read_from_stream(stream, arguments)) {
            entry->destroy(1);
            return false;
        }
        entry->table_index = static_cast<int32_t>(i);
        const int32_t person_index = entry->person.get_position();
        if (!persons || person_index < 0 || static_cast<uint64_t>(person_index) >= persons->get_count() ||
            !persons->get_record(person_index)) {
            entry->destroy(1);
            table.set_record_at(nullptr, static_cast<int32_t>(i), true);
            continue;
        }
        table.set_record_at(entry, static_cast<int32_t>(i), true);
    }
    const uint8_t status = table.state;
    for (uint64_t slot = 0; slot < table.get_count(); ++slot)
        if (DATABASE_RECORD* entry = table.get_record(static_cast<int32_t>(slot)))
            entry->resolve_record_references(database, true, status);
    table.state = database.get_load_resolve_flags();
    return true;
}

bool step_histories(DATABASE& database) {
    DATABASE_TABLE<PLAYING_HISTORY>* playing = database.playing_history_table();
    DATABASE_TABLE<NON_PLAYING_HISTORY>* staff = database.non_playing_history_table();
    if (!playing || !staff) return false;
    if (!read_history_entries(database, *playing, RECORD_TYPE_PLAYING_HISTORY)) return false;
    if (!read_history_entries(database, *staff, RECORD_TYPE_NON_PLAYING_HISTORY)) return false;
    state().stream.reset();
    state().step = PEOPLE_LOAD_FINISH;
    return true;
}

void write_person_change_dump(const DATABASE& database) {
    const vhcore::FILE_MANAGER* manager = vhcore::FILE_MANAGER::get_instance_pointer();
    const vhcore::FILE_ITEM_REFERENCE temporary =
        manager ? manager->get_special_item(vhcore::SYMBOL::intern("temporary_application")) : vhcore::FILE_ITEM_REFERENCE();
    if (!temporary) return;
    const STRING name("person_db_changes");
    const vhcore::SYMBOL type = vhcore::SYMBOL::intern(".cmt");
    if (temporary->get_child(name, type)) return;
    const OUTPUT_STREAM_REFERENCE out =
        vhcore::create_data_file_for_writing(temporary.get(), name, type, CURRENT_DATA_VERSION, vhcore::OPEN_MODE_REPLACE);
    if (!out) return;
    vhcore::write_uint32(*out, static_cast<uint32_t>(database.pending_person_changes.size()));
    for (const vhcore::TYPED_VALUE* change : database.pending_person_changes)
        if (change) vhcore::write_typed_value(*out, *change);
    out->flush();
}

// Placeholders the file did not replace keep their ids as name-only persons.
void retire_placeholders(DATABASE& database) {
    DATABASE_TABLE<PERSON>* persons = database.person_table();
    if (!persons) return;
    for (uint64_t slot = 0; slot < persons->get_count(); ++slot) {
        const auto* placeholder = dynamic_cast<const BASIC_PERSON*>(persons->get_record(static_cast<int32_t>(slot)));
        if (!placeholder) continue;
        RETIRED_PERSON_NAME_STRINGS* retired = RETIRED_PERSON_NAME_STRINGS::create();
        retired->unique_id = placeholder->unique_id;
        retired->random_id = placeholder->random_id != 0 ? placeholder->random_id : placeholder->unique_id;
        retired->table_index = -1;
        database.replace_person(retired, static_cast<int32_t>(slot), true);
    }
}

void prune_replaced_persons(DATABASE& database) {
    std::vector<PERSON*>& replaced = database.replaced_persons;
    for (auto entry = replaced.rbegin(); entry != replaced.rend(); ++entry) {
        if (*entry && (*entry)->flags_word & PERSON_FLAG_REFERENCED) continue;
        if (*entry) (*entry)->destroy(1);
        *entry = nullptr;
    }
    std::erase(replaced, nullptr);
}

void read_person_name_file(DATABASE& database, vhcore::FILE_ITEM& folder) {
    vhcore::DATA_FILE_HEADER header;
    vhcore::default_data_file_header(header);
    const INPUT_STREAM_REFERENCE file =
        vhcore::open_data_file_for_reading(header, &folder, STRING("server_db"), vhcore::SYMBOL::intern(".dat"), 0);
    if (!file) {
        show_database_load_error();
        return;
    }
    database.loaded_data_version = header.version;
    if (header.version > CURRENT_DATA_VERSION) return;
    const vhapplication::ARCHIVE_ITEM_REFERENCE archive =
        vhapplication::ARCHIVE_ITEM::open_archive(file, &folder, STRING("server_db"));
    if (!archive) return;
    for (size_t kind = 0; kind < database.person_name_lists.size(); ++kind) {
        const STRING name = STRING("name_table_").concatenate(STRING::from_int32(static_cast<int32_t>(kind)));
        const INPUT_STREAM_REFERENCE stream = open_dat_entry(*archive, name);
        if (!stream) break;
        database.person_name_lists[kind].clear();
        if (!read_person_name_list(database.person_name_lists[kind], *stream)) break;
    }
}

bool step_finish(DATABASE& database, vhcore::FILE_ITEM& folder, DATABASE_TABLE_BASE& target, bool drop_unselected,
                 uint8_t& busy, bool apply_change_files, const PROGRESS_FUNCTION& progress) {
    PEOPLE_LOAD_STATE& load = state();
    DATABASE_TABLE<PERSON>* persons = database.person_table();
    const bool own_table = &target == persons;
    const bool required_records = (load.mode & PEOPLE_LOAD_REQUIRED_RECORDS) != 0;
    if (own_table) {
        target.set_populated(true);
        database.resolve_all_references(RESOLVE_PEOPLE_PASS);
        database.resolve_in_game_references(RESOLVE_PEOPLE_PASS);
    } else {
        database.substitute_person_table = &target;
        const uint8_t status =
            static_cast<uint8_t>((target.state & ~(RESOLVED_PERSONS_BIT | RESOLVE_PEOPLE_PASS)) | RESOLVE_PEOPLE_PASS);
        target.state = status;
        for (uint64_t slot = 0; slot < target.get_count(); ++slot)
            if (DATABASE_RECORD* person = target.get_record(static_cast<int32_t>(slot)))
                person->resolve_record_references(database, true, status);
        target.state = database.get_load_resolve_flags();
        if (DATABASE_TABLE_BASE* loans = database.get_table(RECORD_TYPE_STARTING_LOAN)) {
            for (uint64_t slot = 0; slot < loans->get_count(); ++slot) {
                auto* loan = dynamic_cast<STARTING_LOAN*>(loans->get_record(static_cast<int32_t>(slot)));
                if (!loan || loan->person.get() || !persons) continue;
                if (loan->person_index >= 0 && static_cast<uint64_t>(loan->person_index) < persons->get_count())
                    loan->person.set(persons->get_record(loan->person_index));
            }
        }
        database.substitute_person_table = nullptr;
    }
    busy = 0;
    call(progress);
    compact_table(target);
    if (own_table) {
        if (DATABASE_TABLE_BASE* playing = database.playing_history_table()) compact_table(*playing);
        if (DATABASE_TABLE_BASE* staff = database.non_playing_history_table()) compact_table(*staff);
        if (!host().is_game_started()) {
            for (const int32_t id : database.international_player_ids) {
                if (id == -1 || !persons) continue;
                if (auto* player = dynamic_cast<ACTUAL_PLAYER*>(persons->find_by_id(id)))
                    player->national_team_status |= ACTUAL_PLAYER::NATIONAL_TEAM_PLAYER;
            }
        }
        database.international_player_ids.clear();
    }
    database.read_playing_history_index_file(database.database_folder.get(), drop_unselected);
    database.read_non_playing_history_index_file(database.database_folder.get(), drop_unselected);

    if (!required_records) {
        for (const vhcore::TYPED_VALUE* value : database.pending_person_changes) {
            if (!value) continue;
            vhcore::RECORD change = value->get_record();
            apply_database_change(database, change, false, false, false);
        }
        if (host().is_old_rule_data_or_main_database()) write_person_change_dump(database);
        database.pending_person_changes.clear();
        if (own_table) database.resolve_all_references(RESOLVE_POINTER_MODE);
        retire_placeholders(database);
        prune_replaced_persons(database);
        read_person_name_file(database, folder);
        if (apply_change_files) {
            replay_deferred_edt_lines(database);
            load_change_files(database, &folder, vhcore::SYMBOL::intern(".edt"), false, false);
            database.clear_change_file_lists();
            load_change_files(database, &folder, vhcore::SYMBOL::intern(".lnc"), false, false);
        }
        database.build_person_name_ranges();
        database.build_cities_by_nation();
    }
    database.build_person_role_lists();
    database.build_nation_club_lists();
    database.reserve_person_slots();
    database.loaded_data_version = CURRENT_DATA_VERSION;
    load = PEOPLE_LOAD_STATE{};
    load.step = PEOPLE_LOAD_FINISHED;
    return true;
}

template <class T>
bool write_history_table(const DATABASE_TABLE_BASE* table, vhcore::OUTPUT_STREAM& out) {
    uint32_t count = 0;
    const uint64_t slots = table ? table->get_count() : 0;
    for (uint64_t slot = 0; slot < slots; ++slot) count += table->get_record(static_cast<int32_t>(slot)) != nullptr;
    vhcore::write_uint32(out, count);
    for (uint64_t slot = 0; slot < slots; ++slot) {
        const DATABASE_RECORD* entry = table->get_record(static_cast<int32_t>(slot));
        if (!entry) continue;
        vhcore::write_uint8(out, entry->get_record_subtype());
        if (!entry->write_to_stream(out)) return false;
    }
    return out.is_good();
}

}  // namespace

void start_people_load(uint16_t mode) {
    state() = PEOPLE_LOAD_STATE{};
    state().mode = mode;
}

bool is_people_load_finished() { return state().step == PEOPLE_LOAD_FINISHED; }

PEOPLE_LOAD_STEP get_people_load_step() { return state().step; }

bool load_people_database(DATABASE& database, vhcore::FILE_ITEM& folder, bool drop_unselected, uint8_t& busy,
                          bool apply_change_files, const PROGRESS_FUNCTION& progress, DATABASE_TABLE_BASE* target) {
    DATABASE_TABLE_BASE* table = target ? target : database.person_table();
    if (!table) return false;
    switch (state().step) {
        case PEOPLE_LOAD_OPEN: return step_open(database, folder);
        case PEOPLE_LOAD_COUNT: return step_count(database, *table, busy);
        case PEOPLE_LOAD_PERSONS: return step_persons(database, *table, drop_unselected, busy, progress);
        case PEOPLE_LOAD_HISTORIES: return step_histories(database);
        case PEOPLE_LOAD_FINISH:
            return step_finish(database, folder, *table, drop_unselected, busy, apply_change_files, progress);
        case PEOPLE_LOAD_FINISHED: return true;
    }
    return false;
}

bool run_people_load(DATABASE& database, vhcore::FILE_ITEM& folder, const PROGRESS_FUNCTION& progress) {
    start_people_load(0);
    uint8_t busy = 0;
    while (!is_people_load_finished())
        if (!load_people_database(database, folder, false, busy, true, progress)) return false;
    return true;
}

void compact_table(DATABASE_TABLE_BASE& table) {
    if (auto* persons = dynamic_cast<DATABASE_TABLE<PERSON>*>(&table)) {
        persons->compact_records();
    } else if (auto* playing = dynamic_cast<DATABASE_TABLE<PLAYING_HISTORY>*>(&table)) {
        playing->compact_records();
    } else if (auto* staff = dynamic_cast<DATABASE_TABLE<NON_PLAYING_HISTORY>*>(&table)) {
        staff->compact_records();
    }
}

bool write_people_database(const DATABASE& database, vhcore::FILE_ITEM& folder, uint16_t version) {
    const DATABASE_TABLE_BASE* persons = database.get_table(RECORD_TYPE_PERSON);
    return persons && write_people_database(folder, version, *persons, database.get_table(RECORD_TYPE_PLAYING_HISTORY),
                                            database.get_table(RECORD_TYPE_NON_PLAYING_HISTORY));
}

bool write_people_content(vhcore::OUTPUT_STREAM& out, const DATABASE_TABLE_BASE& persons,
                          const DATABASE_TABLE_BASE* playing, const DATABASE_TABLE_BASE* non_playing) {
    const uint64_t slots = persons.get_count();
    vhcore::write_uint32(out, static_cast<uint32_t>(slots));
    for (uint64_t slot = 0; slot < slots; ++slot) {
        const DATABASE_RECORD* person = persons.get_record(static_cast<int32_t>(slot));
        // Every index below M must name a person.
        if (!person) return false;
        vhcore::write_uint32(out, static_cast<uint32_t>(slot));
        vhcore::write_uint8(out, person->get_record_subtype());
        if (!person->write_to_stream(out)) return false;
    }
    return write_history_table<PLAYING_HISTORY>(playing, out) && write_history_table<NON_PLAYING_HISTORY>(non_playing, out);
}

bool write_people_database(vhcore::FILE_ITEM& folder, uint16_t version, const DATABASE_TABLE_BASE& persons,
                           const DATABASE_TABLE_BASE* playing, const DATABASE_TABLE_BASE* non_playing) {
    const OUTPUT_STREAM_REFERENCE file = vhcore::create_data_file_for_writing(
        &folder, STRING("people_db"), vhcore::SYMBOL::intern(".dat"), version, vhcore::OPEN_MODE_REPLACE);
    if (!file) return false;
    bool written = false;
    {
        const OUTPUT_STREAM_REFERENCE packed = version < ZSTD_PEOPLE_DATA_VERSION
                                                   ? vhcompression::make_zip_compression_stream(file, 6)
                                                   : vhcompression::make_zstd_compression_stream(file);
        written = write_people_content(*packed, persons, playing, non_playing) && packed->flush() == 0;
    }
    return written && file->flush() == 0;
}

}  // namespace db
