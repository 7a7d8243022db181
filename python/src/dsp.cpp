// varnel.dsp: the trace DSP library (libmorvath) on numpy arrays. Input is read in place when
// it already is contiguous float32 (a row of Record.samples is); results are new float32
// arrays written by the library directly. The GIL is released while the library works.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <climits>
#include <cmath>
#include <string>

#include "bindings.h"
#include "morvath.h"

namespace py = pybind11;

namespace varnel::python {
namespace {

using Samples = py::array_t<float, py::array::c_style | py::array::forcecast>;

// Returns the last index rather than the count, because the library takes that: 1000 samples give
// 999. Besides 1-D and non-empty input, it caps the size at INT32_MAX/2, so the doubled lengths
// built from it (2n+1 lags in Xcorr) still fit an int32.
std::int32_t LastIndex(const Samples& x, const char* what) {
    if (x.ndim() != 1) throw py::value_error(std::string(what) + " must be one trace (1-D)");
    if (x.size() < 1) throw py::value_error(std::string(what) + " holds no samples");
    if (x.size() > INT32_MAX / 2) throw py::value_error(std::string(what) + " is too long");
    return static_cast<std::int32_t>(x.size() - 1);
}

// The negated comparison also rejects NaN, and isfinite rejects infinity.
void CheckInterval(double dt) {
    if (!(dt > 0) || !std::isfinite(dt))
        throw py::value_error("dt must be a positive number of seconds");
}

py::tuple Spectrum(const Samples& x, double dt, const std::string& window) {
    CheckInterval(dt);
    const std::int32_t n = LastIndex(x, "x");
    // m is the smallest power of two not below the sample count, and the arrays are sized for its
    // m/2+1 lines: 1000 samples give m = 1024 and 513 lines.
    std::int64_t m = 1;
    while (m < static_cast<std::int64_t>(n) + 1) m *= 2;
    const auto lines = static_cast<py::ssize_t>(m / 2 + 1);
    py::array_t<float> amplitude(lines), phase(lines), frequency(lines);
    // FFTI writes through this pointer, and it is returned as the tuple's last element.
    float scale = 1;
    std::int32_t written = 0;
    {
        // Only raw buffers and locals are touched while the GIL is off; the arrays were made
        // before, since creating them needs the GIL.
        py::gil_scoped_release unlocked;
        written = FFTI(x.data(), phase.mutable_data(), amplitude.mutable_data(), &n, &scale,
                       window.c_str());
        float* f = frequency.mutable_data();
        for (py::ssize_t j = 0; j < lines; ++j)
            f[j] = static_cast<float>(static_cast<double>(j) / (static_cast<double>(m) * dt));
    }
    // A zero return from FFTI is treated as failure, after the GIL is back.
    if (written == 0)
        throw py::value_error("the spectrum needs finite samples that the transform can hold");
    return py::make_tuple(frequency, amplitude, phase, scale);
}

py::array_t<float> Hilbert(const Samples& x, bool negated) {
    const std::int32_t n = LastIndex(x, "x");
    py::array_t<float> out(x.size());
    // The library takes the direction as an int, with 1 for the negated transform.
    const std::int32_t direction = negated ? 1 : 0;
    // out is allocated above while the GIL is still held; the release then lasts until the
    // function returns.
    py::gil_scoped_release unlocked;
    DOHILBERT(x.data(), out.mutable_data(), &n, &direction);
    return out;
}

py::tuple PhaseFrequency(const Samples& x, double dt, int lengthMs, int edgeMs) {
    CheckInterval(dt);
    const std::int32_t n = LastIndex(x, "x");
    if (lengthMs < 0 || edgeMs < 0)
        throw py::value_error("length_ms and edge_ms must be 0 or more");
    // Samples between window centres: 50 ms rounded to whole samples, at least 1. With dt = 0.002
    // s, step is 25.
    const double step = std::max(1.0, std::nearbyint(0.05 / dt));
    // With length_ms 0 the whole trace is analysed: 1000 samples at dt 0.002 give analysed = 1000,
    // and room = 1000/25 + 3 = 43.
    const double analysed = lengthMs > 0 ? lengthMs / (1000.0 * dt) + 1 : n + 1.0;
    const auto room = static_cast<py::ssize_t>(analysed / step) + 3;
    py::array_t<float> phase(room), frequency(room), harmonics(room);
    // Zero-filled so elements the library does not write read as 0.
    std::fill_n(phase.mutable_data(), room, 0.0f);
    std::fill_n(frequency.mutable_data(), room, 0.0f);
    std::fill_n(harmonics.mutable_data(), room, 0.0f);
    std::int32_t windows = 0;
    {
        py::gil_scoped_release unlocked;
        windows = GETIPFD(x.data(), n, static_cast<float>(dt), lengthMs, edgeMs,
                          phase.mutable_data(), frequency.mutable_data(), harmonics.mutable_data());
    }
    // A negative window count is the library's signal for non-finite samples.
    if (windows < 0) throw py::value_error("the analysed samples must be finite numbers");
    // Window k (1 ... nw) is centred (k-1) steps after sample 0; element 0 is not a window.
    const py::slice windowsOnly(1, windows + 1, 1);
    py::array_t<float> time(windows);
    for (std::int32_t k = 0; k < windows; ++k)
        time.mutable_data()[k] = static_cast<float>(k * step * dt);
    // Basic slices of numpy arrays are views, so the three results share their buffers with the
    // full arrays, without element 0.
    return py::make_tuple(time, frequency[windowsOnly], phase[windowsOnly], harmonics[windowsOnly]);
}

py::array_t<float> Bandpass(const Samples& x, double dt, int lowCut, int highCut, float notch,
                            float notchWidth) {
    CheckInterval(dt);
    const std::int32_t n = LastIndex(x, "x");
    py::array_t<float> out(x.size());
    float* y = out.mutable_data();
    std::int32_t status = 0;
    {
        py::gil_scoped_release unlocked;
        // Copying into out keeps the caller's x unchanged, since the library rewrites the trace it
        // is given.
        std::copy_n(x.data(), x.size(), y);  // the library filters in place
        const float interval = static_cast<float>(dt);
        float scale = 1;
        status = FILTERTRACE(y, &n, &interval, &scale, &lowCut, &highCut, &notch, &notchWidth);
        // The library leaves the trace divided by its peak: the amplitudes are given back.
        if (status == 0 && scale != 0)
            for (std::int32_t s = 0; s <= n; ++s) y[s] *= scale;
    }
    // The library's out-of-memory status becomes MemoryError through pybind11's exception
    // translation.
    if (status == -2) throw std::bad_alloc();
    if (status != 0)
        throw py::value_error(
            "bandpass: dt must be 1e-6 ... 1 s, cuts and notch 0 or more, samples finite");
    return out;
}

py::array_t<float> Xcorr(const Samples& a, const Samples& b, bool removeBias, bool normalize) {
    const std::int32_t last = LastIndex(a, "a");
    // Only a is checked by LastIndex; this check gives b the same bounds.
    if (b.ndim() != 1 || b.size() != a.size())
        throw py::value_error("a and b must have the same length");
    const std::int32_t n = last + 1;
    // One slot beyond the 2n+1 lags: n = 4 gives 10 slots, and the slice below keeps lags −4 … 4,
    // 9 values.
    py::array_t<float> out(2 * static_cast<py::ssize_t>(n) + 2);
    {
        py::gil_scoped_release unlocked;
        const std::int32_t bias = removeBias ? 1 : 0, norm = normalize ? 1 : 0;
        // aScale 1 leaves a unscaled.
        float bScale = 1, aScale = 1;
        XCORR(a.data(), b.data(), &n, out.mutable_data(), &bias, &norm, &bScale, &aScale);
    }
    // Lags -n ... n; the library's last value is always 0 and not a lag.
    return out[py::slice(0, 2 * n + 1, 1)].cast<py::array_t<float>>();
}

}  // namespace

void AddDsp(py::module_& dsp) {
    // The empty default window text is passed through to FFTI as it is.
    dsp.def("spectrum", &Spectrum, py::arg("x"), py::arg("dt"), py::arg("window") = "",
            "(frequency, amplitude, phase, peak): see varnel.dsp.spectrum.");
    dsp.def("hilbert", &Hilbert, py::arg("x"), py::arg("negated") = false,
            "The Hilbert transform of x: see varnel.dsp.hilbert.");
    dsp.def("instantaneous_phase_frequency", &PhaseFrequency, py::arg("x"), py::arg("dt"),
            py::arg("length_ms") = 0, py::arg("edge_ms") = 0,
            "(time, frequency, phase, harmonics): see varnel.dsp.");
    dsp.def("bandpass", &Bandpass, py::arg("x"), py::arg("dt"), py::arg("low_cut"),
            py::arg("high_cut"), py::arg("notch") = 0.0f, py::arg("notch_width") = 0.0f,
            "Band limiting: see varnel.dsp.bandpass.");
    dsp.def("xcorr", &Xcorr, py::arg("a"), py::arg("b"), py::arg("remove_bias") = false,
            py::arg("normalize") = false, "Cross-correlation: see varnel.dsp.xcorr.");
}

}  // namespace varnel::python
