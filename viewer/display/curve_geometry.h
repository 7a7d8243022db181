// Cardinal splines as cubic Bézier segments, and the cutting of a filled trace curve into
// lobes. Header-only so that every drawing back end can use it.
#pragma once

#include <algorithm>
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

// Appends the points of a polyline that follows the segment within about `tolerance`
// (its start point excluded): one chord when the control points lie that close to it,
// else even steps in the parameter, fewer for flatter curves.
inline void FlattenBezier(const BezierSegment& s, float tolerance, std::vector<PointF>& out) {
    const double dx = s.P3.X - s.P0.X, dy = s.P3.Y - s.P0.Y;
    const double len = std::sqrt(dx * dx + dy * dy);
    auto offChord = [&](const PointF& c) {
        const double cx = c.X - s.P0.X, cy = c.Y - s.P0.Y;
        return len > 0 ? std::fabs(cx * dy - cy * dx) / len : std::sqrt(cx * cx + cy * cy);
    };
    const double d = std::max(offChord(s.C1), offChord(s.C2));
    if (d <= tolerance) {
        out.push_back(s.P3);
        return;
    }
    const int n = std::min(64, static_cast<int>(std::ceil(std::sqrt(d / tolerance))));
    for (int i = 1; i < n; ++i) {
        const double t = static_cast<double>(i) / n, u = 1 - t;
        out.push_back({static_cast<float>(u * u * u * s.P0.X + 3 * u * u * t * s.C1.X +
                                          3 * u * t * t * s.C2.X + t * t * t * s.P3.X),
                       static_cast<float>(u * u * u * s.P0.Y + 3 * u * u * t * s.C1.Y +
                                          3 * u * t * t * s.C2.Y + t * t * t * s.P3.Y)});
    }
    out.push_back(s.P3);
}

// A parameter where x crosses 0, for a segment whose end points lie on opposite sides:
// Newton steps from the chord's crossing, kept inside a shrinking bracket.
inline double AxisCrossing(const BezierSegment& s) {
    const double a = s.P0.X, b = s.C1.X, c = s.C2.X, d = s.P3.X;
    auto x = [&](double t) {
        const double u = 1 - t;
        return u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d;
    };
    auto slope = [&](double t) {
        const double u = 1 - t;
        return 3 * (u * u * (b - a) + 2 * u * t * (c - b) + t * t * (d - c));
    };
    double lo = 0, hi = 1;
    const bool loNegative = a < 0;
    double t = a / (a - d);
    for (int i = 0; i < 40; ++i) {
        const double v = x(t);
        if (std::fabs(v) < 1e-5) break;
        if ((v < 0) == loNegative)
            lo = t;
        else
            hi = t;
        const double m = slope(t);
        double next = m != 0 ? t - v / m : -1;
        if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
        t = next;
    }
    return t;
}

// The closed spline path through `p` (first and last point on the axis x = 0, closed along
// it) cut into pieces that start and end on the axis, each closed along the axis. Filled
// one by one with the even-odd rule they cover exactly the area of the whole path: the
// closing sides all lie on the axis, where they cancel, and segments lying wholly on the
// axis enclose nothing and are left out. Small pieces rasterize far faster than one path
// as tall as the trace.
// Returns the number of pieces; `pieces` keeps spare vectors beyond it for reuse.
inline std::size_t AxisLobes(std::span<const BezierSegment> segments,
                             std::vector<std::vector<BezierSegment>>& pieces) {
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

inline std::size_t AxisLobes(std::span<const PointF> p, float tension,
                             std::vector<BezierSegment>& segments,
                             std::vector<std::vector<BezierSegment>>& pieces) {
    CardinalToBezier(p, tension, segments);
    return AxisLobes(segments, pieces);
}

// Whether the points never go up (y never decreases): true of every trace.
inline bool FallingCurve(std::span<const PointF> p) {
    for (std::size_t i = 1; i < p.size(); ++i)
        if (p[i].Y < p[i - 1].Y) return false;
    return true;
}

}  // namespace varnel
