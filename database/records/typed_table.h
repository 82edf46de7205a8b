#pragma once
// db::DATABASE_TABLE<T>: the table of one record class. Records sit in slots
// by table index; a table finds them by unique id or record key, through an
// id index sorted by unique id when the table keeps one, else by searching
// the slots themselves (which must then be in unique-id order).
//
// Records enter through the checked cast to T: one of another class is
// ignored. The table owns the records in its slots and destroys them as
// their class does (the class's clean-up, then its pool).
#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "database/host/database_host.h"
#include "database/records/database_record.h"
#include "database/records/database_table.h"
#include "database/records/record_pool.h"

namespace db {

template <class T>
class DATABASE_TABLE final : public DATABASE_TABLE_BASE {
public:
    using RECORD_VECTOR = std::vector<T*>;
    using FILTER = std::function<bool(T*)>;
    using COMPARE = std::function<bool(T*, T*)>;

    explicit DATABASE_TABLE(int32_t record_type, uint8_t flags = 0) : DATABASE_TABLE_BASE(record_type, flags) {}
    ~DATABASE_TABLE() override { destroy_records(); }

    DATABASE_TABLE_BASE* destroy_and_free(int32_t free_flag) override {
        {
            TABLE_CHANGE_GUARD guard(change_lock);
            destroy_records();
            records_.shrink_to_fit();
        }
        id_index_.clear();
        id_index_.shrink_to_fit();
        active_.clear();
        active_.shrink_to_fit();
        DATABASE_TABLE_BASE* result = this;
        if (free_flag) delete this;
        return result;
    }

    static T* cast(DATABASE_RECORD* record) { return dynamic_cast<T*>(record); }
    static DATABASE_RECORD* base_of(T* record) { return record; }

    void add_record(DATABASE_RECORD* record) override { insert_record(record, true); }

    int32_t insert_record(DATABASE_RECORD* record, bool set_populated) override {
        T* typed = cast(record);
        if (!typed) return -1;
        DATABASE_RECORD& header = *typed;
        if (header.unique_id <= 0) post_zero_id();
        TABLE_CHANGE_GUARD guard(change_lock);
        header.table_index = static_cast<int32_t>(records_.size());
        records_.push_back(typed);
        if (set_populated) populated_ = 1;
        if (keeps_id_index()) append_to_id_index(typed);
        raise_highest_unique_id(header.unique_id);
        return header.unique_id;
    }

    void insert_record_sorted(DATABASE_RECORD* record) override {
        T* typed = cast(record);
        if (!typed) return;
        const int32_t id = static_cast<DATABASE_RECORD&>(*typed).unique_id;
        const T* last = last_present_record();
        if (!last || unique_id_of(last) < id) {
            insert_record(record, true);
            return;
        }
        if (id < 1) post_zero_id();
        TABLE_CHANGE_GUARD guard(change_lock);
        const size_t position = upper_bound_slot(id);
        records_.insert(records_.begin() + static_cast<std::ptrdiff_t>(position), typed);
        populated_ = 1;
        if (keeps_id_index()) append_to_id_index(typed);
        raise_highest_unique_id(id);
        // Only the records from the insertion on have moved.
        for (size_t slot = position; slot < records_.size(); ++slot)
            if (T* moved = records_[slot]) static_cast<DATABASE_RECORD&>(*moved).table_index = static_cast<int32_t>(slot);
    }

    void sort_records(const RECORD_ORDER& order, bool renumber) override {
        TABLE_CHANGE_GUARD guard(change_lock);
        std::sort(records_.begin(), records_.end(),
                  [&order](T* a, T* b) { return order(base_or_none(a), base_or_none(b)); });
        if (!renumber) return;
        for (size_t slot = 0; slot < records_.size(); ++slot)
            if (T* record = records_[slot]) static_cast<DATABASE_RECORD&>(*record).table_index = static_cast<int32_t>(slot);
    }

    void shrink_records() override {
        TABLE_CHANGE_GUARD guard(change_lock);
        records_.shrink_to_fit();
    }

    DATABASE_RECORD* get_record(int32_t index) const override {
        return index >= 0 && static_cast<size_t>(index) < records_.size() ? base_or_none(records_[index]) : nullptr;
    }

