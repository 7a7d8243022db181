/*
 * Builds a synthetic shot as a RecordPlan whose samples are computed on demand. SyntheticShotPlan
 * chooses the layout preset, fills the general header facts and each trace's receiver geometry,
 * and puts a Model (options, patch size, source position, sample interval, sweep length, dead
 * channel, reflectors) behind a shared pointer. The plan's SampleSource lambda then builds one
 * trace per call: auxiliary traces from the sweep functions, seismic traces from summed Ricker
 * wavelets plus noise, all scaled from millivolts to counts and then spoiled where asked. Each
 * trace seeds its own generator from the option seed and its index, so output does not depend on
 * the order traces are requested. DemoShotPlan adds a Sercel extended header and a text external
 * header to the default shot.
 */
#include "synthetic_shot.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <memory>
#include <numbers>
#include <stdexcept>

namespace segdwriter {

namespace {

constexpr double kPi = std::numbers::pi;
// Metres. Station k of line j sits at x = k * 50, y = j * 200 from the first station of the first
// line; the model measures source and receivers in this frame.
constexpr double kStationSpacing = 50.0;
constexpr double kLineSpacing = 200.0;
constexpr double kOriginEasting = 512000.0;
constexpr double kOriginNorthing = 6754000.0;
// Line and point numbers of that first station; they map the optional source line/point into model
// metres and back into the headers.
constexpr int kFirstLine = 300;
constexpr int kFirstPoint = 101;

// splitmix64: small, fast, and the same on every platform (std distributions are not).
struct Random {
    uint64_t state;
    double uniform() {
        // Each call adds a fixed step to the state and mixes the sum, so the n-th value depends
        // only on the seed and n.
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        // The top 53 bits plus a half, scaled, keep the result off both ends of the unit interval.
        return (static_cast<double>(z >> 11) + 0.5) / 9007199254740992.0;
    }
    // Marsaglia's polar method: no trigonometry, two values per logarithm.
    double gaussian() {
        // The polar method yields two values per accepted pair; the second is kept here and
        // returned by the next call.
        if (hasSpare) {
            hasSpare = false;
            return spare;
        }
        double u, v, r;
        do {
            u = 2 * uniform() - 1;
            v = 2 * uniform() - 1;
            r = u * u + v * v;
        } while (r >= 1 || r == 0);
        const double k = std::sqrt(-2 * std::log(r) / r);
        spare = v * k;
        hasSpare = true;
        return u * k;
    }
    double spare = 0;
    bool hasSpare = false;
};

struct Reflector {
    double t0, vrms, coefficient;
};

constexpr Reflector kReflectors[] = {
    {0.35, 1800, 0.12},  {0.62, 1950, -0.08}, {0.90, 2100, 0.10}, {1.25, 2250, 0.07},
    {1.60, 2400, -0.09}, {2.05, 2600, 0.11},  {2.50, 2750, 0.06}, {3.05, 2950, -0.08},
    {3.60, 3150, 0.10},  {4.30, 3400, 0.07},
};

// Thin beds between the main reflectors: fixed geology, independent of the noise seed.
std::vector<Reflector> LayeredEarth() {
    std::vector<Reflector> earth(std::begin(kReflectors), std::end(kReflectors));
    Random random{20240606};
    for (int i = 0; i < 60; ++i) {
        // Bed times fall in 0.25 to 4.85 s; velocity rises with time (t0 = 1 s gives 2080 m/s) and
        // coefficients are small, of either sign.
        const double t0 = 0.25 + 4.6 * random.uniform();
        earth.push_back({t0, 1700 + 380 * t0, 0.025 * random.gaussian()});
    }
    return earth;
}

struct SurfaceMode {
    double velocity, frequency, weight;
};
// Each mode arrives at offset / velocity; slower modes are lower in frequency and mostly heavier.
constexpr SurfaceMode kGroundRoll[] = {
    {450, 12, 0.5}, {380, 10, 0.8}, {320, 8, 1.0}, {270, 6, 0.7}};

// Shared by every call of the plan's sample lambda; it is never changed after SyntheticShotPlan
// fills it.
struct Model {
    ShotOptions options;
    int stations = 60;
    double sourceX = 0, sourceY = 0;
    double dt = 0.001;
    double sweepSeconds = 4.0;
    int deadTrace = -1;  // seismic index
    std::vector<Reflector> earth = LayeredEarth();
};

double Ricker(double t, double f) {
    // a = (pi f t)^2, so the wavelet peaks at 1 when t = 0 and turns negative on both sides.
    const double a = kPi * kPi * f * f * t * t;
    return (1.0 - 2.0 * a) * std::exp(-a);
}

// Adds amplitude * Ricker(f) centred on `arrival` seconds.
void AddWavelet(std::span<float> out, double dt, double arrival, double f, double amplitude) {
    // The wavelet is evaluated only within 1.5 periods of its centre: at 30 Hz that is +-0.05 s,
    // 101 samples at 1 ms. Clamping to the trace keeps partial arrivals; when first exceeds last
    // nothing is added.
    const double half = 1.5 / f;
    const long first = std::max(0L, static_cast<long>(std::ceil((arrival - half) / dt)));
    const long last =
        std::min(static_cast<long>(out.size()) - 1, static_cast<long>((arrival + half) / dt));
    for (long i = first; i <= last; ++i) {
        out[static_cast<size_t>(i)] += static_cast<float>(amplitude * Ricker(i * dt - arrival, f));
    }
}

double Smooth(double x, double from, double to) {
    // Cubic ramp from 0 at `from` to 1 at `to`: Smooth(240, 150, 330) = 0.5.
    if (x <= from) return 0;
    if (x >= to) return 1;
    const double u = (x - from) / (to - from);
    return u * u * (3 - 2 * u);
}

void Seismic(const Model& m, int index, std::span<float> out) {
    // Returning early leaves the trace at zero, since the sample source receives a zeroed span.
    if (index == m.deadTrace) return;
    // The seismic index runs along a line first: index % stations is the station, index / stations
    // the line.
    const double x = (index % m.stations) * kStationSpacing - m.sourceX;
    const double y = (index / m.stations) * kLineSpacing - m.sourceY;
    // The 10 m floor bounds the 1/offset amplitude terms for receivers at the source.
    const double offset = std::max(10.0, std::hypot(x, y));
    const double dt = m.dt;
    // Values in millivolts here; scaled to recorder counts at the end.
    AddWavelet(out, dt, offset / 1650.0, 30, 12.0 * 100.0 / offset);
    // The two refractions fade in only past 150 m and 400 m and travel linearly with offset,
    // behind fixed intercepts of 0.05 s and 0.16 s.
    AddWavelet(out, dt, offset / 2200.0 + 0.05, 25,
               4.0 * std::pow(300.0 / offset, 1.5) * Smooth(offset, 150, 330));
    AddWavelet(out, dt, offset / 3200.0 + 0.16, 22,
               2.5 * std::pow(600.0 / offset, 1.5) * Smooth(offset, 400, 780));
    for (const Reflector& r : m.earth) {
        // Hyperbolic moveout: t0 = 0.35 s, vrms = 1800 m/s and 630 m offset give sqrt(0.1225 +
        // 0.1225) = 0.495 s; dividing by vrms * t makes later, faster events weaker.
        const double t = std::sqrt(r.t0 * r.t0 + offset * offset / (r.vrms * r.vrms));
        const double f = 40.0 * std::exp(-t / 6.0);  // the earth eats high frequencies
        AddWavelet(out, dt, t, f, r.coefficient * 15000.0 / (r.vrms * t));
    }
    // At 100 m this is 60 * exp(-0.05), about 57 mV before each mode's weight.
    const double roll = 60.0 * std::sqrt(100.0 / offset) * std::exp(-offset / 2000.0);
    for (const SurfaceMode& mode : kGroundRoll) {
        AddWavelet(out, dt, offset / mode.velocity, mode.frequency, roll * mode.weight);
    }
    // Trace index enters the seed, so each channel's noise is fixed whatever order the loader or
    // writer asks for traces.
    Random random{m.options.seed ^ (0xA24BAED4963EE407ull * static_cast<uint64_t>(index + 1))};
    // Seismic indices 11, 48, 85, ... get more than ten times the noise of the rest.
    const double noise = (index % 37 == 11) ? 0.05 : 0.004;  // a few noisy channels
    for (float& v : out) v += static_cast<float>(noise * random.gaussian());
}

double SweepPhase(double t, double length) {
    const double f0 = 6.0, f1 = 80.0;
    // Linear sweep: frequency rises from 6 Hz at t = 0 to 80 Hz at `length`; the phase is 2 pi
    // times its integral.
    return 2.0 * kPi * (f0 * t + 0.5 * (f1 - f0) / length * t * t);
}

double SweepTaper(double t, double length) {
    const double ramp = 0.2;
    // Zero outside the sweep, raised-cosine ramps over its first and last 0.2 s, flat between.
    if (t < 0 || t > length) return 0;
    if (t < ramp) return 0.5 - 0.5 * std::cos(kPi * t / ramp);
    if (t > length - ramp) return 0.5 - 0.5 * std::cos(kPi * (length - t) / ramp);
    return 1;
}

void Auxiliary(const Model& m, int index, std::span<float> out) {
    const double dt = m.dt;
    const double length = m.sweepSeconds;
    Random random{m.options.seed ^ (0x5851F42D4C957F2Dull * static_cast<uint64_t>(index + 1))};
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = i * dt;
        double v = 0;
        // Kinds repeat every three auxiliary traces: indices 0, 3, ... are pilots, 1, 4, ... time
        // breaks.
        switch (index % 3) {
            case 0:  // pilot sweep
                v = 1000.0 * SweepTaper(t, length) * std::sin(SweepPhase(t, length));
                break;
            case 1:  // time break: a blaster-style pulse at zero time, then a short ring
                v = t < 0.003 ? 2000.0 : 800.0 * std::exp(-t / 0.008) * std::sin(2 * kPi * 120 * t);
                break;
            default:  // ground force: the sweep lagging, with a second harmonic and noise
                v = 900.0 * SweepTaper(t, length) *
                        (std::sin(SweepPhase(t, length) - 0.1) +
                         0.12 * std::sin(2 * SweepPhase(t, length))) +
                    5.0 * random.gaussian();
                break;
        }
        out[i] = static_cast<float>(v);
    }
}

}  // namespace

