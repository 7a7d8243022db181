// Loading a large record against reading the same file with `cat FILE > /dev/null`, side by
// side in one run, the load's peak resident memory against the trace store's size, and the
// share of the load that trace QC takes.
//
//   loader_bench [--traces N] [--samples M] [--runs R] [--file PATH] [--keep]
//
// The record (by default 25,000 traces x 10,001 samples, about 1 GB, Sercel style) is
// written by the record writer into /tmp unless a file of the right size is already there.
// Both readers run from the page cache: the file is read once before timing.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "loader/load_steps.h"
#include "loader/loader.h"
#include "loader/trace_qc.h"
#include "segdwriter/segd_writer.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// A value of /proc/self/status in kB ("VmRSS", "VmHWM").
long StatusKb(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0) return std::atol(line.c_str() + prefix.size());
    return -1;
}

// Starts a new peak-resident-memory measurement (Linux: writing 5 to clear_refs resets
// VmHWM to the current resident size).
bool ResetPeak() {
    std::ofstream refs("/proc/self/clear_refs");
    refs << "5";
    return static_cast<bool>(refs);
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    int traces = 25000, samples = 10001, runs = 5;
    std::string path = "/tmp/varnel_loader_bench.segd";
    bool keep = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool more = i + 1 < argc;
        if (a == "--traces" && more)
            traces = std::atoi(argv[++i]);
        else if (a == "--samples" && more)
            samples = std::atoi(argv[++i]);
        else if (a == "--runs" && more)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--file" && more)
            path = argv[++i];
        else if (a == "--keep")
            keep = true;
        else {
            std::fprintf(stderr,
                         "usage: %s [--traces N] [--samples M] [--runs R] [--file PATH] [--keep]\n",
                         argv[0]);
            return 2;
        }
    }

    segdwriter::RecordPlan plan = segdwriter::SercelPlan(traces, samples, 3);
    plan.samples = [](int t, std::span<float> out) {
        for (std::size_t s = 0; s < out.size(); ++s)
            out[s] =
                static_cast<float>(((t * 7919 + static_cast<int>(s) * 104729) % 20001) - 10000);
    };
    const std::uint64_t size = segdwriter::MapRecord(plan).size;
    std::error_code ec;
    if (std::filesystem::file_size(path, ec) != size) {
        std::printf("writing %s (%.2f GB)...\n", path.c_str(), size / 1e9);
        segdwriter::WriteRecordFile(plan, path);
    }
    const std::string cat = "cat '" + path + "' > /dev/null";
    if (std::system(cat.c_str()) != 0) return 1;  // into the page cache

    std::vector<double> catTimes, loadTimes, storeTimes, qcTimes;
    long peakKb = -1, baseKb = -1;
    std::size_t storeBytes = 0;
    for (int r = 0; r < runs; ++r) {
        auto t0 = Clock::now();
        if (std::system(cat.c_str()) != 0) return 1;
        catTimes.push_back(Seconds(t0));

        baseKb = StatusKb("VmRSS");
        const bool peakReset = ResetPeak();
        varnel::LoadSink sink;
        t0 = Clock::now();
        varnel::LoadResult loaded = varnel::LoadRecord(path, {}, sink);
        loadTimes.push_back(Seconds(t0));
        if (!loaded.Loaded) {
            std::fprintf(stderr, "load failed: %s\n", loaded.Error.c_str());
            return 1;
        }
        peakKb = peakReset ? StatusKb("VmHWM") : -1;
        // Trace QC is part of the load; run again alone, it shows its own share.
        t0 = Clock::now();
        varnel::ClassifyTraces(loaded.File);
        qcTimes.push_back(Seconds(t0));
        storeBytes = loaded.File.TraceData.size() * sizeof(float) +
                     loaded.File.TraceInfo.size() * sizeof(varnel::TRACEINFO);
        const std::size_t floats = loaded.File.TraceData.size();
        loaded = {};

        // What obtaining fresh memory of the store's size costs by itself: the part of the
        // load that a read into a small reused buffer (cat) never pays.
        t0 = Clock::now();
        {
            varnel::TraceStore store;
            varnel::SizeTraceStore(store, floats);
            storeTimes.push_back(Seconds(t0));
        }
    }

    const double catS = Median(catTimes), loadS = Median(loadTimes);
    std::printf("record           %s: %d traces x %d samples, %.3f GB\n", path.c_str(), traces + 3,
                samples, size / 1e9);
    std::printf("cat > /dev/null  median %.3f s (min %.3f) over %d runs\n", catS,
                *std::min_element(catTimes.begin(), catTimes.end()), runs);
    std::printf("LoadRecord       median %.3f s (min %.3f)\n", loadS,
                *std::min_element(loadTimes.begin(), loadTimes.end()));
    const double storeS = Median(storeTimes), qcS = Median(qcTimes);
    std::printf("trace QC         median %.3f s, %.1f%% of the load (goal <= 10%%)\n", qcS,
                100 * qcS / loadS);
    std::printf("load / cat       %.2f (goal <= 1.3)\n", loadS / catS);
    std::printf("fresh store      median %.3f s to obtain and clear the store's memory alone\n",
                storeS);
    std::printf("(load - store) / cat  %.2f: reading, decoding and indexing against the read\n",
                (loadS - storeS) / catS);
    const double storeMb = storeBytes / 1048576.0;
    if (peakKb >= 0) {
        const double grewMb = (peakKb - baseKb) / 1024.0;
        std::printf(
            "trace store      %.1f MB; peak resident growth during the load %.1f MB "
            "(%.1f MB over the store; goal <= %.1f MB)\n",
            storeMb, grewMb, grewMb - storeMb, storeMb * 0.05 + 32);
    } else {
        std::printf("trace store      %.1f MB; peak resident memory not measurable here\n",
                    storeMb);
    }
    if (!keep) std::filesystem::remove(path);
    return 0;
}
