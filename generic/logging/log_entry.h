#pragma once
// vhcore::LOG_ENTRY: one log message. A log site fills it with its source
// location and a chain of pieces (LOGGABLEs), hands it to a channel and never
// touches it again. Entries are recycled through a lock-free free list and
// their first pieces live inside the entry, so logging allocates nothing in
// the steady state. Pieces keep values, not text: a number is formatted only
// when a handler asks for it.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

#include "generic/core/string.h"

namespace vhcore {

class STRING_BUILDER;
class LOGGABLE;
struct CALL_STACK;
struct LOG_CHANNEL;  // log_manager.h

// Channel flags; a channel ORs its flags into every entry it submits.
enum LOG_FLAGS : uint32_t {
    LOG_ENABLED = 0x1,
    LOG_ASSERTION = 0x2,
    LOG_BREAK = 0x4,
    LOG_DISPLAY = 0x8,
    LOG_DIALOG = 0x10,
    LOG_STORE_TEXT = 0x20,
    LOG_SHOW_NAMES = 0x40,
    LOG_SHOW_TIME = 0x80,
    LOG_SHOW_CONTEXT = 0x100,
    LOG_STORE_IMMEDIATE = 0x1000,
    LOG_RECORD_STACK = 0x2000,
    LOG_REGISTERED = 0x4000,
    LOG_DATED_FILE = 0x20000,
    LOG_SHOW_DATE = 0x2000000,
};

enum LOG_LEVEL : int32_t {
    LOG_LEVEL_ALL = 0,
    LOG_LEVEL_DEBUG = 1,
    LOG_LEVEL_NORMAL = 2,
    LOG_LEVEL_HIGH = 3,
    LOG_LEVEL_CRITICAL = 4,
    LOG_LEVEL_NONE = 5,
};

// Result flags of handlers, OR-ed together by log_channel_submit.
enum LOG_RESULT : uint32_t {
    LOG_RESULT_BREAK = 0x4,
    LOG_RESULT_SUPPRESS_LOCATION = 0x40000,
};

constexpr size_t LOG_ENTRY_INLINE_BYTES = 2048;

struct alignas(16) LOG_ENTRY {
    const char* file;      // not owned: a literal of the log site
    const char* function;  // not owned
    int32_t line;
    uint32_t flags;
    LOG_CHANNEL* channel;
    int64_t time;          // local milliseconds since 0001-01-01
    uint64_t thread_id;
    STRING thread_name;    // empty on threads not started as a THREAD
    CALL_STACK* call_stack;  // one reference, or null
    uint32_t result;
    int32_t level;
    alignas(8) unsigned char inline_area[LOG_ENTRY_INLINE_BYTES];
    uint64_t inline_used;
    LOGGABLE* first_piece;
    LOGGABLE* last_piece;
    std::atomic<uint8_t> waiting;
    std::atomic<uint8_t> done;
};

// A piece of an entry. Pieces are built inside their entry's inline area when
// they fit, else on the heap; destroy_and_free releases either kind.
class LOGGABLE {
public:
    LOGGABLE(const LOGGABLE&) = delete;
    LOGGABLE& operator=(const LOGGABLE&) = delete;

    // Destroys the piece; gives its memory back to the heap when `free`.
    virtual void destroy_and_free(bool free);
    // Valid while the piece lives; null when the piece has no text.
    virtual const char* get_text() = 0;