int BadTraceIndex(BadTrace kind, int seismicTraces) {
    // Needs tenth >= 1 so the five indices differ; with 240 traces, tenth = 24 gives 47, 71, 95,
    // 119 and 143 in enum order.
    if (seismicTraces < 10) return -1;
    // Spread over the shot, away from its ends and from each other.
    const int tenth = seismicTraces / 10;
    return (static_cast<int>(kind) + 2) * tenth - 1;
}

namespace {

void Spoil(BadTrace kind, std::span<float> out) {
    const auto is = [&](BadTrace k) { return k == kind; };
    if (is(BadTrace::kNaN)) {
        std::fill(out.begin(), out.end(), std::numeric_limits<float>::quiet_NaN());
    } else if (is(BadTrace::kDead)) {
        std::fill(out.begin(), out.end(), 0.0f);
    } else if (is(BadTrace::kClipped)) {
        // Clipping is relative to the trace's own peak, so it holds at any scale.
        float peak = 0;
        for (float v : out) peak = std::max(peak, std::fabs(v));
        const float limit = peak / 3;
        for (float& v : out) v = std::clamp(v, -limit, limit);
    } else if (is(BadTrace::kNoisy)) {
        for (float& v : out) v *= 40.0f;
    } else if (is(BadTrace::kWeak)) {
        for (float& v : out) v /= 40.0f;
    }
}

void SpoilTrace(int index, const ShotOptions& o, std::span<float> out) {
    if (o.badTraces) {
        // Built-in bad traces apply first, then the explicit list; a trace named more than once is
        // spoiled once per entry, in order.
        for (BadTrace kind : {BadTrace::kNaN, BadTrace::kClipped, BadTrace::kNoisy, BadTrace::kWeak,
                              BadTrace::kDead}) {
            if (index == BadTraceIndex(kind, o.seismicTraces)) Spoil(kind, out);
        }
    }
    for (const SpoiledTrace& s : o.spoiled) {
        if (s.trace == index) Spoil(s.kind, out);
    }
}

}  // namespace

