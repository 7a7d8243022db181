// segd-write: writes the bundled demo record, or large and special records for benchmarks
// and loader trials.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <exception>
#include <map>
#include <string>

#include "segdwriter/segd_writer.h"
#include "segdwriter/synthetic_shot.h"

int main(int argc, char** argv) {
    CLI::App app{
        "Writes SEG-D field records. Without --traces it writes the demo shot: 3 auxiliary and "
        "240 seismic traces, 5001 samples at 1 ms, Sercel 428 style."};
    std::string output = "demo.segd";
    segdwriter::ShotOptions shot;
    int traces = 0;
    std::string layout = "sercel";
    int format = 8058;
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
    app.add_option("--truncate", truncate, "Stop writing after this many bytes");
    app.add_flag("-q,--quiet", quiet, "Print nothing on success");
    CLI11_PARSE(app, argc, argv);

    const std::map<std::string, segdwriter::Layout> layouts = {
        {"sercel", segdwriter::Layout::kExtendedLength},
        {"maker77", segdwriter::Layout::kMaker77},
        {"io2", segdwriter::Layout::kIoSystemTwo}};
    // Any option that shapes the record asks for a synthetic shot instead of the demo.
    bool demo = true;
    for (const char* shape : {"--traces", "--samples", "--aux", "--interval-us", "--stations",
                              "--layout", "--format", "--bad-traces"}) {
        if (app.count(shape) > 0) demo = false;
    }
    try {
        segdwriter::RecordPlan plan;
        if (demo) {
            plan = segdwriter::DemoShotPlan(shot.seed);
        } else {
            shot.seismicTraces = traces > 0 ? traces : 240;
            shot.layout = layouts.at(layout);
            // 8058 names the code's digits, which the header stores as BCD: 0x8058.
            shot.formatCode = static_cast<uint16_t>(std::stoi(std::to_string(format), nullptr, 16));
            plan = segdwriter::SyntheticShotPlan(shot);
        }
        if (truncate >= 0) plan.truncateAt = static_cast<uint64_t>(truncate);
        segdwriter::WriteRecordFile(plan, output);
        if (!quiet) {
            const segdwriter::RecordMap map = segdwriter::MapRecord(plan);
            const uint64_t size = plan.truncateAt ? std::min(map.size, *plan.truncateAt) : map.size;
            std::printf("%s: %d traces x %d samples, %llu bytes\n", output.c_str(),
                        plan.traceCount(), map.samplesPerTrace,
                        static_cast<unsigned long long>(size));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "segd-write: %s\n", e.what());
        return 1;
    }
    return 0;
}
