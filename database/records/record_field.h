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

class DATABASE_RECORD;
class PERSON_PART;

using RECORD_FIELD = REFERENCE_FIELD<DATABASE_RECORD>;
// A reference to a role part of a person (player, non-player ...): its
// placeholder form holds the part of a placeholder person.
using PERSON_PART_FIELD = REFERENCE_FIELD<PERSON_PART>;

}  // namespace db
