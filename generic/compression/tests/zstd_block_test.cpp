#include <gtest/gtest.h>

#include <cstring>

#include "generic/compression/zstd_block.h"

namespace vhcompression {
namespace {

BLOCK_BYTES text_bytes(size_t n) {
    BLOCK_BYTES out(n);
    for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>("abcabcabd"[i % 9]);
    return out;
}

uint32_t length_field(const BLOCK_BYTES& block, size_t at = 0) {
    uint32_t n = 0;
    std::memcpy(&n, block.data() + at, 4);
    return n;
}

TEST(ZstdBlock, RoundTripsOneOrMoreBlocks) {
    const BLOCK_BYTES content = text_bytes(5000);
    BLOCK_BYTES blocks;
    ASSERT_TRUE(compress_zstd_block(content.data(), content.size(), ZSTD_DEFAULT_LEVEL, blocks));
    const size_t first = blocks.size();
    EXPECT_EQ(length_field(blocks), first - 4);
    EXPECT_LT(first, content.size());
    ASSERT_TRUE(compress_zstd_block(content.data(), 10, ZSTD_DEFAULT_LEVEL, blocks));
    EXPECT_EQ(length_field(blocks, first), blocks.size() - first - 4);

    BLOCK_BYTES out;
    ASSERT_TRUE(uncompress_zstd_blocks(blocks.data(), blocks.size(), 5010, out));
    BLOCK_BYTES expected = content;
    expected.insert(expected.end(), content.begin(), content.begin() + 10);
    EXPECT_EQ(out, expected);
}

TEST(ZstdBlock, RefusesDamagedBlocksAndContentBeyondTheLimit) {
    const BLOCK_BYTES content = text_bytes(3000);
    BLOCK_BYTES block;
    ASSERT_TRUE(compress_zstd_block(content.data(), content.size(), ZSTD_DEFAULT_LEVEL, block));

    BLOCK_BYTES out;
    EXPECT_FALSE(uncompress_zstd_blocks(block.data(), block.size(), 2999, out));  // more than the limit
    EXPECT_FALSE(uncompress_zstd_blocks(block.data(), block.size() - 1, 3000, out));  // cut short
    EXPECT_FALSE(uncompress_zstd_blocks(block.data(), 3, 3000, out));                 // no whole length

    BLOCK_BYTES padded = block;  // the frame does not fill its block
    padded.push_back(0);
    const uint32_t longer = length_field(block) + 1;
    std::memcpy(padded.data(), &longer, 4);
    EXPECT_FALSE(uncompress_zstd_blocks(padded.data(), padded.size(), 3000, out));

    BLOCK_BYTES corrupt = block;
    corrupt[corrupt.size() / 2] ^= 0x5A;
    out.clear();
    const bool accepted = uncompress_zstd_blocks(corrupt.data(), corrupt.size(), 3000, out);
    EXPECT_TRUE(!accepted || out.size() == 3000);  // never more than the frame announced

    BLOCK_BYTES empty;
    EXPECT_TRUE(uncompress_zstd_blocks(empty.data(), 0, 0, out));
}

}  // namespace
}  // namespace vhcompression
