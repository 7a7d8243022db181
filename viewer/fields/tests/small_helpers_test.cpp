/*
 * Tests small helpers declared in varnel.h against fixed cases: splitting a folder from a path,
 * picking a step for a range, hue/luminance/saturation to a packed colour, padding a text buffer
 * and a file's length.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "varnel.h"

TEST(SmallHelpers, PathFrom) {
    char out[64];
    EXPECT_EQ(PATHFROM("/data/shots/1001.segd", out, sizeof out), 12);
    EXPECT_STREQ(out, "/data/shots/");
    PATHFROM("C:\\data\\x.sgd", out, sizeof out);
    EXPECT_STREQ(out, "C:\\data\\");
    EXPECT_EQ(PATHFROM("x.sgd", out, sizeof out), 0);
    EXPECT_STREQ(out, "");
}

TEST(SmallHelpers, ChooseStepPicksTheCountNearestTen) {
    struct Case {
        float a, b, step;
    } cases[] = {{0, 100, 10}, {0, 0.3f, 0.05f}, {0, 5000, 500}, {0, 0, 0.01f}, {100, 0, 10000}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(CHOOSESTEP(&c.a, &c.b), c.step) << c.b;
}

TEST(SmallHelpers, HlsToRgb) {
    struct Case {
        int32_t h, l, s, rgb;
    } cases[] = {
        {0, 120, 0, 0x808080},      // grey of the luminance
        {0, 120, 240, 0x0000FF},    // red
        {80, 120, 240, 0x00FF00},   // green
        {160, 120, 240, 0xFF0000},  // blue
        {0, 240, 240, 0xFFFFFF},   {0, 0, 240, 0},
    };
    // h, l and s run 0..240 here, and the result holds blue in the high byte, so red is 0x0000FF.
    for (const auto& c : cases) EXPECT_EQ(HLSTORGB(&c.h, &c.l, &c.s), c.rgb) << c.h << "," << c.l;
}

TEST(SmallHelpers, PadOutTrimsThenCutsOrPads) {
    char text[16] = "  ab  ";
    int32_t w = 4;
    // Blanks are trimmed first, then the text is padded or cut to w, and the new length is
    // returned.
    EXPECT_EQ(PADOUT(text, sizeof text, &w), 4);
    EXPECT_STREQ(text, "ab  ");
    w = 1;
    PADOUT(text, sizeof text, &w);
    EXPECT_STREQ(text, "a");
    w = 40;  // wider than the buffer: cut to what fits
    // A width past the 16-byte buffer is cut to 15, which leaves room for the terminator.
    EXPECT_EQ(PADOUT(text, sizeof text, &w), 15);
}

TEST(SmallHelpers, FileLen) {
    EXPECT_EQ(FILELEN("/nonexistent/file"), -1);
    const std::string path = testing::TempDir() + "filelen.bin";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    std::fputs("0123456789", f);
    std::fclose(f);
    EXPECT_EQ(FILELEN(path.c_str()), 10);
    std::remove(path.c_str());
}
