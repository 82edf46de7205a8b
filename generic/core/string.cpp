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

// Blocks come from the string allocator, whose header in front of each block
// records L + 9 so that a free finds the block's pool (or the heap).
void* allocate_string_block(int32_t length) {
    const size_t size = static_cast<size_t>(length < 0 ? 0 : length) + 9;
    return init_string_allocator_pools().allocate(size);
}

void free_string_block(void* block) {
    if (block) init_string_allocator_pools().free(block);
}

STRING STRING::make_block(int32_t length, char*& text_out) {
    STRING s;
    if (length <= 0) {
        text_out = nullptr;
        return s;
    }
    char* block = static_cast<char*>(allocate_string_block(length));
    new (block) std::atomic<int32_t>(0);
    std::memcpy(block + 4, &length, 4);
    block[8 + length] = 0;
    count_of(block).fetch_add(1, std::memory_order_relaxed);
    s.handle_ = block + 4;
    text_out = block + 8;
    return s;
}

STRING::STRING(const char* text) { assign(text, -1); }
STRING::STRING(const char* text, int32_t length) { assign(text, length); }
STRING::STRING(std::string_view text) { assign(text.data(), static_cast<int32_t>(text.size())); }

STRING::STRING(const STRING& other) noexcept : handle_(other.handle_) {
    if (handle_) count_of(block_of(handle_)).fetch_add(1, std::memory_order_relaxed);
}

STRING::~STRING() { release(); }

void STRING::release() noexcept {
    if (!handle_) return;
    char* block = block_of(handle_);
    if (count_of(block).fetch_sub(1, std::memory_order_acq_rel) == 1) free_string_block(block);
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
    release();
    handle_ = other.handle_;
}

void STRING::move_assign(STRING& other) noexcept {
    if (&other == this) return;
    if (handle_ == other.handle_) {
        // Same block: keep ours, drop the other's reference.
        other.release();
        other.handle_ = nullptr;
        return;
    }
    release();
    handle_ = other.handle_;
    other.handle_ = nullptr;
}

void STRING::clear() {
    release();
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
