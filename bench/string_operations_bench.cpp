// STRING operations on hot paths: numbers shown in tables (small values and
// years come from the number cache without allocating), searching record
// names, and replacing in texts.
#include <benchmark/benchmark.h>

#include <string>

#include "generic/core/string.h"
#include "generic/core/string_cache.h"

namespace {

void BM_NumberToText(benchmark::State& state) {
    const bool with_cache = state.range(0) != 0;
    if (with_cache) vhcore::STRING_CACHE_NUMBERS::create_instance();
    int32_t v = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(vhcore::STRING::from_int32(1950 + (v++ & 63)));
    }
    if (with_cache) vhcore::STRING_CACHE_NUMBERS::destroy_instance();
}
BENCHMARK(BM_NumberToText)->Arg(0)->Arg(1);

std::string long_text() {
    std::string text;
    for (int i = 0; i < 200; ++i) text += "Stade Municipal de la Ville " + std::to_string(i) + ", ";
    return text + "Estadio Nacional";
}

// Mode 0 compares bytes; the case-ignoring modes map every character.
void BM_FindText(benchmark::State& state) {
    const vhcore::STRING text(long_text().c_str());
    const int32_t mode = static_cast<int32_t>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(text.find("Estadio", -1, 0, mode));
    state.SetBytesProcessed(state.iterations() * text.length());
}
BENCHMARK(BM_FindText)->Arg(0)->Arg(1)->Arg(2);

void BM_ReplaceAll(benchmark::State& state) {
    const vhcore::STRING text(long_text().c_str());
    for (auto _ : state) benchmark::DoNotOptimize(text.replace_all(", ", 2, "; ", 2, 0));
    state.SetBytesProcessed(state.iterations() * text.length());
}
BENCHMARK(BM_ReplaceAll);

// A substring over the whole text is a second handle, not a copy.
void BM_WholeSubstring(benchmark::State& state) {
    const vhcore::STRING text(long_text().c_str());
    for (auto _ : state) benchmark::DoNotOptimize(text.substring(0, 1 << 20));
}
BENCHMARK(BM_WholeSubstring);

}  // namespace
