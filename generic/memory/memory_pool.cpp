#include "generic/memory/memory_pool.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "generic/memory/allocation.h"
#include "generic/memory/pool_configuration.h"

namespace vhcore {

// Auto-reset event that wakes threads waiting for a growing pool.
class POOL_GROWTH_EVENT {
public:
    void signal() {
        std::lock_guard<std::mutex> lock(mutex_);
        signalled_ = true;
        condition_.notify_one();
    }
    void wait_at_most_1ms() {
        std::unique_lock<std::mutex> lock(mutex_);
        if (condition_.wait_for(lock, std::chrono::milliseconds(1), [this] { return signalled_; })) signalled_ = false;
    }

private:
    std::mutex mutex_;
    std::condition_variable condition_;
    bool signalled_ = false;
};

namespace {

// ---- the lock-free list -------------------------------------------------

#if defined(__SANITIZE_THREAD__)
// The same exchange through the compiler's 16-byte atomic, which the thread
// sanitizer sees (it cannot see into the instruction below).
inline bool compare_exchange_head(LOCK_FREE_LIST_HEAD* head, LOCK_FREE_LIST_HEAD& expected, uint64_t top,
                                  uint64_t sequence) {
    using WORD = unsigned __int128;
    WORD seen = static_cast<WORD>(expected.sequence) << 64 | expected.top;
    const WORD wanted = static_cast<WORD>(sequence) << 64 | top;
    const bool swapped = __atomic_compare_exchange_n(reinterpret_cast<WORD*>(head), &seen, wanted, false,
                                                     __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
    expected.top = static_cast<uint64_t>(seen);
    expected.sequence = static_cast<uint64_t>(seen >> 64);
    return swapped;
}
#elif defined(__x86_64__)
// Swaps the head when it still equals `expected`; otherwise loads the current
// head into `expected`.
inline bool compare_exchange_head(LOCK_FREE_LIST_HEAD* head, LOCK_FREE_LIST_HEAD& expected, uint64_t top,
                                  uint64_t sequence) {
    bool swapped;
    __asm__ __volatile__("lock cmpxchg16b %0"
                         : "+m"(*head), "=@ccz"(swapped), "+a"(expected.top), "+d"(expected.sequence)
                         : "b"(top), "c"(sequence)
                         : "memory");
    return swapped;
}
#else
// Portable stand-in: the same protocol under a lock.
std::mutex g_list_mutex;
inline bool compare_exchange_head(LOCK_FREE_LIST_HEAD* head, LOCK_FREE_LIST_HEAD& expected, uint64_t top,
                                  uint64_t sequence) {
    std::lock_guard<std::mutex> lock(g_list_mutex);
    if (head->top == expected.top && head->sequence == expected.sequence) {
        __atomic_store_n(&head->top, top, __ATOMIC_RELEASE);
        __atomic_store_n(&head->sequence, sequence, __ATOMIC_RELEASE);
        return true;
    }
    expected.top = head->top;
    expected.sequence = head->sequence;
    return false;
}
#endif

#if defined(__SANITIZE_THREAD__)
extern "C" void AnnotateIgnoreReadsBegin(const char* file, int line);
extern "C" void AnnotateIgnoreReadsEnd(const char* file, int line);
// A popping thread may read the link of a node that another thread has just
// popped and is writing: the exchange then fails and the value is dropped.
// That read is the lock-free list's own, not a race of its users.
struct IGNORED_READS {
    IGNORED_READS() { AnnotateIgnoreReadsBegin(__FILE__, __LINE__); }
    ~IGNORED_READS() { AnnotateIgnoreReadsEnd(__FILE__, __LINE__); }
};
#else
struct IGNORED_READS {};
#endif

// The two halves are read one by one: the sequence first, so that a torn
// read can only make the following exchange fail.
inline LOCK_FREE_LIST_HEAD load_head(const LOCK_FREE_LIST_HEAD* head) {
    LOCK_FREE_LIST_HEAD seen;
    seen.sequence = __atomic_load_n(&head->sequence, __ATOMIC_ACQUIRE);
    seen.top = __atomic_load_n(&head->top, __ATOMIC_ACQUIRE);
    return seen;
}

inline uint64_t next_of(uint64_t node) { return __atomic_load_n(reinterpret_cast<uint64_t*>(node), __ATOMIC_RELAXED); }
inline void set_next(void* node, uint64_t next) {
    __atomic_store_n(static_cast<uint64_t*>(node), next, __ATOMIC_RELAXED);
}

// Pushes the chain first..last (already linked) in one exchange.
void push_chain(LOCK_FREE_LIST_HEAD* head, void* first, void* last) {
    LOCK_FREE_LIST_HEAD seen = load_head(head);
    for (;;) {
        set_next(last, seen.top);
        if (compare_exchange_head(head, seen, reinterpret_cast<uint64_t>(first), seen.sequence + 1)) return;
    }
}

inline void push(LOCK_FREE_LIST_HEAD* head, void* node) { push_chain(head, node, node); }

void* pop(LOCK_FREE_LIST_HEAD* head) {
    LOCK_FREE_LIST_HEAD seen = load_head(head);
    for (;;) {
        if (seen.top == 0) return nullptr;
        uint64_t next;
        {
            [[maybe_unused]] IGNORED_READS ignored;
            next = next_of(seen.top);
        }
        if (compare_exchange_head(head, seen, next, seen.sequence + 1)) return reinterpret_cast<void*>(seen.top);
    }
}

// A pool's shared free list holds batches: chains of free objects linked
// through their first word and ended by null. The first object of a batch
// keeps, in its second word, the next batch and the batch's length (top 16
// bits), so a thread cache takes or gives a whole batch in one exchange
// without walking it: walking cold objects one miss after another cost more
// than the objects' later use. Pool strides are multiples of 16, so every
// object has the second word.
constexpr unsigned BATCH_COUNT_SHIFT = 48;
constexpr uint64_t BATCH_POINTER_MASK = (uint64_t{1} << BATCH_COUNT_SHIFT) - 1;
constexpr uint32_t LARGEST_BATCH = 0xFFFF;

inline uint64_t batch_word(uint64_t head) {
    return __atomic_load_n(reinterpret_cast<uint64_t*>(head) + 1, __ATOMIC_RELAXED);
}
inline void set_batch_word(void* head, uint64_t next, uint32_t count) {
    __atomic_store_n(static_cast<uint64_t*>(head) + 1, next | uint64_t{count} << BATCH_COUNT_SHIFT, __ATOMIC_RELAXED);
}

// Pushes batches already linked to each other, `first` to `last`, in one
// exchange; `last` holds `last_count` objects.
void push_batches(LOCK_FREE_LIST_HEAD* head, void* first, void* last, uint32_t last_count) {
    LOCK_FREE_LIST_HEAD seen = load_head(head);
    for (;;) {
        set_batch_word(last, seen.top, last_count);
        if (compare_exchange_head(head, seen, reinterpret_cast<uint64_t>(first), seen.sequence + 1)) return;
    }
}

// The top batch and its length, or null. The batch word read before the
// exchange is sound when the exchange succeeds: the sequence number shows
// that the batch stayed on top, untouched, in between.
void* pop_batch(LOCK_FREE_LIST_HEAD* head, uint32_t& count) {
    LOCK_FREE_LIST_HEAD seen = load_head(head);
    for (;;) {
        if (seen.top == 0) return nullptr;
        uint64_t word;
        {
            [[maybe_unused]] IGNORED_READS ignored;
            word = batch_word(seen.top);
        }
        if (compare_exchange_head(head, seen, word & BATCH_POINTER_MASK, seen.sequence + 1)) {
            count = static_cast<uint32_t>(word >> BATCH_COUNT_SHIFT);
            return reinterpret_cast<void*>(seen.top);
        }
    }
}

// One object off the batch list; the rest of its batch goes back.
void* pop_one(LOCK_FREE_LIST_HEAD* head) {
    uint32_t count = 0;
    void* first = pop_batch(head, count);
    if (first && count > 1) {
        void* rest = reinterpret_cast<void*>(next_of(reinterpret_cast<uint64_t>(first)));
        push_batches(head, rest, rest, count - 1);
    }
    return first;
}

inline void push_one(LOCK_FREE_LIST_HEAD* head, void* object) {
    set_next(object, 0);
    push_batches(head, object, object, 1);
}

// Every object of the batch list, which is left empty.
template <class VISIT>
void drain_batches(LOCK_FREE_LIST_HEAD* head, VISIT&& visit) {
    uint32_t count = 0;
    while (void* batch = pop_batch(head, count)) {
        for (uint64_t object = reinterpret_cast<uint64_t>(batch); object; object = next_of(object)) {
            visit(reinterpret_cast<void*>(object));
        }
    }
}

// ---- the pool registry --------------------------------------------------

struct POOL_REGISTRY {
    std::recursive_mutex mutex;
    std::vector<MEMORY_POOL*> pools;
    std::vector<SINGLE_THREADED_POOL*> single_threaded_pools;
    // Thread-safe pools by thread-cache index; null where a pool has gone.
    std::vector<MEMORY_POOL*> by_cache_index;
    std::vector<uint32_t> unused_cache_indices;
    uint64_t last_identity = 0;
};

// Kept to the very end of the process: pools destroyed by exit handlers
// still remove themselves.
POOL_REGISTRY& registry() {
    static POOL_REGISTRY* made = new POOL_REGISTRY;
    return *made;
}

template <class POOL>
void register_pool(std::vector<POOL*>& list, POOL* pool) {
    std::lock_guard<std::recursive_mutex> lock(registry().mutex);
    list.push_back(pool);
}

template <class POOL>
void unregister_pool(std::vector<POOL*>& list, POOL* pool) {
    std::lock_guard<std::recursive_mutex> lock(registry().mutex);
    list.erase(std::remove(list.begin(), list.end(), pool), list.end());
}

// ---- shared construction ------------------------------------------------

char* copy_name(const char* name) {
    if (!name) name = "";
    const size_t n = std::strlen(name) + 1;
    char* copy = static_cast<char*>(allocate_memory(n, 0));
    std::memcpy(copy, name, n);
    return copy;
}

uint32_t pooled_object_size(uint32_t requested, uint64_t flags) {
    return static_cast<uint32_t>(round_up_to_allocation_alignment(flags, std::max<uint32_t>(requested, 8)));
}

void apply_configured_page_counts(const char* name, uint32_t& first, uint32_t& later) {
    load_pool_configuration();
    POOL_PAGE_COUNTS counts;
    if (pool_configuration_find_page_counts(name, counts)) {
        first = static_cast<uint32_t>(counts.first);
        later = static_cast<uint32_t>(counts.later);
    }
}

// A page always carries at least one object.
uint32_t usable_page_count(uint32_t count) { return count ? count : 1; }

constexpr uint64_t MINIMUM_PAGE_FLAGS = 8192;  // 16-byte alignment
constexpr uint64_t PAGE_LINK_BYTES = 16;

}  // namespace

// ---- thread caches -------------------------------------------------------

void return_thread_caches();

namespace {

constexpr uint8_t THREAD_CACHE_UNUSED = 0;
constexpr uint8_t THREAD_CACHE_IN_USE = 1;
constexpr uint8_t THREAD_CACHE_RETIRED = 2;  // the thread is ending: no more caching

// Gives the thread's objects back when the thread ends (its thread-local
// destructors run, the main thread's before the static destructors).
struct THREAD_CACHE_RETIREMENT {
    bool armed = false;
    ~THREAD_CACHE_RETIREMENT() {
        if (armed) return_thread_caches();
    }
};
thread_local THREAD_CACHE_RETIREMENT t_retirement;

// Objects a thread keeps: about 16 KiB of each pool, 8 to 256 objects.
uint32_t cache_limit_for(uint32_t stride) {
    const uint32_t by_bytes = stride ? 16384 / stride : 256;
    return std::clamp<uint32_t>(by_bytes, 8, 256);
}

}  // namespace

void return_thread_caches() {
    THREAD_POOL_CACHES& caches = t_pool_caches;
    caches.state = THREAD_CACHE_RETIRED;
    POOL_CACHE_SLOT* slots = caches.slots;
    const uint32_t capacity = caches.capacity;
    caches.slots = nullptr;
    caches.capacity = 0;
    if (!slots) return;
    {
        // Under the registry lock no pool can go away while its objects go
        // back; a slot whose pool has gone holds objects of freed pages.
        std::lock_guard<std::recursive_mutex> lock(registry().mutex);
        const std::vector<MEMORY_POOL*>& pools = registry().by_cache_index;
        for (uint32_t i = 0; i < capacity && i < pools.size(); ++i) {
            POOL_CACHE_SLOT& slot = slots[i];
            MEMORY_POOL* pool = pools[i];
            if (slot.head && pool && pool->cache_identity_ == slot.pool_identity) {
                pool->give_back(&slot, slot.count);
                pool->after_cache_returned();
            }
        }
    }
    std::free(slots);
}

POOL_CACHE_SLOT* MEMORY_POOL::cache_slot() {
    THREAD_POOL_CACHES& caches = t_pool_caches;
    if (cache_index_ < caches.capacity) {
        POOL_CACHE_SLOT* slot = &caches.slots[cache_index_];
        if (slot->pool_identity == cache_identity_) return slot;
    }
    return cache_slot_slow();
}

POOL_CACHE_SLOT* MEMORY_POOL::cache_slot_slow() {
    THREAD_POOL_CACHES& caches = t_pool_caches;
    if (caches.state == THREAD_CACHE_RETIRED) return nullptr;
    if (caches.state == THREAD_CACHE_UNUSED) {
        caches.state = THREAD_CACHE_IN_USE;
        t_retirement.armed = true;
    }
    if (cache_index_ >= caches.capacity) {
        const uint32_t capacity = std::max({cache_index_ + 1, caches.capacity * 2, 32u});
        // Straight from the C heap: a failure only means no cache.
        auto* slots = static_cast<POOL_CACHE_SLOT*>(std::calloc(capacity, sizeof(POOL_CACHE_SLOT)));
        if (!slots) return nullptr;
        if (caches.slots) std::memcpy(slots, caches.slots, caches.capacity * sizeof(POOL_CACHE_SLOT));
        std::free(caches.slots);
        caches.slots = slots;
        caches.capacity = capacity;
    }
    POOL_CACHE_SLOT* slot = &caches.slots[cache_index_];
    // Unused, or left by a destroyed pool whose pages are gone: start empty.
    slot->head = nullptr;
    slot->count = 0;
    slot->pool_identity = cache_identity_;
    return slot;
}

// Moves `count` objects from the top of the slot to the shared list in one
// exchange.
void MEMORY_POOL::give_back(POOL_CACHE_SLOT* slot, uint32_t count) {
    if (count == 0 || !slot->head) return;
    void* first = slot->head;
    void* last = first;
    for (uint32_t i = 1; i < count; ++i) last = *static_cast<void**>(last);
    slot->head = *static_cast<void**>(last);
    slot->count -= count;
    // A thread's whole cache may go back at its end: in batches the list can
    // describe.
    set_next(last, 0);
    while (count > LARGEST_BATCH) {
        void* cut = first;
        for (uint32_t i = 1; i < LARGEST_BATCH; ++i) cut = *static_cast<void**>(cut);
        void* rest = *static_cast<void**>(cut);
        set_next(cut, 0);
        push_batches(&free_list_, first, first, LARGEST_BATCH);
        first = rest;
        count -= LARGEST_BATCH;
    }
    push_batches(&free_list_, first, first, count);
}

// Objects that come back from a cache may be the last ones a releasing pool
// was waiting for.
void MEMORY_POOL::after_cache_returned() {
    if (release_when_empty_ && live_count_.load(std::memory_order_seq_cst) == 0) release_all_pages();
}

// ---- MEMORY_POOL ----------------------------------------------------------

MEMORY_POOL::MEMORY_POOL(const char* name, uint32_t first_page_count, uint32_t object_size, bool zero_fill,
                         bool release_when_empty, uint32_t later_page_count, uint64_t flags)
    : name_(copy_name(name)),
      flags_(std::max(flags, MINIMUM_PAGE_FLAGS)),
      growth_event_(new POOL_GROWTH_EVENT),
      counts_live_(release_when_empty),
      object_size_(pooled_object_size(object_size, flags)),
      first_page_count_(first_page_count),
      later_page_count_(later_page_count),
      zero_fill_(zero_fill),
      release_when_empty_(release_when_empty) {
    apply_configured_page_counts(name_, first_page_count_, later_page_count_);
    cache_limit_ = cache_limit_for(object_stride());
    cache_batch_ = cache_limit_ / 2;
    // The free list's batches keep a second word in every object.
    if (object_stride() < 2 * sizeof(uint64_t)) std::abort();
    POOL_REGISTRY& pools = registry();
    std::lock_guard<std::recursive_mutex> lock(pools.mutex);
    pools.pools.push_back(this);
    cache_identity_ = ++pools.last_identity;
    if (pools.unused_cache_indices.empty()) {
        cache_index_ = static_cast<uint32_t>(pools.by_cache_index.size());
        pools.by_cache_index.push_back(this);
    } else {
        cache_index_ = pools.unused_cache_indices.back();
        pools.unused_cache_indices.pop_back();
        pools.by_cache_index[cache_index_] = this;
    }
    inline_cache_index_ = zero_fill_ || counts_live_ ? UINT32_MAX : cache_index_;
}

MEMORY_POOL::~MEMORY_POOL() {
    {
        // First out of the index, so that no ending thread gives objects back
        // to a pool whose pages are going.
        POOL_REGISTRY& pools = registry();
        std::lock_guard<std::recursive_mutex> lock(pools.mutex);
        pools.by_cache_index[cache_index_] = nullptr;
        pools.unused_cache_indices.push_back(cache_index_);
        pools.pools.erase(std::remove(pools.pools.begin(), pools.pools.end(), this), pools.pools.end());
    }
    drain_batches(&free_list_, [this](void*) { object_count_.fetch_sub(1, std::memory_order_relaxed); });
    while (void* page = pop(&page_list_)) {
        free_memory(page, flags_);
        page_count_.fetch_sub(1, std::memory_order_relaxed);
    }
    delete growth_event_;
    free_memory(name_, 0);
}

uint32_t MEMORY_POOL::object_stride() const {
    return static_cast<uint32_t>(round_up_to_allocation_alignment(flags_, object_size_));
}

void MEMORY_POOL::set_size_class(uint32_t block_size, uint32_t class_size, uint32_t header_size) {
    block_size_ = block_size;
    class_size_ = class_size;
    header_size_ = header_size;
}

void* MEMORY_POOL::allocate_general() {
    // The live count goes up before the list is touched: a release that sees
    // no live object knows that no thread is between reading the list head
    // and taking its object, so it can give the pages back.
    if (counts_live_) live_count_.fetch_add(1, std::memory_order_seq_cst);
    void* object;
    if constexpr (pools_use_system_allocator) {
        object = allocate_memory(object_size_, flags_);
    } else {
        POOL_CACHE_SLOT* slot = cache_slot();
        if (slot && slot->head) {
            object = slot->head;
            slot->head = *static_cast<void**>(object);
            --slot->count;
            __builtin_prefetch(slot->head, 1);
        } else {
            object = refill(slot);
        }
    }
    if (zero_fill_) std::memset(object, 0, object_size_);
    return object;
}

// The cache is empty: one batch from the shared list, or a new page.
void* MEMORY_POOL::refill(POOL_CACHE_SLOT* slot) {
    if (!slot) {
        void* object = pop_one(&free_list_);
        return object ? object : allocate_slow();
    }
    uint32_t taken = 0;
    void* first = pop_batch(&free_list_, taken);
    if (!first) return allocate_slow();
    slot->head = *static_cast<void**>(first);
    slot->count = taken - 1;
    __builtin_prefetch(slot->head, 1);
    return first;
}

void* MEMORY_POOL::allocate_slow() {
    for (;;) {
        uint8_t expected = 0;
        const bool grower = grow_flag_.compare_exchange_strong(expected, 1, std::memory_order_acquire);
        void* object = pop_one(&free_list_);
        if (grower) {
            if (!object) {
                const uint32_t count = page_count_.load(std::memory_order_relaxed) == 0 ? first_page_count_
                                                                                        : later_page_count_;
                object = grow(usable_page_count(count));
            }
            grow_flag_.store(0, std::memory_order_release);
            return object;
        }
        if (object) return object;
        waiter_count_.fetch_add(1, std::memory_order_seq_cst);
        growth_event_->wait_at_most_1ms();
        waiter_count_.fetch_sub(1, std::memory_order_relaxed);
        object = pop_one(&free_list_);
        if (object) return object;
    }
}

void* MEMORY_POOL::grow(uint32_t count) {
    const uint64_t stride = object_stride();
    const uint64_t header = round_up_to_allocation_alignment(flags_, PAGE_LINK_BYTES);
    if (stride != 0 && count > (UINT64_MAX - header) / stride) allocation_failed_exit();
    char* page = static_cast<char*>(allocate_memory(header + count * stride, flags_));
    push(&page_list_, page);
    page_count_.fetch_add(1, std::memory_order_relaxed);

    char* first = page + header;
    if (count > 1) {
        // The second to the last object, in rising address order, become
        // batches of a thread cache's refill, linked to each other and
        // handed to the free list in one exchange.
        const uint32_t batch = std::min(cache_batch_ + 1, LARGEST_BATCH);
        const uint32_t rest = count - 1;
        char* batch_head = first + stride;
        char* last_head = batch_head;
        uint32_t last_count = 0;
        for (uint32_t done = 0; done < rest;) {
            const uint32_t n = std::min(batch, rest - done);
            char* o = batch_head;
            for (uint32_t i = 1; i < n; ++i, o += stride) set_next(o, reinterpret_cast<uint64_t>(o + stride));
            set_next(o, 0);
            done += n;
            char* next_head = o + stride;
            if (done < rest) set_batch_word(batch_head, reinterpret_cast<uint64_t>(next_head), n);
            last_head = batch_head;
            last_count = n;
            batch_head = next_head;
        }
        object_count_.fetch_add(static_cast<int32_t>(rest), std::memory_order_relaxed);
        push_batches(&free_list_, first + stride, last_head, last_count);
        if (waiter_count_.load(std::memory_order_seq_cst) > 0) growth_event_->signal();
    }
    object_count_.fetch_add(1, std::memory_order_relaxed);
    return first;
}

void MEMORY_POOL::free_general(void* object) {
    if (!object) return;
    if constexpr (pools_use_system_allocator) {
        free_memory(object, flags_);
        if (counts_live_) live_count_.fetch_sub(1, std::memory_order_seq_cst);
        return;
    }
    POOL_CACHE_SLOT* slot = cache_slot();
    if (slot) {
        set_next(object, reinterpret_cast<uint64_t>(slot->head));
        slot->head = object;
        if (++slot->count > cache_limit_) give_back(slot, cache_batch_);
    } else {
        push_one(&free_list_, object);
    }
    if (counts_live_ && live_count_.fetch_sub(1, std::memory_order_seq_cst) == 1 && release_when_empty_) {
        // The last live object: what this thread holds goes back first.
        if (slot) give_back(slot, slot->count);
        release_all_pages();
    }
}

void* MEMORY_POOL::allocate_with_header(uint64_t size_index) {
    char* object = static_cast<char*>(allocate());
    if (header_size_ == 0) return object;
    std::memcpy(object, &size_index, sizeof size_index);
    return object + header_size_;
}

void MEMORY_POOL::free_with_header(void* block) {
    if (block) free(static_cast<char*>(block) - header_size_);
}

void MEMORY_POOL::release_all_pages() {
    if constexpr (pools_use_system_allocator) return;  // every object is its own heap block
    uint8_t expected = 0;
    if (!grow_flag_.compare_exchange_strong(expected, 1, std::memory_order_acquire)) return;

    std::vector<void*> objects;
    drain_batches(&free_list_, [&objects](void* o) { objects.push_back(o); });
    object_count_.fetch_sub(static_cast<int32_t>(objects.size()), std::memory_order_seq_cst);
    std::vector<void*> pages;
    while (void* p = pop(&page_list_)) pages.push_back(p);
    page_count_.fetch_sub(static_cast<int32_t>(pages.size()), std::memory_order_seq_cst);

    // Every object carved out is back on the list (none sits in a thread's
    // cache), and no thread is about to take one (see allocate).
    const bool unused = object_count_.load(std::memory_order_seq_cst) == 0 &&
                        page_count_.load(std::memory_order_seq_cst) == 0 &&
                        (!counts_live_ || live_count_.load(std::memory_order_seq_cst) == 0);
    if (unused) {
        for (void* p : pages) free_memory(p, flags_);
    } else {
        // Back in batches of a refill's size.
        const size_t batch = std::min(cache_batch_ + 1, LARGEST_BATCH);
        for (size_t at = 0; at < objects.size(); at += batch) {
            const size_t end = std::min(objects.size(), at + batch);
            for (size_t i = at; i + 1 < end; ++i) set_next(objects[i], reinterpret_cast<uint64_t>(objects[i + 1]));
            set_next(objects[end - 1], 0);
            push_batches(&free_list_, objects[at], objects[at], static_cast<uint32_t>(end - at));
        }
        object_count_.fetch_add(static_cast<int32_t>(objects.size()), std::memory_order_seq_cst);
        for (void* p : pages) push(&page_list_, p);
        page_count_.fetch_add(static_cast<int32_t>(pages.size()), std::memory_order_seq_cst);
    }
    grow_flag_.store(0, std::memory_order_release);
}

// ---- SINGLE_THREADED_POOL -------------------------------------------------

SINGLE_THREADED_POOL::SINGLE_THREADED_POOL(const char* name, uint32_t first_page_count, uint32_t object_size,
                                           bool zero_fill, bool release_when_empty, uint32_t later_page_count,
                                           uint64_t flags)
    : name_(copy_name(name)),
      flags_(flags),
      object_size_(pooled_object_size(object_size, flags)),
      first_page_count_(first_page_count),
      later_page_count_(later_page_count),
      zero_fill_(zero_fill),
      release_when_empty_(release_when_empty) {
    apply_configured_page_counts(name_, first_page_count_, later_page_count_);
    register_pool(registry().single_threaded_pools, this);
}

SINGLE_THREADED_POOL::~SINGLE_THREADED_POOL() {
    release_pages();
    unregister_pool(registry().single_threaded_pools, this);
    free_memory(name_, 0);
}

void SINGLE_THREADED_POOL::set_size_class(uint32_t block_size, uint32_t class_size, uint32_t header_size) {
    block_size_ = block_size;
    class_size_ = class_size;
    header_size_ = header_size;
}

void SINGLE_THREADED_POOL::release_pages() {
    for (void* page : pages_) free_memory(page, flags_);
    pages_.clear();
    pages_.shrink_to_fit();
    free_list_ = nullptr;
    free_count_ = 0;
}

void* SINGLE_THREADED_POOL::allocate() {
    void* object;
    if constexpr (pools_use_system_allocator) {
        object = allocate_memory(object_size_, flags_);
    } else {
        if (!free_list_) {
            const uint32_t count = usable_page_count(pages_.empty() ? first_page_count_ : later_page_count_);
            if (count > UINT64_MAX / object_size_) allocation_failed_exit();
            char* page = static_cast<char*>(allocate_memory(static_cast<uint64_t>(count) * object_size_, flags_));
            pages_.push_back(page);
            for (uint32_t i = count; i-- > 0;) {
                char* o = page + static_cast<uint64_t>(i) * object_size_;
                *reinterpret_cast<void**>(o) = free_list_;
                free_list_ = o;
            }
            free_count_ += static_cast<int32_t>(count);
        }
        object = free_list_;
        free_list_ = *static_cast<void**>(object);
        --free_count_;
    }
    ++live_count_;
    if (zero_fill_) std::memset(object, 0, object_size_);
    return object;
}

void SINGLE_THREADED_POOL::free(void* object) {
    if (!object) return;
    if constexpr (pools_use_system_allocator) {
        free_memory(object, flags_);
        --live_count_;
        return;
    }
    *static_cast<void**>(object) = free_list_;
    free_list_ = object;
    ++free_count_;
    if (--live_count_ == 0 && release_when_empty_) release_pages();
}

void* SINGLE_THREADED_POOL::allocate_with_header(uint64_t size_index) {
    char* object = static_cast<char*>(allocate());
    if (header_size_ == 0) return object;
    std::memcpy(object, &size_index, sizeof size_index);
    return object + header_size_;
}

void SINGLE_THREADED_POOL::free_with_header(void* block) {
    if (block) free(static_cast<char*>(block) - header_size_);
}

void lock_free_list_push(LOCK_FREE_LIST_HEAD* head, void* node) { push(head, node); }
void* lock_free_list_pop(LOCK_FREE_LIST_HEAD* head) { return pop(head); }

}  // namespace vhcore
