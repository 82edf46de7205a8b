// Record look-ups: find_by_id over a table of 165,000 records appended out of
// unique-id order (the id index sorts once, on the first search), against
// std::lower_bound over the same ids already sorted. The "ratio" counter is
// find_by_id's time over the baseline's, measured in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <random>
#include <vector>

#include "database/records/record_classes.h"

namespace {

constexpr int32_t RECORD_COUNT = 165000;
constexpr int32_t FIRST_ID = 600000000;
constexpr int32_t PROBES = 4096;

struct FIXTURE {
    FIXTURE() : table(db::RECORD_TYPE_CITY) {
        std::vector<int32_t> order(RECORD_COUNT);
        std::iota(order.begin(), order.end(), FIRST_ID);
        std::mt19937 shuffle(7);
        std::shuffle(order.begin(), order.end(), shuffle);
        table.build_id_index();
        for (const int32_t id : order) {
            db::CITY* city = db::CITY::create();
            city->unique_id = id;
            table.add_record(city);
        }
        sorted_ids = order;
        std::sort(sorted_ids.begin(), sorted_ids.end());
        std::uniform_int_distribution<int32_t> pick(FIRST_ID, FIRST_ID + RECORD_COUNT - 1);
        for (int32_t i = 0; i < PROBES; ++i) probes.push_back(pick(shuffle));
        table.find_by_id(FIRST_ID);  // the one sort after the appends
    }

    db::DATABASE_TABLE<db::CITY> table;
    std::vector<int32_t> sorted_ids;
    std::vector<int32_t> probes;
};

FIXTURE& fixture() {
    static FIXTURE made;
    return made;
}

double seconds_of(const std::chrono::steady_clock::time_point& start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_FindByIdAgainstLowerBound(benchmark::State& state) {
    FIXTURE& f = fixture();
    double find_seconds = 0;
    double baseline_seconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        for (const int32_t id : f.probes) benchmark::DoNotOptimize(f.table.find_by_id(id));
        find_seconds += seconds_of(start);
        start = std::chrono::steady_clock::now();
        for (const int32_t id : f.probes)
            benchmark::DoNotOptimize(std::lower_bound(f.sorted_ids.begin(), f.sorted_ids.end(), id));
        baseline_seconds += seconds_of(start);
    }
    const double lookups = static_cast<double>(state.iterations()) * PROBES;
    state.counters["find_by_id_ns"] = find_seconds * 1e9 / lookups;
    state.counters["lower_bound_ns"] = baseline_seconds * 1e9 / lookups;
    state.counters["ratio"] = baseline_seconds > 0 ? find_seconds / baseline_seconds : 0;
    state.SetItemsProcessed(state.iterations() * PROBES);
}
BENCHMARK(BM_FindByIdAgainstLowerBound);

// Loading: 165,000 out-of-order appends and the first search that sorts.
void BM_AppendOutOfOrderThenFirstSearch(benchmark::State& state) {
    std::vector<int32_t> order(RECORD_COUNT);
    std::iota(order.begin(), order.end(), FIRST_ID);
    std::mt19937 shuffle(11);
    std::shuffle(order.begin(), order.end(), shuffle);
    for (auto _ : state) {
        db::DATABASE_TABLE<db::CITY> table(db::RECORD_TYPE_CITY);
        table.build_id_index();
        for (const int32_t id : order) {
            db::CITY* city = db::CITY::create();
            city->unique_id = id;
            table.add_record(city);
        }
        benchmark::DoNotOptimize(table.find_by_id(FIRST_ID + 17));
    }
    state.SetItemsProcessed(state.iterations() * RECORD_COUNT);
}
BENCHMARK(BM_AppendOutOfOrderThenFirstSearch)->Unit(benchmark::kMillisecond);

}  // namespace
