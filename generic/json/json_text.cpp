#include "generic/json/json_text.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>

#include <algorithm>
#include <iterator>
#include <new>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "generic/files/file_item.h"
#include "generic/files/path_item.h"
#include "generic/logging/log_entry.h"
#include "generic/logging/log_manager.h"
#include "generic/memory/allocation.h"
#include "generic/streams/stream_reading.h"

namespace vhcore {

namespace {

// RapidJSON reads integers; its reals are read again from their text (see
// TREE_BUILDER::Double): the full-precision conversion reads outside its
// buffer for some tiny numbers with many digits, and the normal one is not
// correctly rounded.
constexpr unsigned PARSE_FLAGS = rapidjson::kParseCommentsFlag | rapidjson::kParseStopWhenDoneFlag;

// Decimal order of magnitude of a number's text, roughly: only its sign is
// used, to tell a number too small for a double from one too large. The
// exponent saturates, so any length of digits is safe.
int64_t decimal_order(std::string_view text) {
    size_t at = text.find_first_not_of('-');
    int64_t order = 0;
    bool significant = false;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        significant = significant || text[at] != '0';
        if (significant) ++order;
    }
    if (at < text.size() && text[at] == '.') {
        for (++at; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
            if (significant) continue;
            if (text[at] != '0') significant = true;
            else --order;
        }
    }
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        const bool negative = at < text.size() && text[at] == '-';
        if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
        int64_t exponent = 0;
        for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
            exponent = std::min<int64_t>(exponent * 10 + (text[at] - '0'), int64_t{1} << 40);
        order += negative ? -exponent : exponent;
    }
    return order;
}

// The length of a text up to its first zero character, at most `length`.
inline size_t text_length(const char* s, size_t length) {
    size_t i = 0;
    for (; i + 8 <= length; i += 8) {
        uint64_t word;
        std::memcpy(&word, s + i, 8);
        if ((word - 0x0101010101010101ull) & ~word & 0x8080808080808080ull) break;
    }
    while (i < length && s[i]) ++i;
    return i;
}

// Whether an interned name is the text of `length` non-zero bytes.
inline bool same_name(const char* interned, const char* text, size_t length) {
    // The name's terminating zero differs from every byte of the text, so
    // the loop never reads past it.
    for (size_t i = 0; i < length; ++i)
        if (interned[i] != text[i]) return false;
    return interned[length] == 0;
}

