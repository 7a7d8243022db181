"""The survey QC database (SQLite): one row per record scanned, one per trace, one per
record that could not be read. Only the scanning client writes it, a transaction per batch
of records, so a scan stopped at any point leaves whole records only."""
import json
import sqlite3

SCHEMA = """
CREATE TABLE IF NOT EXISTS records (
    id INTEGER PRIMARY KEY,
    path TEXT NOT NULL UNIQUE,
    size INTEGER NOT NULL,
    mtime_ns INTEGER NOT NULL,
    file_number REAL,
    time TEXT,                 -- ISO 8601 from the general header, NULL when it holds none
    source_line TEXT,          -- as the header shows them
    source_point TEXT,
    trace_count INTEGER,
    seis_trace_count INTEGER,
    aux_trace_count INTEGER,
    samples_per_trace INTEGER,
    sample_interval_ms REAL,
    record_length_ms REAL,
    format_code INTEGER,
    warnings TEXT,             -- JSON list of the loader's warnings
    bad_traces INTEGER,        -- seismic traces whose QC class is not good
    median_rms REAL            -- of the seismic traces
);
CREATE TABLE IF NOT EXISTS traces (
    record_id INTEGER NOT NULL REFERENCES records(id) ON DELETE CASCADE,
    number INTEGER NOT NULL,
    channel_set INTEGER,
    channel INTEGER,
    receiver_line REAL,
    receiver_point REAL,
    kind TEXT,                 -- seismic or aux
    rms REAL,
    peak REAL,
    qc TEXT,                   -- good, nan, dead, clipped, noisy, weak
    PRIMARY KEY (record_id, number)
) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS traces_station ON traces (receiver_line, receiver_point);
CREATE TABLE IF NOT EXISTS failures (
    path TEXT PRIMARY KEY,
    size INTEGER NOT NULL,
    mtime_ns INTEGER NOT NULL,
    reason TEXT NOT NULL       -- the one line `varnel` prints
);
CREATE INDEX IF NOT EXISTS records_file_number ON records (file_number);
"""


def connect(path):
    """Opens (creating when new) the database at `path`."""
    db = sqlite3.connect(path, timeout=60)
    db.execute("PRAGMA foreign_keys = ON")
    db.execute("PRAGMA journal_mode = WAL")
    db.execute("PRAGMA synchronous = NORMAL")
    db.executescript(SCHEMA)
    return db


def known(db):
    """{path: (size, mtime_ns)} of every record already scanned or failed."""
    seen = {p: (s, m) for p, s, m in db.execute("SELECT path, size, mtime_ns FROM records")}
    seen.update((p, (s, m)) for p, s, m in db.execute("SELECT path, size, mtime_ns FROM failures"))
    return seen


def store(db, results):
    """Writes a batch of scan results (survey_scan.scan_one's dicts) in one transaction;
    a record scanned before (changed since) is replaced, never doubled."""
    with db:
        for r in results:
            db.execute("DELETE FROM records WHERE path = ?", (r["path"],))
            db.execute("DELETE FROM failures WHERE path = ?", (r["path"],))
            if r["error"] is not None:
                db.execute("INSERT INTO failures VALUES (?, ?, ?, ?)",
                           (r["path"], r["size"], r["mtime_ns"], r["error"]))
                continue
            cur = db.execute(
                "INSERT INTO records (path, size, mtime_ns, file_number, time, source_line,"
                " source_point, trace_count, seis_trace_count, aux_trace_count,"
                " samples_per_trace, sample_interval_ms, record_length_ms, format_code,"
                " warnings, bad_traces, median_rms)"
                " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                (r["path"], r["size"], r["mtime_ns"], r["file_number"], r["time"],
                 r["source_line"], r["source_point"], r["trace_count"], r["seis_trace_count"],
                 r["aux_trace_count"], r["samples_per_trace"], r["sample_interval_ms"],
                 r["record_length_ms"], r["format_code"], json.dumps(r["warnings"]),
                 r["bad_traces"], r["median_rms"]))
            rid = cur.lastrowid
            db.executemany("INSERT INTO traces VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                           ((rid, *row) for row in r["traces"]))
