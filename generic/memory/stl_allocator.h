#pragma once
// Standard-container allocator over the size-class pools:
//   std::vector<int, vhcore::MULTI_THREADED_STL_ALLOCATOR<int>>  usable from any thread
//   std::map<..., vhcore::SINGLE_THREADED_STL_ALLOCATOR<...>>     one thread only
#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>
#include <type_traits>

#include "generic/memory/allocation.h"

namespace vhcore {

void* stl_pool_allocate_multi_threaded(size_t size);
void stl_pool_free_multi_threaded(void* block, size_t size);
void* stl_pool_allocate_single_threaded(size_t size);
void stl_pool_free_single_threaded(void* block, size_t size);

struct MULTI_THREADED_LOCKER {};
struct SINGLE_THREADED_LOCKER {};
struct MULTI_THREADED_STL_ALLOCATOR_TAG {};
struct SINGLE_THREADED_STL_ALLOCATOR_TAG {};

// FLAGS: the allocation flags of the heap fallback (4096 = 8-byte alignment).
template <class T, class LOCKER, class TAG, uint64_t FLAGS = 4096>
class SMALL_OBJECT_STL_ALLOCATOR {
    static constexpr bool MULTI_THREADED = std::is_same_v<LOCKER, MULTI_THREADED_LOCKER>;
    // Thread-safe pool objects start on 16-byte boundaries; single-threaded
    // ones only on 8. More demanding types go to the aligned heap.
    static constexpr bool OVER_ALIGNED = alignof(T) > (MULTI_THREADED ? 16 : 8);

public:
    using value_type = T;
    using size_type = size_t;
    using difference_type = ptrdiff_t;
    using propagate_on_container_move_assignment = std::true_type;
    using is_always_equal = std::true_type;
    template <class U>
    struct rebind {
        using other = SMALL_OBJECT_STL_ALLOCATOR<U, LOCKER, TAG, FLAGS>;
    };

    SMALL_OBJECT_STL_ALLOCATOR() noexcept = default;
    template <class U>
    SMALL_OBJECT_STL_ALLOCATOR(const SMALL_OBJECT_STL_ALLOCATOR<U, LOCKER, TAG, FLAGS>&) noexcept {}

    static constexpr size_t max_size() noexcept { return std::numeric_limits<size_t>::max() / 2 / sizeof(T); }

    T* allocate(size_t n) {
        if (n > max_size()) allocation_failed_exit();
        if constexpr (OVER_ALIGNED) {
            return static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t(alignof(T))));
        } else if constexpr (MULTI_THREADED) {
            return static_cast<T*>(stl_pool_allocate_multi_threaded(n * sizeof(T)));
        } else {
            return static_cast<T*>(stl_pool_allocate_single_threaded(n * sizeof(T)));
        }
    }
    void deallocate(T* block, size_t n) noexcept {
        if constexpr (OVER_ALIGNED) {
            ::operator delete(block, std::align_val_t(alignof(T)));
        } else if constexpr (MULTI_THREADED) {
            stl_pool_free_multi_threaded(block, n * sizeof(T));
        } else {
            stl_pool_free_single_threaded(block, n * sizeof(T));
        }
    }

    template <class U>
    bool operator==(const SMALL_OBJECT_STL_ALLOCATOR<U, LOCKER, TAG, FLAGS>&) const noexcept {
        return true;
    }
};

template <class T>
using MULTI_THREADED_STL_ALLOCATOR =
    SMALL_OBJECT_STL_ALLOCATOR<T, MULTI_THREADED_LOCKER, MULTI_THREADED_STL_ALLOCATOR_TAG, 4096>;
template <class T>
using SINGLE_THREADED_STL_ALLOCATOR =
    SMALL_OBJECT_STL_ALLOCATOR<T, SINGLE_THREADED_LOCKER, SINGLE_THREADED_STL_ALLOCATOR_TAG, 4096>;

}  // namespace vhcore
