// The trace DSP routines on a 4 s trace at 1 ms (4001 samples), the size of a typical
// field record's traces.
#include <benchmark/benchmark.h>
#include <morvath.h>

#include <cmath>
#include <vector>

namespace {

// The last sample index: each trace holds kN + 1 = 4001 samples, from 0 to 4 s at kDt.
constexpr int32_t kN = 4000;
constexpr float kDt = 0.001f;

// A linear chirp whose phase 10t + 8.75t² gives a frequency of 10 + 17.5t Hz: 10 Hz at the start
// and 80 Hz at 4 s; samples before `delay` are zero.
std::vector<float> Sweep(double delay) {
    std::vector<float> v(kN + 1);
    for (int i = 0; i <= kN; ++i) {
        const double t = i * kDt - delay;
        v[i] = t < 0 ? 0.0f : static_cast<float>(std::sin(2 * M_PI * (10 * t + 8.75 * t * t)));
    }
    return v;
}

void BM_Ffti(benchmark::State& state) {
    const std::vector<float> trace = Sweep(0);
    std::vector<float> phase(4097), amplitude(4097);
    int32_t n = kN;
    for (auto _ : state) {
        float scale = 1;
        benchmark::DoNotOptimize(
            FFTI(trace.data(), phase.data(), amplitude.data(), &n, &scale, "BH"));
    }
}
BENCHMARK(BM_Ffti);

void BM_FilterTrace(benchmark::State& state) {
    const std::vector<float> input = Sweep(0);
    std::vector<float> trace;
    int32_t n = kN, low = 10, high = 60;
    float dt = kDt, notch = 50, width = 4;
    for (auto _ : state) {
        // Restores the unfiltered sweep each pass, since the trace is handed over to be changed in
        // place and would otherwise be filtered again and again.
        trace = input;
        float scale = 1;
        FILTERTRACE(trace.data(), &n, &dt, &scale, &low, &high, &notch, &width);
        benchmark::DoNotOptimize(trace.data());
    }
}
BENCHMARK(BM_FilterTrace);

void BM_Hilbert(benchmark::State& state) {
    const std::vector<float> trace = Sweep(0);
    std::vector<float> result(kN + 1);
    int32_t n = kN, direction = 0;
    for (auto _ : state) {
        DOHILBERT(trace.data(), result.data(), &n, &direction);
        benchmark::DoNotOptimize(result.data());
    }
}
BENCHMARK(BM_Hilbert);

// Cross-correlation over all 2n+1 lags; the kernel picks direct or FFT summation.
void BM_Xcorr(benchmark::State& state) {
    const auto n = static_cast<int32_t>(state.range(0));
    // The second trace is the same sweep delayed by 0.5 ms, half a sample interval at 1 ms.
    const std::vector<float> a = Sweep(0), b = Sweep(0.0005);
    // Room for all 2n+1 lags plus one: 1002 floats for n = 500 and 8002 for n = 4000.
    std::vector<float> out(2 * n + 2);
    int32_t on = 1;
    float aScale = 1, bScale = 1;
    for (auto _ : state) {
        XCORR(a.data(), b.data(), &n, out.data(), &on, &on, &bScale, &aScale);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_Xcorr)->Arg(500)->Arg(kN);

// 80 windows of 50 ms, one 1024-point transform per window and trace.
void BM_CompareTwoTraces(benchmark::State& state) {
    const std::vector<float> a = Sweep(0), b = Sweep(0.0005);
    std::vector<float> phase(81), freqA(81), harmA(81), freqB(81), harmB(81);
    COMPARERESULT result;
    for (auto _ : state) {
        // kN samples at kDt span 4 s, exactly the 80 windows of 50 ms.
        benchmark::DoNotOptimize(COMPARE2TRACES(a.data(), b.data(), kN, kDt, 0, 0, phase.data(),
                                                freqA.data(), harmA.data(), freqB.data(),
                                                harmB.data(), &result));
    }
}
BENCHMARK(BM_CompareTwoTraces);

}  // namespace

BENCHMARK_MAIN();
