#pragma once
// Named bit flags: alignments, layout options, font styles, widget states...
// They are written in widget files and records as comma-separated names,
// shown as text and kept in binary streams as 64-bit numbers. A flag class
// derives from FLAGS<T> and supplies only its table of names.
#include <cstdint>

#include "generic/core/string.h"

namespace vhcore {

class INPUT_STREAM;
class OUTPUT_STREAM;
class TYPED_VALUE;

// A named flag: its mask may have several bits (a combined flag) or none (a
// name for the empty set).
struct FLAG_TABLE_ENTRY {
    const char* name;
    uint64_t value;
};

// What every flag class shares, independent of the width of its value.
class BASE_FLAGS {
public:
    virtual ~BASE_FLAGS() = default;

    virtual void clear() = 0;
    virtual int16_t get_count() const = 0;
    virtual const char* get_flag_name(int16_t index) const = 0;
    virtual void set_flag(int16_t index, bool on) = 0;
    virtual void add_flag(int16_t index) = 0;
    // The class's table and its length; none in a class without names.
    virtual int16_t get_flag_table(const FLAG_TABLE_ENTRY** first) const {
        *first = nullptr;
        return 0;
    }
    // The value and masks widened to 64 bits.
    virtual uint64_t get_value_bits() const = 0;
    virtual void set_value_bits(uint64_t bits) = 0;
    virtual uint64_t get_flag_bits(int16_t index) const = 0;

    // Appends the names of the set flags, separated by ","; a class without
    // names makes `out` the value in decimal instead.
    void to_string(STRING& out) const;
    // to_string's text as a string value.
    TYPED_VALUE get_typed_value() const;
    // Sets the flags from a text of names (or, without names, a decimal or
    // "0x" number), from a list of {'name', 'valu'} records that switch
    // single flags, or from any other value's integer conversion.
    void parse_typed_value(const TYPED_VALUE& value, bool ignore_case);
    // The value as 8 little-endian bytes; true when the stream stayed good.
    bool save(OUTPUT_STREAM& stream) const;
    bool load(INPUT_STREAM& stream);
};

template <class T>
class FLAGS : public BASE_FLAGS {
public:
    FLAGS() = default;
    explicit FLAGS(T value) : value_(value) {}

    void clear() override { value_ = 0; }
    int16_t get_count() const override {
        const FLAG_TABLE_ENTRY* first = nullptr;
        return get_flag_table(&first);
    }
    // 0 outside the table.
    T get_flag_value(int16_t index) const {
        const FLAG_TABLE_ENTRY* entry = entry_at(index);
        return entry ? static_cast<T>(entry->value) : T(0);
    }
    const char* get_flag_name(int16_t index) const override {
        const FLAG_TABLE_ENTRY* entry = entry_at(index);
        return entry ? entry->name : nullptr;
    }
    void set_flag(int16_t index, bool on) override {
        if (const FLAG_TABLE_ENTRY* entry = entry_at(index)) {
            const T mask = static_cast<T>(entry->value);
            value_ = on ? static_cast<T>(value_ | mask) : static_cast<T>(value_ & ~mask);
        }
    }
    void add_flag(int16_t index) override { set_flag(index, true); }
    T get_value() const { return value_; }
    void set_value(T value) { value_ = value; }

    uint64_t get_value_bits() const override { return value_; }
    void set_value_bits(uint64_t bits) override { value_ = static_cast<T>(bits); }
    uint64_t get_flag_bits(int16_t index) const override { return get_flag_value(index); }

private:
    const FLAG_TABLE_ENTRY* entry_at(int16_t index) const {
        const FLAG_TABLE_ENTRY* first = nullptr;
        const int16_t count = get_flag_table(&first);
        return index >= 0 && index < count && first ? first + index : nullptr;
    }

    T value_ = 0;
};

}  // namespace vhcore
