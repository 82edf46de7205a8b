#pragma once
// Shared fixtures of the compression tests: compressible sample bytes and a
// reader of the block framing.
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include <zstd.h>

namespace vhcompression::testing {

// Words drawn at random from a small vocabulary: compresses, but not to nothing.
inline std::vector<uint8_t> sample_bytes(size_t n, uint32_t seed = 7) {
    static const char* const words[] = {"corner ", "keeper ", "league ", "match ", "striker ", "transfer ", "47 ", "\n"};
    std::mt19937 random(seed);
    std::vector<uint8_t> out;
    out.reserve(n + 16);
    while (out.size() < n) {
        const char* word = words[random() % 8];
        out.insert(out.end(), word, word + std::strlen(word));
    }
    out.resize(n);
    return out;
}

inline uint32_t load_u32(const uint8_t* p) {
    uint32_t v = 0;
    std::memcpy(&v, p, 4);
    return v;
}

struct BLOCK_INFO {
    uint32_t stored;  // S
    uint64_t raw;     // U, or the zstd frame's content size
};

// The blocks of an LZ4 (is_lz4) or zstd stream; empty when the framing does
// not add up to the whole data.
inline std::vector<BLOCK_INFO> list_blocks(const std::vector<uint8_t>& data, bool is_lz4) {
    std::vector<BLOCK_INFO> blocks;
    size_t at = 0;
    while (at < data.size()) {
        if (data.size() - at < 4) return {};
        const uint32_t stored = load_u32(data.data() + at);
        at += 4;
        if (data.size() - at < stored) return {};
        const uint64_t raw = is_lz4 ? load_u32(data.data() + at) : ZSTD_getFrameContentSize(data.data() + at, stored);
        blocks.push_back({stored, raw});
        at += stored;
    }
    return blocks;
}

}  // namespace vhcompression::testing
