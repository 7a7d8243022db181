// Tone generation, zero fill and the polar conversions.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kelvo.h"

namespace {

// rfreq 0.25 advances a quarter turn per sample, so phase 0 and magnitude 1 give 1, i, -1, -i. The
// second call of four repeats them, which shows that the state carries the recurrence across
// calls.
TEST(Tone, QuarterFrequencyCyclesThroughTheAxesAndContinues) {
    VlkToneState s;
    vlkcToneInit(0.25f, 0.0f, 1.0f, &s);
    EXPECT_STREQ(s.tag, "BDT");
    const float want[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    for (int call = 0; call < 2; ++call) {
        VlkComplex out[4];
        vlkcbTone(&s, out, 4);
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(out[k].re, want[k][0], 1e-6) << call << " " << k;
            EXPECT_NEAR(out[k].im, want[k][1], 1e-6) << call << " " << k;
        }
    }
}

// Splitting 5000 samples into calls of 3000 and 2000 must match one continuous tone. Drift after
// 5000 recurrence steps is held to 1e-4 at magnitude 3.
TEST(Tone, LongToneKeepsMagnitudeAndPhase) {
    VlkToneState s;
    const float f = 0.0123f, phase = 1.1f, mag = 3.0f;
    vlkcToneInit(f, phase, mag, &s);
    std::vector<VlkComplex> out(5000);
    vlkcbTone(&s, out.data(), 3000);
    vlkcbTone(&s, out.data() + 3000, 2000);
    for (int k = 0; k < 5000; k += 97) {
        double a = 2 * M_PI * double(f) * k + phase;
        ASSERT_NEAR(out[k].re, mag * std::cos(a), 1e-4) << k;
        ASSERT_NEAR(out[k].im, mag * std::sin(a), 1e-4) << k;
    }
}

// Only the first n values are zeroed, and v[2] keeps its 5.
TEST(Zero, FillsComplexValues) {
    VlkComplex v[3] = {{1, 2}, {3, 4}, {5, 6}};
    vlkcbZero(v, 2);
    EXPECT_EQ(v[0].re, 0);
    EXPECT_EQ(v[1].im, 0);
    EXPECT_EQ(v[2].re, 5);
}

// The negative real axis has phase π as a float, zero gives magnitude 0 and phase 0, and (-1, -1)
// lies at -3π/4. The conversion back must restore each point within 1e-6.
TEST(Polar, RealAxisAndGeneralPoints) {
    float re[] = {-2, 0, 3, 0, 1, -1, -0.5f}, im[] = {0, 0, 0, 2, 1, -1, -0.0f};
    float mag[7], ph[7];
    vlksbrCartToPolar(re, im, mag, ph, 7);
    EXPECT_EQ(mag[0], 2);
    EXPECT_EQ(ph[0], 3.1415927f);
    EXPECT_EQ(mag[1], 0);
    EXPECT_EQ(ph[1], 0);
    EXPECT_EQ(mag[2], 3);
    EXPECT_EQ(ph[2], 0);
    EXPECT_FLOAT_EQ(mag[3], 2);
    EXPECT_FLOAT_EQ(ph[3], static_cast<float>(M_PI / 2));
    EXPECT_FLOAT_EQ(mag[4], std::sqrt(2.0f));
    EXPECT_FLOAT_EQ(ph[5], static_cast<float>(-3 * M_PI / 4));
    EXPECT_EQ(ph[6], 3.1415927f);  // a negative zero is still exactly zero

    float backRe[7], backIm[7];
    vlksbrPolarToCart(mag, ph, backRe, backIm, 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_NEAR(backRe[i], re[i], 1e-6) << i;
        EXPECT_NEAR(backIm[i], im[i], 1e-6) << i;
    }
}

}  // namespace
