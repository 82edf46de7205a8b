// UTF-8 stepping, decoding and searching straight on the bytes.
//
// Steps follow ICU's safe macros: a well-formed sequence is one character, an
// ill-formed one is stepped over as its maximal valid prefix, any other byte
// alone. Decoding yields U+FFFD for ill-formed sequences, so an overlong form
// never decodes to the character it imitates.
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include <cstring>

#include "generic/core/unicode.h"

namespace vhcore {

namespace {

inline const uint8_t* bytes(const char* text) { return reinterpret_cast<const uint8_t*>(text); }

int32_t measure(const char* text, int32_t length) {
    if (!text) return 0;
    return length < 0 ? static_cast<int32_t>(std::strlen(text)) : length;
}

bool at_end(const char* text, int32_t offset, int32_t length) {
    return length >= 0 ? offset >= length : text[offset] == 0;
}

// Decodes the character at `i` (a character start) and moves `i` past it.
inline char32_t next_code_point(const char* text, int32_t& i, int32_t length) {
    UChar32 c;
    U8_NEXT_OR_FFFD(text, i, length, c);
    return static_cast<char32_t>(c);
}

// Decodes the character that ends just before `i` and moves `i` to its start.
inline char32_t previous_code_point(const char* text, int32_t& i) {
    UChar32 c;
    U8_PREV_OR_FFFD(text, 0, i, c);
    return static_cast<char32_t>(c);
}

bool set_contains(const char* set, int32_t set_length, char32_t c) {
    for (int32_t j = 0; j < set_length;) {
        if (next_code_point(set, j, set_length) == c) return true;
    }
    return false;
}

// Backward searches start on the character containing `start` (the last one
// when start is negative or past the end); answers the offset just after it.
int32_t backward_search_end(const char* text, int32_t length, int32_t start) {
    if (start < 0 || start >= length) start = length - 1;
    U8_SET_CP_START(bytes(text), 0, start);
    U8_FWD_1(text, start, length);
    return start;
}

template <class MATCH>
int32_t find_forward(const char* text, int32_t length, int32_t start, MATCH match) {
    if (!text) return -1;
    length = measure(text, length);
    if (start < 0) start = 0;
    for (int32_t i = start; i < length;) {
        const int32_t at = i;
        if (match(next_code_point(text, i, length))) return at;
    }
    return -1;
}

template <class MATCH>
int32_t find_backward(const char* text, int32_t length, int32_t start, MATCH match) {
    if (!text) return -1;
    length = measure(text, length);
    if (length == 0) return -1;
    for (int32_t i = backward_search_end(text, length, start); i > 0;) {
        if (match(previous_code_point(text, i))) return i;
    }
    return -1;
}

inline char32_t fold(char32_t c, int32_t case_mode) { return lower_code_point(c, case_mode == CASE_MODE_SIMPLE); }

}  // namespace

// ---------------------------------------------------------------------------
// Stepping

void utf8_next_character(const char* text, int32_t& offset, int32_t length) {
    if (!text || offset < 0 || at_end(text, offset, length)) return;
    U8_FWD_1(text, offset, length);
}

void utf8_advance_characters(const char* text, int32_t& offset, int32_t length, int32_t n) {
    if (!text || offset < 0) return;
    for (; n > 0 && !at_end(text, offset, length); --n) U8_FWD_1(text, offset, length);
}

void utf8_back_one_character(const char* text, int32_t& offset, int32_t lower_limit) {
    if (!text || offset <= lower_limit) return;
    U8_BACK_1(bytes(text), lower_limit, offset);
}

void utf8_back_characters(const char* text, int32_t& offset, int32_t n, int32_t lower_limit) {
    if (!text) return;
    for (; n > 0 && offset > lower_limit; --n) U8_BACK_1(bytes(text), lower_limit, offset);
}

int32_t utf8_byte_offset_of_character(const char* text, int32_t length, int32_t n) {
    if (n < 0) return n;
    int32_t offset = 0;
    utf8_advance_characters(text, offset, length, n);
    return offset;
}

int32_t utf8_character_index_of_byte(const char* text, int32_t length, int32_t offset) {
    if (offset < 0 || !text) return offset < 0 ? offset : 0;
    int32_t count = 0;
    for (int32_t i = 0; i < offset && !at_end(text, i, length); ++count) U8_FWD_1(text, i, length);
    return count;
}

int32_t utf8_last_byte_of_character(const char* text, int32_t length, int32_t n) {
    if (n < 0) return n;
    if (!text) return 0;
    int32_t offset = utf8_byte_offset_of_character(text, length, n);
    if (at_end(text, offset, length)) return measure(text, length);
    U8_FWD_1(text, offset, length);
    return offset - 1;
}

// ---------------------------------------------------------------------------
// Decoding and encoding

char32_t utf8_code_point_at_character(const char* text, int32_t length, int32_t n) {
    if (!text) return 0;
    int32_t offset = utf8_byte_offset_of_character(text, length, n < 0 ? 0 : n);
    if (at_end(text, offset, length)) return 0;
    return next_code_point(text, offset, length);
}

char32_t utf8_decode_code_point(const char* text, int32_t offset) {
    if (!text || offset < 0) return 0;
    U8_SET_CP_START(bytes(text), 0, offset);
    return next_code_point(text, offset, -1);
}

int32_t utf8_character_length_at(const char* p) {
    if (!p) return 0;
    int32_t i = 0;
    UChar32 c;
    U8_NEXT(p, i, -1, c);
    // An ill-formed sequence is as long as the bytes a step passes over.
    return c < 0 ? i : utf8_length_of_code_point(static_cast<char32_t>(c));
}

int32_t utf8_length_of_code_point(char32_t c) {
    if (c < 0x80) return 1;
    if (c < 0x800) return 2;
    if (c < 0x10000) return (c >= 0xD800 && c <= 0xDFFF) ? 0 : 3;
    return c <= 0x10FFFF ? 4 : 0;
}

int32_t encode_utf8(char buffer[5], char32_t code_point) {
    const int32_t n = utf8_length_of_code_point(code_point);
    int32_t i = 0;
    if (n > 0) U8_APPEND_UNSAFE(buffer, i, static_cast<UChar32>(code_point));
    buffer[i] = 0;
    return i;
}

// ---------------------------------------------------------------------------
// Search

int32_t utf8_find_text(const char* text, int32_t length, int32_t start, const char* needle, int32_t needle_length,
                       int32_t case_mode, int32_t* match_length) {
    if (!text || !needle) return -1;
    length = measure(text, length);
    needle_length = measure(needle, needle_length);
    if (needle_length <= 0) return -1;
    if (start < 0) start = 0;

    if (case_mode == CASE_MODE_EXACT) {
        const char first = needle[0];
        for (int32_t a = start; a <= length - needle_length;) {
            if (text[a] == first && std::memcmp(text + a, needle, static_cast<size_t>(needle_length)) == 0) {
                if (match_length) *match_length = needle_length;
                return a;
            }
            U8_FWD_1(text, a, length);
        }
        return -1;
    }

    // Case forms may differ in encoded length, so text and needle advance by
    // their own characters rather than at shared byte offsets.
    char32_t small[32];
    char32_t* folded = needle_length <= 32 ? small : new char32_t[static_cast<size_t>(needle_length)];
    int32_t count = 0;
    for (int32_t j = 0; j < needle_length;) folded[count++] = fold(next_code_point(needle, j, needle_length), case_mode);

    int32_t found = -1;
    for (int32_t a = start; a < length && found < 0;) {
        int32_t i = a;
        if (fold(next_code_point(text, i, length), case_mode) == folded[0]) {
            int32_t t = i;
            int32_t k = 1;
            for (; k < count && t < length; ++k) {
                if (fold(next_code_point(text, t, length), case_mode) != folded[k]) break;
            }
            if (k == count) {
                found = a;
                if (match_length) *match_length = t - a;
            }
        }
        a = i;
    }
    if (folded != small) delete[] folded;
    return found;
}

int32_t utf8_find_code_point(const char* text, int32_t length, int32_t start, char32_t code_point) {
    return find_forward(text, length, start, [code_point](char32_t c) { return c == code_point; });
}

int32_t utf8_find_first_of(const char* text, int32_t length, int32_t start, const char* set, int32_t set_length) {
    if (!set) return -1;
    set_length = measure(set, set_length);
    return find_forward(text, length, start, [&](char32_t c) { return set_contains(set, set_length, c); });
}

int32_t utf8_find_first_not_of(const char* text, int32_t length, int32_t start, const char* set, int32_t set_length) {
    set_length = measure(set, set_length);
    return find_forward(text, length, start, [&](char32_t c) { return !set_contains(set, set_length, c); });
}

int32_t utf8_find_last_code_point(const char* text, int32_t length, int32_t start, char32_t code_point) {
    return find_backward(text, length, start, [code_point](char32_t c) { return c == code_point; });
}

int32_t utf8_find_last_of(const char* text, int32_t length, int32_t start, const char* set, int32_t set_length) {
    if (!set) return -1;
    set_length = measure(set, set_length);
    return find_backward(text, length, start, [&](char32_t c) { return set_contains(set, set_length, c); });
}

int32_t utf8_find_last_not_of(const char* text, int32_t length, int32_t start, const char* set, int32_t set_length) {
    set_length = measure(set, set_length);
    return find_backward(text, length, start, [&](char32_t c) { return !set_contains(set, set_length, c); });
}

int32_t utf16_find_last_of(const char16_t* text, int32_t length, int32_t start, const char16_t* set,
                           int32_t set_length) {
    if (!text || !set) return -1;
    if (length < 0) length = u_strlen(reinterpret_cast<const UChar*>(text));
    if (set_length < 0) set_length = u_strlen(reinterpret_cast<const UChar*>(set));
    if (start < 0 || start >= length) start = length - 1;
    for (int32_t i = start; i >= 0; --i) {
        for (int32_t j = 0; j < set_length; ++j) {
            if (text[i] == set[j]) return i;
        }
    }
    return -1;
}

}  // namespace vhcore
