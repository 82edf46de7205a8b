#pragma once
// Unicode text services: UTF-8 stepping, decoding and searching on the bytes,
// collation, case mapping, diacritics removal and UTF-16 conversion (ICU),
// character classes and a few small text helpers.
//
// Texts are (pointer to UTF-8 bytes, byte length); a length of -1 means the
// text runs up to its terminating zero. Offsets and indices are int32 bytes /
// characters. Code points are char32_t.
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>

#include <unicode/uversion.h>

#include "generic/core/singleton.h"
#include "generic/core/string.h"

U_NAMESPACE_BEGIN
class Transliterator;
U_NAMESPACE_END

namespace vhcore {

// ---------------------------------------------------------------------------
// Start-up and locale

// Marks that the text services were started; deleting it releases the ICU
// locale objects (collators, word break iterator).
class LOCALE : public MANUAL_SINGLETON<LOCALE> {
public:
    LOCALE() = default;
    virtual ~LOCALE();
};

// Runs init_icu; on first call also creates LOCALE, installs UK English as the
// current locale and sets the C runtime locale (user default, numbers "C").
// Returns ICU's status (0 or below is success).
int32_t init_text_services();
// Points ICU at its data folder, initialises it, makes the diacritics
// transliterator and fetches the NFC normaliser. ICU status (<= 0 success).
int32_t init_icu();
// Deletes LOCALE and the transliterator and ends ICU (core shutdown).
void shutdown_text_services();
// Full name of the current locale ("en_GB" when none is set).
const char* get_icu_locale_name();
// The shared diacritics transliterator, null when ICU did not start.
icu::Transliterator* get_diacritics_transliterator();

// ---------------------------------------------------------------------------
// UTF-8 stepping and decoding

// Advances `offset` over one character (never past `length`, or for -1 a zero).
void utf8_next_character(const char* text, int32_t& offset, int32_t length);
inline void step_to_next_character(const char* text, int32_t& offset, int32_t length) {
    utf8_next_character(text, offset, length);
}
// Advances over n characters, stopping at the end; n <= 0 does nothing.
void utf8_advance_characters(const char* text, int32_t& offset, int32_t length, int32_t n);
inline void advance_characters(const char* text, int32_t& offset, int32_t length, int32_t n) {
    utf8_advance_characters(text, offset, length, n);
}
// Moves back over one / n characters, never before `lower_limit`.
void utf8_back_one_character(const char* text, int32_t& offset, int32_t lower_limit);
void utf8_back_characters(const char* text, int32_t& offset, int32_t n, int32_t lower_limit);

// Byte offset where character n begins (the end when there are fewer; n < 0 as is).
int32_t utf8_byte_offset_of_character(const char* text, int32_t length, int32_t n);
// Characters that begin before `offset` (offset < 0 as is).
int32_t utf8_character_index_of_byte(const char* text, int32_t length, int32_t offset);
// Offset of the last byte of character n (the byte length beyond the end; n < 0 as is).
int32_t utf8_last_byte_of_character(const char* text, int32_t length, int32_t n);
// Code point of character n (0 at the end; n < 0 gives the first character's).
char32_t utf8_code_point_at_character(const char* text, int32_t length, int32_t n);
// Code point of the character containing `offset` (steps back to its first byte).
char32_t utf8_decode_code_point(const char* text, int32_t offset);
inline char32_t decode_code_point_at(const char* text, int32_t offset) { return utf8_decode_code_point(text, offset); }
// Encoded length (1-4) of the character starting at *p; for an ill-formed
// sequence the bytes a step passes over.
int32_t utf8_character_length_at(const char* p);
// 1-4 by range; 0 for surrogates and above U+10FFFF.
int32_t utf8_length_of_code_point(char32_t code_point);
// Writes the 1-4 bytes of the code point and a zero; returns the byte count
// (0 with an empty buffer for a code point UTF-8 cannot encode).
int32_t encode_utf8(char buffer[5], char32_t code_point);

// ---------------------------------------------------------------------------
// Search: byte offset, or -1 when nothing is found.

// Case modes: 0 exact; 1 lower-cased with the simple mapping; 2 (and any
// other value) with the locale mapping.
enum : int32_t { CASE_MODE_EXACT = 0, CASE_MODE_SIMPLE = 1, CASE_MODE_LOCALE = 2 };

// First occurrence of the needle at or after start. In the case-ignoring
// modes the matched text may differ from the needle in byte length:
// `match_length`, when given, receives the matched text's byte length.
int32_t utf8_find_text(const char* text, int32_t length, int32_t start, const char* needle, int32_t needle_length,
                       int32_t case_mode, int32_t* match_length = nullptr);
int32_t utf8_find_code_point(const char* text, int32_t length, int32_t start, char32_t code_point);
int32_t utf8_find_first_of(const char* text, int32_t length, int32_t start, const char* set, int32_t set_length);
int32_t utf8_find_first_not_of(const char* text, int32_t length, int32_t start, const char* set, int32_t set_length);
// Backward: a start < 0 or at/after the end starts at the last byte.
int32_t utf8_find_last_code_point(const char* text, int32_t length, int32_t start, char32_t code_point);
int32_t utf8_find_last_of(const char* text, int32_t length, int32_t start, const char* set, int32_t set_length);
int32_t utf8_find_last_not_of(const char* text, int32_t length, int32_t start, const char* set, int32_t set_length);
// Index of the last unit at or before start that is in the set (lengths -1 = measured).
int32_t utf16_find_last_of(const char16_t* text, int32_t length, int32_t start, const char16_t* set,
                           int32_t set_length);

// ---------------------------------------------------------------------------
// Comparison (<0, 0, >0). max_length -1 = none; each length is cut to it.

int32_t compare_utf8(const char* a, const char* b, int32_t max_length = -1, int32_t length_a = -1,
                     int32_t length_b = -1);
// use_locale: the current locale's collator ignoring case, else the root one's.
int32_t compare_utf8_ignore_case(const char* a, const char* b, int32_t max_length = -1, int32_t length_a = -1,
                                 int32_t length_b = -1, bool use_locale = false);
bool c_string_equals(const char* a, const char* b);
// Equality as compare_utf8_ignore_case with the root collator decides it;
// plain ASCII text (printable and white space) is compared without ICU.
bool utf8_equals_ignore_case(const char* a, int32_t length_a, const char* b, int32_t length_b);
// The ASCII part alone: 1 equal, 0 different, -1 when a byte of either text
// is neither printable ASCII nor white space (then only ICU can tell).
int32_t ascii_equals_ignore_case(const char* a, int32_t length_a, const char* b, int32_t length_b);
// A key of a text for hash look-ups ignoring case: two texts have equal keys
// exactly when compare_utf8_ignore_case (root collator) finds them equal.
// Keys made before and after the collator exists differ in their first byte.
std::string utf8_ignore_case_key(const char* text, int32_t length = -1);

// ---------------------------------------------------------------------------
// Hashing over FarmHash (seed 0: the unseeded hash).

uint32_t hash32_with_optional_seed(const void* bytes, size_t length, uint32_t seed);
uint64_t hash64_with_optional_seed(const void* bytes, size_t length, uint64_t seed);

// ---------------------------------------------------------------------------
// Case mapping

// simple: ICU's simple mapping; else the locale's full mapping when it gives
// exactly one code point, otherwise the simple one.
char32_t lower_code_point(char32_t code_point, bool simple);
char32_t upper_code_point(char32_t code_point, bool simple);

// Whole-text mappings in the current locale, NFC-normalised.
STRING to_lower_unicode(const char* text, int32_t length = -1);
STRING to_upper_unicode(const char* text, int32_t length = -1);
// Without a word break iterator: a copy of the text.
STRING to_title_unicode(const char* text, int32_t length = -1);
inline STRING to_lower_unicode(const STRING& s) { return to_lower_unicode(s.c_str(), s.length()); }
inline STRING to_upper_unicode(const STRING& s) { return to_upper_unicode(s.c_str(), s.length()); }
inline STRING to_title_unicode(const STRING& s) { return to_title_unicode(s.c_str(), s.length()); }

// String builder variants. `block` is the builder's block (its start: count
// field, then the length field holding the capacity, then the text; null when
// the builder has none) whose text is `used` bytes. The builder hands its
// reference over and takes the returned block's reference: the same block when
// it was reused (sole owner and large enough), else a new one of
// written_length + extra_capacity bytes (its length field holds that capacity),
// the old one having been released. The text is zero-terminated.
struct BUILDER_BLOCK_RESULT {
    char* block;
    int32_t written_length;
};
BUILDER_BLOCK_RESULT builder_to_lower_unicode(char* block, int32_t used, int32_t extra_capacity);
BUILDER_BLOCK_RESULT builder_to_upper_unicode(char* block, int32_t used, int32_t extra_capacity);
// Without a word break iterator: the block unchanged, written_length = used.
BUILDER_BLOCK_RESULT builder_to_title_unicode(char* block, int32_t used, int32_t extra_capacity);

// The STRING through the transliterator; without one the same STRING (shared).
STRING transliterate_text(const STRING& s, icu::Transliterator* transliterator);
// Accents removed (NFD, non-spacing marks dropped, NFC), then ø -> o, Ø -> O.
STRING remove_diacritics(const STRING& s);

// ---------------------------------------------------------------------------
// Conversions

// UTF-8 form of UTF-16 text (length in units, -1 = up to the zero); unpaired
// surrogates become U+FFFD.
STRING utf16_to_string(const char16_t* text, int32_t length = -1);
// Converts to UTF-16 and copies min(capacity, converted) units plus a zero unit;
// returns the units copied. capacity -1 = unlimited; destination holds capacity + 1.
int32_t utf8_to_utf16_copy(char16_t* destination, int32_t capacity, const char* text, int32_t length);
// Number of UTF-16 units the text converts to.
int32_t utf8_utf16_length(const char* text, int32_t length);

// ---------------------------------------------------------------------------
// Character classes

bool is_white_space_character(char32_t code_point);     // White_Space or U+200B
bool is_unbreakable_character(char32_t code_point);     // keeps a character inside a word
bool is_decimal_digit_character(char32_t code_point);   // Nd
bool is_alphanumeric_character(char32_t code_point);    // POSIX alnum

// ---------------------------------------------------------------------------
// Small text functions

// vsnprintf into the buffer; -1 for a null buffer / size <= 0 or when cut
// (the buffer then ends with a zero), else the bytes written.
int32_t format_to_buffer(char* buffer, int32_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
int32_t format_to_buffer_va(char* buffer, int32_t size, const char* format, va_list args);
// A new[] array of exactly out_length + 1 bytes with the formatted text
// (free with delete[]); on a formatting error out_length is -1 and the array
// holds an empty text.
char* format_to_new_array(const char* format, va_list args, int32_t& out_length);

// "0x..." (lower-case x) as 32-bit hexadecimal, else base 10 (saturating).
int32_t parse_int_text(const char* text, int32_t length = -1);
uint32_t parse_uint_text(const char* text, int32_t length = -1);
// ASCII digits with an optional leading '-', or yes/no/true/false/ok/on/off
// ignoring case.
bool is_number_or_boolean_word(const char* text, int32_t length = -1);

// Trimmed address; "http://" put in front when it has no ':'. Only http and
// https addresses are accepted: any other scheme gives the empty STRING.
STRING complete_web_address(const STRING& address);
// Completes the address and asks the shell to open it; false when refused or
// the viewer could not be started.
bool open_web_address(const STRING& address);

}  // namespace vhcore
