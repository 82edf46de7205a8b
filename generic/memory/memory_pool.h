#pragma once
// Fixed-size object pools. MEMORY_POOL may be used by any number of threads
// (lock-free free list, one thread at a time grows it); SINGLE_THREADED_POOL
// is its unlocked twin for objects that one thread owns. A pooled class owns
// one pool named after the class; "pools.ini" may override its page counts.
//
// Every thread keeps a small cache of free objects for each MEMORY_POOL it
// uses: allocations and frees touch only that cache, which takes objects from
// the shared free list and gives them back in batches (one exchange each),
// and gives everything back when the thread ends.
#include <atomic>
#include <cstdint>
#include <vector>

#include "generic/memory/allocation.h"

namespace vhcore {

// Head of a lock-free LIFO list: the top node and a sequence number that
// changes with every push and pop. Both are swapped as one 16-byte unit, so a
// node popped and pushed back meanwhile never passes for an unchanged list.
struct alignas(16) LOCK_FREE_LIST_HEAD {
    uint64_t top = 0;
    uint64_t sequence = 0;
};

// The pools' lock-free LIFO, shared with other free lists of fixed blocks. A
// node's first 8 bytes hold the link while it is on the list; a node must
// stay readable memory while another thread may still be popping it.
void lock_free_list_push(LOCK_FREE_LIST_HEAD* head, void* node);
void* lock_free_list_pop(LOCK_FREE_LIST_HEAD* head);

class POOL_GROWTH_EVENT;

// A thread's free objects of one pool, linked through their first 8 bytes.
struct POOL_CACHE_SLOT {
    void* head;
    uint32_t count;
    uint64_t pool_identity;  // 0: unused
};

// A thread's slots, by pool index. Plain data with a constant initialiser,
// so that an access is one thread-local load.
struct THREAD_POOL_CACHES {
    POOL_CACHE_SLOT* slots;
    uint32_t capacity;
    uint8_t state;
};
inline constinit thread_local THREAD_POOL_CACHES t_pool_caches [[gnu::tls_model("initial-exec")]] = {nullptr, 0, 0};

class MEMORY_POOL {
public:
    // object_size is raised to 8 and rounded up to the alignment of `flags`;
    // release_when_empty gives every page back whenever the last live object
    // returns (and makes the pool count its live objects).
    MEMORY_POOL(const char* name, uint32_t first_page_count, uint32_t object_size, bool zero_fill,
                bool release_when_empty, uint32_t later_page_count, uint64_t flags);
    ~MEMORY_POOL();
    MEMORY_POOL(const MEMORY_POOL&) = delete;
    MEMORY_POOL& operator=(const MEMORY_POOL&) = delete;

    // Never null. The common case takes the first object of the thread's
    // cache; frees put it back there.
    void* allocate() {
        void* object = try_allocate_cached();
        return object ? object : allocate_general();
    }
    void free(void* object) {
        if (!try_free_cached(object)) free_general(object);
    }
    // The inline paths alone, for callers that keep their own slow paths out
    // of line: null or false when the thread's cache cannot serve the call.
    void* try_allocate_cached() {
        if constexpr (!pools_use_system_allocator) {
            const THREAD_POOL_CACHES& caches = t_pool_caches;
            if (inline_cache_index_ < caches.capacity) {
                POOL_CACHE_SLOT& slot = caches.slots[inline_cache_index_];
                if (slot.pool_identity == cache_identity_ && slot.head) {
                    void* object = slot.head;
                    slot.head = *static_cast<void**>(object);
                    --slot.count;
                    // The next allocation reads the next object's link:
                    // fetched now, while the caller fills this one.
                    __builtin_prefetch(slot.head, 1);
                    return object;
                }
            }
        }
        return nullptr;
    }
    bool try_free_cached(void* object) {
        if constexpr (!pools_use_system_allocator) {
            const THREAD_POOL_CACHES& caches = t_pool_caches;
            if (inline_cache_index_ < caches.capacity && object) {
                POOL_CACHE_SLOT& slot = caches.slots[inline_cache_index_];
                if (slot.pool_identity == cache_identity_ && slot.count < cache_limit_) {
                    *static_cast<void**>(object) = slot.head;
                    slot.head = object;
                    ++slot.count;
                    return true;
                }
            }
        }
        return false;
    }
    // With a header size set (size-class pools), the size is kept in front of
    // the address handed out.
    void* allocate_with_header(uint64_t size_index);
    void free_with_header(void* block);
    // Gives every page back when no object is live; otherwise changes nothing.
    // Objects cached by other threads count as taken: the pages go back once
    // those threads have returned them (a batch, or their end).
    void release_all_pages();

