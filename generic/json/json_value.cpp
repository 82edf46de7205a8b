#include "generic/json/json_value.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

#include "generic/memory/allocation.h"
#include "generic/memory/memory_pool.h"
#include "generic/memory/size_class_allocator.h"

namespace vhcore {

// ---------------------------------------------------------------------------
// Strings: 32-byte objects from a shared pool; short texts live inside.

struct JSON_STRING {
    char* text;  // inline_text or a heap block
    uint32_t length;
    char inline_text[20];
};
static_assert(sizeof(JSON_STRING) == 32, "string objects are pooled in 32-byte slots");

namespace {

MEMORY_POOL& string_pool() {
    // Never destroyed: values held by other statics may be released after
    // this unit's statics are gone.
    static MEMORY_POOL* pool = new MEMORY_POOL("JSON_STRING_STORE", 8192, sizeof(JSON_STRING), false, false, 8192, 4096);
    return *pool;
}

JSON_STRING* new_string(uint32_t length) {
    auto* string = static_cast<JSON_STRING*>(string_pool().allocate());
    string->length = length;
    string->text = length < sizeof(string->inline_text)
                       ? string->inline_text
                       : static_cast<char*>(allocate_memory(static_cast<size_t>(length) + 1, 0));
    string->text[length] = 0;
    return string;
}

void free_string(JSON_STRING* string) {
    if (string->text != string->inline_text) free_memory(string->text, 0);
    string_pool().free(string);
}

// ---------------------------------------------------------------------------
// The name table: every member name once, matched exactly.

constexpr size_t INITIAL_NAME_BUCKETS = 32768;

// A copied text lives right after its node, so a look-up reads one block.
struct NAME_NODE {
    const char* text;
    NAME_NODE* next;
    uint64_t hash;
};

uint64_t name_hash(const char* text) {
    uint64_t hash = 5381;
    for (const char* p = text; *p; ++p) hash = hash * 33 + static_cast<uint64_t>(static_cast<int64_t>(static_cast<signed char>(*p)));
    return hash;
}

class NAME_TABLE {
public:
    NAME_TABLE() : buckets_(INITIAL_NAME_BUCKETS, nullptr) {}
    ~NAME_TABLE() {
        for (NAME_NODE* node : buckets_) {
            while (node) {
                NAME_NODE* next = node->next;
                node->~NAME_NODE();
                ::operator delete(node);
                node = next;
            }
        }
    }
    NAME_TABLE(const NAME_TABLE&) = delete;
    NAME_TABLE& operator=(const NAME_TABLE&) = delete;

    const char* intern(const char* text, bool copy) { return intern_hashed(text, name_hash(text), copy); }

    // Fetches the bucket of a hash, then (once the bucket is in) its first node.
    void prefetch_bucket(uint64_t hash) const { __builtin_prefetch(&buckets_[hash & (buckets_.size() - 1)]); }
    void prefetch_node(uint64_t hash) const { __builtin_prefetch(buckets_[hash & (buckets_.size() - 1)]); }

    const char* intern_hashed(const char* text, uint64_t hash, bool copy) {
        for (NAME_NODE* node = buckets_[hash & (buckets_.size() - 1)]; node; node = node->next)
            if (node->hash == hash && std::strcmp(node->text, text) == 0) return node->text;
        if (count_ + 1 > buckets_.size()) grow();
        const size_t length = copy ? std::strlen(text) + 1 : 0;
        void* block = ::operator new(sizeof(NAME_NODE) + length);
        const char* stored = text;
        if (copy) {
            char* made = static_cast<char*>(block) + sizeof(NAME_NODE);
            std::memcpy(made, text, length);
            stored = made;
        }
        NAME_NODE*& head = buckets_[hash & (buckets_.size() - 1)];
        head = new (block) NAME_NODE{stored, head, hash};
        ++count_;
        return stored;
    }

    size_t count() const { return count_; }

private:
    void grow() {
        std::vector<NAME_NODE*> grown(buckets_.size() * 2, nullptr);
        for (NAME_NODE* node : buckets_) {
            while (node) {
                NAME_NODE* next = node->next;
                NAME_NODE*& head = grown[node->hash & (grown.size() - 1)];
                node->next = head;
                head = node;
                node = next;
            }
        }
        buckets_.swap(grown);
    }

