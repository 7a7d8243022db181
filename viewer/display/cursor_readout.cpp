/*
 * Turns a pointer position in device pixels into the trace, time and sample under it, and then
 * into a status text. TraceAtPixel rounds the position to the nearest trace axis on the page.
 * ReadCursor maps the vertical pixel to a time and a sample and reads both the stored value and
 * the drawn value. CursorText words the readout using the record layout's own labels.
 */
#include "display/cursor_readout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "display/time_axis.h"
#include "display/trace_draw.h"
#include "fields/text_rules.h"

namespace varnel {

namespace {

std::string Short(double v) {
    char text[32];
    // Four significant digits, switching to exponent form for very large or small values.
    std::snprintf(text, sizeof text, "%.4g", v);
    return text;
}

}  // namespace

std::int32_t TraceAtPixel(const PageState& p, const LoadedFile& f, double x) {
    if (!f.FileLoaded || !(p.TracesPerInch > 0) || !(p.ResolutionX > 0)) return 0;
    // Trace t sits on its axis (t - PageFirstTrace + 1) spacings right of the margin.
    const double slot = (x / p.ResolutionX - p.LeftMargin) * p.TracesPerInch;
    // Caps the slot before the integer conversion so a wild coordinate cannot overflow it.
    if (!std::isfinite(slot) || std::fabs(slot) > 1e9) return 0;
    const auto t = static_cast<std::int32_t>(std::lround(slot)) - 1 + p.PageFirstTrace;
    // A result of 0 means no trace: the slot is off the page or beyond the record.
    if (t < std::max(1, p.PageFirstTrace) || t > std::min(p.PageLastTrace, f.TraceCount)) return 0;
    return t;
}

CursorReadout ReadCursor(DisplayContext& ctx, double x, double y) {
    const LoadedFile& f = ctx.File;
    const PageState& p = ctx.Page;
    CursorReadout r;
    r.Trace = TraceAtPixel(p, f, x);
    if (!(p.ResolutionY > 0) || !(p.SecondsPerInch > 0) || !(f.SampleInterval > 0)) return r;
    const double depth = y / p.ResolutionY - p.TopMargin;
    // Only pixels inside the trace area, below the top margin, get a time.
    if (depth < 0 || depth > TraceAreaInches(p)) return r;
    r.TimeMs = DepthTime(p, static_cast<float>(depth));
    // The nearest sample to the cursor's time.
    const double sample = std::nearbyint(r.TimeMs / f.SampleInterval);
    if (r.TimeMs > p.ShownEndMs || sample < 0 || sample >= f.SamplesPerTrace) return r;
    r.Sample = static_cast<std::int32_t>(sample);
    // Time and sample are still reported with no trace under the cursor; the values are read only
    // with a trace.
    if (r.Trace == 0 || static_cast<std::size_t>(r.Trace) >= f.TraceInfo.size()) return r;
    r.Stored = f.Trace(r.Trace)[r.Sample];
    r.Drawn = DrawnSample(ctx, r.Trace, r.Sample);
    return r;
}

std::string CursorText(const CursorReadout& r, const LoadedFile& f, std::string_view channelSet) {
    std::string out;
    if (r.Trace > 0 && static_cast<std::size_t>(r.Trace) < f.TraceInfo.size()) {
        const TRACEINFO& info = f.TraceInfo[r.Trace];
        out = "Trace " + std::to_string(r.Trace);
        if (!channelSet.empty()) out += "  Set " + std::string(channelSet);
        const auto captions = f.Layout().LabelCaptions();
        // Records whose second caption is "Point" get the channel, line and point wording; the
        // others show their own caption/label pairs.
        if (captions[1] == "Point") {
            out += "  Channel " + std::to_string(info.ChannelNumber) + "  Line " +
                   NumberText(info.LineNumber, kSingleDigits) + "  Point " +
                   NumberText(info.PointNumber, kSingleDigits);
        } else {
            // A record that words its labels its own way (SEG-2: receiver and source).
            const auto labels = f.Layout().TraceLabels(f, r.Trace);
            for (std::size_t i = 0; i < labels.size(); ++i)
                out += "  " + std::string(captions[i]) + " " + labels[i];
        }
    }
    // The time and values are added only when ReadCursor found a sample.
    if (r.Sample >= 0) {
        if (!out.empty()) out += "  ";
        out += Short(r.TimeMs) + " ms";
        if (r.Trace > 0) out += "  stored " + Short(r.Stored) + "  drawn " + Short(r.Drawn);
    }
    return out;
}

}  // namespace varnel
