#include "display/row_spans.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace varnel {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kPixel = 0.1f;  // x units of one pixel

struct Reach {
    float Left = HUGE_VALF, Right = -HUGE_VALF;
    void Add(float v) { Left = std::min(Left, v), Right = std::max(Right, v); }
};

// The direct computation: the x range of every straight segment between consecutive points
// (x held to [low, high], NaN on the axis) within each row band [r, r + 1].
std::vector<Reach> DirectReach(const std::vector<float>& x, SampleRows rows, float low,
                               float high) {
    auto held = [&](float v) { return std::clamp(std::isnan(v) ? 0.0f : v, low, high); };
    auto y = [&](std::size_t j) {
        return rows.FirstRow + static_cast<double>(j) * rows.RowsPerSample;
    };
    const std::int64_t first = rows.RowOf(0);
    std::vector<Reach> out(static_cast<std::size_t>(rows.RowOf(x.size() - 1) - first + 1));
    for (std::size_t j = 0; j < x.size(); ++j) out[rows.RowOf(j) - first].Add(held(x[j]));
    for (std::size_t j = 0; j + 1 < x.size(); ++j) {
        const double ya = y(j), yb = y(j + 1);
        const float xa = held(x[j]), xb = held(x[j + 1]);
        for (std::int64_t r = rows.RowOf(j); r <= rows.RowOf(j + 1); ++r)
            for (double edge : {static_cast<double>(r), static_cast<double>(r + 1)}) {
                const double t = std::clamp((edge - ya) / (yb - ya), 0.0, 1.0);
                out[r - first].Add(static_cast<float>(xa + (xb - xa) * t));
            }
    }
    return out;
}

std::vector<RowSpan> Spans(const std::vector<float>& x, SampleRows rows, float low, float high,
                           SpanKind kind) {
    RowShape shape;
    ShapeByRows(x, rows, shape);
    EXPECT_EQ(shape.FirstRow, rows.RowOf(0));
    std::vector<RowSpan> spans = {{9, 9}};  // replaced
    RowSpans(shape, low, high, kind, kPixel, spans);
    return spans;
}

// Points 0 and n - 1 lie on the axis, as a drawn trace's end points do; four points a row.
std::vector<float> Trace(std::vector<float> middle) {
    middle.insert(middle.begin(), 0.0f);
    middle.push_back(0.0f);
    return middle;
}

TEST(RowSpans, StrokesAndFillsCoverWhatTheLineThroughThePointsReachesInEachRow) {
    std::vector<float> noise;
    for (int i = 0; i < 97; ++i) noise.push_back(static_cast<float>(std::sin(i * 1.7) * (i % 7)));
    std::vector<float> spike(40, 0.0f);
    spike[21] = 5;
    std::vector<float> withNaN = {1, kNaN, kNaN, -2, 3, kNaN, 1, 1, -1, kNaN, 2, 2, 2, 2};
    struct Case {
        const char* name;
        std::vector<float> x;
        float low, high;
    };
    const Case cases[] = {
        {"flat", Trace(std::vector<float>(30, 0.0f)), -1, 1},
        {"single spike", Trace(spike), -10, 10},
        {"NaN samples on the axis", Trace(withNaN), -10, 10},
        {"held at the clip", Trace(noise), -2.5f, 2.5f},
        {"positive fill", Trace(noise), 0, 2.5f},
        {"negative fill", Trace(noise), -2.5f, 0},
    };
    for (const SampleRows rows : {SampleRows{10.3, 0.25}, SampleRows{-3.9, 1 / 7.3}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.name << ", first row " << rows.FirstRow);
            const std::vector<Reach> reach = DirectReach(c.x, rows, c.low, c.high);
            const auto stroke = Spans(c.x, rows, c.low, c.high, SpanKind::Stroke);
            const auto fill = Spans(c.x, rows, c.low, c.high, SpanKind::FromAxis);
            ASSERT_EQ(stroke.size(), reach.size());
            ASSERT_EQ(fill.size(), reach.size());
            for (std::size_t r = 0; r < reach.size(); ++r) {
                SCOPED_TRACE(r);
                // The stroke: the reach widened by half a pixel.
                EXPECT_NEAR(stroke[r].Left, reach[r].Left - kPixel / 2, 1e-4);
                EXPECT_NEAR(stroke[r].Right, reach[r].Right + kPixel / 2, 1e-4);
                EXPECT_GE(stroke[r].Cover, kLineCover);
                EXPECT_LE(stroke[r].Cover, 1.0f);
                // The fill: from the axis out to the reach, whole up to where the line comes
                // nearest the axis; nothing where it keeps to the axis.
                const float left = std::min(reach[r].Left, 0.0f);
                const float right = std::max(reach[r].Right, 0.0f);
                if (left == right) {
                    EXPECT_FALSE(fill[r].Right > fill[r].Left);
                    continue;
                }
                EXPECT_NEAR(fill[r].Left, left, 1e-4);
                EXPECT_NEAR(fill[r].Right, right, 1e-4);
                const float whole = reach[r].Left > 0 ? reach[r].Left : 0;
                EXPECT_NEAR(fill[r].RightFade, right - whole, 1e-4);
                const float wholeLeft = reach[r].Right < 0 ? reach[r].Right : 0;
                EXPECT_NEAR(fill[r].LeftFade, wholeLeft - left, 1e-4);
            }
        }
    }
}

TEST(RowSpans, AStrokeCoversMoreOfARowItsLineCrossesToAndFro) {
    // Row 0: one slant from 0 to 3; row 1: to and fro between -3 and 3; row 2: a jitter
    // within a pixel.
    const std::vector<float> x = {0, 1, 2, 3, -3, 3, -3, 3, 0.01f, 0.02f, 0.01f, 0.02f};
    const auto spans = Spans(x, {0.0, 0.25}, -10, 10, SpanKind::Stroke);
    ASSERT_EQ(spans.size(), 3u);
    EXPECT_FLOAT_EQ(spans[0].Cover, kLineCover);
    EXPECT_FLOAT_EQ(spans[1].Cover, 1.0f);
    EXPECT_FLOAT_EQ(spans[2].Cover, kLineCover);
}

TEST(RowSpans, OnlyTracesWithAPointInEveryRowHaveAShape) {
    RowShape shape;
    shape.Rows.resize(3);
    ShapeByRows(std::vector<float>(10, 1.0f), {0.0, 2.0}, shape);  // 19 rows for 10 points
    EXPECT_TRUE(shape.Rows.empty());
    ShapeByRows(std::vector<float>(10, 1.0f), {0.0, 0.0}, shape);  // no page laid out
    EXPECT_TRUE(shape.Rows.empty());
    ShapeByRows({}, {0.0, 0.5}, shape);
    EXPECT_TRUE(shape.Rows.empty());
    ShapeByRows(std::vector<float>(10, 1.0f), {0.5, 0.5}, shape);
    EXPECT_EQ(shape.Rows.size(), 6u);  // rows 0 1 1 2 2 3 3 4 4 5
}

}  // namespace
}  // namespace varnel
