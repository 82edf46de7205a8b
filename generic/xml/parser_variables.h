#pragma once
// Global parser variables: named values that record files refer to with a
// "global" element and set with a "set_global" element, and that code sets at
// run time (platform flags, the game's first year, zoom-dependent sizes).
// A reference made from a "global" element holds only the name and reads the
// variable's value at the moment it is read.
#include <cstdint>
#include <vector>

#include "generic/core/singleton.h"
#include "generic/memory/stl_allocator.h"
#include "generic/object/typed_traits.h"

namespace vhcore {
class INPUT_STREAM;
class OUTPUT_STREAM;
}  // namespace vhcore

namespace vhxml {

// The process-wide table of variables. It takes no lock: callers that set and
// read variables from several threads hold their own.
class VARIABLE_MANAGER : public vhcore::AUTOMATIC_SINGLETON<VARIABLE_MANAGER> {
public:
    VARIABLE_MANAGER() = default;
    virtual ~VARIABLE_MANAGER();
    VARIABLE_MANAGER(const VARIABLE_MANAGER&) = delete;
    VARIABLE_MANAGER& operator=(const VARIABLE_MANAGER&) = delete;

    // Stores the value (consumed: the caller's value is left null) and the
    // flag. Pointer values and kinds above 29 are refused and dropped, so no
    // variable ever refers to another one.
    void set_variable(vhcore::SYMBOL name, vhcore::TYPED_VALUE& value, bool saved);
    // As set_variable while the name has no entry; otherwise the value is
    // dropped and the variable keeps its value and flag.
    void set_variable_if_unset(vhcore::SYMBOL name, vhcore::TYPED_VALUE& value, bool saved);
    bool has_variable(vhcore::SYMBOL name) const;
    // The stored value, valid until the variable is set again or removed.
    const vhcore::TYPED_VALUE* find_variable(vhcore::SYMBOL name) const;
    // Removes the variables set from XML or read from a cache; those set by
    // code stay, in their order.
    void remove_saved_variables();

    // The saved variables as one cache section: a version byte (2), a count,
    // then each name and typed value. The stream must be seekable. False on
    // a stream error.
    bool write_saved_variables(vhcore::OUTPUT_STREAM& stream) const;
    // Reads such a section and sets every variable with the saved flag. The
    // first entry that cannot be read ends it with false; the entries before
    // it stay set.
    bool read_saved_variables(vhcore::INPUT_STREAM& stream);

    uint32_t size() const { return static_cast<uint32_t>(entries_.size()); }

private:
    struct ENTRY {
        vhcore::SYMBOL name;
        vhcore::TYPED_VALUE* value;  // owned; a block of the typed-value pool
        bool saved;
    };
    using ENTRIES = std::vector<ENTRY, vhcore::MULTI_THREADED_STL_ALLOCATOR<ENTRY>>;

    ENTRIES::iterator lower_bound(vhcore::SYMBOL name);
    ENTRIES::const_iterator lower_bound(vhcore::SYMBOL name) const;
    void store(ENTRIES::iterator at, vhcore::SYMBOL name, vhcore::TYPED_VALUE& value, bool saved);

    ENTRIES entries_;  // sorted by symbol identity, names unique
};

// Kind 33: a reference to a variable by name. Every operation answers as the
// variable's current value would (the null value while it is unset); the
// reference itself reports that value's kind, never 33.
class VARIABLE_TYPED_TRAITS final : public vhcore::SYMBOL_TYPED_TRAITS,
                                    public vhcore::TYPED_VALUE_STREAMER,
                                    public TYPED_VALUE_WRITER {
public:
    static const VARIABLE_TYPED_TRAITS& get_instance();
    // Makes `out` a value of `traits` whose payload is the name.
    static void make_value(const vhcore::TYPED_TRAITS& traits, vhcore::TYPED_VALUE& out, vhcore::SYMBOL name);
    // The value a reference stands for now (the shared null value when unset).
    static const vhcore::TYPED_VALUE& resolve(const vhcore::TYPED_VALUE& reference);

    uint8_t get_kind(const vhcore::TYPED_VALUE& value) const override;
    void destroy_value(vhcore::TYPED_VALUE& value) const override;
    void copy_value(vhcore::TYPED_VALUE& destination, const vhcore::TYPED_VALUE& source) const override;
    bool equals_same(const vhcore::TYPED_VALUE& a, const vhcore::TYPED_VALUE& b) const override;
    bool equals_other(const vhcore::TYPED_VALUE& a, const vhcore::TYPED_VALUE& b) const override;

    bool to_bool(const vhcore::TYPED_VALUE& value) const override;
    std::optional<bool> try_to_bool(const vhcore::TYPED_VALUE& value) const override;
    int64_t to_integer(const vhcore::TYPED_VALUE& value) const override;
    std::optional<int64_t> try_to_integer(const vhcore::TYPED_VALUE& value) const override;
    uint64_t to_unsigned(const vhcore::TYPED_VALUE& value) const override;
    std::optional<uint64_t> try_to_unsigned(const vhcore::TYPED_VALUE& value) const override;
    float to_float(const vhcore::TYPED_VALUE& value) const override;
    std::optional<float> try_to_float(const vhcore::TYPED_VALUE& value) const override;
    double to_double(const vhcore::TYPED_VALUE& value) const override;
    std::optional<double> try_to_double(const vhcore::TYPED_VALUE& value) const override;
    vhcore::STRING to_string(const vhcore::TYPED_VALUE& value) const override;
    std::optional<vhcore::STRING> try_to_string(const vhcore::TYPED_VALUE& value) const override;
    vhcore::SYMBOL to_symbol(const vhcore::TYPED_VALUE& value) const override;
    std::optional<vhcore::SYMBOL> try_to_symbol(const vhcore::TYPED_VALUE& value) const override;
    vhcore::DATE_TIME to_date_time(const vhcore::TYPED_VALUE& value) const override;
    std::optional<vhcore::DATE_TIME> try_to_date_time(const vhcore::TYPED_VALUE& value) const override;
    const vhcore::RECORD& get_record(const vhcore::TYPED_VALUE& value) const override;
    const vhcore::TYPED_LIST& get_list(const vhcore::TYPED_VALUE& value) const override;
    vhcore::RECORD* get_record_pointer(const vhcore::TYPED_VALUE& value) const override;
    vhcore::TYPED_LIST* get_list_pointer(const vhcore::TYPED_VALUE& value) const override;

    // The name as a string.
    int32_t write_value(const vhcore::TYPED_VALUE& value, vhcore::OUTPUT_STREAM& stream) const override;
    int32_t read_value(vhcore::TYPED_VALUE& value, vhcore::INPUT_STREAM& stream, uint8_t version) const override;
    // An empty "global" element with the caller's attributes and "name".
    int32_t write_xml(const vhcore::TYPED_VALUE& value, XML_WRITER& writer,
                      const XML_ATTRIBUTE_LIST& attributes) const override;

private:
    VARIABLE_TYPED_TRAITS();
};

}  // namespace vhxml
