// Person histories: the history index pairs, the list files a person's
// chain is read from, and the history tables that hold the entries asked
// for.
#include <algorithm>

#include "database/database/database.h"
#include "database/records/person_records.h"
#include "database/records/stream_counts.h"
#include "generic/files/data_file_streams.h"
#include "generic/files/file_manager.h"
#include "generic/streams/stream_values.h"

namespace db {

namespace {

constexpr size_t INDEX_PAIR_BATCH = 2048;
constexpr int64_t INDEX_PAIR_BYTES = 8;

// What differs between the two history kinds.
template <class T>
struct HISTORY_KIND;

template <>
struct HISTORY_KIND<PLAYING_HISTORY> {
    static constexpr uint64_t SAVED_FLAG = PERSON_FLAG_SAVED_PLAYING_HISTORY;
    static constexpr HISTORY_PAIR_LIST PAIRS = PLAYING_HISTORY_PAIRS;
    static constexpr HISTORY_PAIR_LIST SAVED_PAIRS = SAVED_PLAYING_HISTORY_PAIRS;
    static constexpr const char* BASE_NAME = "pl_hist";
    static constexpr const char* INDEX_FILE = "pl_hist_index";
    // Only the index file's non-playing pairs give the smallest index.
    static constexpr bool LOWEST_INDEX = false;
    static int32_t& index_of(ACTUAL_PERSON& base) { return base.playing_history_index; }
    static const cvdate::VH_DATE& date_of(const PLAYING_HISTORY& entry) { return entry.join_date; }
    static bool before(const PLAYING_HISTORY* a, const PLAYING_HISTORY* b) { return compare_playing_history(*a, *b); }
    static DATABASE_TABLE<PLAYING_HISTORY>* table(const DATABASE& database) {
        return database.playing_history_table();
    }
    static HISTORY_CACHE<PLAYING_HISTORY>& cache(DATABASE& database) { return database.playing_history_cache; }
    static std::set<int32_t>& emptied(DATABASE& database) { return database.emptied_playing_history_persons; }
    static std::unique_ptr<PLAYING_HISTORY_FILE_LLIST>& file(DATABASE& database) {
        return database.playing_history_file;
    }
    static HISTORY_WORKING_LISTS<PLAYING_HISTORY>* working(DATABASE& database) {
        return database.playing_history_working_copy.get();
    }
    static void append(DATABASE_TABLE<PLAYING_HISTORY>& table, PLAYING_HISTORY* entry) { table.append_record(entry); }
};

template <>
struct HISTORY_KIND<NON_PLAYING_HISTORY> {
    static constexpr uint64_t SAVED_FLAG = PERSON_FLAG_SAVED_NON_PLAYING_HISTORY;
    static constexpr HISTORY_PAIR_LIST PAIRS = NON_PLAYING_HISTORY_PAIRS;
    static constexpr HISTORY_PAIR_LIST SAVED_PAIRS = SAVED_NON_PLAYING_HISTORY_PAIRS;
    static constexpr const char* BASE_NAME = "non_pl_hist";
    static constexpr const char* INDEX_FILE = "non_pl_hist_index";
    static constexpr bool LOWEST_INDEX = true;
    static int32_t& index_of(ACTUAL_PERSON& base) { return base.non_playing_history_index; }
    static const cvdate::VH_DATE& date_of(const NON_PLAYING_HISTORY& entry) { return entry.join_date; }
    static bool before(const NON_PLAYING_HISTORY* a, const NON_PLAYING_HISTORY* b) {
        return compare_non_playing_history(*a, *b);
    }
    static DATABASE_TABLE<NON_PLAYING_HISTORY>* table(const DATABASE& database) {
        return database.non_playing_history_table();
    }
    static HISTORY_CACHE<NON_PLAYING_HISTORY>& cache(DATABASE& database) {
        return database.non_playing_history_cache;
    }
    static std::set<int32_t>& emptied(DATABASE& database) { return database.emptied_non_playing_history_persons; }
    static std::unique_ptr<NON_PLAYING_HISTORY_FILE_LLIST>& file(DATABASE& database) {
        return database.non_playing_history_file;
    }
    static HISTORY_WORKING_LISTS<NON_PLAYING_HISTORY>* working(DATABASE& database) {
        return database.non_playing_history_working_copy.get();
    }
    static void append(DATABASE_TABLE<NON_PLAYING_HISTORY>& table, NON_PLAYING_HISTORY* entry) {
        table.append_record_flagged(entry, true);
    }
};

template <class T>
bool read_index_list(DATABASE& database, vhcore::INPUT_STREAM& stream, HISTORY_ID_MAP& target, bool apply,
                     bool from_save) {
    using KIND = HISTORY_KIND<T>;
    uint32_t count = 0;
    if (vhcore::read_uint32(stream, count) != vhcore::STREAM_STATUS_GOOD) return false;
    if (count == 0) return true;
    const bool copy_all = from_save || !apply;
    if (copy_all) target.reserve(target.size() + bounded_reserve(stream, count, INDEX_PAIR_BYTES));
    DATABASE_TABLE<PERSON>* persons = database.person_table();

    std::vector<uint8_t> batch;
    uint32_t left = count;
    while (left > 0) {
        const size_t pairs = std::min<size_t>(left, INDEX_PAIR_BATCH);
        left -= static_cast<uint32_t>(pairs);
        // Pairs a failing stream does not deliver read as -1, -1.
        batch.assign(pairs * INDEX_PAIR_BYTES, 0xFF);
        stream.read(batch.data(), static_cast<int64_t>(batch.size()));
        for (size_t n = 0; n < pairs; ++n) {
            const uint8_t* bytes = batch.data() + n * INDEX_PAIR_BYTES;
            const HISTORY_ID_PAIR pair{static_cast<int32_t>(vhcore::load_little_endian(bytes, 4)),
                                       static_cast<int32_t>(vhcore::load_little_endian(bytes + 4, 4))};
            if (copy_all) target.push_back(std::make_unique<HISTORY_ID_PAIR>(pair));
            if (!apply || pair.record_id == -1 || !persons) continue;
            PERSON* person = dynamic_cast<PERSON*>(persons->find_by_id(pair.record_id));
            if (!person) continue;
            const bool saved = (person->flags_word & KIND::SAVED_FLAG) != 0;
            if (ACTUAL_PERSON* base = person->as_actual_person()) {
                int32_t& index = KIND::index_of(*base);
                const bool takes = !KIND::LOWEST_INDEX || index == -1 || index > pair.history_index;
                if (takes) {
                    // An index from a test save is never overwritten by the index file.
                    if (from_save || !saved) index = pair.history_index;
                    if (from_save) person->flags_word |= KIND::SAVED_FLAG;
                    continue;
                }
            }
            if (person->is_retired_person() && (person->flags_word & PERSON_FLAG_RETIRED_HISTORY)) {
                if (from_save) {
                    person->flags_word |= KIND::SAVED_FLAG;
                } else if (!saved) {
                    target.push_back(std::make_unique<HISTORY_ID_PAIR>(pair));
                }
            }
        }
        if (!stream.is_good()) break;
    }
    return true;
}

template <class T>
bool read_index_file(DATABASE& database, vhcore::FILE_ITEM* folder, bool apply) {
    using KIND = HISTORY_KIND<T>;
    HISTORY_ID_MAP& pairs = database.history_index_pairs[KIND::PAIRS];
    pairs.clear();
    if (!folder) return false;
    vhcore::DATA_FILE_HEADER header;
    vhcore::default_data_file_header(header);
    const vhcore::INPUT_STREAM_REFERENCE stream = vhcore::open_data_file_for_reading(
        header, folder, vhcore::STRING(KIND::INDEX_FILE), vhcore::SYMBOL::intern(".dat"), 0);
    if (!stream) return false;
    return read_index_list<T>(database, *stream, pairs, apply, false);
}

template <class T>
bool find_index(const DATABASE& database, int32_t person_id, int32_t& history_index, bool saved) {
    using KIND = HISTORY_KIND<T>;
    const HISTORY_ID_MAP& pairs = database.history_index_pairs[saved ? KIND::SAVED_PAIRS : KIND::PAIRS];
    const auto id_below = [](const std::unique_ptr<HISTORY_ID_PAIR>& pair, int32_t id) { return pair->record_id < id; };
    const auto id_above = [](int32_t id, const std::unique_ptr<HISTORY_ID_PAIR>& pair) { return id < pair->record_id; };
    const auto first = std::lower_bound(pairs.begin(), pairs.end(), person_id, id_below);
    const auto last = std::upper_bound(first, pairs.end(), person_id, id_above);
    if (first == last) return false;
    int32_t found = (*first)->history_index;
    if (KIND::LOWEST_INDEX && !saved)
        for (auto pair = first; pair != last; ++pair) found = std::min(found, (*pair)->history_index);
    history_index = found;
    return true;
}

template <class T>
HISTORY_FILE_LLIST<T>* database_list_file(DATABASE& database) {
    using KIND = HISTORY_KIND<T>;
    std::unique_ptr<HISTORY_FILE_LLIST<T>>& file = KIND::file(database);
    // Made on first use: the database folder is known only once a load began.
    if (!file && database.database_folder)
        file = std::make_unique<HISTORY_FILE_LLIST<T>>(database.database_folder, vhcore::STRING(KIND::BASE_NAME),
                                                       vhcore::SYMBOL::intern(".dat"), CURRENT_HISTORY_NODE_VERSION,
                                                       0, T::ENTRY_SIZE);
    return file.get();
}

template <class T>
std::unique_ptr<HISTORY_LIST<T>> read_person_history(DATABASE& database, const PERSON& person) {
    using KIND = HISTORY_KIND<T>;
    const bool saved = (person.flags_word & KIND::SAVED_FLAG) != 0;
    int32_t index = -1;
    if (const ACTUAL_PERSON* base = person.as_actual_person_const())
        index = KIND::index_of(const_cast<ACTUAL_PERSON&>(*base));
    if (index == -1) find_index<T>(database, person.unique_id, index, saved);
    if (index < 0) return nullptr;

    HISTORY_FILE_LLIST<T>* list = nullptr;
    if (saved) {
        HISTORY_WORKING_LISTS<T>* working = KIND::working(database);
        list = working ? working->list.get() : nullptr;
    } else {
        list = database_list_file<T>(database);
    }
    if (!list) return nullptr;
    std::optional<HISTORY_LIST<T>> entries = list->get_list(index, true);
    if (!entries) return nullptr;
    auto history = std::make_unique<HISTORY_LIST<T>>(std::move(*entries));
    const cvdate::VH_DATE today = get_current_game_date();
    if (!today.is_unset()) {
        std::erase_if(*history, [&today](const HISTORY_ENTRY<T>& entry) {
            return entry && KIND::date_of(*entry.get()) > today;
        });
    }
    return history;
}

template <class T>
void sort_history(std::vector<T*>& entries) {
    // Stable: entries that compare equal keep their table order.
    std::stable_sort(entries.begin(), entries.end(), &HISTORY_KIND<T>::before);
}

template <class T>
std::vector<T*>& get_history(DATABASE& database, PERSON* person) {
    using KIND = HISTORY_KIND<T>;
    HISTORY_CACHE<T>& cache = KIND::cache(database);
    const int32_t person_id = person ? person->unique_id : -1;
    if (person && cache.person_id == person_id) return cache.entries;

    std::vector<T*> collected;
    DATABASE_TABLE<T>* table = KIND::table(database);
    if (person && table) {
        const int32_t wanted = person->table_index;
        const uint64_t count = table->get_count();
        for (uint64_t slot = 0; slot < count; ++slot) {
            T* entry = dynamic_cast<T*>(table->get_record(static_cast<int32_t>(slot)));
            const DATABASE_RECORD* owner = entry ? entry->person.get() : nullptr;
            if (owner && owner->table_index == wanted) collected.push_back(entry);
        }
        if (collected.empty() && !KIND::emptied(database).contains(person_id)) {
            std::unique_ptr<HISTORY_LIST<T>> file_entries = read_person_history<T>(database, *person);
            if (file_entries) {
                collected.reserve(file_entries->size());
                for (const HISTORY_ENTRY<T>& source : *file_entries) {
                    if (!source) continue;
                    T* entry = T::create();
                    entry->copy_entry(*source.get());
                    entry->person.set(person);
                    entry->unique_id = table->get_highest_unique_id() + 1;
                    KIND::append(*table, entry);
                    collected.push_back(entry);
                }
            }
        }
    }
    cache.entries = std::move(collected);
    cache.person_id = person_id;
    sort_history(cache.entries);
    return cache.entries;
}

template <class T>
T* add_history(DATABASE& database, PERSON* person) {
    using KIND = HISTORY_KIND<T>;
    std::vector<T*>& entries = get_history<T>(database, person);
    DATABASE_TABLE<T>* table = KIND::table(database);
    if (!table) return nullptr;
    T* entry = T::create();
    entry->person.set(person);
    entry->unique_id = table->get_highest_unique_id() + 1;
    KIND::append(*table, entry);
    entries.push_back(entry);
    sort_history(entries);
    if (person) KIND::emptied(database).erase(person->unique_id);
    return entry;
}

template <class T>
bool remove_history(DATABASE& database, PERSON* person, int32_t position) {
    using KIND = HISTORY_KIND<T>;
    std::vector<T*>& entries = get_history<T>(database, person);
    DATABASE_TABLE<T>* table = KIND::table(database);
    if (!table) return false;
    if (position == -1) {
        // Highest index first: closing a gap moves only the records after it,
        // so the indexes still to be removed keep naming the right records.
        std::vector<int32_t> indexes;
        indexes.reserve(entries.size());
        for (const T* entry : entries) indexes.push_back(entry->table_index);
        std::sort(indexes.begin(), indexes.end(), std::greater<>());
        for (const int32_t index : indexes) table->erase_record_at(index);
        entries.clear();
        if (person) KIND::emptied(database).insert(person->unique_id);
    } else {
        if (position < 0 || static_cast<size_t>(position) >= entries.size()) return false;
        table->erase_record_at(entries[static_cast<size_t>(position)]->table_index);
        entries.erase(entries.begin() + position);
        if (entries.empty() && person) KIND::emptied(database).insert(person->unique_id);
    }
    table->renumber_table_indexes();
    return true;
}

}  // namespace

bool read_playing_history_index_list(DATABASE& database, vhcore::INPUT_STREAM& stream, HISTORY_ID_MAP& target,
                                     bool apply, bool from_save) {
    return read_index_list<PLAYING_HISTORY>(database, stream, target, apply, from_save);
}

bool read_non_playing_history_index_list(DATABASE& database, vhcore::INPUT_STREAM& stream, HISTORY_ID_MAP& target,
                                         bool apply, bool from_save) {
    return read_index_list<NON_PLAYING_HISTORY>(database, stream, target, apply, from_save);
}

void DATABASE::set_up_history_files() {
    playing_history_cache.clear();
    non_playing_history_cache.clear();
    emptied_playing_history_persons.clear();
    emptied_non_playing_history_persons.clear();
    // The database's own lists are made on first use, in the database folder.
    playing_history_file.reset();
    non_playing_history_file.reset();
    vhcore::FILE_ITEM_REFERENCE temporary;
    if (const vhcore::FILE_MANAGER* manager = vhcore::FILE_MANAGER::get_instance_pointer())
        temporary = manager->get_special_item(vhcore::SYMBOL::intern("temporary_application"));
    const vhcore::SYMBOL working = vhcore::SYMBOL::intern(".cmt");
    playing_history_working_copy = std::make_unique<HISTORY_WORKING_LISTS<PLAYING_HISTORY>>(
        temporary, vhcore::STRING("pl_hist"), working, PLAYING_HISTORY::ENTRY_SIZE);
    non_playing_history_working_copy = std::make_unique<HISTORY_WORKING_LISTS<NON_PLAYING_HISTORY>>(
        temporary, vhcore::STRING("non_pl_hist"), working, NON_PLAYING_HISTORY::ENTRY_SIZE);
    // The working lists start empty: nodes of an earlier run name nothing.
    playing_history_working_copy->list->remove_files();
    non_playing_history_working_copy->list->remove_files();
}

bool DATABASE::read_playing_history_index_file(vhcore::FILE_ITEM* folder, bool apply) {
    return read_index_file<PLAYING_HISTORY>(*this, folder, apply);
}

bool DATABASE::read_non_playing_history_index_file(vhcore::FILE_ITEM* folder, bool apply) {
    return read_index_file<NON_PLAYING_HISTORY>(*this, folder, apply);
}

bool DATABASE::find_playing_history_index(int32_t person_id, int32_t& history_index, bool saved) const {
    return find_index<PLAYING_HISTORY>(*this, person_id, history_index, saved);
}

bool DATABASE::find_non_playing_history_index(int32_t person_id, int32_t& history_index, bool saved) const {
    return find_index<NON_PLAYING_HISTORY>(*this, person_id, history_index, saved);
}

std::unique_ptr<PLAYING_HISTORY_LIST> DATABASE::read_person_playing_history(const PERSON& person) {
    return read_person_history<PLAYING_HISTORY>(*this, person);
}

std::unique_ptr<NON_PLAYING_HISTORY_LIST> DATABASE::read_person_non_playing_history(const PERSON& person) {
    return read_person_history<NON_PLAYING_HISTORY>(*this, person);
}

std::vector<PLAYING_HISTORY*>& DATABASE::get_playing_history(PERSON* person) {
    return get_history<PLAYING_HISTORY>(*this, person);
}

std::vector<NON_PLAYING_HISTORY*>& DATABASE::get_non_playing_history(PERSON* person) {
    return get_history<NON_PLAYING_HISTORY>(*this, person);
}

PLAYING_HISTORY* DATABASE::add_playing_history(PERSON* person) { return add_history<PLAYING_HISTORY>(*this, person); }

NON_PLAYING_HISTORY* DATABASE::add_non_playing_history(PERSON* person) {
    return add_history<NON_PLAYING_HISTORY>(*this, person);
}

bool DATABASE::remove_playing_history(PERSON* person, int32_t position) {
    return remove_history<PLAYING_HISTORY>(*this, person, position);
}

bool DATABASE::remove_non_playing_history(PERSON* person, int32_t position) {
    return remove_history<NON_PLAYING_HISTORY>(*this, person, position);
}

}  // namespace db