    std::vector<NAME_NODE*> buckets_;
    size_t count_ = 0;
};

std::atomic<uint32_t> name_lock{0};

class NAME_LOCK {
public:
    NAME_LOCK() {
        while (name_lock.exchange(1, std::memory_order_acquire) != 0) {
        }
    }
    ~NAME_LOCK() { name_lock.store(0, std::memory_order_release); }
};

// Called under the lock only.
NAME_TABLE& name_table() {
    static NAME_TABLE table;
    return table;
}

const char empty_name[] = "";

const char* true_name() {
    static const char* const name = json_intern_static_name("true");
    return name;
}

const char* false_name() {
    static const char* const name = json_intern_static_name("false");
    return name;
}

// The shared names exist from start-up.
[[maybe_unused]] const bool shared_names_made = (true_name(), false_name(), true);

// What at_mutable hands out for a missing index: one per thread, so two
// threads writing through it never share it.
JSON_VALUE& scratch_value() {
    static thread_local JSON_VALUE value;
    return value;
}

JSON_ELEMENTS* new_elements() {
    return new (stl_pool_allocate_multi_threaded(sizeof(JSON_ELEMENTS))) JSON_ELEMENTS();
}

JSON_ELEMENTS* new_elements_copy(const JSON_ELEMENTS& other) {
    return new (stl_pool_allocate_multi_threaded(sizeof(JSON_ELEMENTS))) JSON_ELEMENTS(other);
}

void delete_elements(JSON_ELEMENTS* elements) {
    elements->~JSON_ELEMENTS();
    stl_pool_free_multi_threaded(elements, sizeof(JSON_ELEMENTS));
}

const JSON_ELEMENTS& empty_elements() {
    static const JSON_ELEMENTS elements;
    return elements;
}

int fold_name_byte(char byte) {
    const int value = static_cast<signed char>(byte);
    return value >= 'A' && value <= 'Z' ? value + ('a' - 'A') : value;
}

char fold_ascii(char byte) { return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte + ('a' - 'A')) : byte; }

bool equal_ignoring_ascii_case(const char* a, const char* b) {
    for (;; ++a, ++b) {
        if (fold_ascii(*a) != fold_ascii(*b)) return false;
        if (!*a) return true;
    }
}

uint32_t folded_fnv1a(const char* text) {
    uint32_t hash = 2166136261u;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        unsigned char byte = *p;
        if (byte >= 'A' && byte <= 'Z') byte = static_cast<unsigned char>(byte + ('a' - 'A'));
        else if (byte == 0x7F) byte = 0;
        hash = (hash ^ byte) * 16777619u;
    }
    return hash | 0x80000000u;
}

}  // namespace

// ---------------------------------------------------------------------------
// Interning

const char* json_intern_name(const char* text) {
    if (!text) return nullptr;
    if (!*text) return empty_name;
    NAME_LOCK lock;
    return name_table().intern(text, true);
}

const char* json_intern_static_name(const char* text) {
    if (!text) return nullptr;
    if (!*text) return empty_name;
    NAME_LOCK lock;
    return name_table().intern(text, false);
}

void json_intern_names(const char* const* texts, size_t count, const char** out) {
    // Groups keep the spin lock short for other threads.
    constexpr size_t GROUP = 256;
    constexpr size_t BUCKET_AHEAD = 8;
    constexpr size_t NODE_AHEAD = 4;
    uint64_t hashes[GROUP];
    for (size_t at = 0; at < count; at += GROUP) {
        const size_t n = count - at < GROUP ? count - at : GROUP;
        for (size_t i = 0; i < n; ++i) hashes[i] = texts[at + i] ? name_hash(texts[at + i]) : 0;
        NAME_LOCK lock;
        NAME_TABLE& table = name_table();
        for (size_t i = 0; i < n && i < BUCKET_AHEAD; ++i) table.prefetch_bucket(hashes[i]);
        for (size_t i = 0; i < n; ++i) {
            if (i + BUCKET_AHEAD < n) table.prefetch_bucket(hashes[i + BUCKET_AHEAD]);
            if (i + NODE_AHEAD < n) table.prefetch_node(hashes[i + NODE_AHEAD]);
            const char* text = texts[at + i];
            out[at + i] = !text ? nullptr : !*text ? empty_name : table.intern_hashed(text, hashes[i], true);
        }
    }
}

