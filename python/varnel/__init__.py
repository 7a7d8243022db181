"""Varnel for Python: seismic field records (SEG-D) as numpy arrays.

    import varnel
    rec = varnel.open("shot.segd")        # raises varnel.LoadError for a bad file
    rec.samples                           # traces x samples float32, no copy
    rec.traces[rec.traces["kind"] == "seismic"]
    rec.to_segy("shot.sgy")

The record, the header decoders (varnel.decode), the DSP library (varnel.dsp) and the page
rendering wrap Varnel's C++ libraries directly; loading, DSP and SEG-Y export release the
GIL, so other Python threads run meanwhile.
"""
from . import _varnel
from ._varnel import Error, ExportError, LoadError, RenderError
from .record import Record, open
from . import decode, dsp

# Survey QC: the loader's streaming per-record QC entry point (trace classes of a record
# without keeping its samples) is to be exposed here as varnel.qc(path), beside open().

__all__ = ["Error", "LoadError", "ExportError", "RenderError", "Record", "open", "decode", "dsp"]
