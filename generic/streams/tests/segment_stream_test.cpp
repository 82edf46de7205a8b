#include <gtest/gtest.h>

#include "generic/streams/segment_stream.h"
#include "test_streams.h"

namespace vhcore {
namespace {

using testing::BYTES_INPUT_STREAM;
using testing::BYTES_OUTPUT_STREAM;
using testing::iota_bytes;

TEST(SegmentInputStream, WindowBoundsSeeksAndShortRead) {
    SEGMENT_INPUT_STREAM in(INPUT_STREAM_REFERENCE(new BYTES_INPUT_STREAM(iota_bytes(30))), 5, 10);
    EXPECT_EQ(in.get_size(), 10);
    EXPECT_EQ(in.seek(10), 1);  // the end itself is refused
    EXPECT_EQ(in.status, 1);
    EXPECT_EQ(in.seek(-1), 1);
    EXPECT_EQ(in.seek(9), 0);
    EXPECT_EQ(in.status, 0);
    EXPECT_EQ(in.seek(8), 0);
    uint8_t bytes[5] = {};
    EXPECT_EQ(in.read(bytes, 5), 2);
    EXPECT_EQ(in.status, STREAM_STATUS_SHORT_READ);
    EXPECT_EQ(bytes[0], 13);
    EXPECT_EQ(bytes[1], 14);
    EXPECT_EQ(in.get_position(), 10);
}

TEST(SegmentInputStream, OpenLengthRunsToTheEndOfTheStreamBelow) {
    SEGMENT_INPUT_STREAM in(INPUT_STREAM_REFERENCE(new BYTES_INPUT_STREAM(iota_bytes(12))), 8, -1);
    EXPECT_EQ(in.get_size(), 4);
    uint8_t bytes[6] = {};
    EXPECT_EQ(in.read(bytes, 6), 4);
    EXPECT_EQ(bytes[0], 8);
    EXPECT_EQ(in.status, STREAM_STATUS_SHORT_READ);
}

TEST(SegmentInputStream, TwoWindowsShareOneStream) {
    INPUT_STREAM_REFERENCE shared(new BYTES_INPUT_STREAM(iota_bytes(40)));
    SEGMENT_INPUT_STREAM first(shared, 0, 20);
    SEGMENT_INPUT_STREAM second(shared, 20, 20);
    uint8_t a[3], b[3];
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(first.read(a, 3), 3);
        ASSERT_EQ(second.read(b, 3), 3);
        EXPECT_EQ(a[0], 3 * round);
        EXPECT_EQ(b[0], 20 + 3 * round);
    }
    shared->seek(39);  // another user moves the stream
    ASSERT_EQ(first.read(a, 1), 1);
    EXPECT_EQ(a[0], 9);
}

// When the stream below stands elsewhere and cannot be moved back, nothing
// is read from the wrong place.
TEST(SegmentInputStream, FailedRepositioningReadsNothing) {
    auto* below = new BYTES_INPUT_STREAM(iota_bytes(20));
    SEGMENT_INPUT_STREAM in(INPUT_STREAM_REFERENCE(below), 10, 5);
    below->refuse_seeks = true;
    uint8_t bytes[2] = {0xEE, 0xEE};
    EXPECT_EQ(in.read(bytes, 2), 0);
    EXPECT_EQ(in.status, 1);
    EXPECT_EQ(bytes[0], 0xEE);
    EXPECT_EQ(below->reads, 0);
}

// A stream that cannot tell its position is read where it stands.
TEST(SegmentInputStream, UnknownPositionBelowReadsOnSequentially) {
    auto* below = new BYTES_INPUT_STREAM(iota_bytes(20));
    below->knows_position = false;
    below->position = 4;
    SEGMENT_INPUT_STREAM in(INPUT_STREAM_REFERENCE(below), 4, 6);
    uint8_t bytes[8] = {};
    EXPECT_EQ(in.read(bytes, 8), 6);
    EXPECT_EQ(bytes[0], 4);
    EXPECT_EQ(bytes[5], 9);
    EXPECT_EQ(below->seeks, 0);
}

TEST(SegmentOutputStream, PositionsCountFromTheOrigin) {
    auto* below = new BYTES_OUTPUT_STREAM();
    OUTPUT_STREAM_REFERENCE keep(below);
    keep->write("HEADER", 6);
    SEGMENT_OUTPUT_STREAM out(keep, 6);
    EXPECT_EQ(out.get_position(), 0);
    EXPECT_EQ(out.write("abc", 3), 3);
    EXPECT_EQ(out.get_position(), 3);
    EXPECT_EQ(out.get_size(), 3);

    below->seek(0);  // moved by someone else: the next write goes back
    EXPECT_EQ(out.write("d", 1), 1);
    EXPECT_EQ(std::string(below->data.begin(), below->data.end()), "HEADERabcd");

    EXPECT_EQ(out.seek(1), 0);
    EXPECT_EQ(out.write("B", 1), 1);
    EXPECT_EQ(out.seek(-6), 1);  // never into the bytes before the origin
    EXPECT_EQ(std::string(below->data.begin(), below->data.end()), "HEADERaBcd");
}

TEST(SegmentOutputStream, FailedRepositioningWritesNothing) {
    auto* below = new BYTES_OUTPUT_STREAM();
    OUTPUT_STREAM_REFERENCE keep(below);
    SEGMENT_OUTPUT_STREAM out(keep, 0);
    out.write("ab", 2);
    below->position = 0;
    below->refuse_seeks = true;
    EXPECT_EQ(out.write("cd", 2), 0);
    EXPECT_EQ(out.status, 1);
    EXPECT_EQ(below->writes, 1);
}

}  // namespace
}  // namespace vhcore
