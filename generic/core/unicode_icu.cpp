// The ICU side of the text services: start-up, locale state, collation, case
// mapping, transliteration, UTF-16 conversion and character classes.
#include <unicode/brkiter.h>
#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/putil.h>
#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/uclean.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>

#include <atomic>
#include <clocale>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string>

#include "generic/core/string_buffer_byte_sink.h"
#include "generic/core/unicode.h"
#include "generic/core/unicode_hooks.h"

namespace vhcore {

namespace {

ICU_LOCALE_STATE g_state;

constinit std::atomic<SET_ICU_LOCALE_HOOK> g_set_locale_hook{nullptr};
constinit std::atomic<RELEASE_ICU_LOCALE_OBJECTS_HOOK> g_release_locale_hook{nullptr};
constinit std::atomic<SPECIAL_LOCATION_PATH_HOOK> g_location_hook{nullptr};
constinit std::atomic<OPEN_ADDRESS_HOOK> g_open_address_hook{nullptr};

constinit std::atomic<icu::Transliterator*> g_diacritics{nullptr};
constinit std::atomic<const icu::Normalizer2*> g_nfc{nullptr};
// Transliterators keep per-call state in places; one call at a time.
std::mutex g_transliterate_mutex;

const char16_t kDiacriticsRule[] = u"NFD; [:Nonspacing Mark:] Remove; NFC";

std::atomic<int32_t>& count_of(char* block) { return *reinterpret_cast<std::atomic<int32_t>*>(block); }
int32_t& length_field_of(char* block) { return *reinterpret_cast<int32_t*>(block + 4); }

void release_block(char* block) {
    if (block && count_of(block).fetch_sub(1, std::memory_order_acq_rel) == 1) free_string_block(block);
}

void resolve(const char*& text, int32_t& length, int32_t max_length = -1) {
    if (!text) {
        text = "";
        length = 0;
    } else if (length < 0) {
        length = static_cast<int32_t>(std::strlen(text));
    }
    if (max_length >= 0 && length > max_length) length = max_length;
}

icu::UnicodeString from_utf8(const char* text, int32_t length) {
    resolve(text, length);
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text, length));
}

STRING to_string(const char16_t* units, int32_t length) {
    if (!units) return STRING();
    int32_t n = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8WithSub(nullptr, 0, &n, units, length, 0xFFFD, nullptr, &status);
    if (n <= 0 || (U_FAILURE(status) && status != U_BUFFER_OVERFLOW_ERROR)) return STRING();
    char* out = nullptr;
    STRING result = STRING::make_block(n, out);
    status = U_ZERO_ERROR;
    u_strToUTF8WithSub(out, n, &n, units, length, 0xFFFD, nullptr, &status);
    return result;
}

STRING to_string(const icu::UnicodeString& u) { return to_string(u.getBuffer(), u.length()); }

enum class CASE_MAPPING { LOWER, UPPER, TITLE };

// Maps the text in the current locale and NFC-normalises it. Title-casing
// needs the word break iterator; false when there is none.
bool map_case(icu::UnicodeString& u, CASE_MAPPING mapping) {
    const icu::Locale& locale = current_icu_locale();
    switch (mapping) {
        case CASE_MAPPING::LOWER: u.toLower(locale); break;
        case CASE_MAPPING::UPPER: u.toUpper(locale); break;
        case CASE_MAPPING::TITLE: {
            icu::BreakIterator* shared = g_state.word_break_iterator.load(std::memory_order_acquire);
            if (!shared) return false;
            // toTitle moves the iterator over the text: work on a private copy
            // so that several threads can title-case at once.
            std::unique_ptr<icu::BreakIterator> iterator(shared->clone());
            if (!iterator) return false;
            u.toTitle(iterator.get(), locale);
            break;
        }
    }
    if (const icu::Normalizer2* nfc = g_nfc.load(std::memory_order_acquire)) {
        UErrorCode status = U_ZERO_ERROR;
        icu::UnicodeString normalised = nfc->normalize(u, status);
        if (U_SUCCESS(status)) u = std::move(normalised);
    }
    return true;
}

STRING map_text(const char* text, int32_t length, CASE_MAPPING mapping) {
    resolve(text, length);
    icu::UnicodeString u = from_utf8(text, length);
    if (!map_case(u, mapping)) return STRING(text, length);
    return to_string(u);
}