size_t json_interned_name_count() {
    NAME_LOCK lock;
    return name_table().count();
}

int32_t json_compare_names(const char* a, const char* b) {
    if (a == b) return 0;
    for (;; ++a, ++b) {
        const int x = fold_name_byte(*a);
        const int y = fold_name_byte(*b);
        if (x != y) return x < y ? -1 : 1;
        if (!x) return 0;
    }
}

// ---------------------------------------------------------------------------
// Life of a value

JSON_VALUE::JSON_VALUE(const JSON_VALUE& other) {
    payload_.bits = 0;
    copy_from(other);
}

JSON_VALUE::JSON_VALUE(const char* text, int64_t length) {
    payload_.bits = 0;
    set_string(text, length);
}

void JSON_VALUE::copy_from(const JSON_VALUE& other) {
    switch (other.kind_) {
    case JSON_KIND_STRING: {
        JSON_STRING* string = new_string(other.payload_.string->length);
        std::memcpy(string->text, other.payload_.string->text, other.payload_.string->length);
        payload_.string = string;
        break;
    }
    case JSON_KIND_ARRAY:
        payload_.elements = new_elements_copy(*other.payload_.elements);
        break;
    case JSON_KIND_OBJECT:
        payload_.object = new JSON_OBJECT(*other.payload_.object);
        payload_.object->use_count = 1;
        break;
    default:
        payload_ = other.payload_;
        break;
    }
    kind_ = other.kind_;
}

void JSON_VALUE::assign(const JSON_VALUE& source) {
    JSON_VALUE copy(source);
    swap(copy);
}

void JSON_VALUE::move_assign(JSON_VALUE& source) noexcept {
    if (&source == this) return;
    // Taken out first: the source may live inside the old value.
    JSON_VALUE taken(static_cast<JSON_VALUE&&>(source));
    destroy();
    move_construct(taken);
}

void JSON_VALUE::swap(JSON_VALUE& other) noexcept {
    std::swap(payload_, other.payload_);
    std::swap(kind_, other.kind_);
}

void JSON_VALUE::destroy_owned() noexcept {
    switch (kind_) {
    case JSON_KIND_STRING:
        free_string(payload_.string);
        break;
    case JSON_KIND_ARRAY:
        delete_elements(payload_.elements);
        break;
    case JSON_KIND_OBJECT:
        if (--payload_.object->use_count <= 0) delete payload_.object;
        break;
    default:
        break;
    }
}

void clear_json_value(JSON_VALUE& value) { value.destroy(); }

const JSON_VALUE& JSON_VALUE::null_value() {
    static const JSON_VALUE value;
    return value;
}

// ---------------------------------------------------------------------------
// Setting

void JSON_VALUE::set_bool(bool value) {
    destroy();
    set_bool_payload(value);
}

void JSON_VALUE::set_int32(int32_t value) {
    destroy();
    kind_ = JSON_KIND_INT32;
    payload_.i32 = value;
}

void JSON_VALUE::set_int64(int64_t value) {
    destroy();
    kind_ = JSON_KIND_INT64;
    payload_.i64 = value;
}

void JSON_VALUE::set_uint32(uint32_t value) {
    destroy();
    kind_ = JSON_KIND_UINT32;
    payload_.u32 = value;
}

void JSON_VALUE::set_uint64(uint64_t value) {
    destroy();
    kind_ = JSON_KIND_UINT64;
    payload_.u64 = value;
}

void JSON_VALUE::set_float(float value) {
    destroy();
    kind_ = JSON_KIND_FLOAT;
    payload_.f32 = value;
}

void JSON_VALUE::set_double(double value) {
    destroy();
    kind_ = JSON_KIND_DOUBLE;
    payload_.f64 = value;
}

void JSON_VALUE::set_string(const char* text, int64_t length) {
    if (!text) length = 0;
    else if (length < 0) length = static_cast<int64_t>(std::strlen(text));
    if (length > std::numeric_limits<uint32_t>::max() - 1) length = 0;
    // Copied before the old payload goes: the text may be this value's own.
    JSON_STRING* string = new_string(static_cast<uint32_t>(length));
    if (length) std::memcpy(string->text, text, static_cast<size_t>(length));
    destroy();
    kind_ = JSON_KIND_STRING;
    payload_.string = string;
}

