#include "generic/memory/size_class_allocator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "generic/memory/allocation.h"
#include "generic/memory/pool_configuration.h"
#include "generic/memory/stl_allocator.h"

namespace vhcore {
namespace {

template <class POOL>
std::vector<std::pair<uint32_t, uint32_t>> classes_of(const SIZE_CLASS_ALLOCATOR<POOL>& a) {
    std::vector<std::pair<uint32_t, uint32_t>> out;
    for (const POOL* p : a.pools()) out.emplace_back(p->class_size(), p->first_page_count());
    return out;
}

using CLASSES = std::vector<std::pair<uint32_t, uint32_t>>;

CLASSES with_default_counts(std::vector<uint32_t> sizes, uint32_t header, std::map<uint32_t, uint32_t> given = {}) {
    CLASSES out;
    for (uint32_t s : sizes) {
        out.emplace_back(s, given.count(s) ? given[s] : std::max<uint32_t>(65536 / (s + header), 128));
    }
    return out;
}

TEST(SizeClassAllocator, DefaultClassesOfTheFourAllocators) {
    std::vector<uint64_t> entries;

    MULTI_THREADED_SIZE_CLASS_ALLOCATOR containers("Test Multi", 0, 16);
    set_default_pool_size_classes(entries);
    containers.build_from_entries(entries);
    EXPECT_EQ(classes_of(containers),
              with_default_counts({16, 32, 48, 64, 80, 96, 112, 128, 144, 160, 192, 224, 256, 288, 320, 384, 448, 512,
                                   640, 768, 896, 1024, 1280, 1536, 2048, 2560, 3072, 3584, 4096},
                                  0, {{3072, 64}, {3584, 64}, {4096, 64}}));

    SINGLE_THREADED_SIZE_CLASS_ALLOCATOR single("Test Single", 0, 8);
    set_default_single_threaded_pool_size_classes(entries);
    single.build_from_entries(entries);
    EXPECT_EQ(classes_of(single),
              with_default_counts({8, 16, 24, 32, 40, 48, 56, 64, 72, 80, 96, 112, 128, 144, 160, 192, 224, 256, 288,
                                   320, 384, 448, 512, 640, 768, 896, 1024, 1280, 1536},
                                  0));

    MULTI_THREADED_SIZE_CLASS_ALLOCATOR c("Test C", 8, 16);
    set_default_c_allocator_size_classes(entries);
    c.build_from_entries(entries);
    EXPECT_EQ(classes_of(c), (CLASSES{{8, 256},
                                      {24, 2048},
                                      {40, 512},
                                      {56, 1024},
                                      {72, 512},
                                      {104, 512},
                                      {136, 256},
                                      {184, 256},
                                      {232, 256},
                                      {264, 128},
                                      {328, 195},
                                      {520, 64}}));

    MULTI_THREADED_SIZE_CLASS_ALLOCATOR strings("Test String", 8, 16);
    set_default_string_allocator_size_classes(entries);
    strings.build_from_entries(entries);
    std::vector<uint32_t> sizes;
    for (uint32_t s = 24; s <= 280; s += 16) sizes.push_back(s);
    for (uint32_t s : {312, 344, 376, 408, 440, 472, 504, 536, 600, 664, 728, 792, 920, 1048, 1560, 2072, 2584, 3096})
        sizes.push_back(s);
    std::map<uint32_t, uint32_t> given = {{1560, 32}, {2072, 32}, {2584, 16}, {3096, 16}};
    for (uint32_t s : {376, 408, 440, 472, 504, 536, 600, 664, 728, 792, 920, 1048}) given[s] = 64;
    EXPECT_EQ(classes_of(strings), with_default_counts(sizes, 8, given));
    EXPECT_EQ(strings.pools().size(), 35u);
    for (const MEMORY_POOL* p : strings.pools()) {
        EXPECT_EQ(p->block_size(), p->class_size() + 8);
        EXPECT_STREQ(p->name(), "SMALL_OBJECT_POOL");
    }
}

TEST(SizeClassAllocator, SizesMapToTheSmallestFittingClass) {
    MULTI_THREADED_SIZE_CLASS_ALLOCATOR& containers = init_multi_threaded_stl_allocator_pools();
    struct CASE {
        size_t size;
        uint32_t class_size;  // 0: the heap
    };
    for (const CASE& c : {CASE{0, 16}, CASE{1, 16}, CASE{16, 16}, CASE{17, 32}, CASE{32, 32}, CASE{33, 48},
                          CASE{4096, 4096}, CASE{4097, 0}}) {
        const MEMORY_POOL* pool = containers.pool_for_size(c.size);
        EXPECT_EQ(pool ? pool->class_size() : 0u, c.class_size) << c.size;
        void* block = stl_pool_allocate_multi_threaded(c.size);
        std::memset(block, 0xCD, c.size);
        stl_pool_free_multi_threaded(block, c.size);
    }

    // A string of 3,087 bytes still fits the largest class; one more byte goes
    // to the heap, with the header all the same.
    MULTI_THREADED_SIZE_CLASS_ALLOCATOR& strings = init_string_allocator_pools();
    ASSERT_NE(strings.pool_for_size(3087 + 9), nullptr);
    EXPECT_EQ(strings.pool_for_size(3087 + 9)->class_size(), 3096u);
    EXPECT_EQ(strings.pool_for_size(3088 + 9), nullptr);
    void* heap_block = strings.allocate(3097);
    EXPECT_EQ(read_allocation_header(heap_block, 8), 3097u);
    strings.free(heap_block);
}

TEST(SizeClassAllocator, ConfigurationShapesTheClasses) {
    load_pool_configuration();  // the one-time read of the current folder's file, out of the way
    std::istringstream ini(
        "[Simple Pool Allocators]\nSMALL_OBJECT_POOL = 256\n"
        "[Empty Test Allocator]\n"
        "[Unordered Test Allocator]\n32\n16\n48, 0x40\n");
    read_pool_configuration(ini);
    const std::vector<uint64_t> defaults = {make_size_class_entry(8, 0), make_size_class_entry(24, 0)};

    MULTI_THREADED_SIZE_CLASS_ALLOCATOR empty("Empty Test Allocator", 0, 16);
    empty.build(defaults);  // the section exists: no defaults, no classes
    EXPECT_TRUE(empty.pools().empty());
    EXPECT_EQ(empty.pool_for_size(8), nullptr);
    void* block = empty.allocate(8);
    empty.free(block, 8);

    SINGLE_THREADED_SIZE_CLASS_ALLOCATOR unordered("Unordered Test Allocator", 0, 8);
    unordered.build(defaults);
    MULTI_THREADED_SIZE_CLASS_ALLOCATOR missing("Missing Test Allocator", 0, 16);
    missing.build(defaults);
    pool_configuration_reset();

    // Every size-class pool is a "SMALL_OBJECT_POOL", so one line sizes them all.
    EXPECT_EQ(classes_of(unordered), (CLASSES{{32, 256}, {48, 256}}));
    EXPECT_EQ(classes_of(missing), (CLASSES{{16, 256}, {32, 256}}));
}

TEST(SizeClassAllocator, CAllocatorReallocation) {
    MULTI_THREADED_SIZE_CLASS_ALLOCATOR& c = init_multi_threaded_c_allocator_pools();
    char* block = static_cast<char*>(c_allocator_curl_malloc(20));
    std::memcpy(block, "abcdefghijklmnopqrs", 20);
    EXPECT_EQ(c.pool_for_size(20)->class_size(), 24u);

    EXPECT_EQ(c_allocator_resize(block, 24), block);  // still fits its class
    EXPECT_EQ(read_allocation_header(block, 8), 24u);
    EXPECT_EQ(c_allocator_resize(block, 10), block);  // shrinking keeps the larger size
    EXPECT_EQ(read_allocation_header(block, 8), 24u);

    char* moved = static_cast<char*>(c_allocator_curl_realloc(block, 1000));  // to the heap
    EXPECT_STREQ(moved, "abcdefghijklmnopqrs");
    EXPECT_EQ(read_allocation_header(moved, 8), 1000u);
    char* back = static_cast<char*>(c_allocator_resize(moved, 30));
    EXPECT_STREQ(back, "abcdefghijklmnopqrs");
    EXPECT_EQ(c_allocator_resize(back, 0), nullptr);

    char* fresh = static_cast<char*>(c_allocator_resize(nullptr, 8));
    EXPECT_EQ(read_allocation_header(fresh, 8), 8u);
    c_allocator_free(fresh);
    c_allocator_free(nullptr);
}

TEST(SizeClassAllocator, CAllocatorBlocksOfFourGibibytesGoBackToTheHeap) {
    MULTI_THREADED_SIZE_CLASS_ALLOCATOR& c = init_multi_threaded_c_allocator_pools();
    const uint64_t huge = (uint64_t{1} << 32) + 16;
    void* big = c_allocator_curl_malloc(huge);
    EXPECT_EQ(read_allocation_header(big, 8), huge);
    // With the size cut to 32 bits this free would push the block into the
    // 24-byte class, which would then hand it out.
    c_allocator_free(big);
    EXPECT_EQ(c.pool_for_size(16)->class_size(), 24u);
    void* small = c_allocator_curl_malloc(16);
    EXPECT_NE(small, big);
    c_allocator_free(small);
}

TEST(SizeClassAllocator, DestroyedAllocatorServesFromTheHeap) {
    auto* a = new MULTI_THREADED_SIZE_CLASS_ALLOCATOR("Destroy Test", 8, 16);
    a->build_from_entries({make_size_class_entry(32, 0)});
    void* before = a->allocate(20);
    a->free(before);
    a->destroy();
    EXPECT_FALSE(a->is_ready());
    void* after = a->allocate(20);
    EXPECT_EQ(read_allocation_header(after, 8), 20u);
    a->free(after);
    delete a;
}

struct alignas(64) WIDE {
    char bytes[64];
};

TEST(StlAllocator, ContainersWorkOverThePools) {
    std::vector<int, MULTI_THREADED_STL_ALLOCATOR<int>> numbers;
    for (int i = 0; i < 5000; ++i) numbers.push_back(i);
    long long sum = 0;
    for (int n : numbers) sum += n;
    EXPECT_EQ(sum, 5000LL * 4999 / 2);

    std::map<int, std::string, std::less<>, SINGLE_THREADED_STL_ALLOCATOR<std::pair<const int, std::string>>> names;
    for (int i = 0; i < 300; ++i) names[i] = std::to_string(i);
    EXPECT_EQ(names[299], "299");
    names.clear();

    std::vector<WIDE, SINGLE_THREADED_STL_ALLOCATOR<WIDE>> wide(3);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(wide.data()) % 64, 0u);
}

}  // namespace
}  // namespace vhcore
