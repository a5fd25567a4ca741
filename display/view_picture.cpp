#include "display/view_picture.h"

#include <algorithm>
#include <cmath>

#include "display/drawing_lock.h"
#include "display/layer_painter.h"
#include "display/span_writers.h"
#include "display/view_dc.h"
#include "display/viewport.h"
#include "engine/core/view_state.h"

namespace display {

std::uint64_t PaintViewPicture(platform::DrawingContext& dc) {
    if (engine::gDrawingSuspend != 0) {
        engine::gRedrawPending = 1;
        return 0;
    }
    struct PaintContextScope {
        ~PaintContextScope() { gViewDC = nullptr; }
    };
    DrawingLock lock;
    PaintContextScope context;
    BeginViewPaint(&dc, true);
    engine::gRedrawPending = 0;
    UseLayerMaskSpans();
    return PaintAllLayers();
}

bool ShowWorldWindow(const engine::Segment& window) {
    const double w = static_cast<double>(window.x2) - window.x1;
    const double h = static_cast<double>(window.y2) - window.y1;
    const engine::Point size = engine::gClientSize;
    if (!(w > 0.0) || !(h > 0.0) || size.x <= 0 || size.y <= 0) return false;
    EnsureBaseScale();
    if (!(gBaseScale.x > 0.0) || !(gBaseScale.y > 0.0)) return false;
    const double s = std::min(size.x / w, size.y / h);
    // Pixel c of the client centre shows the world centre; its middle lies
    // half a pixel beyond c.
    const double midX = (static_cast<double>(window.x1) + window.x2) / 2.0;
    const double midY = (static_cast<double>(window.y1) + window.y2) / 2.0;
    const double cx = midX + (gClientCentre.x + 0.5 - size.x / 2.0) / s;
    const double cy = midY - (gClientCentre.y + 0.5 - size.y / 2.0) / s;
    if (!(std::fabs(cx) <= 2147483647.0) || !(std::fabs(cy) <= 2147483647.0)) return false;
    return SetZoomAndCentre(s / gBaseScale.x, static_cast<std::int32_t>(std::nearbyint(cx)),
                            static_cast<std::int32_t>(std::nearbyint(cy)));
}

}  // namespace display
