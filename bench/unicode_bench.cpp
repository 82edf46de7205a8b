// Text services: searches work on the bytes, case mapping and collation go
// through ICU.
#include <benchmark/benchmark.h>

#include <string>

#include "generic/core/unicode.h"

namespace {

std::string sample_text() {
    std::string text;
    while (text.size() < 4096) text += "Der Spieler aus Malmö trifft zum 3:1 für Ærøskøbing. ";
    return text + "Schlusspfiff";
}

void BM_Utf8FindText(benchmark::State& state) {
    vhcore::init_text_services();
    const std::string text = sample_text();
    const int32_t mode = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(vhcore::utf8_find_text(text.data(), static_cast<int32_t>(text.size()), 0,
                                                        "SCHLUSSPFIFF", -1, mode));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_Utf8FindText)->Arg(0)->Arg(1)->Arg(2);

void BM_Utf8CharacterIndexOfByte(benchmark::State& state) {
    const std::string text = sample_text();
    const int32_t length = static_cast<int32_t>(text.size());
    for (auto _ : state) {
        benchmark::DoNotOptimize(vhcore::utf8_character_index_of_byte(text.data(), length, length));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * length);
}
BENCHMARK(BM_Utf8CharacterIndexOfByte);

void BM_ToUpperUnicode(benchmark::State& state) {
    vhcore::init_text_services();
    const std::string text = sample_text();
    for (auto _ : state) {
        benchmark::DoNotOptimize(vhcore::to_upper_unicode(text.data(), static_cast<int32_t>(text.size())));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ToUpperUnicode);

void BM_CompareUtf8IgnoreCase(benchmark::State& state) {
    vhcore::init_text_services();
    for (auto _ : state) {
        benchmark::DoNotOptimize(vhcore::compare_utf8_ignore_case("Ærøskøbing Boldklub", "ÆRØSKØBING BOLDKLUB"));
    }
}
BENCHMARK(BM_CompareUtf8IgnoreCase);

}  // namespace
