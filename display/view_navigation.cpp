/*
 * Moves the view or the cursor to places worth looking at: the next screen with data, a reference
 * zoom, a frame corner, a point of the active element or the nearest element. The screenful pan
 * sets the view centre step by step and paints each candidate into an off-screen surface to see
 * whether it is empty, asking for one redraw at the end. The other commands work out a target from
 * shared view state and leave the move to the zoom, cursor and picking routines.
 */
#include "display/view_navigation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "display/frame_marking.h"
#include "display/layer_painter.h"
#include "display/pan.h"
#include "display/pick_distance.h"
#include "display/picking.h"
#include "display/view_picture.h"
#include "display/viewport.h"
#include "display/zoom.h"
#include "engine/core/messages.h"
#include "engine/core/program_options.h"
#include "engine/core/shell_services.h"
#include "engine/core/view_state.h"
#include "engine/geometry/clip.h"
#include "engine/job/element_block.h"
#include "engine/job/element_database.h"
#include "engine/job/element_register.h"
#include "platform/core/drawing_context.h"
#include "platform/core/surface.h"

namespace display {

namespace {

using engine::Point;

constexpr int kMessageMustBeArc = 51;
// Screens tried by one screenful pan before it gives up: the data can lie
// far apart at a high zoom, and each screen is painted to be tested.
constexpr int kMaxScreenfuls = 4096;

// Paints the view at its present centre off the screen; true when any pixel
// differs from the others, that is when something shows.
bool ScreenShowsSomething() {
    // A client area of zero size still gives a surface of one pixel, so the read of pixel (0, 0)
    // below is valid.
    const int w = std::max(1, engine::gClientSize.x);
    const int h = std::max(1, engine::gClientSize.y);
    platform::Surface surface;
    surface.Resize(w, h);
    platform::DrawingContext dc(surface);
    PaintViewPicture(dc);
    // No background colour is needed: the first pixel is the reference. A screen filled evenly
    // with one colour therefore counts as empty.
    const std::uint32_t first = surface.Pixel(0, 0);
    for (int y = 0; y < surface.Height(); ++y) {
        const std::uint32_t* row = surface.Row(y);
        for (int x = 0; x < surface.Width(); ++x) {
            if (row[x] != first) return true;
        }
    }
    return false;
}

// Centres are computed in 64 bits and may leave the 32-bit range, so they are limited to it
// instead of wrapping round.
std::int32_t Clamp32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

void PanScreenful(bool next) {
    engine::Segment box;
    VisibleDataExtent(box, true);
    // An inverted box means there is no extent to step through.
    if (box.x1 > box.x2 || box.y1 > box.y2) return;
    const std::int32_t w = engine::gClientSize.x;
    const std::int32_t h = engine::gClientSize.y;
    // A tenth of the screen is kept as margin. At a width of 1000 pixels the step is 900, so
    // neighbouring screens share 100, and the first centre lies 400 from the data's left edge,
    // which puts that edge 100 pixels inside the screen.
    const std::int32_t mx = w / 10;
    const std::int32_t my = h / 10;
    // World lengths of the pixel steps.
    const Point inset = ScreenDeltaToWorld(Point{w / 2 - mx, h / 2 - my});
    const Point step = ScreenDeltaToWorld(Point{w - mx, h - my});
    engine::WaitCursorScope wait;
    bool first = !next;
    int wraps = 0;
    for (int round = 0; round < kMaxScreenfuls; ++round) {
        // Read afresh each round, so a step starts from the centre that CentreViewAt really set.
        std::int64_t cx = engine::gViewCentre.x;
        std::int64_t cy = engine::gViewCentre.y;
        bool wrapped = false;
        if (first) {
            cx = std::int64_t{box.x1} + inset.x;
            cy = std::int64_t{box.y1} + inset.y;
            first = false;
        } else {
            cx += step.x;
            // Past the data's right edge: back to its left edge, one row up.
            if (cx - (std::int64_t{engine::gVisibleWindow.x2} - engine::gVisibleWindow.x1) / 2 >=
                box.x2) {
                cx = std::int64_t{box.x1} + inset.x;
                cy += step.y;
            }
            // Tested after the row change above, because that change may have moved the new
            // screen's lower edge past the top of the data.
            if (cy - (std::int64_t{engine::gVisibleWindow.y2} - engine::gVisibleWindow.y1) / 2 >=
                box.y2) {
                engine::BeepWarning();
                wrapped = true;
                cx = std::int64_t{box.x1} + inset.x;
                cy = std::int64_t{box.y1} + inset.y;
                ++wraps;
            }
        }
        const Point before = engine::gViewCentre;
        // A centre that cannot be set (beyond the coordinate range) ends the pan.
        if (!CentreViewAt(Clamp32(cx), Clamp32(cy)) && engine::gViewCentre == before) break;
        // A second wrap: the data shows nowhere; the view stays on the first screenful.
        if (wrapped && wraps > 1) break;
        if (ScreenShowsSomething()) break;
    }
    // Reached from every way out of the loop, since the centre may have moved even when nothing
    // was found.
    engine::RequestViewRedraw();
}

void SetReferenceZoom() {
    gReferenceZoom = engine::gZoom;
    engine::ShowStatus("Reference zoom level set to %g", engine::gZoom);
}

// Works as a toggle. At zoom 4 with reference 1, it saves 4 in gPreviousZoom and asks for 1; when
// the zoom already equals the reference, it asks for gPreviousZoom and saves nothing.
void JumpReferenceZoom() {
    double target = gPreviousZoom;
    if (engine::gZoom != gReferenceZoom) {
        gPreviousZoom = engine::gZoom;
        target = gReferenceZoom;
    }
    SetZoomAtCursor(target);
}

void GoFrameCorner() {
    EndFrameMarking();
    const engine::Segment& f = engine::gFrame;
    Point corners[4] = {Point{f.x1, f.y1}, Point{f.x2, f.y2}, Point{}, Point{}};
    int count = 2;
    // Without this option only the two opposite corners already in the array are candidates.
    if ((engine::gOptions.gToolOptions() & 0x20) != 0) count = engine::RectToPath(corners, f);
    int best = count - 1;
    std::uint64_t bestDistance = kNoDistance;
    // Counting down with a strict comparison means that, of equally near corners, the one with the
    // highest index wins.
    for (int i = count - 1; i >= 0; --i) {
        const double d =
            std::hypot(static_cast<double>(std::int64_t{corners[i].x} - engine::gCursorPos.x),
                       static_cast<double>(std::int64_t{corners[i].y} - engine::gCursorPos.y));
        const auto rounded = static_cast<std::uint64_t>(std::llround(d));
        if (rounded < bestDistance) {
            bestDistance = rounded;
            best = i;
        }
    }
    // A rounded distance of 0 means the cursor is on a corner, so the previous one is chosen and
    // index 0 wraps to the last. Repeated calls thus go round the frame: with four corners 3, 2,
    // 1, 0, then 3 again.
    const int target = bestDistance == 0 ? (best == 0 ? count - 1 : best - 1) : best;
    GoToPoint(&corners[target]);
}

void GoOtherPoint(bool otherEnd) {
    if (!CheckActiveElement()) return;
    engine::ElementRegister& e = engine::gActiveElement;
    if (otherEnd) {
        // Any selector other than the first end, the arc centre included, switches to the first
        // end.
        e.pointSelector = e.pointSelector == engine::kFirstEndPoint ? engine::kSecondEndPoint
                                                                    : engine::kFirstEndPoint;
    } else {
        // Checked before the selector is changed, so a refused call leaves the active element as
        // it was.
        if (e.kind != engine::kArcKind) {
            engine::ReportError(kMessageMustBeArc);
            return;
        }
        e.pointSelector = engine::kArcCentrePoint;
    }
    GoToActivePoint();
}

bool GoClosest() {
    engine::ElementRegister element;
    element.attribute = engine::kNewAttributeWord;
    // Found out before the search; when picking is blocked, a failed search gives no beep here.
    const bool blocked = WhyNothingToPick(PickKindsHook()) != PickBlock::kPickable;
    const bool found = FindNearestElement(element, 2, false, true);
    if (!found && !blocked) engine::BeepWarning();
    return found;
}

bool AnyVisibleNegativeLayer() {
    // Layer numbers start at 1, so a highest shown layer of 0 gives false.
    for (std::int32_t layer = 1; layer <= engine::gHighestLayerShown; ++layer) {
        if (IsVisibleNegativeLayer(layer)) return true;
    }
    return false;
}

}  // namespace display
