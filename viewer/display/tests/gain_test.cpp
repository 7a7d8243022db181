/*
 * Tests the gain curve builder and the gain commands on a recording rig. It checks curve values at
 * given sample times, 6 dB steps, how the gain box text is read, and how switching between fixed
 * gain and AGC swaps the shown gain with the one held in the settings.
 */
#include "display/gain.h"

#include <gtest/gtest.h>

#include <cmath>

#include "recording_canvas.h"

namespace varnel {
namespace {

using testing::DisplayRig;
using testing::FlatRecord;

TEST(GainCurve, FollowsTheRecoveryEquation) {
    std::vector<float> curve;
    BuildGainCurve(1000, 2.0f, 1, 2, 20, curve);
    ASSERT_EQ(curve.size(), 1000u);
    EXPECT_NEAR(curve[500], 11.22f, 0.01f);                               // t = 1 s: 10^(21/20)
    // Index 250 at 2 ms is 0.5 s, so the exponent falls to 20.5/20 and the curve is scaled by t
    // squared, 0.25.
    EXPECT_NEAR(curve[250], std::pow(10.0f, 20.5f / 20) * 0.25f, 1e-4f);  // times t^B
    EXPECT_EQ(curve[0], 0.0f);

    BuildGainCurve(1000, 2.0f, 1, 0, 20, curve);  // B = 0: no power of time
    EXPECT_EQ(curve[0], std::pow(10.0f, 1.0f));   // finite, not 0 * log(0)
    EXPECT_NEAR(curve[750], std::pow(10.0f, 21.5f / 20), 1e-4f);
}

TEST(GainCommands, StepsSetAndModeSwitching) {
    DisplayRig rig(FlatRecord(30, 200, 2));
    SetGainModeFlags(rig.Settings, kFixedGain);  // the defaults start in Normalised Peak
    DisplayContext ctx = rig.Context();
    DisplayControls& c = rig.Controls;
    c.Gain = "0";
    ASSERT_EQ(REDRAWWINDOW(ctx, c), RedrawStatus::Drawn);
    // From 0 dB, two steps down reach -12, so each step is 6 dB; 10^(-12/20) is about 0.251
    // linear.
    GainDown(ctx, c);
    GainDown(ctx, c);
    EXPECT_EQ(c.Gain, "-12");
    EXPECT_FLOAT_EQ(rig.Page.GainDb, -12);
    EXPECT_NEAR(rig.Page.GainLinear, 0.251f, 0.001f);
    GainUp(ctx, c);
    EXPECT_EQ(c.Gain, "-6");

    c.Gain = "7.5abc";
    // Digits are read up to the first character that is not part of a number, and the box is
    // rewritten with what was read.
    GainSet(ctx, c);
    EXPECT_EQ(c.Gain, "7.5");
    c.Gain = "loud";  // not a number: 0 dB
    GainSet(ctx, c);
    EXPECT_EQ(c.Gain, "0");

    // Fixed gain showing 30 -> AGC: 30 is remembered, the AGC gain shown; and back.
    c.Gain = "30";
    // Leaving fixed gain stores the shown 30 in FixedGainDb and shows the AGC gain held in the
    // rig's default settings, 12.
    SelectGainMode(ctx, c, kAgc);
    EXPECT_FLOAT_EQ(rig.Settings.FixedGainDb, 30);
    EXPECT_EQ(c.Gain, "12");
    EXPECT_EQ(rig.Settings.AgcOn, 1);
    EXPECT_EQ(rig.Settings.FixedGainOn, 0);
    EXPECT_EQ(rig.Page.SampleGainMode, kAgc);
    // Selecting AGC builds one curve value per sample, 200 here.
    EXPECT_EQ(rig.Page.GainCurve.size(), 200u);
    c.Gain = "18";
    // Going back stores the shown 18 as the AGC gain, restores 30, and clears SampleGainMode to 0.
    SelectGainMode(ctx, c, kFixedGain);
    EXPECT_EQ(c.Gain, "30");
    EXPECT_FLOAT_EQ(rig.Settings.AgcGainDb, 18);
    EXPECT_EQ(rig.Page.SampleGainMode, 0);
    EXPECT_EQ(rig.Page.GainMode, kFixedGain);
}

}  // namespace
}  // namespace varnel
