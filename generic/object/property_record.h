#pragma once
// RECORD: the universal property bag, an ordered list of (code, value)
// entries; TYPED_LIST: a sequence of typed values. Every value they hold lives
// in the "TYPED_VALUE" pool and is owned by its container.
//
// Entries keep the order in which they were added. A code may occur more than
// once; every look-up or change by code uses the first entry with that code.
// Reads that find nothing answer TYPED_VALUE::null_value, never null.
#include <cstdint>
#include <vector>

#include "generic/core/string.h"
#include "generic/dates/four_char_code.h"
#include "generic/memory/stl_allocator.h"
#include "generic/object/symbol.h"

namespace vhcore {

class TYPED_VALUE;
class TYPED_LIST;
class MEMORY_POOL;

// The "TYPED_VALUE" pool (thread-safe; 12,288 values a page unless
// "pools.ini" says otherwise).
MEMORY_POOL& typed_value_pool();
// A pooled value: null, a copy (through the source's traits) or taking over
// the source's traits and payload (the source becomes null).
TYPED_VALUE* new_pooled_value();
TYPED_VALUE* new_pooled_value_copy(const TYPED_VALUE& source);
TYPED_VALUE* new_pooled_value_moved(TYPED_VALUE& source);
// Releases the payload and gives the value back to the pool; null is ignored.
void delete_pooled_value(TYPED_VALUE* value);

class RECORD {
public:
    struct ENTRY {
        FOUR_CHAR_CODE code;
        TYPED_VALUE* value;  // owned; one object of the "TYPED_VALUE" pool
    };
    static constexpr uint32_t NOT_FOUND = 0xFFFFFFFFu;

    RECORD() noexcept = default;
    RECORD(const RECORD& other);
    RECORD(RECORD&& other) noexcept;            // other is left empty
    explicit RECORD(TYPED_VALUE&& value);       // the record of a record value (else empty); the value becomes null
    // One or two entries (values moved in), with room for `capacity`.
    RECORD(FOUR_CHAR_CODE code, TYPED_VALUE&& value, uint32_t capacity = 0);
    RECORD(FOUR_CHAR_CODE code1, TYPED_VALUE&& value1, FOUR_CHAR_CODE code2, TYPED_VALUE&& value2,
           uint32_t capacity = 0);
    RECORD(SYMBOL key, TYPED_VALUE&& value);
    RECORD(SYMBOL key1, TYPED_VALUE&& value1, SYMBOL key2, TYPED_VALUE&& value2);
    ~RECORD();

    RECORD& operator=(const RECORD& other) { assign(other); return *this; }
    RECORD& operator=(RECORD&& other) noexcept { assign_moved(other); return *this; }

    // The shared empty record: answered wherever a record must be returned
    // and there is none. Never destroyed.
    static const RECORD& empty_record();

    void assign(const RECORD& other);
    void assign_moved(RECORD& other) noexcept;  // other is left empty
    void assign_from_value(TYPED_VALUE&& value);
    void destroy() noexcept;                    // releases all values and the array

    uint32_t size() const { return static_cast<uint32_t>(entries_.size()); }
    bool is_empty() const { return entries_.empty(); }
    uint32_t capacity() const { return static_cast<uint32_t>(entries_.capacity()); }
    // No bounds check.
    FOUR_CHAR_CODE code_at(uint32_t index) const { return entries_[index].code; }
    const TYPED_VALUE& value_at(uint32_t index) const;
    // In-place access to the value of entry `index` (never null: a missing
    // value is made null on the way).
    TYPED_VALUE& value_at_for_change(uint32_t index);

    uint32_t index_of(FOUR_CHAR_CODE code) const;
    TYPED_VALUE* find_value(FOUR_CHAR_CODE code) const;
    bool has(FOUR_CHAR_CODE code) const;
    bool has_symbol(SYMBOL key) const { return has(key.get_code()); }
    const TYPED_VALUE& get(FOUR_CHAR_CODE code) const;
    const TYPED_VALUE& get_by_symbol(SYMBOL key) const { return get(key.get_code()); }
    bool get_bool(FOUR_CHAR_CODE code) const;
    bool get_copy(FOUR_CHAR_CODE code, TYPED_VALUE& out) const;
    bool get_copy_by_symbol(SYMBOL key, TYPED_VALUE& out) const { return get_copy(key.get_code(), out); }
    bool get_copy_or_default(FOUR_CHAR_CODE code, TYPED_VALUE& out, const TYPED_VALUE& default_value) const;

    // Appends without looking for the code.
    void add(FOUR_CHAR_CODE code, const TYPED_VALUE& value);
    void add_moved(FOUR_CHAR_CODE code, TYPED_VALUE&& value);
    void add_moved_by_symbol(SYMBOL key, TYPED_VALUE&& value) {
        add_moved(key.get_code(), static_cast<TYPED_VALUE&&>(value));
    }
    // Appends an entry with a null value and answers that value, to be
    // filled in place (readers build values where they will stay).
    TYPED_VALUE& add_null(FOUR_CHAR_CODE code);
    // Replaces the value of the first entry with the code, else appends.
    void set(FOUR_CHAR_CODE code, const TYPED_VALUE& value);
    void set_moved(FOUR_CHAR_CODE code, TYPED_VALUE&& value);
    void set_by_symbol(SYMBOL key, const TYPED_VALUE& value) { set(key.get_code(), value); }
    void set_moved_by_symbol(SYMBOL key, TYPED_VALUE&& value) {
        set_moved(key.get_code(), static_cast<TYPED_VALUE&&>(value));
    }
    // Removes every entry with the code.
    void remove(FOUR_CHAR_CODE code);
    void remove_codes(const TYPED_LIST& codes);
    void clear() noexcept;  // keeps the capacity
    void reserve(uint32_t count);

