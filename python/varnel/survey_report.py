"""The survey QC report: a static HTML page with PNG pictures made from the QC database.
Receiver stations (line x point) coloured by their median RMS and by the rate of bad traces
across shots, the source points coloured by the share of bad traces of their shot, a table
of the shots with pictures of the worst ones (drawn by the `varnel render` program) and the
records that could not be read."""
import csv
import html
import os
import pathlib
import shutil
import sqlite3
import subprocess

import numpy as np

SHOT_ROWS = 2000  # shots listed in the page (worst first); shots.csv holds them all

# Per station, over every shot: the median RMS of its seismic traces and the share of them
# not good. The median is taken in SQL so that a survey's traces never sit in memory.
STATIONS_SQL = """
SELECT receiver_line, receiver_point, AVG(rms), MAX(n), MAX(bad) FROM (
  SELECT receiver_line, receiver_point, rms,
         ROW_NUMBER() OVER w AS i, COUNT(*) OVER s AS n,
         AVG(qc != 'good') OVER s AS bad
  FROM traces WHERE kind = 'seismic'
  WINDOW s AS (PARTITION BY receiver_line, receiver_point),
         w AS (PARTITION BY receiver_line, receiver_point ORDER BY COALESCE(rms, 0)))
WHERE i BETWEEN (n + 1) / 2 AND (n + 2) / 2
GROUP BY receiver_line, receiver_point
"""

SHOTS_SQL = """
SELECT r.id, r.path, r.file_number, r.time, r.source_line, r.source_point, r.trace_count,
       r.seis_trace_count,
       r.bad_traces, r.median_rms, r.warnings,
       SUM(t.qc = 'dead'), SUM(t.qc = 'nan'), SUM(t.qc = 'clipped'),
       SUM(t.qc = 'noisy'), SUM(t.qc = 'weak')
FROM records r LEFT JOIN traces t ON t.record_id = r.id AND t.kind = 'seismic'
GROUP BY r.id
ORDER BY CAST(r.bad_traces AS REAL) / MAX(r.seis_trace_count, 1) DESC, r.file_number
"""


def _number(text):
    try:
        return float(text)
    except (TypeError, ValueError):
        return np.nan


def _figure():
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    return plt


def _marker_size(count):
    """Square markers that fill a map of `count` stations without hiding their spacing."""
    return float(np.clip(40000.0 / max(count, 1), 2, 60))


def _axes(ax, what):
    from matplotlib.ticker import MaxNLocator
    ax.xaxis.set_major_locator(MaxNLocator(integer=True))
    ax.yaxis.set_major_locator(MaxNLocator(integer=True))
    ax.set_xlabel(f"{what} point")
    ax.set_ylabel(f"{what} line")
    ax.grid(True, lw=0.3, alpha=0.5)


def _station_map(path, lines, points, values, title, label, norm=None, cmap="viridis",
                 missing=None):
    """`missing`: (mask, legend text) of stations drawn as grey crosses, not coloured."""
    plt = _figure()
    fig, ax = plt.subplots(figsize=(10, 5.5), dpi=100)
    size = _marker_size(len(lines))
    shown = np.ones(len(lines), bool) if missing is None else ~missing[0]
    sc = ax.scatter(points[shown], lines[shown], c=values[shown], s=size, marker="s",
                    cmap=cmap, norm=norm, edgecolors="none")
    if missing is not None and missing[0].any():
        ax.scatter(points[missing[0]], lines[missing[0]], s=size * 2, marker="x", c="0.3",
                   label=missing[1])
        ax.legend(loc="upper right", fontsize="small")
    fig.colorbar(sc, ax=ax, label=label)
    _axes(ax, "receiver")
    ax.set_title(title)
    fig.tight_layout()
    fig.savefig(path)
    plt.close(fig)


