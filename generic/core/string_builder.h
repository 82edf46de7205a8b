#pragma once
// vhcore::STRING_BUILDER: growable UTF-8 text in one STRING block that is
// handed over to a STRING without copying. While the builder owns the block,
// the block's length field holds the capacity; the text is always
// zero-terminated at the used length.
#include <cstdarg>
#include <cstdint>
#include <string_view>

#include "generic/core/string.h"
#include "generic/core/string_writer.h"

namespace vhcore {

class MEMORY_POOL;

class STRING_BUILDER {
public:
    static constexpr int32_t DEFAULT_CAPACITY = 1024;
    // Largest formatted text append_format adds.
    static constexpr int32_t FORMAT_LIMIT = 4095;

    // An empty builder with a 1,024-byte block.
    STRING_BUILDER();
    // A copy of the text; capacity max(1,024, its length).
    explicit STRING_BUILDER(const STRING& text);
    // A copy of the text; capacity max(capacity, its length), no block when both are 0.
    STRING_BUILDER(const STRING& text, int32_t capacity);
    STRING_BUILDER(STRING_BUILDER&& other) noexcept;
    STRING_BUILDER& operator=(STRING_BUILDER&& other) noexcept;
    STRING_BUILDER(const STRING_BUILDER&) = delete;
    STRING_BUILDER& operator=(const STRING_BUILDER&) = delete;
    ~STRING_BUILDER() = default;

    // An empty builder with a block of exactly n bytes (none for n <= 0).
    static STRING_BUILDER construct_reserved(int32_t n);
    static STRING_BUILDER construct_from_string(const STRING& text) { return STRING_BUILDER(text); }
    static STRING_BUILDER construct_with_capacity(const STRING& text, int32_t n) { return STRING_BUILDER(text, n); }

    // Storage.
    void set_capacity(int32_t n);
    // Room for n more bytes; false (builder unchanged) when the size would
    // leave the signed 32-bit range.
    bool grow(int32_t n);
    // Empties the builder; keeps the block unless a STRING shares it.
    void reset(int32_t n = 0);
    void destroy();

    // Appending.
    void append(const char* text, int32_t length = -1);
    void append(std::string_view text) { append(text.data(), static_cast<int32_t>(text.size())); }
    void append_char(char byte);
    void append_code_point(char32_t code_point);
    void append_string(const STRING& text) { append(text.c_str(), text.length()); }
    void append_builder(const STRING_BUILDER& other) { append(other.c_str(), other.used_); }
    // printf rules; at most FORMAT_LIMIT bytes are added, nothing on an error.
    void append_format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void append_format_va(const char* format, va_list args);
    void append_uint64(uint64_t value);
    void append_float(float value);

    // Editing in place.
    // Byte position, clamped to 0..used.
    void insert(int32_t position, const char* text, int32_t length = -1);
    void insert_at_character(int32_t character_index, STRING_LITERAL text);
    // Replaces the one character at the position (byte offset, or character
    // index with the flag); positions outside the text change nothing.
    void replace_character_at(int32_t position, const char* text, int32_t length, bool is_character_index);
    void upper_case_character_at(int32_t character_index, bool full_unicode);
    // Removes the characters first..last inclusive.
    void erase(int32_t first, int32_t last);
    // Removes from `from` through the whole character at `to`; answers the new used length.
    int32_t erase_between(STRING_ITERATOR from, STRING_ITERATOR to);
    // Answers the number of replacements.
    int32_t replace_all(const char* from, int32_t from_length, const char* to, int32_t to_length,
                        int32_t case_mode);
    int32_t replace_all_literals(STRING_LITERAL from, STRING_LITERAL to, int32_t case_mode) {
        return replace_all(from.text, from.length, to.text, to.length, case_mode);
    }
    // Ends a record or list of the typed-value text form: the commas among
    // the newlines at the end are removed (the first byte is never looked
    // at), then the indent, the closing text, "," and a newline are appended.
    void close_text_block(STRING_LITERAL closing, STRING_LITERAL indent);
    void to_upper(bool full_unicode);
    void to_lower(bool full_unicode);
    void to_title_case();

    // Reading.
    bool is_empty() const { return used_ == 0; }
    bool has_block() const { return block_.handle() != nullptr; }
    int32_t length() const { return used_; }
    // The size the block was allocated with.
    int32_t capacity() const { return capacity_; }
    const char* c_str() const { return block_.c_str(); }
    std::string_view view() const { return {c_str(), static_cast<size_t>(used_)}; }
    int32_t character_count() const;
    STRING_ITERATOR begin() const { return {block_.handle(), 0}; }
    STRING_ITERATOR end() const { return {block_.handle(), used_}; }
    STRING_ITERATOR find_last_character_iterator(STRING_ITERATOR at, char32_t code_point) const;
    // Mode 1: the block itself becomes the STRING (the builder's next append
    // reallocates); any other mode: a copy.
    STRING to_string(int32_t mode = 0);

private:
    int32_t block_length() const { return block_.length(); }
    void set_block_length(int32_t n);
    char* text() { return const_cast<char*>(block_.c_str()); }
    bool points_into_block(const char* p) const;
    void take_new_block(int32_t capacity, int32_t keep);
    void make_sole_owner();
    void splice(int32_t position, int32_t removed, const char* text, int32_t length);
    void case_map_simple(bool upper);
    void take_mapped_text(const STRING& mapped);

    STRING block_;
    int32_t capacity_ = 0;
    int32_t used_ = 0;
};

// Writer that appends to a builder (not owned; it must outlive the writer).
class STRING_BUILDER_STRING_WRITER_IMPLEMENTATION final : public STRING_WRITER {
public:
    static void create(REFERENCE_COUNTER<STRING_WRITER>& out, STRING_BUILDER& builder);
    void write(int32_t& result, const STRING& text) override;
    void write_line(int32_t& result, const STRING& text) override;

    // Objects live in their own pool.
    static void* operator new(size_t size);
    static void operator delete(void* object);

private:
    explicit STRING_BUILDER_STRING_WRITER_IMPLEMENTATION(STRING_BUILDER& builder) : builder_(&builder) {}
    static MEMORY_POOL& ensure_pool();

    STRING_BUILDER* builder_;
};

class JSON_STRING_BUILDER_BASE {
public:
    virtual ~JSON_STRING_BUILDER_BASE() = default;
    virtual bool is_empty() const = 0;
    virtual STRING build() = 0;
};

// Collects label/value text and gives it as a JSON array.
class JSON_LABEL_VALUE_ARRAY_BUILDER : public JSON_STRING_BUILDER_BASE, public STRING_BUILDER {
public:
    JSON_LABEL_VALUE_ARRAY_BUILDER() = default;
    ~JSON_LABEL_VALUE_ARRAY_BUILDER() override = default;
    bool is_empty() const override { return STRING_BUILDER::is_empty(); }
    // "[" + the collected text + "]".
    STRING build() override;
};

}  // namespace vhcore
