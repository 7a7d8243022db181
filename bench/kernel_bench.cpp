// The kernel's transforms next to FFTW3f and KissFFT for N = 2^4 ... 2^20:
//   RealRoundTrip: real forward to the packed spectrum and back (vlksRealFft, vlksCcsFft);
//   Complex: one forward complex transform in place (vlkcFft);
//   ComplexInverse: one inverse complex transform in place, scaled by 1/N.
// Compare the medians of one run: --benchmark_repetitions=5
// --benchmark_report_aggregates_only=true --benchmark_enable_random_interleaving=true
// (bench/kernel_ratios.py prints the ratios; interleaving spreads the shared machine's
// load changes over all contenders).
#include <benchmark/benchmark.h>
#include <fftw3.h>
#include <kiss_fft.h>
#include <kiss_fftr.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "kelvo.h"

namespace {

// A slow sine plus a small ramp that repeats every 17 samples stays within about ±1.02, so every
// library transforms the same bounded, repeatable input.
std::vector<float> Signal(std::size_t n) {
    std::vector<float> x(n);
    for (std::size_t i = 0; i < n; ++i) x[i] = std::sin(0.01f * i) + 0.001f * float(i % 17);
    return x;
}

// Exact only for powers of two, which is all Sizes registers: 16 gives 4 and 2^20 gives 20.
int Order(std::size_t n) { return static_cast<int>(std::log2(double(n))); }

void KelvoRealRoundTrip(benchmark::State& state) {
    const std::size_t n = state.range(0);
    const int order = Order(n);
    // Two floats beyond n give room for the n/2+1 complex bins the forward transform leaves in
    // place before the inverse reads them back.
    std::vector<float> x = Signal(n + 2);
    // Building the tables once with no data keeps their setup out of the timed loop for both
    // directions.
    vlksRealFft(nullptr, order, VLK_INIT_ONLY);
    vlksCcsFft(nullptr, order, VLK_INIT_ONLY);
    for (auto _ : state) {
        // Each pass transforms the previous pass's output; because the inverse scales by 1/N, the
        // data returns to its starting size and does not grow or shrink across iterations.
        vlksRealFft(x.data(), order, VLK_FORWARD);
        vlksCcsFft(x.data(), order, VLK_INVERSE);
        benchmark::DoNotOptimize(x.data());
    }
}

void FftwRealRoundTrip(benchmark::State& state) {
    // Out of place, FFTW's quickest arrangement for real data.
    const std::size_t n = state.range(0);
    float* x = fftwf_alloc_real(n);
    fftwf_complex* c = fftwf_alloc_complex(n / 2 + 1);
    fftwf_plan fwd = fftwf_plan_dft_r2c_1d(int(n), x, c, FFTW_MEASURE);
    fftwf_plan inv = fftwf_plan_dft_c2r_1d(int(n), c, x, FFTW_MEASURE);
    // FFTW_MEASURE planning overwrites the arrays it plans on, so the signal is copied in only
    // after both plans are made.
    auto s = Signal(n);
    std::memcpy(x, s.data(), n * sizeof(float));
    const float scale = 1.0f / float(n);
    for (auto _ : state) {
        fftwf_execute(fwd);
        // The inverse overwrites the spectrum in c, which is harmless here because the forward
        // transform refills it on the next pass.
        fftwf_execute(inv);
        // The kernel's inverse includes the 1/N scaling; so does this round trip.
        for (std::size_t i = 0; i < n; ++i) x[i] *= scale;
        benchmark::DoNotOptimize(x);
    }
    fftwf_destroy_plan(fwd);
    fftwf_destroy_plan(inv);
    fftwf_free(x);
    fftwf_free(c);
}

void KissRealRoundTrip(benchmark::State& state) {
    const std::size_t n = state.range(0);
    // The second argument picks the direction (0 forward, 1 inverse); with no memory supplied
    // KissFFT allocates the state, which kiss_fft_free releases at the end.
    kiss_fftr_cfg fwd = kiss_fftr_alloc(int(n), 0, nullptr, nullptr);
    kiss_fftr_cfg inv = kiss_fftr_alloc(int(n), 1, nullptr, nullptr);
    std::vector<float> x = Signal(n);
    // Holds the n/2+1 spectrum bins passed from the forward call to the inverse.
    std::vector<kiss_fft_cpx> plan(n / 2 + 1);
    const float scale = 1.0f / float(n);
    for (auto _ : state) {
        kiss_fftr(fwd, x.data(), plan.data());
        kiss_fftri(inv, plan.data(), x.data());
        // KissFFT's inverse is unscaled like FFTW's, so the 1/N step keeps the round trip equal in
        // work and in result to the kernel's.
        for (std::size_t i = 0; i < n; ++i) x[i] *= scale;
        benchmark::DoNotOptimize(x.data());
    }
    kiss_fft_free(fwd);
    kiss_fft_free(inv);
}

// The kernel's complex transform in one direction, in place, tables made beforehand.
void KelvoComplexIn(benchmark::State& state, int direction) {
    const std::size_t n = state.range(0);
    const int order = Order(n);
    // 2n floats fill the n complex values as interleaved real and imaginary pairs.
    std::vector<float> s = Signal(2 * n);
    std::vector<VlkComplex> x(n);
    std::memcpy(x.data(), s.data(), 2 * n * sizeof(float));
    vlkcFft(nullptr, order, VLK_INIT_ONLY);
    for (auto _ : state) {
        vlkcFft(x.data(), order, direction);
        benchmark::DoNotOptimize(x.data());
    }
}

void KelvoComplex(benchmark::State& state) { KelvoComplexIn(state, VLK_FORWARD); }

void FftwComplex(benchmark::State& state) {
    const std::size_t n = state.range(0);
    fftwf_complex* x = fftwf_alloc_complex(n);
    // The same array is input and output, so FFTW plans an in-place transform to match the
    // kernel's.
    fftwf_plan p = fftwf_plan_dft_1d(int(n), x, x, FFTW_FORWARD, FFTW_MEASURE);
    std::vector<float> s = Signal(2 * n);
    // Copied after planning, since FFTW_MEASURE may scribble over x while it times candidate
    // plans.
    std::memcpy(x, s.data(), 2 * n * sizeof(float));
    for (auto _ : state) {
        fftwf_execute(p);
        benchmark::DoNotOptimize(x);
    }
    fftwf_destroy_plan(p);
    fftwf_free(x);
}

void KelvoComplexInverse(benchmark::State& state) { KelvoComplexIn(state, VLK_INVERSE); }

void FftwComplexInverse(benchmark::State& state) {
    const std::size_t n = state.range(0);
    fftwf_complex* x = fftwf_alloc_complex(n);
    fftwf_plan p = fftwf_plan_dft_1d(int(n), x, x, FFTW_BACKWARD, FFTW_MEASURE);
    std::vector<float> s = Signal(2 * n);
    std::memcpy(x, s.data(), 2 * n * sizeof(float));
    // Viewed as 2n floats so that one loop scales both real and imaginary parts.
    auto* v = reinterpret_cast<float*>(x);
    const float scale = 1.0f / float(n);
    for (auto _ : state) {
        fftwf_execute(p);
        // The kernel's inverse includes the 1/N scaling.
        for (std::size_t i = 0; i < 2 * n; ++i) v[i] *= scale;
        benchmark::DoNotOptimize(x);
    }
    fftwf_destroy_plan(p);
    fftwf_free(x);
}

void KissComplexInverse(benchmark::State& state) {
    const std::size_t n = state.range(0);
    kiss_fft_cfg cfg = kiss_fft_alloc(int(n), 1, nullptr, nullptr);
    std::vector<float> s = Signal(2 * n);
    std::vector<kiss_fft_cpx> in(n), out(n);
    std::memcpy(in.data(), s.data(), 2 * n * sizeof(float));
    const float scale = 1.0f / float(n);
    for (auto _ : state) {
        // Out of place: the input is never changed, so every pass transforms the same data.
        kiss_fft(cfg, in.data(), out.data());
        for (auto& c : out) c.r *= scale, c.i *= scale;
        benchmark::DoNotOptimize(out.data());
    }
    kiss_fft_free(cfg);
}

void KissComplex(benchmark::State& state) {
    const std::size_t n = state.range(0);
    kiss_fft_cfg cfg = kiss_fft_alloc(int(n), 0, nullptr, nullptr);
    std::vector<float> s = Signal(2 * n);
    std::vector<kiss_fft_cpx> in(n), out(n);
    std::memcpy(in.data(), s.data(), 2 * n * sizeof(float));
    for (auto _ : state) {
        kiss_fft(cfg, in.data(), out.data());
        benchmark::DoNotOptimize(out.data());
    }
    kiss_fft_free(cfg);
}

// Doubling from 2^4 to 2^20 registers 17 sizes, each a power of two as Order requires.
void Sizes(benchmark::internal::Benchmark* b) { b->RangeMultiplier(2)->Range(1 << 4, 1 << 20); }

}  // namespace

BENCHMARK(KelvoRealRoundTrip)->Apply(Sizes);
BENCHMARK(FftwRealRoundTrip)->Apply(Sizes);
BENCHMARK(KissRealRoundTrip)->Apply(Sizes);
BENCHMARK(KelvoComplex)->Apply(Sizes);
BENCHMARK(FftwComplex)->Apply(Sizes);
BENCHMARK(KissComplex)->Apply(Sizes);
BENCHMARK(KelvoComplexInverse)->Apply(Sizes);
BENCHMARK(FftwComplexInverse)->Apply(Sizes);
BENCHMARK(KissComplexInverse)->Apply(Sizes);

BENCHMARK_MAIN();