    void set_size_class(uint32_t block_size, uint32_t class_size, uint32_t header_size);

    const char* name() const { return name_; }
    uint64_t flags() const { return flags_; }
    uint32_t object_size() const { return object_size_; }
    // Distance between two objects of a page.
    uint32_t object_stride() const;
    uint32_t first_page_count() const { return first_page_count_; }
    uint32_t later_page_count() const { return later_page_count_; }
    int32_t page_count() const { return page_count_.load(std::memory_order_relaxed); }
    int32_t object_count() const { return object_count_.load(std::memory_order_relaxed); }
    int32_t live_count() const { return live_count_.load(std::memory_order_relaxed); }
    bool counts_live() const { return counts_live_; }
    uint32_t block_size() const { return block_size_; }
    uint32_t class_size() const { return class_size_; }
    uint32_t header_size() const { return header_size_; }
    // Objects a thread keeps at most, and how many move to or from the shared
    // list at once.
    uint32_t thread_cache_limit() const { return cache_limit_; }
    uint32_t thread_cache_batch() const { return cache_batch_; }

private:
    friend void return_thread_caches();
    void* allocate_general();
    void free_general(void* object);
    POOL_CACHE_SLOT* cache_slot();
    POOL_CACHE_SLOT* cache_slot_slow();
    void* refill(POOL_CACHE_SLOT* slot);
    void* allocate_slow();
    void* grow(uint32_t count);
    void give_back(POOL_CACHE_SLOT* slot, uint32_t count);
    void after_cache_returned();

    char* name_;
    uint64_t flags_;
    LOCK_FREE_LIST_HEAD page_list_;
    LOCK_FREE_LIST_HEAD free_list_;
    POOL_GROWTH_EVENT* growth_event_;
    std::atomic<int32_t> page_count_{0};
    std::atomic<int32_t> object_count_{0};
    std::atomic<int32_t> live_count_{0};
    std::atomic<int32_t> waiter_count_{0};
    bool counts_live_;
    std::atomic<uint8_t> grow_flag_{0};
    uint32_t object_size_;
    uint32_t first_page_count_;
    uint32_t later_page_count_;
    bool zero_fill_;
    bool release_when_empty_;
    uint32_t block_size_ = 0;
    uint32_t class_size_ = 0;
    uint32_t header_size_ = 0;
    // The thread caches find their slot by index and tell a pool from an
    // earlier one at the same index by its identity.
    uint32_t cache_index_;
    // The cache index for the inline paths; none (all bits set) for a pool
    // that zero-fills or counts live objects, which the general paths serve.
    uint32_t inline_cache_index_;
    uint32_t cache_limit_;
    uint32_t cache_batch_;
    uint64_t cache_identity_;
};

class SINGLE_THREADED_POOL {
public:
    SINGLE_THREADED_POOL(const char* name, uint32_t first_page_count, uint32_t object_size, bool zero_fill,
                         bool release_when_empty, uint32_t later_page_count, uint64_t flags);
    ~SINGLE_THREADED_POOL();
    SINGLE_THREADED_POOL(const SINGLE_THREADED_POOL&) = delete;
    SINGLE_THREADED_POOL& operator=(const SINGLE_THREADED_POOL&) = delete;

    void* allocate();  // never null
    void free(void* object);
    void* allocate_with_header(uint64_t size_index);
    void free_with_header(void* block);

    void set_size_class(uint32_t block_size, uint32_t class_size, uint32_t header_size);

    const char* name() const { return name_; }
    uint64_t flags() const { return flags_; }
    uint32_t object_size() const { return object_size_; }
    uint32_t object_stride() const { return object_size_; }
    uint32_t first_page_count() const { return first_page_count_; }
    uint32_t later_page_count() const { return later_page_count_; }
    int32_t page_count() const { return static_cast<int32_t>(pages_.size()); }
    int32_t free_count() const { return free_count_; }
    int32_t live_count() const { return live_count_; }
    uint32_t block_size() const { return block_size_; }
    uint32_t class_size() const { return class_size_; }
    uint32_t header_size() const { return header_size_; }

private:
    void release_pages();

    char* name_;
    uint64_t flags_;
    std::vector<void*> pages_;
    void* free_list_ = nullptr;
    int32_t free_count_ = 0;
    int32_t live_count_ = 0;
    uint32_t object_size_;
    uint32_t first_page_count_;
    uint32_t later_page_count_;
    bool zero_fill_;
    bool release_when_empty_;
    uint32_t block_size_ = 0;
    uint32_t class_size_ = 0;
    uint32_t header_size_ = 0;
};

}  // namespace vhcore