    void set_record_at(DATABASE_RECORD* record, int32_t index, bool destroy_old) override {
        if (index < 0) return;
        T* typed = nullptr;
        if (record) {
            typed = cast(record);
            if (!typed) return;
        }
        TABLE_CHANGE_GUARD guard(change_lock);
        const size_t slot = static_cast<size_t>(index);
        T* old = slot < records_.size() ? records_[slot] : nullptr;

        bool placed_in_index = false;
        if (keeps_id_index() && old) {
            int32_t key = unique_id_of(old);
            if (key == -1 && typed) key = unique_id_of(typed);
            sort_id_index();
            const auto found = find_in_id_index(key);
            bool old_left_index = false;
            if (found != id_index_.end()) {
                old_left_index = *found == old;
                if (typed) {
                    *found = typed;
                    if (key != unique_id_of(typed)) id_index_unsorted_ = true;
                    placed_in_index = true;
                } else {
                    id_index_.erase(found);
                }
            }
            // A record that leaves its slot leaves the index too, so that no
            // search hands out a record the table no longer holds.
            if (!old_left_index && old != typed) remove_from_id_index(old);
        }

        // Storing a record over itself keeps it alive.
        if (destroy_old && old && old != typed) destroy_owned_record(old);
        if (slot >= records_.size()) records_.resize(slot + 1, nullptr);
        records_[slot] = typed;

        if (typed) {
            DATABASE_RECORD& header = *typed;
            header.table_index = index;
            raise_highest_unique_id(header.unique_id);
            if (keeps_id_index() && !placed_in_index) append_to_id_index(typed);
        }
    }

    DATABASE_RECORD* find_by_key(RECORD_KEY key) override {
        if (records_.empty() || key.unique_id <= 0) return nullptr;
        if (T* found = find_typed_by_id(key.unique_id)) {
            const DATABASE_RECORD& header = *found;
            const int32_t expected = header.random_id != 0 ? header.random_id : header.unique_id;
            if (key.random_id == 0 || key.random_id == expected) return found;
        }
        if (key.random_id > 0) {
            const int32_t replacement = remap_id(key.unique_id, key.random_id);
            if (replacement != key.unique_id) return base_or_none(find_typed_by_id(replacement));
        }
        return nullptr;
    }

    DATABASE_RECORD* find_by_id(int32_t unique_id) override { return base_or_none(find_typed_by_id(unique_id)); }

    uint64_t get_count() const override { return records_.size(); }
    uint64_t get_active_count() const override { return active_.size(); }
    DATABASE_RECORD* get_active_record(int32_t index) const override {
        return index >= 0 && static_cast<size_t>(index) < active_.size() ? base_or_none(active_[index]) : nullptr;
    }

    void set_active_record(int32_t index, DATABASE_RECORD* record) override {
        if (index < 0) return;
        T* typed = record ? cast(record) : nullptr;
        if (record && !typed) return;
        const size_t slot = static_cast<size_t>(index);
        if (slot >= active_.size()) active_.resize(slot + 1, nullptr);
        active_[slot] = typed;
    }
    void copy_records_to_active_list() override { active_ = records_; }

    void build_id_index() override {
        if (keeps_id_index()) return;
        flags_ |= TABLE_FLAG_ID_INDEX;
        id_index_.clear();
        id_index_.reserve(records_.size());
        for (T* record : records_)
            if (record) id_index_.push_back(record);
        id_index_unsorted_ = true;
    }

    void grow_slots(uint64_t count) override {
        if (count <= records_.size()) return;
        TABLE_CHANGE_GUARD guard(change_lock);
        records_.resize(static_cast<size_t>(count), nullptr);
    }

    void reserve_id_index(uint64_t count) override { id_index_.reserve(static_cast<size_t>(count)); }

    void reset() override {
        TABLE_CHANGE_GUARD guard(change_lock);
        destroy_records();
        active_.clear();
        id_index_.clear();
        id_index_unsorted_ = false;
        reset_base();
    }

    // ---- further operations

    T* get_typed_record(int32_t index) const {
        return index >= 0 && static_cast<size_t>(index) < records_.size() ? records_[index] : nullptr;
    }
    T* find_typed_by_id(int32_t unique_id) {
        if (records_.empty()) return nullptr;
        if (keeps_id_index()) {
            sort_id_index();
            const auto found = find_in_id_index(unique_id);
            return found == id_index_.end() ? nullptr : *found;
        }
        return search_slots(unique_id);
    }

    // Closes the empty slots; moved records get their new index and every
    // remaining record an entry old index -> new index in the index map.
    void compact_records() {
        TABLE_CHANGE_GUARD guard(change_lock);
        size_t kept = 0;
        for (size_t slot = 0; slot < records_.size(); ++slot) {
            T* record = records_[slot];
            if (!record) continue;
            if (kept != slot) {
                records_[kept] = record;
                records_[slot] = nullptr;
                static_cast<DATABASE_RECORD&>(*record).table_index = static_cast<int32_t>(kept);
            }
            index_map_[static_cast<int32_t>(slot)] = static_cast<int32_t>(kept);
            ++kept;
        }
        erase_records(records_, kept, records_.size());
    }

