#include "generic/memory/allocation.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

namespace vhcore {

namespace {

std::atomic<MEMORY_HANDLER*> g_memory_handler{nullptr};
// Calls of the standard new-handler since operator new last succeeded.
std::atomic<int32_t> g_new_handler_calls{0};
std::atomic<uint32_t> g_injected_failures{0};
// Handler calls of the retry loop under way on this thread.
thread_local uint32_t t_handler_depth = 0;

constexpr uint32_t MAXIMUM_ATTEMPTS = 32;

bool take_injected_failure() {
    uint32_t left = g_injected_failures.load(std::memory_order_relaxed);
    while (left != 0) {
        if (g_injected_failures.compare_exchange_weak(left, left - 1, std::memory_order_relaxed)) return true;
    }
    return false;
}

// posix_memalign wants a power of two no smaller than a pointer.
size_t usable_alignment(size_t alignment) {
    size_t a = sizeof(void*);
    while (a < alignment) a <<= 1;
    return a;
}

void* aligned_heap_allocate(size_t size, size_t alignment) {
    void* p = nullptr;
    if (posix_memalign(&p, usable_alignment(alignment), size ? size : 1) != 0) return nullptr;
    return p;
}

// There is no aligned realloc on POSIX: move the bytes to a fresh block.
void* aligned_heap_reallocate(void* block, size_t size, size_t alignment) {
    void* fresh = aligned_heap_allocate(size, alignment);
    if (!fresh) return nullptr;
    std::memcpy(fresh, block, std::min(size, malloc_usable_size(block)));
    std::free(block);
    return fresh;
}

struct HEAP_REQUEST {
    void* block;
    size_t size;
    uint64_t flags;
    size_t alignment = 0;  // for allocate_aligned_memory only
};

void* attempt_allocate(void* context) {
    const auto& r = *static_cast<HEAP_REQUEST*>(context);
    const size_t size = r.size ? r.size : 1;
    const uint64_t alignment = allocation_alignment(r.flags);
    if (alignment > 16) {
        void* p = aligned_heap_allocate(size, alignment);
        if (p && (r.flags & ALLOCATION_ZERO_FILL)) std::memset(p, 0, size);
        return p;
    }
    return (r.flags & ALLOCATION_ZERO_FILL) ? std::calloc(1, size) : std::malloc(size);
}

void* attempt_reallocate(void* context) {
    const auto& r = *static_cast<HEAP_REQUEST*>(context);
    const uint64_t alignment = allocation_alignment(r.flags);
    if (alignment > 16) return aligned_heap_reallocate(r.block, r.size, alignment);
    return std::realloc(r.block, r.size);
}

void* attempt_aligned(void* context) {
    const auto& r = *static_cast<HEAP_REQUEST*>(context);
    return aligned_heap_allocate(r.size, r.alignment);
}

}  // namespace

uint64_t alignment_to_allocation_flags(uint64_t alignment) {
    for (uint64_t a = 8; a <= 16384; a <<= 1) {
        if (a == alignment) return alignment * 512;
    }
    return 0;
}

uint64_t round_up_to_allocation_alignment(uint64_t flags, uint64_t n) {
    const uint64_t alignment = allocation_alignment(flags);
    if (alignment == 0) return n;
    return (n + alignment - 1) / alignment * alignment;
}

void* allocate_memory(size_t size, uint64_t flags) {
    HEAP_REQUEST r{nullptr, size, flags};
    return run_allocation_retry_loop(size, &attempt_allocate, &r);
}

void* allocate_block(size_t size, uint64_t flags) { return allocate_memory(size, flags); }

void free_memory(void* block, uint64_t /*flags*/) {
    // Blocks of the aligned heap (posix_memalign) go back through free() too.
    std::free(block);
}

void* reallocate_memory(void* block, size_t size) { return reallocate_memory_with_flags(block, size, 0); }

void* reallocate_memory_with_flags(void* block, size_t size, uint64_t flags) {
    if (size == 0) {
        free_memory(block, flags);
        return nullptr;
    }
    if (!block) return allocate_memory(size, flags);
    HEAP_REQUEST r{block, size, flags};
    return run_allocation_retry_loop(size, &attempt_reallocate, &r);
}

void* allocate_memory_or_exit(size_t size) { return allocate_memory(size, 0); }

void* allocate_aligned_memory(size_t size, size_t alignment, uint32_t options) {
    HEAP_REQUEST r{nullptr, size, 0, alignment};
    void* p = run_allocation_retry_loop(size, &attempt_aligned, &r);
    if (options & 1) std::memset(p, 0, size);
    return p;
}

void free_aligned_memory(void* block) { std::free(block); }

void zero_memory(void* block, size_t length) {
    if (length) std::memset(block, 0, length);
}

uint64_t total_physical_memory_mb() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long page_size = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || page_size <= 0) return 0;
    return (static_cast<uint64_t>(pages) * static_cast<uint64_t>(page_size)) >> 20;
}

