#pragma once
// Heap functions shared by every pool and allocator, the allocation-flags
// word, and what happens when memory runs out: a bounded retry loop through
// the installed low-memory handler, then an immediate exit with 'omem'.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vhcore {

// Allocation flags: bit 0 asks for zero-filled memory; bits 12-23 hold the
// alignment divided by 8 (0 = the heap's own alignment).
constexpr uint64_t ALLOCATION_ZERO_FILL = 1;
constexpr uint32_t OUT_OF_MEMORY_EXIT_CODE = 0x6F6D656D;  // 'omem'

// The word for an alignment of 8, 16, 32 ... 16384 (alignment x 512); 0 otherwise.
uint64_t alignment_to_allocation_flags(uint64_t alignment);
// The alignment a flags word names (0 = the heap's own).
inline uint64_t allocation_alignment(uint64_t flags) { return ((flags >> 12) & 0xFFF) * 8; }
// Rounds n up to a multiple of the flags' alignment (unchanged for 0).
uint64_t round_up_to_allocation_alignment(uint64_t flags, uint64_t n);
// True when blocks of these flags belong to the aligned heap.
inline bool uses_aligned_heap(uint64_t flags) { return (flags & 0xFFF000) >= 0x3000; }

// Every function here answers a block or ends the process: none returns null
// for a size it was asked to allocate.
void* allocate_memory(size_t size, uint64_t flags);
void* allocate_block(size_t size, uint64_t flags);
// Gives a block of allocate_memory back to the heap its flags name.
void free_memory(void* block, uint64_t flags);
// Size 0 frees the block and answers null; otherwise the block resized.
void* reallocate_memory(void* block, size_t size);
// As reallocate_memory for blocks of the given flags. With the zero-fill bit a
// block allocated afresh (null given) is zeroed; a resized one keeps its bytes.
void* reallocate_memory_with_flags(void* block, size_t size, uint64_t flags);
// Plain heap with the retry loop (the allocation hook of image and font code).
void* allocate_memory_or_exit(size_t size);
// Aligned heap; bit 0 of options zero-fills.
void* allocate_aligned_memory(size_t size, size_t alignment, uint32_t options);
void free_aligned_memory(void* block);
void zero_memory(void* block, size_t length);
// Installed physical memory in MiB.
uint64_t total_physical_memory_mb();

// Heap blocks with an optional size header (0 or 8 bytes) in front of the
// address handed out. The header keeps the full 64-bit size so that blocks of
// 4 GiB and more find their way back.
void* allocate_heap_block(size_t size, uint64_t flags, uint32_t header_size);
void free_heap_block(void* block, uint64_t flags, uint32_t header_size);
inline uint64_t read_allocation_header(const void* block, uint32_t header_size) {
    if (header_size == 0) return 0;
    uint64_t size;
    std::memcpy(&size, static_cast<const char*>(block) - header_size, sizeof size);
    return size;
}
// Sets the 8-byte header in front of a block.
inline void write_allocation_header(void* block, uint64_t size) {
    std::memcpy(static_cast<char*>(block) - sizeof size, &size, sizeof size);
}

// Low-memory handling. One handler is installed at a time.
class MEMORY_HANDLER {
public:
    virtual ~MEMORY_HANDLER();
    // size: bytes of the failed request (0 from the standard new-handler);
    // attempt: 1 for the first call of a request.
    virtual void handle_low_memory(size_t size, uint32_t attempt) = 0;
};

// Installs the handler (null allowed), answers the previous one, and makes
// memory_handler_new_handler the standard new-handler.
MEMORY_HANDLER* install_memory_handler(MEMORY_HANDLER* handler);
MEMORY_HANDLER* installed_memory_handler();
// The standard new-handler: lets the installed handler free memory so that
// operator new can retry, at most 31 times in a row; a successful operator new
// starts the count again.
void memory_handler_new_handler();

// The retry loop every heap request runs: up to 32 attempts with a handler
// call between them, then the fatal exit. `attempt` answers null on failure.
using ALLOCATION_ATTEMPT = void* (*)(void* context);
void* run_allocation_retry_loop(size_t requested_size, ALLOCATION_ATTEMPT attempt, void* context);

// Writes "a memory allocation has failed" and exits with 'omem'.
[[noreturn]] void allocation_failed_exit();
// Ends the process at once: no exit handlers, no static destructors.
[[noreturn]] void exit_process_immediately(uint32_t exit_code);

// Test hook: the next `count` heap attempts of the retry loop fail as if the
// heap were exhausted (allocations made by a handler while it runs excepted).
void inject_allocation_failures(uint32_t count);

// True in builds where every pool and allocator block is its own heap block
// (so that sanitizers see each one).
#if defined(VHCORE_SYSTEM_ALLOCATOR) && VHCORE_SYSTEM_ALLOCATOR
constexpr bool pools_use_system_allocator = true;
#else
constexpr bool pools_use_system_allocator = false;
#endif

}  // namespace vhcore
