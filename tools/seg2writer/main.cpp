// seg2-write: writes a synthetic SEG-2 shot record (a refraction spread: one wavelet per
// trace arriving later with distance) in any sample format and byte order.
#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdio>
#include <exception>
#include <string>

#include "seg2writer/seg2_writer.h"

namespace {

// A Ricker wavelet of `hz` centred on `t0` seconds, at time `t`.
double Ricker(double t, double t0, double hz) {
    // a is zero at t = t0, which gives the peak value 1, so the 8000 factor below sets the peak in
    // counts; away from t0 the value swings negative and then decays.
    const double a = M_PI * hz * (t - t0);
    return (1 - 2 * a * a) * std::exp(-a * a);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Writes a synthetic SEG-2 shot record."};
    std::string output = "shot.seg2";
    int traces = 24, samples = 1000, format = 2;
    double intervalS = 0.0005, delayS = 0, descaling = 1, spacing = 5;
    bool bigEndian = false, noTerminators = false, quiet = false;
    // -1 means no truncation; only a value of 0 or more sets plan.truncateAt below.
    long long truncate = -1;
    app.add_option("-o,--output", output, "File to write")->capture_default_str();
    // CLI::Range rejects out-of-range counts during parsing, before any plan is built.
    app.add_option("--traces", traces, "Traces")
        ->check(CLI::Range(1, 16000))
        ->capture_default_str();
    app.add_option("--samples", samples, "Samples per trace")
        ->check(CLI::Range(1, 10000000))
        ->capture_default_str();
    app.add_option("--format", format,
                   "Sample format: 1 (16-bit), 2 (32-bit), 3 (20-bit packed), 4 (IEEE single), "
                   "5 (IEEE double)")
        ->check(CLI::Range(1, 5))
        ->capture_default_str();
    app.add_option("--interval", intervalS, "SAMPLE_INTERVAL in seconds")->capture_default_str();
    app.add_option("--delay", delayS, "DELAY in seconds")->capture_default_str();
    app.add_option("--descaling", descaling, "DESCALING_FACTOR")->capture_default_str();
    app.add_option("--spacing", spacing, "Receiver spacing in metres")->capture_default_str();
    app.add_flag("--big-endian", bigEndian, "Write big-endian numbers (identifier 3A 55)");
    app.add_flag("--no-terminators", noTerminators,
                 "Write strings without terminators (revision 0 style, terminator size 0)");
    app.add_option("--truncate", truncate, "Stop writing after this many bytes");
    app.add_flag("-q,--quiet", quiet, "Print nothing on success");
    // On a parse error or --help this returns from main, and nothing is written.
    CLI11_PARSE(app, argc, argv);

    // 8000 counts at the wavelet's peak, arriving at 1500 m/s from a source at 0 m.
    const auto value = [&](int t, int s) {
        // Trace t lies at spacing * (t + 1), so with the default 5 m spacing trace 0 is at 5 m;
        // this is the same value written as RECEIVER_LOCATION below.
        const double offset = spacing * (t + 1);
        const double time = delayS + s * intervalS;
        // Example: trace 0 with the defaults arrives at 0.02 + 5/1500 ≈ 0.02333 s, so its peak
        // falls near sample 47 at 0.5 ms. The small sine term, with amplitude 30, differs by
        // sample and trace. Rounding keeps every value a whole number, which formats 1-3 can hold
        // exactly.
        return std::nearbyint(8000 * Ricker(time, 0.02 + offset / 1500, 40) +
                              30 * std::sin(0.37 * s + t));
    };
    // SimplePlan lists CHANNEL_NUMBER, SAMPLE_INTERVAL, DELAY, RECEIVER_LOCATION and
    // SOURCE_LOCATION in that order, and the loop below overwrites indices 1-3 on that basis.
    seg2writer::RecordPlan plan = seg2writer::SimplePlan(traces, samples, format, value);
    plan.bigEndian = bigEndian;
    plan.terminators = !noTerminators;
    // Strings without terminators are paired with revision 0, as the --no-terminators help text
    // says.
    if (noTerminators) plan.revision = 0;
    for (int t = 0; t < traces; ++t) {
        char text[64];
        auto& strings = plan.traces[static_cast<std::size_t>(t)].strings;
        std::snprintf(text, sizeof text, "SAMPLE_INTERVAL %.9g", intervalS);
        strings[1] = text;
        std::snprintf(text, sizeof text, "DELAY %.9g", delayS);
        strings[2] = text;
        std::snprintf(text, sizeof text, "RECEIVER_LOCATION %.9g", spacing * (t + 1));
        strings[3] = text;
        std::snprintf(text, sizeof text, "DESCALING_FACTOR %.9g", descaling);
        // DESCALING_FACTOR is appended, making it the sixth string of each trace.
        strings.push_back(text);
    }
    if (truncate >= 0) plan.truncateAt = static_cast<uint64_t>(truncate);
    try {
        // Both failures WriteRecordFile can raise, a bad format or a file that cannot be written,
        // are caught here, and the program exits with status 1.
        seg2writer::WriteRecordFile(plan, output);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "seg2-write: %s\n", e.what());
        return 1;
    }
    if (!quiet)
        std::printf("%s: %d traces x %d samples, format %d\n", output.c_str(), traces, samples,
                    format);
    return 0;
}
