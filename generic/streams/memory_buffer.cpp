#include "generic/streams/memory_buffer.h"

#include "generic/memory/allocation.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace vhcore {

namespace {

// Ends the process through the out-of-memory exit when memory cannot be had.
void* obtain_memory(size_t size) { return allocate_memory(size ? size : 1, 0); }
void give_back_memory(void* block) { free_memory(block, 0); }

size_t checked_size(int64_t size) { return size > 0 ? static_cast<size_t>(size) : 0; }

#if !VHCORE_SYSTEM_ALLOCATOR
struct BLOCK_CACHE {
    std::mutex lock;
    std::map<size_t, std::vector<void*>> free_blocks;
};

// Made on first use and never destroyed: blocks may be freed from exit handlers.
BLOCK_CACHE& block_cache() {
    static BLOCK_CACHE* cache = new BLOCK_CACHE();
    return *cache;
}
#endif

}  // namespace

void* allocate_cached_block(size_t size) {
#if !VHCORE_SYSTEM_ALLOCATOR
    BLOCK_CACHE& cache = block_cache();
    {
        std::lock_guard<std::mutex> guard(cache.lock);
        auto it = cache.free_blocks.find(size);
        if (it != cache.free_blocks.end() && !it->second.empty()) {
            void* block = it->second.back();
            it->second.pop_back();
            return block;
        }
    }
#endif
    return obtain_memory(size);
}

void free_cached_block(void* block, size_t size) {
    if (!block) return;
#if VHCORE_SYSTEM_ALLOCATOR
    // Sanitizer builds: every block goes back to the heap so misuse is seen.
    (void)size;
    give_back_memory(block);
#else
    BLOCK_CACHE& cache = block_cache();
    std::lock_guard<std::mutex> guard(cache.lock);
    cache.free_blocks[size].push_back(block);
#endif
}

size_t cached_block_count() {
#if VHCORE_SYSTEM_ALLOCATOR
    return 0;
#else
    BLOCK_CACHE& cache = block_cache();
    std::lock_guard<std::mutex> guard(cache.lock);
    size_t n = 0;
    for (const auto& [size, blocks] : cache.free_blocks) n += blocks.size();
    return n;
#endif
}

void MEMORY_BUFFER::grow(int32_t& status, int64_t) { status = 1; }

REFERENCE_COUNTER<FIXED_BLOCK_MEMORY_BUFFER> FIXED_BLOCK_MEMORY_BUFFER::create(int64_t size) {
    return REFERENCE_COUNTER<FIXED_BLOCK_MEMORY_BUFFER>(new FIXED_BLOCK_MEMORY_BUFFER(size));
}

FIXED_BLOCK_MEMORY_BUFFER::FIXED_BLOCK_MEMORY_BUFFER(int64_t size) : size_(static_cast<int64_t>(checked_size(size))) {
    data_ = allocate_cached_block(static_cast<size_t>(size_));
}

FIXED_BLOCK_MEMORY_BUFFER::~FIXED_BLOCK_MEMORY_BUFFER() { release_data(); }

void FIXED_BLOCK_MEMORY_BUFFER::release_data() {
    free_cached_block(data_, static_cast<size_t>(size_));
    data_ = nullptr;
    size_ = 0;
}

ALLOCATED_MEMORY_BUFFER::ALLOCATED_MEMORY_BUFFER(int64_t size) : size_(static_cast<int64_t>(checked_size(size))) {
    data_ = obtain_memory(static_cast<size_t>(size_));
}

ALLOCATED_MEMORY_BUFFER::~ALLOCATED_MEMORY_BUFFER() { release_data(); }

void ALLOCATED_MEMORY_BUFFER::release_data() {
    if (data_) give_back_memory(data_);
    data_ = nullptr;
    size_ = 0;
}

DYNAMIC_ALLOCATION_MEMORY_BUFFER::DYNAMIC_ALLOCATION_MEMORY_BUFFER(int64_t initial_size, int64_t growth_amount)
    : memory_(new ALLOCATED_MEMORY_BUFFER(initial_size)), growth_amount_(growth_amount) {}

void DYNAMIC_ALLOCATION_MEMORY_BUFFER::grow(int32_t& status, int64_t size) {
    const int64_t old_size = get_size();
    if (size <= old_size) {
        status = 0;
        return;
    }
    // The size rises in whole steps of the growth amount (straight to `size`
    // when there is no usable step).
    int64_t new_size = size;
    if (growth_amount_ > 0) {
        const int64_t steps = (size - old_size - 1) / growth_amount_ + 1;
        if (steps <= (INT64_MAX - old_size) / growth_amount_) new_size = old_size + steps * growth_amount_;
    }
    REFERENCE_COUNTER<ALLOCATED_MEMORY_BUFFER> bigger(new ALLOCATED_MEMORY_BUFFER(new_size));
    if (old_size > 0) std::memcpy(bigger->get_writable_data(), memory_->get_data(), static_cast<size_t>(old_size));
    memory_ = bigger;
    status = 0;
}

}  // namespace vhcore