BUILDER_BLOCK_RESULT map_builder_block(char* block, int32_t used, int32_t extra_capacity, CASE_MAPPING mapping) {
    if (!block || used <= 0) return {block, 0};
    icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(block + 8, used));
    if (!map_case(u, mapping)) return {block, used};
    STRING_BUFFER_BYTE_SINK sink(block, extra_capacity);
    u.toUTF8(sink);
    const int32_t written = sink.written_length();
    return {sink.detach(), written};
}

// Single-code-point mapping in the current locale when it gives exactly one
// code point, else the simple mapping.
char32_t map_code_point(char32_t c, bool upper) {
    const icu::Locale& locale = current_icu_locale();
    UChar source[2];
    int32_t source_length = 0;
    UBool error = false;
    U16_APPEND(source, source_length, 2, static_cast<UChar32>(c), error);
    if (error) return c;
    UChar mapped[8];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n = upper ? u_strToUpper(mapped, 8, source, source_length, locale.getName(), &status)
                            : u_strToLower(mapped, 8, source, source_length, locale.getName(), &status);
    if (U_SUCCESS(status) && n > 0 && n <= 2) {
        int32_t i = 0;
        UChar32 result;
        U16_NEXT(mapped, i, n, result);
        if (i == n) return static_cast<char32_t>(result);
    }
    return static_cast<char32_t>(upper ? u_toupper(static_cast<UChar32>(c)) : u_tolower(static_cast<UChar32>(c)));
}

// Languages whose case mapping of ASCII letters differs from the simple one.
bool ascii_maps_simply(const icu::Locale& locale) {
    const char* language = locale.getLanguage();
    return std::strcmp(language, "tr") != 0 && std::strcmp(language, "az") != 0 &&
           std::strcmp(language, "lt") != 0;
}

// ICU's data folder: the bundled resources, else the application folder,
// in POSIX form.
std::string icu_data_folder() {
    SPECIAL_LOCATION_PATH_HOOK hook = g_location_hook.load(std::memory_order_acquire);
    if (!hook) return {};
    STRING path = hook("application_bundled_resources_root");
    if (path.is_empty()) path = hook("application_root");
    std::string posix(path.view());
    for (char& ch : posix) {
        if (ch == '\\') ch = '/';
    }
    return posix;
}

}  // namespace

// ---------------------------------------------------------------------------
// State and hooks

ICU_LOCALE_STATE& icu_locale_state() { return g_state; }

const icu::Locale& current_icu_locale() {
    const icu::Locale* locale = g_state.locale.load(std::memory_order_acquire);
    return locale ? *locale : icu::Locale::getUK();
}

void install_icu_locale_hooks(SET_ICU_LOCALE_HOOK set_locale, RELEASE_ICU_LOCALE_OBJECTS_HOOK release_objects) {
    g_set_locale_hook.store(set_locale, std::memory_order_release);
    g_release_locale_hook.store(release_objects, std::memory_order_release);
}

void install_special_location_path_hook(SPECIAL_LOCATION_PATH_HOOK hook) {
    g_location_hook.store(hook, std::memory_order_release);
}

void install_open_address_hook(OPEN_ADDRESS_HOOK hook) { g_open_address_hook.store(hook, std::memory_order_release); }

bool open_web_address(const STRING& address) {
    OPEN_ADDRESS_HOOK hook = g_open_address_hook.load(std::memory_order_acquire);
    return hook && hook(address);
}

// ---------------------------------------------------------------------------
// Start-up

LOCALE::~LOCALE() {
    if (RELEASE_ICU_LOCALE_OBJECTS_HOOK release = g_release_locale_hook.load(std::memory_order_acquire)) release();
}

int32_t init_icu() {
    const std::string folder = icu_data_folder();
    u_setDataDirectory(folder.c_str());
    UErrorCode status = U_ZERO_ERROR;
    u_init(&status);
    if (U_SUCCESS(status)) {
        if (!g_diacritics.load(std::memory_order_acquire)) {
            UErrorCode made = U_ZERO_ERROR;
            icu::Transliterator* t =
                icu::Transliterator::createInstance(icu::UnicodeString(kDiacriticsRule), UTRANS_FORWARD, made);
            if (U_SUCCESS(made) && t) {
                g_diacritics.store(t, std::memory_order_release);
            } else {
                delete t;
            }
        }
        UErrorCode fetched = U_ZERO_ERROR;
        const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(fetched);
        g_nfc.store(U_SUCCESS(fetched) ? nfc : nullptr, std::memory_order_release);
    }
    return static_cast<int32_t>(status);
}

