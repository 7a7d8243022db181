// The trace display on any settings, controls, window size and samples: a record such as the
// loader leaves (any float values, NaN and infinities included, any receiver lines) is opened,
// then redrawn, paged, gained, filtered and jumped in an order the input chooses, the window
// resized between steps. What is drawn is sane: finite coordinates, pixel operations near the
// surface (which clips them); the page's traces stay inside the file (slot 0 being the
// empty slot a page may start with).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>
#include <iterator>

#include "check.h"
#include "display/display_settings.h"
#include "display/gain.h"
#include "display/page_redraw.h"
#include "loader/loader.h"
#include "targets.h"

namespace varnel::fuzz::page_display {
namespace {

bool Finite(PointF p) { return std::isfinite(p.X) && std::isfinite(p.Y); }

class CheckingCanvas : public Canvas {
  public:
    void Resize(int width, int height, float dpi) {
        width_ = width;
        height_ = height;
        dpi_ = dpi;
    }
    int PixelWidth() const override { return width_; }
    int PixelHeight() const override { return height_; }
    float ResolutionX() const override { return dpi_; }
    float ResolutionY() const override { return dpi_; }
    void ResetTransform() override { origin_ = {}; }
    void Translate(float dx, float dy) override {
        origin_.X += dx;
        origin_.Y += dy;
        FUZZ_CHECK(Finite(origin_), "a translation that is not finite");
    }
    PointF Translation() const override { return origin_; }
    void FillCurve(std::span<const PointF> points, const FillStyle& fill) override {
        Curve(points, "filled");
        if (fill.Gradient)
            FUZZ_CHECK(std::isfinite(fill.Rect.X) && std::isfinite(fill.Rect.Width),
                       "a gradient over a rectangle that is not finite");
    }
    void StrokeCurve(std::span<const PointF> points, Argb, float widthPx) override {
        Curve(points, "stroked");
        FUZZ_CHECK(widthPx > 0 && std::isfinite(widthPx), "a pen of no width");
    }
    void DrawLine(PointF from, PointF to, Argb, float) override {
        FUZZ_CHECK(Finite(from) && Finite(to), "a line to a point that is not finite");
    }
    void DrawText(std::string_view, const RectF& r, TextAlign, Argb) override {
        FUZZ_CHECK(Finite({r.X, r.Y}), "text placed at a point that is not finite");
    }
    // The surface clips pixel operations to itself (a header or margin may reach past a
    // small window); what the display asks must still be sane numbers.
    void FillPixels(const PixelRect& r, Argb) override { Sane(r, "a pixel fill"); }
    void DrawPixels(const PixelRect& r, std::span<const Argb> pixels) override {
        Sane(r, "an image of cells");
        FUZZ_CHECK(!r.Empty() && pixels.size() == static_cast<std::size_t>(r.Right - r.Left) *
                                                      static_cast<std::size_t>(r.Bottom - r.Top),
                   "an image of cells whose size is not its rectangle's");
    }
    PixelRect ScrollPixels(const PixelRect& area, int dx) override {
        Sane(area, "a scroll");
        FUZZ_CHECK(std::abs(dx) <= kFar, "a scroll of " + std::to_string(dx) + " pixels");
        const int left = std::max(area.Left, 0), right = std::min(area.Right, width_);
        const int top = std::max(area.Top, 0), bottom = std::min(area.Bottom, height_);
        const int width = right - left;
        if (width <= 0 || bottom <= top || dx == 0) return {};
        const int shift = std::clamp(dx, -width, width);
        return shift < 0 ? PixelRect{right + shift, top, right, bottom}
                         : PixelRect{left, top, left + shift, bottom};
    }

  private:
    static void Curve(std::span<const PointF> points, const char* what) {
        FUZZ_CHECK(points.size() >= 2, std::string("a ") + what + " curve of one point");
        for (const PointF& p : points)
            FUZZ_CHECK(Finite(p),
                       std::string("a ") + what + " curve through a point that is not finite");
    }
    static void Sane(const PixelRect& r, const char* what) {
        for (const int v : {r.Left, r.Top, r.Right, r.Bottom})
            FUZZ_CHECK(std::abs(v) <= kFar, std::string(what) + " at pixel " + std::to_string(v));
    }

