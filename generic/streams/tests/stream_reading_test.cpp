#include <gtest/gtest.h>

#include "generic/streams/buffered_stream.h"
#include "generic/streams/stream_reading.h"
#include "test_streams.h"

namespace vhcore {
namespace {

using testing::BYTES_INPUT_STREAM;
using testing::iota_bytes;

TEST(StreamReading, RemainingSizeNeedsSizeAndPosition) {
    auto* below = new BYTES_INPUT_STREAM(iota_bytes(10));
    BUFFERED_INPUT_STREAM in(INPUT_STREAM_REFERENCE(below), 4);
    uint8_t b[3];
    in.read(b, 3);
    EXPECT_EQ(get_remaining_size(in), 7);
    below->knows_size = false;
    EXPECT_EQ(get_remaining_size(in), -1);
}

// A length read from a stream, claiming far more than the stream holds,
// must not reserve that much memory.
TEST(StreamReading, ClaimedLengthBeyondKnownDataIsRefusedWithoutReading) {
    auto* below = new BYTES_INPUT_STREAM(iota_bytes(10));
    INPUT_STREAM_REFERENCE in(below);
    std::string out = "old";
    EXPECT_FALSE(read_sized_bytes(*in, int64_t{1} << 31, out));
    EXPECT_EQ(in->status, STREAM_STATUS_SHORT_READ);
    EXPECT_TRUE(out.empty());
    EXPECT_LT(out.capacity(), 1024u);
    EXPECT_EQ(below->reads, 0);

    STRING text("old");
    EXPECT_FALSE(read_sized_string(*in, 11, text));
    EXPECT_TRUE(text.is_empty());
}

TEST(StreamReading, UnknownSizeReadsInBoundedChunks) {
    auto* below = new BYTES_INPUT_STREAM(iota_bytes(10));
    below->knows_size = false;
    INPUT_STREAM_REFERENCE in(below);
    std::string out;
    EXPECT_FALSE(read_sized_bytes(*in, int64_t{1} << 31, out));
    EXPECT_EQ(in->status, STREAM_STATUS_SHORT_READ);
    EXPECT_EQ(out.size(), 10u);
    EXPECT_LE(out.capacity(), static_cast<size_t>(4 * STREAM_READ_CHUNK_SIZE));

    STRING text;
    EXPECT_FALSE(read_sized_string(*in, int64_t{1} << 40, text));
    EXPECT_EQ(in->status, 1);  // beyond any STRING
}

TEST(StreamReading, ExactLengthsRead) {
    for (bool knows_size : {true, false}) {
        std::vector<uint8_t> bytes = {'h', 'e', 'l', 'l', 'o', '!'};
        auto* below = new BYTES_INPUT_STREAM(bytes);
        below->knows_size = knows_size;
        INPUT_STREAM_REFERENCE in(below);
        STRING text;
        EXPECT_TRUE(read_sized_string(*in, 5, text)) << knows_size;
        EXPECT_EQ(text, "hello");
        std::string rest;
        EXPECT_TRUE(read_sized_bytes(*in, 1, rest));
        EXPECT_EQ(rest, "!");
        EXPECT_TRUE(read_sized_string(*in, 0, text));
        EXPECT_TRUE(text.is_empty());
        EXPECT_EQ(in->status, 0);
        EXPECT_FALSE(read_sized_bytes(*in, -1, rest));
        EXPECT_EQ(in->status, 1);
    }
}

}  // namespace
}  // namespace vhcore
