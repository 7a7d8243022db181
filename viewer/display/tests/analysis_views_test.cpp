// The spectrum and header plot figures: spectra against a direct DFT of the same samples,
// tones peaking where they are, the range and trace choices, and header values by trace.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>

#include "display/amplitude_spectrum.h"
#include "display/header_plot.h"
#include "display/mode_names.h"
#include "recording_canvas.h"

namespace varnel {
namespace {

using testing::MakeRecord;

constexpr double kPi = 3.14159265358979323846;

// |X[k]| of x zero-padded to m values, summed term by term.
std::vector<double> DirectAmplitudes(const std::vector<double>& x, int m) {
    std::vector<double> out(static_cast<std::size_t>(m / 2 + 1));
    for (int k = 0; k <= m / 2; ++k) {
        std::complex<double> s = 0;
        for (std::size_t i = 0; i < x.size(); ++i)
            s += x[i] * std::polar(1.0, -2 * kPi * k * static_cast<double>(i) / m);
        out[static_cast<std::size_t>(k)] = std::abs(s);
    }
    return out;
}

// Each line is the mean over the traces of the direct DFT's amplitude, in dB to the strongest.
TEST(AmplitudeSpectrum, MatchesADirectDftOfTheSameSamples) {
    // Each trace gets its own sine, all traces share a fixed tone, and a small fixed jitter
    // between -0.4 and 0.4 is added, so the mean over traces differs from any single trace's
    // spectrum.
    auto value = [](int t, int i) {
        return static_cast<float>(std::sin(0.21 * i * t) + 0.3 * std::cos(1.3 * i) +
                                  0.05 * ((i * 7919 + t * 104729) % 17 - 8));
    };
    // Three traces of 800 samples, 2 ms apart. The lines therefore run to 250 Hz, half of 500
    // samples a second.
    const LoadedFile f = MakeRecord(3, 800, 2.0f, value);
    SpectrumRequest r;
    r.FirstTrace = 1, r.LastTrace = 3, r.StartMs = 100, r.EndMs = 700;
    AmplitudeSpectrum s;
    ASSERT_EQ(AverageSpectrum(f, r, s), "");
    EXPECT_EQ(s.Traces, 3);
    EXPECT_EQ(s.Samples, 301);  // samples 50 .. 350
    EXPECT_EQ(s.StartMs, 100);
    EXPECT_EQ(s.EndMs, 700);
    // 512 is the first power of two at or above the 301 samples. The test expects a transform of
    // that length, giving 257 lines.
    const int m = 512;
    ASSERT_EQ(s.Db.size(), std::size_t(m / 2 + 1));
    EXPECT_FLOAT_EQ(s.FrequencyHz.back(), 250.0f);
    EXPECT_FLOAT_EQ(s.NyquistHz, 250.0f);
    std::vector<double> mean(s.Db.size(), 0.0);
    for (int t = 1; t <= 3; ++t) {
        std::vector<double> x;
        for (int i = 50; i <= 350; ++i) x.push_back(value(t, i));
        const std::vector<double> a = DirectAmplitudes(x, m);
        for (std::size_t k = 0; k < a.size(); ++k) mean[k] += a[k] / 3;
    }
    double peak = 0;
    for (double v : mean) peak = std::max(peak, v);
    // Amplitudes must agree to within a thousandth of the peak. dB is checked only above -60,
    // where that tolerance is still small next to the value.
    for (std::size_t k = 0; k < mean.size(); ++k) {
        EXPECT_NEAR(s.Amplitude[k], mean[k], 1e-3 * peak) << k;
        const double db = 20 * std::log10(mean[k] / peak);
        if (db > -60) {
            EXPECT_NEAR(s.Db[k], db, 0.05) << k;
        }
    }
}

// Tones on exact lines (2 ms, 512-point transform: lines every 0.9765625 Hz) peak there.
TEST(AmplitudeSpectrum, TonesPeakAtTheirFrequencies) {
    const double line = 1000.0 / (512 * 2.0);
    const struct { std::vector<double> hz; } cases[] = {{{26 * line}}, {{20 * line, 62 * line}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hz.size());
        const LoadedFile f = MakeRecord(2, 500, 2.0f, [&](int, int i) {
            double v = 0;
            for (double hz : c.hz) v += std::sin(2 * kPi * hz * i * 0.002);
            return static_cast<float>(v);
        });
        SpectrumRequest r;
        r.LastTrace = 2;
        r.Taper = RowNamed(kTapers, "blackman");
        AmplitudeSpectrum s;
        ASSERT_EQ(AverageSpectrum(f, r, s), "");
        bool onATone = false;
        // With two equal tones, the peak may sit on either one.
        for (double hz : c.hz) onATone = onATone || std::fabs(s.PeakHz - hz) < 1e-3;
        EXPECT_TRUE(onATone) << s.PeakHz;
        for (double hz : c.hz) {
            const auto k = static_cast<std::size_t>(std::lround(hz / line));
            EXPECT_NEAR(s.FrequencyHz[k], hz, 1e-3);
            // Each tone must be within 1 dB of the strongest line and above the lines three away
            // on each side, so each tone is a local peak.
            EXPECT_GT(s.Db[k], -1.0f) << hz;
            EXPECT_GT(s.Db[k], s.Db[k - 3]);
            EXPECT_GT(s.Db[k], s.Db[k + 3]);
        }
        EXPECT_LT(s.Db[100], -40.0f);  // 98 Hz, far from every tone
    }
}

TEST(AmplitudeSpectrum, TaperLowersLeakageFarFromATone) {
    // 30.3 Hz is not a whole number of 0.9765625 Hz line spacings, so without a taper its energy
    // leaks across the spectrum.
    const LoadedFile f = MakeRecord(1, 500, 2.0f, [](int, int i) {
        return static_cast<float>(std::sin(2 * kPi * 30.3 * i * 0.002));
    });
    auto at = [&](const char* taper, std::size_t k) {
        SpectrumRequest r;
        r.Taper = RowNamed(kTapers, taper);
        AmplitudeSpectrum s;
        EXPECT_EQ(AverageSpectrum(f, r, s), "");
        return s.Db[k];
    };
    EXPECT_LT(at("blackman", 150), at("none", 150) - 30);
    EXPECT_LT(at("hamming", 150), at("none", 150) - 10);
}

TEST(AmplitudeSpectrum, AuxiliaryTracesAndUnusableRequests) {
    LoadedFile f = MakeRecord(3, 200, 1.0f, [](int t, int i) {
        return static_cast<float>(t == 2 ? std::sin(0.9 * i) : std::sin(0.1 * i));
    });
    // TraceInfo[2] is trace 2's entry: the trace with the faster sine, which the one-trace request
    // below uses alone.
    f.TraceInfo[2].Kind[0] = 'A';
    SpectrumRequest r;
    r.LastTrace = 3;
    AmplitudeSpectrum s;
    ASSERT_EQ(AverageSpectrum(f, r, s), "");
    EXPECT_EQ(s.Traces, 2);  // the auxiliary trace is left out of a seismic run
    r.SeismicOnly = false;
    ASSERT_EQ(AverageSpectrum(f, r, s), "");
    EXPECT_EQ(s.Traces, 3);
    r.FirstTrace = r.LastTrace = 2;  // alone, it is used
    r.SeismicOnly = true;
    ASSERT_EQ(AverageSpectrum(f, r, s), "");
    EXPECT_EQ(s.Traces, 1);

    // Each request breaks one rule: a first trace below 1, a last trace past 3, a start past the
    // 0-199 ms record, and a window that falls between the samples at 10 and 11 ms.
    const struct {
        std::int32_t first, last;
        float start, end;
        const char* why;
    } bad[] = {
        {0, 2, 0, 0, "traces 0-2 are outside the record's traces 1-3"},
        {2, 4, 0, 0, "traces 2-4 are outside the record's traces 1-3"},
        {1, 1, 500, 900, "the time range starts outside the record's 0-199 ms"},
        {1, 1, 10.2f, 10.9f, "the time range holds fewer than 2 samples"},
    };
    for (const auto& c : bad) {
        SpectrumRequest q;
        q.FirstTrace = c.first, q.LastTrace = c.last, q.StartMs = c.start, q.EndMs = c.end;
        EXPECT_EQ(AverageSpectrum(f, q, s), c.why);
    }
    // A dead trace: every line at the floor, no NaN.
    const LoadedFile dead = MakeRecord(1, 100, 1.0f, [](int, int) { return 0.0f; });
    ASSERT_EQ(AverageSpectrum(dead, SpectrumRequest{}, s), "");
    for (float d : s.Db) EXPECT_EQ(d, kSpectrumFloorDb);
}

TEST(HeaderPlot, ValuesByTraceAndFieldsTheRecordLacks) {
    // Every sample is +t or -t, so RMS and peak are both t, and leaving out the NaN sample does
    // not change a trace's value.
    LoadedFile f = MakeRecord(4, 100, 1.0f, [](int t, int i) { return i % 2 ? t : -t; });
    // TraceInfo[3] is trace 3, the middle of the plotted traces 2 .. 4, which is why qc is
    // expected to be 0, 2, 0.
    f.TraceInfo[3].QcKind = 2;
    f.TraceData[f.Rows() * 4 + 5] = NAN;  // left out of the RMS
    const struct {
        const char* field;
        std::vector<double> values;
    } cases[] = {
        {"line", {5, 5, 5}}, {"point", {1002, 1003, 1004}}, {"channel", {2, 3, 4}},
        {"rms", {2, 3, 4}},  {"peak", {2, 3, 4}},           {"qc", {0, 2, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        const PlotFieldRow* row = RowNamed(kPlotFields, c.field);
        ASSERT_NE(row, nullptr);
        HeaderPlot h;
        // Traces 2 .. 4 give three values. Line, point and channel come from the headers that
        // MakeRecord writes.
        ASSERT_EQ(PlotHeaderValues(f, *row, 2, 4, nullptr, h), "");
        EXPECT_EQ(h.Traces, (std::vector<std::int32_t>{2, 3, 4}));
        ASSERT_EQ(h.Values.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(h.Values[i], c.values[i], 1e-6);
    }
    HeaderPlot h;
    // A field that needs trace headers the record cannot provide returns a reason instead of
    // values.
    EXPECT_EQ(PlotHeaderValues(f, *RowNamed(kPlotFields, "gps"), 1, 4, nullptr, h),
              "the record's trace headers cannot be read");
    // Traces past the record's last trace, 4, are refused the same way the spectrum refuses them.
    EXPECT_EQ(PlotHeaderValues(f, *RowNamed(kPlotFields, "rms"), 3, 5, nullptr, h),
              "traces 3-5 are outside the record's traces 1-4");
}

}  // namespace
}  // namespace varnel
