#!/usr/bin/env python3
"""Project/baseline time ratios from a Google Benchmark JSON run.

    build/release/bench/corvane_bench --benchmark_repetitions=9 \
        --benchmark_enable_random_interleaving=true \
        --benchmark_filter='Malloc|Pool|Allocator|String|Strncasecmp|Hash' \
        --benchmark_out=run.json --benchmark_out_format=json
    bench/ratios.py run.json

Each line pairs a project benchmark with its baseline at the same argument
and thread count: the median of the per-repetition ratios, and their spread
(lowest to highest). Below 1 the project is faster.
"""
import json
import statistics
import sys
from collections import defaultdict

# Project benchmark -> its baseline in the same run.
BASELINES = {
    "BM_MemoryPool": "BM_Malloc",
    "BM_SingleThreadedPool": "BM_Malloc",
    "BM_StringAllocator": "BM_Malloc",
    "BM_StlAllocator": "BM_Malloc",
    "BM_CAllocator": "BM_Malloc",
    "BM_StringMakeRelease": "BM_StdStringMakeRelease",
    "BM_StringEqualsIgnoringCase": "BM_Strncasecmp",
    "BM_StringCacheHit": "BM_HashAndProbe",
    "BM_StringHash64": "BM_FarmHashHash64",
}


def main(path):
    with open(path) as f:
        run = json.load(f)
    times = defaultdict(dict)  # run name -> repetition -> time
    for b in run["benchmarks"]:
        if b.get("run_type") != "iteration":
            continue
        times[b["run_name"]][b.get("repetition_index", 0)] = b["real_time"]
    for name in sorted(times):
        head, _, rest = name.partition("/")
        if head not in BASELINES:
            continue
        baseline = times.get(BASELINES[head] + "/" + rest)
        if not baseline and "threads:" not in rest:  # a single-threaded benchmark
            baseline = times.get(BASELINES[head] + "/" + rest + "/threads:1")
        if not baseline:
            continue
        mine = times[name]
        ratios = sorted(mine[r] / baseline[r] for r in mine if r in baseline)
        print(f"{name:<55} {statistics.median(ratios):6.2f}x  [{ratios[0]:.2f}-{ratios[-1]:.2f}]  "
              f"{statistics.median(mine.values()):9.1f} vs {statistics.median(baseline.values()):9.1f}")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "/dev/stdin")
