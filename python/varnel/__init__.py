"""Varnel for Python: seismic field records (SEG-D) as numpy arrays.

    import varnel
    rec = varnel.open("shot.segd")        # raises varnel.LoadError for a bad file
    rec.samples                           # traces x samples float32, no copy
    rec.traces[rec.traces["kind"] == "seismic"]
    rec.to_segy("shot.sgy")
    varnel.scan_record("shot.segd")       # facts and per-trace QC, no samples kept

Survey QC over many records (Dask, SQLite, HTML report): python3 -m varnel.survey --help.

The record, the header decoders (varnel.decode), the DSP library (varnel.dsp) and the page
rendering wrap Varnel's C++ libraries directly; loading, DSP and SEG-Y export release the
GIL, so other Python threads run meanwhile.
"""
from . import _varnel
from ._varnel import Error, ExportError, LoadError, RenderError
from .record import Record, open
from .record_scan import scan_record
from . import decode, dsp

__all__ = ["Error", "LoadError", "ExportError", "RenderError", "Record", "open", "scan_record",
           "decode", "dsp"]
