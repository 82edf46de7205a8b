#include "generic/compression/zlib_memory_pool.h"

#include <map>
#include <mutex>
#include <unordered_map>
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
    // Free blocks by size; blocks of one size oldest first.
    std::multimap<size_t, size_t> free_blocks;
    // Blocks handed out, by the address the user holds.
    std::unordered_map<void*, size_t> in_use;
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
    // The nearest block that holds the request: the smallest size that fits;
    // of several blocks of that size, the newest of the request's flags, else
    // the oldest. An exact request fits only a block whose room from the
    // aligned address is the size, so it looks no further than one alignment.
    const uint64_t alignment = vhcore::allocation_alignment(flags);
    const size_t exact_limit = size + (alignment > 1 ? static_cast<size_t>(alignment) : 1);
    auto best = state->free_blocks.end();
    size_t best_size = SIZE_MAX;
    for (auto it = state->free_blocks.lower_bound(size); it != state->free_blocks.end(); ++it) {
        if (it->first > best_size || (exact && it->first >= exact_limit)) break;
        const POOL_BLOCK& block = state->blocks[it->second];
        // The address handed out moves up to the request's alignment; the
        // block must still hold the whole request from there.
        const uintptr_t start = reinterpret_cast<uintptr_t>(block.address);
        const size_t skipped = block.flags == flags ? 0 : align_up(start, flags) - start;
        if (block.size < skipped || block.size - skipped < size) continue;
        if (exact && block.size - skipped != size) continue;
        if (best == state->free_blocks.end() || block.flags == flags) {
            best = it;
            best_size = it->first;
        }
    }
    if (best != state->free_blocks.end()) {
        const size_t index = best->second;
        state->free_blocks.erase(best);
        POOL_BLOCK& block = state->blocks[index];
        const uintptr_t start = reinterpret_cast<uintptr_t>(block.address);
        const uintptr_t user = block.flags == flags ? start : align_up(start, flags);
        block.user = reinterpret_cast<void*>(user);
        state->in_use.emplace(block.user, index);
        if (actual_size) *actual_size = block.size - (user - start);
        if (flags & vhcore::ALLOCATION_ZERO_FILL) vhcore::zero_memory(block.user, size);
        return block.user;
    }
    void* address = vhcore::allocate_memory(size, flags);
    state->blocks.push_back(POOL_BLOCK{address, size, flags, address});
    state->in_use.emplace(address, state->blocks.size() - 1);
    if (actual_size) *actual_size = size;
    return address;
}

void ZLIB_MEMORY_POOL::release(void* address, uint64_t flags) {
    if (!address) return;
    if (!vhcore::pools_use_system_allocator) {
        std::lock_guard<std::mutex> guard(state->lock);
        const auto found = state->in_use.find(address);
        if (found != state->in_use.end()) {
            POOL_BLOCK& block = state->blocks[found->second];
            block.user = nullptr;
            state->free_blocks.emplace(block.size, found->second);
            state->in_use.erase(found);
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
    return state->free_blocks.size();
}

void* zlib_alloc(void*, unsigned items, unsigned size) {
    return ZLIB_MEMORY_POOL::get_instance().allocate(size_t{items} * size, 0, nullptr, true);
}

void zlib_free(void*, void* address) { ZLIB_MEMORY_POOL::get_instance().release(address, 0); }

}  // namespace vhcompression
