#include "generic/core/string.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

#include "generic/memory/size_class_allocator.h"

namespace vhcore {

namespace {

std::atomic<int32_t>& count_of(char* block) { return *reinterpret_cast<std::atomic<int32_t>*>(block); }

const char g_empty_text[1] = {0};

}  // namespace

int32_t STRING_LITERAL::resolved_length() const {
    if (!text) return 0;
    return length < 0 ? static_cast<int32_t>(std::strlen(text)) : length;
}

const char* STRING_ITERATOR::text() const { return block ? block + 4 + offset : g_empty_text; }

namespace {

// Blocks come from the string allocator, whose header in front of each block
// records L + 9 so that a free finds the block's pool (or the heap).
std::atomic<MULTI_THREADED_SIZE_CLASS_ALLOCATOR*> g_string_allocator{nullptr};

[[gnu::noinline]] MULTI_THREADED_SIZE_CLASS_ALLOCATOR& make_string_allocator() {
    MULTI_THREADED_SIZE_CLASS_ALLOCATOR* made = &init_string_allocator_pools();
    g_string_allocator.store(made, std::memory_order_release);
    return *made;
}

// Null until the allocator is made (the inline paths then leave it to the
// general ones).
[[gnu::always_inline]] inline MULTI_THREADED_SIZE_CLASS_ALLOCATOR* string_allocator_if_made() {
    return g_string_allocator.load(std::memory_order_acquire);
}

[[gnu::always_inline]] inline MULTI_THREADED_SIZE_CLASS_ALLOCATOR& string_allocator() {
    MULTI_THREADED_SIZE_CLASS_ALLOCATOR* made = string_allocator_if_made();
    return made ? *made : make_string_allocator();
}

// A block for `length` (> 0) bytes with its terminating zero, held by one
// handle. No other thread can see the block yet, so the count is simply set.
[[gnu::always_inline]] inline char* new_block(int32_t length) {
    char* block = static_cast<char*>(string_allocator().allocate(static_cast<size_t>(length) + 9));
    new (block) std::atomic<int32_t>(1);
    std::memcpy(block + 4, &length, 4);
    block[8 + length] = 0;
    return block;
}

// Short texts (names, numbers) without a library call.
[[gnu::always_inline]] inline void copy_text(char* to, const char* from, size_t n) {
    if (n >= 8 && n <= 16) {
        uint64_t head, tail;
        std::memcpy(&head, from, 8);
        std::memcpy(&tail, from + n - 8, 8);
        std::memcpy(to, &head, 8);
        std::memcpy(to + n - 8, &tail, 8);
    } else if (n >= 4 && n < 8) {
        uint32_t head, tail;
        std::memcpy(&head, from, 4);
        std::memcpy(&tail, from + n - 4, 4);
        std::memcpy(to, &head, 4);
        std::memcpy(to + n - 4, &tail, 4);
    } else {
        std::memcpy(to, from, n);
    }
}

}  // namespace

void* allocate_string_block(int32_t length) {
    return string_allocator().allocate(static_cast<size_t>(length < 0 ? 0 : length) + 9);
}

[[gnu::noinline]] void free_string_block(void* block) { string_allocator().free(block); }

STRING STRING::make_block(int32_t length, char*& text_out) {
    STRING s;
    if (length <= 0) {
        text_out = nullptr;
        return s;
    }
    char* block = new_block(length);
    s.handle_ = block + 4;
    text_out = block + 8;
    return s;
}

STRING::STRING(const char* text) : STRING(text, -1) {}

// The common case without register saves: a text whose block the thread's
// cache holds (a long text's copy is the tail call). Everything else is assign.
STRING::STRING(const char* text, int32_t length) {
    MULTI_THREADED_SIZE_CLASS_ALLOCATOR* strings = string_allocator_if_made();
    if (text && length > 0 && strings) {
        if (auto* block = static_cast<char*>(strings->try_allocate_cached(static_cast<size_t>(length) + 9))) {
            new (block) std::atomic<int32_t>(1);
            std::memcpy(block + 4, &length, 4);
            block[8 + length] = 0;
            handle_ = block + 4;
            copy_text(block + 8, text, static_cast<size_t>(length));
            return;
        }
    }
    assign(text, length);
}

STRING::STRING(std::string_view text) : STRING(text.data(), static_cast<int32_t>(text.size())) {}

STRING::STRING(const STRING& other) noexcept : handle_(other.handle_) {
    if (handle_) count_of(block_of(handle_)).fetch_add(1, std::memory_order_relaxed);
}

STRING STRING::share_handle(const char* handle) noexcept {
    STRING s;
    s.handle_ = const_cast<char*>(handle);
    count_of(s.handle_ - 4).fetch_add(1, std::memory_order_relaxed);
    return s;
}

void STRING::release() noexcept {
    char* block = block_of(handle_);
    std::atomic<int32_t>& count = count_of(block);
    // The only handle: no other thread can raise the count, so the block goes
    // without an exchange. Acquire: earlier holders' reads are done.
    if (count.load(std::memory_order_acquire) == 1) {
        // The block exists, so the allocator does.
        if (!string_allocator_if_made()->try_free_cached(block)) free_string_block(block);
    } else if (count.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        free_string_block(block);
    }
}

void STRING::assign(const char* text, int32_t length) {
    STRING made;
    if (text) {
        if (length == -1) length = static_cast<int32_t>(std::strlen(text));
        if (length > 0) {
            char* out;
            made = make_block(length, out);
            std::memcpy(out, text, static_cast<size_t>(length));
        }
    }
    move_assign(made);
}

void STRING::copy_assign(const STRING& other) noexcept {
    if (handle_ == other.handle_) return;
    if (other.handle_) count_of(block_of(other.handle_)).fetch_add(1, std::memory_order_relaxed);
    if (handle_) release();
    handle_ = other.handle_;
}

void STRING::move_assign(STRING& other) noexcept {
    if (&other == this) return;
    if (handle_ == other.handle_) {
        // Same block: keep ours, drop the other's reference.
        if (other.handle_) other.release();
        other.handle_ = nullptr;
        return;
    }
    if (handle_) release();
    handle_ = other.handle_;
    other.handle_ = nullptr;
}

void STRING::clear() {
    if (handle_) release();
    handle_ = nullptr;
}

int32_t STRING::reference_count() const {
    // Acquire: pairs with the release of the last other holder, so a
    // copy-on-write writer sees that holder's reads of the text as done.
    return handle_ ? count_of(block_of(handle_)).load(std::memory_order_acquire) : 0;
}

const STRING& STRING::empty_string() {
    static const STRING empty;
    return empty;
}

}  // namespace vhcore
