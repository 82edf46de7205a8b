// Interning entity values in the match database helper: the cost of making a
// value through the helper (build it, then find an equal one or keep it) as a
// ratio to building the same values without a cache. The ratio must stay flat
// as the cache grows: a helper that walked its whole cache per value would
// grow linearly with it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "database/match_shared/match_database_helper.h"
#include "generic/dates/four_char_code.h"
#include "generic/object/property_record.h"
#include "generic/object/typed_value.h"

namespace {

using vhcore::make_four_char_code;
using vhcore::TYPED_VALUE;

// Every tenth value repeats an earlier one.
int64_t index_of(int64_t i) { return i % 10 == 9 ? i / 2 : i; }

// The team value a maker builds, without the cache.
std::unique_ptr<vhcore::RECORD> build_team(int64_t index) {
    auto value = std::make_unique<vhcore::RECORD>();
    value->reserve(16);
    value->add_moved(make_four_char_code("type"), TYPED_VALUE(3));
    value->add_moved(make_four_char_code("indx"), TYPED_VALUE(static_cast<int>(index)));
    value->add_moved(make_four_char_code("unid"), TYPED_VALUE(static_cast<int>(600000000 + index)));
    value->add_moved(make_four_char_code("Ttyp"), TYPED_VALUE(0));
    value->add_moved(make_four_char_code("TISC"), TYPED_VALUE(true));
    value->add_moved(make_four_char_code("tmin"), TYPED_VALUE(static_cast<int>(index / 3)));
    value->add_moved(make_four_char_code("tmui"), TYPED_VALUE(static_cast<int>(600000000 + index / 3)));
    return value;
}

void BM_InterningAgainstBuilding(benchmark::State& state) {
    const int64_t count = state.range(0);
    double interning = 0, building = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        {
            std::vector<std::unique_ptr<vhcore::RECORD>> built;
            built.reserve(static_cast<size_t>(count));
            for (int64_t i = 0; i < count; ++i) built.push_back(build_team(index_of(i)));
            benchmark::DoNotOptimize(built.data());
        }
        auto middle = std::chrono::steady_clock::now();
        {
            vhmatchshared::MATCH_DATABASE_HELPER helper;
            for (int64_t i = 0; i < count; ++i) {
                const int64_t index = index_of(i);
                vhmatchshared::TEAM_HANDLE team = nullptr;
                helper.get_team(index, 600000000 + index, 0, 1, static_cast<int32_t>(index / 3),
                                static_cast<int32_t>(600000000 + index / 3), team);
                benchmark::DoNotOptimize(team);
            }
        }
        auto end = std::chrono::steady_clock::now();
        building += std::chrono::duration<double>(middle - start).count();
        interning += std::chrono::duration<double>(end - middle).count();
    }
    state.counters["ratio"] = building > 0 ? interning / building : 0;
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_InterningAgainstBuilding)->Arg(10'000)->Arg(100'000)->Arg(400'000)->Unit(benchmark::kMillisecond);

}  // namespace
