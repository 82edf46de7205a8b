// One MiB of compressible text through each compression stream and back:
// the per-entry cost of writing and reading packed archives.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "generic/compression/compression_stream.h"

namespace {

using namespace vhcore;

constexpr int64_t CONTENT = 1 << 20;

std::vector<unsigned char> content_bytes() {
    static const char* const words[] = {"corner ", "keeper ", "league ", "match ", "striker ", "transfer ", "47 ", "\n"};
    std::mt19937 random(7);
    std::vector<unsigned char> out;
    while (static_cast<int64_t>(out.size()) < CONTENT) {
        const char* word = words[random() % 8];
        out.insert(out.end(), word, word + std::strlen(word));
    }
    out.resize(CONTENT);
    return out;
}

class VECTOR_OUTPUT : public OUTPUT_STREAM {
public:
    int64_t get_position() const override { return static_cast<int64_t>(bytes.size()); }
    int32_t flush() override { return 0; }
    int64_t write(const void* data, int64_t n) override {
        const auto* in = static_cast<const unsigned char*>(data);
        bytes.insert(bytes.end(), in, in + n);
        return n;
    }
    std::vector<unsigned char> bytes;
};

class VECTOR_INPUT : public INPUT_STREAM {
public:
    explicit VECTOR_INPUT(const std::vector<unsigned char>& data) : bytes(data) {}
    int64_t get_position() const override { return position; }
    int32_t seek(int64_t p) override { return position = p, 0; }
    int64_t read(void* out, int64_t n) override {
        n = std::min<int64_t>(n, static_cast<int64_t>(bytes.size()) - position);
        std::memcpy(out, bytes.data() + position, static_cast<size_t>(n));
        position += n;
        if (n == 0) status = STREAM_STATUS_SHORT_READ;
        return n;
    }
    const std::vector<unsigned char>& bytes;
    int64_t position = 0;
};

enum METHOD { LZ4, ZIP, ZSTD };

std::vector<unsigned char> compress(int method, const std::vector<unsigned char>& content) {
    auto* below = new VECTOR_OUTPUT();
    OUTPUT_STREAM_REFERENCE keep(below);
    {
        OUTPUT_STREAM_REFERENCE out = method == LZ4   ? vhcompression::make_lz4_compression_stream(keep)
                                      : method == ZIP ? vhcompression::make_zip_compression_stream(keep, 2)
                                                      : vhcompression::make_zstd_compression_stream(keep);
        out->write(content.data(), CONTENT);
    }
    return std::move(below->bytes);
}

void BM_CompressionStreamWrite(benchmark::State& state) {
    const auto content = content_bytes();
    for (auto _ : state) benchmark::DoNotOptimize(compress(static_cast<int>(state.range(0)), content));
    state.SetBytesProcessed(state.iterations() * CONTENT);
}
BENCHMARK(BM_CompressionStreamWrite)->Arg(LZ4)->Arg(ZIP)->Arg(ZSTD);

void BM_UncompressionStreamRead(benchmark::State& state) {
    const int method = static_cast<int>(state.range(0));
    const auto packed = compress(method, content_bytes());
    std::vector<unsigned char> out(CONTENT);
    for (auto _ : state) {
        INPUT_STREAM_REFERENCE below(new VECTOR_INPUT(packed));
        INPUT_STREAM_REFERENCE in;
        if (method == LZ4) {
            in = INPUT_STREAM_REFERENCE(new vhcompression::UNCOMPRESSION_STREAM<vhcompression::LZ4_UNCOMPRESSOR>(below));
        }
        if (method == ZIP) in = vhcompression::make_zip_uncompression_stream(below);
        if (method == ZSTD) in = vhcompression::make_zstd_uncompression_stream(below);
        // 4 KiB requests: most blocks decode through the overflow.
        for (int64_t at = 0; at < CONTENT; at += 4096) in->read(out.data() + at, 4096);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * CONTENT);
}
BENCHMARK(BM_UncompressionStreamRead)->Arg(LZ4)->Arg(ZIP)->Arg(ZSTD);

}  // namespace
