// Grammar modifiers run on every placeholder that names one: an ending looks
// only at the end of the text, so its cost should not grow with the text.
#include <benchmark/benchmark.h>

#include <string>

#include "generic/translation/grammar_modifiers.h"
#include "generic/translation/turkish_grammar.h"
#include "generic/translation/variant.h"

namespace {

std::string long_name(int64_t length) {
    std::string text;
    while (static_cast<int64_t>(text.size()) < length) text.append("\xC3\x96rnek ");
    text.append("Ankara");
    return text;
}

template <class MODIFIER>
void run_ending(benchmark::State& state) {
    const std::string name = long_name(state.range(0));
    const MODIFIER modifier;
    const vhtranslation::VARIABLE placeholder;
    vhcore::STRING_BUILDER text;
    text.append(name);
    const int32_t length = text.length();
    for (auto _ : state) {
        modifier.format({}, placeholder, text);
        benchmark::DoNotOptimize(text.c_str());
        // Drop the ending again without copying the name.
        if (text.length() > length) vhtranslation::grammar::erase_bytes(text, length, text.length() - length);
    }
}

void BM_EnglishPossessive(benchmark::State& state) { run_ending<vhtranslation::APOSTROPHE_MODIFIER>(state); }
BENCHMARK(BM_EnglishPossessive)->Arg(16)->Arg(65536);

void BM_TurkishLocative(benchmark::State& state) { run_ending<vhtranslation::TURKISH_LOCATIVE_MODIFIER>(state); }
BENCHMARK(BM_TurkishLocative)->Arg(16)->Arg(65536);

}  // namespace
