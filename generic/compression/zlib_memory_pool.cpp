#include "generic/compression/zlib_memory_pool.h"

#include <mutex>
#include <vector>

#include "generic/memory/allocation.h"

namespace vhcompression {

namespace {

struct POOL_BLOCK {
    void* address;
    size_t size;
    uint64_t flags;
    void* user;  // address handed out; null while free
};

uintptr_t align_up(uintptr_t address, uint64_t flags) {
    const uint64_t alignment = vhcore::allocation_alignment(flags);
    if (alignment == 0) return address;
    return (address + alignment - 1) / alignment * alignment;
}

}  // namespace

struct ZLIB_MEMORY_POOL::STATE {
    mutable std::mutex lock;
    std::vector<POOL_BLOCK> blocks;  // every block ever handed out
    std::vector<size_t> free_list;   // indices into blocks, oldest first
};

ZLIB_MEMORY_POOL::ZLIB_MEMORY_POOL() : state(new STATE()) {}

ZLIB_MEMORY_POOL& ZLIB_MEMORY_POOL::get_instance() {
    // Never destroyed: streams released by exit handlers still give their
    // memory back here.
    static ZLIB_MEMORY_POOL* pool = new ZLIB_MEMORY_POOL();
    return *pool;
}

void* ZLIB_MEMORY_POOL::allocate(size_t size, uint64_t flags, size_t* actual_size, bool exact) {
    if (vhcore::pools_use_system_allocator) {
        // Sanitizer builds: each request is its own heap block.
        if (actual_size) *actual_size = size;
        return vhcore::allocate_memory(size, flags);
    }
    std::lock_guard<std::mutex> guard(state->lock);
    size_t best = SIZE_MAX;  // position in the free list
    size_t best_distance = SIZE_MAX;
    for (size_t i = 0; i < state->free_list.size(); ++i) {
        const POOL_BLOCK& block = state->blocks[state->free_list[i]];
        // The address handed out moves up to the request's alignment; the
        // block must still hold the whole request from there.
        const uintptr_t start = reinterpret_cast<uintptr_t>(block.address);
        const size_t skipped = block.flags == flags ? 0 : align_up(start, flags) - start;
        if (block.size < skipped || block.size - skipped < size) continue;
        if (exact && block.size - skipped != size) continue;
        const size_t distance = block.size - size;
        if (distance < best_distance || (distance == best_distance && block.flags == flags)) {
            best = i;
            best_distance = distance;
        }
    }
    if (best != SIZE_MAX) {
        POOL_BLOCK& block = state->blocks[state->free_list[best]];
        state->free_list.erase(state->free_list.begin() + static_cast<std::ptrdiff_t>(best));
        const uintptr_t start = reinterpret_cast<uintptr_t>(block.address);
        const uintptr_t user = block.flags == flags ? start : align_up(start, flags);
        block.user = reinterpret_cast<void*>(user);
        if (actual_size) *actual_size = block.size - (user - start);
        if (flags & vhcore::ALLOCATION_ZERO_FILL) vhcore::zero_memory(block.user, size);
        return block.user;
    }
    void* address = vhcore::allocate_memory(size, flags);
    state->blocks.push_back(POOL_BLOCK{address, size, flags, address});
    if (actual_size) *actual_size = size;
    return address;
}

void ZLIB_MEMORY_POOL::release(void* address, uint64_t flags) {
    if (!address) return;
    if (!vhcore::pools_use_system_allocator) {
        std::lock_guard<std::mutex> guard(state->lock);
        for (size_t i = 0; i < state->blocks.size(); ++i) {
            POOL_BLOCK& block = state->blocks[i];
            if (block.user != address) continue;
            block.user = nullptr;
            state->free_list.push_back(i);
            return;
        }
    }
    vhcore::free_memory(address, flags);
}

size_t ZLIB_MEMORY_POOL::get_block_count() const {
    std::lock_guard<std::mutex> guard(state->lock);
    return state->blocks.size();
}

size_t ZLIB_MEMORY_POOL::get_free_count() const {
    std::lock_guard<std::mutex> guard(state->lock);
    return state->free_list.size();
}

void* zlib_alloc(void*, unsigned items, unsigned size) {
    return ZLIB_MEMORY_POOL::get_instance().allocate(size_t{items} * size, 0, nullptr, true);
}

void zlib_free(void*, void* address) { ZLIB_MEMORY_POOL::get_instance().release(address, 0); }

}  // namespace vhcompression
