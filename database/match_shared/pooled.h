#pragma once
// Records of the match side live in pools named after their type. A class
// declares VHMATCHSHARED_POOLED_DECLARATIONS and its source file defines the
// pool with VHMATCHSHARED_POOLED_DEFINITIONS; a subclass of another size
// falls back to the heap.
#include <cstddef>
#include <new>

#include "generic/memory/allocation.h"
#include "generic/memory/memory_pool.h"

#define VHMATCHSHARED_POOLED_DECLARATIONS            \
    static void* operator new(size_t size);          \
    static void operator delete(void* block, size_t size)

#define VHMATCHSHARED_POOLED_DEFINITIONS(CLASS, NAME, PER_PAGE)                                                  \
    namespace {                                                                                                \
    vhcore::MEMORY_POOL& CLASS##_pool() {                                                                      \
        static vhcore::MEMORY_POOL* pool =                                                                     \
            new vhcore::MEMORY_POOL(NAME, PER_PAGE, sizeof(CLASS), false, false, PER_PAGE,                     \
                                    vhcore::alignment_to_allocation_flags(alignof(CLASS)));                    \
        return *pool;                                                                                          \
    }                                                                                                          \
    }                                                                                                          \
    void* CLASS::operator new(size_t size) {                                                                   \
        return size == sizeof(CLASS) ? CLASS##_pool().allocate() : ::operator new(size);                      \
    }                                                                                                          \
    void CLASS::operator delete(void* block, size_t size) {                                                    \
        if (!block) return;                                                                                    \
        if (size == sizeof(CLASS))                                                                             \
            CLASS##_pool().free(block);                                                                        \
        else                                                                                                   \
            ::operator delete(block);                                                                          \
    }
