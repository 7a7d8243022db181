// Sample converter throughput next to memcpy of the same bytes, for one trace (5001
// samples, in cache) and for 4M samples (16 MB, out of cache, so memory-bound). Compare the
// bytes/s of a converter with BM_Memcpy of the same size in the same run.
#include <benchmark/benchmark.h>

#include <bit>
#include <cstring>
#include <vector>

#include "segd/sample_convert.h"
#include "varnel.h"

namespace {

// Builds n samples as IEEE singles stored big-endian, 4 bytes each. The values cycle through i %
// 977 minus 488.5, so they run from -488.5 to 487.5 in steps of 1, and every one of them has a
// fractional half.
std::vector<std::uint8_t> BigSingles(std::size_t n) {
    std::vector<std::uint8_t> b(4 * n);
    for (std::size_t i = 0; i < n; ++i) {
        const auto v = std::bit_cast<std::uint32_t>(static_cast<float>(i % 977) - 488.5f);
        // k = 0 shifts by 24 and stores the most significant byte first; k = 3 shifts by 0 and
        // stores the least significant byte last.
        for (int k = 0; k < 4; ++k) b[4 * i + k] = static_cast<std::uint8_t>(v >> (24 - 8 * k));
    }
    return b;
}

void SetCounters(benchmark::State& state, std::size_t n) {
    // Counts 4 bytes per sample per iteration, whatever the input width. For example, 1000
    // iterations of 5001 samples report 20,004,000 bytes, so every benchmark here is comparable
    // with BM_Memcpy.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * 4 * n));
}

void BM_Memcpy(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    const auto src = BigSingles(n);
    std::vector<float> dst(n);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), 4 * n);
        // Makes the stores into dst observable, so the compiler cannot drop the copy or hoist it
        // out of the timing loop.
        benchmark::ClobberMemory();
    }
    SetCounters(state, n);
}

// The plain loop the converters replace: one sample at a time.
void BM_ScalarFixedReference(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    const auto src = BigSingles(n);
    std::vector<float> dst(n);
    float factor = 0.5f;
    // Hides the value of factor from the compiler, so the division below is not folded into a
    // multiply by a known constant.
    benchmark::DoNotOptimize(factor);
    for (auto _ : state) {
        for (std::size_t i = 0; i < n; ++i) {
            std::uint32_t v;
            // The memcpy reads 4 possibly unaligned bytes. The byte swap then turns the big-endian
            // word into host order, which assumes a little-endian host.
            std::memcpy(&v, src.data() + 4 * i, 4);
            dst[i] = std::bit_cast<float>(__builtin_bswap32(v)) / factor;
        }
        benchmark::ClobberMemory();
    }
    SetCounters(state, n);
}

template <typename F>
void Converter(benchmark::State& state, F convert) {
    const auto n = static_cast<std::size_t>(state.range(0));
    const auto src = BigSingles(n);
    std::vector<float> dst(n);
    // The converters take the count through a pointer as an int32. kLarge, 4,194,304, fits in that
    // type.
    const auto count = static_cast<std::int32_t>(n);
    for (auto _ : state) {
        convert(src.data(), &count, dst.data());
        benchmark::ClobberMemory();
    }
    SetCounters(state, n);
}

void BM_BigSingleFixed1(benchmark::State& state) {
    Converter(state, [](const std::uint8_t* s, const std::int32_t* n, float* d) {
        const float f = 1;
        ARRAYBIGSINGLETOLITTLEFIXED(s, n, d, &f);
    });
}
void BM_BigSingleFixedHalf(benchmark::State& state) {
    Converter(state, [](const std::uint8_t* s, const std::int32_t* n, float* d) {
        const float f = 0.5f;
        // The same converter as BM_BigSingleFixed1, with the factor 0.5 that the scalar reference
        // uses.
        ARRAYBIGSINGLETOLITTLEFIXED(s, n, d, &f);
    });
}
void BM_BigSingleNorm(benchmark::State& state) {
    Converter(state, [](const std::uint8_t* s, const std::int32_t* n, float* d) {
        float f = 1;
        ARRAYBIGSINGLETOLITTLENORM(s, n, d, &f);
    });
}
void BM_BigLongIntNorm(benchmark::State& state) {
    Converter(state, [](const std::uint8_t* s, const std::int32_t* n, float* d) {
        float f = 1;
        ARRAYBIGLONGINTTOLITTLESINGLENORM(s, n, d, &f);
    });
}
void BM_BigInt32(benchmark::State& state) {
    Converter(state, [](const std::uint8_t* s, const std::int32_t* n, float* d) {
        varnel::DecodeBigInt32(s, static_cast<std::size_t>(*n), d);
    });
}
// Reads 3 bytes per sample; bytes/s still counts 4 per sample, the float written.
void BM_BigInt24(benchmark::State& state) {
    Converter(state, [](const std::uint8_t* s, const std::int32_t* n, float* d) {
        varnel::DecodeBigInt24(s, static_cast<std::size_t>(*n), d);
    });
}
void BM_MaxArray(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    std::vector<float> a(n);
    for (std::size_t i = 0; i < n; ++i) a[i] = static_cast<float>(i % 977) - 488.5f;
    // DoNotOptimize keeps the result alive so the call is not removed. The count passed is
    // state.range(0) itself, and each float read is counted as 4 bytes.
    for (auto _ : state) benchmark::DoNotOptimize(varnel::MAXARRAY(a.data(), state.range(0)));
    SetCounters(state, n);
}

// One trace that stays in cache. kLarge is 4 << 20 = 4,194,304 samples, which makes 16,777,216
// input bytes.
constexpr int kTrace = 5001;
constexpr int kLarge = 4 << 20;

}  // namespace

// Every benchmark runs at both sizes, so each converter can be compared with memcpy at the same
// size.
BENCHMARK(BM_Memcpy)->Arg(kTrace)->Arg(kLarge);
BENCHMARK(BM_ScalarFixedReference)->Arg(kTrace)->Arg(kLarge);
BENCHMARK(BM_BigSingleFixed1)->Arg(kTrace)->Arg(kLarge);
BENCHMARK(BM_BigSingleFixedHalf)->Arg(kTrace)->Arg(kLarge);
BENCHMARK(BM_BigSingleNorm)->Arg(kTrace)->Arg(kLarge);
BENCHMARK(BM_BigLongIntNorm)->Arg(kTrace)->Arg(kLarge);
BENCHMARK(BM_BigInt32)->Arg(kTrace)->Arg(kLarge);
BENCHMARK(BM_BigInt24)->Arg(kTrace)->Arg(kLarge);
BENCHMARK(BM_MaxArray)->Arg(kTrace)->Arg(kLarge);
BENCHMARK_MAIN();
