// Small values through the buffered stacks that data files use: 32 KiB
// buffers for writing, 64 KiB for reading.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "generic/streams/memory_buffer.h"
#include "generic/streams/buffered_stream.h"
#include "generic/streams/memory_output_stream.h"
#include "generic/streams/segment_stream.h"

namespace {

using namespace vhcore;

constexpr int64_t BYTES = 1 << 20;

// Reads from a block of memory: the bottom of the reading stack.
class MEMORY_INPUT : public INPUT_STREAM {
public:
    explicit MEMORY_INPUT(const unsigned char* bytes) : bytes_(bytes) {}
    int64_t get_size() const override { return BYTES; }
    int64_t get_position() const override { return position_; }
    int32_t seek(int64_t p) override { return position_ = p, 0; }
    int64_t read(void* out, int64_t n) override {
        n = std::min(n, BYTES - position_);
        std::memcpy(out, bytes_ + position_, static_cast<size_t>(n));
        position_ += n;
        return n;
    }

private:
    const unsigned char* bytes_;
    int64_t position_ = 0;
};

void BM_BufferedWriteOfWords(benchmark::State& state) {
    for (auto _ : state) {
        OUTPUT_STREAM_REFERENCE memory(
            new MEMORY_OUTPUT_STREAM(REFERENCE_COUNTER<MEMORY_BUFFER>(new DYNAMIC_ALLOCATION_MEMORY_BUFFER(BYTES, 4096))));
        BUFFERED_OUTPUT_STREAM out(OUTPUT_STREAM_REFERENCE(new SEGMENT_OUTPUT_STREAM(memory, 0)), 32768);
        for (uint32_t i = 0; i < BYTES / 4; ++i) out.write(&i, 4);
        out.flush();
    }
    state.SetBytesProcessed(state.iterations() * BYTES);
}
BENCHMARK(BM_BufferedWriteOfWords);

void BM_BufferedReadOfWords(benchmark::State& state) {
    std::vector<unsigned char> bytes(BYTES, 7);
    for (auto _ : state) {
        INPUT_STREAM_REFERENCE segment(new SEGMENT_INPUT_STREAM(INPUT_STREAM_REFERENCE(new MEMORY_INPUT(bytes.data())), 0, BYTES));
        BUFFERED_INPUT_STREAM in(segment, 65536);
        uint32_t word = 0, sum = 0;
        for (int64_t i = 0; i < BYTES / 4; ++i) {
            in.read(&word, 4);
            sum += word;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * BYTES);
}
BENCHMARK(BM_BufferedReadOfWords);

}  // namespace
