"""Scan tasks for the survey tests, importable by the Dask workers the tests start: the
real task, slowed down so that a scan can be stopped midway, or killing its own worker
once."""
import os
import signal
import time

from varnel import survey_scan


def slow_scan(path, size, mtime_ns):
    time.sleep(0.15)
    return survey_scan.scan_one(path, size, mtime_ns)


def kill_worker_once(path, size, mtime_ns):
    """The first task to run for a record named *-kill.segd kills its own worker process
    (no cleanup, as a crash or an out-of-memory kill would); the task runs again
    elsewhere."""
    marker = path + ".killed"
    if path.endswith("-kill.segd") and not os.path.exists(marker):
        open(marker, "w").close()
        os.kill(os.getpid(), signal.SIGKILL)
    time.sleep(0.02)
    return survey_scan.scan_one(path, size, mtime_ns)
