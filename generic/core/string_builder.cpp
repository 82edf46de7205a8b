#include "generic/core/string_builder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <new>
#include <vector>

#include "generic/core/unicode.h"
#include "generic/memory/allocation.h"
#include "generic/memory/memory_pool.h"

namespace vhcore {

namespace {

constexpr int64_t MAX_LENGTH = std::numeric_limits<int32_t>::max();

// -1 measures up to the zero; other negative lengths are empty.
int32_t measure(const char* text, int32_t length) {
    if (!text) return 0;
    return length == -1 ? static_cast<int32_t>(std::strlen(text)) : length;
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction and storage

STRING_BUILDER::STRING_BUILDER() { take_new_block(DEFAULT_CAPACITY, 0); }

STRING_BUILDER::STRING_BUILDER(const STRING& text) : STRING_BUILDER(text, DEFAULT_CAPACITY) {}

STRING_BUILDER::STRING_BUILDER(const STRING& text, int32_t capacity) {
    const int32_t length = text.length();
    const int32_t size = std::max(capacity, length);
    if (size <= 0) return;
    take_new_block(size, 0);
    std::memcpy(this->text(), text.c_str(), static_cast<size_t>(length));
    used_ = length;
    this->text()[used_] = 0;
}

STRING_BUILDER::STRING_BUILDER(STRING_BUILDER&& other) noexcept
    : block_(std::move(other.block_)), capacity_(other.capacity_), used_(other.used_) {
    other.capacity_ = 0;
    other.used_ = 0;
}

STRING_BUILDER& STRING_BUILDER::operator=(STRING_BUILDER&& other) noexcept {
    if (this != &other) {
        block_ = std::move(other.block_);
        capacity_ = other.capacity_;
        used_ = other.used_;
        other.capacity_ = 0;
        other.used_ = 0;
    }
    return *this;
}

STRING_BUILDER STRING_BUILDER::construct_reserved(int32_t n) { return STRING_BUILDER(STRING(), n); }

void STRING_BUILDER::set_block_length(int32_t n) {
    // The builder owns the block's length field while it holds the block.
    std::memcpy(const_cast<char*>(block_.handle()), &n, sizeof n);
}

bool STRING_BUILDER::points_into_block(const char* p) const {
    if (!block_.handle()) return false;
    const char* start = block_.c_str();
    return std::greater_equal<const char*>()(p, start) && std::less_equal<const char*>()(p, start + block_length());
}

void STRING_BUILDER::take_new_block(int32_t capacity, int32_t keep) {
    if (capacity <= 0) {
        block_.clear();
        capacity_ = 0;
        return;
    }
    char* out = nullptr;
    STRING made = STRING::make_block(capacity, out);
    keep = std::min(keep, capacity);
    if (keep > 0) std::memcpy(out, block_.c_str(), static_cast<size_t>(keep));
    out[std::max(keep, 0)] = 0;
    block_ = std::move(made);
    capacity_ = capacity;
}

// In-place edits never write into text that a handed-over STRING still shows.
void STRING_BUILDER::make_sole_owner() {
    if (block_.reference_count() > 1) take_new_block(std::max(capacity_, used_), used_);
}

void STRING_BUILDER::set_capacity(int32_t n) {
    if (n <= 0 || (block_.handle() && n == block_length())) return;
    used_ = std::min(used_, n);
    take_new_block(n, used_);
}

bool STRING_BUILDER::grow(int32_t n) {
    if (!block_.handle()) {
        used_ = 0;
        if (n > 0) take_new_block(n, 0);
        return true;
    }
    const int64_t needed = static_cast<int64_t>(used_) + n;
    const int64_t current = block_length();
    if (current >= needed) return true;
    int64_t size = current + DEFAULT_CAPACITY;
    if (size < needed) size = needed + DEFAULT_CAPACITY;
    if (size > MAX_LENGTH) return false;
    take_new_block(static_cast<int32_t>(size), used_);
    return true;
}

void STRING_BUILDER::reset(int32_t n) {
    if (block_.reference_count() < 2) {
        if (block_.handle()) {
            set_block_length(capacity_);
            text()[0] = 0;
        }
        used_ = 0;
        return;
    }
    const int32_t size = std::max(n, block_length());
    block_.clear();
    capacity_ = 0;
    used_ = 0;
    take_new_block(size, 0);
}

void STRING_BUILDER::destroy() {
    block_.clear();
    capacity_ = 0;
    used_ = 0;
}

// ---------------------------------------------------------------------------
// Appending

void STRING_BUILDER::append(const char* text, int32_t length) {
    length = measure(text, length);
    if (length <= 0) return;
    // Text taken from this builder's own block must survive a reallocation.
    STRING source_owner;
    if (points_into_block(text)) source_owner = block_;
    if (!grow(length)) return;
    std::memmove(this->text() + used_, text, static_cast<size_t>(length));
    used_ += length;
    this->text()[used_] = 0;
}

void STRING_BUILDER::append_char(char byte) {
    if (!grow(1)) return;
    text()[used_++] = byte;
    text()[used_] = 0;
}

void STRING_BUILDER::append_code_point(char32_t code_point) {
    char buffer[5];
    encode_utf8(buffer, code_point);
    append(buffer, -1);  // a code point UTF-8 cannot encode adds nothing
}

void STRING_BUILDER::append_format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    append_format_va(format, args);
    va_end(args);
}

void STRING_BUILDER::append_format_va(const char* format, va_list args) {
    if (!format) return;
    char buffer[FORMAT_LIMIT + 1];
    const int written = std::vsnprintf(buffer, sizeof buffer, format, args);
    if (written <= 0) return;
    append(buffer, std::min(written, FORMAT_LIMIT));
}

void STRING_BUILDER::append_uint64(uint64_t value) { append_format("%llu", static_cast<unsigned long long>(value)); }

void STRING_BUILDER::append_float(float value) { append_format("%f", static_cast<double>(value)); }

// ---------------------------------------------------------------------------
// Editing in place

// Replaces the bytes position..position+removed-1 by the text; the block must
// already be ours and large enough.
void STRING_BUILDER::splice(int32_t position, int32_t removed, const char* text, int32_t length) {
    char* t = this->text();
    const int32_t tail = used_ - position - removed;
    std::memmove(t + position + length, t + position + removed, static_cast<size_t>(tail));
    if (length > 0) std::memcpy(t + position, text, static_cast<size_t>(length));
    used_ = used_ + length - removed;
    t[used_] = 0;
}

void STRING_BUILDER::insert(int32_t position, const char* text, int32_t length) {
    length = measure(text, length);
    if (length <= 0) return;
    if (points_into_block(text)) {
        const STRING copy(text, length);  // the move below would shift it
        insert(position, copy.c_str(), length);
        return;
    }
    position = std::clamp(position, 0, used_);
    if (!grow(length)) return;
    make_sole_owner();
    splice(position, 0, text, length);
}

void STRING_BUILDER::insert_at_character(int32_t character_index, STRING_LITERAL text) {
    const int32_t position = utf8_byte_offset_of_character(c_str(), used_, character_index);
    insert(position, text.text, text.length);
}

void STRING_BUILDER::replace_character_at(int32_t position, const char* text, int32_t length,
                                          bool is_character_index) {
    if (!block_.handle()) return;
    if (is_character_index) position = utf8_byte_offset_of_character(c_str(), used_, position);
    if (position < 0 || position >= used_) return;
    length = measure(text, length);
    if (length > 0 && points_into_block(text)) {
        const STRING copy(text, length);
        replace_character_at(position, copy.c_str(), length, false);
        return;
    }
    int32_t next = position;
    utf8_next_character(c_str(), next, used_);
    const int32_t old_length = next - position;
    const int64_t new_used = static_cast<int64_t>(used_) + length - old_length;
    if (new_used > block_length()) {
        if (new_used + DEFAULT_CAPACITY > MAX_LENGTH) return;
        take_new_block(static_cast<int32_t>(new_used) + DEFAULT_CAPACITY, used_);
    }
    make_sole_owner();
    splice(position, old_length, text, length);
}

void STRING_BUILDER::upper_case_character_at(int32_t character_index, bool full_unicode) {
    const int32_t position = utf8_byte_offset_of_character(c_str(), used_, character_index);
    if (position < 0 || position >= used_) return;
    const char32_t mapped = upper_code_point(utf8_decode_code_point(c_str(), position), !full_unicode);
    char buffer[5];
    const int32_t n = encode_utf8(buffer, mapped);
    if (n > 0) replace_character_at(position, buffer, n, false);
}

void STRING_BUILDER::erase(int32_t first, int32_t last) {
    if (used_ == 0) return;
    first = std::clamp(first, 0, used_ - 1);
    last = std::clamp(last, 0, used_ - 1);
    if (first > last) return;
    const int32_t from = utf8_byte_offset_of_character(c_str(), used_, first);
    if (from >= used_) return;
    const int32_t to = std::min(utf8_last_byte_of_character(c_str(), used_, last), used_ - 1);
    if (to < from) return;
    make_sole_owner();
    splice(from, to - from + 1, nullptr, 0);
}

int32_t STRING_BUILDER::erase_between(STRING_ITERATOR from, STRING_ITERATOR to) {
    if (used_ == 0) return used_;
    const int32_t first = std::clamp(from.offset, 0, used_ - 1);
    int32_t end = std::clamp(to.offset, 0, used_ - 1);
    if (first > end) return used_;
    utf8_next_character(c_str(), end, used_);
    make_sole_owner();
    splice(first, end - first, nullptr, 0);
    return used_;
}

int32_t STRING_BUILDER::replace_all(const char* from, int32_t from_length, const char* to, int32_t to_length,
                                    int32_t case_mode) {
    from_length = measure(from, from_length);
    to_length = measure(to, to_length);
    if (!block_.handle() || from_length <= 0) return 0;

    // Case forms may differ in byte length, so each match keeps its own.
    struct MATCH {
        int32_t offset;
        int32_t length;
    };
    std::vector<MATCH> found;
    int64_t new_used = used_;
    for (int32_t start = 0; start < used_;) {
        int32_t matched = from_length;
        const int32_t at = utf8_find_text(c_str(), used_, start, from, from_length, case_mode, &matched);
        if (at < 0 || matched <= 0) break;
        found.push_back({at, matched});
        new_used += to_length - matched;
        start = at + matched;
    }
    if (found.empty()) return 0;
    if (new_used > MAX_LENGTH - DEFAULT_CAPACITY) return 0;

    // The replacement may come from this block: keep a copy before moving bytes.
    STRING replacement_copy;
    if (to_length > 0 && points_into_block(to)) {
        replacement_copy = STRING(to, to_length);
        to = replacement_copy.c_str();
    }

    // Matches of mixed lengths move pieces both ways: built in a new block.
    bool uniform = true;
    for (const MATCH& m : found) uniform = uniform && m.length == found.front().length;

    if (new_used > block_length() || block_.reference_count() > 1 || !uniform) {
        const int32_t size =
            new_used > block_length() ? static_cast<int32_t>(new_used) + DEFAULT_CAPACITY : std::max(capacity_, used_);
        char* out = nullptr;
        STRING made = STRING::make_block(size, out);
        const char* in = c_str();
        int32_t read = 0, write = 0;
        for (const MATCH& m : found) {
            std::memcpy(out + write, in + read, static_cast<size_t>(m.offset - read));
            write += m.offset - read;
            if (to_length > 0) std::memcpy(out + write, to, static_cast<size_t>(to_length));
            write += to_length;
            read = m.offset + m.length;
        }
        std::memcpy(out + write, in + read, static_cast<size_t>(used_ - read));
        block_ = std::move(made);
        capacity_ = size;
    } else if (new_used > used_) {
        // Growing: from the back, so no piece is overwritten before it moves.
        char* t = text();
        int32_t read_end = used_;
        int32_t write_end = static_cast<int32_t>(new_used);
        for (auto it = found.rbegin(); it != found.rend(); ++it) {
            const int32_t piece_start = it->offset + it->length;
            const int32_t piece = read_end - piece_start;
            write_end -= piece;
            std::memmove(t + write_end, t + piece_start, static_cast<size_t>(piece));
            write_end -= to_length;
            std::memcpy(t + write_end, to, static_cast<size_t>(to_length));
            read_end = it->offset;
        }
    } else {
        // Shrinking or equal: from the front.
        char* t = text();
        int32_t read = 0, write = 0;
        for (const MATCH& m : found) {
            std::memmove(t + write, t + read, static_cast<size_t>(m.offset - read));
            write += m.offset - read;
            if (to_length > 0) std::memcpy(t + write, to, static_cast<size_t>(to_length));
            write += to_length;
            read = m.offset + m.length;
        }
        std::memmove(t + write, t + read, static_cast<size_t>(used_ - read));
    }
    used_ = static_cast<int32_t>(new_used);
    text()[used_] = 0;
    return static_cast<int32_t>(found.size());
}

// Takes over the text of a whole-text case mapping: into the block when it is
// ours and large enough, else into a new one with 1,024 bytes to spare.
void STRING_BUILDER::take_mapped_text(const STRING& mapped) {
    const int32_t length = mapped.length();
    if (length == 0) {
        if (block_.handle() && block_.reference_count() == 1) text()[0] = 0;
        used_ = 0;
        return;
    }
    if (!block_.handle() || block_.reference_count() > 1 || block_length() < length) {
        if (static_cast<int64_t>(length) + DEFAULT_CAPACITY > MAX_LENGTH) return;
        used_ = 0;
        take_new_block(length + DEFAULT_CAPACITY, 0);
    }
    std::memcpy(text(), mapped.c_str(), static_cast<size_t>(length));
    used_ = length;
    text()[used_] = 0;
}

void STRING_BUILDER::case_map_simple(bool upper) {
    for (int32_t offset = 0; offset < used_;) {
        const char32_t code_point = utf8_decode_code_point(c_str(), offset);
        const char32_t mapped = upper ? upper_code_point(code_point, true) : lower_code_point(code_point, true);
        char buffer[5];
        const int32_t n = mapped != code_point ? encode_utf8(buffer, mapped) : 0;
        if (n > 0) {
            replace_character_at(offset, buffer, n, false);
            offset += n;
        } else {
            utf8_next_character(c_str(), offset, used_);
        }
    }
}

void STRING_BUILDER::to_upper(bool full_unicode) {
    if (full_unicode) {
        if (used_ > 0) take_mapped_text(to_upper_unicode(c_str(), used_));
    } else {
        case_map_simple(true);
    }
}

void STRING_BUILDER::to_lower(bool full_unicode) {
    if (full_unicode) {
        if (used_ > 0) take_mapped_text(to_lower_unicode(c_str(), used_));
    } else {
        case_map_simple(false);
    }
}

void STRING_BUILDER::to_title_case() {
    if (used_ > 0) take_mapped_text(to_title_unicode(c_str(), used_));
}

// ---------------------------------------------------------------------------
// Reading

int32_t STRING_BUILDER::character_count() const {
    const char* t = c_str();
    int32_t count = 0;
    for (int32_t i = 0; i < used_; ++i) {
        if ((static_cast<unsigned char>(t[i]) & 0xC0) != 0x80) ++count;
    }
    return count;
}

STRING_ITERATOR STRING_BUILDER::find_last_character_iterator(STRING_ITERATOR at, char32_t code_point) const {
    if (used_ == 0) return end();
    const int32_t found = utf8_find_last_code_point(c_str(), used_, at.offset, code_point);
    return found < 0 ? end() : STRING_ITERATOR{block_.handle(), found};
}

STRING STRING_BUILDER::to_string(int32_t mode) {
    if (!block_.handle()) return STRING();
    if (mode == 1) {
        set_block_length(used_);
        return block_;
    }
    return STRING(c_str(), used_);
}

void STRING_BUILDER::close_text_block(STRING_LITERAL closing, STRING_LITERAL indent) {
    if (used_ >= 2) {
        int32_t tail = used_;
        while (tail > 1 && (c_str()[tail - 1] == '\n' || c_str()[tail - 1] == ',')) --tail;
        if (tail < used_) {
            make_sole_owner();
            char* bytes = text();
            int32_t kept = tail;
            for (int32_t i = tail; i < used_; ++i)
                if (bytes[i] != ',') bytes[kept++] = bytes[i];
            used_ = kept;
            bytes[used_] = 0;
        }
    }
    append(indent.text, indent.length);
    append(closing.text, closing.length);
    append(",\n", 2);
}

// ---------------------------------------------------------------------------
// Writer

MEMORY_POOL& STRING_BUILDER_STRING_WRITER_IMPLEMENTATION::ensure_pool() {
    static MEMORY_POOL pool("STRING_BUILDER_STRING_WRITER_IMPLEMENTATION", 16,
                            sizeof(STRING_BUILDER_STRING_WRITER_IMPLEMENTATION), false, false, 16,
                            alignment_to_allocation_flags(8));
    return pool;
}

void* STRING_BUILDER_STRING_WRITER_IMPLEMENTATION::operator new(size_t) { return ensure_pool().allocate(); }

void STRING_BUILDER_STRING_WRITER_IMPLEMENTATION::operator delete(void* object) {
    if (object) ensure_pool().free(object);
}

void STRING_BUILDER_STRING_WRITER_IMPLEMENTATION::create(REFERENCE_COUNTER<STRING_WRITER>& out,
                                                        STRING_BUILDER& builder) {
    out = REFERENCE_COUNTER<STRING_WRITER>(new STRING_BUILDER_STRING_WRITER_IMPLEMENTATION(builder));
}

void STRING_BUILDER_STRING_WRITER_IMPLEMENTATION::write(int32_t& result, const STRING& text) {
    builder_->append_string(text);
    result = 0;
}

void STRING_BUILDER_STRING_WRITER_IMPLEMENTATION::write_line(int32_t& result, const STRING& text) {
    builder_->append_string(text);
    builder_->append_format("%c%c", 13, 10);
    result = 0;
}

// ---------------------------------------------------------------------------
// JSON array

STRING JSON_LABEL_VALUE_ARRAY_BUILDER::build() {
    STRING_BUILDER result;
    result.append_char('[');
    if (has_block()) {
        const STRING collected = to_string(1);
        result.append_string(collected);
    }
    result.append_char(']');
    return result.to_string(1);
}

}  // namespace vhcore
