#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

#include <zlib.h>
#define ZSTD_STATIC_LINKING_ONLY
#include <zstd.h>

#include "compression_test_data.h"
#include "generic/compression/compressors.h"
#include "generic/compression/zlib_memory_pool.h"
#include "generic/memory/allocation.h"

namespace vhcompression {
namespace {

using testing::list_blocks;
using testing::load_u32;
using testing::sample_bytes;
using BYTES = std::vector<uint8_t>;

// Compresses each piece as one block into a roomy destination.
template <class COMPRESSOR_TYPE>
BYTES make_blocks(const std::vector<BYTES>& pieces) {
    COMPRESSOR_TYPE compressor;
    BYTES out(1 << 20);
    compressor.set_destination(out.data(), out.size());
    for (const BYTES& piece : pieces) {
        size_t consumed = 0;
        EXPECT_EQ(compressor.compress(piece.data(), piece.size(), consumed), 0);
        EXPECT_EQ(consumed, piece.size());
        EXPECT_TRUE(compressor.last_block_was_direct());
    }
    out.resize(compressor.get_destination_filled());
    return out;
}

// Feeds `data` in pieces of `step` bytes into destinations of `room` bytes.
template <class UNCOMPRESSOR_TYPE>
BYTES take_apart(const BYTES& data, size_t step, size_t room, int32_t& result) {
    UNCOMPRESSOR_TYPE uncompressor;
    BYTES out;
    BYTES destination(room);
    result = 0;
    size_t at = 0;
    for (;;) {
        uncompressor.set_destination(destination.data(), destination.size());
        const size_t end = std::min(data.size(), at + step);
        size_t consumed = at;
        result = uncompressor.uncompress(data.data(), end, consumed);
        out.insert(out.end(), destination.begin(), destination.begin() + uncompressor.get_destination_filled());
        if (result != 0) break;
        const bool progress = consumed != at || uncompressor.get_destination_filled() > 0;
        at = consumed;
        if (at >= data.size() && !progress) break;
    }
    return out;
}

template <class PAIR>
class BlockCodec : public ::testing::Test {};

template <class C, class U>
struct CODEC_PAIR {
    using COMPRESSOR_TYPE = C;
    using UNCOMPRESSOR_TYPE = U;
};
using CODECS = ::testing::Types<CODEC_PAIR<LZ4_COMPRESSOR, LZ4_UNCOMPRESSOR>, CODEC_PAIR<ZSTD_COMPRESSOR, ZSTD_UNCOMPRESSOR>>;
TYPED_TEST_SUITE(BlockCodec, CODECS);

TYPED_TEST(BlockCodec, InputInAnyPiecesAndAnyRoomGivesTheSameOutput) {
    const std::vector<BYTES> pieces = {sample_bytes(70000, 1), sample_bytes(10, 2), sample_bytes(200000, 3)};
    const BYTES data = make_blocks<typename TypeParam::COMPRESSOR_TYPE>(pieces);
    BYTES content;
    for (const BYTES& piece : pieces) content.insert(content.end(), piece.begin(), piece.end());

    struct FEED {
        size_t step;
        size_t room;
    };
    // Step 4: the first piece ends right after a size word, before any body.
    for (const FEED& feed :
         {FEED{data.size(), 1 << 20}, FEED{1, 1 << 20}, FEED{3, 777}, FEED{4, 1 << 20}, FEED{70001, 5}}) {
        int32_t result = -1;
        EXPECT_EQ(take_apart<typename TypeParam::UNCOMPRESSOR_TYPE>(data, feed.step, feed.room, result), content)
            << feed.step << "/" << feed.room;
        EXPECT_EQ(result, 0);
    }
}

TYPED_TEST(BlockCodec, SmallDestinationSendsTheBlockThroughTheOverflow) {
    const BYTES content = sample_bytes(5000);
    const BYTES direct = make_blocks<typename TypeParam::COMPRESSOR_TYPE>({content, content});

    typename TypeParam::COMPRESSOR_TYPE compressor;
    BYTES out;
    uint8_t destination[100];
    compressor.set_destination(destination, sizeof destination);
    size_t consumed = 0;
    ASSERT_EQ(compressor.compress(content.data(), content.size(), consumed), 0);
    EXPECT_EQ(consumed, content.size());
    EXPECT_FALSE(compressor.last_block_was_direct());
    EXPECT_EQ(compressor.get_destination_filled(), sizeof destination);
    // While output is pending, a new block waits: nothing of the next input
    // is consumed until the rest of the first block has gone out.
    size_t next = 0;
    int rounds = 0;
    while (next < content.size() && ++rounds < 1000) {
        out.insert(out.end(), destination, destination + compressor.get_destination_filled());
        compressor.set_destination(destination, sizeof destination);
        const size_t pending = compressor.get_pending();
        ASSERT_EQ(compressor.compress(content.data(), content.size(), next), 0);
        if (next == 0) {
            EXPECT_GT(pending, 0u);
        }
    }
    bool more = true;
    while (more) {
        out.insert(out.end(), destination, destination + compressor.get_destination_filled());
        compressor.set_destination(destination, sizeof destination);
        compressor.drain_pending(more);
    }
    out.insert(out.end(), destination, destination + compressor.get_destination_filled());
    EXPECT_EQ(out, direct);
    EXPECT_EQ(compressor.get_total_in(), 2 * content.size());
    EXPECT_EQ(compressor.get_total_out(), direct.size());
}

TYPED_TEST(BlockCodec, OversizedSizeWordIsRefusedAtOnce) {
    // S announces 4 GiB - 1: refused before any of it is collected.
    const BYTES data = {0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3};
    int32_t result = 0;
    EXPECT_TRUE(take_apart<typename TypeParam::UNCOMPRESSOR_TYPE>(data, data.size(), 100, result).empty());
    EXPECT_EQ(result, 1);
}

TYPED_TEST(BlockCodec, InputAboveTheLargestBlockIsRefusedAndLeavesNothing) {
    typename TypeParam::COMPRESSOR_TYPE compressor;
    uint8_t destination[64] = {};
    compressor.set_destination(destination, sizeof destination);
    const uint8_t input[1] = {};
    size_t consumed = 0;
    // Refused on its length alone; the bytes are never read.
    EXPECT_EQ(compressor.compress(input, MAXIMUM_BLOCK_CONTENT + 1, consumed), 1);
    EXPECT_EQ(consumed, 0u);
    EXPECT_EQ(compressor.get_destination_filled(), 0u);
    EXPECT_EQ(compressor.get_pending(), 0u);
}

TEST(Lz4Codec, EmptyInputMakesAnEmptyBlock) {
    const BYTES data = make_blocks<LZ4_COMPRESSOR>({BYTES{}});
    ASSERT_GE(data.size(), 8u);
    EXPECT_EQ(load_u32(data.data()), data.size() - 4);
    EXPECT_EQ(load_u32(data.data() + 4), 0u);
    int32_t result = -1;
    EXPECT_TRUE(take_apart<LZ4_UNCOMPRESSOR>(data, data.size(), 16, result).empty());
    EXPECT_EQ(result, 0);
}

TEST(Lz4Codec, DamagedBlocksAreRefused) {
    struct CASE {
        const char* what;
        BYTES data;
    };
    const BYTES good = make_blocks<LZ4_COMPRESSOR>({sample_bytes(1000)});
    BYTES longer = good;
    longer[4] += 1;  // U one more than the data decodes to
    const BYTES huge = {8, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x10, 0, 0, 0};  // announces 4 GiB of output
    for (const CASE& c : {CASE{"S of 3", {3, 0, 0, 0, 0, 0, 0}}, CASE{"wrong U", longer}, CASE{"huge U", huge}}) {
        int32_t result = 0;
        EXPECT_TRUE(take_apart<LZ4_UNCOMPRESSOR>(c.data, c.data.size(), 1 << 20, result).empty()) << c.what;
        EXPECT_EQ(result, 1) << c.what;
    }
}

TEST(Lz4Codec, ContentLimitRefusesBlocksBeyondIt) {
    const BYTES data = make_blocks<LZ4_COMPRESSOR>({sample_bytes(600), sample_bytes(600)});
    LZ4_UNCOMPRESSOR uncompressor;
    uncompressor.set_content_limit(1000);
    BYTES out(2000);
    uncompressor.set_destination(out.data(), out.size());
    size_t consumed = 0;
    EXPECT_EQ(uncompressor.uncompress(data.data(), data.size(), consumed), 1);
    EXPECT_EQ(uncompressor.get_destination_filled(), 600u);
}

BYTES framed(const BYTES& frame) {
    BYTES out(4);
    const auto n = static_cast<uint32_t>(frame.size());
    std::memcpy(out.data(), &n, 4);
    out.insert(out.end(), frame.begin(), frame.end());
    return out;
}

TEST(ZstdCodec, SkippableFramesAreSteppedOverAndUnsizedFramesRefused) {
    const BYTES first = sample_bytes(3000, 1);
    const BYTES second = sample_bytes(2000, 2);
    BYTES data = make_blocks<ZSTD_COMPRESSOR>({first});
    const BYTES skippable = {0x50, 0x2A, 0x4D, 0x18, 3, 0, 0, 0, 'a', 'b', 'c'};
    const BYTES skip_block = framed(skippable);
    data.insert(data.end(), skip_block.begin(), skip_block.end());
    const BYTES tail = make_blocks<ZSTD_COMPRESSOR>({second});
    data.insert(data.end(), tail.begin(), tail.end());
    BYTES content = first;
    content.insert(content.end(), second.begin(), second.end());
    int32_t result = -1;
    EXPECT_EQ(take_apart<ZSTD_UNCOMPRESSOR>(data, 1000, 1 << 20, result), content);
    EXPECT_EQ(result, 0);

    // A frame that does not record its content size.
    ZSTD_CCtx* context = ZSTD_createCCtx();
    ZSTD_CCtx_setParameter(context, ZSTD_c_contentSizeFlag, 0);
    BYTES frame(ZSTD_compressBound(first.size()));
    const size_t made = ZSTD_compress2(context, frame.data(), frame.size(), first.data(), first.size());
    ZSTD_freeCCtx(context);
    ASSERT_FALSE(ZSTD_isError(made));
    frame.resize(made);
    ASSERT_EQ(ZSTD_getFrameContentSize(frame.data(), frame.size()), ZSTD_CONTENTSIZE_UNKNOWN);
    EXPECT_TRUE(take_apart<ZSTD_UNCOMPRESSOR>(framed(frame), 1 << 20, 1 << 20, result).empty());
    EXPECT_EQ(result, 1);

    // A frame header claiming 2^40 bytes of content.
    const BYTES claim = {0x28, 0xB5, 0x2F, 0xFD, 0xE0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0};
    EXPECT_TRUE(take_apart<ZSTD_UNCOMPRESSOR>(framed(claim), 1 << 20, 1 << 20, result).empty());
    EXPECT_EQ(result, 1);
}

// Contexts go back to the thread's cache after every stream, also after one
// that failed half-way through a frame; the next streams, which take them
// again, must be unaffected.
TEST(ZstdCodec, ContextsTakenAgainAfterAFailureStillWork) {
    const BYTES content = sample_bytes(50000, 3);
    const BYTES good = make_blocks<ZSTD_COMPRESSOR>({content});
    BYTES damaged = good;
    std::fill(damaged.begin() + static_cast<std::ptrdiff_t>(damaged.size() / 2),
              damaged.begin() + static_cast<std::ptrdiff_t>(damaged.size() / 2 + 64), uint8_t{0xFF});
    for (int round = 0; round < 4; ++round) {
        int32_t result = 0;
        take_apart<ZSTD_UNCOMPRESSOR>(damaged, 1 << 20, 1 << 20, result);
        EXPECT_EQ(result, 1);
        EXPECT_EQ(take_apart<ZSTD_UNCOMPRESSOR>(good, 777, 1 << 20, result), content);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(make_blocks<ZSTD_COMPRESSOR>({content}), good);
    }
}

BYTES deflate_bytes(const BYTES& content, int window_bits) {
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, 6, Z_DEFLATED, window_bits, 8, Z_DEFAULT_STRATEGY), Z_OK);
    BYTES out(deflateBound(&stream, content.size()));
    stream.next_in = const_cast<Bytef*>(content.data());
    stream.avail_in = static_cast<uInt>(content.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

TEST(ZipCodec, RawAndWrappedReadersEachTakeOnlyTheirOwnData) {
    const BYTES content = sample_bytes(20000);
    const BYTES wrapped = deflate_bytes(content, 15);
    const BYTES raw = deflate_bytes(content, -15);
    for (bool raw_reader : {false, true}) {
        for (bool raw_data : {false, true}) {
            ZIP_UNCOMPRESSOR uncompressor(raw_reader);
            const BYTES& data = raw_data ? raw : wrapped;
            BYTES out(content.size() + 10);
            uncompressor.set_destination(out.data(), out.size());
            size_t consumed = 0;
            const int32_t code = uncompressor.uncompress(data.data(), data.size(), consumed);
            if (raw_reader == raw_data) {
                EXPECT_EQ(code, 0);
                EXPECT_TRUE(uncompressor.is_finished());
                out.resize(uncompressor.get_destination_filled());
                EXPECT_EQ(out, content);
            } else {
                EXPECT_EQ(code, Z_DATA_ERROR) << raw_reader;
            }
        }
    }
}

TEST(ZipCodec, SecondStreamTakesItsMemoryFromThePool) {
    if (vhcore::pools_use_system_allocator) GTEST_SKIP() << "every block is its own heap block in this build";
    ZLIB_MEMORY_POOL& pool = ZLIB_MEMORY_POOL::get_instance();
    const BYTES content = sample_bytes(10000);
    auto run = [&] {
        ZIP_COMPRESSOR compressor(9);
        BYTES out(20000);
        compressor.set_destination(out.data(), out.size());
        size_t consumed = 0;
        EXPECT_EQ(compressor.compress(content.data(), content.size(), consumed), 0);
        EXPECT_EQ(compressor.flush_output(true), Z_STREAM_END);
    };
    run();
    const size_t blocks = pool.get_block_count();
    EXPECT_GT(pool.get_free_count(), 0u);
    run();
    EXPECT_EQ(pool.get_block_count(), blocks);
}

TEST(ZlibMemoryPool, ReusesTheNearestFreeBlockThatHoldsTheRequest) {
    if (vhcore::pools_use_system_allocator) GTEST_SKIP() << "every block is its own heap block in this build";
    ZLIB_MEMORY_POOL& pool = ZLIB_MEMORY_POOL::get_instance();
    void* big = pool.allocate(5003, 0, nullptr, true);
    void* small = pool.allocate(3001, 0, nullptr, true);
    pool.release(big, 0);
    pool.release(small, 0);
    size_t actual = 0;
    // Exact: only the block of the same size; otherwise the nearest that holds it.
    EXPECT_EQ(pool.allocate(5003, 0, &actual, true), big);
    EXPECT_EQ(actual, 5003u);
    void* fresh = pool.allocate(3002, 0, nullptr, true);
    EXPECT_NE(fresh, small);
    EXPECT_EQ(pool.allocate(2000, 0, &actual, false), small);
    EXPECT_EQ(actual, 3001u);
    // A 64-byte aligned request from a block of other flags: the address is
    // moved up and what remains still holds the request.
    pool.release(small, 0);
    const uint64_t aligned = vhcore::alignment_to_allocation_flags(64);
    void* moved = pool.allocate(1000, aligned, &actual, false);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(moved) % 64, 0u);
    EXPECT_GE(actual, 1000u);
    for (void* block : {big, fresh, moved}) pool.release(block, 0);
}

}  // namespace
}  // namespace vhcompression

namespace vhcompression {
namespace {

TEST(ZlibMemoryPool, StreamsOnSeveralThreadsShareThePool) {
    const BYTES content = testing::sample_bytes(20000);
    auto work = [&content](int32_t& failures) {
        for (int round = 0; round < 10; ++round) {
            ZIP_COMPRESSOR compressor(1);
            BYTES packed(40000);
            compressor.set_destination(packed.data(), packed.size());
            size_t consumed = 0;
            if (compressor.compress(content.data(), content.size(), consumed) != 0) ++failures;
            if (compressor.flush_output(true) != Z_STREAM_END) ++failures;
            ZIP_UNCOMPRESSOR uncompressor;
            BYTES out(content.size());
            uncompressor.set_destination(out.data(), out.size());
            consumed = 0;
            if (uncompressor.uncompress(packed.data(), compressor.get_destination_filled(), consumed) != 0) ++failures;
            if (out != content) ++failures;
        }
    };
    int32_t failures[4] = {};
    std::vector<std::thread> threads;
    for (int32_t& f : failures) threads.emplace_back(work, std::ref(f));
    for (std::thread& t : threads) t.join();
    for (int32_t f : failures) EXPECT_EQ(f, 0);
}

}  // namespace
}  // namespace vhcompression
