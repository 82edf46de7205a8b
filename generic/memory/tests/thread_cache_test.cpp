// Per-thread caches of MEMORY_POOL: objects move between a thread's cache and
// the shared list in batches, come back when the thread ends, and the live
// count and page release of a releasing pool stay right across threads.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "generic/memory/allocation.h"
#include "generic/memory/memory_pool.h"

namespace vhcore {
namespace {

#define SKIP_WITH_SYSTEM_ALLOCATOR() \
    if (pools_use_system_allocator) GTEST_SKIP() << "every object is its own heap block in this build"

// Takes every object the shared list holds and checks that they are distinct
// and that the next allocation has to grow the pool; gives them all back.
void expect_every_object_on_the_shared_list(MEMORY_POOL& pool) {
    std::set<void*> seen;
    std::vector<void*> all;
    const int objects = pool.object_count();
    const int pages = pool.page_count();
    for (int i = 0; i < objects; ++i) {
        void* o = pool.allocate();
        EXPECT_TRUE(seen.insert(o).second);
        all.push_back(o);
    }
    EXPECT_EQ(pool.page_count(), pages) << "the objects of ended threads were lost";
    void* extra = pool.allocate();
    EXPECT_EQ(pool.page_count(), pages + 1);
    pool.free(extra);
    for (void* o : all) pool.free(o);
}

TEST(PoolThreadCache, EndingThreadGivesItsObjectsBack) {
    SKIP_WITH_SYSTEM_ALLOCATOR();
    MEMORY_POOL pool("CACHE_END_TEST", 1000, 24, false, false, 1000, 0);
    std::thread([&] {
        std::vector<void*> held;
        for (int i = 0; i < 300; ++i) held.push_back(pool.allocate());
        for (void* o : held) pool.free(o);  // beyond the cache's limit: some go back in batches
    }).join();
    EXPECT_EQ(pool.page_count(), 1);
    EXPECT_EQ(pool.object_count(), 1000);
    expect_every_object_on_the_shared_list(pool);
}

// A pool destroyed while another thread still caches its objects: a new pool
// may take the same cache index, and that thread must not hand out the old
// pool's objects (their page is gone) nor give them back to anyone.
TEST(PoolThreadCache, ObjectsOfADestroyedPoolAreNeverHandedOut) {
    SKIP_WITH_SYSTEM_ALLOCATOR();
    std::mutex mutex;
    std::condition_variable changed;
    int step = 0;
    auto wait_for = [&](int wanted) {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return step == wanted; });
    };
    auto go_to = [&](int next) {
        std::lock_guard<std::mutex> lock(mutex);
        step = next;
        changed.notify_all();
    };

    auto* old_pool = new MEMORY_POOL("CACHE_OLD_POOL", 16, 24, false, false, 16, 0);
    MEMORY_POOL* new_pool = nullptr;
    std::thread worker([&] {
        void* o = old_pool->allocate();
        old_pool->free(o);  // cached on this thread
        go_to(1);
        wait_for(2);
        void* fresh = new_pool->allocate();
        EXPECT_EQ(new_pool->page_count(), 1) << "an object of the destroyed pool came back";
        new_pool->free(fresh);
    });
    wait_for(1);
    delete old_pool;
    new_pool = new MEMORY_POOL("CACHE_NEW_POOL", 16, 24, false, false, 16, 0);
    go_to(2);
    worker.join();
    EXPECT_EQ(new_pool->object_count(), 16);
    delete new_pool;
}

