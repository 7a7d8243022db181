#include <gtest/gtest.h>

#include "display/page_redraw.h"
#include "display/trace_draw.h"
#include "recording_canvas.h"

namespace varnel {
namespace {

using testing::DisplayRig;
using testing::FlatRecord;

DisplayRig HeaderRig(LoadedFile f, std::int32_t first, std::int32_t last) {
    DisplayRig rig(std::move(f));
    PageState& p = rig.Page;
    p.TracesPerInch = 8, p.SecondsPerInch = 1, p.ClipInches = 0.125f;
    p.PageFirstTrace = first, p.PageLastTrace = last;
    p.EndOrigin = {3, 0.5f};
    p.HeaderRect = {0, 0, 800, 48};
    return rig;
}

std::vector<std::string> AnnotatedChannels(const testing::RecordingCanvas& c) {
    std::vector<std::string> out;
    for (const auto& t : c.Texts)
        if (t.Colour == 0xFFFF0000 && t.Layout.Y == -0.15f && t.Text != "Channel")
            out.push_back(t.Text);
    return out;
}

TEST(DrawHeader, LabelsEveryTraceOnShortPagesAndEveryTenthOnLongOnes) {
    {
        DisplayRig rig = HeaderRig(FlatRecord(40, 100, 2), 3, 17);  // 14 apart: step 1
        rig.Page.TracesPerInch = 2;  // room for the four-digit points side by side
        DisplayContext ctx = rig.Context();
        DRAWHEADER(ctx);
        std::vector<std::string> expected;
        for (int t = 3; t < 17; ++t) expected.push_back(std::to_string(t));  // not the last
        EXPECT_EQ(AnnotatedChannels(rig.Surface), expected);
        // Each annotation sits on its trace's axis: one spacing per trace from the margin.
        const auto seven = rig.Surface.TextsEqual("7");
        ASSERT_EQ(seven.size(), 1u);
        EXPECT_FLOAT_EQ(seven[0]->Origin.X, 0.5f + 5 / 2.0f);
        EXPECT_EQ(rig.Surface.TextsEqual("1007").size(), 1u);  // point, 7 digits
    }
    {
        DisplayRig rig = HeaderRig(FlatRecord(40, 100, 2), 1, 31);
        DisplayContext ctx = rig.Context();
        DRAWHEADER(ctx);
        EXPECT_EQ(AnnotatedChannels(rig.Surface), (std::vector<std::string>{"10", "20", "30"}));
        EXPECT_FLOAT_EQ(rig.Surface.Translation().X, 0.5f + 31 / 8.0f);
    }
}

TEST(DrawHeader, TimingLinesEveryThousandMillisecondsAtHalfAMillisecond) {
    DisplayRig rig = HeaderRig(FlatRecord(3, 4000, 0.5f), 1, 3);
    DisplayContext ctx = rig.Context();
    DRAWHEADER(ctx);
    std::vector<std::string> labels;
    for (const auto& t : rig.Surface.Texts)
        if (t.Colour == 0xFF0000FF && t.Text.find(" mS") != std::string::npos)
            labels.push_back(t.Text);
    EXPECT_EQ(labels, (std::vector<std::string>{"0 mS", "1000 mS", "2000 mS"}));
    const auto second = rig.Surface.TextsEqual("1000 mS");
    EXPECT_FLOAT_EQ(second[0]->Layout.Y, 1.0f - 0.065f);  // 1 s at 1 inch per second
    // Red timing lines end at the page's end origin; the three ticks follow them.
    ASSERT_GE(rig.Surface.Lines.size(), 3u);
    EXPECT_FLOAT_EQ(rig.Surface.Lines[1].From.Y, 1.0f);
    EXPECT_FLOAT_EQ(rig.Surface.Lines[1].To.X, 3.0f);
}

TEST(DrawHeader, TimingLineStep) {
    struct Case {
        std::int32_t samples;
        float interval;
        std::int32_t layout;
        std::int32_t step;
    };
    const Case cases[] = {
        {4000, 0.5f, 0, 2000}, {999, 1, 0, 100},  {1000, 1, 0, 1000},
        {1000, 1, 77, 100},    {1000, 400, 0, 2},  // 2.5 halves to even
        {10, 250, 0, 1},     // 0.4 rounds to 0: one line per sample rather than a hang
        {10, 0.01f, 0, 11},  // beyond the trace: only the zero line
        {10, 0, 0, 0},         {10, -2, 0, 0},
    };
    // Each case's layout by its number: the first known layout of that number.
    const auto numbered = [](std::int32_t n) -> const RecordLayout& {
        for (const RecordLayout* layout : RecordLayouts())
            if (layout->Number() == n) return *layout;
        ADD_FAILURE() << "no layout numbered " << n;
        return *RecordLayouts().back();
    };
    for (const Case& c : cases)
        EXPECT_EQ(TimingLineStep(c.samples, c.interval, numbered(c.layout)), c.step)
            << c.samples << " " << c.interval;

    DisplayRig rig = HeaderRig(FlatRecord(2, 10, 250), 1, 2);
    DisplayContext ctx = rig.Context();
    DRAWHEADER(ctx);
    EXPECT_EQ(rig.Surface.TextsEqual("2500 mS").size(), 1u);
}

}  // namespace
}  // namespace varnel
