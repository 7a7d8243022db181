// Trace QC: each trace classified as it is read, while its samples are in the cache: dead (all
// zero), NaN/Inf (any sample not finite), clipped (a run of samples at the trace's own extreme),
// noisy or weak (RMS far above or below the median RMS of the record's traces of the same kind,
// seismic or auxiliary). The kinds, their names and colours, and the thresholds are the tables
// below; nothing else names them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "loader/loaded_file.h"

namespace varnel {

enum TraceQcKind : std::int32_t {
    kQcGood = 0,
    kQcNonFinite = 1,
    kQcDead = 2,
    kQcClipped = 3,
    kQcNoisy = 4,
    kQcWeak = 5,
};

struct TraceQcRow {
    TraceQcKind Kind;
    std::string_view Name;   // `varnel info --json`
    std::string_view Label;  // text and the window
    std::uint32_t Colour;    // 0xAARRGGBB of its mark above the trace
};

// In the order a trace is tested: the first kind that fits is the trace's.
inline constexpr TraceQcRow kTraceQcKinds[] = {
    {kQcNonFinite, "nan", "NaN/Inf", 0xFFC000C0},   {kQcDead, "dead", "dead", 0xFF808080},
    {kQcClipped, "clipped", "clipped", 0xFFFF0000}, {kQcNoisy, "noisy", "noisy", 0xFFFF8000},
    {kQcWeak, "weak", "weak", 0xFF00A0FF},
};

struct TraceQcThresholds {
    // Noisy: RMS above RmsRatio times the median RMS of the traces of its kind; weak: below
    // 1 / RmsRatio times it.
    float RmsRatio = 4;
    // Clipped: at least this many samples in a row at the trace's largest (or smallest)
    // value, which is not 0.
    std::int32_t ClippedRun = 5;
};
inline constexpr TraceQcThresholds kTraceQc{};

// The row of a kind; nullptr for kQcGood and unknown values.
const TraceQcRow* TraceQcRowOf(std::int32_t kind);

// What one pass over a trace's samples finds: the sum of squares, the extremes and how
// many samples equal the one before (none: no run to test for clipping). The loader takes
// the trace's peak from it too.
struct SampleFigures {
    double SumSquares = 0;  // NaN or infinite when a sample is not finite (or they overflow)
    float High = 0, Low = 0;
    std::size_t Repeats = 0;
    std::size_t Count = 0;

    bool Finite() const;
    // The largest absolute value, as MAXARRAY gives it for finite samples; -1 when a sample
    // is not finite (MAXARRAY then says).
    float Peak() const;
};
SampleFigures MeasureSamples(const float* samples, std::int32_t count);

// One trace's kind from its samples alone (noisy and weak need the record: kQcGood here),
// and its RMS over the finite samples. A clippedRun of 0 skips the clipping test.
TraceQcKind ClassifySamples(const float* samples, std::int32_t count, double& rms,
                            std::int32_t clippedRun = kTraceQc.ClippedRun);
// The same from the samples' figures (MeasureSamples of the same samples).
TraceQcKind ClassifyMeasured(const float* samples, const SampleFigures& figures, double& rms,
                             std::int32_t clippedRun);
// The clipping run a trace of this kind is tested with: auxiliary channels (time break,
// pilot) hold steps and pulses that sit at their extreme by design, so none for them.
std::int32_t ClippedRunFor(bool seismic, const TraceQcThresholds& limits = kTraceQc);

// What the record-wide step needs of each trace: its kind from its own samples, its RMS and
// whether it is seismic.
struct TraceQcFigure {
    std::int32_t Kind = kQcGood;
    double Rms = 0;
    bool Seismic = true;
};
// Noisy and weak: the traces found good on their own, against the median RMS of the good
// traces of their kind (known once every trace is measured). Sets Kind of those traces.
void ClassifyAgainstRecord(std::vector<TraceQcFigure>& traces,
                           const TraceQcThresholds& limits = kTraceQc);

// Sets every trace's QcKind (TRACEINFO), samples 0 .. NS-1 of each. The loader classifies
// as it reads (trace_fetch.h); this is for a store filled otherwise.
void ClassifyTraces(LoadedFile& file, const TraceQcThresholds& limits = kTraceQc);

// How many traces of each kind (index: TraceQcKind).
std::array<std::int32_t, 6> TraceQcCounts(const LoadedFile& file);

}  // namespace varnel
