#!/usr/bin/env python3
"""The Python package on a 1 GB record (run by hand, after a build):

    PYTHONPATH=build/python /usr/bin/python3 bench/python_bench.py [BUILD]

- varnel.open against the loader's full load of the same record (`varnel info` as the
  command line runs it, process start included): goal within 1.1x;
- Record.samples: O(1), the same time for a small and a 1 GB record;
- Record.to_segy, warm (the record loaded, the file system's cache warm): goal 300 MB/s.
The record is written to /tmp with segd-write and removed afterwards; each figure is the best
of three runs.
"""
import os
import pathlib
import subprocess
import sys
import tempfile
import time

import varnel

build = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "build")
bin_dir = build / "bin"


def best(f, runs=3):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        f()
        times.append(time.perf_counter() - start)
    return min(times)


with tempfile.TemporaryDirectory(dir="/tmp") as d:
    big = pathlib.Path(d) / "big.segd"
    small = pathlib.Path(d) / "small.segd"
    subprocess.run([bin_dir / "segd-write", "-q", "-o", big, "--traces", "10000", "--aux", "0",
                    "--samples", "25001"], check=True)
    subprocess.run([bin_dir / "segd-write", "-q", "-o", small, "--traces", "4", "--samples", "100"],
                   check=True)
    size_mb = big.stat().st_size / 1e6
    subprocess.run(["cat", big], stdout=subprocess.DEVNULL, check=True)  # warm the cache

    cli = best(lambda: subprocess.run([bin_dir / "varnel", "info", big], stdout=subprocess.DEVNULL,
                                      check=True))
    py = best(lambda: varnel.open(big))
    print(f"record {size_mb:.0f} MB: varnel info {cli:.3f} s, varnel.open {py:.3f} s "
          f"({py / cli:.2f}x, goal <= 1.1x)")

    rec, tiny = varnel.open(big), varnel.open(small)
    n = 100000
    t_big = best(lambda: [rec.samples for _ in range(n)]) / n
    t_small = best(lambda: [tiny.samples for _ in range(n)]) / n
    print(f"Record.samples: {t_big * 1e6:.2f} us (1 GB), {t_small * 1e6:.2f} us (tiny)")

    out = pathlib.Path(d) / "big.sgy"
    rec.to_segy(out)  # warm: the file exists, the pages are in memory
    t = best(lambda: rec.to_segy(out))
    print(f"to_segy: {out.stat().st_size / 1e6:.0f} MB in {t:.3f} s = "
          f"{out.stat().st_size / 1e6 / t:.0f} MB/s (goal >= 300 MB/s)")
    print("load average:", " ".join(f"{x:.2f}" for x in os.getloadavg()))
