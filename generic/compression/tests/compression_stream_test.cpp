#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "compression_test_data.h"
#include "generic/compression/compression_stream.h"
#include "generic/streams/tests/test_streams.h"

namespace vhcompression {
namespace {

using testing::list_blocks;
using testing::sample_bytes;
using vhcore::INPUT_STREAM_REFERENCE;
using vhcore::OUTPUT_STREAM_REFERENCE;
using vhcore::STREAM_STATUS_SHORT_READ;
using vhcore::STREAM_STATUS_SHORT_WRITE;
using vhcore::testing::BYTES_INPUT_STREAM;
using vhcore::testing::BYTES_OUTPUT_STREAM;
using BYTES = std::vector<uint8_t>;

enum class METHOD { LZ4, ZIP, ZSTD };

const char* method_name(METHOD m) { return m == METHOD::LZ4 ? "lz4" : m == METHOD::ZIP ? "zip" : "zstd"; }

OUTPUT_STREAM_REFERENCE make_writer(METHOD method, OUTPUT_STREAM_REFERENCE below) {
    switch (method) {
        case METHOD::LZ4: return make_lz4_compression_stream(below);
        case METHOD::ZIP: return make_zip_compression_stream(below, 2);
        case METHOD::ZSTD: return make_zstd_compression_stream(below);
    }
    return {};
}

INPUT_STREAM_REFERENCE make_reader(METHOD method, INPUT_STREAM_REFERENCE below, int64_t expected = -1) {
    switch (method) {
        case METHOD::LZ4:
            return INPUT_STREAM_REFERENCE(new UNCOMPRESSION_STREAM<LZ4_UNCOMPRESSOR>(below, expected));
        case METHOD::ZIP:
            return INPUT_STREAM_REFERENCE(new UNCOMPRESSION_STREAM<ZIP_UNCOMPRESSOR>(below, expected));
        case METHOD::ZSTD:
            return INPUT_STREAM_REFERENCE(new UNCOMPRESSION_STREAM<ZSTD_UNCOMPRESSOR>(below, expected));
    }
    return {};
}

// Compresses `content` in pieces of `piece` bytes (0: one write) and answers
// what reached the stream below once the writer was released.
BYTES compress(METHOD method, const BYTES& content, size_t piece = 0) {
    auto* below = new BYTES_OUTPUT_STREAM();
    OUTPUT_STREAM_REFERENCE keep(below);
    {
        OUTPUT_STREAM_REFERENCE writer = make_writer(method, keep);
        const size_t step = piece ? piece : std::max<size_t>(content.size(), 1);
        for (size_t at = 0; at < content.size(); at += step) {
            const int64_t n = static_cast<int64_t>(std::min(step, content.size() - at));
            EXPECT_EQ(writer->write(content.data() + at, n), n);
            EXPECT_EQ(writer->status, 0);
        }
    }
    return below->data;
}

// Reads everything back in requests of `piece` bytes; the final status.
BYTES uncompress(METHOD method, const BYTES& data, size_t piece, int32_t& status, int64_t expected = -1) {
    INPUT_STREAM_REFERENCE reader = make_reader(method, INPUT_STREAM_REFERENCE(new BYTES_INPUT_STREAM(data)), expected);
    BYTES out;
    BYTES buffer(piece);
    for (;;) {
        const int64_t got = reader->read(buffer.data(), static_cast<int64_t>(piece));
        out.insert(out.end(), buffer.begin(), buffer.begin() + got);
        status = reader->status;
        if (got < static_cast<int64_t>(piece)) break;
    }
    return out;
}

class CompressionMethod : public ::testing::TestWithParam<METHOD> {};

TEST_P(CompressionMethod, RoundTripsWhateverTheWriteAndReadSizes) {
    const BYTES content = sample_bytes(300000);
    const BYTES whole = compress(GetParam(), content);
    ASSERT_LT(whole.size(), content.size() / 2);
    // The buffered front (LZ4, zstd) or zlib's own state makes the bytes
    // independent of how the content was cut into writes.
    EXPECT_EQ(compress(GetParam(), content, 1), whole);
    EXPECT_EQ(compress(GetParam(), content, 4099), whole);

    for (size_t piece : {size_t{1}, size_t{1000}, size_t{65536}, size_t{400000}}) {
        int32_t status = 0;
        EXPECT_EQ(uncompress(GetParam(), whole, piece, status), content) << piece;
        EXPECT_EQ(status, STREAM_STATUS_SHORT_READ);
    }
}

TEST_P(CompressionMethod, EmptyStreamWritesNothingAndReadsAsEndOfData) {
    EXPECT_TRUE(compress(GetParam(), {}).empty());
    {
        // A flush before any byte leaves the data empty too.
        auto* below = new BYTES_OUTPUT_STREAM();
        OUTPUT_STREAM_REFERENCE keep(below);
        OUTPUT_STREAM_REFERENCE writer = make_writer(GetParam(), keep);
        EXPECT_EQ(writer->write("", 0), 0);
        EXPECT_EQ(writer->flush(), 0);
        writer.reset();
        EXPECT_TRUE(below->data.empty());
        EXPECT_EQ(below->flushes, 1);
    }
    INPUT_STREAM_REFERENCE reader = make_reader(GetParam(), INPUT_STREAM_REFERENCE(new BYTES_INPUT_STREAM({})));
    uint8_t byte = 0;
    EXPECT_EQ(reader->read(&byte, 1), 0);
    EXPECT_EQ(reader->status, STREAM_STATUS_SHORT_READ);
    EXPECT_EQ(reader->read(&byte, 0), 0);
    EXPECT_EQ(reader->status, 0);
}

TEST_P(CompressionMethod, FlushMakesEverythingSoFarReadable) {
    const BYTES content = sample_bytes(3000);
    auto* below = new BYTES_OUTPUT_STREAM();
    OUTPUT_STREAM_REFERENCE keep(below);
    OUTPUT_STREAM_REFERENCE writer = make_writer(GetParam(), keep);
    ASSERT_EQ(writer->write(content.data(), 1000), 1000);
    EXPECT_EQ(writer->flush(), 0);
    EXPECT_EQ(below->flushes, 1);
    const BYTES after_flush = below->data;
    if (GetParam() != METHOD::ZIP) {
        const auto blocks = list_blocks(after_flush, GetParam() == METHOD::LZ4);
        ASSERT_EQ(blocks.size(), 1u);
        EXPECT_EQ(blocks[0].raw, 1000u);
    }
    int32_t status = 0;
    EXPECT_EQ(uncompress(GetParam(), after_flush, 4096, status), BYTES(content.begin(), content.begin() + 1000));

    ASSERT_EQ(writer->write(content.data() + 1000, 2000), 2000);
    writer.reset();
    EXPECT_EQ(uncompress(GetParam(), below->data, 4096, status), content);
    EXPECT_EQ(status, STREAM_STATUS_SHORT_READ);
}

TEST_P(CompressionMethod, SeekIsRefusedAndLeavesTheStreamsUsable) {
    const BYTES content = sample_bytes(5000);
    auto* below = new BYTES_OUTPUT_STREAM();
    OUTPUT_STREAM_REFERENCE keep(below);
    {
        // Straight onto the compression stream, past any buffer in front.
        OUTPUT_STREAM_REFERENCE writer;
        if (GetParam() == METHOD::LZ4) writer = OUTPUT_STREAM_REFERENCE(new COMPRESSION_STREAM<LZ4_COMPRESSOR>(keep));
        if (GetParam() == METHOD::ZIP) writer = OUTPUT_STREAM_REFERENCE(new COMPRESSION_STREAM<ZIP_COMPRESSOR>(keep));
        if (GetParam() == METHOD::ZSTD) writer = OUTPUT_STREAM_REFERENCE(new COMPRESSION_STREAM<ZSTD_COMPRESSOR>(keep));
        EXPECT_EQ(writer->flags & vhcore::STREAM_FLAG_COMPRESSED, vhcore::STREAM_FLAG_COMPRESSED);
        ASSERT_EQ(writer->write(content.data(), 2000), 2000);
        EXPECT_EQ(writer->seek(0), 1);
        EXPECT_EQ(writer->status, 1);
        ASSERT_EQ(writer->write(content.data() + 2000, 3000), 3000);
        EXPECT_EQ(writer->status, 0);
        EXPECT_EQ(writer->get_position(), 5000);
        EXPECT_EQ(writer->get_size(), 5000);
    }
    INPUT_STREAM_REFERENCE reader = make_reader(GetParam(), INPUT_STREAM_REFERENCE(new BYTES_INPUT_STREAM(below->data)));
    BYTES out(5000);
    ASSERT_EQ(reader->read(out.data(), 100), 100);
    EXPECT_EQ(reader->seek(0), 1);
    EXPECT_EQ(reader->read(out.data() + 100, 4900), 4900);
    EXPECT_EQ(reader->status, 0);
    EXPECT_EQ(reader->get_position(), 5000);
    EXPECT_EQ(reader->get_size(), -1);
    EXPECT_EQ(out, content);
}

TEST_P(CompressionMethod, ReleasedReaderLeavesTheWrappedStreamRightAfterTheData) {
    const BYTES content = sample_bytes(200000, 11);
    BYTES data = compress(GetParam(), content);
    const size_t end = data.size();
    const BYTES trailer = {'t', 'a', 'i', 'l'};
    data.insert(data.end(), trailer.begin(), trailer.end());

    auto* below = new BYTES_INPUT_STREAM(data);
    INPUT_STREAM_REFERENCE keep(below);
    {
        INPUT_STREAM_REFERENCE reader = make_reader(GetParam(), keep, static_cast<int64_t>(content.size()));
        EXPECT_EQ(reader->get_size(), static_cast<int64_t>(content.size()));
        BYTES out(content.size());
        ASSERT_EQ(reader->read(out.data(), static_cast<int64_t>(out.size())), static_cast<int64_t>(out.size()));
        EXPECT_EQ(out, content);
        // zlib may still owe its trailer; asking past the end consumes it.
        if (GetParam() == METHOD::ZIP) {
            EXPECT_EQ(reader->read(out.data(), 1), 0);
        }
    }
    EXPECT_EQ(below->position, static_cast<int64_t>(end));
}

TEST_P(CompressionMethod, ShortWritesBelowAreReportedAndNothingIsLost) {
    const BYTES content = sample_bytes(100000);
    const auto n = static_cast<int64_t>(content.size());
    auto* below = new BYTES_OUTPUT_STREAM();
    OUTPUT_STREAM_REFERENCE keep(below);
    below->accept_per_call = 1000;
    OUTPUT_STREAM_REFERENCE writer = make_writer(GetParam(), keep);
    int64_t at = writer->write(content.data(), n);
    EXPECT_NE(writer->flush(), 0);
    EXPECT_EQ(writer->status, STREAM_STATUS_SHORT_WRITE);

    // Once the stream below takes everything again, the data completes.
    below->accept_per_call = -1;
    below->status = 0;
    while (at < n) {
        const int64_t got = writer->write(content.data() + at, n - at);
        ASSERT_GT(got, 0);
        at += got;
    }
    EXPECT_EQ(writer->flush(), 0);
    writer.reset();
    int32_t status = 0;
    EXPECT_EQ(uncompress(GetParam(), below->data, 8192, status), content);
}

TEST_P(CompressionMethod, TruncatedDataEndsWithEndOfDataAndNoPartialBlock) {
    const BYTES content = sample_bytes(300000);
    BYTES data = compress(GetParam(), content);
    data.resize(data.size() - 10);
    int32_t status = 0;
    const BYTES out = uncompress(GetParam(), data, 65536, status);
    EXPECT_EQ(status, STREAM_STATUS_SHORT_READ);
    ASSERT_LT(out.size(), content.size());
    EXPECT_TRUE(std::equal(out.begin(), out.end(), content.begin()));
    if (GetParam() != METHOD::ZIP) {
        EXPECT_EQ(out.size(), 2 * 131072u);
    }
}

INSTANTIATE_TEST_SUITE_P(AllMethods, CompressionMethod, ::testing::Values(METHOD::LZ4, METHOD::ZIP, METHOD::ZSTD),
                         [](const auto& info) { return std::string(method_name(info.param)); });

TEST(CompressionStreams, BufferedWritersMakeBlocksOf131072RawBytes) {
    const BYTES content = sample_bytes(300000);
    for (METHOD method : {METHOD::LZ4, METHOD::ZSTD}) {
        const auto blocks = list_blocks(compress(method, content), method == METHOD::LZ4);
        ASSERT_EQ(blocks.size(), 3u) << method_name(method);
        EXPECT_EQ(blocks[0].raw, 131072u);
        EXPECT_EQ(blocks[1].raw, 131072u);
        EXPECT_EQ(blocks[2].raw, 37856u);
    }
}

TEST(CompressionStreams, ZlibDataIsOnePlainZlibStream) {
    const BYTES content = sample_bytes(50000);
    const BYTES data = compress(METHOD::ZIP, content);
    ASSERT_GE(data.size(), 6u);
    EXPECT_EQ(data[0], 0x78);  // deflate, 32 KiB window
    EXPECT_EQ((data[0] * 256 + data[1]) % 31, 0);
    // Adler-32 of the content, big-endian, closes the stream.
    uint32_t a = 1, b = 0;
    for (uint8_t byte : content) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    const uint32_t adler = b << 16 | a;
    const size_t n = data.size();
    EXPECT_EQ(uint32_t{data[n - 4]} << 24 | uint32_t{data[n - 3]} << 16 | uint32_t{data[n - 2]} << 8 | data[n - 1], adler);
}

TEST(CompressionStreams, DamagedBlocksEndTheReadAfterTheGoodOnes) {
    const BYTES content = sample_bytes(300000);
    for (METHOD method : {METHOD::LZ4, METHOD::ZSTD}) {
        BYTES data = compress(method, content);
        const auto blocks = list_blocks(data, method == METHOD::LZ4);
        ASSERT_EQ(blocks.size(), 3u);
        // Spoil the third block: LZ4 announces one byte more than its data
        // decodes to, zstd gets its frame magic broken.
        const size_t third = 8 + blocks[0].stored + blocks[1].stored;
        if (method == METHOD::LZ4) {
            data[third + 4] += 1;
        } else {
            data[third + 4] ^= 0xFF;
        }
        int32_t status = 0;
        const BYTES out = uncompress(method, data, 100000, status);
        EXPECT_EQ(status, 1) << method_name(method);
        EXPECT_EQ(out, BYTES(content.begin(), content.begin() + 2 * 131072));
    }
    // An LZ4 block too short to hold its raw length.
    const BYTES short_block = {3, 0, 0, 0, 1, 2, 3};
    int32_t status = 0;
    EXPECT_TRUE(uncompress(METHOD::LZ4, short_block, 10, status).empty());
    EXPECT_EQ(status, 1);
}

TEST(CompressionStreams, ZlibReportsZlibsOwnCodes) {
    BYTES data = compress(METHOD::ZIP, sample_bytes(10000));
    data[0] = 0x79;  // wrong header check
    int32_t status = 0;
    EXPECT_TRUE(uncompress(METHOD::ZIP, data, 100, status).empty());
    EXPECT_EQ(status, -3);
}

TEST(CompressionStreams, BlocksAnnouncingMoreThanTheExpectedSizeAreRefused) {
    const BYTES content = sample_bytes(1000);
    for (METHOD method : {METHOD::LZ4, METHOD::ZSTD}) {
        const BYTES data = compress(method, content);
        int32_t status = 0;
        EXPECT_TRUE(uncompress(method, data, 2000, status, 999).empty()) << method_name(method);
        EXPECT_EQ(status, 1);
        EXPECT_EQ(uncompress(method, data, 2000, status, 1000), content);
    }
}

TEST(CompressionStreams, OversizedWritesBecomeSeveralReadableBlocks) {
    BYTES content(MAXIMUM_BLOCK_CONTENT + 1000, 0);
    content[123] = 5;
    auto* below = new BYTES_OUTPUT_STREAM();
    OUTPUT_STREAM_REFERENCE keep(below);
    {
        COMPRESSION_STREAM<LZ4_COMPRESSOR> writer(keep);
        EXPECT_EQ(writer.write(content.data(), static_cast<int64_t>(content.size())), static_cast<int64_t>(content.size()));
        EXPECT_EQ(writer.status, 0);
    }
    const auto blocks = list_blocks(below->data, true);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].raw, MAXIMUM_BLOCK_CONTENT);
    int32_t status = 0;
    EXPECT_EQ(uncompress(METHOD::LZ4, below->data, 1 << 20, status), content);
}