inline bool is_number_character(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// Values waiting for their array or object to end. JSON values move by
// their bits, so the stack grows by reallocation.
class VALUE_STACK {
public:
    VALUE_STACK() = default;
    VALUE_STACK(const VALUE_STACK&) = delete;
    VALUE_STACK& operator=(const VALUE_STACK&) = delete;
    ~VALUE_STACK() {
        truncate(0);
        if (data_) vhcore::free_memory(data_, 0);
    }

    JSON_VALUE& push() {
        if (size_ == capacity_) grow();
        return *new (data_ + size_++) JSON_VALUE();
    }
    JSON_VALUE* at(size_t index) { return data_ + index; }
    JSON_VALUE& back() { return data_[size_ - 1]; }
    JSON_VALUE& front() { return data_[0]; }
    size_t size() const { return size_; }
    // Drops the values from `size` on (those moved away are null already).
    void truncate(size_t size) {
        for (size_t i = size; i < size_; ++i)
            if (!data_[i].is_null()) data_[i].destroy();
        size_ = size;
    }

private:
    [[gnu::noinline]] void grow() {
        const size_t capacity = capacity_ ? capacity_ * 2 : 256;
        data_ = static_cast<JSON_VALUE*>(vhcore::reallocate_memory(data_, capacity * sizeof(JSON_VALUE)));
        capacity_ = capacity;
    }

    JSON_VALUE* data_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

// Builds the values straight from the reader's events, without a document
// in between. Finished values wait on a stack until their array or object
// ends and then move into it in one piece; an object's members are sorted
// once, at its end. Integers arrive as numbers; a real is read again from
// its text, so that it is correctly rounded. Nesting deeper than the limit
// is refused, so the reader's recursion stays bounded.
class TREE_BUILDER {
public:
    explicit TREE_BUILDER(const rapidjson::StringStream& stream) : stream_(stream) {}

    bool Null() {
        values_.push();
        return true;
    }
    bool Bool(bool b) {
        values_.push() = JSON_VALUE(b);
        return true;
    }
    bool Int(int i) { return push(JSON_VALUE(int32_t{i})); }
    bool Uint(unsigned u) { return push_unsigned(u); }
    bool Int64(int64_t i) { return push_signed(i); }
    bool Uint64(uint64_t u) { return push_unsigned(u); }
    // Reals and integers too large for 64 bits. The reader has not moved the
    // stream past the number yet; should it have, the text lies just before.
    bool Double(double) {
        const char* start = stream_.src_;
        const char* end = start;
        while (is_number_character(*end)) ++end;
        if (end == start) {
            while (start > stream_.head_ && is_number_character(start[-1])) --start;
        }
        if (end == start) return false;
        return number(std::string_view(start, static_cast<size_t>(end - start)));
    }
    bool RawNumber(const char* s, rapidjson::SizeType length, bool) { return number(std::string_view(s, length)); }
    // Texts stop at their first zero character, as the rest of the system
    // reads text (the reader ends each one with a zero).
    bool String(const char* s, rapidjson::SizeType length, bool) {
        values_.push().set_string(s, static_cast<int64_t>(text_length(s, length)));
        return true;
    }
    bool Key(const char* s, rapidjson::SizeType length, bool) {
        name(s, text_length(s, length));
        return true;
    }
    bool StartObject() { return open(true); }
    bool EndObject(rapidjson::SizeType count) { return close_object(count); }
    bool StartArray() { return open(false); }
    bool EndArray(rapidjson::SizeType count) { return close_array(count); }

    // The root, once the reader is done.
    JSON_VALUE& root() { return values_.front(); }
    bool has_root() const { return values_.size() == 1; }

    // Set when a number was refused for being too large for a double.
    bool number_too_big = false;

private:
    struct FRAME {
        size_t first_value;
        size_t first_name;
    };
    // What the last object ended at a depth looked like: the next object
    // there usually has the same names in the same order (an array of
    // records), so its names and its member order come from here.
    struct LAST_OBJECT {
        std::vector<const char*> names;
        // Value positions in member order; for names that are equal in
        // member order, the first one's spelling and the last one's value.
        std::vector<std::pair<uint32_t, uint32_t>> order;
    };
    // A name not yet interned: its place among the names and its copy.
    struct WAITING_NAME {
        size_t slot;
        size_t text;
        size_t length;
    };

    bool push(JSON_VALUE&& value) {
        values_.push().move_construct(value);
        return true;
    }
    // The narrowest kind of an integer.
    bool push_signed(int64_t n) {
        if (n >= INT32_MIN && n <= INT32_MAX) return push(JSON_VALUE(static_cast<int32_t>(n)));
        return push(JSON_VALUE(n));
    }
    bool push_unsigned(uint64_t n) {
        if (n <= static_cast<uint64_t>(INT32_MAX)) return push(JSON_VALUE(static_cast<int32_t>(n)));
        if (n <= UINT32_MAX) return push(JSON_VALUE(static_cast<uint32_t>(n)));
        return push(JSON_VALUE(n));
    }

    // The text is a JSON number (the reader has checked its syntax).
    bool number(std::string_view text) {
        const char* first = text.data();
        const char* last = first + text.size();
        // Up to 18 digits always fit 64 bits: the common case, read here.
        const bool negative = text.front() == '-';
        if (text.size() - negative <= 18) {
            uint64_t n = 0;
            size_t at = negative;
            for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) n = n * 10 + static_cast<uint64_t>(text[at] - '0');
            if (at == text.size()) return negative ? push_signed(-static_cast<int64_t>(n)) : push_unsigned(n);
        }
        if (text.find_first_of(".eE") == std::string_view::npos) {
            if (text.front() == '-') {
                int64_t n = 0;
                if (std::from_chars(first, last, n).ec == std::errc()) return push_signed(n);
            } else {
                uint64_t n = 0;
                if (std::from_chars(first, last, n).ec == std::errc()) return push_unsigned(n);
            }
        }
        double d = 0.0;
        const std::from_chars_result result = std::from_chars(first, last, d);
        if (result.ec == std::errc::result_out_of_range) {
            if (decimal_order(text) > 0) {
                number_too_big = true;
                return false;
            }
            d = text.front() == '-' ? -0.0 : 0.0;  // below the smallest denormal
        } else if (result.ec != std::errc() || result.ptr != last) {
            return false;
        }
        return push(JSON_VALUE(d));
    }

    bool open(bool object) {
        if (frames_.size() >= static_cast<size_t>(JSON_MAXIMUM_DEPTH)) return false;
        frames_.push_back(FRAME{values_.size(), object ? names_.size() : SIZE_MAX});
        return true;
    }

    // A member name: the one at the same place in the last object of this
    // depth when it is the same text, else one interned lately, else it
    // waits to be interned with the object's other new names at its end.
    void name(const char* text, size_t length) {
        const FRAME& frame = frames_.back();
        const size_t position = names_.size() - frame.first_name;
        const size_t depth = frames_.size() - 1;
        if (depth < last_objects_.size()) {
            const std::vector<const char*>& names = last_objects_[depth].names;
            if (position < names.size() && same_name(names[position], text, length)) {
                // Its sort key is made from the name only when needed: the
                // object usually has all the names of the last one.
                names_.push_back(names[position]);
                keys_.push_back(SORT_KEY());
                return;
            }
        }
        // The key is made from the text at hand: a name interned long ago
        // may lie anywhere in memory.
        keys_.push_back(sort_key(text, length));
        const char* seen = names_seen_[seen_slot(text, length)];
        if (seen && same_name(seen, text, length)) {
            names_.push_back(seen);
            return;
        }
        waiting_.push_back(WAITING_NAME{names_.size(), waiting_text_.size(), length});
        waiting_text_.append(text, length);
        waiting_text_.push_back('\0');
        names_.push_back(nullptr);
    }

    static size_t seen_slot(const char* text, size_t length) {
        uint32_t hash = 2166136261u;
        for (size_t i = 0; i < length; ++i) hash = (hash ^ static_cast<unsigned char>(text[i])) * 16777619u;
        return hash % NAMES_SEEN;
    }

    // Interns the waiting names of the object that starts at `first_name`.
    void intern_waiting(size_t first_name) {
        size_t first = waiting_.size();
        while (first > 0 && waiting_[first - 1].slot >= first_name) --first;
        if (first == waiting_.size()) return;
        const size_t count = waiting_.size() - first;
        texts_.resize(count);
        interned_.resize(count);
        for (size_t i = 0; i < count; ++i) texts_[i] = waiting_text_.data() + waiting_[first + i].text;
        json_intern_names(texts_.data(), count, interned_.data());
        for (size_t i = 0; i < count; ++i) {
            const WAITING_NAME& waiting = waiting_[first + i];
            names_[waiting.slot] = interned_[i];
            names_seen_[seen_slot(texts_[i], waiting.length)] = interned_[i];
        }
        waiting_text_.resize(waiting_[first].text);
        waiting_.resize(first);
    }

    bool close_array(size_t count) {
        const FRAME frame = frames_.back();
        frames_.pop_back();
        if (values_.size() - frame.first_value != count) return false;
        JSON_VALUE array;
        array.make_array(0);
        JSON_VALUE* first = values_.at(frame.first_value);
        *array.get_array() = JSON_ELEMENTS(std::make_move_iterator(first), std::make_move_iterator(first + count));
        values_.truncate(frame.first_value);
        return push(static_cast<JSON_VALUE&&>(array));
    }

    bool close_object(size_t count) {
        const FRAME frame = frames_.back();
        frames_.pop_back();
        if (values_.size() - frame.first_value != count || names_.size() - frame.first_name != count) return false;
        intern_waiting(frame.first_name);
        const size_t depth = frames_.size();
        if (last_objects_.size() <= depth) last_objects_.resize(depth + 1);
        LAST_OBJECT& last = last_objects_[depth];
        const char* const* names = names_.data() + frame.first_name;
        const bool same_names =
            last.names.size() == count && std::equal(last.names.begin(), last.names.end(), names);
        if (!same_names) {
            last.names.assign(names, names + count);
            member_order(last, keys_.data() + frame.first_name, radix_);
        }
        JSON_VALUE object;
        object.make_object(static_cast<uint32_t>(last.order.size()));
        JSON_OBJECT::MEMBERS& members = object.get_object()->members;
        JSON_VALUE* values = values_.at(frame.first_value);
        const std::pair<uint32_t, uint32_t>* order = last.order.data();
        const size_t members_count = last.order.size();
        // A large object's values are taken out of text order: fetched ahead.
        constexpr size_t AHEAD = 8;
        for (size_t i = 0; i < members_count; ++i) {
            if (i + AHEAD < members_count) __builtin_prefetch(values + order[i + AHEAD].second);
            members.push_back(JSON_OBJECT::MEMBER{names[order[i].first], static_cast<JSON_VALUE&&>(values[order[i].second])});
        }
        values_.truncate(frame.first_value);
        names_.resize(frame.first_name);
        keys_.resize(frame.first_name);
        return push(static_cast<JSON_VALUE&&>(object));
    }

    // The first 16 bytes of a name as two numbers that compare as
    // json_compare_names compares those bytes: each byte folded, taken as
    // signed and moved up by 128; the end of the name and what follows count
    // as zero bytes.
    struct SORT_KEY {
        uint64_t high = 0;
        uint64_t low = 0;
        bool operator<(const SORT_KEY& other) const { return high != other.high ? high < other.high : low < other.low; }
        bool operator==(const SORT_KEY& other) const { return high == other.high && low == other.low; }
        bool is_set() const { return high != 0; }  // a name's first byte is never 0 here
        // Byte `i` (0: the most significant).
        unsigned byte(unsigned i) const {
            return static_cast<unsigned>((i < 8 ? high >> (8 * (7 - i)) : low >> (8 * (15 - i))) & 0xFF);
        }
    };
    // The key of a text of `length` non-zero bytes.
    static SORT_KEY sort_key(const char* text, size_t length) {
        SORT_KEY key;
        for (size_t i = 0; i < 16; ++i) {
            int byte = 0;
            if (i < length) {
                byte = static_cast<signed char>(text[i]);
                if (byte >= 'A' && byte <= 'Z') byte += 'a' - 'A';
            }
            uint64_t& half = i < 8 ? key.high : key.low;
            half = half << 8 | static_cast<uint64_t>(byte + 128);
        }
        return key;
    }
    static SORT_KEY sort_key(const char* name) { return sort_key(name, ::strnlen(name, 16)); }

    struct KEYED {
        SORT_KEY key;
        uint32_t position;
    };
    // Kept from object to object.
    struct RADIX_BUFFERS {
        std::vector<KEYED> from;
        std::vector<KEYED> to;
    };

    // Objects from this many members on are sorted by their keys' bytes, in
    // time linear in the count.
    static constexpr size_t RADIX_SORT_MINIMUM = 256;

    // Positions in key order, equal keys in text order: a byte-wise radix
    // sort from the last byte to the first, skipping the bytes every key
    // shares.
    static void radix_order(const SORT_KEY* keys, size_t n, RADIX_BUFFERS& radix, std::vector<uint32_t>& sorted) {
        SORT_KEY all_and{~uint64_t{0}, ~uint64_t{0}};
        SORT_KEY all_or;
        for (size_t i = 0; i < n; ++i) {
            all_and.high &= keys[i].high;
            all_and.low &= keys[i].low;
            all_or.high |= keys[i].high;
            all_or.low |= keys[i].low;
        }
        std::vector<KEYED>& from = radix.from;
        std::vector<KEYED>& to = radix.to;
        from.resize(n);
        to.resize(n);
        for (uint32_t i = 0; i < n; ++i) from[i] = KEYED{keys[i], i};
        for (unsigned byte = 16; byte-- > 0;) {
            if (all_and.byte(byte) == all_or.byte(byte)) continue;
            size_t starts[256] = {};
            for (const KEYED& k : from) ++starts[k.key.byte(byte)];
            size_t at = 0;
            for (size_t& start : starts) {
                const size_t here = start;
                start = at;
                at += here;
            }
            for (const KEYED& k : from) to[starts[k.key.byte(byte)]++] = k;
            from.swap(to);
        }
        sorted.resize(n);
        for (size_t i = 0; i < n; ++i) sorted[i] = from[i].position;
    }

    // Member order, as setting the members one by one in text order gives it.
    // `keys` holds the keys made while reading; unset ones are made here.
    static void member_order(LAST_OBJECT& last, SORT_KEY* keys, RADIX_BUFFERS& radix) {
        const std::vector<const char*>& names = last.names;
        // Names are mostly told apart by their keys, kept side by side; the
        // names themselves are read again only when 16 bytes tie.
        for (size_t i = 0; i < names.size(); ++i)
            if (!keys[i].is_set()) keys[i] = sort_key(names[i]);
        auto compare = [&](uint32_t a, uint32_t b) {
            if (!(keys[a] == keys[b])) return keys[a] < keys[b] ? -1 : 1;
            return json_compare_names(names[a], names[b]);
        };
        std::vector<uint32_t> sorted(names.size());
        for (uint32_t i = 0; i < sorted.size(); ++i) sorted[i] = i;
        bool in_order = true;
        for (uint32_t i = 1; in_order && i < sorted.size(); ++i) in_order = compare(i - 1, i) < 0;
        if (!in_order && names.size() < RADIX_SORT_MINIMUM) {
            std::stable_sort(sorted.begin(), sorted.end(), [&](uint32_t a, uint32_t b) { return compare(a, b) < 0; });
        } else if (!in_order) {
            radix_order(keys, names.size(), radix, sorted);
            // Runs of equal keys, in text order, are put in name order.
            for (size_t first = 0; first < sorted.size();) {
                size_t end = first + 1;
                while (end < sorted.size() && keys[sorted[end]] == keys[sorted[first]]) ++end;
                if (end - first > 1) {
                    std::stable_sort(sorted.begin() + static_cast<std::ptrdiff_t>(first),
                                     sorted.begin() + static_cast<std::ptrdiff_t>(end),
                                     [&](uint32_t a, uint32_t b) { return json_compare_names(names[a], names[b]) < 0; });
                }
                first = end;
            }
        }
        last.order.clear();
        for (size_t i = 0; i < sorted.size(); ++i) {
            if (!last.order.empty() && compare(last.order.back().first, sorted[i]) == 0) {
                last.order.back().second = sorted[i];  // a later equal name: its value wins
            } else {
                last.order.emplace_back(sorted[i], sorted[i]);
            }
        }
    }

    const rapidjson::StringStream& stream_;
    VALUE_STACK values_;
    std::vector<const char*> names_;
    std::vector<SORT_KEY> keys_;  // beside names_
    RADIX_BUFFERS radix_;
    std::vector<FRAME> frames_;
    std::vector<LAST_OBJECT> last_objects_;
    std::vector<WAITING_NAME> waiting_;
    std::string waiting_text_;
    std::vector<const char*> texts_;
    std::vector<const char*> interned_;
    // Names interned lately, by a hash of their text.
    static constexpr size_t NAMES_SEEN = 512;
    const char* names_seen_[NAMES_SEEN] = {};
};

}  // namespace

