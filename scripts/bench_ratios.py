#!/usr/bin/env python3
"""Runs the paired benchmarks (bench/paired.h) and prints their ratios.

    scripts/bench_ratios.py [--binary build/release/bench/corvane_bench]
                            [--filter REGEX] [--repetitions N] [--json FILE]

For every benchmark: the median of its "ratio" counter over the repetitions
with the lowest and highest seen, the median time, and the growth of the time
against the previous size of the same family (x4 in size should cost at most
x4.5 in time).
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

    print("%-58s %8s %17s %12s %7s" % ("benchmark", "ratio", "spread", "time", "growth"))
    previous = {}
    for name, items in runs.items():
        ratios = [b["ratio"] for b in items]
        times = [b["real_time"] for b in items]
        unit = items[0]["time_unit"]
        time = statistics.median(times)
        family = name.split("/")[0]
        growth = ""
        if family in previous:
            growth = "x%.2f" % (time / previous[family])
        previous[family] = time
        print("%-58s %8.3f %8.3f-%-8.3f %9.3f %s %7s" % (
            name.replace("/manual_time", ""), statistics.median(ratios), min(ratios), max(ratios), time, unit,
            growth))


if __name__ == "__main__":
    sys.exit(main())