RecordPlan SyntheticShotPlan(const ShotOptions& o) {
    if (o.seismicTraces < 1 || o.auxTraces < 0 || o.samples < 2) {
        throw std::invalid_argument("a shot needs seismic traces and at least two samples");
    }
    auto model = std::make_shared<Model>();
    model->options = o;
    // 240 traces give 60 stations on 4 lines, 24 traces one line of 24; 1000 traces give
    // lround(sqrt(4000)) = 63 stations and 16 lines.
    model->stations = o.stationsPerLine > 0
                          ? o.stationsPerLine
                          : (o.seismicTraces <= 240
                                 ? std::min(60, o.seismicTraces)
                                 : static_cast<int>(std::lround(std::sqrt(4.0 * o.seismicTraces))));
    const int lines = (o.seismicTraces + model->stations - 1) / model->stations;
    // By default the source sits 12.5 m past the middle station gap: 60 stations give 29 * 50 +
    // 12.5 = 1462.5 m, and 4 lines give y = 300 m.
    model->sourceX = o.sourcePoint ? (*o.sourcePoint - kFirstPoint) * kStationSpacing
                                   : (model->stations - 1) * kStationSpacing / 2 + 12.5;
    model->sourceY =
        o.sourceLine ? (*o.sourceLine - kFirstLine) * kLineSpacing : (lines - 1) * kLineSpacing / 2;
    model->dt = o.sampleIntervalUs / 1e6;
    // 5001 samples at 1 ms span 5.0 s; the sweep takes 80% of that, at most 4 s.
    const double seconds = (o.samples - 1) * model->dt;
    model->sweepSeconds = std::min(4.0, 0.8 * seconds);
    // Second line, station 17, only in shots over 100 traces; its trace header is marked dead
    // further down.
    model->deadTrace = o.seismicTraces > 100 ? model->stations + 17 : -1;

    const bool sercel = o.layout == Layout::kExtendedLength;
    RecordPlan plan;
    if (sercel) {
        plan = SercelPlan(o.seismicTraces, o.samples, o.auxTraces);
        // Sercel length counts intervals, (samples - 1) ms; maker 77 uses samples * interval; I/O
        // System Two rounds to tenths of 1.024 s, so 5001 samples at 1 ms give code 49.
        plan.recordLengthMs = static_cast<uint32_t>(std::lround(seconds * 1000));
    } else if (o.layout == Layout::kMaker77) {
        plan = Maker77Plan(o.seismicTraces, o.samples);
        plan.recordLengthMs = static_cast<uint32_t>(std::lround(o.samples * model->dt * 1000));
    } else {
        const auto code = static_cast<int>(std::lround(o.samples * model->dt * 10 / 1.024));
        plan = IoSystemTwoPlan(o.seismicTraces, code, o.sampleIntervalUs);
    }
    // The Sercel preset already puts the auxiliary set first; other presets get it inserted here,
    // without extension blocks.
    if (!sercel && o.auxTraces > 0) {
        // Same geometry in every layout: auxiliary channels first, in their own set.
        plan.channelSets.insert(
            plan.channelSets.begin(),
            ChannelSet{.type = kAuxiliary, .channels = o.auxTraces, .extensionBlocks = 0});
    }
    plan.sampleIntervalUs = o.sampleIntervalUs;
    plan.formatCode = o.formatCode;
    plan.sampleToMv = o.sampleToMv;
    plan.year = 24;
    plan.dayOfYear = 158;
    // minuteOfDay 642 gives 10:42; the hour wraps past a day.
    plan.hour = (o.minuteOfDay / 60) % 24;
    plan.minute = o.minuteOfDay % 60;
    plan.second = 7;
    plan.manufacturerSerial = sercel ? 4280 : 0;
    plan.fileNumber = o.fileNumber;
    plan.sourceLine = kFirstLine + model->sourceY / kLineSpacing;
    plan.sourcePoint = kFirstPoint + model->sourceX / kStationSpacing;

    // File order is auxiliary traces, then seismic, matching the channel set order.
    plan.traces.assign(static_cast<size_t>(o.auxTraces + o.seismicTraces), TracePlan{});
    for (int a = 0; a < o.auxTraces; ++a) {
        TracePlan& t = plan.traces[static_cast<size_t>(a)];
        t.receiverLine = 0;
        t.receiverPoint = a + 1;
    }
    for (int s = 0; s < o.seismicTraces; ++s) {
        TracePlan& t = plan.traces[static_cast<size_t>(o.auxTraces + s)];
        const int line = s / model->stations, station = s % model->stations;
        t.receiverLine = kFirstLine + line;
        t.receiverPoint = kFirstPoint + station;
        t.easting = kOriginEasting + station * kStationSpacing;
        t.northing = kOriginNorthing + line * kLineSpacing;
        t.elevation = static_cast<float>(120.0 + 8.0 * std::sin(station * 0.11) + 3.0 * line);
        // The model also leaves this trace empty, so headers and samples agree.
        if (s == model->deadTrace) {
            t.editCode = 2;    // muted or dead before acquisition
            t.editStatus = 1;  // dead
        }
    }
    const int aux = o.auxTraces;
    // Samples become counts so the writer's sample-to-mV factor turns them back into millivolts;
    // the default factor makes 1 mV about 3708 counts.
    const float counts = 1.0f / o.sampleToMv;
    // Capturing the shared pointer keeps the model alive as long as any copy of the plan's sample
    // source.
    plan.samples = [model, aux, counts](int trace, std::span<float> out) {
        if (trace < aux) {
            Auxiliary(*model, trace, out);
        } else {
            Seismic(*model, trace - aux, out);
        }
        for (float& v : out) v *= counts;
        // Spoiling runs after scaling, so clipping and gain changes act on the stored counts.
        if (trace >= aux) SpoilTrace(trace - aux, model->options, out);
    };
    return plan;
}