// A value as a document node for the writer. Strings and names are
// referenced, not copied: the value must not change while it is written.
// False when the value is nested too deeply.
bool build_rapidjson_value(const JSON_VALUE& value, rapidjson::Value& target, rapidjson::Document::AllocatorType& allocator,
                           int32_t depth) {
    switch (value.get_kind()) {
    case JSON_KIND_BOOL: target.SetBool(value.get_bool_or(false)); return true;
    case JSON_KIND_INT32: target.SetInt(value.get_int_or(0)); return true;
    case JSON_KIND_UINT32: target.SetUint(value.get_uint_or(0)); return true;
    case JSON_KIND_UINT64: target.SetUint64(value.get_uint64_or(0)); return true;
    case JSON_KIND_INT64: target.SetInt64(static_cast<int64_t>(value.get_payload_bits())); return true;
    case JSON_KIND_FLOAT:
    case JSON_KIND_DOUBLE: {
        const double real = value.get_double_or(0.0);
        if (std::isfinite(real)) target.SetDouble(real);
        else target.SetNull();  // JSON has no NaN or infinity
        return true;
    }
    case JSON_KIND_STRING:
        target.SetString(rapidjson::StringRef(value.get_string_data(), value.get_string_length()));
        return true;
    case JSON_KIND_ARRAY: {
        if (depth >= JSON_MAXIMUM_DEPTH) return false;
        target.SetArray();
        target.Reserve(value.size(), allocator);
        for (const JSON_VALUE& element : value.get_elements()) {
            rapidjson::Value node;
            if (!build_rapidjson_value(element, node, allocator, depth + 1)) return false;
            target.PushBack(node, allocator);
        }
        return true;
    }
    case JSON_KIND_OBJECT: {
        if (depth >= JSON_MAXIMUM_DEPTH) return false;
        target.SetObject();
        for (const JSON_OBJECT::MEMBER& member : value.get_object()->members) {
            rapidjson::Value node;
            if (!build_rapidjson_value(member.value, node, allocator, depth + 1)) return false;
            target.AddMember(rapidjson::StringRef(member.name), node, allocator);
        }
        return true;
    }
    default: target.SetNull(); return true;
    }
}

