#include <gtest/gtest.h>
#include <morvath.h>

#include <cmath>
#include <vector>

#include "reference_dft.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The Hilbert transform by direct transform over m points: each line times -i (+i for
// direction 1), the zero-frequency and Nyquist lines removed.
std::vector<double> DirectHilbert(const std::vector<float>& trace, int64_t m, int32_t direction) {
    std::vector<morvath_test::Line> lines = morvath_test::Dft(morvath_test::ToDouble(trace), m);
    const morvath_test::Line factor =
        direction == 1 ? morvath_test::Line(0, 1) : morvath_test::Line(0, -1);
    for (auto& l : lines) l *= factor;
    lines.front() = lines.back() = 0;
    return morvath_test::InverseDft(lines, m);
}

TEST(DoHilbert, WholePeriodCosineBecomesSineBothDirections) {
    // 256 samples (n = 255, m = 256): 8 whole periods plus a constant, which the transform
    // removes.
    const int32_t n = 255;
    for (int32_t direction : {0, 1, 7}) {
        std::vector<float> trace(n + 1), result(n + 1, 99.0f);
        for (int i = 0; i <= n; ++i) trace[i] = 3.0f + std::cos(2 * kPi * 8 * i / 256);
        EXPECT_EQ(DOHILBERT(trace.data(), result.data(), &n, &direction), 0);
        const double sign = direction == 1 ? -1 : 1;
        for (int i = 0; i <= n; ++i) {
            ASSERT_NEAR(result[i], sign * std::sin(2 * kPi * 8 * i / 256), 1e-5)
                << "direction=" << direction << " i=" << i;
        }
    }
}

TEST(DoHilbert, EverySampleUpToNAgainstADirectTransform) {
    // n = 256 and n = 1024 (0 ... 2048 ms at 2 ms) hold one sample past a power of two:
    // m = 512 and 2048, and sample n takes part like any other.
    std::vector<float> cosine(257), spike(1025, 0.0f);
    for (int i = 0; i <= 256; ++i) cosine[i] = 3.0f + std::cos(2 * kPi * 8 * i / 256);
    spike[1024] = 1.0f;
    const struct {
        const std::vector<float>* trace;
        int64_t m;
    } cases[] = {{&cosine, 512}, {&spike, 2048}};
    for (const auto& c : cases) {
        int32_t n = static_cast<int32_t>(c.trace->size()) - 1;
        for (int32_t direction : {0, 1}) {
            std::vector<float> result(n + 1, 99.0f);
            DOHILBERT(c.trace->data(), result.data(), &n, &direction);
            const std::vector<double> expected = DirectHilbert(*c.trace, c.m, direction);
            for (int i = 0; i <= n; ++i) {
                ASSERT_NEAR(result[i], expected[i], 1e-5) << "n=" << n << " i=" << i;
            }
        }
    }
    // The spike's transform is not all zero: 2/(pi k) at k samples after it for odd k, so
    // -2/pi just before it.
    int32_t n = 1024, direction = 0;
    std::vector<float> result(1025);
    DOHILBERT(spike.data(), result.data(), &n, &direction);
    EXPECT_NEAR(result[1023], -2 / kPi, 1e-3);
}

TEST(DoHilbert, SingleSampleAndNegativeCount) {
    int32_t n = 0, direction = 0;
    float trace[1] = {4}, result[1] = {9};
    EXPECT_EQ(DOHILBERT(trace, result, &n, &direction), 0);
    EXPECT_EQ(result[0], 0.0f);  // only a zero-frequency line, which is removed
    n = -3;
    result[0] = 9;
    EXPECT_EQ(DOHILBERT(trace, result, &n, &direction), 0);
    EXPECT_EQ(result[0], 9.0f);
}

}  // namespace