RecordPlan DemoShotPlan(uint64_t seed) {
    ShotOptions options;
    options.seed = seed;
    RecordPlan plan = SyntheticShotPlan(options);
    SercelShot shot;
    shot.shotNumber = 1001;
    shot.sweepLengthMs = 4000;
    // Source coordinates come back from the plan's line and point, so they match the model's
    // source position.
    shot.sourceEasting = kOriginEasting + (plan.sourcePoint - kFirstPoint) * kStationSpacing;
    shot.sourceNorthing = kOriginNorthing + (plan.sourceLine - kFirstLine) * kLineSpacing;
    shot.sourceElevation = 121.5f;
    shot.recordDate = "06 JUN 2024";
    plan.extendedHeaderBlocks = 32;
    plan.extendedHeader = SercelExtendedHeader(plan, shot);
    const std::string text =
        "*SHOT 1001 *LINE 301.5 *POINT 130.75 *SWEEP 6-80HZ 4000MS *VP 2 VIBS *CREW VARNEL DEMO";
    // 32 blocks of 32 bytes is 1024 bytes: the text is copied into a blank-padded buffer of that
    // size and must not be longer.
    plan.externalHeaderBlocks = 32;
    plan.externalHeader.assign(1024, ' ');
    std::copy(text.begin(), text.end(), plan.externalHeader.begin());
    return plan;
}

}  // namespace segdwriter