// ---------------------------------------------------------------------------
// Parsing

bool parse_json_text(const char* text, JSON_VALUE* value, STRING* error_text, int32_t* error_offset) {
    if (!text || !value) return false;
    rapidjson::Reader reader;
    rapidjson::StringStream stream(text);
    TREE_BUILDER builder(stream);
    rapidjson::ParseResult result = reader.Parse<PARSE_FLAGS>(stream, builder);
    if (builder.number_too_big) result.Set(rapidjson::kParseErrorNumberTooBig, result.Offset());
    if (result.IsError()) {
        if (error_text) *error_text = STRING(rapidjson::GetParseError_En(result.Code()));
        if (error_offset) *error_offset = static_cast<int32_t>(std::min<size_t>(result.Offset(), INT32_MAX));
        return false;
    }
    if (!builder.has_root()) return !value->is_null();
    JSON_VALUE& root = builder.root();
    // Only an array or an object is taken, built into the target: a target
    // that already holds one of them gains the document's elements or
    // members.
    if (root.is_array() || root.is_object()) {
        if (value->is_null()) {
            value->move_assign(root);
        } else if (root.is_array() && value->is_array()) {
            for (JSON_VALUE& element : *root.get_array()) value->push_back(static_cast<JSON_VALUE&&>(element));
        } else if (root.is_object() && value->is_object()) {
            for (JSON_OBJECT::MEMBER& member : root.get_object()->members) {
                value->get_object()->set_member(member.name, static_cast<JSON_VALUE&&>(member.value));
            }
        }
    }
    return !value->is_null();
}

