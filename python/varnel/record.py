"""The loaded record: samples, trace table, headers, info, rendering and SEG-Y export."""
import json

import numpy as np

from . import _varnel

# Record.traces, one row per trace in the record's order.
TRACE_DTYPE = np.dtype([
    ("number", np.int32),          # place in the record, from 1 (varnel's trace number)
    ("file_trace", np.int32),      # place in the file, from 1
    ("channel_set", np.int32),     # 0 where the trace has none
    ("channel", np.int32),         # the trace header's trace (channel) number
    ("receiver_line", np.float32),
    ("receiver_point", np.float32),
    ("kind", "U7"),                # "seismic" or "aux"
    ("peak", np.float32),          # largest |sample|
    ("qc", "U7"),                  # trace QC class: good, nan, dead, clipped, noisy, weak
    ("delay", np.float64),         # seconds from the shot to the first sample
])


class Record:
    """One loaded record. Make it with varnel.open(path).

    Everything is read when the record is opened; the samples stay in one store that
    Record.samples views without copying.
    """

    def __init__(self, handle):
        """Wraps a loaded record (varnel._varnel.Record); use varnel.open instead."""
        self._handle = handle
        self._traces = None

    def __repr__(self):
        n, s = self.samples.shape
        return f"<varnel.Record {self.path!r}: {n} traces x {s} samples at {self.sample_interval * 1000:g} ms>"

    @property
    def path(self):
        """The path the record was opened from."""
        return self._handle.path

    @property
    def samples(self):
        """The samples as loaded (after the loader's scaling): a read-only float32 array of
        traces x samples, row i being trace i + 1. It views the record's store without a
        copy (O(1)), and keeps the record's store alive as long as it exists."""
        return self._handle.samples

    @property
    def sample_interval(self):
        """The sample interval in seconds."""
        return self._handle.sample_interval

    @property
    def delay(self):
        """Seconds from the shot to the first sample of trace 1 (its channel set's start
        time); Record.traces["delay"] gives each trace's."""
        return self._handle.delay

    @property
    def traces(self):
        """A numpy structured array, one row per trace (TRACE_DTYPE): number, file_trace,
        channel_set, channel, receiver_line, receiver_point, kind ("seismic" or "aux"),
        peak, qc (the trace QC class: "good", "nan", "dead", "clipped", "noisy", "weak")
        and delay (seconds)."""
        if self._traces is None:
            cols = self._handle.trace_columns()
            table = np.zeros(len(cols["number"]), dtype=TRACE_DTYPE)
            for name in ("number", "file_trace", "channel_set", "channel", "receiver_line",
                         "receiver_point", "peak", "delay"):
                table[name] = cols[name]
            table["kind"] = np.where(cols["seismic"], "seismic", "aux")
            names = _varnel.QC_NAMES
            table["qc"] = [names.get(int(q), "good") for q in cols["qc"]]
            table.flags.writeable = False
            self._traces = table
        return self._traces

    @property
    def headers(self):
        """Every decoded header block as nested dicts, the document of
        `varnel headers --json`: {"file": path, "records": [{"record": type, "label": ...,
        "fields": {name: text}}, ...]}, the trace blocks carrying "trace". The file is read
        again for the extended, external and trace headers; raises LoadError when it can no
        longer be read as it was loaded."""
        return json.loads(self._handle.headers_json())

    def info(self):
        """The `varnel info --json` document as a dict: layout, maker, format, geometry,
        trace counts, receiver-line groups, warnings, record time, source, trace QC."""
        return json.loads(self._handle.info_json())

    @property
    def warnings(self):
        """The decoders' notices and the loader's warnings met while loading, in order."""
        return list(self._handle.warnings)

    def to_segy(self, path):
        """Writes the record as SEG-Y (revision 1, big-endian IEEE float, format 5) with the
        trace headers mapped as the user guide's table shows. The file is written beside
        `path` and renamed into place when complete; raises ExportError (the file already
        at `path` left as it was) when it cannot be written."""
        self._handle.to_segy(str(path))

    def render(self, width=1600, height=1000, dpi=96, **options):
        """Draws one page as `varnel render` would and returns it as a height x width x 3
        uint8 RGB array. Options are those of `varnel render`, in Python spelling: mode,
        gain_mode, gain, traces_per_inch, inches_per_second, clip, gradient, colour_from,
        colour_to, agc_window_ms, percentile, filter, low_cut, high_cut, f1 ... f4, sort,
        remove_mean, first_trace, line, fit, time ("START-END" in ms), settings_file.
        Raises RenderError with the command's reason for a refused option."""
        for name, value, lo, hi in (("width", width, 64, 20000), ("height", height, 64, 20000),
                                    ("dpi", dpi, 24, 1200)):
            if not lo <= value <= hi:
                raise ValueError(f"{name} must be {lo} ... {hi}, got {value}")
        o = _varnel.RenderOptions()
        o.width, o.height, o.dpi = int(width), int(height), float(dpi)
        for name, value in options.items():
            if not hasattr(o, name) or name in ("width", "height", "dpi"):
                raise TypeError(f"render() got an unexpected option {name!r}")
            if name in ("traces_per_inch", "inches_per_second", "clip", "gain"):
                value = str(value)  # the settings keep these as text, as the command reads them
            setattr(o, name, value)
        return _varnel.render(self._handle, o)

    def _store_address(self):
        """The address of trace 1's first sample in the loader's store (for the tests)."""
        return self._handle._store_address()


def open(path):
    """Loads the record at `path` (SEG-D; SEG-2 once the loader reads it) and returns a
    Record. Raises LoadError with the reason `varnel` prints for a file it cannot load.
    The GIL is released while the file is read."""
    return Record(_varnel.open(str(path)))
