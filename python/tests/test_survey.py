"""Survey QC: varnel.scan_record, and `python3 -m varnel.survey scan/report` over a folder
of writer records with problems planted at known stations, on a local Dask cluster and on
a cluster the tests start themselves; interrupted scans and killed workers."""
import os
import pathlib
import signal
import shutil
import sqlite3
import subprocess
import sys
import time

import pytest

import varnel
from varnel import survey_find, survey_scan

from conftest import BIN, run_varnel, write_record

TESTS = pathlib.Path(__file__).parent
SHOTS = 52
# Seismic trace n (from 1) of a shot of 24 traces at 8 stations a line sits at receiver
# line 300 + (n - 1) // 8, point 101 + (n - 1) % 8.
STATION = {n: (300 + (n - 1) // 8, 101 + (n - 1) % 8) for n in range(1, 25)}
# Planted problems: (shots, kind, seismic trace). Station 301/103 is dead in every shot,
# 302/106 noisy for ten shots; three shots have one bad trace each.
PLANTED = [
    (range(1, SHOTS + 1), "dead", 11),
    (range(10, 20), "noisy", 22),
    ([30], "nan", 5),
    ([31], "clipped", 20),
    ([40], "weak", 16),
]
EXPECTED = {(shot, *STATION[trace], kind)
            for shots, kind, trace in PLANTED for shot in shots}


def _write_shot(folder, shot, name=None, more=()):
    spoils = [f"--spoil={kind}:{trace}" for shots, kind, trace in PLANTED if shot in shots]
    spoils += more
    # Sources one line off the patch, so that no trace is near enough to stand out as noisy.
    # Names say nothing: the scan finds records by their content.
    return write_record(folder / (name or f"rec{shot:03d}.bin"), "--traces", 24, "--aux", 1,
                        "--stations", 8, "--samples", 400, "--file-number", shot,
                        "--source", f"{303 if shot % 2 else 299}:{101 + shot % 8}",
                        "--time", f"{8 + shot // 60:02d}:{shot % 60:02d}", "--seed", shot,
                        *spoils)


@pytest.fixture(scope="session")
def survey(tmp_path_factory):
    """A day of 52 records in two folders, a record cut inside its headers, a file of
    garbage behind a general header, and files that are not records."""
    d = tmp_path_factory.mktemp("survey")
    (d / "day1" / "late").mkdir(parents=True)
    for shot in range(1, SHOTS + 1):
        _write_shot(d / "day1" / ("late" if shot > 40 else ""), shot)
    write_record(d / "cut.segd", "--traces", 24, "--aux", 1, "--truncate", 100)
    head = (d / "day1" / "rec001.bin").read_bytes()[:32]
    (d / "garbage.segd").write_bytes(head + bytes((i * 37 + 11) % 256 for i in range(5000)))
    (d / "notes.txt").write_text("line 300 laid out\n")
    (d / "zeros.segd").write_bytes(bytes(4096))
    return d


def _scan(*args, timeout=240):
    p = subprocess.run([sys.executable, "-m", "varnel.survey", "scan", *map(str, args)],
                       capture_output=True, text=True, timeout=timeout)
    assert p.returncode == 0, p.stderr
    return p.stderr


def _problems(db_path):
    with sqlite3.connect(db_path) as db:
        return set(db.execute(
            "SELECT r.file_number, t.receiver_line, t.receiver_point, t.qc FROM traces t"
            " JOIN records r ON r.id = t.record_id WHERE t.qc != 'good'"))


def _contents(db_path):
    """The database's content without its row ids: records, traces and failures by path."""
    with sqlite3.connect(db_path) as db:
        records = set(db.execute("SELECT path, size, mtime_ns, file_number, time, source_line,"
                                 " source_point, trace_count, bad_traces, median_rms, warnings"
                                 " FROM records"))
        traces = set(db.execute("SELECT r.path, t.number, t.channel_set, t.channel,"
                                " t.receiver_line, t.receiver_point, t.kind, t.rms, t.peak, t.qc"
                                " FROM traces t JOIN records r ON r.id = t.record_id"))
        failures = set(db.execute("SELECT * FROM failures"))
    return records, traces, failures


def _counts(db_path):
    with sqlite3.connect(db_path) as db:
        return (db.execute("SELECT COUNT(*), COUNT(DISTINCT path) FROM records").fetchone(),
                db.execute("SELECT COUNT(*) FROM traces").fetchone()[0],
                db.execute("SELECT COUNT(*) FROM failures").fetchone()[0])


def test_scan_record_facts_and_trace_qc(tmp_path):
    path = _write_shot(tmp_path, 31)
    r = varnel.scan_record(path)
    assert (r["file_number"], r["time"], r["source_line"], r["source_point"]) == \
        (31, "2024-06-06T08:31:07", "303.0000", "108.0000")
    assert (r["trace_count"], r["seis_trace_count"], r["aux_trace_count"]) == (25, 24, 1)
    assert (r["samples_per_trace"], r["sample_interval_ms"]) == (400, 1)
    assert r["warnings"] == []
    t = r["traces"]
    assert list(t["number"]) == list(range(1, 26)) and t["kind"][0] == "aux"
    bad = {(int(x["receiver_line"]), int(x["receiver_point"]), x["qc"]) for x in t if x["qc"] != "good"}
    assert bad == {(301, 103, "dead"), (302, 104, "clipped")}
    # The same classes, peaks and receivers as the loaded record shows.
    full = varnel.open(path).traces
    assert list(full["qc"]) == list(t["qc"]) and list(full["peak"]) == list(t["peak"])
    assert list(full["receiver_point"]) == list(t["receiver_point"])
    dead = t[t["qc"] == "dead"][0]
    assert dead["rms"] == 0 and dead["peak"] == 0
    assert (t["rms"][t["qc"] == "good"] > 0).all()


def test_scan_record_refuses_as_the_command_line_does(survey):
    for name in ("cut.segd", "garbage.segd"):
        path = survey / name
        with pytest.raises(varnel.LoadError) as e:
            varnel.scan_record(path)
        line = run_varnel("info", path, check=False).stderr.strip()
        assert str(e.value) in line and str(e.value).startswith("Cannot load file")


def test_records_found_by_content(survey):
    found = {pathlib.Path(p).name for p, _ in survey_find.find_records([survey])}
    assert len(found) == SHOTS + 2
    assert {"cut.segd", "garbage.segd", "rec052.bin"} <= found
    assert not found & {"notes.txt", "zeros.segd"}
    seg2 = sorted((pathlib.Path(os.environ.get("VARNEL_SHARED_DATA", "")) / "seg2").glob("*"))
    for p in seg2:
        assert survey_find.probe(p) == "seg2"


@pytest.fixture(scope="module")
def local_db(survey, tmp_path_factory):
    db = tmp_path_factory.mktemp("local") / "qc.sqlite"
    log = _scan(survey, "--db", db, "--workers", 2)
    return db, log


def test_local_scan_stores_exactly_the_planted_problems(local_db, survey):
    db, log = local_db
    assert f"{SHOTS + 2} records found (0 already in the database, 2 other files)" in log
    assert _problems(db) == EXPECTED
    (n, distinct), traces, failures = _counts(db)
    assert (n, distinct, traces, failures) == (SHOTS, SHOTS, SHOTS * 25, 2)
    with sqlite3.connect(db) as c:
        reasons = dict(c.execute("SELECT path, reason FROM failures"))
        plan = c.execute("EXPLAIN QUERY PLAN SELECT * FROM traces WHERE receiver_line = 301"
                         " AND receiver_point = 103").fetchall()
    for name in ("cut.segd", "garbage.segd"):
        line = run_varnel("info", survey / name, check=False).stderr.strip()
        assert reasons[str(survey / name)] in line
    assert "traces_station" in str(plan)


def test_second_scan_skips_unchanged_records_and_rescans_a_changed_one(local_db, survey,
                                                                        tmp_path):
    db = tmp_path / "qc.sqlite"
    shutil.copy(local_db[0], db)
    assert "0 to scan" in _scan(survey, "--db", db, "--workers", 1)
    # Shot 7 rewritten with a weak trace at station 300/102: replaced, not doubled.
    work = tmp_path / "day"
    shutil.copytree(survey, work)
    with sqlite3.connect(db) as c:
        c.execute("UPDATE records SET path = replace(path, ?, ?)", (str(survey), str(work)))
        c.execute("UPDATE failures SET path = replace(path, ?, ?)", (str(survey), str(work)))
    _write_shot(work / "day1", 7, more=["--spoil=weak:2"])
    log = _scan(work, "--db", db, "--workers", 1)
    assert f"{SHOTS + 1} already in the database" in log and "1 to scan" in log
    assert _problems(db) == EXPECTED | {(7, 300, 102, "weak")}
    assert _counts(db) == ((SHOTS, SHOTS), SHOTS * 25, 2)


@pytest.fixture(scope="module")
def cluster(tmp_path_factory):
    """A Dask scheduler and two single-thread workers on 127.0.0.1, started and stopped
    here; the workers import the package and the test tasks."""
    d = tmp_path_factory.mktemp("cluster")
    info = d / "scheduler.json"
    env = dict(os.environ, PYTHONPATH=os.pathsep.join(
        [os.environ.get("PYTHONPATH", ""), str(TESTS)]))
    dask = [sys.executable, "-m", "distributed.cli.dask_scheduler"]
    procs = [subprocess.Popen(dask + ["--host", "127.0.0.1", "--port", "0",
                                      "--scheduler-file", str(info), "--no-dashboard"],
                              env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)]
    try:
        deadline = time.monotonic() + 60
        while not info.exists():
            assert time.monotonic() < deadline, "the Dask scheduler did not start"
            time.sleep(0.2)
        for _ in range(2):
            procs.append(subprocess.Popen(
                [sys.executable, "-m", "distributed.cli.dask_worker", "--scheduler-file",
                 str(info), "--nthreads", "1", "--no-dashboard", "--host", "127.0.0.1"],
                env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        from distributed import Client
        with Client(scheduler_file=str(info), timeout="60s") as c:
            c.wait_for_workers(2, timeout=60)
            address = c.scheduler.address
        yield address
    finally:
        for p in reversed(procs):
            p.terminate()
        for p in reversed(procs):
            try:
                p.wait(timeout=30)
            except subprocess.TimeoutExpired:
                p.kill()


def test_scan_on_a_cluster_gives_the_same_database(cluster, local_db, survey, tmp_path):
    db = tmp_path / "qc.sqlite"
    log = _scan(survey, "--db", db, "--scheduler", cluster)
    assert f"on scheduler {cluster}" in log
    assert _contents(db) == _contents(local_db[0])


def test_a_worker_killed_mid_scan_loses_nothing(cluster, survey, local_db, tmp_path):
    work = tmp_path / "day"
    shutil.copytree(survey, work)
    os.rename(work / "day1" / "rec020.bin", work / "day1" / "rec020-kill.segd")
    db = tmp_path / "qc.sqlite"
    survey_scan.scan([work], db, scheduler=cluster, task=_task("kill_worker_once"),
                     stream=open(os.devnull, "w"))
    assert (work / "day1" / "rec020-kill.segd.killed").exists()  # a worker did die
    assert _problems(db) == EXPECTED
    assert _counts(db) == ((SHOTS, SHOTS), SHOTS * 25, 2)


def _task(name):
    import survey_tasks
    return getattr(survey_tasks, name)


def test_an_interrupted_scan_completes_when_run_again(survey, local_db, tmp_path):
    db = tmp_path / "qc.sqlite"
    code = ("import sys; sys.path.insert(0, %r); import survey_tasks; from varnel import "
            "survey_scan; survey_scan.scan([%r], %r, workers=2, task=survey_tasks.slow_scan,"
            " batch_records=4)" % (str(TESTS), str(survey), str(db)))
    client = subprocess.Popen([sys.executable, "-c", code], stderr=subprocess.DEVNULL,
                              start_new_session=True)
    try:
        deadline = time.monotonic() + 120
        while True:
            assert client.poll() is None, "the scan ended before it was interrupted"
            assert time.monotonic() < deadline, "no batch was written"
            if _stored(db) >= 4:
                break
            time.sleep(0.05)
        os.killpg(client.pid, signal.SIGKILL)  # the client and its local workers
        client.wait()
    finally:
        if client.poll() is None:
            os.killpg(client.pid, signal.SIGKILL)
    stored = _stored(db)
    assert 4 <= stored < SHOTS + 2
    log = _scan(survey, "--db", db, "--workers", 2)
    assert f"{SHOTS + 2 - stored} to scan" in log
    assert _contents(db) == _contents(local_db[0])


def _stored(db_path):
    """Records and failures committed so far (0 before the tables exist)."""
    try:
        (n, _), _, failures = _counts(db_path)
        return n + failures
    except sqlite3.OperationalError:
        return 0


def test_report_maps_tables_and_pictures(local_db, tmp_path):
    out = tmp_path / "report"
    p = subprocess.run([sys.executable, "-m", "varnel.survey", "report", "--db", local_db[0],
                        "-o", out, "--varnel", BIN / "varnel", "--worst", "3"],
                       capture_output=True, text=True, timeout=240)
    assert p.returncode == 0, p.stderr
    page = (out / "index.html").read_text()
    for png in ("stations_rms.png", "stations_bad.png", "sources.png"):
        assert f"src='{png}'" in page
        assert (out / png).read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"
    assert page.count("<a href='shot_") == 3 and len(list(out.glob("shot_*.png"))) == 3
    assert "garbage.segd" in page and "cut.segd" in page and "Cannot load file" in page
    rows = (out / "shots.csv").read_text().splitlines()
    assert len(rows) == SHOTS + 1
    # Worst first: the shots with two bad traces (by file number), then the others (one).
    worst = [r.split(",")[1] for r in rows[1:14]]
    assert worst == [str(n) for n in (*range(10, 20), 30, 31, 40)]


def test_seg2_records_are_scanned_too(tmp_path):
    """Both byte orders of SEG-2, found by their identifier and read by the same scan."""
    for name, more in (("little.dat", []), ("big.dat", ["--big-endian"])):
        subprocess.run([str(BIN / "seg2-write"), "-q", "-o", str(tmp_path / name), "--traces",
                        "6", "--samples", "200", *more], check=True)
    db = tmp_path / "qc.sqlite"
    log = _scan(tmp_path, "--db", db, "--workers", 1)
    assert "2 records found" in log
    with sqlite3.connect(db) as c:
        rows = c.execute("SELECT trace_count, samples_per_trace FROM records").fetchall()
        assert c.execute("SELECT COUNT(*) FROM failures").fetchone()[0] == 0
    assert rows == [(6, 200), (6, 200)]


def test_scan_refuses_bad_arguments(tmp_path):
    for args, message in (
            ([str(tmp_path / "nowhere"), "--db", str(tmp_path / "q.sqlite")], "no such file"),
            ([str(tmp_path), "--db", "q", "--workers", "0"], "at least 1"),
            ([str(tmp_path), "--db", "q", "--workers", "2", "--scheduler", "tcp://x:1"],
             "--workers is for the local cluster")):
        p = subprocess.run([sys.executable, "-m", "varnel.survey", "scan", *args],
                           capture_output=True, text=True)
        assert p.returncode == 2 and message in p.stderr
    # A scheduler that is not there: one line, no traceback (the folder holds one record).
    write_record(tmp_path / "r.segd", "--traces", 4, "--samples", 10)
    p = subprocess.run([sys.executable, "-m", "varnel.survey", "scan", str(tmp_path), "--db",
                        str(tmp_path / "q.sqlite"), "--scheduler", "tcp://127.0.0.1:9"],
                       capture_output=True, text=True, timeout=120,
                       env=dict(os.environ, DASK_DISTRIBUTED__COMM__TIMEOUTS__CONNECT="2s"))
    assert p.returncode == 1 and "cannot reach the Dask scheduler at 'tcp://127.0.0.1:9'" in p.stderr
    assert "Traceback" not in p.stderr
