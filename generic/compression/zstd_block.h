#pragma once
// zstd blocks of the compression layers: an unsigned 32-bit length n, then n
// bytes of one zstd frame made by one-shot compression (so the frame header
// carries the content size).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "generic/memory/stl_allocator.h"

namespace vhcompression {

using BLOCK_BYTES = std::vector<uint8_t, vhcore::MULTI_THREADED_STL_ALLOCATOR<uint8_t>>;

constexpr int ZSTD_DEFAULT_LEVEL = 3;

// Appends one block holding all `length` bytes to `out`. False, with `out`
// unchanged, when zstd reports an error.
bool compress_zstd_block(const void* source, size_t length, int level, BLOCK_BYTES& out);

// Decompresses the blocks that fill `source` exactly and appends their
// content to `out`. False when a block is cut short, a frame does not fill its
// block, lacks its content size or delivers another amount, zstd reports an
// error, or the content would pass `limit` bytes in all. Memory grows with
// the content actually produced, never with a size the data only claims.
bool uncompress_zstd_blocks(const void* source, size_t length, size_t limit, BLOCK_BYTES& out);

}  // namespace vhcompression
