#pragma once
// db::DATABASE_TABLE_BASE: what every record table shares. The typed tables
// (typed_table.h) hold the records; the base keeps the table's bookkeeping:
// the ids replaced by others, the map of table indexes moved by compaction,
// the property changes kept aside, the highest unique id, and the table's
// flags and state. The table's tail in a table file is the replaced-id list,
// its sorted byte and the highest unique id.
//
// Tables take no locks. Searches sort lazily, so a look-up counts as a change.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <shared_mutex>
#include <vector>

#include "database/records/record_reference.h"
#include "generic/core/string.h"
#include "generic/dates/game/game_date.h"
#include "generic/object/property_record.h"
#include "generic/streams/stream.h"

namespace db {

class DATABASE_RECORD;

// The record known by {old unique id, random id} now has the new unique id.
struct REPLACED_ID {
    int32_t old_unique_id = 0;
    int32_t new_unique_id = 0;
    int32_t random_id = 0;  // 0 matches any random id
};

using REPLACED_ID_LIST = std::vector<REPLACED_ID>;

// Replaced-id counts at or above this are refused.
inline constexpr uint32_t REPLACED_ID_COUNT_LIMIT = 134217728;

// Count, then each entry's three fields. 0 on success, else 1 (a refused
// count, before anything is allocated, or a cut entry: the entries before it
// stay) or the stream's status.
int32_t read_replaced_id_list(vhcore::INPUT_STREAM& stream, REPLACED_ID_LIST& list);
int32_t write_replaced_id_list(vhcore::OUTPUT_STREAM& stream, const REPLACED_ID_LIST& list);

// Bit 0 of the table flags: the table keeps its id index.
inline constexpr uint8_t TABLE_FLAG_ID_INDEX = 1;

// Holds a table's change lock exclusively, when the table has one.
class TABLE_CHANGE_GUARD {
public:
    explicit TABLE_CHANGE_GUARD(std::shared_mutex* lock) : lock_(lock) {
        if (lock_) lock_->lock();
    }
    ~TABLE_CHANGE_GUARD() {
        if (lock_) lock_->unlock();
    }
    TABLE_CHANGE_GUARD(const TABLE_CHANGE_GUARD&) = delete;
    TABLE_CHANGE_GUARD& operator=(const TABLE_CHANGE_GUARD&) = delete;

private:
    std::shared_mutex* lock_;
};

// True when the first record sorts before the second; either may be null
// (an empty slot).
using RECORD_ORDER = std::function<bool(const DATABASE_RECORD*, const DATABASE_RECORD*)>;

class DATABASE_TABLE_BASE {
public:
    DATABASE_TABLE_BASE(int32_t record_type, uint8_t flags);
    virtual ~DATABASE_TABLE_BASE();
    DATABASE_TABLE_BASE(const DATABASE_TABLE_BASE&) = delete;
    DATABASE_TABLE_BASE& operator=(const DATABASE_TABLE_BASE&) = delete;

    // Destroys every record still held and releases the storage; with a
    // non-zero flag the table itself is deleted. Answers the table.
    virtual DATABASE_TABLE_BASE* destroy_and_free(int32_t free_flag) = 0;
    // Appends a record of the table's class (others are ignored).
    virtual void add_record(DATABASE_RECORD* record) = 0;
    // The record in a slot; none for an empty slot or an index out of range.
    virtual DATABASE_RECORD* get_record(int32_t index) const = 0;
    // Stores a record (or none) in a slot, growing the table as needed.
    virtual void set_record_at(DATABASE_RECORD* record, int32_t index, bool destroy_old) = 0;
    // The record a key names, following replaced ids; none for no record.
    virtual DATABASE_RECORD* find_by_key(RECORD_KEY key) = 0;
    virtual DATABASE_RECORD* find_by_id(int32_t unique_id) = 0;
    // Slots, empty ones included.
    virtual uint64_t get_count() const = 0;
    // The active list maps the table indexes of data written with another
    // table order to records (see record_keys.h); empty otherwise.
    virtual uint64_t get_active_count() const = 0;
    virtual DATABASE_RECORD* get_active_record(int32_t index) const = 0;
    // Stores a record (or none) at an index of the active list, growing it
    // with empty entries; a record of another class is not stored.
    virtual void set_active_record(int32_t index, DATABASE_RECORD* record) = 0;
    // The active list becomes a copy of the record list, entry for entry.
    virtual void copy_records_to_active_list() = 0;
    // Enables the id index from now on.
    virtual void build_id_index() {}
    // Grows the record vector to `count` slots with empty ones; a table
    // that holds as many or more keeps its size.
    virtual void grow_slots(uint64_t count) = 0;
    // Room for `count` entries in the id index.
    virtual void reserve_id_index(uint64_t count) = 0;

