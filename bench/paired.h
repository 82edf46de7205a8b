#pragma once
// Paired benchmarks: every iteration runs the baseline (the raw library doing
// the same work) and the subject one after the other, alternating which goes
// first, so both see the same machine load. The benchmark's time is the
// subject's; the counter "ratio" is subject time over baseline time for the
// repetition, "baseline_ms" the baseline's time per iteration. Run with
// --benchmark_repetitions and read the median and spread of "ratio"
// (scripts/bench_ratios.py does that).
#include <benchmark/benchmark.h>

#include <chrono>

namespace corvane_bench {

struct NOTHING_TO_PREPARE {
    void operator()() const {}
};

// `prepare` runs untimed before each run of the subject.
template <class BASELINE, class SUBJECT, class PREPARE = NOTHING_TO_PREPARE>
void run_paired(benchmark::State& state, BASELINE&& baseline, SUBJECT&& subject, PREPARE&& prepare = PREPARE()) {
    using clock = std::chrono::steady_clock;
    double baseline_seconds = 0.0;
    double subject_seconds = 0.0;
    bool baseline_first = true;
    for (auto _ : state) {
        double base = 0.0;
        double own = 0.0;
        for (int turn = 0; turn < 2; ++turn) {
            const bool run_baseline = (turn == 0) == baseline_first;
            if (!run_baseline) prepare();
            const auto start = clock::now();
            if (run_baseline) {
                baseline();
            } else {
                subject();
            }
            const double seconds = std::chrono::duration<double>(clock::now() - start).count();
            (run_baseline ? base : own) = seconds;
        }
        baseline_first = !baseline_first;
        baseline_seconds += base;
        subject_seconds += own;
        state.SetIterationTime(own);
    }
    if (baseline_seconds > 0.0) state.counters["ratio"] = subject_seconds / baseline_seconds;
    if (state.iterations() > 0) {
        state.counters["baseline_ms"] = baseline_seconds * 1e3 / static_cast<double>(state.iterations());
    }
}

}  // namespace corvane_bench