// Producers allocate and hand every object to a consumer thread that frees it
// (so frees land in another thread's cache and go back in batches); every
// thread ends with objects in its cache. Afterwards nothing is live and the
// releasing pool has given back every page.
void hand_objects_across_threads(MEMORY_POOL& pool, int producers, int per_producer) {
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<uint64_t*> queue;
    int finished = 0;
    std::atomic<int> damaged{0};

    std::thread consumer([&] {
        std::vector<uint64_t*> kept;  // freed at the end: the pool stays in use meanwhile
        for (;;) {
            std::unique_lock<std::mutex> lock(mutex);
            ready.wait(lock, [&] { return !queue.empty() || finished == producers; });
            if (queue.empty()) break;
            uint64_t* o = queue.front();
            queue.pop_front();
            lock.unlock();
            if (o[1] != ~o[0]) damaged.fetch_add(1);
            if (o[0] % 5 == 0) {
                kept.push_back(o);
            } else {
                pool.free(o);
            }
        }
        for (uint64_t* o : kept) pool.free(o);
    });
    std::vector<std::thread> threads;
    for (int t = 0; t < producers; ++t) {
        threads.emplace_back([&, t] {
            std::vector<void*> own;  // allocated and freed here: stays cached when the thread ends
            for (int i = 0; i < per_producer; ++i) {
                auto* o = static_cast<uint64_t*>(pool.allocate());
                o[0] = static_cast<uint64_t>(t) * 1000003u + static_cast<uint64_t>(i);
                o[1] = ~o[0];
                if (i % 7 == 0) {
                    own.push_back(o);
                    if (own.size() > 40) {
                        for (void* p : own) pool.free(p);
                        own.clear();
                    }
                    continue;
                }
                std::lock_guard<std::mutex> lock(mutex);
                queue.push_back(o);
                ready.notify_one();
            }
            for (void* p : own) pool.free(p);
            std::lock_guard<std::mutex> lock(mutex);
            ++finished;
            ready.notify_one();
        });
    }
    for (auto& t : threads) t.join();
    consumer.join();
    EXPECT_EQ(damaged.load(), 0);
}

TEST(PoolThreadCache, LiveCountAndPageReleaseSurviveObjectsFreedOnOtherThreads) {
    MEMORY_POOL pool("CACHE_RELEASE_TEST", 64, 16, false, true, 64, 0);
    hand_objects_across_threads(pool, 6, 3000);
    EXPECT_EQ(pool.live_count(), 0);
    if (pools_use_system_allocator) return;
    // The last thread to end gave the last cached objects back: the pool is empty.
    EXPECT_EQ(pool.page_count(), 0);
    EXPECT_EQ(pool.object_count(), 0);
    void* again = pool.allocate();
    EXPECT_EQ(pool.page_count(), 1);
    pool.free(again);
    EXPECT_EQ(pool.page_count(), 0);
}

TEST(PoolThreadCache, NoObjectIsLostOrDoubledAcrossThreads) {
    MEMORY_POOL pool("CACHE_HANDOVER_TEST", 50, 16, false, false, 30, 0);
    hand_objects_across_threads(pool, 6, 3000);
    if (pools_use_system_allocator) return;
    expect_every_object_on_the_shared_list(pool);
}

// Growth still goes through the heap's retry loop: a shortage reaches the
// installed handler and, without one, ends the process with 'omem'.
class COUNTING_HANDLER : public MEMORY_HANDLER {
public:
    void handle_low_memory(size_t, uint32_t) override { ++calls; }
    int calls = 0;
};

TEST(PoolThreadCache, GrowingInAShortageReachesTheMemoryHandler) {
    SKIP_WITH_SYSTEM_ALLOCATOR();
    MEMORY_POOL pool("CACHE_SHORTAGE_TEST", 8, 24, false, false, 8, 0);
    COUNTING_HANDLER handler;
    MEMORY_HANDLER* previous = install_memory_handler(&handler);
    inject_allocation_failures(2);
    void* o = pool.allocate();
    inject_allocation_failures(0);
    install_memory_handler(previous);
    EXPECT_EQ(handler.calls, 2);
    EXPECT_EQ(pool.page_count(), 1);
    pool.free(o);
}

TEST(PoolThreadCacheDeathTest, GrowingWithoutHandlerEndsWithOmem) {
    SKIP_WITH_SYSTEM_ALLOCATOR();
    EXPECT_EXIT(
        {
            MEMORY_POOL pool("CACHE_OMEM_TEST", 8, 24, false, false, 8, 0);
            install_memory_handler(nullptr);
            inject_allocation_failures(1);
            pool.allocate();
        },
        ::testing::ExitedWithCode(109), "a memory allocation has failed");
}

}  // namespace
}  // namespace vhcore