    // Farther than any window reaches: a value beyond it is a conversion gone wrong.
    static constexpr int kFar = 1 << 24;
    int width_ = 800, height_ = 600;
    float dpi_ = 96;
    PointF origin_;
};

struct Sinks : MessageSink {
    void Show(std::string_view) override {}
};

// A mode of each table chosen by a byte.
std::int32_t AnyDisplayMode(std::uint8_t b) {
    return kDisplayModes[b % std::size(kDisplayModes)].Code;
}
std::int32_t AnyGainMode(std::uint8_t b) { return kGainModes[b % std::size(kGainModes)].Code; }

// A short text for a box: up to 6 bytes of the input, printable or not.
std::string BoxText(Input& in) {
    std::string s;
    const int n = in.Byte() % 7;
    for (int i = 0; i < n; ++i) s.push_back(static_cast<char>(in.Byte()));
    return s;
}

// A record of up to 12 traces of up to 300 samples, as the loader leaves one: positive
// finite interval, index entries with finite peaks, groups built from the lines.
LoadedFile MakeRecord(Input& in) {
    LoadedFile f;
    const auto layouts = RecordLayouts();  // each with its own timing rule
    f.SetLayout(*layouts[in.Byte() % layouts.size()]);
    f.SampleInterval = static_cast<float>(in.Byte() % 255 + 1) / 16.0f;
    f.SamplesPerTrace =
        static_cast<std::int32_t>(in.Byte() % 2 ? in.Byte() % 300 + 1 : in.Byte() % 8 + 1);
    f.TraceCount = in.Byte() % 12 + 1;
    f.TraceData.assign(f.Rows() * static_cast<std::size_t>(f.TraceCount + 1), 0.0f);
    f.TraceInfo.resize(static_cast<std::size_t>(f.TraceCount) + 1);
    const std::uint8_t style = in.Byte();
    for (std::int32_t t = 1; t <= f.TraceCount; ++t) {
        TRACEINFO& info = f.TraceInfo[static_cast<std::size_t>(t)];
        const bool seismic = in.Byte() % 4 != 0;
        std::memcpy(info.Kind, seismic ? "Seis" : "Aux ", 4);
        (seismic ? f.SeisTraceCount : f.AuxTraceCount)++;
        info.ChannelNumber = t;
        info.HeaderTraceNumber = t;
        info.LineNumber = static_cast<float>(in.Byte() % 4 + 300);
        info.PointNumber = static_cast<float>(t);
        float peak = 0;
        float* d = f.Trace(t);
        for (std::int32_t i = 0; i < f.SamplesPerTrace; ++i) {
            // Raw floats, or a smooth wave scaled by the input when the input runs short.
            const float v = style % 2 ? in.Float()
                                      : static_cast<float>(std::sin(0.2 * i + t)) *
                                            std::ldexp(1.0f, static_cast<int>(style % 64) - 32);
            d[i] = v;
            if (std::isfinite(v)) peak = std::fmax(peak, std::fabs(v));
        }
        info.PeakAmplitude = peak;
    }
    f.FileNumberText = "0001";
    f.FileLoaded = true;
    BuildTraceGroups(f);
    return f;
}

// Settings as the settings file gives them: the defaults with the display fields taken from
// the input, used only when the file reader would accept them.
DisplaySettings MakeSettings(Input& in) {
    DisplaySettings s = DefaultDisplaySettings();
    DisplaySettings t = s;
    const std::uint8_t modes = in.Byte();
    SetDisplayModeFlags(t, AnyDisplayMode(modes));
    t.GradientOn = (modes >> 2) & 1;
    SetGainModeFlags(t, AnyGainMode(modes >> 3));
    t.FilterOn = (modes >> 5) & 1;
    t.LowCutOn = (modes >> 6) & 1;
    t.HighCutOn = (modes >> 7) & 1;
    t.ColourFrom = static_cast<std::int32_t>(in.U32() & 0xFFFFFF);
    t.ColourTo = static_cast<std::int32_t>(in.U32() & 0xFFFFFF);
    for (float* v : {&t.GainDb, &t.FixedGainDb, &t.NormalisedGainDb, &t.AgcGainDb, &t.GainA,
                     &t.GainB, &t.GainC, &t.LowCutF1, &t.LowCutF2, &t.HighCutF3, &t.HighCutF4})
        if (in.Byte() % 2) *v = in.Float();
    return ImplausibleSettings(t) ? s : t;
}

// Slot 0 is the empty slot a page may start with; no page reaches beyond the last trace.
void CheckPage(const LoadedFile& f, const PageState& p) {
    FUZZ_CHECK(p.PageFirstTrace >= 0 && p.PageLastTrace <= f.TraceCount &&
                   p.PageFirstTrace <= p.PageLastTrace + 1,
               "a page of traces " + std::to_string(p.PageFirstTrace) + " to " +
                   std::to_string(p.PageLastTrace) + " of " + std::to_string(f.TraceCount));
}

}  // namespace

void CheckOne(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    Sinks sinks;
    CheckingCanvas surface;
    surface.Resize(in.Byte() % 2 ? in.Byte() * 8 + 1 : 800, in.Byte() * 4 + 1,
                   static_cast<float>(in.Byte() % 2 ? in.Byte() + 1 : 96));
    const LoadedFile file = MakeRecord(in);
    DisplaySettings settings = MakeSettings(in);
    PageState page;
    page.FileName = "fuzz.segd";
    DisplayControls controls;
    controls.TracesPerInch = BoxText(in);
    controls.InchesPerSec = BoxText(in);
    controls.Clip = BoxText(in);
    controls.Gain = BoxText(in);
    controls.DisplayMode = AnyDisplayMode(in.Byte());
    controls.GainMode = SettingsGainMode(settings);
    controls.Filter = settings.FilterOn == 1;
    controls.GradientFill = settings.GradientOn == 1;

    GainSettings gains;
    DisplayContext ctx{file, settings, page, surface, sinks, gains};
    if (OpenPage(ctx, controls) == RedrawStatus::Drawn) CheckPage(file, page);
    for (int step = 0; step < 24 && in.Left() > 0; ++step) {
        RedrawStatus status = RedrawStatus::Drawn;
        switch (in.Byte() % 12) {
            case 0:
                status = REDRAWWINDOW(ctx, controls);
                break;
            case 1:
                PageLeftStep(ctx);
                break;
            case 2:
                PageRightStep(ctx);
                break;
            case 3:
                status = GainUp(ctx, controls);
                break;
            case 4:
                status = GainDown(ctx, controls);
                break;
            case 5:
                controls.Gain = BoxText(in);
                status = GainSet(ctx, controls);
                break;
            case 6:
                status = SelectGainMode(ctx, controls, AnyGainMode(in.Byte()));
                break;
            case 7:
                status = JumpToTraceGroup(ctx, controls, BoxText(in));
                break;
            case 8:
                (in.Byte() % 2 ? controls.TracesPerInch : controls.InchesPerSec) = BoxText(in);
                status = REDRAWWINDOW(ctx, controls);
                break;
            case 9:
                controls.Filter = !controls.Filter;
                controls.Clip = BoxText(in);
                status = REDRAWWINDOW(ctx, controls);
                break;
            case 10:
                controls.DisplayMode = AnyDisplayMode(in.Byte());
                controls.GradientFill = !controls.GradientFill;
                status = REDRAWWINDOW(ctx, controls);
                break;
            default:
                surface.Resize(in.Byte() * 8 + 1, in.Byte() * 4 + 1, surface.ResolutionX());
                status = REDRAWWINDOW(ctx, controls);
                break;
        }
        if (status == RedrawStatus::Drawn) CheckPage(file, page);
    }
}

}  // namespace varnel::fuzz::page_display
