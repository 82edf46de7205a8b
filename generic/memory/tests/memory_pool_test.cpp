#include "generic/memory/memory_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "generic/memory/allocation.h"
#include "generic/memory/pool_configuration.h"

namespace vhcore {
namespace {

#define SKIP_WITH_SYSTEM_ALLOCATOR() \
    if (pools_use_system_allocator) GTEST_SKIP() << "every object is its own heap block in this build"

const uint64_t ALIGN_8 = alignment_to_allocation_flags(8);
const uint64_t ALIGN_16 = alignment_to_allocation_flags(16);

TEST(Pools, ObjectSizesAndSpacing) {
    struct CASE {
        uint32_t requested;
        uint64_t flags;
        uint32_t size;
        uint32_t thread_safe_stride;
    };
    const CASE cases[] = {
        {1, 0, 8, 16},
        {8, ALIGN_8, 8, 16},
        {24, ALIGN_16, 32, 32},
        {24, ALIGN_8, 24, 32},                              // kept at 24, placed 32 apart
        {13, alignment_to_allocation_flags(4), 13, 16},     // flags 0: no rounding
        {40, alignment_to_allocation_flags(64), 64, 64},
    };
    for (const CASE& c : cases) {
        MEMORY_POOL pool("SIZE_TEST", 4, c.requested, false, false, 4, c.flags);
        SINGLE_THREADED_POOL single("SIZE_TEST", 4, c.requested, false, false, 4, c.flags);
        EXPECT_EQ(pool.object_size(), c.size) << c.requested;
        EXPECT_EQ(pool.object_stride(), c.thread_safe_stride) << c.requested;
        EXPECT_EQ(single.object_size(), c.size) << c.requested;
        EXPECT_EQ(single.object_stride(), c.size) << c.requested;
    }
}

TEST(Pools, ObjectsComeInRisingOrderAtTheirStride) {
    SKIP_WITH_SYSTEM_ALLOCATOR();
    MEMORY_POOL pool("ORDER_TEST", 8, 24, true, false, 8, ALIGN_8);
    SINGLE_THREADED_POOL single("ORDER_TEST", 8, 24, true, false, 8, ALIGN_8);
    std::vector<char*> a, b;
    for (int i = 0; i < 4; ++i) {
        a.push_back(static_cast<char*>(pool.allocate()));
        b.push_back(static_cast<char*>(single.allocate()));
    }
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(a[i] - a[i - 1], 32);
        EXPECT_EQ(b[i] - b[i - 1], 24);
    }
    for (char* p : a) EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);

    // Zero fill covers the object size: the free-list link is wiped too.
    std::memset(a[3], 0x7F, 24);
    pool.free(a[3]);
    char* again = static_cast<char*>(pool.allocate());
    ASSERT_EQ(again, a[3]);
    for (int i = 0; i < 24; ++i) ASSERT_EQ(again[i], 0) << i;
    for (char* p : a) pool.free(p);
    for (char* p : b) single.free(p);
}

TEST(Pools, FirstAndLaterPageCounts) {
    SKIP_WITH_SYSTEM_ALLOCATOR();
    MEMORY_POOL pool("PAGE_COUNT_TEST", 4, 16, false, false, 2, 0);
    SINGLE_THREADED_POOL single("PAGE_COUNT_TEST", 4, 16, false, false, 2, 0);
    std::vector<void*> a, b;
    const int expected_pages[] = {1, 1, 1, 1, 2, 2, 3};
    for (int expected : expected_pages) {
        a.push_back(pool.allocate());
        b.push_back(single.allocate());
        EXPECT_EQ(pool.page_count(), expected);
        EXPECT_EQ(single.page_count(), expected);
    }
    EXPECT_EQ(pool.object_count(), 8);
    EXPECT_EQ(single.free_count(), 1);
    for (void* p : a) pool.free(p);
    for (void* p : b) single.free(p);
}

TEST(Pools, PageCountZeroStillGivesObjects) {
    MEMORY_POOL pool("ZERO_PAGE_TEST", 0, 16, false, false, 0, 0);
    SINGLE_THREADED_POOL single("ZERO_PAGE_TEST", 0, 16, false, false, 0, 0);
    void* a[2] = {pool.allocate(), pool.allocate()};
    void* b[2] = {single.allocate(), single.allocate()};
    EXPECT_NE(a[0], a[1]);
    EXPECT_NE(b[0], b[1]);
    if (!pools_use_system_allocator) {
        EXPECT_EQ(pool.page_count(), 2);
        EXPECT_EQ(single.page_count(), 2);
    }
    for (void* p : a) pool.free(p);
    for (void* p : b) single.free(p);
}

TEST(Pools, ConfigurationReplacesBothPageCounts) {
    load_pool_configuration();  // the one-time read of the current folder's file, out of the way
    std::istringstream ini("[Simple Pool Allocators]\nCONFIGURED_POOL = 3, 5\nONE_COUNT_POOL = 9\n");
    read_pool_configuration(ini);
    MEMORY_POOL configured("CONFIGURED_POOL", 100, 16, false, false, 100, 0);
    SINGLE_THREADED_POOL one("ONE_COUNT_POOL", 100, 16, false, false, 50, 0);
    MEMORY_POOL other("OTHER_POOL", 100, 16, false, false, 50, 0);
    pool_configuration_reset();

    EXPECT_EQ(configured.first_page_count(), 3u);
    EXPECT_EQ(configured.later_page_count(), 5u);
    EXPECT_EQ(one.first_page_count(), 9u);
    EXPECT_EQ(one.later_page_count(), 9u);
    EXPECT_EQ(other.first_page_count(), 100u);
    EXPECT_EQ(other.later_page_count(), 50u);
}