void* allocate_heap_block(size_t size, uint64_t flags, uint32_t header_size) {
    if (size > SIZE_MAX - header_size) allocation_failed_exit();
    char* p = static_cast<char*>(allocate_memory(size + header_size, flags));
    if (header_size == 0) return p;
    std::memcpy(p, &size, sizeof(uint64_t));
    return p + header_size;
}

void free_heap_block(void* block, uint64_t flags, uint32_t header_size) {
    if (block) free_memory(static_cast<char*>(block) - header_size, flags);
}

MEMORY_HANDLER::~MEMORY_HANDLER() = default;

MEMORY_HANDLER* install_memory_handler(MEMORY_HANDLER* handler) {
    MEMORY_HANDLER* previous = g_memory_handler.exchange(handler, std::memory_order_acq_rel);
    std::set_new_handler(&memory_handler_new_handler);
    return previous;
}

MEMORY_HANDLER* installed_memory_handler() { return g_memory_handler.load(std::memory_order_acquire); }

void memory_handler_new_handler() {
    if (MEMORY_HANDLER* handler = installed_memory_handler()) {
        const int32_t calls = g_new_handler_calls.fetch_add(1, std::memory_order_relaxed) + 1;
        if (calls <= static_cast<int32_t>(MAXIMUM_ATTEMPTS) - 1) {
            handler->handle_low_memory(0, static_cast<uint32_t>(calls));
            return;
        }
    }
    allocation_failed_exit();
}

void* run_allocation_retry_loop(size_t requested_size, ALLOCATION_ATTEMPT attempt, void* context) {
    for (uint32_t n = 1;; ++n) {
        // Injected failures hit the request itself, not what a handler allocates.
        void* p = (t_handler_depth == 0 && take_injected_failure()) ? nullptr : attempt(context);
        if (p) return p;
        MEMORY_HANDLER* handler = installed_memory_handler();
        if (!handler || n == MAXIMUM_ATTEMPTS) allocation_failed_exit();
        ++t_handler_depth;
        handler->handle_low_memory(requested_size, n);
        --t_handler_depth;
    }
}

void allocation_failed_exit() {
    // No allocation, no buffered I/O: the heap may be gone.
    static const char message[] = "a memory allocation has failed\n";
    ssize_t ignored = write(STDERR_FILENO, message, sizeof message - 1);
    (void)ignored;
    exit_process_immediately(OUT_OF_MEMORY_EXIT_CODE);
}

void exit_process_immediately(uint32_t exit_code) { _exit(static_cast<int>(exit_code)); }

void inject_allocation_failures(uint32_t count) { g_injected_failures.store(count, std::memory_order_relaxed); }

namespace {

inline void note_operator_new_success() {
    if (g_new_handler_calls.load(std::memory_order_relaxed) != 0) g_new_handler_calls.store(0, std::memory_order_relaxed);
}

}  // namespace

}  // namespace vhcore

#if !(defined(VHCORE_SYSTEM_ALLOCATOR) && VHCORE_SYSTEM_ALLOCATOR)
// The standard operator new, plus one thing: a success clears the new-handler's
// call count, so a later shortage gets its full round of handler calls. (Left
// to the sanitizers' own operator new in system-allocator builds.) The array
// and nothrow forms of the library call these.
void* operator new(std::size_t size) {
    if (size == 0) size = 1;
    for (;;) {
        if (void* p = std::malloc(size)) {
            vhcore::note_operator_new_success();
            return p;
        }
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

void* operator new(std::size_t size, std::align_val_t alignment) {
    if (size == 0) size = 1;
    const size_t a = static_cast<size_t>(alignment) < sizeof(void*) ? sizeof(void*) : static_cast<size_t>(alignment);
    for (;;) {
        void* p = nullptr;
        if (posix_memalign(&p, a, size) == 0) {
            vhcore::note_operator_new_success();
            return p;
        }
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}
#endif
