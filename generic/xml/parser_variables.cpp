#include "generic/xml/parser_variables.h"

#include <algorithm>
#include <bit>
#include <functional>

#include "generic/object/property_record.h"
#include "generic/object/typed_stream.h"
#include "generic/object/xml_writer.h"
#include "generic/streams/stream_reading.h"
#include "generic/streams/stream_values.h"

namespace vhxml {

using vhcore::SYMBOL;
using vhcore::TYPED_VALUE;

namespace {

constexpr uint8_t kSavedVariablesVersion = 2;
// The smallest entry a section can hold: an empty name's length and a
// value's version and kind bytes.
constexpr int64_t kSmallestEntrySize = 6;
// How many entries an unsized stream may make us reserve room for.
constexpr uint32_t kUnsizedReserveLimit = 4'096;

// The traits' own kind, not the one a reference reports: a reference to a
// variable must itself be refused.
bool refused_kind(const TYPED_VALUE& value) {
    const uint8_t kind = value.traits ? value.get_traits_kind() : uint8_t{vhcore::TYPED_KIND_NULL};
    return kind == vhcore::TYPED_KIND_POINTER || kind > 29;
}

bool symbol_less(const SYMBOL& a, const SYMBOL& b) { return a < b; }

}  // namespace

// ---- VARIABLE_MANAGER

VARIABLE_MANAGER::~VARIABLE_MANAGER() {
    for (ENTRY& entry : entries_) vhcore::delete_pooled_value(entry.value);
}

VARIABLE_MANAGER::ENTRIES::iterator VARIABLE_MANAGER::lower_bound(SYMBOL name) {
    return std::lower_bound(entries_.begin(), entries_.end(), name,
                            [](const ENTRY& e, const SYMBOL& n) { return symbol_less(e.name, n); });
}

VARIABLE_MANAGER::ENTRIES::const_iterator VARIABLE_MANAGER::lower_bound(SYMBOL name) const {
    return std::lower_bound(entries_.begin(), entries_.end(), name,
                            [](const ENTRY& e, const SYMBOL& n) { return symbol_less(e.name, n); });
}

void VARIABLE_MANAGER::store(ENTRIES::iterator at, SYMBOL name, TYPED_VALUE& value, bool saved) {
    TYPED_VALUE* block = vhcore::new_pooled_value_moved(value);
    if (at == entries_.end() || !(at->name == name)) {
        if (entries_.size() == entries_.capacity()) {
            const size_t index = static_cast<size_t>(at - entries_.begin());
            entries_.reserve(entries_.capacity() + std::max<size_t>(entries_.capacity() / 2, 1));
            at = entries_.begin() + static_cast<std::ptrdiff_t>(index);
        }
        at = entries_.insert(at, ENTRY{name, nullptr, false});
    }
    vhcore::delete_pooled_value(at->value);
    at->value = block;
    at->saved = saved;
}

void VARIABLE_MANAGER::set_variable(SYMBOL name, TYPED_VALUE& value, bool saved) {
    if (refused_kind(value)) {
        TYPED_VALUE dropped;
        dropped.assign_moved(value);
        return;
    }
    store(lower_bound(name), name, value, saved);
}

void VARIABLE_MANAGER::set_variable_if_unset(SYMBOL name, TYPED_VALUE& value, bool saved) {
    if (!refused_kind(value)) {
        const auto at = lower_bound(name);
        if (at == entries_.end() || !(at->name == name)) store(at, name, value, saved);
    }
    TYPED_VALUE dropped;
    dropped.assign_moved(value);
}

bool VARIABLE_MANAGER::has_variable(SYMBOL name) const {
    const auto at = lower_bound(name);
    return at != entries_.end() && at->name == name;
}

const TYPED_VALUE* VARIABLE_MANAGER::find_variable(SYMBOL name) const {
    const auto at = lower_bound(name);
    return at != entries_.end() && at->name == name ? at->value : nullptr;
}

void VARIABLE_MANAGER::remove_saved_variables() {
    auto kept = entries_.begin();
    for (ENTRY& entry : entries_) {
        if (entry.saved) {
            vhcore::delete_pooled_value(entry.value);
        } else {
            *kept++ = entry;
        }
    }
    entries_.erase(kept, entries_.end());
}

bool VARIABLE_MANAGER::write_saved_variables(vhcore::OUTPUT_STREAM& stream) const {
    if (vhcore::write_uint8(stream, kSavedVariablesVersion) != vhcore::STREAM_STATUS_GOOD) return false;
    const int64_t count_position = stream.get_position();
    if (count_position < 0) return false;
    if (vhcore::write_uint32(stream, 0) != vhcore::STREAM_STATUS_GOOD) return false;
    uint32_t count = 0;
    for (const ENTRY& entry : entries_) {
        if (!entry.saved) continue;
        if (vhcore::write_string(stream, entry.name.get_name()) != vhcore::STREAM_STATUS_GOOD) return false;
        if (vhcore::write_typed_value(stream, *entry.value) != vhcore::STREAM_STATUS_GOOD) return false;
        ++count;
    }
    const int64_t end_position = stream.get_position();
    if (end_position < 0 || stream.seek(count_position) != vhcore::STREAM_STATUS_GOOD) return false;
    if (vhcore::write_uint32(stream, count) != vhcore::STREAM_STATUS_GOOD) return false;
    return stream.seek(end_position) == vhcore::STREAM_STATUS_GOOD && stream.is_good();
}

bool VARIABLE_MANAGER::read_saved_variables(vhcore::INPUT_STREAM& stream) {
    uint8_t version = 0;
    uint32_t count = 0;
    if (vhcore::read_uint8(stream, version) != vhcore::STREAM_STATUS_GOOD) return false;
    if (vhcore::read_uint32(stream, count) != vhcore::STREAM_STATUS_GOOD) return false;

    // The count comes from the file: reserve only what the data can hold.
    uint64_t trusted = count;
    const int64_t remaining = vhcore::get_remaining_size(stream);
    if (remaining >= 0) {
        trusted = std::min<uint64_t>(trusted, static_cast<uint64_t>(remaining / kSmallestEntrySize));
    } else {
        trusted = std::min<uint64_t>(trusted, kUnsizedReserveLimit);
    }
    const size_t wanted = static_cast<size_t>(trusted) + 10;
    if (entries_.capacity() < wanted) entries_.reserve(wanted);

    for (uint32_t i = 0; i < count; ++i) {
        SYMBOL name;
        if (vhcore::read_symbol(stream, name) != vhcore::STREAM_STATUS_GOOD) return false;
        TYPED_VALUE value;
        if (vhcore::read_typed_value(stream, value) != vhcore::STREAM_STATUS_GOOD) return false;
        set_variable(name, value, true);
    }
    return true;
}

// ---- VARIABLE_TYPED_TRAITS

VARIABLE_TYPED_TRAITS::VARIABLE_TYPED_TRAITS()
    : SYMBOL_TYPED_TRAITS(vhcore::TYPED_KIND_XML_VARIABLE),
      TYPED_VALUE_STREAMER(vhcore::TYPED_KIND_XML_VARIABLE),
      TYPED_VALUE_WRITER(vhcore::TYPED_KIND_XML_VARIABLE) {}

const VARIABLE_TYPED_TRAITS& VARIABLE_TYPED_TRAITS::get_instance() {
    static const VARIABLE_TYPED_TRAITS instance;
    return instance;
}

void VARIABLE_TYPED_TRAITS::make_value(const vhcore::TYPED_TRAITS& traits, TYPED_VALUE& out, SYMBOL name) {
    out.destroy();
    out.payload = std::bit_cast<uint64_t>(name);
    out.traits = &traits;
}

const TYPED_VALUE& VARIABLE_TYPED_TRAITS::resolve(const TYPED_VALUE& reference) {
    const TYPED_VALUE* found = VARIABLE_MANAGER::get_instance().find_variable(get(reference));
    return found ? *found : TYPED_VALUE::null_value();
}

uint8_t VARIABLE_TYPED_TRAITS::get_kind(const TYPED_VALUE& value) const { return resolve(value).get_kind(); }

void VARIABLE_TYPED_TRAITS::destroy_value(TYPED_VALUE& value) const {
    value.traits = nullptr;
    value.payload = 0;
}

void VARIABLE_TYPED_TRAITS::copy_value(TYPED_VALUE& destination, const TYPED_VALUE& source) const {
    destination.payload = source.payload;
    destination.traits = this;
}

bool VARIABLE_TYPED_TRAITS::equals_same(const TYPED_VALUE& a, const TYPED_VALUE& b) const {
    if (a.payload == b.payload) return true;
    const TYPED_VALUE& ra = resolve(a);
    const TYPED_VALUE& rb = resolve(b);
    return ra.traits == rb.traits ? ra.traits->equals_same(ra, rb) : ra.traits->equals_other(ra, rb);
}

bool VARIABLE_TYPED_TRAITS::equals_other(const TYPED_VALUE& a, const TYPED_VALUE& b) const {
    const TYPED_VALUE& ra = resolve(a);
    return ra.traits == b.traits ? ra.traits->equals_same(ra, b) : ra.traits->equals_other(ra, b);
}

// Every conversion is the resolved value's own.
#define VARIABLE_FORWARD(RESULT, NAME)                                          \
    RESULT VARIABLE_TYPED_TRAITS::NAME(const TYPED_VALUE& value) const {        \
        const TYPED_VALUE& resolved = resolve(value);                           \
        return resolved.traits->NAME(resolved);                                 \
    }
VARIABLE_FORWARD(bool, to_bool)
VARIABLE_FORWARD(std::optional<bool>, try_to_bool)
VARIABLE_FORWARD(int64_t, to_integer)
VARIABLE_FORWARD(std::optional<int64_t>, try_to_integer)
VARIABLE_FORWARD(uint64_t, to_unsigned)
VARIABLE_FORWARD(std::optional<uint64_t>, try_to_unsigned)
VARIABLE_FORWARD(float, to_float)
VARIABLE_FORWARD(std::optional<float>, try_to_float)
VARIABLE_FORWARD(double, to_double)
VARIABLE_FORWARD(std::optional<double>, try_to_double)
VARIABLE_FORWARD(vhcore::STRING, to_string)
VARIABLE_FORWARD(std::optional<vhcore::STRING>, try_to_string)
VARIABLE_FORWARD(SYMBOL, to_symbol)
VARIABLE_FORWARD(std::optional<SYMBOL>, try_to_symbol)
VARIABLE_FORWARD(vhcore::DATE_TIME, to_date_time)
VARIABLE_FORWARD(std::optional<vhcore::DATE_TIME>, try_to_date_time)
VARIABLE_FORWARD(const vhcore::RECORD&, get_record)
VARIABLE_FORWARD(const vhcore::TYPED_LIST&, get_list)
VARIABLE_FORWARD(vhcore::RECORD*, get_record_pointer)
VARIABLE_FORWARD(vhcore::TYPED_LIST*, get_list_pointer)
#undef VARIABLE_FORWARD

int32_t VARIABLE_TYPED_TRAITS::write_value(const TYPED_VALUE& value, vhcore::OUTPUT_STREAM& stream) const {
    return vhcore::write_string(stream, get(value).get_name());
}

int32_t VARIABLE_TYPED_TRAITS::read_value(TYPED_VALUE& value, vhcore::INPUT_STREAM& stream, uint8_t) const {
    value.destroy();
    SYMBOL name;
    const int32_t status = vhcore::read_symbol(stream, name);
    make_value(*this, value, name);
    return status;
}

int32_t VARIABLE_TYPED_TRAITS::write_xml(const TYPED_VALUE& value, XML_WRITER& writer,
                                         const XML_ATTRIBUTE_LIST& attributes) const {
    static const vhcore::STRING element("global");
    static const vhcore::STRING name_attribute("name");
    XML_ATTRIBUTE_LIST all = attributes;
    set_attribute_value(all, name_attribute, get(value).get_name());
    return writer.write_element(element, all);
}

namespace {

// Built before main so that a cache holding a reference reads back in any
// program that links this module.
[[maybe_unused]] const bool g_variable_traits_registered = (VARIABLE_TYPED_TRAITS::get_instance(), true);

}  // namespace

}  // namespace vhxml
