// A record on paper: sheets drawn at the device's own resolution (printer, PDF, SVG) through
// the display's canvas, so traces are paths and text is text. Each sheet carries a title
// block (file, record date and time, source line and point, gain, filter corners, the
// sheet's traces and time range) above the traces.
//
// The time range chosen (the window's zoom, or the whole record) is drawn whole: fitted to
// the sheet's height, or at the Inches/Sec scale spread over as many sheets as it needs.
// With AllPages every trace page of the record follows, from the first page drawn.
#pragma once

#include <QPainter>
#include <QString>
#include <cstdint>
#include <string>

#include "display/display_settings.h"
#include "display/gain_settings.h"
#include "display/page_state.h"
#include "loader/loaded_file.h"

namespace varnel {

struct SheetJob {
    const LoadedFile* File = nullptr;
    std::string FileName;  // the record's path
    DisplaySettings Settings;
    GainSettings Gains;
    DisplayControls Controls;
    std::int32_t FirstTrace = 1;
    float StartMs = 0, EndMs = 0;  // the range; End <= Start: the whole record
    bool Fit = true;               // the range fills the sheet's height
    bool AllPages = false;         // every trace page from FirstTrace
};

// The title block's lines for one sheet (also what tests read back from a PDF).
QStringList TitleLines(const SheetJob& job, const PageState& page);

// Walks a job's sheets: draw the current one, then move on while there is another.
class SheetWalk {
  public:
    explicit SheetWalk(const SheetJob& job);

    // Draws the current sheet on `painter` (active on its device) over `width` x `height`
    // device pixels at `resolution` pixels an inch. False, with `problem`, when the display
    // cannot draw it.
    bool Draw(QPainter& painter, int width, int height, float resolution, QString& problem);
    // The next sheet: more of the time range, else the next trace page (AllPages). False
    // when the job is done.
    bool Next();
    int Sheet() const { return sheet_; }

  private:
    SheetJob job_;
    PageState page_;
    std::int32_t first_ = 1;
    float top_ = 0;  // the time at the top of the sheet when spread
    int sheet_ = 1;
};

}  // namespace varnel