    // Appends at the end (not in unique-id order); `set_populated` false
    // leaves the populated flag alone. A unique id of 0 or below is posted
    // as "adding 0 unique id record" and the record added all the same.
    // Answers the record's unique id (-1 for a record of another class,
    // which is not added).
    virtual int32_t insert_record(DATABASE_RECORD* record, bool set_populated) = 0;
    // Inserts at the record's unique-id position (after records of an equal
    // id) and renumbers the records that moved.
    virtual void insert_record_sorted(DATABASE_RECORD* record) = 0;
    // Sorts the record vector (not stable); with `renumber` every record
    // takes its slot as its table index.
    virtual void sort_records(const RECORD_ORDER& order, bool renumber) = 0;
    // Frees the record vector's unused capacity.
    virtual void shrink_records() = 0;
    // Destroys every record and empties the table's bookkeeping (the sorted
    // byte keeps its value).
    virtual void reset() = 0;

    // Plain appends: the populated flag always set, or only when asked.
    int32_t append_record(DATABASE_RECORD* record) { return insert_record(record, true); }
    int32_t append_record_flagged(DATABASE_RECORD* record, bool mark) { return insert_record(record, mark); }

    // Reads the tail; on success marks the table populated and clears its
    // state. False at the first stream error or a refused count.
    bool read_tail(vhcore::INPUT_STREAM& stream);
    bool write_tail(vhcore::OUTPUT_STREAM& stream) const;

    // The unique id that replaces {unique_id, random_id}, or unique_id.
    int32_t remap_id(int32_t unique_id, int32_t random_id);
    // The table index a record had before compaction moved it; -1 for none.
    int32_t map_old_table_index(int32_t table_index) const;
    // Equal keys, or keys the table finds the same record (or none) for.
    bool keys_refer_to_same_record(RECORD_KEY a, RECORD_KEY b);
    // Keeps a property change aside, taking over the record's contents.
    void add_deferred_change(vhcore::RECORD& change);
    // Sets every record's table index to its slot.
    void renumber_table_indexes();
    // "table_" + type, "table_extra_" + type, or "table_for_old_save_" + type.
    void get_file_name(vhcore::STRING& name, bool extra, bool old_save) const;
    vhcore::STRING get_file_name(bool extra = false, bool old_save = false) const;

    int32_t get_record_type() const { return record_type_; }
    int32_t get_highest_unique_id() const { return highest_unique_id_; }
    void set_highest_unique_id(int32_t unique_id) { highest_unique_id_ = unique_id; }
    bool is_populated() const { return populated_ != 0; }
    void set_populated(bool populated) { populated_ = populated ? 1 : 0; }
    bool keeps_id_index() const { return (flags_ & TABLE_FLAG_ID_INDEX) != 0; }
    uint8_t get_flags() const { return flags_; }
    // A table file's flags byte replaces the table's.
    void set_flags(uint8_t flags) { flags_ = flags; }
    // The resolved status: which kinds of reference of its records are
    // records already (see record_resolution.h), kept by the database.
    uint8_t state = 0;
    // The same for the in-game data of clubs, nations and teams.
    uint8_t in_game_state = 0;
    // Taken exclusively around every change of the record vector, when set
    // (the person table's, which search threads walk).
    std::shared_mutex* change_lock = nullptr;

    const REPLACED_ID_LIST& get_replaced_ids() const { return replaced_ids_; }
    void add_replaced_id(const REPLACED_ID& entry);
    // The next search sorts the list again.
    void mark_replaced_ids_unsorted() { replaced_ids_sorted_ = 0; }
    bool are_replaced_ids_sorted() const { return replaced_ids_sorted_ != 0; }
    const std::map<int32_t, int32_t>& get_index_map() const { return index_map_; }
    const vhcore::TYPED_LIST* get_deferred_changes() const { return deferred_changes_.get(); }
    // A list kept for the database: released with the table, its objects not.
    std::vector<void*> pointer_list;

protected:
    // The highest unique id follows every record added or stored.
    void raise_highest_unique_id(int32_t unique_id) {
        if (unique_id > highest_unique_id_) highest_unique_id_ = unique_id;
    }
    void reset_base();

    REPLACED_ID_LIST replaced_ids_;
    std::map<int32_t, int32_t> index_map_;
    std::unique_ptr<vhcore::TYPED_LIST> deferred_changes_;
    int32_t highest_unique_id_ = 0;
    int32_t record_type_;
    uint8_t replaced_ids_sorted_ = 1;
    uint8_t populated_ = 0;
    uint8_t flags_;
};

// The game start year (2022 until set): a year above 2022 is ignored;
// otherwise it becomes the start year and the variable "game.start_year".
uint16_t get_game_start_year();
void set_game_start_year(uint16_t year);
// Stores any year as the start year, as a loaded database gives it.
void store_game_start_year(uint16_t year);

// The current date of the game world; 1 January 1900 until a game sets it.
cvdate::VH_DATE get_current_game_date();
void set_current_game_date(const cvdate::VH_DATE& date);

// The twenty skin tones persons are drawn with (ARGB), by index 0-19.
uint32_t get_skin_tone_colour(int32_t index);

}  // namespace db
