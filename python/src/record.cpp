// varnel._varnel.Record: one loaded record. The samples are handed out as a numpy view of
// the loader's trace store, whose base object is the Record, so the store lives as long as
// any array that views it.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <memory>
#include <string>

#include "bindings.h"
#include "cli/record_facts.h"
#include "cli/record_json.h"
#include "cli/segy_export.h"
#include "fields/quoted_path.h"
#include "loader/loader.h"
#include "loader/trace_qc.h"
#include "record_handle.h"

namespace py = pybind11;

namespace varnel::python {
namespace {

// Returns a shared_ptr because that is Record's holder type in AddRecord.
std::shared_ptr<RecordHandle> Open(const std::string& path) {
    auto record = std::make_shared<RecordHandle>();
    record->Path = path;
    LoadResult r;
    {
        // Loading reads and converts the whole file: other Python threads run meanwhile.
        py::gil_scoped_release unlocked;
        CollectingSink sink;
        // The sink gathers the loader's messages and is discarded with this scope.
        r = LoadRecord(path, {}, sink);
    }
    // The reason is raised in the same one-line form the command line prints.
    if (!r.Loaded)
        Raise(ModuleErrors().LoadError, "Cannot load file " + QuotedPath(path) + ": " + r.Error);
    // Moved, so the trace store is not copied.
    record->File = std::move(r.File);
    return record;
}

// traces x samples over the store: trace t's column starts Rows() floats after trace t-1's
// (the extra row the loader keeps per trace is skipped by the stride).
py::array Samples(py::object self) {
    // self stays a py::object so it can become the array's base below; the cast gives the handle
    // by reference without copying.
    const RecordHandle& r = self.cast<const RecordHandle&>();
    const LoadedFile& f = r.File;
    // The row stride is Rows() floats: if Rows() were 1001 for 1000 samples, each trace would
    // start 4004 bytes after the last, and its extra float would never be shown.
    const auto rowBytes = static_cast<py::ssize_t>(f.Rows() * sizeof(float));
    py::array a(
        py::dtype::of<float>(),
        {static_cast<py::ssize_t>(f.TraceCount), static_cast<py::ssize_t>(f.SamplesPerTrace)},
        {rowBytes, static_cast<py::ssize_t>(sizeof(float))}, r.FirstSample(), self);
    // Clears numpy's writeable flag, so Python cannot change the store that other views, info_json
    // and to_segy read.
    py::detail::array_proxy(a.ptr())->flags &= ~py::detail::npy_api::NPY_ARRAY_WRITEABLE_;
    return a;
}

template <typename T, typename Get>
py::array_t<T> Column(const LoadedFile& f, Get get) {
    // TraceInfo is read at 1 … TraceCount, its entry 0 is left out, and trace t lands at element
    // t−1.
    py::array_t<T> out(f.TraceCount);
    auto v = out.template mutable_unchecked<1>();
    for (std::int32_t t = 1; t <= f.TraceCount; ++t)
        v(t - 1) = static_cast<T>(get(f.TraceInfo[static_cast<std::size_t>(t)], t));
    return out;
}

// One numpy array per column of Record.traces; the package makes the structured array.
py::dict TraceColumns(const RecordHandle& r) {
    const LoadedFile& f = r.File;
    py::dict d;
    // The trace's place in the record, counted from 1.
    d["number"] = Column<std::int32_t>(f, [](const TRACEINFO&, std::int32_t t) { return t; });
    d["file_trace"] =
        Column<std::int32_t>(f, [](const TRACEINFO& i, std::int32_t) { return i.FileTrace; });
    d["channel_set"] =
        Column<std::int32_t>(f, [](const TRACEINFO& i, std::int32_t) { return i.ChannelSet; });
    d["channel"] = Column<std::int32_t>(
        f, [](const TRACEINFO& i, std::int32_t) { return i.HeaderTraceNumber; });
    d["receiver_line"] =
        Column<float>(f, [](const TRACEINFO& i, std::int32_t) { return i.LineNumber; });
    d["receiver_point"] =
        Column<float>(f, [](const TRACEINFO& i, std::int32_t) { return i.PointNumber; });
    d["seismic"] = Column<bool>(f, [](const TRACEINFO& i, std::int32_t) { return i.IsSeismic(); });
    d["peak"] = Column<float>(f, [](const TRACEINFO& i, std::int32_t) { return i.PeakAmplitude; });
    d["qc"] = Column<std::int32_t>(f, [](const TRACEINFO& i, std::int32_t) { return i.QcKind; });
    // Per-trace delay from TraceDelayMs, turned from milliseconds into seconds.
    d["delay"] = Column<double>(
        f, [&f](const TRACEINFO&, std::int32_t t) { return cli::TraceDelayMs(f, t) / 1000.0; });
    return d;
}

// The trace QC kinds by number, from the loader's table (0 is "good").
py::dict QcNames() {
    py::dict names;
    names[py::int_(0)] = "good";
    // Table rows come after the hand-made entry, so a row of kind 0 would replace "good".
    for (const TraceQcRow& row : kTraceQcKinds)
        names[py::int_(static_cast<int>(row.Kind))] = std::string(row.Name);
    return names;
}

}  // namespace

void AddRecord(py::module_& m) {
    // The shared_ptr holder matches what Open returns.
    py::class_<RecordHandle, std::shared_ptr<RecordHandle>>(
        m, "Record", "A loaded record (use varnel.open); the package's Record wraps it.")
        .def_readonly("path", &RecordHandle::Path, "The path the record was loaded from.")
        .def_property_readonly("samples", &Samples,
                               "traces x samples float32, a read-only view of the store.")
        .def_property_readonly(
            "sample_interval", [](const RecordHandle& r) { return r.File.SampleInterval / 1000.0; },
            "Seconds between samples.")
        .def_property_readonly(
            "delay",
            [](const RecordHandle& r) {
                // A record with no traces reports 0 rather than asking for trace 1.
                return r.File.TraceCount > 0 ? cli::TraceDelayMs(r.File, 1) / 1000.0 : 0.0;
            },
            "Seconds from the shot to trace 1's first sample (its channel set's start time).")
        .def_property_readonly(
            "warnings", [](const RecordHandle& r) { return r.File.Warnings; },
            "The decoders' notices and the loader's warnings, in order.")
        .def("trace_columns", &TraceColumns, "The columns of Record.traces as arrays.")
        .def(
            "info_json",
            [](const RecordHandle& r) {
                // The returned std::string becomes a Python str only after the lambda returns,
                // when the GIL is back.
                py::gil_scoped_release unlocked;
                return cli::InfoJsonText(r.Path, r.File);
            },
            "The `varnel info --json` document as text.")
        .def(
            "headers_json",
            [](const RecordHandle& r) {
                std::string text, error;
                bool ok = false;
                {
                    py::gil_scoped_release unlocked;
                    ok = cli::HeadersJsonText(r.Path, r.File, text, error);
                }
                // A headers failure is raised as LoadError, with the reason the CLI helper wrote.
                if (!ok) Raise(ModuleErrors().LoadError, error);
                return text;
            },
            "The `varnel headers --json` document of every trace as text.")
        .def(
            "to_segy",
            [](const RecordHandle& r, const std::string& path) {
                std::string problem;
                {
                    py::gil_scoped_release unlocked;
                    // WriteSegy returns an empty text on success and the reason otherwise.
                    problem = cli::WriteSegy(r.File, r.Path, path);
                }
                if (!problem.empty())
                    Raise(ModuleErrors().ExportError,
                          "Cannot write " + QuotedPath(path) + ": " + problem);
            },
            py::arg("path"), "Writes the record as SEG-Y (see the user guide's table).")
        .def(
            "_store_address",
            [](const RecordHandle& r) { return reinterpret_cast<std::uintptr_t>(r.FirstSample()); },
            "Address of trace 1's first sample in the loader's store (for the tests).");

    // Open raises LoadError itself, so Python never sees a half-loaded Record.
    m.def("open", &Open, py::arg("path"), "Loads a record; raises LoadError.");
    m.attr("QC_NAMES") = QcNames();
}

}  // namespace varnel::python