def _source_map(path, shots):
    plt = _figure()
    fig, ax = plt.subplots(figsize=(10, 5.5), dpi=100)
    # A source point shot more than once shows its worst shot.
    worst = {}
    for s in shots:
        key = (_number(s["source_line"]), _number(s["source_point"]))
        if np.isfinite(key).all():
            worst[key] = max(worst.get(key, 0.0), s["bad_share"] * 100)
    line = np.array([k[0] for k in worst])
    point = np.array([k[1] for k in worst])
    bad = np.array(list(worst.values()))
    sc = ax.scatter(point, line, c=bad, cmap="RdYlGn_r", vmin=0,
                    vmax=max(5.0, float(bad.max()) if len(bad) else 5.0),
                    s=_marker_size(len(bad)) * 1.5, edgecolors="k", linewidths=0.3)
    fig.colorbar(sc, ax=ax, label="bad seismic traces of the worst shot there, %")
    _axes(ax, "source")
    placed = sum(1 for s in shots if np.isfinite([_number(s["source_line"]),
                                                   _number(s["source_point"])]).all())
    ax.set_title(f"Source points: shot QC ({placed} shots at {len(bad)} points)")
    fig.tight_layout()
    fig.savefig(path)
    plt.close(fig)


def find_varnel(explicit=None):
    """The varnel program: the one named, the build's (VARNEL_BUILD_BIN, or bin/ beside the
    package's build folder), else the one on PATH; None when there is none."""
    if explicit:
        return explicit
    candidates = []
    if os.environ.get("VARNEL_BUILD_BIN"):
        candidates.append(pathlib.Path(os.environ["VARNEL_BUILD_BIN"]) / "varnel")
    candidates.append(pathlib.Path(__file__).resolve().parents[2] / "bin" / "varnel")
    for c in candidates:
        if c.is_file() and os.access(c, os.X_OK):
            return str(c)
    return shutil.which("varnel")


