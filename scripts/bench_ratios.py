#!/usr/bin/env python3
"""Runs the paired benchmarks (bench/paired.h) and prints their ratios.

    scripts/bench_ratios.py [--binary build/release/bench/corvane_bench]
                            [--filter REGEX] [--repetitions N] [--json FILE]

For every benchmark: the median of its "ratio" counter over the repetitions
with the lowest and highest seen, the median time, and the growth of the time
against the previous size of the same family (x4 in size should cost at most
x4.5 in time), beside the growth of the baseline's own time, which shows how
much of it the machine (caches, memory) puts on any code of that size.

Repetitions run in random order across the benchmarks selected, so a busy
spell of the machine does not fall on one size alone.

Benchmarks that time the project and its baseline separately (the pools and
strings against malloc, std::string and the like: SEPARATE_BASELINES) are
paired by name, argument and thread count in a second table: the median of
the per-repetition ratios and their spread. Below 1 the project is faster.
An earlier JSON run may be given as a plain argument:

    scripts/bench_ratios.py run.json
"""
import argparse
import json
import statistics
import subprocess
import sys
from collections import OrderedDict, defaultdict

# Project benchmark -> its baseline, timed as a benchmark of its own.
SEPARATE_BASELINES = {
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


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", default="build/release/bench/corvane_bench")
    parser.add_argument("--filter", default=".")
    parser.add_argument("--repetitions", type=int, default=5)
    parser.add_argument("--json", help="read this earlier output instead of running")
    parser.add_argument("run", nargs="?", help="the same as --json")
    parser.add_argument("--save", help="also write the raw output here")
    args = parser.parse_args()
    args.json = args.json or args.run

    if args.json:
        with open(args.json) as f:
            data = json.load(f)
    else:
        out = subprocess.run(
            [args.binary, "--benchmark_filter=" + args.filter,
             "--benchmark_repetitions=%d" % args.repetitions,
             "--benchmark_enable_random_interleaving=true",
             "--benchmark_report_aggregates_only=false", "--benchmark_format=json"],
            check=True, stdout=subprocess.PIPE).stdout
        if args.save:
            with open(args.save, "wb") as f:
                f.write(out)
        data = json.loads(out)

    print_paired(data)
    print_separate(data)


def print_paired(data):
    runs = OrderedDict()
    for b in data["benchmarks"]:
        if b.get("run_type") != "iteration" or "ratio" not in b:
            continue
        name = b["run_name"]
        runs.setdefault(name, []).append(b)

    # Families in the order first seen, each by size.
    def size_of(name):
        parts = name.split("/")
        return int(parts[1]) if len(parts) > 1 and parts[1].isdigit() else 0
    families = OrderedDict()
    for name in runs:
        families.setdefault(name.split("/")[0], []).append(name)
    runs = OrderedDict((name, runs[name]) for names in families.values() for name in sorted(names, key=size_of))
    if not runs:
        return

    print("%-58s %8s %17s %12s %7s %9s" % ("benchmark", "ratio", "spread", "time", "growth", "baseline"))
    previous = {}
    for name, items in runs.items():
        ratios = [b["ratio"] for b in items]
        times = [b["real_time"] for b in items]
        unit = items[0]["time_unit"]
        time = statistics.median(times)
        baselines = [b["baseline_ms"] for b in items if "baseline_ms" in b]
        baseline = statistics.median(baselines) if baselines else None
        family = name.split("/")[0]
        growth = ""
        baseline_growth = ""
        if family in previous:
            growth = "x%.2f" % (time / previous[family][0])
            if baseline and previous[family][1]:
                baseline_growth = "x%.2f" % (baseline / previous[family][1])
        previous[family] = (time, baseline)
        print("%-58s %8.3f %8.3f-%-8.3f %9.3f %s %7s %9s" % (
            name.replace("/manual_time", ""), statistics.median(ratios), min(ratios), max(ratios), time, unit,
            growth, baseline_growth))


def print_separate(data):
    times = defaultdict(dict)  # run name -> repetition -> time
    for b in data["benchmarks"]:
        if b.get("run_type") != "iteration":
            continue
        times[b["run_name"]][b.get("repetition_index", 0)] = b["real_time"]
    lines = []
    for name in sorted(times):
        head, _, rest = name.partition("/")
        if head not in SEPARATE_BASELINES:
            continue
        baseline = times.get(SEPARATE_BASELINES[head] + "/" + rest)
        if not baseline and "threads:" not in rest:  # a single-threaded benchmark
            baseline = times.get(SEPARATE_BASELINES[head] + "/" + rest + "/threads:1")
        if not baseline:
            continue
        mine = times[name]
        ratios = sorted(mine[r] / baseline[r] for r in mine if r in baseline)
        if not ratios:
            continue
        lines.append(f"{name:<55} {statistics.median(ratios):6.2f}x  [{ratios[0]:.2f}-{ratios[-1]:.2f}]  "
                     f"{statistics.median(mine.values()):9.1f} vs {statistics.median(baseline.values()):9.1f}")
    if lines:
        print("%-55s %7s  %-11s  %s" % ("benchmark against its baseline", "ratio", "spread", "time vs baseline"))
        print("\n".join(lines))


if __name__ == "__main__":
    sys.exit(main())
