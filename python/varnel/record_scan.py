"""varnel.scan_record: one record's survey QC (its facts and every trace's QC) without
keeping its samples."""
import numpy as np

from . import _varnel

SCAN_DTYPE = np.dtype([
    ("number", np.int32),          # place in the record, from 1
    ("channel_set", np.int32),     # 0 where the trace has none
    ("channel", np.int32),         # the trace header's trace (channel) number
    ("receiver_line", np.float32),
    ("receiver_point", np.float32),
    ("kind", "U7"),                # "seismic" or "aux"
    ("rms", np.float64),           # over the finite samples
    ("peak", np.float32),          # largest |sample|
    ("qc", "U7"),                  # trace QC class: good, nan, dead, clipped, noisy, weak
])


def scan_record(path, threads=2):
    """Reads the record at `path` once and returns a dict of its facts: file, file_number,
    time (ISO 8601 or None), source_line, source_point (as the header shows them, or None),
    trace_count, seis_trace_count, aux_trace_count, samples_per_trace, sample_interval_ms,
    record_length_ms, format_code, warnings (the loader's), and traces: a structured array
    (SCAN_DTYPE) with each trace's place, receiver, kind, RMS, peak and QC class as the
    viewer marks it. Raises LoadError with the reason `varnel` prints for a file it cannot
    read. The GIL is released while the file is read; with threads=2 (the default) a large
    record's two halves are read side by side, with threads=1 on the calling thread alone
    (as a survey scan's workers do: their records already keep every core busy)."""
    r = _varnel.scan_record(str(path), threads=threads)
    if not r["loaded"]:
        raise _varnel.LoadError(r["error"])
    c = r.pop("trace_columns")
    table = np.zeros(len(c["number"]), dtype=SCAN_DTYPE)
    for name in ("number", "channel_set", "channel", "receiver_line", "receiver_point", "rms",
                 "peak"):
        table[name] = c[name]
    table["kind"] = np.where(c["seismic"], "seismic", "aux")
    names = _varnel.QC_NAMES
    table["qc"] = [names.get(int(q), "good") for q in c["qc"]]
    del r["loaded"], r["error"]
    r["traces"] = table
    return r
