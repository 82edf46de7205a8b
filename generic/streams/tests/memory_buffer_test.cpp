#include <gtest/gtest.h>

#include <cstring>

#include "generic/streams/memory_buffer.h"
#include "generic/memory/allocation.h"

namespace vhcore {
namespace {

TEST(MemoryBuffer, FixedBlocksCannotGrowAndAreReusedBySize) {
    const void* first_block = nullptr;
    {
        auto buffer = FIXED_BLOCK_MEMORY_BUFFER::create(777);
        EXPECT_EQ(buffer->get_size(), 777);
        EXPECT_FALSE(buffer->can_grow());
        int32_t status = 0;
        buffer->grow(status, 1000);
        EXPECT_EQ(status, 1);
        EXPECT_EQ(buffer->get_size(), 777);
        first_block = buffer->get_data();
    }
    auto other_size = FIXED_BLOCK_MEMORY_BUFFER::create(778);
    auto same_size = FIXED_BLOCK_MEMORY_BUFFER::create(777);
    if (!pools_use_system_allocator) {
        EXPECT_EQ(same_size->get_data(), first_block);
        EXPECT_NE(other_size->get_data(), first_block);
    }
}

TEST(MemoryBuffer, DynamicBufferGrowsInStepsKeepingItsContent) {
    DYNAMIC_ALLOCATION_MEMORY_BUFFER buffer(256, 100);
    EXPECT_TRUE(buffer.can_grow());
    std::memcpy(buffer.get_writable_data(), "content", 7);
    int32_t status = 1;
    buffer.grow(status, 300);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(buffer.get_size(), 356);
    EXPECT_EQ(std::memcmp(buffer.get_data(), "content", 7), 0);
    buffer.grow(status, 100);  // already large enough
    EXPECT_EQ(status, 0);
    EXPECT_EQ(buffer.get_size(), 356);
    buffer.grow(status, 456);  // exactly one step
    EXPECT_EQ(buffer.get_size(), 456);

    DYNAMIC_ALLOCATION_MEMORY_BUFFER no_step(0, 0);
    no_step.grow(status, 10);
    EXPECT_EQ(no_step.get_size(), 10);
}

TEST(MemoryBuffer, ReleasedDataLeavesAnEmptyBuffer) {
    REFERENCE_COUNTER<MEMORY_BUFFER> buffer(new ALLOCATED_MEMORY_BUFFER(16));
    buffer->release_data();
    EXPECT_EQ(buffer->get_size(), 0);
    EXPECT_EQ(buffer->get_data(), nullptr);
    RELEASED_REFERENCE_COUNTED_TRAITS::release(buffer.detach());
}

}  // namespace
}  // namespace vhcore
