// A synthetic vibroseis shot gather: the bundled demo record and the large records of the
// benchmarks. Receivers sit on parallel lines (stations 50 m apart, lines 200 m apart)
// around a source in the middle of the patch. Seismic traces hold, in millivolts divided by
// the sample-to-millivolt factor: a direct wave, two refractions, ten hyperbolic reflections
// with spherical-divergence decay, dispersive ground roll, random noise and one dead
// channel. Auxiliary traces: the pilot sweep, the time break, the ground force.
// Everything is seeded: the same options give the same bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "segdwriter/segd_writer.h"

namespace segdwriter {

enum class BadTrace { kNaN, kClipped, kNoisy, kWeak, kDead };

// One trace spoiled on purpose, for survey QC trials: `trace` is the seismic index
// (0-based, file order after the auxiliary traces).
struct SpoiledTrace {
    BadTrace kind = BadTrace::kDead;
    int trace = 0;
};

struct ShotOptions {
    int seismicTraces = 240;
    int auxTraces = 3;
    int stationsPerLine = 0;  // 0: 60 up to 240 traces, else a roughly square patch
    int samples = 5001;       // samples per trace (kIoSystemTwo rounds to its length code)
    int sampleIntervalUs = 1000;
    Layout layout = Layout::kExtendedLength;
    uint16_t formatCode = kFormatFloat;
    uint64_t seed = 408428;
    float sampleToMv = 0.0002697f;
    // Spoils a few seismic traces the way field records are spoiled, for trace QC: one all
    // NaN (zero in integer formats), one clipped at a third of its peak, one noisy (forty
    // times louder), one weak (a fortieth), one dead (all zero). BadTraceIndex says which.
    bool badTraces = false;
    // Further traces spoiled the same ways, at chosen places (a survey's known problems).
    std::vector<SpoiledTrace> spoiled;
    // The shot's own facts, so that a day of records differs record by record: the file
    // number, the source line and point (in the headers and where the model shoots: the
    // receivers sit on lines 300, 301, ... 200 m apart at points 101, 102, ... 50 m apart;
    // by default the source is in the middle of the patch) and the minute of the day.
    uint32_t fileNumber = 1001;
    std::optional<double> sourceLine, sourcePoint;
    int minuteOfDay = 10 * 60 + 42;
};
// The seismic index (0-based) that `badTraces` spoils in the given way, for a shot of
// `seismicTraces` traces; -1 when the shot is too small to hold it (under 10 traces).
int BadTraceIndex(BadTrace kind, int seismicTraces);

// The demo record: 3 auxiliary + 240 seismic traces on 4 lines x 60 stations, 5001 samples
// at 1 ms, Sercel 428 style (maker 13, format 8058, 7 extension blocks), with a Sercel
// extended header and a text external header.
RecordPlan DemoShotPlan(uint64_t seed = ShotOptions{}.seed);
RecordPlan SyntheticShotPlan(const ShotOptions& options);

}  // namespace segdwriter
