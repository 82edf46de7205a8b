#include <gtest/gtest.h>

#include <cstring>

#include "generic/streams/memory_output_stream.h"

namespace vhcore {
namespace {

TEST(MemoryOutputStream, FixedBufferStoresWhatFitsAndSetsSner) {
    MEMORY_OUTPUT_STREAM out(REFERENCE_COUNTER<MEMORY_BUFFER>(FIXED_BLOCK_MEMORY_BUFFER::create(8).get()));
    EXPECT_EQ(out.get_size(), 8);
    EXPECT_EQ(out.write("0123456789", 10), 8);
    EXPECT_EQ(out.status, STREAM_STATUS_SHORT_WRITE);
    EXPECT_EQ(std::memcmp(out.get_memory()->get_data(), "01234567", 8), 0);
    EXPECT_EQ(out.write("x", 1), 0);
}

TEST(MemoryOutputStream, GrowableBufferGrowsInSteps) {
    MEMORY_OUTPUT_STREAM out(REFERENCE_COUNTER<MEMORY_BUFFER>(new DYNAMIC_ALLOCATION_MEMORY_BUFFER(4, 3)));
    EXPECT_EQ(out.write("0123456789", 10), 10);
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(out.get_size(), 10);  // 4 + 2 steps of 3
    EXPECT_EQ(out.write("ab", 2), 2);
    EXPECT_EQ(out.get_size(), 13);
    EXPECT_EQ(out.get_position(), 12);
    EXPECT_EQ(std::memcmp(out.get_memory()->get_data(), "0123456789ab", 12), 0);
}

TEST(MemoryOutputStream, SeekBoundsAndStatus) {
    MEMORY_OUTPUT_STREAM out(REFERENCE_COUNTER<MEMORY_BUFFER>(new ALLOCATED_MEMORY_BUFFER(4)));
    out.write("abcdef", 6);
    ASSERT_EQ(out.status, STREAM_STATUS_SHORT_WRITE);
    EXPECT_EQ(out.seek(5), 1);
    EXPECT_EQ(out.seek(-1), 1);
    EXPECT_EQ(out.status, STREAM_STATUS_SHORT_WRITE);  // refusals leave it
    EXPECT_EQ(out.write("", 0), 0);
    EXPECT_EQ(out.status, STREAM_STATUS_SHORT_WRITE);  // successful writes too
    EXPECT_EQ(out.seek(4), 0);                         // the end is allowed
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(out.seek(1), 0);
    EXPECT_EQ(out.write("X", 1), 1);
    EXPECT_EQ(std::memcmp(out.get_memory()->get_data(), "aXcd", 4), 0);
    EXPECT_EQ(out.flush(), 0);
}

}  // namespace
}  // namespace vhcore
