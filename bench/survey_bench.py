#!/usr/bin/env python3
"""Survey scan throughput (run by hand, after a build):

    PYTHONPATH=build/python /usr/bin/python3 bench/survey_bench.py [BUILD] [--gb 1]

Writes about 1 GB of records (100 shots of 240 seismic + 3 auxiliary traces x 10001
samples, 9.7 MB each) to /tmp with segd-write, warms the cache, then measures:
- `cat` of every file to /dev/null (the reading floor);
- Dask alone: a no-op task per record on two local workers (the floor under a scan with one
  task per record);
- the scan with one and with two local worker processes, each twice: the whole command
  (cluster start included) and the scan alone (the cluster already running, through
  --scheduler), into a fresh database each time.
Goals: the scan alone within 1.5x of cat; two workers at least 1.6x the throughput of one.
The machine's load average is printed with the figures: other work on the machine shows,
so the CPU seconds spent (the workers' and the client's, against cat's) are printed too:
they do not depend on how many other processes share the cores.
"""
import os
import pathlib
import resource
import shutil
import subprocess
import sys
import tempfile
import time

build = pathlib.Path(next((a for a in sys.argv[1:] if not a.startswith("--")), "build"))
gb = float(sys.argv[sys.argv.index("--gb") + 1]) if "--gb" in sys.argv else 1.0
bin_dir = build / "bin"
SHOT_BYTES = 243 * (10001 * 4 + 20 + 7 * 32)


def timed(f):
    start = time.perf_counter()
    f()
    return time.perf_counter() - start


def cpu_seconds():
    r = resource.getrusage(resource.RUSAGE_SELF)
    return r.ru_utime + r.ru_stime


def children_cpu():
    r = resource.getrusage(resource.RUSAGE_CHILDREN)
    return r.ru_utime + r.ru_stime


def load():
    return open("/proc/loadavg").read().split()[:3]


def no_op(path):
    return path


def main():
    from distributed import Client, LocalCluster
    from varnel import survey_scan
    devnull = open(os.devnull, "w")
    with tempfile.TemporaryDirectory(dir="/tmp") as d:
        folder = pathlib.Path(d) / "day"
        folder.mkdir()
        shots = max(2, int(gb * 1e9 / SHOT_BYTES))
        first = folder / "shot0001.segd"
        subprocess.run([bin_dir / "segd-write", "-q", "-o", first, "--traces", "240",
                        "--samples", "10001", "--bad-traces"], check=True)
        for i in range(2, shots + 1):  # the same shot, file by file: writing is not measured
            shutil.copy(first, folder / f"shot{i:04d}.segd")
        files = sorted(folder.iterdir())
        total = sum(f.stat().st_size for f in files)
        subprocess.run(["cat", *files], stdout=subprocess.DEVNULL, check=True)  # warm
        before = children_cpu()
        cat = min(timed(lambda: subprocess.run(["cat", *files], stdout=subprocess.DEVNULL,
                                               check=True)) for _ in range(3))
        cat_cpu = (children_cpu() - before) / 3
        print(f"{shots} records, {total / 1e9:.2f} GB; load average {' '.join(load())}")
        print(f"cat                               {cat:6.2f} s {total / cat / 1e6:7.0f} MB/s"
              f"  cpu {cat_cpu:5.2f} s")
        # Dask's own cost: one no-op task per record on two local workers, the floor under
        # any scan that keeps one task per record.
        with LocalCluster(n_workers=2, threads_per_worker=1, host="127.0.0.1",
                          dashboard_address=None) as cluster, Client(cluster) as client:
            def no_op_run():
                futures = client.map(no_op, [str(f) for f in files], pure=False)
                client.gather(futures)
            no_op_run()
            floor = min(timed(no_op_run) for _ in range(3))
        print(f"dask, a no-op task a record (2 workers) {floor:6.2f} s  {floor / cat:4.2f}x cat")
        scan_alone = {}
        for workers in (1, 2):
            db = pathlib.Path(d) / f"qc{workers}.sqlite"
            whole = timed(lambda: survey_scan.scan([folder], db, workers=workers, stream=devnull))
            print(f"scan {workers} worker(s), whole command {whole:6.2f} s "
                  f"{total / whole / 1e6:7.0f} MB/s  (load {' '.join(load())})")
            with LocalCluster(n_workers=workers, threads_per_worker=1, host="127.0.0.1",
                              dashboard_address=None) as cluster:
                runs, cpus = [], []
                with Client(cluster) as client:
                    for _ in range(2):
                        db.unlink()
                        spent = sum(client.run(cpu_seconds).values()) + cpu_seconds()
                        runs.append(timed(lambda: survey_scan.scan(
                            [folder], db, scheduler=cluster.scheduler_address, stream=devnull)))
                        cpus.append(sum(client.run(cpu_seconds).values()) + cpu_seconds() - spent)
            alone = min(runs)
            scan_alone[workers] = alone
            print(f"scan {workers} worker(s), scan alone    {alone:6.2f} s "
                  f"{total / alone / 1e6:7.0f} MB/s  cpu {min(cpus):5.2f} s  {alone / cat:4.2f}x cat"
                  f"  (load {' '.join(load())})")
        print(f"two workers: {scan_alone[1] / scan_alone[2]:.2f}x the throughput of one")
        print(f"database: {db.stat().st_size / 1e6:.1f} MB for {shots} records of 243 traces")


if __name__ == "__main__":
    main()
