// Every float transform, both directions, orders 0 ... 16, against a direct DFT in double
// precision; once with the generic passes and once with the vector passes when present.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <new>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "fft_engine.h"
#include "kelvo.h"
#include "reference.h"

using kelvo_test::BinsToCheck;
using kelvo_test::Cd;
using kelvo_test::DirectDft;

namespace {

constexpr int kMaxOrder = 16;

std::vector<const kelvo::PassKernels*> KernelSets() {
    std::vector<const kelvo::PassKernels*> sets = {&kelvo::GenericKernels()};
    if (kelvo::Avx2Kernels() != nullptr) sets.push_back(kelvo::Avx2Kernels());
    if (kelvo::Avx512Kernels() != nullptr) sets.push_back(kelvo::Avx512Kernels());
    return sets;
}

// Parameters: the pass set, and how many floats past a 64-byte boundary the data start.
class FftAccuracy : public ::testing::TestWithParam<std::tuple<int, std::size_t>> {
  protected:
    void SetUp() override {
        auto sets = KernelSets();
        const int set = std::get<0>(GetParam());
        if (set >= static_cast<int>(sets.size())) GTEST_SKIP() << "no vector passes here";
        kelvo::UseKernels(*sets[set]);
    }
    static std::size_t Shift() { return std::get<1>(GetParam()); }
    void TearDown() override { kelvo::UseKernels(*KernelSets().back()); }
};

// Largest error over the checked bins relative to the largest reference magnitude.
struct ErrorMeter {
    double worst = 0, peak = 0;
    void Add(Cd got, Cd want) {
        worst = std::max(worst, std::abs(got - want));
        peak = std::max(peak, std::abs(want));
    }
    double Relative() const { return peak > 0 ? worst / peak : worst; }
};

// count random floats that start shift floats past a 64-byte boundary: the wide passes
// take their data on such boundaries, and short transforms of data off them move it aside.
class Samples {
  public:
    Samples(std::size_t count, unsigned seed, std::size_t shift)
        : store_(static_cast<float*>(
              ::operator new ((count + shift) * sizeof(float), std::align_val_t{64}))),
          at_(store_ + shift),
          count_(count) {
        std::mt19937 gen(seed);
        std::uniform_real_distribution<float> d(-1.0f, 1.0f);
        for (std::size_t i = 0; i < count; ++i) at_[i] = d(gen);
    }
    ~Samples() { ::operator delete (store_, std::align_val_t{64}); }
    Samples(const Samples&) = delete;
    Samples& operator=(const Samples&) = delete;
    float* data() { return at_; }
    float* begin() { return at_; }
    float* end() { return at_ + count_; }
    float& operator[](std::size_t i) { return at_[i]; }

