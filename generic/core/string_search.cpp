// Read-only operations of vhcore::STRING: searching, substrings and
// comparison with a literal. None of them allocates unless it returns a new
// part of the text.
#include <cstring>

#include "generic/core/string.h"
#include "generic/core/string_characters.h"
#include "generic/core/unicode.h"

namespace vhcore {

namespace string_detail {

CHARACTER read_character(const char* text, int32_t length, int32_t offset) {
    int32_t next = offset;
    utf8_next_character(text, next, length);
    if (next <= offset) next = offset + 1;
    // A step covers a whole sequence only when the sequence is well formed.
    const auto lead = static_cast<uint8_t>(text[offset]);
    const int32_t expected = lead < 0x80 ? 1 : lead < 0xC2 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 0;
    if (next - offset != expected) return {0xFFFD, next, false};
    return {utf8_decode_code_point(text, offset), next, true};
}

int32_t previous_character(const char* text, int32_t offset) {
    utf8_back_one_character(text, offset, 0);
    return offset;
}

}  // namespace string_detail

using string_detail::read_character;

namespace {

// Start of a forward search by character index: a negative start counts as 0;
// -1 when the start is at or beyond the end.
int32_t forward_start(const STRING& s, int32_t start) {
    if (start < 0) start = 0;
    const int32_t at = utf8_byte_offset_of_character(s.c_str(), s.length(), start);
    return at < s.length() ? at : -1;
}

// Start of a backward search: the last byte of the start character, or -1
// (the last character) when the start is negative or beyond the last one.
int32_t backward_start(const STRING& s, int32_t start) {
    if (start < 0) return -1;
    const int32_t last = utf8_last_byte_of_character(s.c_str(), s.length(), start);
    return last < s.length() ? last : -1;
}

int32_t to_character_index(const STRING& s, int32_t offset) {
    return offset < 0 ? -1 : utf8_character_index_of_byte(s.c_str(), s.length(), offset);
}

const char* set_text(const STRING_LITERAL& set) { return set.text ? set.text : ""; }

}  // namespace

// ---------------------------------------------------------------------------
// Search

int32_t STRING::find(const char* text, int32_t length, int32_t start, int32_t case_mode) const {
    length = text ? (length == -1 ? static_cast<int32_t>(std::strlen(text)) : length) : 0;
    const int32_t own = this->length();
    if (own == 0 || length <= 0) return -1;
    // Ignoring case, a shorter text can match a longer needle.
    if (case_mode == CASE_MODE_EXACT && length > own) return -1;
    const int32_t from = forward_start(*this, start);
    if (from < 0) return -1;
    return to_character_index(*this, utf8_find_text(c_str(), own, from, text, length, case_mode));
}

int32_t STRING::find_literal(STRING_LITERAL text, int32_t start, int32_t case_mode) const {
    return find(text.text, text.length, start, case_mode);
}

bool STRING::contains_literal(STRING_LITERAL text, int32_t case_mode) const {
    return find(text.text, text.length, 0, case_mode) >= 0;
}

int32_t STRING::find_character(char32_t code_point, int32_t start) const {
    const int32_t from = forward_start(*this, start);
    if (from < 0) return -1;
    return to_character_index(*this, utf8_find_code_point(c_str(), length(), from, code_point));
}

STRING_ITERATOR STRING::find_character_iterator(STRING_ITERATOR from, char32_t code_point) const {
    const int32_t start = from.offset < 0 ? 0 : from.offset;
    if (start >= length()) return end();
    const int32_t at = utf8_find_code_point(c_str(), length(), start, code_point);
    return at < 0 ? end() : STRING_ITERATOR{handle_, at};
}

int32_t STRING::find_last_character(char32_t code_point, int32_t start) const {
    if (is_empty()) return -1;
    return to_character_index(*this, utf8_find_last_code_point(c_str(), length(), backward_start(*this, start), code_point));
}

STRING_ITERATOR STRING::find_last_character_iterator(STRING_ITERATOR from, char32_t code_point) const {
    const int32_t own = length();
    if (own == 0) return end();
    // The search includes the whole character at the iterator.
    int32_t start = -1;
    if (from.offset >= 0 && from.offset < own) start = read_character(c_str(), own, from.offset).next - 1;
    const int32_t at = utf8_find_last_code_point(c_str(), own, start, code_point);
    return at < 0 ? end() : STRING_ITERATOR{handle_, at};
}

int32_t STRING::find_first_of(int32_t start, STRING_LITERAL set) const {
    const int32_t from = forward_start(*this, start);
    if (from < 0) return -1;
    return to_character_index(*this, utf8_find_first_of(c_str(), length(), from, set_text(set), set.length));
}

int32_t STRING::find_first_not_of(int32_t start, STRING_LITERAL set) const {
    const int32_t from = forward_start(*this, start);
    if (from < 0) return -1;
    return to_character_index(*this, utf8_find_first_not_of(c_str(), length(), from, set_text(set), set.length));
}

int32_t STRING::find_last_of(int32_t start, STRING_LITERAL set) const {
    if (is_empty()) return -1;
    return to_character_index(
        *this, utf8_find_last_of(c_str(), length(), backward_start(*this, start), set_text(set), set.length));
}

int32_t STRING::find_last_not_of(int32_t start, STRING_LITERAL set) const {
    if (is_empty()) return -1;
    return to_character_index(
        *this, utf8_find_last_not_of(c_str(), length(), backward_start(*this, start), set_text(set), set.length));
}

int32_t STRING::count_character(char32_t code_point) const {
    const char* t = c_str();
    const int32_t own = length();
    int32_t count = 0;
    for (int32_t at = 0; at < own;) {
        const string_detail::CHARACTER c = read_character(t, own, at);
        count += c.well_formed && c.code_point == code_point;
        at = c.next;
    }
    return count;
}

// ---------------------------------------------------------------------------
// Substrings

namespace {

// Bytes first..last of the STRING (both inside it): the STRING itself when
// that is the whole text.
STRING byte_range(const STRING& s, int32_t first, int32_t last) {
    if (first == 0 && last == s.length() - 1) return s;
    return STRING(s.c_str() + first, last - first + 1);
}

}  // namespace

STRING STRING::substring(int32_t first, int32_t last) const {
    const int32_t own = length();
    if (first < 0 || own == 0) return {};
    const int32_t from = utf8_byte_offset_of_character(c_str(), own, first);
    if (from >= own || last < first) return {};
    // No text has more characters than bytes: a last index that large needs no walk.
    int32_t to = last >= own ? own : utf8_last_byte_of_character(c_str(), own, last);
    if (to >= own) to = own - 1;
    return byte_range(*this, from, to);
}

STRING STRING::left(int32_t count) const {
    if (count <= 0) return {};
    return substring(0, count - 1);
}

STRING STRING::substring_from(int32_t first) const {
    const int32_t own = length();
    if (first < 0 || own == 0) return {};
    const int32_t from = utf8_byte_offset_of_character(c_str(), own, first);
    if (from >= own) return {};
    return byte_range(*this, from, own - 1);
}

STRING STRING::substring_between(STRING_ITERATOR from, STRING_ITERATOR to) const {
    const int32_t own = length();
    if (from.offset < 0 || from.offset >= own || to.offset < from.offset) return {};
    const int32_t last = to.offset >= own ? own - 1 : read_character(c_str(), own, to.offset).next - 1;
    return byte_range(*this, from.offset, last);
}

STRING STRING::left_of_iterator(STRING_ITERATOR at) const {
    const int32_t own = length();
    if (at.offset <= 0 || own == 0) return {};
    if (at.offset >= own) return *this;
    return STRING(c_str(), at.offset);
}

STRING STRING::substring_from_iterator(STRING_ITERATOR at) const {
    const int32_t own = length();
    if (at.offset < 0 || at.offset >= own) return {};
    return byte_range(*this, at.offset, own - 1);
}

// ---------------------------------------------------------------------------
// Comparison

bool STRING::equals_literal(STRING_LITERAL text) const {
    const int32_t own = length();
    if (text.length >= 0 && text.length != own) return false;
    if (text.resolved_length() != own) return false;
    return own == 0 || std::memcmp(c_str(), text.text, static_cast<size_t>(own)) == 0;
}

bool STRING::starts_with_literal(STRING_LITERAL text, int32_t case_mode) const {
    const int32_t n = text.resolved_length();
    if (n == 0) return true;
    const int32_t own = length();
    if (own < n) return false;
    if (case_mode == CASE_MODE_EXACT) return compare_utf8(c_str(), text.text, n, own, n) == 0;
    return compare_utf8_ignore_case(c_str(), text.text, n, own, n, case_mode != CASE_MODE_SIMPLE) == 0;
}

int32_t STRING::compare_literal_with_mode(STRING_LITERAL text, int32_t case_mode) const {
    const char* other = text.text ? text.text : "";
    const int32_t n = text.resolved_length();
    if (case_mode == CASE_MODE_EXACT) return compare_utf8(c_str(), other, -1, length(), n);
    return compare_utf8_ignore_case(c_str(), other, -1, length(), n, case_mode != CASE_MODE_SIMPLE);
}

}  // namespace vhcore
