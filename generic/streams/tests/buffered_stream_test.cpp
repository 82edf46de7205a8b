#include <gtest/gtest.h>

#include <string>

#include "generic/streams/buffered_stream.h"
#include "test_streams.h"

namespace vhcore {
namespace {

using testing::BYTES_INPUT_STREAM;
using testing::BYTES_OUTPUT_STREAM;
using testing::iota_bytes;

TEST(BufferedInputStream, ShortReadAtEndOfTenBytes) {
    BUFFERED_INPUT_STREAM in(INPUT_STREAM_REFERENCE(new BYTES_INPUT_STREAM(iota_bytes(10))), 65536);
    uint8_t bytes[4];
    EXPECT_EQ(in.read(bytes, 4), 4);
    EXPECT_EQ(in.status, 0);
    EXPECT_EQ(in.read(bytes, 4), 4);
    EXPECT_EQ(in.status, 0);
    EXPECT_EQ(bytes[3], 7);
    EXPECT_EQ(in.read(bytes, 4), 2);
    EXPECT_EQ(in.status, STREAM_STATUS_SHORT_READ);
    EXPECT_EQ(bytes[1], 9);
    EXPECT_EQ(in.get_position(), 10);
}

TEST(BufferedInputStream, ReadsLongerThanTheBufferAcrossRefills) {
    auto* below = new BYTES_INPUT_STREAM(iota_bytes(100));
    BUFFERED_INPUT_STREAM in(INPUT_STREAM_REFERENCE(below), 7);
    std::vector<uint8_t> out(100);
    EXPECT_EQ(in.read(out.data(), 3), 3);
    EXPECT_EQ(in.get_position(), 3);
    EXPECT_EQ(in.read(out.data() + 3, 97), 97);
    EXPECT_EQ(in.status, 0);
    EXPECT_EQ(out, iota_bytes(100));
}

TEST(BufferedInputStream, SeekInsideTheBufferLeavesTheStreamBelowAlone) {
    auto* below = new BYTES_INPUT_STREAM(iota_bytes(100));
    BUFFERED_INPUT_STREAM in(INPUT_STREAM_REFERENCE(below), 16);
    uint8_t bytes[10];
    in.read(bytes, 10);  // buffer holds [0, 16)
    EXPECT_EQ(in.seek(2), 0);
    EXPECT_EQ(in.seek(15), 0);
    EXPECT_EQ(below->seeks, 0);
    EXPECT_EQ(in.get_position(), 15);
    EXPECT_EQ(in.read(bytes, 2), 2);
    EXPECT_EQ(bytes[0], 15);
    EXPECT_EQ(bytes[1], 16);

    // Outside the held bytes: the stream below seeks and the buffer empties.
    EXPECT_EQ(in.seek(50), 0);
    EXPECT_EQ(below->seeks, 1);
    EXPECT_EQ(in.get_position(), 50);
    EXPECT_EQ(in.read(bytes, 1), 1);
    EXPECT_EQ(bytes[0], 50);

    EXPECT_EQ(in.seek(500), 1);  // refused below: result and status
    EXPECT_EQ(in.status, 1);
}

TEST(BufferedInputStream, RefusesEverySeekWhenPositionBelowIsUnknown) {
    auto* below = new BYTES_INPUT_STREAM(iota_bytes(10));
    below->knows_position = false;
    BUFFERED_INPUT_STREAM in(INPUT_STREAM_REFERENCE(below), 4);
    uint8_t bytes[2];
    in.read(bytes, 2);
    EXPECT_EQ(in.get_position(), -2);
    EXPECT_EQ(in.seek(0), 1);
    EXPECT_EQ(in.seek(1), 1);
    EXPECT_EQ(below->seeks, 0);
}

TEST(BufferedOutputStream, SizeCountsPendingBytesBeforeAnyReachTheFile) {
    auto* file = new BYTES_OUTPUT_STREAM();
    {
        BUFFERED_OUTPUT_STREAM out(OUTPUT_STREAM_REFERENCE(file), 32768);
        file->add_reference();
        EXPECT_EQ(out.write("hello", 5), 5);
        EXPECT_EQ(file->data.size(), 0u);
        EXPECT_EQ(out.get_size(), 5);
        EXPECT_EQ(out.get_position(), 5);
    }
    // The destructor wrote the bytes out without flushing the file.
    EXPECT_EQ(std::string(file->data.begin(), file->data.end()), "hello");
    EXPECT_EQ(file->flushes, 0);
    file->release_reference();
}

TEST(BufferedOutputStream, FlushAndSeekWriteOutFirst) {
    auto* file = new BYTES_OUTPUT_STREAM();
    BUFFERED_OUTPUT_STREAM out(OUTPUT_STREAM_REFERENCE(file), 8);
    out.write("abcdef", 6);
    EXPECT_EQ(out.flush(), 0);
    EXPECT_EQ(file->flushes, 1);
    EXPECT_EQ(file->data.size(), 6u);
    out.write("XY", 2);
    EXPECT_EQ(out.seek(1), 0);
    EXPECT_EQ(out.write("Z", 1), 1);
    out.flush();
    EXPECT_EQ(std::string(file->data.begin(), file->data.end()), "aZcdefXY");
}

// A stream below that takes fewer bytes: 'sner' as soon as a full buffer
// cannot go down, and the bytes it did take are never written twice.
TEST(BufferedOutputStream, ShortWriteBelowStopsWithSnerAndNeverDuplicates) {
    auto* file = new BYTES_OUTPUT_STREAM();
    file->accept_per_call = 3;
    OUTPUT_STREAM_REFERENCE keep(file);
    {
        BUFFERED_OUTPUT_STREAM out(keep, 4);
        EXPECT_EQ(out.write("0123", 4), 4);  // fits: nothing goes down yet
        EXPECT_EQ(out.status, 0);
        EXPECT_EQ(out.write("4567", 4), 0);  // full buffer, 3 of 4 go down
        EXPECT_EQ(out.status, STREAM_STATUS_SHORT_WRITE);
        EXPECT_EQ(out.get_pending(), 1);
        EXPECT_EQ(out.flush(), 0);  // the last pending byte goes down
        EXPECT_EQ(out.get_pending(), 0);
        EXPECT_EQ(out.write("45", 2), 2);
    }
    EXPECT_EQ(std::string(file->data.begin(), file->data.end()), "012345");
}

TEST(BufferedOutputStream, WithoutStreamBelowFailsOnceTheBufferIsFull) {
    BUFFERED_OUTPUT_STREAM out(OUTPUT_STREAM_REFERENCE(), 4);
    EXPECT_EQ(out.write("0123", 4), 4);
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(out.write("4", 1), 0);
    EXPECT_EQ(out.status, STREAM_STATUS_SHORT_WRITE);
    EXPECT_EQ(out.flush(), 1);
}

}  // namespace
}  // namespace vhcore
