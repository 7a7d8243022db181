// The average amplitude spectrum of a run of traces over a time range, in dB against
// frequency from 0 to the Nyquist frequency, for the spectrum panel and `varnel spectrum`.
// Each trace's spectrum comes from the trace DSP library (morvath's FFTI) over the range's
// samples, with an optional taper; the traces' amplitudes are averaged line by line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "loader/loaded_file.h"

namespace varnel {

// The tapers the range's samples may be multiplied by before the transform: one row each,
// its name on the command line and in the panel's list, and the library's window code.
struct TaperRow {
    std::string_view Name;
    std::string_view Aliases;
    std::string_view Caption;
    const char* Code;  // "" for none
};

inline constexpr TaperRow kTapers[] = {
    {"none", "boxcar", "No taper", ""},
    {"hamming", "", "Hamming", "H"},
    {"blackman", "", "Blackman", "B"},
    {"kaiser", "", "Kaiser", "K"},
};

struct SpectrumRequest {
    std::int32_t FirstTrace = 1;  // 1-based, inclusive
    std::int32_t LastTrace = 1;
    float StartMs = 0;  // the range; EndMs <= StartMs: the whole trace
    float EndMs = 0;
    const TaperRow* Taper = &kTapers[0];
    // Auxiliary traces (time break, pilot) are left out of a run that holds seismic ones.
    bool SeismicOnly = true;
};

struct AmplitudeSpectrum {
    std::vector<float> FrequencyHz;  // 0 .. Nyquist, evenly spaced
    std::vector<float> Amplitude;    // the traces' mean amplitude, in the samples' unit
    std::vector<float> Db;           // 20 log10(amplitude / the strongest line), at most 0
    std::int32_t Traces = 0;         // how many traces were averaged
    std::int32_t Samples = 0;        // how many samples of each
    float StartMs = 0, EndMs = 0;    // the range used
    float NyquistHz = 0;
    float PeakHz = 0;  // the strongest line's frequency
};

// The floor of Db: lines without energy (a dead trace's) sit here rather than at -infinity.
inline constexpr float kSpectrumFloorDb = -200;

// Computes the spectrum; an empty text on success, else why not (no such traces, a range
// outside the record, fewer than 2 samples, a sample interval that gives no frequency).
// Samples that are not numbers count as 0.
std::string AverageSpectrum(const LoadedFile& file, const SpectrumRequest& request,
                            AmplitudeSpectrum& out);

}  // namespace varnel