char* JSON_VALUE::set_string_of_length(uint32_t length) {
    if (length == std::numeric_limits<uint32_t>::max()) length = 0;
    destroy();
    kind_ = JSON_KIND_STRING;
    payload_.string = new_string(length);
    return payload_.string->text;
}

const char* JSON_VALUE::get_string_data() const { return kind_ == JSON_KIND_STRING ? payload_.string->text : nullptr; }

uint32_t JSON_VALUE::get_string_length() const { return kind_ == JSON_KIND_STRING ? payload_.string->length : 0; }

// ---------------------------------------------------------------------------
// Reading

const JSON_VALUE& JSON_VALUE::unwrapped() const {
    const JSON_VALUE* value = this;
    while (value->kind_ == JSON_KIND_ARRAY && value->payload_.elements->size() == 1) value = &value->payload_.elements->front();
    return *value;
}

bool JSON_VALUE::get_bool_or(bool default_value) const {
    switch (kind_) {
    case JSON_KIND_BOOL: return payload_.b;
    case JSON_KIND_INT32: return payload_.i32 != 0;
    case JSON_KIND_INT64: return payload_.i64 != 0;
    case JSON_KIND_UINT32: return payload_.u32 != 0;
    case JSON_KIND_UINT64: return payload_.u64 != 0;
    case JSON_KIND_FLOAT: return payload_.f32 != 0.0f;
    case JSON_KIND_DOUBLE: return payload_.f64 != 0.0;
    case JSON_KIND_STRING: return payload_.string->length != 0;
    case JSON_KIND_ARRAY:
    case JSON_KIND_OBJECT: return size() != 0;
    default: return default_value;
    }
}

int32_t JSON_VALUE::get_int_or(int32_t default_value) const {
    constexpr int32_t lowest = std::numeric_limits<int32_t>::min();
    constexpr int32_t highest = std::numeric_limits<int32_t>::max();
    const JSON_VALUE& v = unwrapped();
    switch (v.kind_) {
    case JSON_KIND_BOOL: return v.payload_.b ? 1 : 0;
    case JSON_KIND_INT32: return v.payload_.i32;
    case JSON_KIND_INT64:
        return v.payload_.i64 < lowest ? lowest : v.payload_.i64 > highest ? highest : static_cast<int32_t>(v.payload_.i64);
    case JSON_KIND_UINT32: return v.payload_.u32 > static_cast<uint32_t>(highest) ? highest : static_cast<int32_t>(v.payload_.u32);
    case JSON_KIND_UINT64: return v.payload_.u64 > static_cast<uint64_t>(highest) ? highest : static_cast<int32_t>(v.payload_.u64);
    case JSON_KIND_FLOAT: {
        const float f = v.payload_.f32;
        if (std::isnan(f)) return default_value;
        if (f <= -2147483648.0f) return lowest;
        if (f >= 2147483648.0f) return highest;
        return static_cast<int32_t>(f);
    }
    case JSON_KIND_DOUBLE: {
        const double d = v.payload_.f64;
        if (std::isnan(d)) return default_value;
        if (d <= -2147483648.0) return lowest;
        if (d >= 2147483647.0) return highest;
        return static_cast<int32_t>(d);
    }
    default: return default_value;
    }
}

uint32_t JSON_VALUE::get_uint_or(uint32_t default_value) const {
    constexpr uint32_t highest = std::numeric_limits<uint32_t>::max();
    const JSON_VALUE& v = unwrapped();
    switch (v.kind_) {
    case JSON_KIND_BOOL: return v.payload_.b ? 1 : 0;
    case JSON_KIND_INT32: return v.payload_.i32 < 0 ? 0 : static_cast<uint32_t>(v.payload_.i32);
    case JSON_KIND_INT64:
        return v.payload_.i64 <= 0 ? 0 : v.payload_.i64 >= int64_t{highest} ? highest : static_cast<uint32_t>(v.payload_.i64);
    case JSON_KIND_UINT32: return v.payload_.u32;
    case JSON_KIND_UINT64: return v.payload_.u64 > highest ? highest : static_cast<uint32_t>(v.payload_.u64);
    case JSON_KIND_FLOAT: {
        const float f = v.payload_.f32;
        if (std::isnan(f)) return default_value;
        if (f <= 0.0f) return 0;
        if (f >= 4294967296.0f) return highest;
        return static_cast<uint32_t>(f);
    }
    case JSON_KIND_DOUBLE: {
        const double d = v.payload_.f64;
        if (std::isnan(d)) return default_value;
        if (d <= 0.0) return 0;
        if (d >= 4294967295.0) return highest;
        return static_cast<uint32_t>(d);
    }
    default: return default_value;
    }
}