def _render(program, record, traces, out):
    """Draws the record with `varnel render`, its traces across the page; the reason when
    it could not."""
    if program is None:
        return "no varnel program found (--varnel)"
    per_inch = max(1, -(-max(traces, 1) // (1200 // 96)))
    try:
        p = subprocess.run([program, "render", record, "-o", out, "--width", "1200",
                            "--height", "700", "--fit", "--traces-per-inch", str(per_inch)],
                           capture_output=True, text=True, timeout=300)
    except (OSError, subprocess.TimeoutExpired) as e:
        return str(e)
    return None if p.returncode == 0 else (p.stderr.strip().splitlines() or ["failed"])[-1]


def _shots(db):
    shots = []
    for row in db.execute(SHOTS_SQL):
        (rid, path, number, time, sline, spoint, traces, seis, bad, median, warnings,
         dead, nan, clipped, noisy, weak) = row
        shots.append({"id": rid, "path": path, "file_number": number, "time": time,
                      "source_line": sline, "source_point": spoint, "seis": seis or 0,
                      "traces": traces or 0,
                      "bad": bad or 0, "bad_share": (bad or 0) / max(seis or 0, 1),
                      "median_rms": median, "warnings": warnings,
                      "classes": {"dead": dead or 0, "nan": nan or 0, "clipped": clipped or 0,
                                  "noisy": noisy or 0, "weak": weak or 0}})
    return shots


def _fmt(v):
    if v is None:
        return ""
    if isinstance(v, float):
        return f"{v:g}" if v == int(v) or abs(v) >= 1e4 else f"{v:.4g}"
    return str(v)


def write_report(db_path, out_dir, varnel_program=None, worst=5):
    out = pathlib.Path(out_dir)
    out.mkdir(parents=True, exist_ok=True)
    db = sqlite3.connect(f"file:{db_path}?mode=ro", uri=True)
    stations = np.array(db.execute(STATIONS_SQL).fetchall(), dtype=float).reshape(-1, 5)
    shots = _shots(db)
    failures = db.execute("SELECT path, reason FROM failures ORDER BY path").fetchall()
    db.close()

    pictures = []
    if len(stations):
        from matplotlib.colors import LogNorm
        lines, points, median, _, bad = stations.T
        positive = median[median > 0]
        norm = LogNorm(vmin=positive.min(), vmax=positive.max()) if len(positive) else None
        _station_map(out / "stations_rms.png", lines, points, median,
                     f"Receiver stations: median RMS over the shots ({len(stations)} stations)",
                     "median RMS (log scale)", norm=norm,
                     missing=(~(median > 0), "median RMS 0 (dead)"))
        _station_map(out / "stations_bad.png", lines, points, bad * 100,
                     "Receiver stations: bad traces across the shots",
                     "traces not good, %", cmap="RdYlGn_r")
        pictures += ["stations_rms.png", "stations_bad.png"]
    if shots:
        _source_map(out / "sources.png", shots)
        pictures.append("sources.png")

    program = find_varnel(varnel_program)
    rendered = {}
    for s in [s for s in shots if s["bad"] > 0][:max(worst, 0)]:
        name = f"shot_{s['id']}.png"
        problem = _render(program, s["path"], s["traces"], str(out / name))
        rendered[s["id"]] = (name, problem)

    with open(out / "shots.csv", "w", newline="") as f:
        w = csv.writer(f)
        w.writerow(["file", "file_number", "time", "source_line", "source_point",
                    "seismic_traces", "bad_traces", "dead", "nan", "clipped", "noisy", "weak",
                    "median_rms"])
        for s in shots:
            w.writerow([s["path"], _fmt(s["file_number"]), s["time"] or "", s["source_line"] or "",
                        s["source_point"] or "", s["seis"], s["bad"],
                        *s["classes"].values(), _fmt(s["median_rms"])])

    e = html.escape
    bad_stations = int((stations[:, 4] > 0).sum()) if len(stations) else 0
    parts = [
        "<!DOCTYPE html><html><head><meta charset='utf-8'><title>Survey QC</title><style>",
        "body{font-family:sans-serif;margin:1.5em}table{border-collapse:collapse}"
        "td,th{border:1px solid #ccc;padding:2px 6px;font-size:90%}"
        "td.n{text-align:right}tr.bad{background:#fee}img{max-width:100%}</style></head><body>",
        "<h1>Survey QC</h1>",
        f"<p>{len(shots)} records read, {len(failures)} could not be read; "
        f"{len(stations)} receiver stations, {bad_stations} with bad traces in some shot.</p>",
    ]
    for p in pictures:
        parts.append(f"<p><img src='{p}' alt='{p}'></p>")
    parts.append(f"<h2>Shots</h2><p>Worst first (share of bad seismic traces); "
                 f"<a href='shots.csv'>shots.csv</a> lists every shot.</p><table><tr>"
                 "<th>file number</th><th>time</th><th>source line</th><th>source point</th>"
                 "<th>seismic</th><th>bad</th><th>dead</th><th>NaN/Inf</th><th>clipped</th>"
                 "<th>noisy</th><th>weak</th><th>median RMS</th><th>file</th><th>picture</th></tr>")
    for s in shots[:SHOT_ROWS]:
        pic = ""
        if s["id"] in rendered:
            name, problem = rendered[s["id"]]
            pic = e(problem) if problem else f"<a href='{name}'>render</a>"
        parts.append(
            f"<tr class='{'bad' if s['bad'] else ''}'><td class=n>{_fmt(s['file_number'])}</td>"
            f"<td>{e(s['time'] or '')}</td><td class=n>{e(s['source_line'] or '')}</td>"
            f"<td class=n>{e(s['source_point'] or '')}</td><td class=n>{s['seis']}</td>"
            f"<td class=n>{s['bad']}</td>" +
            "".join(f"<td class=n>{v or ''}</td>" for v in s["classes"].values()) +
            f"<td class=n>{_fmt(s['median_rms'])}</td><td>{e(s['path'])}</td><td>{pic}</td></tr>")
    parts.append("</table>")
    if len(shots) > SHOT_ROWS:
        parts.append(f"<p>... and {len(shots) - SHOT_ROWS} more shots in shots.csv.</p>")
    parts.append(f"<h2>Records that could not be read ({len(failures)})</h2><table>"
                 "<tr><th>file</th><th>reason</th></tr>")
    for path, reason in failures:
        parts.append(f"<tr><td>{e(path)}</td><td>{e(reason)}</td></tr>")
    parts.append("</table></body></html>")
    (out / "index.html").write_text("\n".join(parts), encoding="utf-8")
    return out / "index.html"