int32_t init_text_services() {
    const int32_t status = init_icu();
    if (!LOCALE::exists()) {
        LOCALE::create_instance();
        if (SET_ICU_LOCALE_HOOK set_locale = g_set_locale_hook.load(std::memory_order_acquire)) {
            set_locale(icu::Locale::getUK());
        }
        std::setlocale(LC_ALL, "");
        // Numbers are always written and read with a decimal point.
        std::setlocale(LC_NUMERIC, "C");
    }
    return status;
}

void shutdown_text_services() {
    LOCALE::destroy_instance();
    delete g_diacritics.exchange(nullptr, std::memory_order_acq_rel);
    g_nfc.store(nullptr, std::memory_order_release);
    u_cleanup();
}

const char* get_icu_locale_name() { return current_icu_locale().getName(); }

icu::Transliterator* get_diacritics_transliterator() { return g_diacritics.load(std::memory_order_acquire); }

// ---------------------------------------------------------------------------
// Comparison

int32_t compare_utf8(const char* a, const char* b, int32_t max_length, int32_t length_a, int32_t length_b) {
    resolve(a, length_a, max_length);
    resolve(b, length_b, max_length);
    if (icu::Collator* collator = g_state.collator.load(std::memory_order_acquire)) {
        UErrorCode status = U_ZERO_ERROR;
        const UCollationResult r =
            collator->compareUTF8(icu::StringPiece(a, length_a), icu::StringPiece(b, length_b), status);
        if (U_SUCCESS(status)) return r;
    }
    return from_utf8(a, length_a).compare(from_utf8(b, length_b));
}

int32_t compare_utf8_ignore_case(const char* a, const char* b, int32_t max_length, int32_t length_a,
                                 int32_t length_b, bool use_locale) {
    resolve(a, length_a, max_length);
    resolve(b, length_b, max_length);
    icu::Collator* collator = use_locale ? g_state.collator_ignore_case.load(std::memory_order_acquire)
                                         : g_state.root_collator_ignore_case.load(std::memory_order_acquire);
    if (collator) {
        UErrorCode status = U_ZERO_ERROR;
        const UCollationResult r =
            collator->compareUTF8(icu::StringPiece(a, length_a), icu::StringPiece(b, length_b), status);
        if (U_SUCCESS(status)) return r;
    }
    return from_utf8(a, length_a).caseCompare(from_utf8(b, length_b), U_FOLD_CASE_DEFAULT);
}

std::string utf8_ignore_case_key(const char* text, int32_t length) {
    resolve(text, length);
    std::string key;
    if (icu::Collator* collator = g_state.root_collator_ignore_case.load(std::memory_order_acquire)) {
        // Sort keys compare as the collator compares.
        const icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(text, length));
        uint8_t buffer[256];
        const int32_t size = collator->getSortKey(unicode, buffer, static_cast<int32_t>(sizeof buffer));
        key.push_back('C');
        if (size <= static_cast<int32_t>(sizeof buffer)) {
            key.append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(size));
        } else {
            key.resize(1 + static_cast<size_t>(size));
            collator->getSortKey(unicode, reinterpret_cast<uint8_t*>(key.data() + 1), size);
        }
        return key;
    }
    // Without a collator the comparison is caseCompare: equal folded texts.
    icu::UnicodeString folded = from_utf8(text, length);
    folded.foldCase(U_FOLD_CASE_DEFAULT);
    key.push_back('F');
    folded.toUTF8String(key);
    return key;
}

bool c_string_equals(const char* a, const char* b) {
    if (a == b) return true;
    if (!a || !b) return false;
    return std::strcmp(a, b) == 0;
}

// ---------------------------------------------------------------------------
// Case mapping

char32_t lower_code_point(char32_t c, bool simple) {
    if (c < 0x80 && (simple || ascii_maps_simply(current_icu_locale()))) {
        return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    }
    if (simple) return static_cast<char32_t>(u_tolower(static_cast<UChar32>(c)));
    return map_code_point(c, false);
}

char32_t upper_code_point(char32_t c, bool simple) {
    if (c < 0x80 && (simple || ascii_maps_simply(current_icu_locale()))) {
        return (c >= 'a' && c <= 'z') ? c - 32 : c;
    }
    if (simple) return static_cast<char32_t>(u_toupper(static_cast<UChar32>(c)));
    return map_code_point(c, true);
}

STRING to_lower_unicode(const char* text, int32_t length) { return map_text(text, length, CASE_MAPPING::LOWER); }
STRING to_upper_unicode(const char* text, int32_t length) { return map_text(text, length, CASE_MAPPING::UPPER); }
STRING to_title_unicode(const char* text, int32_t length) { return map_text(text, length, CASE_MAPPING::TITLE); }