uint64_t JSON_VALUE::get_uint64_or(uint64_t default_value) const {
    constexpr uint64_t highest = std::numeric_limits<uint64_t>::max();
    const JSON_VALUE& v = unwrapped();
    double real = 0.0;
    switch (v.kind_) {
    case JSON_KIND_BOOL: return v.payload_.b ? 1 : 0;
    case JSON_KIND_INT32: return v.payload_.i32 < 0 ? 0 : static_cast<uint64_t>(v.payload_.i32);
    case JSON_KIND_INT64: return v.payload_.i64 < 0 ? 0 : static_cast<uint64_t>(v.payload_.i64);
    case JSON_KIND_UINT32: return v.payload_.u32;
    case JSON_KIND_UINT64: return v.payload_.u64;
    case JSON_KIND_FLOAT: real = v.payload_.f32; break;
    case JSON_KIND_DOUBLE: real = v.payload_.f64; break;
    default: return default_value;
    }
    if (std::isnan(real)) return default_value;
    if (real <= 0.0) return 0;
    if (real >= 18446744073709551616.0) return highest;
    return static_cast<uint64_t>(real);
}

float JSON_VALUE::get_float_or(float default_value) const {
    const JSON_VALUE& v = unwrapped();
    switch (v.kind_) {
    case JSON_KIND_BOOL: return v.payload_.b ? 1.0f : 0.0f;
    case JSON_KIND_INT32: return static_cast<float>(v.payload_.i32);
    case JSON_KIND_INT64: return static_cast<float>(v.payload_.i64);
    case JSON_KIND_UINT32: return static_cast<float>(v.payload_.u32);
    case JSON_KIND_UINT64: return static_cast<float>(v.payload_.u64);
    case JSON_KIND_FLOAT: return v.payload_.f32;
    case JSON_KIND_DOUBLE: return static_cast<float>(v.payload_.f64);
    default: return default_value;
    }
}

double JSON_VALUE::get_double_or(double default_value) const {
    const JSON_VALUE& v = unwrapped();
    switch (v.kind_) {
    case JSON_KIND_BOOL: return v.payload_.b ? 1.0 : 0.0;
    case JSON_KIND_INT32: return v.payload_.i32;
    case JSON_KIND_INT64: return static_cast<double>(v.payload_.i64);
    case JSON_KIND_UINT32: return v.payload_.u32;
    case JSON_KIND_UINT64: return static_cast<double>(v.payload_.u64);
    case JSON_KIND_FLOAT: return v.payload_.f32;
    case JSON_KIND_DOUBLE: return v.payload_.f64;
    default: return default_value;
    }
}

const char* JSON_VALUE::get_c_string_or(const char* default_value) const {
    const JSON_VALUE& v = unwrapped();
    if (v.kind_ == JSON_KIND_STRING) return v.payload_.string->text;
    if (v.kind_ == JSON_KIND_BOOL) return v.payload_.b ? "true" : "false";
    return default_value;
}

const char* JSON_VALUE::get_interned_string_or(const char* default_value) const {
    if (kind_ == JSON_KIND_BOOL) return payload_.b ? true_name() : false_name();
    if (kind_ == JSON_KIND_STRING) return json_intern_name(payload_.string->text);
    return default_value;
}

uint32_t JSON_VALUE::hash(uint32_t default_value) const {
    const JSON_VALUE& v = unwrapped();
    if (v.kind_ == JSON_KIND_STRING) return folded_fnv1a(v.payload_.string->text);
    return v.get_uint_or(default_value);
}

int32_t JSON_VALUE::get_enum_or(const JSON_ENUM_ENTRY* table, int32_t default_value) const {
    const JSON_VALUE& v = unwrapped();
    const char* text = nullptr;
    if (v.kind_ == JSON_KIND_STRING) text = v.payload_.string->text;
    else if (v.kind_ == JSON_KIND_BOOL) text = v.payload_.b ? "true" : "false";
    if (!text || !table) return default_value;
    for (const JSON_ENUM_ENTRY* entry = table; entry->name; ++entry)
        if (equal_ignoring_ascii_case(entry->name, text)) return entry->value;
    return default_value;
}