TEST(Pools, ReleaseWhenEmptyGivesPagesBack) {
    SKIP_WITH_SYSTEM_ALLOCATOR();
    MEMORY_POOL pool("RELEASE_TEST", 4, 16, false, true, 2, 0);
    SINGLE_THREADED_POOL single("RELEASE_TEST", 4, 16, false, true, 2, 0);
    std::vector<void*> a, b;
    for (int i = 0; i < 5; ++i) {
        a.push_back(pool.allocate());
        b.push_back(single.allocate());
    }
    ASSERT_EQ(pool.page_count(), 2);

    // Still one live object: nothing is given back.
    for (int i = 0; i < 4; ++i) {
        pool.free(a[i]);
        single.free(b[i]);
    }
    EXPECT_EQ(pool.page_count(), 2);
    EXPECT_EQ(single.page_count(), 2);
    pool.release_all_pages();
    EXPECT_EQ(pool.page_count(), 2);
    EXPECT_EQ(pool.object_count(), 6);
    EXPECT_EQ(pool.live_count(), 1);

    pool.free(a[4]);
    single.free(b[4]);
    EXPECT_EQ(pool.page_count(), 0);
    EXPECT_EQ(pool.object_count(), 0);
    EXPECT_EQ(single.page_count(), 0);
    EXPECT_EQ(single.free_count(), 0);

    // The next growth is a first page again.
    void* p = pool.allocate();
    void* q = single.allocate();
    EXPECT_EQ(pool.page_count(), 1);
    EXPECT_EQ(pool.object_count(), 4);
    EXPECT_EQ(single.free_count(), 3);
    pool.free(p);
    single.free(q);
}

TEST(Pools, HeaderKeepsTheSizeIndex) {
    MEMORY_POOL pool("HEADER_TEST", 4, 40, false, false, 4, ALIGN_8);
    pool.set_size_class(40, 32, 8);
    void* block = pool.allocate_with_header(29);
    EXPECT_EQ(read_allocation_header(block, 8), 29u);
    pool.free_with_header(block);
    SINGLE_THREADED_POOL single("HEADER_TEST", 4, 40, false, false, 4, ALIGN_8);
    single.set_size_class(40, 32, 8);
    block = single.allocate_with_header(31);
    EXPECT_EQ(read_allocation_header(block, 8), 31u);
    single.free_with_header(block);
    EXPECT_EQ(single.live_count(), 0);
}

// Threads take batches of objects, stamp them, check the stamps survive and
// give them back. Small pages keep several threads growing at once; with
// release-when-empty the pool empties and refills under them.
void hammer(MEMORY_POOL& pool, int threads, int rounds) {
    std::atomic<int> damaged{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            std::vector<uint64_t*> held;
            for (int r = 0; r < rounds; ++r) {
                const int batch = 1 + (r + t) % 7;
                for (int i = 0; i < batch; ++i) {
                    auto* o = static_cast<uint64_t*>(pool.allocate());
                    o[0] = static_cast<uint64_t>(t) << 32 | static_cast<uint64_t>(r * 8 + i);
                    o[1] = ~o[0];
                    held.push_back(o);
                }
                if (r % 3 == 0) std::this_thread::yield();
                for (size_t i = 0; i < held.size(); ++i) {
                    const uint64_t stamp = static_cast<uint64_t>(t) << 32 | static_cast<uint64_t>(r * 8 + i);
                    if (held[i][0] != stamp || held[i][1] != ~stamp) damaged.fetch_add(1);
                    pool.free(held[i]);
                }
                held.clear();
            }
        });
    }
    for (auto& w : workers) w.join();
    EXPECT_EQ(damaged.load(), 0);
}

TEST(Pools, ThreadSafePoolStaysConsistentUnderThreads) {
    MEMORY_POOL pool("THREAD_TEST", 3, 16, false, false, 5, 0);
    hammer(pool, 8, 4000);
    if (pools_use_system_allocator) return;
    // Every object carved out is back on the free list, each exactly once.
    std::set<void*> seen;
    std::vector<void*> all;
    for (int i = 0; i < pool.object_count(); ++i) {
        void* o = pool.allocate();
        EXPECT_TRUE(seen.insert(o).second);
        all.push_back(o);
    }
    const int pages = pool.page_count();
    void* extra = pool.allocate();  // the list is empty now: this grows
    EXPECT_EQ(pool.page_count(), pages + 1);
    EXPECT_EQ(seen.count(extra), 0u);
    pool.free(extra);
    for (void* o : all) pool.free(o);
}

TEST(Pools, ReleasingPoolStaysConsistentUnderThreads) {
    MEMORY_POOL pool("THREAD_RELEASE_TEST", 4, 16, false, true, 4, 0);
    hammer(pool, 8, 4000);
    EXPECT_EQ(pool.live_count(), 0);
    pool.release_all_pages();  // a release skipped while another thread grew
    if (pools_use_system_allocator) return;
    EXPECT_EQ(pool.page_count(), 0);
    EXPECT_EQ(pool.object_count(), 0);
}

}  // namespace
}  // namespace vhcore