TEST(CompressionStreams, QualityIndexPicksTheLevel) {
    struct CASE {
        uint8_t quality;
        int32_t zlib;
        int32_t zstd;
    };
    for (const CASE& c : {CASE{0, 1, -5}, CASE{1, 3, 1}, CASE{2, -1, 3}, CASE{3, 7, 7}, CASE{4, 8, 10},
                          CASE{5, 9, 16}, CASE{9, -1, 0}, CASE{200, -1, 0}}) {
        EXPECT_EQ(zlib_level_for_quality(c.quality), c.zlib) << int{c.quality};
        EXPECT_EQ(zstd_level_for_quality(c.quality), c.zstd) << int{c.quality};
    }
    // Higher quality compresses smaller on the same content.
    const BYTES content = sample_bytes(100000);
    BYTES sizes[2];
    for (int i = 0; i < 2; ++i) {
        auto* below = new BYTES_OUTPUT_STREAM();
        OUTPUT_STREAM_REFERENCE keep(below);
        {
            OUTPUT_STREAM_REFERENCE writer = make_zstd_compression_stream(keep, i == 0 ? 0 : 5);
            writer->write(content.data(), static_cast<int64_t>(content.size()));
        }
        sizes[i] = below->data;
    }
    EXPECT_LT(sizes[1].size(), sizes[0].size());
}

}  // namespace
}  // namespace vhcompression