    // Destroys the record of a slot and closes the slot; later records keep
    // their table index until the caller renumbers. Out of range: nothing.
    void erase_record_at(int32_t index) {
        TABLE_CHANGE_GUARD guard(change_lock);
        if (index < 0 || static_cast<size_t>(index) >= records_.size()) return;
        if (T* record = records_[static_cast<size_t>(index)]) remove_from_id_index(record);
        erase_records(records_, static_cast<size_t>(index), static_cast<size_t>(index) + 1);
    }

    // A new array of the slots the filter keeps (all without one), empty
    // slots included, sorted when a comparison is given.
    RECORD_VECTOR select_records(const FILTER& filter, const COMPARE& compare) const {
        RECORD_VECTOR selected;
        if (filter) {
            if (records_.size() > 4) selected.reserve(records_.size() / 5);
            for (T* record : records_)
                if (filter(record)) selected.push_back(record);
        } else {
            selected = records_;
        }
        if (compare) std::sort(selected.begin(), selected.end(), compare);
        return selected;
    }

    const RECORD_VECTOR& records() const { return records_; }
    // The active list: no operation of the table fills it; the database does.
    RECORD_VECTOR& active_records() { return active_; }
    const RECORD_VECTOR& id_index() const { return id_index_; }
    bool is_id_index_unsorted() const { return id_index_unsorted_; }
    // Room for `count` slots (the person table reserves 165,000).
    void reserve(size_t count) {
        TABLE_CHANGE_GUARD guard(change_lock);
        records_.reserve(count);
    }
    size_t capacity() const { return records_.capacity(); }

private:
    static DATABASE_RECORD* base_or_none(T* record) { return record ? static_cast<DATABASE_RECORD*>(record) : nullptr; }
    static void post_zero_id() { host().add_comp_error(vhcore::STRING("adding 0 unique id record"), true, 0); }

    const T* last_present_record() const {
        for (auto slot = records_.rbegin(); slot != records_.rend(); ++slot)
            if (*slot) return *slot;
        return nullptr;
    }

    // The first slot whose record has a unique id above `id` (the slots are
    // in unique-id order; empty slots are stepped over).
    size_t upper_bound_slot(int32_t id) const {
        size_t low = 0;
        size_t high = records_.size();
        while (low < high) {
            const size_t middle = low + (high - low) / 2;
            size_t probe = middle;
            while (probe < high && !records_[probe]) ++probe;
            if (probe == high) {
                high = middle;
            } else if (unique_id_of(records_[probe]) <= id) {
                low = probe + 1;
            } else {
                high = middle;
            }
        }
        return low;
    }
    static int32_t unique_id_of(const T* record) { return static_cast<const DATABASE_RECORD&>(*record).unique_id; }

    void destroy_records() {
        // The id index and the active list point at the records destroyed here.
        id_index_.clear();
        active_.clear();
        erase_records(records_, 0, records_.size());
    }

    // Appending only compares with the last entry; the first search sorts.
    void append_to_id_index(T* record) {
        if (!id_index_unsorted_ && !id_index_.empty() && unique_id_of(id_index_.back()) > unique_id_of(record))
            id_index_unsorted_ = true;
        id_index_.push_back(record);
    }

    void sort_id_index() {
        if (!id_index_unsorted_) return;
        std::sort(id_index_.begin(), id_index_.end(),
                  [](const T* a, const T* b) { return unique_id_of(a) < unique_id_of(b); });
        id_index_unsorted_ = false;
    }

    typename RECORD_VECTOR::iterator find_in_id_index(int32_t unique_id) {
        const auto found = std::lower_bound(id_index_.begin(), id_index_.end(), unique_id,
                                            [](const T* record, int32_t id) { return unique_id_of(record) < id; });
        return found != id_index_.end() && unique_id_of(*found) == unique_id ? found : id_index_.end();
    }

    void remove_from_id_index(T* record) {
        const auto found = std::find(id_index_.begin(), id_index_.end(), record);
        if (found != id_index_.end()) id_index_.erase(found);
    }

    // Binary search of the slots by unique id, stepping over empty slots.
    T* search_slots(int32_t unique_id) const {
        size_t low = 0;
        size_t high = records_.size();
        while (low < high) {
            const size_t middle = low + (high - low) / 2;
            size_t probe = middle;
            while (probe < high && !records_[probe]) ++probe;
            if (probe == high) {
                high = middle;
                continue;
            }
            const int32_t id = unique_id_of(records_[probe]);
            if (id == unique_id) return records_[probe];
            if (id < unique_id) {
                low = probe + 1;
            } else {
                high = middle;
            }
        }
        return nullptr;
    }

    RECORD_VECTOR records_;
    RECORD_VECTOR active_;
    RECORD_VECTOR id_index_;
    bool id_index_unsorted_ = false;
};

}  // namespace db
