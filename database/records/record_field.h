#pragma once
// A reference field of a record. A record read from a database file names the
// records it refers to by what the file stored: a position in the target
// table, or (for some loads) a placeholder record that stands for one. The
// resolution pass turns each field into the record itself, or none. A field
// always knows which of these it holds, so a position is never taken for a
// pointer or the other way round.
//
// A field that code fills directly (a record made while the program runs)
// holds its record from the start.
#include <cstdint>

namespace db {

template <class T>
class REFERENCE_FIELD {
public:
    enum class STATE : uint8_t {
        RESOLVED,     // the record, or none
        POSITION,     // a stored table position; negative means none
        PLACEHOLDER,  // a placeholder record standing for a table position
    };

    REFERENCE_FIELD() = default;
    // Resolved to the record (none for null).
    REFERENCE_FIELD(T* record) : pointer_(record) {}  // NOLINT(google-explicit-constructor)

    static REFERENCE_FIELD stored_position(int32_t position) {
        REFERENCE_FIELD field;
        field.state_ = STATE::POSITION;
        field.position_ = position;
        return field;
    }
    static REFERENCE_FIELD placeholder(T* record) {
        REFERENCE_FIELD field(record);
        field.state_ = STATE::PLACEHOLDER;
        return field;
    }

    STATE state() const { return state_; }
    bool is_resolved() const { return state_ == STATE::RESOLVED; }
    bool holds_position() const { return state_ == STATE::POSITION; }
    bool holds_placeholder() const { return state_ == STATE::PLACEHOLDER; }

    // The record once resolved; none before.
    T* get() const { return state_ == STATE::RESOLVED ? pointer_ : nullptr; }
    template <class U>
    U* as() const {
        return dynamic_cast<U*>(get());
    }
    // The stored position; -1 unless the field holds one.
    int32_t get_position() const { return state_ == STATE::POSITION ? position_ : -1; }
    // The placeholder; none unless the field holds one.
    T* get_placeholder() const { return state_ == STATE::PLACEHOLDER ? pointer_ : nullptr; }

    void set(T* record) {
        pointer_ = record;
        position_ = -1;
        state_ = STATE::RESOLVED;
    }
    void set_none() { set(nullptr); }

    bool operator==(const REFERENCE_FIELD& other) const {
        return state_ == other.state_ && pointer_ == other.pointer_ && position_ == other.position_;
    }

private:
    T* pointer_ = nullptr;
    int32_t position_ = -1;
    STATE state_ = STATE::RESOLVED;
};

// A reference field in one word, for records kept by the hundred thousand
// (teams): the record, or, with the low bit set, the stored table position
// (-1 for none). Records are at least 8-aligned, so the bit never belongs to
// a pointer. It holds no placeholders; the resolve operations work on the
// REFERENCE_FIELD that `unpack` gives and `pack` takes back.
template <class T>
class PACKED_REFERENCE_FIELD {
public:
    PACKED_REFERENCE_FIELD() = default;
    PACKED_REFERENCE_FIELD(T* record) : bits_(reinterpret_cast<uintptr_t>(record)) {}  // NOLINT(google-explicit-constructor)

    static PACKED_REFERENCE_FIELD stored_position(int32_t position) {
        PACKED_REFERENCE_FIELD field;
        field.bits_ = (static_cast<uintptr_t>(static_cast<uint32_t>(position)) << 1) | 1u;
        return field;
    }

    bool holds_position() const { return (bits_ & 1u) != 0; }
    bool is_resolved() const { return !holds_position(); }
    // The record once resolved; none while a position is held.
    T* get() const { return holds_position() ? nullptr : reinterpret_cast<T*>(bits_); }
    // The stored position; -1 unless the field holds one.
    int32_t get_position() const {
        return holds_position() ? static_cast<int32_t>(static_cast<uint32_t>(bits_ >> 1)) : -1;
    }
    // What a stream stores for the field: the record's table index, the
    // position still held, or -1.
    template <class INDEX_OF>
    int32_t index_to_write(INDEX_OF index_of) const {
        if (holds_position()) return get_position();
        const T* record = get();
        return record ? index_of(*record) : -1;
    }
    void set(T* record) { bits_ = reinterpret_cast<uintptr_t>(record); }
    void set_none() { bits_ = 0; }

    // The field as the resolve operations take it (records of type U).
    template <class U>
    REFERENCE_FIELD<U> unpack() const {
        return holds_position() ? REFERENCE_FIELD<U>::stored_position(get_position()) : REFERENCE_FIELD<U>(get());
    }
    // Takes back a resolved field through `convert` (U* to T*); a field
    // still holding its position keeps it.
    template <class U, class CONVERT>
    void pack(const REFERENCE_FIELD<U>& field, CONVERT convert) {
        if (field.is_resolved()) set(convert(field.get()));
    }

    bool operator==(const PACKED_REFERENCE_FIELD& other) const { return bits_ == other.bits_; }

private:
    uintptr_t bits_ = 0;
};

class DATABASE_RECORD;
class PERSON_PART;

using RECORD_FIELD = REFERENCE_FIELD<DATABASE_RECORD>;
// A reference to a role part of a person (player, non-player ...): its
// placeholder form holds the part of a placeholder person.
using PERSON_PART_FIELD = REFERENCE_FIELD<PERSON_PART>;

}  // namespace db
