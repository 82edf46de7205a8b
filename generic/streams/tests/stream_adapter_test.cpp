#include <gtest/gtest.h>

#include "generic/streams/buffered_stream.h"
#include "generic/streams/segment_stream.h"
#include "generic/streams/stream.h"
#include "test_streams.h"

namespace vhcore {
namespace {

using testing::BYTES_INPUT_STREAM;
using testing::BYTES_OUTPUT_STREAM;
using testing::iota_bytes;

TEST(StreamAdapter, WithoutWrappedStreamAnswersPlainValues) {
    INPUT_STREAM_ADAPTER in{INPUT_STREAM_REFERENCE()};
    char byte = 0;
    EXPECT_EQ(in.get_size(), -1);
    EXPECT_EQ(in.get_position(), -2);
    EXPECT_EQ(in.seek(0), 1);
    EXPECT_EQ(in.read(&byte, 0), 0);
    EXPECT_EQ(in.status, 0);
    EXPECT_EQ(in.read(&byte, 1), 0);
    EXPECT_EQ(in.status, STREAM_STATUS_SHORT_READ);

    OUTPUT_STREAM_ADAPTER out{OUTPUT_STREAM_REFERENCE()};
    EXPECT_EQ(out.get_size(), -1);
    EXPECT_EQ(out.get_position(), -2);
    EXPECT_EQ(out.get_physical_position(), -2);
    EXPECT_EQ(out.seek(0), 1);
    EXPECT_EQ(out.flush(), 1);
    EXPECT_EQ(out.write(&byte, 1), 0);
    EXPECT_EQ(out.status, STREAM_STATUS_SHORT_WRITE);
}

TEST(StreamAdapter, CopiesLowFlagBitsOnceAndLittleEndianClearsSwapped) {
    EXPECT_EQ(BYTES_INPUT_STREAM({}, 0x113).flags, 0x112u);  // bit 8 clears bit 0

    auto* below = new BYTES_INPUT_STREAM({}, 0x3F);
    INPUT_STREAM_ADAPTER adapter{INPUT_STREAM_REFERENCE(below)};
    EXPECT_EQ(adapter.flags, 0xFu);  // bits 4 and 5 are not handed down
    below->flags = 0;
    EXPECT_EQ(adapter.flags, 0xFu);  // later changes below are not seen
}

TEST(StreamAdapter, ForwardsAndCopiesStatusOfStreamBelow) {
    auto* below = new BYTES_INPUT_STREAM(iota_bytes(4));
    INPUT_STREAM_ADAPTER adapter{INPUT_STREAM_REFERENCE(below)};
    uint8_t bytes[8];
    EXPECT_EQ(adapter.get_size(), 4);
    EXPECT_EQ(adapter.seek(9), 1);
    EXPECT_EQ(adapter.status, 1);
    EXPECT_EQ(adapter.seek(1), 0);
    EXPECT_EQ(adapter.status, 0);
    EXPECT_EQ(adapter.read(bytes, 8), 3);
    EXPECT_EQ(adapter.status, STREAM_STATUS_SHORT_READ);
    EXPECT_EQ(adapter.get_position(), 4);
}

TEST(StreamAdapter, OutputPhysicalPositionFallsBackToPositionBelow) {
    auto* below = new BYTES_OUTPUT_STREAM();
    OUTPUT_STREAM_ADAPTER adapter{OUTPUT_STREAM_REFERENCE(below)};
    adapter.write("abc", 3);
    EXPECT_EQ(adapter.get_physical_position(), 3);
    below->knows_position = false;
    EXPECT_EQ(adapter.get_physical_position(), -2);
}

// A stack dropped from the top finishes each layer before the one below.
TEST(StreamAdapter, DroppingTheTopOfAStackWritesEveryLayerOut) {
    auto* file = new BYTES_OUTPUT_STREAM();
    OUTPUT_STREAM_REFERENCE keep(file);
    {
        OUTPUT_STREAM_REFERENCE segment(new SEGMENT_OUTPUT_STREAM(keep, 0));
        OUTPUT_STREAM_REFERENCE top(new BUFFERED_OUTPUT_STREAM(segment, 4));
        segment.reset();
        EXPECT_EQ(top->write("0123456789", 10), 10);
        EXPECT_EQ(file->data.size(), 8u);  // two full buffers went down
        EXPECT_EQ(keep->get_reference_count(), 2);
    }
    EXPECT_EQ(std::string(file->data.begin(), file->data.end()), "0123456789");
    EXPECT_EQ(keep->get_reference_count(), 1);
}

}  // namespace
}  // namespace vhcore
