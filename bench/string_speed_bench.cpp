// STRING against the standard library in the same run: making and releasing
// a text (std::string), equality ignoring case on ASCII text (strncasecmp), a
// hit in the text cache (std::unordered_set: a hash and a probe) and the
// 64-bit hash (FarmHash's own Hash64, when the library is installed).
// bench/ratios.py turns a JSON run into project/baseline ratios.
#include <benchmark/benchmark.h>
#include <strings.h>

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "generic/core/string.h"
#include "generic/core/string_cache.h"

#if defined(CORVANE_HAVE_FARMHASH)
#include <farmhash.h>
#endif

namespace {

// Fictional club and place names: mixed case, spaces, 6 to 40 bytes.
std::vector<std::string> make_names(size_t count) {
    static const char* const first[] = {"Real", "Atletico", "Sporting", "Union", "Dynamo", "Racing",
                                        "Olympique", "Athletic", "Deportivo", "Inter"};
    static const char* const second[] = {"Corvane", "Maltby", "Northgate", "Vallis", "Brenmoor", "Ostrava",
                                         "Lindqvist", "Perrault", "Quillon", "Sarmento", "Tavistock"};
    std::vector<std::string> names;
    for (size_t i = 0; names.size() < count; ++i) {
        std::string name = std::string(first[i % 10]) + " " + second[(i / 10) % 11];
        if (i >= 110) name += " " + std::to_string(i);
        names.push_back(std::move(name));
    }
    return names;
}

std::string text_of_length(size_t length) {
    std::string text;
    while (text.size() < length) text += "Estadio Municipal de Corvane ";
    text.resize(length);
    return text;
}

// ---- making and releasing a text

void BM_StdStringMakeRelease(benchmark::State& state) {
    const std::string source = text_of_length(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        std::string s(source.data(), source.size());
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_StdStringMakeRelease)->Arg(8)->Arg(24)->Arg(100)->ThreadRange(1, 8)->UseRealTime();

void BM_StringMakeRelease(benchmark::State& state) {
    const std::string source = text_of_length(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        vhcore::STRING s(source.data(), static_cast<int32_t>(source.size()));
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_StringMakeRelease)->Arg(8)->Arg(24)->Arg(100)->ThreadRange(1, 8)->UseRealTime();

// ---- equality ignoring case, ASCII text

std::string upper_ascii(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return text;
}

void BM_Strncasecmp(benchmark::State& state) {
    const std::string a = text_of_length(static_cast<size_t>(state.range(0)));
    const std::string b = upper_ascii(a);
    for (auto _ : state) {
        benchmark::DoNotOptimize(strncasecmp(a.c_str(), b.c_str(), a.size()) == 0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Strncasecmp)->Arg(8)->Arg(24)->Arg(100)->ThreadRange(1, 8)->UseRealTime();

void BM_StringEqualsIgnoringCase(benchmark::State& state) {
    const std::string text = text_of_length(static_cast<size_t>(state.range(0)));
    const vhcore::STRING a(text);
    const vhcore::STRING b(upper_ascii(text));
    for (auto _ : state) {
        benchmark::DoNotOptimize(vhcore::STRING::equals(a, b));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_StringEqualsIgnoringCase)->Arg(8)->Arg(24)->Arg(100)->ThreadRange(1, 8)->UseRealTime();

// ---- a hit in the text cache
//
// Each thread looks up its own run of names: a name that many threads hit at
// the same moment has one reference count (and blocks made one after another
// share cache lines), whose line then moves between processors whatever the
// cache does.

constexpr size_t CACHED_NAMES = 1024;

// The thread's share of the names, as separate copies: the look-up compares
// texts, not addresses.
std::vector<std::string> names_of_thread(const benchmark::State& state) {
    const std::vector<std::string> all = make_names(CACHED_NAMES);
    const size_t share = all.size() / static_cast<size_t>(state.threads());
    const auto first = all.begin() + static_cast<ptrdiff_t>(share * static_cast<size_t>(state.thread_index()));
    return {first, first + static_cast<ptrdiff_t>(share)};
}

void BM_HashAndProbe(benchmark::State& state) {
    static const std::vector<std::string> names = make_names(CACHED_NAMES);
    static const std::unordered_set<std::string_view> set(names.begin(), names.end());
    const std::vector<std::string> keys = names_of_thread(state);
    size_t i = 0;
    for (auto _ : state) {
        const auto found = set.find(keys[i]);
        benchmark::DoNotOptimize(found);
        if (++i == keys.size()) i = 0;
    }
}
BENCHMARK(BM_HashAndProbe)->ThreadRange(1, 8)->UseRealTime();

void BM_StringCacheHit(benchmark::State& state) {
    static vhcore::STRING_CACHE* cache = [] {
        auto* made = new vhcore::STRING_CACHE;
        made->enable();
        for (const std::string& name : make_names(CACHED_NAMES)) made->find_or_add(vhcore::STRING(name));
        return made;
    }();
    std::vector<vhcore::STRING> keys;
    for (const std::string& name : names_of_thread(state)) keys.emplace_back(name);
    size_t i = 0;
    for (auto _ : state) {
        vhcore::STRING hit = cache->find_or_add(keys[i]);
        benchmark::DoNotOptimize(hit);
        if (++i == keys.size()) i = 0;
    }
}
BENCHMARK(BM_StringCacheHit)->ThreadRange(1, 8)->UseRealTime();

// ---- the 64-bit hash (every branch of the length split)

#define HASH_LENGTHS Arg(8)->Arg(24)->Arg(48)->Arg(80)->Arg(200)->Arg(1000)

#if defined(CORVANE_HAVE_FARMHASH)
void BM_FarmHashHash64(benchmark::State& state) {
    const std::string text = text_of_length(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(util::Hash64(text.data(), text.size()));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FarmHashHash64)->HASH_LENGTHS->ThreadRange(1, 8)->UseRealTime();
#endif

void BM_StringHash64(benchmark::State& state) {
    const vhcore::STRING text(text_of_length(static_cast<size_t>(state.range(0))));
    for (auto _ : state) {
        benchmark::DoNotOptimize(text.hash64());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_StringHash64)->HASH_LENGTHS->ThreadRange(1, 8)->UseRealTime();

}  // namespace