    // Order-insensitive: every entry here finds an equal value under the first
    // entry of `other` with its code, and the counts agree.
    bool equals(const RECORD& other) const;
    bool not_equals(const RECORD& other) const { return !equals(other); }
    bool operator==(const RECORD& other) const { return equals(other); }

    void update_from(const RECORD& other);
    void update_from_moved(RECORD& other);  // other is emptied
    void add_missing(const RECORD& other);
    void add_missing_moved(RECORD& other);  // moved values of other become null
    // Deep merge: nested records merge; with merge_lists, lists of records of
    // equal length merge element by element; anything else is replaced.
    void merge(const RECORD& other, bool merge_lists);
    void merge_except(const RECORD& other, bool merge_lists, const TYPED_LIST& replaced_codes);
    bool copy_listed_to(RECORD& destination, const TYPED_LIST& codes) const;
    void collect_codes(TYPED_LIST& out) const;
    bool contains_value(const TYPED_VALUE& value, bool recursive, bool identity) const;
    void find_records_with_code(FOUR_CHAR_CODE code, std::vector<const RECORD*>& out, bool recursive) const;
    void collect_records_with_code(FOUR_CHAR_CODE code, TYPED_LIST& out, bool recursive) const;
    bool equals_ignoring(const RECORD& other, const TYPED_LIST& ignored, bool pass_down) const;

    const ENTRY* begin() const { return entries_.data(); }
    const ENTRY* end() const { return entries_.data() + entries_.size(); }

private:
    void grow_for_one_more();
    void append_entry(FOUR_CHAR_CODE code, TYPED_VALUE* value);
    ENTRY* find_entry(FOUR_CHAR_CODE code);
    const ENTRY* find_entry(FOUR_CHAR_CODE code) const;

    std::vector<ENTRY, MULTI_THREADED_STL_ALLOCATOR<ENTRY>> entries_;
};

class TYPED_LIST {
public:
    TYPED_LIST() noexcept = default;
    TYPED_LIST(const TYPED_LIST& other);           // null slots stay null
    TYPED_LIST(TYPED_LIST&& other) noexcept;       // other is left empty
    explicit TYPED_LIST(TYPED_VALUE&& value);      // the list of a list value (else empty); the value becomes null
    ~TYPED_LIST();

    TYPED_LIST& operator=(const TYPED_LIST& other) { assign(other); return *this; }
    TYPED_LIST& operator=(TYPED_LIST&& other) noexcept { assign_moved(other); return *this; }

    // The shared empty list (also "no codes" where a list of codes is taken).
    static const TYPED_LIST& empty_list();

    void assign(const TYPED_LIST& other);
    void assign_moved(TYPED_LIST& other) noexcept;  // other is left empty
    void assign_from_value(TYPED_VALUE&& value);
    void destroy() noexcept;
    void clear() noexcept;  // keeps the capacity
    void reserve(uint32_t count);

    uint32_t size() const { return static_cast<uint32_t>(items_.size()); }
    bool is_empty() const { return items_.empty(); }
    uint32_t capacity() const { return static_cast<uint32_t>(items_.capacity()); }
    // The element, or the null value for a null slot; no bounds check.
    const TYPED_VALUE& at(uint32_t index) const;
    const TYPED_VALUE& operator[](uint32_t index) const { return at(index); }
    // In-place access (a null slot is given a null value first).
    TYPED_VALUE& at_for_change(uint32_t index);
    // The raw slot, null for a slot never set.
    const TYPED_VALUE* slot(uint32_t index) const { return items_[index]; }

    void push_back(const TYPED_VALUE& value);
    void push_back_moved(TYPED_VALUE&& value);
    // Appends a null value and answers it, to be filled in place.
    TYPED_VALUE& push_back_null();
    void insert_at(const TYPED_VALUE& value, uint32_t index);
    void insert_moved(TYPED_VALUE&& value, uint32_t index);
    // An index at or past the end first grows the list to index + 1 slots.
    void set_at(const TYPED_VALUE& value, uint32_t index);
    void set_at_moved(TYPED_VALUE&& value, uint32_t index);
    void append(const TYPED_LIST& other);
    void append_moved(TYPED_LIST& other);  // other is emptied
    // False (value left with the caller) when an equal element exists.
    bool add_unique_moved(TYPED_VALUE&& value);
    void retain_only(const TYPED_LIST& other);

    bool equals(const TYPED_LIST& other) const;
    bool not_equals(const TYPED_LIST& other) const { return !equals(other); }
    bool operator==(const TYPED_LIST& other) const { return equals(other); }
    bool contains_value(const TYPED_VALUE& value, bool recursive, bool identity) const;
    // "[7 (7), text]": ints also show their code form.
    STRING to_text(bool brackets) const;

    TYPED_VALUE* const* begin() const { return items_.data(); }
    TYPED_VALUE* const* end() const { return items_.data() + items_.size(); }

private:
    void grow_for_one_more();

    std::vector<TYPED_VALUE*, MULTI_THREADED_STL_ALLOCATOR<TYPED_VALUE*>> items_;
};

}  // namespace vhcore
