#pragma once
// vhcore::STRING: immutable UTF-8 text whose storage block is shared by all
// copies through an atomic reference count. Null is the empty string.
//
// Block layout: int32 count | int32 byte length | bytes | 0.
// The handle points at the length field (block + 4).
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vhcore {

class STRING;

// Non-owning text argument; length -1 means "up to the terminating zero".
struct STRING_LITERAL {
    const char* text = nullptr;
    int32_t length = -1;

    constexpr STRING_LITERAL() = default;
    constexpr STRING_LITERAL(const char* t, int32_t len = -1) : text(t), length(len) {}
    // Resolved byte length (measures -1; a null text is 0).
    int32_t resolved_length() const;
};

// Non-owning position inside a STRING: its block (null for the empty STRING)
// and a byte offset.
struct STRING_ITERATOR {
    const char* block = nullptr;  // the handle: points at the length field
    int32_t offset = 0;

    bool operator==(const STRING_ITERATOR& o) const { return block == o.block && offset == o.offset; }
    const char* text() const;  // the text at this offset ("" past an empty STRING)
};

// Allocation of string blocks of L + 9 bytes (count and length not yet set).
void* allocate_string_block(int32_t length);
void free_string_block(void* block);

// Operations take byte offsets or character indices as each one says (a
// character is one UTF-8 sequence; a byte that starts no valid sequence is a
// character of its own). Ranges of two character indices include both ends.
// Case modes: 0 exact; 1 ignoring case (simple mapping); 2 ignoring case
// (locale mapping). Results that equal the operand share its block.
class STRING {
public:
    STRING() noexcept = default;
    STRING(const char* text);                  // zero-terminated; null gives empty
    STRING(const char* text, int32_t length);  // -1: up to the zero; below: empty
    explicit STRING(std::string_view text);
    STRING(const STRING& other) noexcept;
    STRING(STRING&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    ~STRING() {
        if (handle_) release();
    }

    STRING& operator=(const STRING& other) noexcept { copy_assign(other); return *this; }
    STRING& operator=(STRING&& other) noexcept { move_assign(other); return *this; }

    // ---- construction and assignment
    void assign(const char* text, int32_t length);
    void copy_assign(const STRING& other) noexcept;
    void move_assign(STRING& other) noexcept;
    void clear();
    void assign_char(char byte);                 // stored as is, even 0
    void assign_code_point(char32_t code_point);  // 0 or unencodable: empty
    static STRING from_utf16(const char16_t* text, int32_t length = -1);

    // ---- numbers to text (small values and years share the number cache)
    static STRING from_bool(bool value);
    static STRING from_int8(int8_t value);
    static STRING from_uint8(uint8_t value);
    static STRING from_int16(int16_t value);
    static STRING from_uint16(uint16_t value);
    static STRING from_int32(int32_t value);
    static STRING from_uint32(uint32_t value);
    static STRING from_int64(int64_t value);
    static STRING from_uint64(uint64_t value);
    static STRING from_float(float value);  // "%f"

    // ---- concatenation and appending
    STRING concatenate(const STRING& right) const;
    STRING concatenate(const char* text) const { return concatenate_literal(text); }
    STRING concatenate_literal(const char* text) const;
    STRING concatenate_char(char byte) const;
    STRING concatenate_code_point(char32_t code_point) const;
    void append(const char* text, int32_t length);
    void append_text(const char* text, int32_t length) { append(text, length); }
    void append_string(const STRING& other);
    void append_char(char byte);
    void append_code_point(char32_t code_point);

    // ---- insertion, erasure and replacement (new STRINGs unless noted)
    STRING insert(int32_t position, const char* text, int32_t length, bool is_character_index) const;
    STRING insert_code_point(int32_t character_index, char32_t code_point) const;
    STRING insert_literal(int32_t character_index, STRING_LITERAL text) const;
    STRING erase(int32_t first, int32_t last, bool is_character_index) const;
    STRING erase_characters(int32_t first, int32_t last) const { return erase(first, last, true); }
    STRING remove_character(int32_t character_index) const { return erase(character_index, character_index, true); }
    STRING remove_character_at_iterator(STRING_ITERATOR at) const;
    STRING remove_last_character() const;
    // These four change this STRING (in place only when it owns its block alone).
    void replace_character_at(int32_t position, const char* text, int32_t length, bool is_character_index);
    void set_character(int32_t character_index, char32_t code_point);
    void upper_case_character_at(int32_t character_index, bool full_unicode);
    STRING replace_char(char from, char to) const;
    STRING replace_all(const char* from, int32_t from_length, const char* to, int32_t to_length,
                       int32_t case_mode) const;
    STRING replace_all_literals(STRING_LITERAL from, STRING_LITERAL to, int32_t case_mode) const;

    // ---- case and white space
    STRING to_upper(bool full_unicode) const;
    STRING to_lower(bool full_unicode) const;
    STRING to_title_case() const;
    STRING trim() const;
    int32_t count_leading_white_space() const;
    int32_t count_trailing_white_space() const;

    // ---- characters, values, hashing, access
    // The text, never null ("" for the empty STRING).
    const char* c_str() const { return handle_ ? handle_ + 4 : ""; }
    int32_t length() const { return handle_ ? *reinterpret_cast<const int32_t*>(handle_) : 0; }
    bool is_empty() const { return length() == 0; }
    std::string_view view() const { return {c_str(), static_cast<size_t>(length())}; }
    STRING_LITERAL literal() const { return {c_str(), length()}; }
    STRING_ITERATOR begin() const { return {handle_, 0}; }
    STRING_ITERATOR end() const { return {handle_, length()}; }

    int32_t character_count() const;
    // 0 past the end (and for a negative index); U+FFFD for a malformed byte.
    char32_t code_point_at(int32_t character_index) const;
    char32_t first_code_point() const;
    char32_t last_code_point() const;

    // Numbers read from the text: "0x" (lower-case x) starts hexadecimal digits
    // that wrap at the result's width; anything else is decimal as the C
    // runtime reads it (leading white space and a sign allowed). The try forms
    // are empty when no digit is read or a decimal value is out of range.
    int32_t to_int() const;
    uint32_t to_uint32() const;
    int64_t to_int64() const;
    uint64_t to_uint64() const;
    double to_double() const;
    bool to_bool() const;
    std::optional<int32_t> try_to_int() const;
    std::optional<uint32_t> try_to_uint32() const;
    std::optional<int64_t> try_to_int64() const;
    std::optional<uint64_t> try_to_uint64() const;
    std::optional<double> try_to_double() const;
    // Empty unless the text is a number or one of true/false/yes/no/ok/on/off.
    std::optional<bool> try_to_bool() const;
    bool is_integer() const;

    uint32_t hash() const;
    uint64_t hash64() const;

    static STRING format(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static STRING format_va(const char* format, va_list args);
    // The format is held in a STRING (a translated text, a setting).
    template <class... ARGUMENTS>
    static STRING format_with_string(const STRING& format_text, ARGUMENTS... arguments) {
        return format_any(format_text.c_str(), arguments...);
    }

    // ---- search (character indices; -1 when nothing is found)
    int32_t find(const char* text, int32_t length, int32_t start, int32_t case_mode) const;
    int32_t find_literal(STRING_LITERAL text, int32_t start, int32_t case_mode) const;
    bool contains_literal(STRING_LITERAL text, int32_t case_mode) const;
    int32_t find_character(char32_t code_point, int32_t start) const;
    STRING_ITERATOR find_character_iterator(STRING_ITERATOR from, char32_t code_point) const;
    int32_t find_last_character(char32_t code_point, int32_t start) const;
    STRING_ITERATOR find_last_character_iterator(STRING_ITERATOR from, char32_t code_point) const;
    int32_t find_first_of(int32_t start, STRING_LITERAL set) const;
    int32_t find_first_not_of(int32_t start, STRING_LITERAL set) const;
    int32_t find_last_of(int32_t start, STRING_LITERAL set) const;
    int32_t find_last_not_of(int32_t start, STRING_LITERAL set) const;
    int32_t count_character(char32_t code_point) const;

    // ---- substrings (character indices or iterators)
    STRING substring(int32_t first, int32_t last) const;
    STRING left(int32_t count) const;
    STRING substring_from(int32_t first) const;
    STRING substring_between(STRING_ITERATOR from, STRING_ITERATOR to) const;
    STRING left_of_iterator(STRING_ITERATOR at) const;
    STRING substring_from_iterator(STRING_ITERATOR at) const;

    // ---- comparison ignoring letter case (paths, names): true for the same
    // handle or texts that are equal ignoring case; differs is the opposite.
    static bool equals(const STRING& a, const STRING& b);
    static bool differs(const STRING& a, const STRING& b) { return !equals(a, b); }

    // ---- comparison with a literal
    bool equals_literal(STRING_LITERAL text) const;
    // True when this STRING begins with the literal, compared as
    // compare_literal_with_mode compares.
    bool starts_with_literal(STRING_LITERAL text, int32_t case_mode) const;
    int32_t compare_literal_with_mode(STRING_LITERAL text, int32_t case_mode) const;

    static const STRING& empty_string();
    static const STRING& dash_string();  // "-"

    // Storage access for code that builds blocks (builders, readers).
    // Makes a block for `length` bytes whose text the caller fills through
    // `text_out` before any copy of the STRING is made; the zero is written.
    static STRING make_block(int32_t length, char*& text_out);
    // The handle (block + 4), for identity checks and iterators.
    const char* handle() const { return handle_; }
    // Number of handles on the block (0 for the empty STRING).
    int32_t reference_count() const;
    // True when this handle is the block's only owner (copy-on-write writes).
    bool is_sole_owner() const { return handle_ && reference_count() == 1; }
    char* mutable_text_if_sole_owner() { return is_sole_owner() ? handle_ + 4 : nullptr; }

private:
    friend class STRING_CACHE;
    // One more handle on the block of `handle` (not null).
    static STRING share_handle(const char* handle) noexcept;
    static STRING format_any(const char* format, ...);
    static char* block_of(char* handle) { return handle - 4; }
    void release() noexcept;  // the handle is not null

    char* handle_ = nullptr;
};

// The UTF-16 form of a STRING for interfaces that want it: shares the STRING's
// block and makes the zero-terminated UTF-16 copy on first request. Not
// synchronised: one holder makes and reads it.
class STRING_UTF16_ADAPTER {
public:
    explicit STRING_UTF16_ADAPTER(const STRING& text) : text_(text) {}
    ~STRING_UTF16_ADAPTER();
    STRING_UTF16_ADAPTER(const STRING_UTF16_ADAPTER&) = delete;
    STRING_UTF16_ADAPTER& operator=(const STRING_UTF16_ADAPTER&) = delete;

    const char16_t* utf16_text();
    const char16_t* get_utf16_text() { return utf16_text(); }
    // Units of the UTF-16 copy (makes it when needed).
    int32_t utf16_length() { utf16_text(); return utf16_length_; }
    const char* utf8_text() const { return text_.c_str(); }
    const STRING& string() const { return text_; }

private:
    STRING text_;
    char16_t* utf16_ = nullptr;
    int32_t utf16_length_ = 0;
};

inline bool operator==(const STRING& a, const STRING& b) { return a.view() == b.view(); }
inline bool operator==(const STRING& a, const char* b) { return a.view() == std::string_view(b ? b : ""); }

}  // namespace vhcore
