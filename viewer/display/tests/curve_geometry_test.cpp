/*
 * Tests how a run of points becomes cubic Bezier segments at tension 0.5, and how that curve is
 * cut into closed lobes on either side of the X = 0 axis. The control-point test checks values
 * against k = tension / 3. The lobe test flattens each lobe and the whole curve into polygons. It
 * then samples a 200 by 200 grid with an even-odd test and requires the lobes' combined parity to
 * match the whole curve everywhere except on a few points.
 */
#include "display/curve_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace varnel {
namespace {

TEST(CurveGeometry, CardinalControlPoints) {
    const std::vector<PointF> p = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    std::vector<BezierSegment> s;
    CardinalToBezier(p, 0.5f, s);
    // Four points give three segments, one for each adjacent pair.
    ASSERT_EQ(s.size(), 3u);
    // Each inner control point lies k times the chord between its two neighbours away from its
    // point, e.g. s[0].C2 = P1 - k (P2 - P0) = (1, 0) - k (1, 1) = (1 - k, -k), and s[1].C1 = P1 +
    // k (P2 - P0) = (1 + k, k).
    const float k = 0.5f / 3;
    // Ends use the end point as their own missing neighbour.
    EXPECT_FLOAT_EQ(s[0].C1.X, k * 1);
    EXPECT_FLOAT_EQ(s[0].C1.Y, 0);
    EXPECT_FLOAT_EQ(s[0].C2.X, 1 - k * 1);
    EXPECT_FLOAT_EQ(s[0].C2.Y, -k * 1);
    EXPECT_FLOAT_EQ(s[1].C1.X, 1 + k * 1);
    EXPECT_FLOAT_EQ(s[1].C1.Y, k * 1);
    EXPECT_FLOAT_EQ(s[2].C2.X, 0 + k * 1);  // P3 - k (P3 - P2)
    EXPECT_FLOAT_EQ(s[2].C2.Y, 1);
    // A single point forms no pair, and s, which held three segments, comes back empty, so the
    // output is cleared rather than appended to.
    CardinalToBezier(std::span<const PointF>(p.data(), 1), 0.5f, s);
    EXPECT_TRUE(s.empty());
}

// Polygon of a run of segments, closed straight back to its start.
std::vector<PointF> Flatten(std::span<const BezierSegment> segs) {
    std::vector<PointF> poly;
    for (const BezierSegment& s : segs)
        for (int i = 0; i < 16; ++i) {
            BezierSegment a, b;
            // Splitting at t = i / 16 makes the first half end at the curve point for t, so each
            // segment adds 16 points from its start onwards.
            SplitBezier(s, i / 16.0, a, b);
            poly.push_back(a.P3);
        }
    // t = 1 is never reached in the loop, so the final end point is added once here; the polygon
    // then closes implicitly back to its first point.
    if (!segs.empty()) poly.push_back(segs.back().P3);
    return poly;
}

// Ray casting: counts how many edges a horizontal ray from (x, y) to the right crosses, with j
// starting at the last vertex so that the closing edge is included.
bool InsideEvenOdd(const std::vector<PointF>& poly, float x, float y) {
    bool in = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const PointF &a = poly[i], &b = poly[j];
        // The straddle test is false for horizontal edges, so the division never has a zero
        // denominator.
        if ((a.Y > y) != (b.Y > y) && x < (b.X - a.X) * (y - a.Y) / (b.Y - a.Y) + a.X) in = !in;
    }
    return in;
}

TEST(CurveGeometry, LobesCoverTheSameAreaAsTheWholePath) {
    struct Case {
        const char* name;
        std::vector<float> x;
    };
    const Case cases[] = {
        {"clamped positive lobes", {0, 0.3f, 0.5f, 0, 0, 0.2f, 0, 0, 0, 0.4f, 0.4f, 0}},
        {"wiggle crossing the axis", {0, 0.3f, -0.2f, 0.4f, -0.5f, -0.1f, 0.2f, 0.1f, 0}},
        {"one sided negative", {0, -0.3f, -0.6f, -0.6f, -0.2f, 0, -0.1f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<PointF> pts;
        // The points climb the Y axis 0.1 apart with the case's X, so the curve runs upward and
        // touches or crosses X = 0.
        for (std::size_t i = 0; i < c.x.size(); ++i) pts.push_back({c.x[i], 0.1f * i});
        std::vector<BezierSegment> all, scratch;
        CardinalToBezier(pts, 0.5f, all);
        std::vector<std::vector<BezierSegment>> pieces;
        // Only the first n entries of pieces are read as lobes.
        const std::size_t n = AxisLobes(pts, 0.5f, scratch, pieces);
        ASSERT_GT(n, 1u);
        std::vector<std::vector<PointF>> polys;
        for (std::size_t i = 0; i < n; ++i) {
            ASSERT_FALSE(pieces[i].empty());
            EXPECT_EQ(pieces[i].front().P0.X, 0.0f);  // every piece closes along the axis
            EXPECT_EQ(pieces[i].back().P3.X, 0.0f);
            polys.push_back(Flatten(pieces[i]));
        }
        const std::vector<PointF> whole = Flatten(all);
        int differ = 0, inside = 0;
        for (int gy = 0; gy < 200; ++gy)
            for (int gx = 0; gx < 200; ++gx) {
                // Cell centres over x -0.7..0.7 and y 0..1.2 enclose every case, whose |x| is at
                // most 0.6 and whose y reaches 1.1 at most.
                const float x = -0.7f + 1.4f * (gx + 0.5f) / 200, y = 1.2f * (gy + 0.5f) / 200;
                bool anyPiece = false;
                // Parities combine by exclusive or, so a point inside two overlapping lobes would
                // count as outside.
                for (const auto& poly : polys) anyPiece = anyPiece != InsideEvenOdd(poly, x, y);
                const bool w = InsideEvenOdd(whole, x, y);
                inside += w;
                differ += w != anyPiece;
            }
        EXPECT_GT(inside, 500);
        EXPECT_LE(differ, inside / 200);  // only grid points on a cut line may differ
    }
}

TEST(CurveGeometry, AxisOnlyCurveHasNoLobes) {
    const std::vector<PointF> pts = {{0, 0}, {0, 1}, {0, 2}};
    std::vector<BezierSegment> scratch;
    std::vector<std::vector<BezierSegment>> pieces;
    EXPECT_EQ(AxisLobes(pts, 0.5f, scratch, pieces), 0u);
}

}  // namespace
}  // namespace varnel
