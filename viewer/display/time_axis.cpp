/*
 * Maps record time to depth on the page. SetTimeAxis chooses the shown window, either a zoom
 * window or a fitted record stretched over the trace area, or else a fixed scale starting at
 * TopTimeMs, and stores it in the PageState. VisibleSamples, TimeDepth, DepthTime and
 * ShownRangeText read that stored window. ScrollTime, ZoomTime and WholeRecord only change the
 * zoom or top fields, so they show on the page only after SetTimeAxis runs again.
 */
#include "display/time_axis.h"

#include <algorithm>
#include <cmath>

#include "fields/text_rules.h"

namespace varnel {

// For example 2 ms × 2000 samples is 4000 ms; a negative count gives 0, as does any product that
// is non-finite or not positive.
float RecordMs(const LoadedFile& f) {
    const float ms = f.SampleInterval * static_cast<float>(std::max(f.SamplesPerTrace, 0));
    return std::isfinite(ms) && ms > 0 ? ms : 0.0f;
}

float TraceAreaInches(const PageState& p) {
    // The negated test also rejects a NaN resolution. For example 600 pixels at 96 dpi less
    // margins of 0.6 inch leaves 5.65 inches.
    if (!(p.ResolutionY > 0)) return 0;
    return std::max(
        0.0f, static_cast<float>(p.SurfaceHeight) / p.ResolutionY - p.TopMargin - p.BottomMargin);
}

bool Zoomed(const PageState& p) { return p.ZoomEndMs > p.ZoomStartMs; }

void SetTimeAxis(PageState& p, const LoadedFile& f, float secondsPerInch) {
    const float record = RecordMs(f);
    const float area = TraceAreaInches(p);
    float start = 0, end = record;
    if (Zoomed(p)) {
        start = std::clamp(p.ZoomStartMs, 0.0f, record);
        end = std::clamp(p.ZoomEndMs, start, record);
    }
    // Fitting 4000 ms into 5.65 inches gives about 0.708 s/inch. An empty area or window makes
    // this non-finite or zero, and the page then falls back to the fixed scale.
    const float fitted = (end - start) / 1000.0f / area;
    if ((Zoomed(p) || p.FitTime) && end > start && area > 0 && std::isfinite(fitted) &&
        fitted > 0) {
        p.SecondsPerInch = fitted;
        p.ShownStartMs = start;
        p.ShownEndMs = end;
        return;
    }
    p.SecondsPerInch = secondsPerInch;
    // At 1/3 s/inch, 5.65 inches show about 1883 ms, so the top may go no lower than 4000 − 1883 =
    // 2117 ms, keeping the window inside the record.
    const float length = area * secondsPerInch * 1000.0f;
    const float top = std::isfinite(length) ? std::max(0.0f, record - length) : 0.0f;
    p.TopTimeMs = std::clamp(std::isfinite(p.TopTimeMs) ? p.TopTimeMs : 0.0f, 0.0f, top);
    p.ShownStartMs = p.TopTimeMs;
    p.ShownEndMs = std::isfinite(length) ? std::min(record, p.TopTimeMs + length) : record;
}

SampleSpan VisibleSamples(const PageState& p, const LoadedFile& f) {
    const std::int32_t ns = f.SamplesPerTrace;
    const float si = f.SampleInterval;
    // A page no redraw has laid out shows the whole trace.
    if (!(si > 0) || !std::isfinite(si) || ns < 2 || !(p.ShownEndMs > p.ShownStartMs))
        return {1, ns - 1};
    // The window is widened by one sample on each side so the line reaches the page edges. For
    // 1000–1500 ms at 2 ms this gives samples 499 to 751; sample 0 is never included.
    const double first = std::floor(p.ShownStartMs / si) - 1;
    const double last = std::ceil(p.ShownEndMs / si) + 1;
    SampleSpan s;
    s.First = static_cast<std::int32_t>(std::clamp(first, 1.0, static_cast<double>(ns)));
    s.Last = static_cast<std::int32_t>(std::clamp(last, 0.0, static_cast<double>(ns - 1)));
    return s;
}

float TimeDepth(const PageState& p, float ms) {
    return (ms - p.ShownStartMs) / p.SecondsPerInch / 1000.0f;
}

float DepthTime(const PageState& p, float inches) {
    return p.ShownStartMs + inches * p.SecondsPerInch * 1000.0f;
}

bool ScrollTime(PageState& p, const LoadedFile& f, float deltaMs) {
    const float record = RecordMs(f);
    if (!std::isfinite(deltaMs) || deltaMs == 0) return false;
    if (Zoomed(p)) {
        const float length = p.ZoomEndMs - p.ZoomStartMs;
        // A zoom window moves without changing its length. The method returns false when clamping
        // leaves it where it was, so callers can skip a redraw.
        const float start =
            std::clamp(p.ZoomStartMs + deltaMs, 0.0f, std::max(0.0f, record - length));
        if (start == p.ZoomStartMs) return false;
        p.ZoomStartMs = start;
        p.ZoomEndMs = start + length;
        return true;
    }
    // A fitted record has nothing to scroll to. Otherwise the step uses the length from the last
    // SetTimeAxis.
    if (p.FitTime) return false;
    const float length = p.ShownEndMs - p.ShownStartMs;
    const float top = std::clamp(p.TopTimeMs + deltaMs, 0.0f, std::max(0.0f, record - length));
    if (top == p.TopTimeMs) return false;
    p.TopTimeMs = top;
    return true;
}

bool ZoomTime(PageState& p, const LoadedFile& f, float startMs, float endMs) {
    if (!std::isfinite(startMs) || !std::isfinite(endMs)) return false;
    const float record = RecordMs(f);
    const float a = std::clamp(std::min(startMs, endMs), 0.0f, record);
    const float b = std::clamp(std::max(startMs, endMs), 0.0f, record);
    // Less than two samples is no picture of a trace.
    if (!(b - a >= 2 * f.SampleInterval) || !(b > a)) return false;
    p.ZoomStartMs = a;
    p.ZoomEndMs = b;
    return true;
}

void WholeRecord(PageState& p) {
    // Equal ends make Zoomed false, and the top goes back to the record's start.
    p.ZoomStartMs = p.ZoomEndMs = 0;
    p.TopTimeMs = 0;
}

std::string ShownRangeText(const PageState& p, const LoadedFile& f) {
    // Rounds each time to whole milliseconds, e.g. 1882.7 is shown as 1883.
    auto ms = [](float v) { return NumberText(std::nearbyint(v), kDoubleDigits); };
    return ms(p.ShownStartMs) + "-" + ms(p.ShownEndMs) + " of " + ms(RecordMs(f)) + " ms";
}

}  // namespace varnel