  private:
    float* store_;
    float* at_;
    std::size_t count_;
};

// Error bound: about half a float rounding step per pass, growing with log N; at order 16
// it is 1e-6, well inside the 1e-5 the kernel's callers can tolerate.
double Bound(int order) { return 6e-8 * (order + 1); }

TEST_P(FftAccuracy, EveryEntryPointAndDirectionMatchesDirectDft) {
    for (int order = 0; order <= kMaxOrder; ++order) {
        const std::size_t n = std::size_t{1} << order;
        DirectDft dft(n);
        const auto bins = BinsToCheck(n);
        const double invN = 1.0 / static_cast<double>(n);

        // Complex transform, both directions.
        for (int flags : {VLK_FORWARD, VLK_INVERSE}) {
            Samples data(2 * n, 11 + order, Shift());
            std::vector<Cd> in(n);
            for (std::size_t i = 0; i < n; ++i) in[i] = Cd(data[2 * i], data[2 * i + 1]);
            vlkcFft(reinterpret_cast<VlkComplex*>(data.data()), order, flags);
            ErrorMeter m;
            int sign = flags == VLK_FORWARD ? -1 : 1;
            double f = flags == VLK_INVERSE ? invN : 1.0;
            for (auto k : bins) m.Add(Cd(data[2 * k], data[2 * k + 1]), dft.Bin(in, k, sign) * f);
            EXPECT_LT(m.Relative(), Bound(order))
                << "vlkcFft flags " << flags << " order " << order;
        }

        // Real input to packed spectrum, both directions.
        for (int flags : {VLK_FORWARD, VLK_INVERSE}) {
            Samples data(n + 2, 23 + order, Shift());
            std::vector<Cd> in(n);
            for (std::size_t i = 0; i < n; ++i) in[i] = data[i];
            vlksRealFft(data.data(), order, flags);
            ErrorMeter m;
            int sign = flags == VLK_FORWARD ? -1 : 1;
            double f = flags == VLK_INVERSE ? invN : 1.0;
            for (auto k : bins) {
                if (k > n / 2) continue;
                m.Add(Cd(data[2 * k], data[2 * k + 1]), dft.Bin(in, k, sign) * f);
            }
            EXPECT_EQ(data[1], 0.0f);
            if (order > 0) {
                EXPECT_EQ(data[n + 1], 0.0f);
            }
            EXPECT_LT(m.Relative(), Bound(order))
                << "vlksRealFft flags " << flags << " order " << order;
        }

        // Packed spectrum to real output, both directions; floats 1 and N+1 hold junk
        // that must be ignored.
        for (int flags : {VLK_INVERSE, VLK_FORWARD}) {
            Samples data(n + 2, 37 + order, Shift());
            data[1] = 1e6f;
            data[n + 1] = -3e5f;
            std::vector<Cd> full(n);
            for (std::size_t k = 0; k <= n / 2; ++k) {
                Cd v(data[2 * k], (k == 0 || k == n / 2) ? 0.0 : data[2 * k + 1]);
                full[k] = v;
                if (k > 0 && k < n - k) full[n - k] = std::conj(v);
            }
            if (n == 1) full[0] = data[0];
            vlksCcsFft(data.data(), order, flags);
            ErrorMeter m;
            int sign = flags == VLK_FORWARD ? -1 : 1;
            double f = flags == VLK_INVERSE ? invN : 1.0;
            for (auto k : bins) m.Add(Cd(data[k], 0), dft.Bin(full, k, sign).real() * f);
            EXPECT_LT(m.Relative(), Bound(order))
                << "vlksCcsFft flags " << flags << " order " << order;
        }
    }
}

// Orders past kMaxOrder, whose transforms run blocked (fft_engine.h) with stages of unequal
// and of equal length: complex both ways and within a real transform, on a sample of bins
// since each direct bin costs N operations.
TEST_P(FftAccuracy, LongOrdersMatchDirectDft) {
    static_assert(kelvo::kBlockedFrom <= kMaxOrder + 1 && kelvo::kBlockedTo >= kMaxOrder + 2);
    for (int order : {kMaxOrder + 1, kMaxOrder + 2, kMaxOrder + 3}) {
        const std::size_t n = std::size_t{1} << order;
        DirectDft dft(n);
        std::vector<std::size_t> bins = {0, 1, 2, 3, n / 2 - 1, n / 2, n / 2 + 1, n - 1};
        for (std::size_t k = 0; k < 24; ++k) bins.push_back((k * 2654435761u) % n);
        for (int flags : {VLK_FORWARD, VLK_INVERSE}) {
            Samples data(2 * n, 51 + order, Shift());
            std::vector<Cd> in(n);
            for (std::size_t i = 0; i < n; ++i) in[i] = Cd(data[2 * i], data[2 * i + 1]);
            vlkcFft(reinterpret_cast<VlkComplex*>(data.data()), order, flags);
            ErrorMeter m;
            const int sign = flags == VLK_FORWARD ? -1 : 1;
            const double f = flags == VLK_INVERSE ? 1.0 / static_cast<double>(n) : 1.0;
            for (auto k : bins) m.Add(Cd(data[2 * k], data[2 * k + 1]), dft.Bin(in, k, sign) * f);
            EXPECT_LT(m.Relative(), Bound(order))
                << "vlkcFft flags " << flags << " order " << order;
        }
        const int real = order + 1;  // runs a complex transform of the order
        const std::size_t rn = std::size_t{1} << real;
        DirectDft rdft(rn);
        Samples data(rn + 2, 67 + real, Shift());
        std::vector<Cd> in(data.begin(), data.begin() + rn);
        vlksRealFft(data.data(), real, VLK_FORWARD);
        ErrorMeter m;
        for (auto k : bins) m.Add(Cd(data[2 * k], data[2 * k + 1]), rdft.Bin(in, k, -1));
        EXPECT_LT(m.Relative(), Bound(real)) << "vlksRealFft order " << real;
    }
}

std::string SetName(const ::testing::TestParamInfo<FftAccuracy::ParamType>& info) {
    static const char* const kNames[] = {"Generic", "Vector", "Avx512"};
    const std::size_t shift = std::get<1>(info.param);
    return kNames[std::get<0>(info.param)] +
           (shift == 0 ? std::string("Aligned") : "Off" + std::to_string(shift));
}

// Data on a 64-byte boundary and one complex value past it.
INSTANTIATE_TEST_SUITE_P(Passes, FftAccuracy,
                         ::testing::Combine(::testing::Values(0, 1, 2),
                                            ::testing::Values(std::size_t{0}, std::size_t{2})),
                         SetName);

}  // namespace
