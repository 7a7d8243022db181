// varnel._varnel.scan_record: one record's survey QC as plain Python values and numpy
// columns (record_scan.h does the reading). A record that cannot be read is an answer, not
// an exception: a survey scan stores its reason and goes on.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <string>

#include "bindings.h"
#include "record_scan.h"

namespace py = pybind11;

namespace varnel::python {
namespace {

// Builds a 1-D numpy array with one element per trace, in the order of `traces`, holding
// get(trace) cast to T; an empty trace list gives a zero-length array.
template <typename T, typename Get>
py::array_t<T> Column(const std::vector<ScannedTrace>& traces, Get get) {
    py::array_t<T> out(static_cast<py::ssize_t>(traces.size()));
    // The unchecked view skips bounds checks on each write; the loop keeps i below the length the
    // array was created with.
    auto v = out.template mutable_unchecked<1>();
    for (std::size_t i = 0; i < traces.size(); ++i)
        v(static_cast<py::ssize_t>(i)) = static_cast<T>(get(traces[i]));
    return out;
}

py::object TextOrNone(const std::string& s) {
    // An empty string becomes None, so a missing error, time or source value reaches Python as
    // None rather than "".
    return s.empty() ? py::object(py::none()) : py::object(py::str(s));
}

// Returns a dict that holds "file", "loaded" and "error" in every case; the record's facts and
// "trace_columns" are added only when the record loaded.
py::dict Scan(const std::string& path, int threads) {
    ScannedRecord r;
    {
        // The GIL is released only for the file read, which touches no Python object; it is taken
        // back when this scope ends, before any dict is built.
        py::gil_scoped_release unlocked;
        r = ScanRecordFile(path, threads);
    }
    py::dict d;
    d["file"] = path;
    d["loaded"] = r.Loaded;
    d["error"] = TextOrNone(r.Error);
    // For an unreadable record the dict stops at these three keys, so callers must check "loaded"
    // before asking for any other key.
    if (!r.Loaded) return d;
    d["file_number"] = r.FileNumber;
    d["time"] = TextOrNone(r.Time);
    d["source_line"] = TextOrNone(r.SourceLine);
    d["source_point"] = TextOrNone(r.SourcePoint);
    d["trace_count"] = r.TraceCount;
    d["seis_trace_count"] = r.SeisTraceCount;
    d["aux_trace_count"] = r.AuxTraceCount;
    d["samples_per_trace"] = r.SamplesPerTrace;
    d["sample_interval_ms"] = r.SampleIntervalMs;
    d["record_length_ms"] = r.RecordLengthMs;
    d["format_code"] = r.FormatCode;
    d["warnings"] = r.Warnings;
    const auto& t = r.Traces;
    // Every column is built from the same r.Traces, so all columns have the same length and index
    // i is the same trace in each.
    py::dict c;
    c["number"] = Column<std::int32_t>(t, [](const ScannedTrace& x) { return x.Number; });
    c["channel_set"] = Column<std::int32_t>(t, [](const ScannedTrace& x) { return x.ChannelSet; });
    c["channel"] = Column<std::int32_t>(t, [](const ScannedTrace& x) { return x.Channel; });
    c["receiver_line"] = Column<float>(t, [](const ScannedTrace& x) { return x.ReceiverLine; });
    c["receiver_point"] = Column<float>(t, [](const ScannedTrace& x) { return x.ReceiverPoint; });
    c["seismic"] = Column<bool>(t, [](const ScannedTrace& x) { return x.Seismic; });
    c["rms"] = Column<double>(t, [](const ScannedTrace& x) { return x.Rms; });
    c["peak"] = Column<float>(t, [](const ScannedTrace& x) { return x.Peak; });
    c["qc"] = Column<std::int32_t>(t, [](const ScannedTrace& x) { return x.Qc; });
    d["trace_columns"] = c;
    return d;
}

}  // namespace

void AddScan(py::module_& m) {
    // The default of 2 threads matches the docstring below; the value is passed through unchanged
    // to ScanRecordFile.
    m.def("scan_record", &Scan, py::arg("path"), py::arg("threads") = 2,
          "One record's survey QC: facts and trace columns; 'loaded' False with 'error' when "
          "the record cannot be read. threads=2 reads a large record's two halves side by side, "
          "threads=1 on the calling thread alone.");
}

}  // namespace varnel::python
