#include "generic/memory/allocation.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace vhcore {
namespace {

TEST(AllocationFlags, AlignmentWords) {
    struct CASE {
        uint64_t alignment;
        uint64_t flags;
    };
    const CASE cases[] = {{8, 4096},   {16, 8192}, {32, 16384}, {16384, 8388608},
                          {0, 0},      {2, 0},     {4, 0},      {24, 0},
                          {32768, 0}};
    for (const CASE& c : cases) {
        EXPECT_EQ(alignment_to_allocation_flags(c.alignment), c.flags) << c.alignment;
        if (c.flags) {
            EXPECT_EQ(allocation_alignment(c.flags), c.alignment);
        }
    }
    EXPECT_EQ(round_up_to_allocation_alignment(0, 13), 13u);
    EXPECT_EQ(round_up_to_allocation_alignment(8192, 24), 32u);
    EXPECT_EQ(round_up_to_allocation_alignment(8192 | ALLOCATION_ZERO_FILL, 32), 32u);
    EXPECT_FALSE(uses_aligned_heap(8192));
    EXPECT_TRUE(uses_aligned_heap(0x3000));
    EXPECT_TRUE(uses_aligned_heap(alignment_to_allocation_flags(64)));
}

TEST(HeapFunctions, AlignmentZeroFillAndResizing) {
    const uint64_t flags = alignment_to_allocation_flags(64) | ALLOCATION_ZERO_FILL;
    auto* block = static_cast<unsigned char*>(allocate_memory(1000, flags));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 64, 0u);
    EXPECT_EQ(std::count(block, block + 1000, 0), 1000);
    std::memset(block, 0x5A, 1000);
    block = static_cast<unsigned char*>(reallocate_memory_with_flags(block, 5000, flags));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 64, 0u);
    EXPECT_EQ(std::count(block, block + 1000, 0x5A), 1000);  // resized blocks keep their bytes
    EXPECT_EQ(reallocate_memory_with_flags(block, 0, flags), nullptr);

    // A block that the resize allocates afresh is zeroed.
    auto* fresh = static_cast<unsigned char*>(reallocate_memory_with_flags(nullptr, 300, ALLOCATION_ZERO_FILL));
    EXPECT_EQ(std::count(fresh, fresh + 300, 0), 300);
    fresh = static_cast<unsigned char*>(reallocate_memory(fresh, 600));
    EXPECT_EQ(std::count(fresh, fresh + 300, 0), 300);
    EXPECT_EQ(reallocate_memory(fresh, 0), nullptr);

    void* aligned = allocate_aligned_memory(100, 256, 1);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(aligned) % 256, 0u);
    EXPECT_EQ(static_cast<unsigned char*>(aligned)[99], 0);
    free_aligned_memory(aligned);
    EXPECT_GT(total_physical_memory_mb(), 0u);
}

TEST(HeapFunctions, HeaderKeepsTheFullSize) {
    void* plain = allocate_heap_block(40, 4096, 0);
    free_heap_block(plain, 4096, 0);

    void* small = allocate_heap_block(40, 4096, 8);
    EXPECT_EQ(read_allocation_header(small, 8), 40u);
    free_heap_block(small, 4096, 8);

    // 4 GiB and more: a 32-bit header would read 16 here. Only the header
    // page is touched.
    const uint64_t huge = (uint64_t{1} << 32) + 16;
    void* big = allocate_heap_block(huge, 4096, 8);
    EXPECT_EQ(read_allocation_header(big, 8), huge);
    free_heap_block(big, 4096, 8);
}

// Records its calls without allocating (an allocation would itself count as
// a successful operator new); frees nothing.
class COUNTING_HANDLER : public MEMORY_HANDLER {
public:
    void handle_low_memory(size_t size, uint32_t attempt) override {
        if (calls < 64) {
            sizes[calls] = size;
            attempts[calls] = attempt;
        }
        ++calls;
    }
    std::vector<uint32_t> attempt_list() const { return {attempts, attempts + std::min(calls, 64)}; }
    int calls = 0;
    size_t sizes[64] = {};
    uint32_t attempts[64] = {};
};

TEST(RetryLoop, HandlerIsCalledBetweenAttempts) {
    COUNTING_HANDLER handler;
    MEMORY_HANDLER* previous = install_memory_handler(&handler);
    inject_allocation_failures(3);
    void* block = allocate_memory(777, 0);
    inject_allocation_failures(0);
    install_memory_handler(previous);

    ASSERT_NE(block, nullptr);
    free_memory(block, 0);
    EXPECT_EQ(handler.attempt_list(), (std::vector<uint32_t>{1, 2, 3}));
    EXPECT_EQ(handler.sizes[2], 777u);
}

TEST(RetryLoopDeathTest, NoHandlerExitsWithOmem) {
    EXPECT_EXIT(
        {
            install_memory_handler(nullptr);
            inject_allocation_failures(1);
            allocate_memory(64, 0);
        },
        ::testing::ExitedWithCode(109), "a memory allocation has failed");
}

// Says which attempt it was, so the output shows where the loop stopped.
class ANNOUNCING_HANDLER : public MEMORY_HANDLER {
public:
    void handle_low_memory(size_t, uint32_t attempt) override {
        char text[32];
        const int n = std::snprintf(text, sizeof text, "handler call %u\n", attempt);
        ssize_t ignored = write(STDERR_FILENO, text, static_cast<size_t>(n));
        (void)ignored;
    }
};

TEST(RetryLoopDeathTest, StopsAfterThirtyTwoAttempts) {
    EXPECT_EXIT(
        {
            static ANNOUNCING_HANDLER handler;
            install_memory_handler(&handler);
            inject_allocation_failures(1000);
            allocate_memory(64, 0);
        },
        ::testing::ExitedWithCode(109), "handler call 31\na memory allocation has failed");
}

TEST(NewHandlerDeathTest, ThirtySecondCallInARowExits) {
    EXPECT_EXIT(
        {
            static COUNTING_HANDLER handler;
            install_memory_handler(&handler);
            for (int i = 0; i < 32; ++i) memory_handler_new_handler();
        },
        ::testing::ExitedWithCode(109), "a memory allocation has failed");
}

TEST(NewHandlerDeathTest, SuccessfulNewStartsTheCountAgain) {
    if (pools_use_system_allocator) GTEST_SKIP() << "operator new belongs to the sanitizer here";
    EXPECT_EXIT(
        {
            static COUNTING_HANDLER handler;
            install_memory_handler(&handler);
            for (int i = 0; i < 31; ++i) memory_handler_new_handler();
            int* volatile retried = new int(1);  // the retried operator new succeeds
            delete retried;
            for (int i = 0; i < 31; ++i) memory_handler_new_handler();
            std::_Exit(handler.calls == 62 && handler.attempts[31] == 1 && handler.attempts[61] == 31 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace vhcore
