"""Scanning a survey with Dask: one task per record, run by the workers of a local cluster
of processes (by default) or of a running Dask scheduler; the client alone writes the
database, a transaction per batch of results."""
import logging
import math
import os
import sys
import time

import numpy as np

from . import survey_db, survey_find

RETRIES = 3          # a task whose worker raised is run again this many times
BATCH_RECORDS = 64   # results written per transaction
BATCH_SECONDS = 2.0  # ... or sooner, so a slow scan still commits as it goes


def scan_one(path, size, mtime_ns):
    """Runs on a worker: one record's QC as plain values, the database rows of the record
    (traces as tuples) or its failure reason. Never raises for a bad record."""
    from . import _varnel  # the worker's own import of the extension
    # One core a task: the records run side by side on the workers, so a second thread of
    # the task's own would only take a core from another record.
    r = _varnel.scan_record(path, threads=1)
    out = {"path": path, "size": size, "mtime_ns": mtime_ns, "error": r["error"]}
    if not r["loaded"]:
        return out
    c = r["trace_columns"]
    names = _varnel.QC_NAMES
    seismic = c["seismic"]
    qc = [names.get(int(q), "good") for q in c["qc"]]
    kinds = np.where(seismic, "seismic", "aux")
    rms = c["rms"]
    seis_rms = rms[seismic]
    out.update({k: r[k] for k in (
        "file_number", "time", "source_line", "source_point", "trace_count",
        "seis_trace_count", "aux_trace_count", "samples_per_trace", "sample_interval_ms",
        "record_length_ms", "format_code", "warnings")})
    out["bad_traces"] = int(sum(1 for s, q in zip(seismic, qc) if s and q != "good"))
    out["median_rms"] = float(np.median(seis_rms)) if len(seis_rms) else None
    out["traces"] = list(zip(
        c["number"].tolist(), c["channel_set"].tolist(), c["channel"].tolist(),
        c["receiver_line"].tolist(), c["receiver_point"].tolist(), kinds.tolist(),
        [v if math.isfinite(v) else None for v in rms.tolist()], c["peak"].tolist(), qc))
    return out


class Progress:
    """One line on stderr: records done of all, failures, bytes and rate; rewritten in
    place on a terminal, a line every few seconds otherwise."""

    def __init__(self, total, total_bytes, stream=sys.stderr):
        self.total, self.total_bytes, self.stream = total, total_bytes, stream
        self.done = self.failed = self.bytes = 0
        self.start = self.last = time.monotonic()
        self.tty = stream.isatty()

    def add(self, result):
        self.done += 1
        self.bytes += result["size"]
        self.failed += result["error"] is not None
        now = time.monotonic()
        if now - self.last >= (0.2 if self.tty else 5.0) or self.done == self.total:
            self.last = now
            self.show(now)

    def show(self, now):
        rate = self.bytes / max(now - self.start, 1e-6) / 1e6
        line = (f"scan: {self.done}/{self.total} records, {self.failed} failed, "
                f"{self.bytes / 1e6:.1f}/{self.total_bytes / 1e6:.1f} MB, {rate:.1f} MB/s")
        self.stream.write(("\r" + line + ("\n" if self.done == self.total else ""))
                          if self.tty else line + "\n")
        self.stream.flush()


class ClusterError(Exception):
    """The Dask scheduler cannot be reached, or the local cluster cannot start."""


def open_client(scheduler=None, workers=None):
    """A Dask client: of the scheduler at `scheduler`, or of a new local cluster of
    `workers` processes (one thread each) on 127.0.0.1. Returns (client, cluster or None)."""
    from distributed import Client, LocalCluster
    if scheduler:
        try:
            # How long to try: Dask's distributed.comm.timeouts.connect (30 s by default).
            return Client(scheduler), None
        except (OSError, ValueError, TypeError) as e:
            raise ClusterError(f"cannot reach the Dask scheduler at {scheduler!r}: {e}") from e
    try:
        cluster = LocalCluster(n_workers=workers or os.cpu_count() or 1, threads_per_worker=1,
                               processes=True, host="127.0.0.1", dashboard_address=None,
                               silence_logs=logging.ERROR)
    except (OSError, RuntimeError) as e:
        raise ClusterError(f"cannot start the local Dask cluster: {e}") from e
    return Client(cluster), cluster


def scan(paths, db_path, scheduler=None, workers=None, rescan_failures=False,
         stream=sys.stderr, task=scan_one, batch_records=BATCH_RECORDS):
    """Scans the records under `paths` into the database at `db_path`. Returns
    (records scanned, failures) of this run. `task` is what the workers run for a record
    (scan_one, or a wrapper of it that the workers can import)."""
    db = survey_db.connect(db_path)
    seen = survey_db.known(db)
    failed_paths = {p for (p,) in db.execute("SELECT path FROM failures")}
    todo, skipped, others = [], 0, []
    for path, st in survey_find.find_records(paths, others.append):
        if seen.get(path) == (st.st_size, st.st_mtime_ns) and not (
                rescan_failures and path in failed_paths):
            skipped += 1
        else:
            todo.append((path, st.st_size, st.st_mtime_ns))
    total_bytes = sum(t[1] for t in todo)
    where = f"scheduler {scheduler}" if scheduler else "a local cluster"
    stream.write(f"scan: {len(todo) + skipped} records found ({skipped} already in the "
                 f"database, {len(others)} other files); {len(todo)} to scan on {where}\n")
    if not todo:
        return 0, 0
    client, cluster = open_client(scheduler, workers)
    try:
        return _run(client, db, todo, total_bytes, stream, task, batch_records)
    finally:
        client.close()
        if cluster is not None:
            cluster.close()
        db.close()


def _run(client, db, todo, total_bytes, stream, task, batch_records):
    from distributed import as_completed
    # pure=False: a record changed since an earlier run gets a task of its own.
    futures = client.map(task, *zip(*todo), retries=RETRIES, pure=False)
    by_key = {f.key: t for f, t in zip(futures, todo)}
    progress = Progress(len(todo), total_bytes, stream)
    batch, last_commit, scanned, failed = [], time.monotonic(), 0, 0
    for future, result in as_completed(futures, with_results=True, raise_errors=False):
        if isinstance(result, BaseException):
            # The task kept failing (a worker dying on it every time): the record's failure.
            path, size, mtime_ns = by_key[future.key]
            result = {"path": path, "size": size, "mtime_ns": mtime_ns,
                      "error": f"Cannot scan file {path!r}: {type(result).__name__}: {result}"}
        future.release()
        batch.append(result)
        progress.add(result)
        scanned += result["error"] is None
        failed += result["error"] is not None
        if len(batch) >= batch_records or time.monotonic() - last_commit >= BATCH_SECONDS:
            survey_db.store(db, batch)
            batch, last_commit = [], time.monotonic()
    survey_db.store(db, batch)
    del futures
    return scanned, failed
