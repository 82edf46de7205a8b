// Symbol interning and look-up: the cost of turning names into symbols
// (loaders intern every attribute name they read) and codes back into symbols.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "generic/object/symbol.h"
#include "generic/object/symbol_manager.h"

namespace {

std::vector<std::string> make_names(int n) {
    std::vector<std::string> names;
    names.reserve(n);
    for (int i = 0; i < n; ++i) names.push_back("bench_property_name_" + std::to_string(i));
    return names;
}

// Interning names that are already present: the common case.
void BM_InternExisting(benchmark::State& state) {
    const auto names = make_names(4096);
    for (const auto& n : names) vhcore::SYMBOL::intern(n.c_str());
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(vhcore::SYMBOL::intern(names[i++ & 4095].c_str()));
    }
}
BENCHMARK(BM_InternExisting)->ThreadRange(1, 8);

// Filling a new table.
void BM_InternNew(benchmark::State& state) {
    const auto names = make_names(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        vhcore::BASE_SYMBOL_MANAGER table;
        for (const auto& n : names) benchmark::DoNotOptimize(table.find_or_add(n.c_str()));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_InternNew)->Arg(1000)->Arg(50000);

void BM_FindByCode(benchmark::State& state) {
    vhcore::BASE_SYMBOL_MANAGER table;
    const auto names = make_names(2048);
    for (size_t i = 0; i < names.size(); ++i) {
        vhcore::SYMBOL::intern_with_code(names[i].c_str(), 0x61610000u + static_cast<uint32_t>(i), &table);
    }
    uint32_t i = 0;
    for (auto _ : state) {
        vhcore::SYMBOL out;
        benchmark::DoNotOptimize(table.find_by_code(0x61610000u + (i++ & 2047), out));
    }
}
BENCHMARK(BM_FindByCode);

}  // namespace
