#!/usr/bin/env python3
"""Project/baseline time ratios from a Google Benchmark JSON run.

    build/release/bench/corvane_bench --benchmark_repetitions=9 \\
        --benchmark_enable_random_interleaving=true \\
        --benchmark_filter='Malloc|Pool|Allocator|String|Strncasecmp|Hash' \\
        --benchmark_out=run.json --benchmark_out_format=json
    bench/ratios.py run.json

Kept for the commands above: scripts/bench_ratios.py does the work (both the
paired benchmarks and those timed beside a baseline of their own).
"""
import os
import runpy
import sys

if __name__ == "__main__":
    script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts", "bench_ratios.py")
    sys.argv = [script, "--json", sys.argv[1] if len(sys.argv) > 1 else "/dev/stdin"]
    runpy.run_path(script, run_name="__main__")