BUILDER_BLOCK_RESULT builder_to_lower_unicode(char* block, int32_t used, int32_t extra_capacity) {
    return map_builder_block(block, used, extra_capacity, CASE_MAPPING::LOWER);
}
BUILDER_BLOCK_RESULT builder_to_upper_unicode(char* block, int32_t used, int32_t extra_capacity) {
    return map_builder_block(block, used, extra_capacity, CASE_MAPPING::UPPER);
}
BUILDER_BLOCK_RESULT builder_to_title_unicode(char* block, int32_t used, int32_t extra_capacity) {
    return map_builder_block(block, used, extra_capacity, CASE_MAPPING::TITLE);
}

STRING_BUFFER_BYTE_SINK::~STRING_BUFFER_BYTE_SINK() { release_block(block_); }

void STRING_BUFFER_BYTE_SINK::Append(const char* bytes, int32_t n) {
    if (n < 0) return;
    // A block whose text a STRING shares must not be written over.
    if (!block_ || length_field_of(block_) < n || count_of(block_).load(std::memory_order_acquire) != 1) {
        const int32_t capacity = n + extra_capacity_;
        char* made = static_cast<char*>(allocate_string_block(capacity));
        new (made) std::atomic<int32_t>(1);
        length_field_of(made) = capacity;
        release_block(block_);
        block_ = made;
    }
    std::memcpy(block_ + 8, bytes, static_cast<size_t>(n));
    block_[8 + n] = 0;
    written_length_ = n;
}

// ---------------------------------------------------------------------------
// Transliteration

STRING transliterate_text(const STRING& s, icu::Transliterator* transliterator) {
    if (!transliterator) return s;
    icu::UnicodeString u = from_utf8(s.c_str(), s.length());
    {
        std::lock_guard<std::mutex> lock(g_transliterate_mutex);
        transliterator->transliterate(u);
    }
    return to_string(u);
}

STRING remove_diacritics(const STRING& s) {
    STRING result = transliterate_text(s, get_diacritics_transliterator());
    // ø and Ø have no decomposition, so the rule leaves them.
    const char* text = result.c_str();
    const int32_t length = result.length();
    int32_t hits = 0;
    for (int32_t i = 0; i + 1 < length; ++i) {
        if (text[i] == '\xC3' && (text[i + 1] == '\xB8' || text[i + 1] == '\x98')) ++hits;
    }
    if (hits == 0) return result;
    char* out = nullptr;
    STRING replaced = STRING::make_block(length - hits, out);
    for (int32_t i = 0; i < length; ++i) {
        if (i + 1 < length && text[i] == '\xC3' && (text[i + 1] == '\xB8' || text[i + 1] == '\x98')) {
            *out++ = text[i + 1] == '\xB8' ? 'o' : 'O';
            ++i;
        } else {
            *out++ = text[i];
        }
    }
    return replaced;
}

// ---------------------------------------------------------------------------
// Conversions

STRING utf16_to_string(const char16_t* text, int32_t length) { return to_string(text, length); }

int32_t utf8_to_utf16_copy(char16_t* destination, int32_t capacity, const char* text, int32_t length) {
    if (!destination) return 0;
    const icu::UnicodeString u = from_utf8(text, length);
    int32_t n = u.length();
    if (capacity >= 0 && n > capacity) n = capacity;
    if (n > 0) std::memcpy(destination, u.getBuffer(), static_cast<size_t>(n) * sizeof(char16_t));
    destination[n] = 0;
    return n;
}

int32_t utf8_utf16_length(const char* text, int32_t length) {
    resolve(text, length);
    int32_t n = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(nullptr, 0, &n, text, length, 0xFFFD, nullptr, &status);
    return n;
}

// ---------------------------------------------------------------------------
// Character classes

bool is_white_space_character(char32_t c) { return c == 0x200B || u_isUWhiteSpace(static_cast<UChar32>(c)); }

bool is_unbreakable_character(char32_t c) {
    if (c == 0x00A0 || c == 0x2011 || c == 0x202F || c == 0xFEFF) return true;
    return c != 0x200B && !u_isUWhiteSpace(static_cast<UChar32>(c));
}

bool is_decimal_digit_character(char32_t c) {
    return u_charType(static_cast<UChar32>(c)) == U_DECIMAL_DIGIT_NUMBER;
}

bool is_alphanumeric_character(char32_t c) {
    // The ASCII letters and digits, without asking ICU.
    if (c < 0x80) return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_POSIX_ALNUM);
}

}  // namespace vhcore
