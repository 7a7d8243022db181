// The canvas origin as the page moves it: from the corner of the margins one trace spacing
// right per slot. The full redraw, the header and paging all place their drawing with it.
#pragma once

#include "display/canvas.h"
#include "display/page_state.h"

namespace varnel {

class SlotWalk {
  public:
    // At the corner of the margins, the slot before the page's first trace.
    SlotWalk(Canvas& surface, const PageState& page)
        : surface_(surface), spacing_(1.0f / page.TracesPerInch) {
        MoveTo(surface, {page.LeftMargin, page.TopMargin});
    }

    // One trace spacing right; the origin of the next slot.
    PointF Next() {
        surface_.Translate(spacing_, 0);
        return surface_.Translation();
    }

    // At a slot origin kept from an earlier walk (paging draws its trace there).
    static void MoveTo(Canvas& surface, PointF origin) {
        surface.ResetTransform();
        surface.Translate(origin.X, origin.Y);
    }

  private:
    Canvas& surface_;
    float spacing_;
};

}  // namespace varnel
