#pragma once
// Size-class allocators: a table maps a request size to the pool of the
// smallest fitting class ("SMALL_OBJECT_POOL" pools); larger sizes go to the
// heap. Four process-wide ones serve containers, C-style allocations and the
// blocks of STRING. Allocators with a header keep the requested size in the 8
// bytes in front of every block, so a free needs no size.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "generic/memory/allocation.h"
#include "generic/memory/memory_pool.h"

namespace vhcore {

template <class POOL>
class SIZE_CLASS_ALLOCATOR {
public:
    // header_size: 0 or 8; class_rounding: class size + header is rounded up
    // to a multiple of it (16 for thread-safe pools, 8 for single-threaded).
    SIZE_CLASS_ALLOCATOR(const char* name, uint32_t header_size, uint32_t class_rounding);
    ~SIZE_CLASS_ALLOCATOR();
    SIZE_CLASS_ALLOCATOR(const SIZE_CLASS_ALLOCATOR&) = delete;
    SIZE_CLASS_ALLOCATOR& operator=(const SIZE_CLASS_ALLOCATOR&) = delete;

    // Builds the classes from the "pools.ini" section named after the
    // allocator, or from `defaults` when the file has no such section.
    void build(const std::vector<uint64_t>& defaults);
    // Builds the classes from these entries (sizes in rising order).
    void build_from_entries(const std::vector<uint64_t>& entries);
    // Clears the table and frees every pool; later requests go to the heap.
    void destroy();

    void* allocate(size_t size) {  // never null
        if (size < ready_length_) {  // every entry of a ready table is a pool
            char* object = static_cast<char*>(size_table_[size]->allocate());
            if (header_size_ == 0) return object;
            write_allocation_header(object + header_size_, size);
            return object + header_size_;
        }
        return allocate_from_heap(size);
    }
    // `size` is the size that was allocated; allocators with a header read it
    // from the block instead. A null block does nothing.
    void free(void* block, size_t size = 0) {
        if (!block) return;
        if (header_size_ != 0) size = read_allocation_header(block, header_size_);
        if (size < ready_length_) {
            size_table_[size]->free(static_cast<char*>(block) - header_size_);
        } else {
            free_to_heap(block);
        }
    }
    // The pools' inline paths alone (thread-safe pools): null or false when
    // the call needs the general path of allocate or free.
    template <class P = POOL>
        requires std::is_same_v<P, MEMORY_POOL>
    void* try_allocate_cached(size_t size) {
        if (size >= ready_length_) return nullptr;
        char* object = static_cast<char*>(size_table_[size]->try_allocate_cached());
        if (!object || header_size_ == 0) return object;
        write_allocation_header(object + header_size_, size);
        return object + header_size_;
    }
    template <class P = POOL>
        requires std::is_same_v<P, MEMORY_POOL>
    bool try_free_cached(void* block) {  // header allocators only
        const size_t size = read_allocation_header(block, header_size_);
        return size < ready_length_ && size_table_[size]->try_free_cached(static_cast<char*>(block) - header_size_);
    }
    // Header allocators only: size 0 frees and answers null, a null block
    // allocates; a block whose class still fits stays where it is.
    void* reallocate(void* block, size_t size);

    // The class pool that serves `size`, or null for the heap.
    POOL* pool_for_size(size_t size) const {
        // Sizes index the table only while it is ready (its length is 0 otherwise).
        return size < ready_length_ ? size_table_[size] : nullptr;
    }
    const std::vector<POOL*>& pools() const { return owned_pools_; }
    const char* name() const { return name_; }
    uint32_t header_size() const { return header_size_; }
    bool is_ready() const { return ready_; }

private:
    void* allocate_from_heap(size_t size);
    void free_to_heap(void* block);

    const char* name_;
    std::vector<POOL*> owned_pools_;
    std::vector<POOL*> size_table_;
    uint32_t header_size_;
    uint32_t class_rounding_;
    bool ready_ = false;
    size_t ready_length_ = 0;  // the table's length once ready, else 0
};

extern template class SIZE_CLASS_ALLOCATOR<MEMORY_POOL>;
extern template class SIZE_CLASS_ALLOCATOR<SINGLE_THREADED_POOL>;

using MULTI_THREADED_SIZE_CLASS_ALLOCATOR = SIZE_CLASS_ALLOCATOR<MEMORY_POOL>;
using SINGLE_THREADED_SIZE_CLASS_ALLOCATOR = SIZE_CLASS_ALLOCATOR<SINGLE_THREADED_POOL>;

// The process-wide allocators, built on first use and kept to the end of the
// process (a block freed by an exit handler still finds its pool).
MULTI_THREADED_SIZE_CLASS_ALLOCATOR& init_multi_threaded_stl_allocator_pools();    // "Multi Threaded STL Allocator"
SINGLE_THREADED_SIZE_CLASS_ALLOCATOR& init_single_threaded_stl_allocator_pools();  // "Single Threaded STL Allocator"
MULTI_THREADED_SIZE_CLASS_ALLOCATOR& init_multi_threaded_c_allocator_pools();      // "Multi Threaded C Allocator"
MULTI_THREADED_SIZE_CLASS_ALLOCATOR& init_string_allocator_pools();                // "String Allocator"

// Containers: the caller passes back the size it allocated.
void* stl_pool_allocate_multi_threaded(size_t size);
void stl_pool_free_multi_threaded(void* block, size_t size);
// Only for containers used by one thread, the same thread every time.
void* stl_pool_allocate_single_threaded(size_t size);
void stl_pool_free_single_threaded(void* block, size_t size);

// C-style hooks (network and XML libraries). Like malloc, they answer null
// only for a size that cannot be represented.
void* c_allocator_curl_malloc(size_t size);
void* c_allocator_curl_realloc(void* block, size_t size);
void* c_allocator_resize(void* block, size_t size);
void c_allocator_free(void* block);

}  // namespace vhcore