// ---------------------------------------------------------------------------
// Containers

uint32_t JSON_VALUE::size() const {
    if (kind_ == JSON_KIND_ARRAY) return static_cast<uint32_t>(payload_.elements->size());
    if (kind_ == JSON_KIND_OBJECT) return static_cast<uint32_t>(payload_.object->members.size());
    return 0;
}

bool JSON_VALUE::is_empty() const {
    if (kind_ == JSON_KIND_NULL) return true;
    if (kind_ == JSON_KIND_ARRAY || kind_ == JSON_KIND_OBJECT) return size() == 0;
    return false;
}

const JSON_VALUE& JSON_VALUE::at(int64_t index) const {
    if (index < 0 || index >= int64_t{size()}) return null_value();
    if (kind_ == JSON_KIND_ARRAY) return (*payload_.elements)[static_cast<size_t>(index)];
    return payload_.object->members[static_cast<size_t>(index)].value;
}

JSON_VALUE& JSON_VALUE::at_mutable(int64_t index) {
    if (index < 0 || index >= int64_t{size()}) {
        JSON_VALUE& scratch = scratch_value();
        scratch.destroy();
        return scratch;
    }
    if (kind_ == JSON_KIND_ARRAY) return (*payload_.elements)[static_cast<size_t>(index)];
    return payload_.object->members[static_cast<size_t>(index)].value;
}

void JSON_VALUE::push_back(JSON_VALUE&& value) {
    JSON_VALUE taken(static_cast<JSON_VALUE&&>(value));
    if (kind_ == JSON_KIND_NULL) make_array(0);
    if (kind_ == JSON_KIND_ARRAY) payload_.elements->push_back(static_cast<JSON_VALUE&&>(taken));
}

void JSON_VALUE::erase_at(int64_t index) {
    if (kind_ != JSON_KIND_ARRAY || index < 0 || index >= int64_t{size()}) return;
    payload_.elements->erase(payload_.elements->begin() + index);
}

void JSON_VALUE::clear_contents() {
    if (kind_ == JSON_KIND_ARRAY) payload_.elements->clear();
    else if (kind_ == JSON_KIND_OBJECT) payload_.object->members.clear();
}

bool JSON_VALUE::make_array(uint32_t capacity) {
    if (kind_ == JSON_KIND_NULL) {
        payload_.elements = new_elements();
        payload_.elements->reserve(capacity);
        kind_ = JSON_KIND_ARRAY;
    }
    return kind_ == JSON_KIND_ARRAY;
}

bool JSON_VALUE::make_object(uint32_t capacity) {
    if (kind_ == JSON_KIND_NULL) {
        payload_.object = new JSON_OBJECT();
        payload_.object->members.reserve(capacity);
        kind_ = JSON_KIND_OBJECT;
    }
    return kind_ == JSON_KIND_OBJECT;
}

const JSON_ELEMENTS& JSON_VALUE::get_elements() const {
    return kind_ == JSON_KIND_ARRAY ? *payload_.elements : empty_elements();
}

JSON_ELEMENTS* JSON_VALUE::get_array() { return kind_ == JSON_KIND_ARRAY ? payload_.elements : nullptr; }

JSON_OBJECT* JSON_VALUE::get_object() const { return kind_ == JSON_KIND_OBJECT ? payload_.object : nullptr; }

void JSON_VALUE::merge(const JSON_VALUE& other) {
    if (other.kind_ == JSON_KIND_NULL) return;
    if (other.kind_ == JSON_KIND_OBJECT) {
        // The source's list is held by pointer: it stays put even when the
        // source value itself lives in a list that grows below.
        const JSON_OBJECT* source = other.payload_.object;
        if (kind_ == JSON_KIND_NULL) make_object(0);
        if (kind_ == JSON_KIND_OBJECT) payload_.object->merge(source);
        return;
    }
    if (kind_ == JSON_KIND_OBJECT) return;
    assign(other);
}

