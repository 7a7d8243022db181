// Writer throughput for a demo-sized record (243 traces x 5001 samples, 4.9 MB) into a sink
// that only counts bytes. BM_ComposeConstant measures the writer alone (samples are a fill),
// BM_ComposeShot adds the synthetic shot; compare their bytes/s in one run. The 1 GB
// record (25,000 traces x 10,001 samples) is measured by hand with
// `/usr/bin/time -v segd-write --traces 25000 --samples 10001 -o FILE`.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "segdwriter/segd_writer.h"
#include "segdwriter/synthetic_shot.h"

namespace {

class CountingSink : public segdwriter::ByteSink {
  public:
    void write(std::span<const uint8_t> bytes) override {
        total += bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    uint64_t total = 0;
};

void Run(benchmark::State& state, const segdwriter::RecordPlan& plan) {
    uint64_t bytes = 0;
    for (auto _ : state) {
        CountingSink sink;
        segdwriter::WriteRecord(plan, sink);
        bytes += sink.total;
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

void BM_ComposeConstant(benchmark::State& state) {
    segdwriter::RecordPlan plan = segdwriter::SercelPlan(240, 5001, 3);
    plan.formatCode = static_cast<uint16_t>(state.range(0));
    plan.samples = [](int t, std::span<float> out) { std::fill(out.begin(), out.end(), float(t)); };
    Run(state, plan);
}
BENCHMARK(BM_ComposeConstant)
    ->Arg(segdwriter::kFormatFloat)
    ->Arg(segdwriter::kFormatInt24)
    ->Unit(benchmark::kMillisecond);

void BM_ComposeShot(benchmark::State& state) { Run(state, segdwriter::DemoShotPlan()); }
BENCHMARK(BM_ComposeShot)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
