// The display's start-up.
#include "display/display_hooks.h"

#include "display/drawing_area.h"
#include "display/frame_marking.h"
#include "display/layer_painter.h"
#include "display/pan.h"
#include "display/picking.h"
#include "display/scan/polygon_fill.h"
#include "display/scan/round_shapes.h"
#include "display/scan/thick_arc.h"
#include "display/scan/vertex_ring.h"
#include "display/stamp.h"
#include "display/view_flags.h"
#include "display/viewport.h"
#include "display/zoom.h"
#include "engine/core/view_state.h"
#include "formats/job/job_file_hooks.h"
#include "formats/reader_hooks.h"
#include "formats/startup.h"

namespace display {

// Connects the display to the libraries below it by placing small forwarding lambdas in the hooks
// that the engine and formats expose. StartDisplay brings up the formats first and installs these
// hooks, then the layer painter's own, only if that succeeds. ResetDisplayModules clears the
// display's modules and then hands over to the formats' reset.
void InstallDisplayHooks() {
    formats::ZoomToShowAllHook.Set([] { ZoomToShowAll(); });
    engine::DrawingLockReleasedHook.Set([] { ReleaseStampObjects(); });
    engine::GoToCoordinatesHook.Set([](const engine::Point& p) { GoToCoordinates(p.x, p.y); });
    formats::EnsureBaseScaleHook.Set([] { EnsureBaseScale(); });
    formats::UpdateBaseScaleHook.Set([] { UpdateBaseScale(); });
    formats::SetZoomAndCentreHook.Set(
        [](double zoom, std::int32_t x, std::int32_t y) { return SetZoomAndCentre(zoom, x, y); });
    formats::ShowCursorOverlaysHook.Set([](bool show) { ShowCursorOverlays(show); });
}

bool StartDisplay() {
    // A failed start returns before any hook is set, so the hooks keep what they held.
    if (!formats::StartFormats()) return false;
    InstallDisplayHooks();
    InstallLayerPainterHooks();
    return true;
}

void ResetDisplayModules() {
    ResetPickingState();
    ResetLayerPainterState();
    ResetMaskState();
    ResetViewportState();
    ResetFrameMarkingState();
    ResetRoundShapeState();
    ResetThickArcState();
    ResetVertexRingState();
    ResetPolygonFillState();
    ResetViewFlagsState();
    // Comes last, so the display's state is gone before that of the libraries it uses.
    formats::ResetFormatsModules();
}

}  // namespace display
