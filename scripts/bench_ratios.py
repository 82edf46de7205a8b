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
"""
import argparse
import json
import statistics
import subprocess
import sys
from collections import OrderedDict


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", default="build/release/bench/corvane_bench")
    parser.add_argument("--filter", default=".")
    parser.add_argument("--repetitions", type=int, default=5)
    parser.add_argument("--json", help="read this earlier output instead of running")
    parser.add_argument("--save", help="also write the raw output here")
    args = parser.parse_args()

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


if __name__ == "__main__":
    sys.exit(main())
