// Loading a large record against reading the same file with `cat FILE > /dev/null`, side by
// side in one run: the load with and without trace QC (QC's share of the load), the record
// scan of `varnel info` with and without QC, each one's peak resident memory, and each
// one's CPU time besides the wall time (on a shared machine the wall time includes waiting
// for a core; the CPU time does not).
//
//   loader_bench [--traces N] [--samples M] [--runs R] [--file PATH] [--keep] [--cold]
//
// The record (by default 25,000 traces x 10,001 samples, about 1 GB, Sercel style) is
// written by the record writer into /tmp unless a file of the right size is already there.
// Every reader runs from the page cache (the file is read once before timing), or with
// --cold from the disk: the file's pages are dropped from the page cache before each reader
// (posix_fadvise DONTNEED, which needs no privileges but leaves pages another process holds).
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "loader/loader.h"
#include "loader/record_scan.h"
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

// Drops the file's pages from the page cache, so that the next reader reads the disk.
void DropFromCache(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double CpuSeconds(int who) {
    rusage u{};
    ::getrusage(who, &u);
    const auto s = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return s(u.ru_utime) + s(u.ru_stime);
}

// One contender's figures over the runs.
struct Timing {
    const char* name;
    std::vector<double> wall, cpu;
    double peakMb = -1;                      // largest resident growth seen over the runs
    const std::string* dropFirst = nullptr;  // --cold: the file to drop from the cache first

    // Times `run` (in this process, or a child when `child`), with its peak resident growth.
    template <typename Run>
    void Measure(Run run, bool child = false) {
        if (dropFirst) DropFromCache(*dropFirst);
        const long base = StatusKb("VmRSS");
        const bool reset = ResetPeak();
        const int who = child ? RUSAGE_CHILDREN : RUSAGE_SELF;
        const double cpu0 = CpuSeconds(who);
        const auto t0 = Clock::now();
        run();
        wall.push_back(Seconds(t0));
        cpu.push_back(CpuSeconds(who) - cpu0);
        if (reset && !child) peakMb = std::max(peakMb, (StatusKb("VmHWM") - base) / 1024.0);
    }
    double Wall() const { return Median(wall); }
    double Cpu() const { return Median(cpu); }
};

}  // namespace

int main(int argc, char** argv) {
    int traces = 25000, samples = 10001, runs = 5;
    std::string path = "/tmp/varnel_loader_bench.segd";
    bool keep = false, cold = false;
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
        else if (a == "--cold")
            cold = true;
        else {
            std::fprintf(stderr,
                         "usage: %s [--traces N] [--samples M] [--runs R] [--file PATH] [--keep] "
                         "[--cold]\n",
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

    Timing catT{"cat > /dev/null", {}, {}, -1, nullptr}, load{"LoadRecord", {}, {}, -1, nullptr},
        loadNoQc{"LoadRecord, no QC", {}, {}, -1, nullptr},
        scanQc{"ScanRecord (info)", {}, {}, -1, nullptr},
        scanOne{"ScanRecord, one thread", {}, {}, -1, nullptr},
        scanHeads{"ScanRecord, no QC (info --no-qc)", {}, {}, -1, nullptr};
    for (Timing* t : {&catT, &load, &loadNoQc, &scanQc, &scanOne, &scanHeads})
        if (cold) t->dropFirst = &path;
    bool failed = false;
    const auto loadWith = [&](bool qc) {
        varnel::LoadSink sink;
        const varnel::LoadResult r = varnel::LoadRecord(path, {.TraceQc = qc}, sink);
        failed = failed || !r.Loaded;
    };
    const auto scanWith = [&](bool qc, bool twoThreads = true) {
        varnel::LoadSink sink;
        const varnel::RecordScan r =
            varnel::ScanRecord(path, {.TraceQc = qc, .TwoThreads = twoThreads}, sink);
        failed = failed || !r.Scanned;
    };
    // Interleaved, so that every contender meets the machine's load alike.
    for (int r = 0; r < runs; ++r) {
        catT.Measure([&] { failed = failed || std::system(cat.c_str()) != 0; }, true);
        load.Measure([&] { loadWith(true); });
        loadNoQc.Measure([&] { loadWith(false); });
        scanQc.Measure([&] { scanWith(true); });
        scanOne.Measure([&] { scanWith(true, false); });
        scanHeads.Measure([&] { scanWith(false); });
    }
    if (failed) {
        std::fprintf(stderr, "a load or scan failed\n");
        return 1;
    }

    std::printf("record    %s: %d traces x %d samples, %.3f GB, %d runs (medians), %s\n",
                path.c_str(), traces + 3, samples, size / 1e9, runs,
                cold ? "cold: from the disk" : "warm: from the page cache");
    std::printf("%-34s %8s %8s %9s %9s %11s\n", "", "wall s", "cpu s", "wall/cat", "cpu/cat",
                "peak MB");
    for (const Timing* t : {&catT, &load, &loadNoQc, &scanQc, &scanOne, &scanHeads}) {
        std::printf("%-34s %8.3f %8.3f %9.2f %9.2f", t->name, t->Wall(), t->Cpu(),
                    t->Wall() / catT.Wall(), t->Cpu() / catT.Cpu());
        if (t->peakMb >= 0)
            std::printf(" %11.1f\n", t->peakMb);
        else
            std::printf(" %11s\n", "-");
    }
    std::printf(
        "goals: load <= 4x cat; scan with QC <= 1.5x cat; scan without QC <= 0.050 s "
        "and 32 MB\n");
    std::printf("trace QC share of the load: wall %.1f%%, cpu %.1f%% (goal <= 10%%)\n",
                100 * (load.Wall() - loadNoQc.Wall()) / load.Wall(),
                100 * (load.Cpu() - loadNoQc.Cpu()) / load.Cpu());
    if (!keep) std::filesystem::remove(path);
    return 0;
}