bool JSON_VALUE::equals(const JSON_VALUE& other) const {
    if (kind_ != other.kind_) return false;
    switch (kind_) {
    case JSON_KIND_NULL: return true;
    case JSON_KIND_BOOL: return payload_.b == other.payload_.b;
    case JSON_KIND_INT32: return payload_.i32 == other.payload_.i32;
    case JSON_KIND_INT64: return payload_.i64 == other.payload_.i64;
    case JSON_KIND_UINT32: return payload_.u32 == other.payload_.u32;
    case JSON_KIND_UINT64: return payload_.u64 == other.payload_.u64;
    case JSON_KIND_FLOAT: return payload_.f32 == other.payload_.f32;
    case JSON_KIND_DOUBLE: return payload_.f64 == other.payload_.f64;
    case JSON_KIND_STRING:
        return payload_.string->length == other.payload_.string->length &&
               std::memcmp(payload_.string->text, other.payload_.string->text, payload_.string->length) == 0;
    case JSON_KIND_ARRAY: {
        const JSON_ELEMENTS& a = *payload_.elements;
        const JSON_ELEMENTS& b = *other.payload_.elements;
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!a[i].equals(b[i])) return false;
        return true;
    }
    case JSON_KIND_OBJECT: {
        const JSON_OBJECT::MEMBERS& a = payload_.object->members;
        const JSON_OBJECT::MEMBERS& b = other.payload_.object->members;
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].name != b[i].name || !a[i].value.equals(b[i].value)) return false;
        return true;
    }
    }
    return false;
}

// ---------------------------------------------------------------------------
// Objects

const JSON_VALUE& JSON_VALUE::get_member(const char* name) const {
    if (kind_ != JSON_KIND_OBJECT) return null_value();
    const int64_t index = payload_.object->find_member(name);
    return index < 0 ? null_value() : payload_.object->members[static_cast<size_t>(index)].value;
}

void JSON_VALUE::set_member(const char* name, JSON_VALUE&& value) {
    JSON_VALUE taken(static_cast<JSON_VALUE&&>(value));
    if (kind_ == JSON_KIND_NULL) make_object(0);
    if (kind_ == JSON_KIND_OBJECT) payload_.object->set_member(json_intern_name(name ? name : ""), static_cast<JSON_VALUE&&>(taken));
}

void* JSON_OBJECT::operator new(size_t size) { return stl_pool_allocate_multi_threaded(size); }
void JSON_OBJECT::operator delete(void* block, size_t size) { stl_pool_free_multi_threaded(block, size); }

const JSON_OBJECT::MEMBERS& JSON_OBJECT::empty_members() {
    static const MEMBERS members;
    return members;
}

size_t JSON_OBJECT::lower_bound(const char* name) const {
    size_t low = 0;
    size_t high = members.size();
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        const char* here = members[middle].name;
        if (here == name) return middle;
        if (json_compare_names(here, name) < 0) low = middle + 1;
        else high = middle;
    }
    return low;
}

int64_t JSON_OBJECT::find_member(const char* name) const {
    if (!name) name = empty_name;
    const size_t index = lower_bound(name);
    if (index < members.size() && json_compare_names(name, members[index].name) >= 0) return static_cast<int64_t>(index);
    return -1;
}

JSON_VALUE& JSON_OBJECT::add_member(const char* name) {
    if (!name) name = empty_name;
    const size_t index = lower_bound(name);
    if (index < members.size() && json_compare_names(name, members[index].name) >= 0) return members[index].value;
    return members.insert(members.begin() + static_cast<std::ptrdiff_t>(index), MEMBER{name, JSON_VALUE()})->value;
}

JSON_VALUE& JSON_OBJECT::set_member(const char* name, JSON_VALUE&& value) {
    // Taken first: the value may live in this list, which may grow.
    JSON_VALUE taken(static_cast<JSON_VALUE&&>(value));
    JSON_VALUE& member = add_member(name);
    member.move_assign(taken);
    return member;
}

bool JSON_OBJECT::remove_member(const char* name) {
    const int64_t index = find_member(name);
    if (index < 0) return false;
    members.erase(members.begin() + index);
    return true;
}

void JSON_OBJECT::merge(const JSON_OBJECT* other) {
    if (!other) return;
    // By index: merging a list into itself must not walk a list that moves.
    for (size_t i = 0; i < other->members.size(); ++i) {
        const char* name = other->members[i].name;
        JSON_VALUE& target = add_member(name);
        target.merge(other->members[i].value);
    }
}

}  // namespace vhcore
