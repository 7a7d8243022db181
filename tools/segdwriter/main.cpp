// segd-write: writes the bundled demo record, or large and special records for benchmarks
// and loader trials.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <exception>
#include <map>
#include <string>
#include <vector>

#include "segdwriter/segd_writer.h"
#include "segdwriter/synthetic_shot.h"

namespace {

// The names --spoil takes, each a way a trace is spoiled.
const std::map<std::string, segdwriter::BadTrace>& SpoilKinds() {
    // The map is built once, on first use, and shared by the --spoil check and by main. main looks
    // kinds up with at() only after the check has passed, so both must accept the same names.
    static const std::map<std::string, segdwriter::BadTrace> kinds = {
        {"nan", segdwriter::BadTrace::kNaN},
        {"clipped", segdwriter::BadTrace::kClipped},
        {"noisy", segdwriter::BadTrace::kNoisy},
        {"weak", segdwriter::BadTrace::kWeak},
        {"dead", segdwriter::BadTrace::kDead}};
    return kinds;
}

// A whole number of at most six digits; -1 otherwise.
long ParseCount(const std::string& text) {
    // Six digits cap the value at 999999, so std::stol cannot overflow and the result fits the int
    // cast in main. Signs, spaces, exponents and the empty string all return -1, because only
    // digits pass: "17" gives 17, "+3" and "1234567" give -1.
    if (text.empty() || text.size() > 6 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    return std::stol(text);
}

// The trailing %c makes sscanf return 3 when anything follows the second number, so "301:130.5"
// passes and "301:130.5x" fails. An empty string makes sscanf return EOF, not 2, so it is rejected
// too. Both numbers must lie in [0, 10^6).
bool ParseLinePoint(const std::string& text, double& line, double& point) {
    char rest = 0;
    return std::sscanf(text.c_str(), "%lf:%lf%c", &line, &point, &rest) == 2 && line >= 0 &&
           point >= 0 && line < 1e6 && point < 1e6;
}

// Minutes since midnight; -1 when not HH:MM.
int ParseTimeOfDay(const std::string& text) {
    int h = -1, m = -1;
    char rest = 0;
    // As in ParseLinePoint, a third conversion means trailing text, which rejects the value.
    if (std::sscanf(text.c_str(), "%d:%d%c", &h, &m, &rest) != 2 || h < 0 || h > 23 || m < 0 ||
        m > 59)
        return -1;
    // For example, "14:05" gives 14 * 60 + 5 = 845.
    return h * 60 + m;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{
        "Writes SEG-D field records. Without --traces it writes the demo shot: 3 auxiliary and "
        "240 seismic traces, 5001 samples at 1 ms, Sercel 428 style."};
    std::string output = "demo.segd";
    segdwriter::ShotOptions shot;
    // Zero means --traces was not given; the synthetic branch then uses 240 seismic traces.
    int traces = 0;
    std::string layout = "sercel";
    // Holds the code's decimal digits as an int; they become BCD only when the shot is planned.
    int format = 8058;
    // Negative means no truncation. Only a value of 0 or more sets plan.truncateAt, so a negative
    // --truncate writes the whole record.
    long long truncate = -1;
    bool quiet = false;
    app.add_option("-o,--output", output, "File to write")->capture_default_str();
    app.add_option("--traces", traces, "Seismic traces of a synthetic shot (instead of the demo)")
        ->check(CLI::Range(1, 999999));
    app.add_option("--samples", shot.samples, "Samples per trace")
        ->check(CLI::Range(2, 999999))
        ->capture_default_str();
    app.add_option("--aux", shot.auxTraces, "Auxiliary traces")
        ->check(CLI::Range(0, 9999))
        ->capture_default_str();
    app.add_option("--interval-us", shot.sampleIntervalUs, "Sample interval in microseconds")
        ->check(CLI::IsMember({250, 500, 1000, 2000, 4000}))
        ->capture_default_str();
    app.add_option("--stations", shot.stationsPerLine, "Stations per receiver line (0: automatic)");
    app.add_option("--layout", layout,
                   "Header layout: sercel (record length in block 2), maker77, io2")
        ->check(CLI::IsMember({"sercel", "maker77", "io2"}))
        ->capture_default_str();
    app.add_option("--format", format,
                   "Sample format code: 8058 (IEEE float), 8036 (24-bit), 8038 (32-bit)")
        ->check(CLI::IsMember({8058, 8036, 8038}))
        ->capture_default_str();
    app.add_option("--seed", shot.seed, "Seed of the random noise")->capture_default_str();
    app.add_flag("--bad-traces", shot.badTraces,
                 "Spoil five seismic traces: all NaN, clipped, noisy, weak and dead");
    std::vector<std::string> spoils;
    app.add_option("--spoil", spoils,
                   "Spoil one seismic trace: KIND:TRACE, KIND one of nan, clipped, noisy, weak, "
                   "dead; TRACE the seismic trace's number (1: the first after the auxiliary "
                   "traces). Repeatable")
        ->check([](const std::string& text) {
            const auto colon = text.find(':');
            const bool ok = colon != std::string::npos &&
                            SpoilKinds().contains(text.substr(0, colon)) &&
                            ParseCount(text.substr(colon + 1)) >= 1;
            return ok ? std::string() : "expects KIND:TRACE, e.g. dead:17";
        });
    app.add_option("--file-number", shot.fileNumber, "The record's file number")
        ->check(CLI::Range(1, 999999))
        ->capture_default_str();
    std::string source;
    app.add_option("--source", source,
                   "Where the source is, as the headers give it: LINE:POINT (receiver lines are "
                   "300, 301, ... "
                   "200 m apart, points 101, 102, ... 50 m apart; default: the patch's middle)")
        ->check([](const std::string& text) {
            double line = 0, point = 0;
            return ParseLinePoint(text, line, point) ? std::string()
                                                     : "expects LINE:POINT, e.g. 301:130.5";
        });
    std::string time;
    app.add_option("--time", time, "The time of day the shot was taken: HH:MM")
        ->check([](const std::string& text) {
            return ParseTimeOfDay(text) >= 0 ? std::string() : "expects HH:MM, e.g. 14:05";
        });
    app.add_option("--truncate", truncate, "Stop writing after this many bytes");
    app.add_flag("-q,--quiet", quiet, "Print nothing on success");
    // Returns from main on --help or on any parse or validation error, before any file is touched.
    CLI11_PARSE(app, argc, argv);

    const std::map<std::string, segdwriter::Layout> layouts = {
        {"sercel", segdwriter::Layout::kExtendedLength},
        {"maker77", segdwriter::Layout::kMaker77},
        {"io2", segdwriter::Layout::kIoSystemTwo}};
    // Any option that shapes the record asks for a synthetic shot instead of the demo.
    bool demo = true;
    // app.count counts what was typed, so giving an option its default value still leaves the
    // demo. --seed, --output, --truncate and --quiet are not in the list, so they also apply to
    // the demo.
    for (const char* shape :
         {"--traces", "--samples", "--aux", "--interval-us", "--stations", "--layout", "--format",
          "--bad-traces", "--spoil", "--file-number", "--source", "--time"}) {
        if (app.count(shape) > 0) demo = false;
    }
    try {
        segdwriter::RecordPlan plan;
        if (demo) {
            // The demo takes only the seed from the shot options; every other field of shot is
            // ignored.
            plan = segdwriter::DemoShotPlan(shot.seed);
        } else {
            shot.seismicTraces = traces > 0 ? traces : 240;
            shot.layout = layouts.at(layout);
            // 8058 names the code's digits, which the header stores as BCD: 0x8058.
            shot.formatCode = static_cast<uint16_t>(std::stoi(std::to_string(format), nullptr, 16));
            // Each text has already passed the --spoil check, so find always finds a colon and
            // at() finds the kind. For example, "dead:17" becomes {kDead, 16}.
            for (const std::string& text : spoils) {
                const auto colon = text.find(':');
                shot.spoiled.push_back({SpoilKinds().at(text.substr(0, colon)),
                                        static_cast<int>(ParseCount(text.substr(colon + 1))) - 1});
            }
            double line = 0, point = 0;
            // An empty --source fails to parse, which leaves the shot's source position as
            // ShotOptions set it.
            if (ParseLinePoint(source, line, point)) {
                shot.sourceLine = line;
                shot.sourcePoint = point;
            }
            // The --time check already rejected anything that is not HH:MM, so this never stores
            // -1.
            if (!time.empty()) shot.minuteOfDay = ParseTimeOfDay(time);
            plan = segdwriter::SyntheticShotPlan(shot);
        }
        // Applied after either branch, so the demo can be truncated as well.
        if (truncate >= 0) plan.truncateAt = static_cast<uint64_t>(truncate);
        segdwriter::WriteRecordFile(plan, output);
        if (!quiet) {
            const segdwriter::RecordMap map = segdwriter::MapRecord(plan);
            // Reports the bytes actually written. A truncation point past the end prints the full
            // mapped size; --truncate 1000 on a larger record prints 1000.
            const uint64_t size = plan.truncateAt ? std::min(map.size, *plan.truncateAt) : map.size;
            std::printf("%s: %d traces x %d samples, %llu bytes\n", output.c_str(),
                        plan.traceCount(), map.samplesPerTrace,
                        static_cast<unsigned long long>(size));
        }
    } catch (const std::exception& e) {
        // Errors from planning or writing, such as an unwritable path, end in this message and
        // exit status 1.
        std::fprintf(stderr, "segd-write: %s\n", e.what());
        return 1;
    }
    return 0;
}
