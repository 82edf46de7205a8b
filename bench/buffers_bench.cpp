// Generator draws, enciphering and data-buffer saves: work done per byte or
// per draw in the hot paths of competition runs and saved files.
#include <benchmark/benchmark.h>

#include <vector>

#include "generic/object/data_buffer.h"
#include "generic/object/random_number_generator.h"
#include "generic/streams/enciphered_stream.h"

namespace {

using namespace vhcore;

// Counts what is written and keeps nothing.
class NULL_OUTPUT : public OUTPUT_STREAM {
public:
    int64_t get_position() const override { return written; }
    int32_t flush() override { return 0; }
    int64_t write(const void*, int64_t length) override { return written += length, length; }
    int64_t written = 0;
};

void BM_RandomDraws(benchmark::State& state) {
    RANDOM_NUMBER_GENERATOR generator(12345);
    for (auto _ : state) benchmark::DoNotOptimize(generator.next());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RandomDraws);

void BM_EncipherWrites(benchmark::State& state) {
    const std::vector<uint8_t> chunk(static_cast<size_t>(state.range(0)), 0x5A);
    OUTPUT_STREAM_REFERENCE below(new NULL_OUTPUT);
    OUTPUT_STREAM_REFERENCE out = vhcrypt::create_encryption_stream(below);
    for (auto _ : state) out->write(chunk.data(), state.range(0));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EncipherWrites)->Arg(16)->Arg(4096);

void BM_DataBufferSave(benchmark::State& state) {
    DATA_BUFFER buffer;
    std::vector<uint8_t> content(static_cast<size_t>(state.range(0)));
    for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<uint8_t>(i % 7);
    buffer.output->write(content.data(), state.range(0));
    for (auto _ : state) {
        NULL_OUTPUT out;
        buffer.save(out);
        benchmark::DoNotOptimize(out.written);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DataBufferSave)->Arg(64)->Arg(16384);

}  // namespace
