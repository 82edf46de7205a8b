#include "generic/object/typed_value.h"

#include <atomic>
#include <bit>
#include <cstring>
#include <new>
#include <utility>

#include "generic/object/property_record.h"
#include "generic/object/typed_traits.h"

namespace vhcore {
namespace {

const TYPED_TRAITS_MANAGER& manager() { return TYPED_TRAITS_MANAGER::get_instance(); }

// Registries by kind byte. Plain arrays of atomics: zero before any static
// initialiser runs, so traits built from other initialisers can register in
// any order, and look-ups need no lock.
constinit std::atomic<const TYPED_VALUE_STREAMER*> g_streamers[256] = {};
constinit std::atomic<const vhxml::TYPED_VALUE_WRITER*> g_writers[256] = {};

template <class T>
void register_part(std::atomic<const T*>* table, uint8_t kind, const T* part) {
    table[kind].store(part, std::memory_order_release);
}

// A part removes only its own registration: a part that was replaced by a
// newer one of the same kind must not take the newer one with it.
template <class T>
void unregister_part(std::atomic<const T*>* table, uint8_t kind, const T* part) {
    const T* expected = part;
    table[kind].compare_exchange_strong(expected, nullptr, std::memory_order_acq_rel);
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction

TYPED_VALUE::TYPED_VALUE() noexcept : traits(&manager().null_traits()), payload(0) {}

TYPED_VALUE::TYPED_VALUE(bool value) noexcept : traits(&manager().bool_traits()), payload(value ? 1 : 0) {}

TYPED_VALUE::TYPED_VALUE(signed char value) noexcept
    : traits(&manager().int_traits()), payload(static_cast<uint32_t>(static_cast<int32_t>(value))) {}

TYPED_VALUE::TYPED_VALUE(short value) noexcept
    : traits(&manager().int_traits()), payload(static_cast<uint32_t>(static_cast<int32_t>(value))) {}

TYPED_VALUE::TYPED_VALUE(int value) noexcept : traits(&manager().int_traits()), payload(static_cast<uint32_t>(value)) {}

TYPED_VALUE::TYPED_VALUE(unsigned char value) noexcept : traits(&manager().unsigned_traits()), payload(value) {}

TYPED_VALUE::TYPED_VALUE(unsigned value) noexcept : traits(&manager().unsigned_traits()), payload(value) {}

TYPED_VALUE::TYPED_VALUE(char value) noexcept
    : traits(&manager().unsigned_traits()),
      payload(static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(value)))) {}

TYPED_VALUE::TYPED_VALUE(long value) noexcept : traits(&manager().int64_traits()), payload(static_cast<uint64_t>(value)) {}

TYPED_VALUE::TYPED_VALUE(long long value) noexcept
    : traits(&manager().int64_traits()), payload(static_cast<uint64_t>(value)) {}

TYPED_VALUE::TYPED_VALUE(unsigned long value) noexcept : traits(&manager().uint64_traits()), payload(value) {}

TYPED_VALUE::TYPED_VALUE(unsigned long long value) noexcept : traits(&manager().uint64_traits()), payload(value) {}

TYPED_VALUE::TYPED_VALUE(float value) noexcept
    : traits(&manager().float_traits()), payload(std::bit_cast<uint32_t>(value)) {}

TYPED_VALUE::TYPED_VALUE(double value) noexcept
    : traits(&manager().double_traits()), payload(std::bit_cast<uint64_t>(value)) {}

TYPED_VALUE::TYPED_VALUE(const STRING& value) noexcept : traits(&manager().string_traits()), payload(0) {
    new (&payload_text_) STRING(value);
}

TYPED_VALUE::TYPED_VALUE(STRING&& value) noexcept : traits(&manager().string_traits()), payload(0) {
    new (&payload_text_) STRING(std::move(value));
}

TYPED_VALUE::TYPED_VALUE(const char* value) : traits(&manager().string_traits()), payload(0) {
    new (&payload_text_) STRING(value);
}

TYPED_VALUE::TYPED_VALUE(SYMBOL value) noexcept
    : traits(&manager().symbol_traits()), payload(std::bit_cast<uint64_t>(value)) {}

TYPED_VALUE::TYPED_VALUE(const RECORD& value) : traits(nullptr), payload(0) {
    manager().record_traits().make_value(*this, value);
}

TYPED_VALUE::TYPED_VALUE(RECORD&& value) : traits(nullptr), payload(0) {
    manager().record_traits().make_value_moved(*this, std::move(value));
}

TYPED_VALUE::TYPED_VALUE(const TYPED_LIST& value) : traits(nullptr), payload(0) {
    manager().list_traits().make_value(*this, value);
}

TYPED_VALUE::TYPED_VALUE(TYPED_LIST&& value) : traits(nullptr), payload(0) {
    manager().list_traits().make_value_moved(*this, std::move(value));
}

TYPED_VALUE::TYPED_VALUE(std::nullptr_t) noexcept : traits(&POINTER_TYPED_TRAITS::get_instance()), payload(0) {}

TYPED_VALUE::TYPED_VALUE(const TYPED_VALUE& other) : traits(nullptr), payload(0) {
    other.traits->copy_value(*this, other);
}

TYPED_VALUE::TYPED_VALUE(TYPED_VALUE&& other) noexcept : traits(other.traits), payload(other.payload) {
    other.traits = &manager().null_traits();
    other.payload = 0;
}

TYPED_VALUE TYPED_VALUE::make_date_time(DATE_TIME milliseconds) noexcept {
    TYPED_VALUE value;
    value.traits = &manager().date_time_traits();
    value.payload = static_cast<uint64_t>(milliseconds);
    return value;
}

const TYPED_VALUE& TYPED_VALUE::null_value() {
    // Never destroyed: look-ups answer it until the very end of the process.
    static const TYPED_VALUE* const value = new TYPED_VALUE();
    return *value;
}

// ---------------------------------------------------------------------------
// Lifetime

void TYPED_VALUE::destroy() noexcept {
    if (traits) traits->destroy_value(*this);
}

void TYPED_VALUE::assign(const TYPED_VALUE& other) {
    if (this == &other) return;
    // Copy first: `other` may live inside what this value holds.
    TYPED_VALUE copy(other);
    assign_moved(copy);
}

void TYPED_VALUE::assign_moved(TYPED_VALUE& other) noexcept {
    if (this == &other) return;
    const TYPED_TRAITS* taken_traits = other.traits;
    const uint64_t taken_payload = other.payload;
    other.traits = &manager().null_traits();
    other.payload = 0;
    destroy();
    traits = taken_traits;
    payload = taken_payload;
}

void TYPED_VALUE::take_record(RECORD& out) {
    if (traits == &manager().record_traits()) {
        out.assign_moved(RECORD_TYPED_TRAITS::get_object(*this));
    } else if (&out != &RECORD::empty_record()) {
        out.clear();
    }
    destroy();
    traits = &manager().null_traits();
    payload = 0;
}

// ---------------------------------------------------------------------------
// Conversions

bool TYPED_VALUE::get_bool() const { return traits->to_bool(*this); }
int64_t TYPED_VALUE::get_int() const { return traits->to_integer(*this); }
uint64_t TYPED_VALUE::get_unsigned() const { return traits->to_unsigned(*this); }
float TYPED_VALUE::get_float() const { return traits->to_float(*this); }
double TYPED_VALUE::get_double() const { return traits->to_double(*this); }
STRING TYPED_VALUE::get_string() const { return traits->to_string(*this); }
SYMBOL TYPED_VALUE::get_symbol() const { return traits->to_symbol(*this); }
DATE_TIME TYPED_VALUE::get_date_time() const { return traits->to_date_time(*this); }
const RECORD& TYPED_VALUE::get_record() const { return traits->get_record(*this); }
const TYPED_LIST& TYPED_VALUE::get_list() const { return traits->get_list(*this); }
RECORD* TYPED_VALUE::get_record_pointer() const { return traits->get_record_pointer(*this); }
TYPED_LIST* TYPED_VALUE::get_list_pointer() const { return traits->get_list_pointer(*this); }

std::optional<bool> TYPED_VALUE::try_get_bool() const { return traits->try_to_bool(*this); }
std::optional<int64_t> TYPED_VALUE::try_get_int() const { return traits->try_to_integer(*this); }
std::optional<uint64_t> TYPED_VALUE::try_get_unsigned() const { return traits->try_to_unsigned(*this); }
std::optional<float> TYPED_VALUE::try_get_float() const { return traits->try_to_float(*this); }
std::optional<double> TYPED_VALUE::try_get_double() const { return traits->try_to_double(*this); }
std::optional<STRING> TYPED_VALUE::try_get_string() const { return traits->try_to_string(*this); }
std::optional<SYMBOL> TYPED_VALUE::try_get_symbol() const { return traits->try_to_symbol(*this); }
std::optional<DATE_TIME> TYPED_VALUE::try_get_date_time() const { return traits->try_to_date_time(*this); }

uint8_t TYPED_VALUE::get_kind() const { return traits->get_kind(*this); }

bool TYPED_VALUE::is_number() const {
    switch (get_kind()) {
    case TYPED_KIND_INT: case TYPED_KIND_UNSIGNED: case TYPED_KIND_INT64: case TYPED_KIND_UINT64:
    case TYPED_KIND_FLOAT: case TYPED_KIND_DOUBLE:
        return true;
    default:
        return false;
    }
}

bool TYPED_VALUE::is_integer() const {
    switch (get_kind()) {
    case TYPED_KIND_INT: case TYPED_KIND_UNSIGNED: case TYPED_KIND_INT64: case TYPED_KIND_UINT64:
        return true;
    default:
        return false;
    }
}

bool TYPED_VALUE::is_real() const {
    const uint8_t kind = get_kind();
    return kind == TYPED_KIND_FLOAT || kind == TYPED_KIND_DOUBLE;
}

// ---------------------------------------------------------------------------
// Equality

bool TYPED_VALUE::equals(const TYPED_VALUE& a, const TYPED_VALUE& b) {
    return a.traits == b.traits ? a.traits->equals_same(a, b) : a.traits->equals_other(a, b);
}

bool TYPED_VALUE::equals_bool(bool x) const {
    const std::optional<bool> v = traits->try_to_bool(*this);
    return v && *v == x;
}

bool TYPED_VALUE::equals_int(int32_t x) const { return equals_int64(x); }

bool TYPED_VALUE::equals_int64(int64_t x) const {
    const std::optional<int64_t> v = traits->try_to_integer(*this);
    return v && *v == x;
}

bool TYPED_VALUE::equals_unsigned(uint32_t x) const { return equals_uint64(x); }

bool TYPED_VALUE::equals_uint64(uint64_t x) const {
    const std::optional<uint64_t> v = traits->try_to_unsigned(*this);
    return v && *v == x;
}

bool TYPED_VALUE::not_equals_float(float x) const {
    const std::optional<float> v = traits->try_to_float(*this);
    return !v || !(*v == x);
}

bool TYPED_VALUE::equals_string(const STRING& x) const {
    const std::optional<STRING> v = traits->try_to_string(*this);
    return v && v->view() == x.view();
}

bool TYPED_VALUE::equals_c_string(const char* x) const {
    const std::optional<STRING> v = traits->try_to_string(*this);
    return v && std::strcmp(v->c_str(), x ? x : "") == 0;
}

bool TYPED_VALUE::equals_symbol(SYMBOL x) const {
    const std::optional<SYMBOL> v = traits->try_to_symbol(*this);
    return v && *v == x;
}

bool TYPED_VALUE::not_equals_record(const RECORD& x) const {
    const RECORD* held = traits->get_record_pointer(*this);
    return !held || !held->equals(x);
}

// ---------------------------------------------------------------------------
// Traits base: the answers of a type that converts to nothing.

TYPED_TRAITS::~TYPED_TRAITS() = default;

uint8_t TYPED_TRAITS::get_kind(const TYPED_VALUE&) const { return kind_; }

void TYPED_TRAITS::destroy_value(TYPED_VALUE& value) const { value.traits = nullptr; }

void TYPED_TRAITS::copy_value(TYPED_VALUE& destination, const TYPED_VALUE& source) const {
    destination.payload = source.payload;
    destination.traits = source.traits;
}

bool TYPED_TRAITS::equals_other(const TYPED_VALUE&, const TYPED_VALUE&) const { return false; }
bool TYPED_TRAITS::to_bool(const TYPED_VALUE&) const { return false; }
std::optional<bool> TYPED_TRAITS::try_to_bool(const TYPED_VALUE&) const { return std::nullopt; }
int64_t TYPED_TRAITS::to_integer(const TYPED_VALUE&) const { return 0; }
std::optional<int64_t> TYPED_TRAITS::try_to_integer(const TYPED_VALUE&) const { return std::nullopt; }
uint64_t TYPED_TRAITS::to_unsigned(const TYPED_VALUE&) const { return 0; }
std::optional<uint64_t> TYPED_TRAITS::try_to_unsigned(const TYPED_VALUE&) const { return std::nullopt; }
float TYPED_TRAITS::to_float(const TYPED_VALUE&) const { return 0.0f; }
std::optional<float> TYPED_TRAITS::try_to_float(const TYPED_VALUE&) const { return std::nullopt; }
double TYPED_TRAITS::to_double(const TYPED_VALUE&) const { return 0.0; }
std::optional<double> TYPED_TRAITS::try_to_double(const TYPED_VALUE&) const { return std::nullopt; }
STRING TYPED_TRAITS::to_string(const TYPED_VALUE&) const { return STRING::empty_string(); }
std::optional<STRING> TYPED_TRAITS::try_to_string(const TYPED_VALUE&) const { return std::nullopt; }
SYMBOL TYPED_TRAITS::to_symbol(const TYPED_VALUE&) const { return NULL_SYMBOL; }
std::optional<SYMBOL> TYPED_TRAITS::try_to_symbol(const TYPED_VALUE&) const { return std::nullopt; }
DATE_TIME TYPED_TRAITS::to_date_time(const TYPED_VALUE&) const { return 0; }
std::optional<DATE_TIME> TYPED_TRAITS::try_to_date_time(const TYPED_VALUE&) const { return std::nullopt; }
const RECORD& TYPED_TRAITS::get_record(const TYPED_VALUE&) const { return RECORD::empty_record(); }
const TYPED_LIST& TYPED_TRAITS::get_list(const TYPED_VALUE&) const { return TYPED_LIST::empty_list(); }
RECORD* TYPED_TRAITS::get_record_pointer(const TYPED_VALUE&) const { return nullptr; }
TYPED_LIST* TYPED_TRAITS::get_list_pointer(const TYPED_VALUE&) const { return nullptr; }

// ---------------------------------------------------------------------------
// Registries

TYPED_VALUE_STREAMER::TYPED_VALUE_STREAMER(uint8_t kind) : kind_(kind) { register_part(g_streamers, kind, this); }

TYPED_VALUE_STREAMER::~TYPED_VALUE_STREAMER() { unregister_part(g_streamers, kind_, this); }

const TYPED_VALUE_STREAMER* TYPED_VALUE_STREAMER::find(uint8_t kind) {
    return g_streamers[kind].load(std::memory_order_acquire);
}

}  // namespace vhcore

namespace vhxml {

TYPED_VALUE_WRITER::TYPED_VALUE_WRITER(uint8_t kind) : kind_(kind) {
    vhcore::register_part(vhcore::g_writers, kind, this);
}

TYPED_VALUE_WRITER::~TYPED_VALUE_WRITER() { vhcore::unregister_part(vhcore::g_writers, kind_, this); }

const TYPED_VALUE_WRITER* TYPED_VALUE_WRITER::find(uint8_t kind) {
    return vhcore::g_writers[kind].load(std::memory_order_acquire);
}

}  // namespace vhxml
