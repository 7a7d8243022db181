// The drawing surface as the trace display sees it. Coordinates are world inches: the
// transform starts at the surface's top-left corner, translations add up in inches, and
// the surface maps one inch to its resolution in pixels. Implementations antialias.
// The display logic draws only through this interface; the Qt painter implements it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace varnel {

struct PointF {
    float X = 0;
    float Y = 0;
};

struct RectF {
    float X = 0;
    float Y = 0;
    float Width = 0;
    float Height = 0;
};

// A rectangle of device pixels, right and bottom exclusive.
struct PixelRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    bool Empty() const { return Right <= Left || Bottom <= Top; }
};

// Colours are 0xAARRGGBB.
using Argb = std::uint32_t;

// A solid fill, or a horizontal linear gradient from Colour at the left edge of Rect to
// Colour2 at its right edge, repeated (tiled) outside it.
struct FillStyle {
    bool Gradient = false;
    Argb Colour = 0xFF000000;
    Argb Colour2 = 0xFF000000;
    RectF Rect;
};

// What one pixel row of a trace covers: world inches from the origin's x, Left < Right
// (nothing in the row otherwise). The cover grows evenly from none at Left to whole at
// Left + LeftFade, and falls likewise over RightFade to Right (fades that do not overlap);
// a pixel an end falls in is covered by its share of that. Whole cover is Cover (0 .. 1)
// of each pixel.
struct RowSpan {
    float Left = 0;
    float Right = 0;
    float LeftFade = 0;
    float RightFade = 0;
    float Cover = 1;
};

// Horizontal placement of a text in its layout rectangle. The text's top sits on the
// rectangle's top; it is never wrapped or clipped.
enum class TextAlign { Near, Centre, Far };

class Canvas {
  public:
    virtual ~Canvas() = default;

    virtual int PixelWidth() const = 0;
    virtual int PixelHeight() const = 0;
    virtual float ResolutionX() const = 0;  // pixels per inch
    virtual float ResolutionY() const = 0;

    // World transform: identity, then translations in inches.
    virtual void ResetTransform() = 0;
    virtual void Translate(float dx, float dy) = 0;
    virtual PointF Translation() const = 0;

    // Closed path of a cardinal spline of tension 0.5 through every point (n >= 2), filled
    // with the alternate (even-odd) rule; the closing side is a straight line.
    virtual void FillCurve(std::span<const PointF> points, const FillStyle& fill) = 0;
    // The same open spline stroked with a pen `widthPx` device pixels wide.
    virtual void StrokeCurve(std::span<const PointF> points, Argb colour, float widthPx) = 0;
    virtual void DrawLine(PointF from, PointF to, Argb colour, float widthPx) = 0;
    // Text (UTF-8) in the "Times New Roman" 8 point regular font of the page.
    virtual void DrawText(std::string_view text, const RectF& layout, TextAlign align,
                          Argb colour) = 0;
    // The width of a text in that font, inches. The estimate (a Times digit is half an em,
    // 4 points) serves surfaces that cannot measure.
    virtual float TextWidth(std::string_view text) const {
        return static_cast<float>(text.size()) * 4.0f / 72.0f;
    }

    // Device-pixel operations, independent of the world transform.
    virtual void FillPixels(const PixelRect& rect, Argb colour) = 0;
    // Moves the pixels of `area` by dx horizontally, clipped to `area`; returns the
    // uncovered strip (left to the caller to erase).
    virtual PixelRect ScrollPixels(const PixelRect& area, int dx) = 0;
    // Sets the pixels of `rect` to `pixels` (rect's width times its height, row by row,
    // opaque), clipped to the surface: an image of cells, drawn without antialiasing.
    virtual void DrawPixels(const PixelRect& rect, std::span<const Argb> pixels) = 0;
    // Whether the surface is a raster that fills row spans (below): a dense trace is then
    // drawn as one span a pixel row, at a cost that does not grow with its samples. Other
    // surfaces (vector files, where a print keeps the path through every sample) draw
    // curves, and FillRowSpans does nothing there.
    virtual bool FillsRowSpans() const { return false; }
    // Fills spans[k] across the whole height of device pixel row firstRow + k, its ends
    // antialiased by the share of the pixel they cover; later spans paint over earlier
    // ones as curves do. A gradient is placed as FillCurve places it.
    virtual void FillRowSpans(std::int64_t /*firstRow*/, std::span<const RowSpan> /*spans*/,
                              const FillStyle& /*fill*/) {}
    // Makes what was drawn visible (a repaint request on screen; nothing for an image).
    virtual void Refresh() {}
};

// Where the display's message-box texts go.
class MessageSink {
  public:
    virtual ~MessageSink() = default;
    virtual void Show(std::string_view text) = 0;
};

}  // namespace varnel