    LOGGABLE* next = nullptr;
    bool is_inline = false;

protected:
    LOGGABLE() = default;
    virtual ~LOGGABLE() = default;
};

class INTEGER_LOGGABLE final : public LOGGABLE {
public:
    INTEGER_LOGGABLE(uint64_t bits, bool is_signed) : value_(bits), is_signed_(is_signed) {}
    const char* get_text() override;

private:
    uint64_t value_;
    bool is_signed_;
    char text_[32];
};

class REAL_LOGGABLE final : public LOGGABLE {
public:
    explicit REAL_LOGGABLE(double value) : value_(value) {}
    const char* get_text() override;

private:
    double value_;
    char text_[32];
};

class BOOLEAN_LOGGABLE final : public LOGGABLE {
public:
    explicit BOOLEAN_LOGGABLE(bool value) : value_(value) {}
    const char* get_text() override { return value_ ? "true" : "false"; }

private:
    bool value_;
};

class CONSTANT_LOGGABLE_C8 final : public LOGGABLE {
public:
    explicit CONSTANT_LOGGABLE_C8(const char* text) : text_(text) {}
    const char* get_text() override { return text_; }

private:
    const char* text_;
};

class DYNAMIC_LOGGABLE_C8 final : public LOGGABLE {
public:
    explicit DYNAMIC_LOGGABLE_C8(const char* text);
    ~DYNAMIC_LOGGABLE_C8() override;
    const char* get_text() override { return text_; }

private:
    char* text_;
};

class STRING_LOGGABLE final : public LOGGABLE {
public:
    explicit STRING_LOGGABLE(const STRING& text) : text_(text) {}
    const char* get_text() override { return text_.utf8_text(); }

private:
    STRING_UTF16_ADAPTER text_;
};

class STL_STRING_LOGGABLE final : public LOGGABLE {
public:
    explicit STL_STRING_LOGGABLE(const std::string& text) : text_(text) {}
    const char* get_text() override { return text_.c_str(); }

private:
    std::string text_;
};

// ---- entry life

// Never null: an empty free list falls back to the heap, and exhausted
// memory ends the process with 'omem'.
LOG_ENTRY* log_entry_allocate();
LOG_ENTRY* log_entry_begin(LOG_ENTRY* entry, const char* file, int32_t line, const char* function,
                           uint32_t flags, int32_t level);
void log_entry_release_pieces(LOG_ENTRY* entry);
// Back to the free list (after log_entry_release_pieces).
void log_entry_free(LOG_ENTRY* entry);
inline bool log_entry_has_flags(const LOG_ENTRY* entry, uint32_t mask) { return (entry->flags & mask) == mask; }
void log_entry_append_text_to(const LOG_ENTRY* entry, STRING_BUILDER& builder);
// Stores the stack of the log site (the caller of log_channel_submit), at
// most 57 frames; nothing when no frames can be had.
void log_entry_capture_stack(LOG_ENTRY* entry);

// Entries waiting on the free list (for diagnostics and tests).
uint64_t log_entry_free_list_count();

// ---- pieces

// Room for a piece of `size` bytes (a multiple of 8): inside the entry when
// it fits, else a heap block. Construct the piece there, set its is_inline
// from `is_inline`, then link it with log_entry_link_piece.
void* log_entry_reserve_piece(LOG_ENTRY* entry, size_t size, bool& is_inline);
void log_entry_link_piece(LOG_ENTRY* entry, LOGGABLE* piece);

LOG_ENTRY* log_append_int8(LOG_ENTRY* entry, int8_t value);
LOG_ENTRY* log_append_uint8(LOG_ENTRY* entry, uint8_t value);
LOG_ENTRY* log_append_int16(LOG_ENTRY* entry, int16_t value);
LOG_ENTRY* log_append_uint16(LOG_ENTRY* entry, uint16_t value);
LOG_ENTRY* log_append_int32(LOG_ENTRY* entry, int32_t value);
LOG_ENTRY* log_append_uint32(LOG_ENTRY* entry, uint32_t value);
LOG_ENTRY* log_append_int64(LOG_ENTRY* entry, int64_t value);
LOG_ENTRY* log_append_uint64(LOG_ENTRY* entry, uint64_t value);
LOG_ENTRY* log_append_float(LOG_ENTRY* entry, float value);
LOG_ENTRY* log_append_double(LOG_ENTRY* entry, double value);
LOG_ENTRY* log_append_bool(LOG_ENTRY* entry, bool value);
// The text is not copied: it must outlive the entry (a literal).
LOG_ENTRY* log_append_text(LOG_ENTRY* entry, const char* text);
LOG_ENTRY* log_append_copied_text(LOG_ENTRY* entry, const char* text);
LOG_ENTRY* log_append_string(LOG_ENTRY* entry, const STRING& text);
LOG_ENTRY* log_append_std_string(LOG_ENTRY* entry, const std::string& text);
// "<pointer: XXXXXXXXXXXXXXXX>", sixteen upper-case hexadecimal digits.
LOG_ENTRY* log_append_pointer(LOG_ENTRY* entry, const void* pointer);

// One overload per piece type, for the VHCORE_LOG macro. A character array is
// taken for a literal and kept by pointer; a character pointer is copied,
// since it may point at a buffer that dies before the entry is written.
// (A constant array that is not a literal must outlive the entry too.)
template <size_t N>
inline LOG_ENTRY* log_append(LOG_ENTRY* e, const char (&text)[N]) { return log_append_text(e, text); }
template <size_t N>
inline LOG_ENTRY* log_append(LOG_ENTRY* e, char (&text)[N]) { return log_append_copied_text(e, text); }
template <class T, std::enable_if_t<std::is_same_v<T, const char*> || std::is_same_v<T, char*>, int> = 0>
inline LOG_ENTRY* log_append(LOG_ENTRY* e, T text) { return log_append_copied_text(e, text); }
inline LOG_ENTRY* log_append(LOG_ENTRY* e, const STRING& v) { return log_append_string(e, v); }
inline LOG_ENTRY* log_append(LOG_ENTRY* e, const std::string& v) { return log_append_std_string(e, v); }
inline LOG_ENTRY* log_append(LOG_ENTRY* e, bool v) { return log_append_bool(e, v); }
inline LOG_ENTRY* log_append(LOG_ENTRY* e, signed char v) { return log_append_int8(e, v); }
inline LOG_ENTRY* log_append(LOG_ENTRY* e, unsigned char v) { return log_append_uint8(e, v); }
inline LOG_ENTRY* log_append(LOG_ENTRY* e, short v) { return log_append_int16(e, v); }
inline LOG_ENTRY* log_append(LOG_ENTRY* e, unsigned short v) { return log_append_uint16(e, v); }
inline LOG_ENTRY* log_append(LOG_ENTRY* e, int v) { return log_append_int32(e, v); }
inline LOG_ENTRY* log_append(LOG_ENTRY* e, unsigned v) { return log_append_uint32(e, v); }
inline LOG_ENTRY* log_append(LOG_ENTRY* e, long v) { return log_append_int64(e, v); }
inline LOG_ENTRY* log_append(LOG_ENTRY* e, unsigned long v) { return log_append_uint64(e, v); }
inline LOG_ENTRY* log_append(LOG_ENTRY* e, long long v) { return log_append_int64(e, v); }
inline LOG_ENTRY* log_append(LOG_ENTRY* e, unsigned long long v) { return log_append_uint64(e, v); }
inline LOG_ENTRY* log_append(LOG_ENTRY* e, float v) { return log_append_float(e, v); }
inline LOG_ENTRY* log_append(LOG_ENTRY* e, double v) { return log_append_double(e, v); }
inline LOG_ENTRY* log_append(LOG_ENTRY* e, const void* v) { return log_append_pointer(e, v); }

}  // namespace vhcore
