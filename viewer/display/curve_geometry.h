// Cardinal splines as cubic Bézier segments, and the cutting of a filled trace curve into
// lobes. Header-only so that every drawing back end can use it.
#pragma once

#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

#include "display/canvas.h"

namespace varnel {

struct BezierSegment {
    PointF P0, C1, C2, P3;
};

inline PointF Lerp(PointF a, PointF b, double t) {
    return {static_cast<float>(a.X + (b.X - a.X) * t), static_cast<float>(a.Y + (b.Y - a.Y) * t)};
}

// Segment i of the cardinal spline of tension t through `p` runs from p[i] to p[i+1] with
// control points p[i] + (t/3)(p[i+1] - p[i-1]) and p[i+1] - (t/3)(p[i+2] - p[i]); past the
// ends the end point stands in for its missing neighbour.
inline void CardinalToBezier(std::span<const PointF> p, float tension,
                             std::vector<BezierSegment>& out) {
    out.clear();
    const std::size_t n = p.size();
    if (n < 2) return;
    out.reserve(n - 1);
    const float k = tension / 3.0f;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const PointF& before = p[i == 0 ? 0 : i - 1];
        const PointF& after = p[i + 2 < n ? i + 2 : n - 1];
        const PointF& a = p[i];
        const PointF& b = p[i + 1];
        out.push_back({a,
                       {a.X + k * (b.X - before.X), a.Y + k * (b.Y - before.Y)},
                       {b.X - k * (after.X - a.X), b.Y - k * (after.Y - a.Y)},
                       b});
    }
}

// Splits a segment at parameter t (de Casteljau) into its two halves.
inline void SplitBezier(const BezierSegment& s, double t, BezierSegment& first,
                        BezierSegment& second) {
    const PointF a = Lerp(s.P0, s.C1, t), b = Lerp(s.C1, s.C2, t), c = Lerp(s.C2, s.P3, t);
    const PointF d = Lerp(a, b, t), e = Lerp(b, c, t);
    const PointF m = Lerp(d, e, t);
    first = {s.P0, a, d, m};
    second = {m, e, c, s.P3};
}

// A parameter where x crosses 0, for a segment whose end points lie on opposite sides.
inline double AxisCrossing(const BezierSegment& s) {
    auto x = [&](double t) {
        const double u = 1 - t;
        return u * u * u * s.P0.X + 3 * u * u * t * s.C1.X + 3 * u * t * t * s.C2.X +
               t * t * t * s.P3.X;
    };
    double lo = 0, hi = 1;
    const bool loNegative = s.P0.X < 0;
    for (int i = 0; i < 30; ++i) {
        const double mid = 0.5 * (lo + hi);
        if ((x(mid) < 0) == loNegative)
            lo = mid;
        else
            hi = mid;
    }
    return 0.5 * (lo + hi);
}

// The closed spline path through `p` (first and last point on the axis x = 0, closed along
// it) cut into pieces that start and end on the axis, each closed along the axis. Filled
// one by one with the even-odd rule they cover exactly the area of the whole path: the
// closing sides all lie on the axis, where they cancel, and segments lying wholly on the
// axis enclose nothing and are left out. Small pieces rasterize far faster than one path
// as tall as the trace.
// Returns the number of pieces; `pieces` keeps spare vectors beyond it for reuse.
inline std::size_t AxisLobes(std::span<const PointF> p, float tension,
                      std::vector<BezierSegment>& segments,
                      std::vector<std::vector<BezierSegment>>& pieces) {
    CardinalToBezier(p, tension, segments);
    std::size_t used = 0;
    auto piece = [&]() -> std::vector<BezierSegment>& {
        if (used == pieces.size()) pieces.emplace_back();
        pieces[used].clear();
        return pieces[used];
    };
    std::vector<BezierSegment>* open = nullptr;
    auto close = [&]() {
        if (open) {
            ++used;
            open = nullptr;
        }
    };
    for (const BezierSegment& s : segments) {
        if (s.P0.X == 0 && s.C1.X == 0 && s.C2.X == 0 && s.P3.X == 0) {
            close();
            continue;
        }
        if (s.P0.X == 0) close();
        if ((s.P0.X < 0 && s.P3.X > 0) || (s.P0.X > 0 && s.P3.X < 0)) {
            BezierSegment first, second;
            SplitBezier(s, AxisCrossing(s), first, second);
            first.P3.X = 0;
            second.P0.X = 0;
            if (!open) open = &piece();
            open->push_back(first);
            close();
            open = &piece();
            open->push_back(second);
        } else {
            if (!open) open = &piece();
            open->push_back(s);
        }
        if (s.P3.X == 0) close();
    }
    close();
    return used;
}

}  // namespace varnel
