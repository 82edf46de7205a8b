#pragma once
// The recycling pool behind zlib's work memory: deflate and inflate ask for
// the same few large blocks for every stream, so freed blocks stay here for
// the next stream instead of going back to the heap.
#include <cstddef>
#include <cstdint>

namespace vhcompression {

class ZLIB_MEMORY_POOL {
public:
    // Made on first use (thread-safe) and kept to the end of the program.
    static ZLIB_MEMORY_POOL& get_instance();

    // A free block of the request's size (any size at least as big when not
    // `exact`), else a new one. `actual_size` (may be null) receives the
    // block's usable size from the address handed out. Never null: running
    // out of memory ends the process.
    void* allocate(size_t size, uint64_t flags, size_t* actual_size, bool exact);
    // Puts a block of this pool back on the free list; any other address is
    // freed to the heap its flags name.
    void release(void* address, uint64_t flags);

    // Blocks recorded in all, and those free for reuse.
    size_t get_block_count() const;
    size_t get_free_count() const;

    ZLIB_MEMORY_POOL(const ZLIB_MEMORY_POOL&) = delete;
    ZLIB_MEMORY_POOL& operator=(const ZLIB_MEMORY_POOL&) = delete;

private:
    ZLIB_MEMORY_POOL();
    struct STATE;
    STATE* state;
};

// zlib's allocation callbacks (opaque unused): items x size bytes, flags 0.
void* zlib_alloc(void* opaque, unsigned items, unsigned size);
void zlib_free(void* opaque, void* address);

}  // namespace vhcompression
