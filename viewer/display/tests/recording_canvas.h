// A drawing surface that records what the display asks of it, and a small synthetic record,
// for the display's geometry tests.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "display/canvas.h"
#include "display/page_state.h"
#include "loader/loaded_file.h"
#include "display/display_settings.h"

namespace varnel::testing {

// One FillCurve or StrokeCurve call: a copy of its points and the translation at that moment. Fill
// is left default for strokes, and Colour is 0 for fills.
struct RecordedCurve {
    std::vector<PointF> Points;
    PointF Origin;  // world translation when drawn
    FillStyle Fill;
    Argb Colour = 0;
};

struct RecordedText {
    std::string Text;
    RectF Layout;
    TextAlign Align;
    Argb Colour;
    PointF Origin;
};

struct RecordedLine {
    PointF From, To;
    Argb Colour;
    PointF Origin;
};

// Implements Canvas by appending every drawing call to a public vector instead of painting. Size
// and dpi come from the constructor, with one dpi for both axes. Translate adds to an origin that
// only ResetTransform zeroes, and each record stores that origin.
class RecordingCanvas : public Canvas {
  public:
    RecordingCanvas(int width = 800, int height = 600, float dpi = 96)
        : width_(width), height_(height), dpi_(dpi) {}

    int PixelWidth() const override { return width_; }
    int PixelHeight() const override { return height_; }
    float ResolutionX() const override { return dpi_; }
    float ResolutionY() const override { return dpi_; }
    void ResetTransform() override { origin_ = {}; }
    void Translate(float dx, float dy) override {
        origin_.X += dx;
        origin_.Y += dy;
    }
    PointF Translation() const override { return origin_; }
    void FillCurve(std::span<const PointF> p, const FillStyle& fill) override {
        Fills.push_back({{p.begin(), p.end()}, origin_, fill, 0});
    }
    void StrokeCurve(std::span<const PointF> p, Argb colour, float) override {
        Strokes.push_back({{p.begin(), p.end()}, origin_, {}, colour});
    }
    void DrawLine(PointF a, PointF b, Argb colour, float) override {
        Lines.push_back({a, b, colour, origin_});
    }
    void DrawText(std::string_view text, const RectF& r, TextAlign align, Argb colour) override {
        Texts.push_back({std::string(text), r, align, colour, origin_});
    }
    void FillPixels(const PixelRect& r, Argb) override { PixelFills.push_back(r); }
    void DrawPixels(const PixelRect& r, std::span<const Argb> pixels) override {
        Images.push_back({r, {pixels.begin(), pixels.end()}});
    }
    // Records dx and returns the strip the scroll uncovers. For example, Left 0, Right 800 and dx
    // -12 gives {788, Top, 800, Bottom}; a positive dx gives the leftmost dx columns.
    PixelRect ScrollPixels(const PixelRect& area, int dx) override {
        Scrolls.push_back(dx);
        return dx < 0 ? PixelRect{area.Right + dx, area.Top, area.Right, area.Bottom}
                      : PixelRect{area.Left, area.Top, area.Left + dx, area.Bottom};
    }

    // Empties every record except the translation, so drawing after Clear keeps the earlier
    // origin.
    void Clear() {
        Fills.clear();
        Strokes.clear();
        Lines.clear();
        Texts.clear();
        PixelFills.clear();
        Scrolls.clear();
        Images.clear();
    }
    // Returns pointers into Texts, which another DrawText or Clear can invalidate.
    std::vector<const RecordedText*> TextsEqual(const std::string& s) const {
        std::vector<const RecordedText*> out;
        for (const auto& t : Texts)
            if (t.Text == s) out.push_back(&t);
        return out;
    }

    std::vector<RecordedCurve> Fills, Strokes;
    std::vector<RecordedLine> Lines;
    std::vector<RecordedText> Texts;
    std::vector<PixelRect> PixelFills;
    std::vector<int> Scrolls;
    struct RecordedImage {
        PixelRect Rect;
        std::vector<Argb> Pixels;
    };
    std::vector<RecordedImage> Images;

  private:
    int width_, height_;
    float dpi_;
    PointF origin_;
};

// Keeps each message shown, in order, for tests to compare.
class RecordingSink : public MessageSink {
  public:
    void Show(std::string_view text) override { Messages.emplace_back(text); }
    std::vector<std::string> Messages;
};

// A loaded record of `traces` seismic traces of `samples` samples each, sample i of trace
// t being value(t, i); peak amplitudes, channels and points filled as the loader would.
template <typename F>
LoadedFile MakeRecord(int traces, int samples, float intervalMs, F value) {
    LoadedFile f;
    f.SampleInterval = intervalMs;
    f.SamplesPerTrace = samples;
    f.TraceCount = traces;
    f.SeisTraceCount = traces;
    // Room for traces + 1 rows of Rows() values, because traces are numbered from 1 and row 0
    // stays zero; TraceInfo is sized the same way.
    f.TraceData.assign(f.Rows() * static_cast<std::size_t>(traces + 1), 0.0f);
    f.TraceInfo.resize(static_cast<std::size_t>(traces) + 1);
    for (int t = 1; t <= traces; ++t) {
        float peak = 0;
        for (int i = 0; i < samples; ++i) {
            const float v = value(t, i);
            f.Trace(t)[i] = v;
            // NaN and infinite samples are skipped, so a trace with no finite sample has peak 0.
            if (std::isfinite(v)) peak = std::fmax(peak, std::fabs(v));
        }
        TRACEINFO& info = f.TraceInfo[t];
        info.Kind[0] = 'S', info.Kind[1] = 'e', info.Kind[2] = 'i', info.Kind[3] = 's';
        info.ChannelNumber = t;
        info.PointNumber = 1000.0f + t;
        info.LineNumber = 5.0f;
        info.PeakAmplitude = peak;
    }
    f.FileLoaded = true;
    return f;
}

// Sample i of trace t is sin(0.3 i + t), so every value lies within -1 to 1 and each trace is
// shifted in phase by its number.
inline LoadedFile FlatRecord(int traces, int samples, float intervalMs) {
    return MakeRecord(traces, samples, intervalMs,
                      [](int t, int i) { return static_cast<float>(std::sin(0.3 * i + t)); });
}

// Everything a display call needs, owned together.
struct DisplayRig {
    explicit DisplayRig(LoadedFile f, int width = 800, int height = 600, float dpi = 96)
        : File(std::move(f)), Settings(DefaultDisplaySettings()), Surface(width, height, dpi) {}
    // Packs the members in the order DisplayContext takes them; Controls are passed separately to
    // the commands that read them.
    DisplayContext Context() { return {File, Settings, Page, Surface, Sink, Gains}; }

    LoadedFile File;
    DisplaySettings Settings;
    GainSettings Gains;
    PageState Page;
    RecordingCanvas Surface;
    RecordingSink Sink;
    DisplayControls Controls;
};

}  // namespace varnel::testing
