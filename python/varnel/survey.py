"""Survey QC over a day of records (or a whole survey), on one machine or a Dask cluster.

    python3 -m varnel.survey scan PATH... --db qc.sqlite [--scheduler tcp://host:8786] [--workers N]
    python3 -m varnel.survey report --db qc.sqlite -o DIR [--varnel PROGRAM] [--worst N]

`scan` finds the records under the paths by their content (SEG-D or SEG-2), reads each one
once in a Dask task (local worker processes by default; the workers of a running scheduler
with --scheduler) and stores its facts, every trace's RMS, peak and QC class, or the reason
it could not be read, in an SQLite database. Run again, it scans only what is new or
changed. `report` writes a static HTML report with station and source maps from it.
"""
import argparse
import os
import sys


def _positive(text):
    n = int(text)
    if n < 1:
        raise argparse.ArgumentTypeError(f"must be at least 1, got {text}")
    return n


def main(argv=None):
    parser = argparse.ArgumentParser(prog="python3 -m varnel.survey", description=__doc__.split("\n\n")[0])
    sub = parser.add_subparsers(dest="command", required=True)
    s = sub.add_parser("scan", help="scan records into the QC database")
    s.add_argument("paths", nargs="+", metavar="PATH", help="record files or folders")
    s.add_argument("--db", required=True, help="the SQLite database (created when new)")
    s.add_argument("--scheduler", help="address of a running Dask scheduler, e.g. tcp://host:8786")
    s.add_argument("--workers", type=_positive,
                   help="worker processes of the local cluster (default: one per core)")
    s.add_argument("--rescan-failures", action="store_true",
                   help="read again the records that failed before, even if unchanged")
    r = sub.add_parser("report", help="write the HTML report of a QC database")
    r.add_argument("--db", required=True)
    r.add_argument("-o", "--output", required=True, help="folder for index.html and its pictures")
    r.add_argument("--varnel", help="the varnel program that renders the worst shots "
                   "(default: beside the package's build, else on PATH)")
    r.add_argument("--worst", type=int, default=5, help="shots rendered (default 5)")
    a = parser.parse_args(argv)

    if a.command == "scan":
        if a.scheduler and a.workers:
            parser.error("--workers is for the local cluster; a scheduler has its own workers")
        missing = [p for p in a.paths if not os.path.exists(p)]
        if missing:
            parser.error("no such file or folder: " + ", ".join(repr(p) for p in missing))
        from . import survey_scan
        try:
            scanned, failed = survey_scan.scan(a.paths, a.db, a.scheduler, a.workers,
                                               a.rescan_failures)
        except KeyboardInterrupt:
            sys.stderr.write("\nscan: interrupted; the records written so far are kept, "
                             "run the same command again to go on\n")
            return 130
        except survey_scan.ClusterError as e:
            sys.stderr.write(f"scan: {e}\n")
            return 1
        sys.stderr.write(f"scan: {scanned} records stored, {failed} failed\n")
        return 0
    if not os.path.isfile(a.db):
        parser.error(f"no QC database at {a.db!r}")
    from . import survey_report
    survey_report.write_report(a.db, a.output, a.varnel, a.worst)
    sys.stderr.write(f"report: {os.path.join(a.output, 'index.html')}\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
