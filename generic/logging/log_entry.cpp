#include "generic/logging/log_entry.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

#include "generic/core/call_stack.h"
#include "generic/core/string_builder.h"
#include "generic/core/thread.h"
#include "generic/dates/date_time.h"
#include "generic/memory/allocation.h"
#include "generic/memory/memory_pool.h"

namespace vhcore {

namespace {

// ---- the free list of entries

constexpr uint32_t INITIAL_FREE_ENTRIES = 20;

enum FREE_LIST_STATE : int32_t { FREE_LIST_NEW = 0, FREE_LIST_READY = 1, FREE_LIST_CLOSED = 2 };

LOCK_FREE_LIST_HEAD g_free_entries;
std::atomic<int32_t> g_free_list_state{FREE_LIST_NEW};
std::atomic<uint64_t> g_free_entry_count{0};
std::once_flag g_free_list_once;

LOG_ENTRY* new_heap_entry() {
    void* block = allocate_memory(sizeof(LOG_ENTRY), 0);
    // Constructed once; the entry keeps its (empty) members while it is
    // recycled. On the list its first word is the link.
    return new (block) LOG_ENTRY;
}

void delete_heap_entry(LOG_ENTRY* entry) {
    entry->~LOG_ENTRY();
    free_memory(entry, 0);
}

void push_free_entry(LOG_ENTRY* entry) {
    g_free_entry_count.fetch_add(1, std::memory_order_relaxed);
    lock_free_list_push(&g_free_entries, entry);
}

void close_free_list() {
    g_free_list_state.store(FREE_LIST_CLOSED, std::memory_order_release);
    while (void* node = lock_free_list_pop(&g_free_entries)) {
        g_free_entry_count.fetch_sub(1, std::memory_order_relaxed);
        delete_heap_entry(static_cast<LOG_ENTRY*>(node));
    }
}

void ensure_free_list() {
    std::call_once(g_free_list_once, [] {
        for (uint32_t i = 0; i < INITIAL_FREE_ENTRIES; ++i) push_free_entry(new_heap_entry());
        g_free_list_state.store(FREE_LIST_READY, std::memory_order_release);
        std::atexit(&close_free_list);
    });
}

// ---- placing pieces

constexpr size_t round_up_to_8(size_t n) { return (n + 7) & ~static_cast<size_t>(7); }

template <class PIECE, class... ARGUMENTS>
LOG_ENTRY* append_piece(LOG_ENTRY* entry, ARGUMENTS&&... arguments) {
    bool is_inline = false;
    void* place = log_entry_reserve_piece(entry, round_up_to_8(sizeof(PIECE)), is_inline);
    PIECE* piece = new (place) PIECE(static_cast<ARGUMENTS&&>(arguments)...);
    piece->is_inline = is_inline;
    log_entry_link_piece(entry, piece);
    return entry;
}

LOG_ENTRY* append_signed(LOG_ENTRY* entry, int64_t value) {
    return append_piece<INTEGER_LOGGABLE>(entry, static_cast<uint64_t>(value), true);
}

LOG_ENTRY* append_unsigned(LOG_ENTRY* entry, uint64_t value) {
    return append_piece<INTEGER_LOGGABLE>(entry, value, false);
}

}  // namespace

// ---- pieces

void LOGGABLE::destroy_and_free(bool free) {
    this->~LOGGABLE();
    if (free) free_memory(this, 0);
}

const char* INTEGER_LOGGABLE::get_text() {
    if (is_signed_)
        std::snprintf(text_, sizeof text_, "%lld", static_cast<long long>(static_cast<int64_t>(value_)));
    else
        std::snprintf(text_, sizeof text_, "%llu", static_cast<unsigned long long>(value_));
    return text_;
}

const char* REAL_LOGGABLE::get_text() {
    std::snprintf(text_, sizeof text_, "%lf", value_);
    return text_;
}

DYNAMIC_LOGGABLE_C8::DYNAMIC_LOGGABLE_C8(const char* text) : text_(nullptr) {
    if (!text) return;
    const size_t length = std::strlen(text);
    text_ = static_cast<char*>(allocate_memory(length + 1, 0));
    std::memcpy(text_, text, length + 1);
}

DYNAMIC_LOGGABLE_C8::~DYNAMIC_LOGGABLE_C8() {
    if (text_) free_memory(text_, 0);
}

// ---- entry life

LOG_ENTRY* log_entry_allocate() {
    // Sanitizer builds give every entry its own heap block, as the pools do.
    if (pools_use_system_allocator) return new_heap_entry();
    ensure_free_list();
    if (g_free_list_state.load(std::memory_order_acquire) == FREE_LIST_READY) {
        if (void* node = lock_free_list_pop(&g_free_entries)) {
            g_free_entry_count.fetch_sub(1, std::memory_order_relaxed);
            return static_cast<LOG_ENTRY*>(node);
        }
    }
    return new_heap_entry();
}

LOG_ENTRY* log_entry_begin(LOG_ENTRY* entry, const char* file, int32_t line, const char* function, uint32_t flags,
                           int32_t level) {
    entry->file = file;
    entry->function = function;
    entry->line = line;
    entry->flags = flags;
    entry->level = level;
    entry->channel = nullptr;
    entry->call_stack = nullptr;
    entry->result = 0;
    entry->first_piece = nullptr;
    entry->last_piece = nullptr;
    entry->inline_used = 0;
    entry->waiting.store(0, std::memory_order_relaxed);
    entry->done.store(0, std::memory_order_relaxed);
    entry->time = current_date_time();
    entry->thread_id = get_current_thread_id();
    if (THREAD* thread = THREAD::current_thread())
        entry->thread_name = thread->name();
    else
        entry->thread_name.clear();
    return entry;
}

void log_entry_release_pieces(LOG_ENTRY* entry) {
    LOGGABLE* piece = entry->first_piece;
    while (piece) {
        LOGGABLE* next = piece->next;
        piece->destroy_and_free(!piece->is_inline);
        piece = next;
    }
    entry->thread_name.clear();
    release_call_stack(entry->call_stack);
    entry->call_stack = nullptr;
}

void log_entry_free(LOG_ENTRY* entry) {
    if (pools_use_system_allocator) {
        delete_heap_entry(entry);
        return;
    }
    ensure_free_list();
    if (g_free_list_state.load(std::memory_order_acquire) == FREE_LIST_READY)
        push_free_entry(entry);
    else
        delete_heap_entry(entry);
}

void log_entry_append_text_to(const LOG_ENTRY* entry, STRING_BUILDER& builder) {
    for (LOGGABLE* piece = entry->first_piece; piece; piece = piece->next) {
        const char* text = piece->get_text();
        if (text && *text) builder.append(text);
    }
}

// Frames counted from here: this function, log_channel_submit, the log site.
__attribute__((noinline)) void log_entry_capture_stack(LOG_ENTRY* entry) {
    CALL_STACK* stack = nullptr;
    if (capture_call_stack(&stack, 2, LOG_ENTRY_STACK_FRAMES) != 0) {
        release_call_stack(entry->call_stack);
        entry->call_stack = stack;
    }
}

uint64_t log_entry_free_list_count() { return g_free_entry_count.load(std::memory_order_relaxed); }

// ---- pieces of an entry

void* log_entry_reserve_piece(LOG_ENTRY* entry, size_t size, bool& is_inline) {
    if (LOG_ENTRY_INLINE_BYTES - entry->inline_used >= size) {
        void* place = entry->inline_area + entry->inline_used;
        entry->inline_used += size;
        is_inline = true;
        return place;
    }
    is_inline = false;
    return allocate_memory(size, 0);
}

void log_entry_link_piece(LOG_ENTRY* entry, LOGGABLE* piece) {
    piece->next = nullptr;
    if (!entry->first_piece) entry->first_piece = piece;
    if (entry->last_piece) entry->last_piece->next = piece;
    entry->last_piece = piece;
}

LOG_ENTRY* log_append_int8(LOG_ENTRY* e, int8_t v) { return append_signed(e, v); }
LOG_ENTRY* log_append_uint8(LOG_ENTRY* e, uint8_t v) { return append_unsigned(e, v); }
LOG_ENTRY* log_append_int16(LOG_ENTRY* e, int16_t v) { return append_signed(e, v); }
LOG_ENTRY* log_append_uint16(LOG_ENTRY* e, uint16_t v) { return append_unsigned(e, v); }
LOG_ENTRY* log_append_int32(LOG_ENTRY* e, int32_t v) { return append_signed(e, v); }
LOG_ENTRY* log_append_uint32(LOG_ENTRY* e, uint32_t v) { return append_unsigned(e, v); }
LOG_ENTRY* log_append_int64(LOG_ENTRY* e, int64_t v) { return append_signed(e, v); }
LOG_ENTRY* log_append_uint64(LOG_ENTRY* e, uint64_t v) { return append_unsigned(e, v); }
LOG_ENTRY* log_append_float(LOG_ENTRY* e, float v) { return append_piece<REAL_LOGGABLE>(e, static_cast<double>(v)); }
LOG_ENTRY* log_append_double(LOG_ENTRY* e, double v) { return append_piece<REAL_LOGGABLE>(e, v); }
LOG_ENTRY* log_append_bool(LOG_ENTRY* e, bool v) { return append_piece<BOOLEAN_LOGGABLE>(e, v); }
LOG_ENTRY* log_append_text(LOG_ENTRY* e, const char* text) { return append_piece<CONSTANT_LOGGABLE_C8>(e, text); }
LOG_ENTRY* log_append_copied_text(LOG_ENTRY* e, const char* text) {
    return append_piece<DYNAMIC_LOGGABLE_C8>(e, text);
}
LOG_ENTRY* log_append_string(LOG_ENTRY* e, const STRING& text) { return append_piece<STRING_LOGGABLE>(e, text); }
LOG_ENTRY* log_append_std_string(LOG_ENTRY* e, const std::string& text) {
    return append_piece<STL_STRING_LOGGABLE>(e, text);
}

LOG_ENTRY* log_append_pointer(LOG_ENTRY* e, const void* pointer) {
    // The system's own pointer form: sixteen digits, no "0x".
    return append_piece<STRING_LOGGABLE>(
        e, STRING::format("<pointer: %016" PRIXPTR ">", reinterpret_cast<uintptr_t>(pointer)));
}

}  // namespace vhcore