bool parse_json_file(FILE_ITEM* item, JSON_VALUE* value, STRING* error_text, int32_t* error_offset) {
    if (!item || !value) return false;
    INPUT_STREAM_REFERENCE stream = item->open_input_stream();
    if (!stream) return false;
    const int64_t size = stream->get_size();
    if (size < 0) return false;
    std::string content;
    if (!read_sized_bytes(*stream, size, content)) return false;
    return parse_json_text(content.c_str(), value, error_text, error_offset);
}

// ---------------------------------------------------------------------------
// Formatting

std::string json_to_pretty_buffer(const JSON_VALUE& value) {
    rapidjson::Document document;
    if (value.is_array() || value.is_object()) {
        if (!build_rapidjson_value(value, document, document.GetAllocator(), 0)) return std::string();
    }
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    document.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

bool json_to_string(const JSON_VALUE& value, STRING& out) {
    const std::string text = json_to_pretty_buffer(value);
    out = STRING(std::string_view(text));
    return !out.is_empty();
}

bool write_json_file(const STRING& path, const JSON_VALUE& value) {
    FILE_ITEM_REFERENCE item = make_path_item(path);
    if (!item) return false;
    const std::string text = json_to_pretty_buffer(value);
    if (text.empty()) return false;
    OUTPUT_STREAM_REFERENCE stream = item->open_output_stream(0);
    if (!stream) return false;
    stream->write(text.data(), static_cast<int64_t>(text.size()));
    if (stream->is_good()) stream->flush();
    return stream->is_good();
}

// ---------------------------------------------------------------------------
// Logging

void log_formatted_JSON(LOG_CHANNEL& channel, const char* text, const JSON_VALUE& value, int32_t level) {
    if (!is_log_channel_enabled(&channel, level)) return;
    LOG_ENTRY* entry = log_entry_begin(log_entry_allocate(), __FILE__, __LINE__, "log_formatted_JSON", 0, level);
    if (text) {
        log_append_copied_text(entry, text);
        log_append_text(entry, ":\n");
    }
    log_append_std_string(entry, json_to_pretty_buffer(value));
    if (log_channel_submit(&channel, entry) & LOG_RESULT_BREAK) break_if_debugger_present();
}

LOG_ENTRY* append_json_to_log_entry(LOG_ENTRY* entry, const JSON_VALUE& value) {
    std::string text = json_to_pretty_buffer(value);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return log_append_std_string(entry, text);
}

// ---------------------------------------------------------------------------
// Templates

namespace {

class TEMPLATE_RESOLVER {
public:
    explicit TEMPLATE_RESOLVER(JSON_OBJECT& list) : list_(list) {}

    // False when the object's chain loops or runs too long; the object is
    // then left as it was.
    bool resolve(JSON_OBJECT* object) {
        const int64_t index = object->find_member("template");
        if (index < 0) return true;
        const JSON_VALUE& reference = object->members[static_cast<size_t>(index)].value;
        // A number, an array or an object names no template: left alone.
        if (!reference.is_string() && !reference.is_bool()) return true;
        const char* name = reference.get_interned_string_or(nullptr);

        JSON_VALUE& template_value = list_.add_member(name);
        if (template_value.is_null()) template_value.make_object(0);
        JSON_OBJECT* source = template_value.get_object();
        if (!source) return true;
        if (source == object || std::find(active_.begin(), active_.end(), source) != active_.end() ||
            active_.size() >= static_cast<size_t>(JSON_MAXIMUM_DEPTH))
            return false;

        active_.push_back(object);
        const bool resolved = resolve(source);
        active_.pop_back();
        if (!resolved) return false;

        object->remove_member("template");
        JSON_OBJECT merged(*source);
        merged.use_count = 1;
        merged.merge(object);
        object->members.swap(merged.members);
        return true;
    }

private:
    JSON_OBJECT& list_;
    std::vector<const JSON_OBJECT*> active_;
};

}  // namespace

bool apply_json_templates(JSON_OBJECT& members) {
    TEMPLATE_RESOLVER resolver(members);
    bool all_resolved = true;
    // By index: a missing template is added to the list on the way.
    for (size_t i = 0; i < members.members.size(); ++i) {
        JSON_VALUE& entry = members.members[i].value;
        if (entry.is_null()) entry.make_object(0);
        if (JSON_OBJECT* object = entry.get_object()) all_resolved = resolver.resolve(object) && all_resolved;
    }
    return all_resolved;
}

}  // namespace vhcore
