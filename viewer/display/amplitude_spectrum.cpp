/*
 * Averages the amplitude spectra of a run of traces over a time window: the request is checked
 * against the record, the window is turned into sample indices, and each chosen trace's finite
 * samples go through FFTI one by one. Line amplitudes are summed in doubles, divided by the number
 * of traces that transformed, and then given frequencies, a peak and dB values against that peak.
 */
#include "display/amplitude_spectrum.h"

#include <morvath.h>

#include <algorithm>
#include <cmath>

#include "fields/text_rules.h"

namespace varnel {

std::string AverageSpectrum(const LoadedFile& f, const SpectrumRequest& r, AmplitudeSpectrum& out) {
    out = {};
    const float si = f.SampleInterval;
    if (!f.FileLoaded || f.SamplesPerTrace < 2 || f.TraceCount < 1) return "no traces loaded";
    // The negated comparison also turns away a NaN interval.
    if (!(si > 0) || !std::isfinite(si)) return "the record's sample interval is not usable";
    if (r.FirstTrace < 1 || r.LastTrace > f.TraceCount || r.LastTrace < r.FirstTrace)
        return "traces " + std::to_string(r.FirstTrace) + "-" + std::to_string(r.LastTrace) +
               " are outside the record's traces 1-" + std::to_string(f.TraceCount);
    const float recordMs = si * static_cast<float>(f.SamplesPerTrace - 1);
    float start = r.StartMs, end = r.EndMs;
    // An empty, reversed or NaN range falls back to the whole record.
    if (!(end > start)) start = 0, end = recordMs;
    if (!(start >= 0) || start > recordMs)
        return "the time range starts outside the record's 0-" +
               NumberText(std::nearbyint(recordMs)) + " ms";
    // The 1e-4 tolerance keeps float error from moving a bound onto the next sample: with si 2 ms,
    // a start of 10.0001 ms still maps to sample 5.
    const auto first = static_cast<std::int32_t>(std::ceil(start / si - 1e-4f));
    const auto last =
        std::min(static_cast<std::int32_t>(std::floor(end / si + 1e-4f)), f.SamplesPerTrace - 1);
    if (last - first < 1) return "the time range holds fewer than 2 samples";

    bool anySeismic = false;
    for (std::int32_t t = r.FirstTrace; t <= r.LastTrace; ++t)
        anySeismic = anySeismic || f.TraceInfo[static_cast<std::size_t>(t)].IsSeismic();
    // A run with no seismic traces at all is averaged whole, even when SeismicOnly is asked for.
    const bool seismicOnly = r.SeismicOnly && anySeismic;

    // n is passed to FFTI by pointer, so it has to be a named variable.
    const std::int32_t n = last - first;  // the library's last sample index
    std::vector<float> work(static_cast<std::size_t>(n) + 1), phase, amplitude;
    std::vector<double> sum;
    std::int32_t lines = 0;
    for (std::int32_t t = r.FirstTrace; t <= r.LastTrace; ++t) {
        if (seismicOnly && !f.TraceInfo[static_cast<std::size_t>(t)].IsSeismic()) continue;
        const float* d = f.Trace(t) + first;
        // Non-finite samples are zeroed in the work copy; the loaded trace stays untouched.
        for (std::int32_t i = 0; i <= n; ++i) work[i] = std::isfinite(d[i]) ? d[i] : 0.0f;
        if (lines == 0) {
            // The transform length follows the sample count alone: every trace has as many lines.
            const std::size_t most = 2 * (static_cast<std::size_t>(n) + 1) + 2;
            phase.resize(most);
            amplitude.resize(most);
        }
        // The scale is reset for each call and passed by pointer; each line is weighted by the
        // value it holds afterwards.
        float scale = 1;
        const std::int32_t got =
            FFTI(work.data(), phase.data(), amplitude.data(), &n, &scale, r.Taper->Code);
        if (got <= 0) continue;  // samples too large for the transform: left out
        if (lines == 0) {
            // The first trace that transforms sets the line count and sizes the sums for every
            // later trace.
            lines = got;
            sum.assign(static_cast<std::size_t>(lines), 0.0);
        }
        for (std::int32_t j = 0; j < lines; ++j)
            sum[static_cast<std::size_t>(j)] += static_cast<double>(amplitude[j]) * scale;
        ++out.Traces;
    }
    if (out.Traces == 0) return "none of the traces can be transformed";

    const std::int32_t m = 2 * (lines - 1);
    out.Samples = n + 1;
    out.StartMs = si * static_cast<float>(first);
    out.EndMs = si * static_cast<float>(last);
    out.NyquistHz = 500.0f / si;
    double peak = 0;
    std::size_t peakLine = 0;
    for (std::size_t j = 0; j < sum.size(); ++j) {
        // Traces the transform skipped are left out of the mean, as they are left out of Traces.
        sum[j] /= out.Traces;
        if (sum[j] > peak) peak = sum[j], peakLine = j;
    }
    out.PeakHz = static_cast<float>(peakLine * 1000.0 / (m * static_cast<double>(si)));
    for (std::size_t j = 0; j < sum.size(); ++j) {
        out.FrequencyHz.push_back(static_cast<float>(j * 1000.0 / (m * static_cast<double>(si))));
        out.Amplitude.push_back(static_cast<float>(sum[j]));
        // dB is taken against the strongest mean line. Zero lines and an all-zero spectrum fall to
        // the floor, and so does anything below it.
        const double db =
            peak > 0 && sum[j] > 0 ? 20 * std::log10(sum[j] / peak) : kSpectrumFloorDb;
        out.Db.push_back(static_cast<float>(std::max<double>(db, kSpectrumFloorDb)));
    }
    return "";
}

}  // namespace varnel
