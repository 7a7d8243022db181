#!/usr/bin/env python3
"""Ratios of the kernel's median times to FFTW3f's and KissFFT's, from kernel_bench's JSON.

usage: kernel_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
           --benchmark_enable_random_interleaving=true --benchmark_format=json \
           | python3 bench/kernel_ratios.py [--cpu]

--cpu compares CPU times instead of wall-clock times (steadier on a loaded machine).
KissFFT's columns show "-" when its benchmarks were left out
(--benchmark_filter='^(Kelvo|Fftw)' halves the run).
"""
import json
import sys

field = "cpu_time" if "--cpu" in sys.argv[1:] else "real_time"
times = {}
for b in json.load(sys.stdin)["benchmarks"]:
    if b.get("aggregate_name", "median") != "median":
        continue
    name, size = b["run_name"].split("/")[:2]
    times[(name, int(size))] = b[field]

for kind in ("RealRoundTrip", "Complex", "ComplexInverse"):
    print(f"{kind}: N, kelvo ns, fftw ns, kelvo/fftw, kiss ns, kelvo/kiss")
    for n in sorted({s for (_, s) in times}):
        k, f, q = (times.get((p + kind, n)) for p in ("Kelvo", "Fftw", "Kiss"))
        if k and f:
            kiss = f"{q:12.0f} {k / q:6.2f}" if q else f"{'-':>12} {'-':>6}"
            print(f"  2^{n.bit_length() - 1:<2} {k:12.0f} {f:12.0f} {k / f:6.2f} {kiss}")
