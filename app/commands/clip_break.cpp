/*
 * Clips pads, traces and arcs against a rectangle, selecting or deleting the part on the chosen
 * side, and can also set the frame around the active layers. ClipSelectionToRectangle stores the
 * rectangle and mode in globals and starts the walk; PrepareClipWindow then adjusts the window for
 * each block's aperture before the block's elements reach the callbacks. An element wholly on one
 * side is settled by ClipDisposition. One that crosses the window is replaced by pieces, which
 * PieceInserter files into the selected or the plain staging bank. The mode and window globals
 * hold only for the running clip.
 */
#include "app/commands/clip_break.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/tools/rubber_band.h"
#include "display/frame_marking.h"
#include "engine/apertures/aperture_table.h"
#include "engine/core/view_state.h"
#include "engine/geometry/arc.h"
#include "engine/geometry/clip.h"
#include "engine/geometry/line.h"
#include "engine/job/apply_selection.h"
#include "engine/job/element_database.h"
#include "engine/job/extents.h"
#include "engine/job/layer_set.h"
#include "engine/job/undo.h"

namespace app {

using engine::ApplyAction;
using engine::ElementBlock;
using engine::Point;
using engine::Segment;

namespace {

// The rectangle of the running clip, and the window adjusted for the block
// being walked (the empty box when nothing of the block can be inside).
Segment gClipRectangle = engine::EmptyBox();
Segment gClipWindow = engine::EmptyBox();
bool gClipDeleteMode = false;

bool OutsideChosen() { return engine::gApplyInside == 0; }

// The comparison flips the answer when the outside is chosen: a point in the window is then off
// the chosen side, and one beyond it is on it.
bool PointOnClipSide(const Point& p) { return gClipWindow.ContainsPoint(p) != OutsideChosen(); }

// Lets the callbacks test centre lines while the aperture's size still counts. For a rectangle
// from 0 to 1000 and a half size of 50, the window runs from 50 to 950 when deleting or when the
// outside is chosen, and from -50 to 1050 otherwise.
bool PrepareClipWindow(ElementBlock* block) {
    engine::SetApertureHalfSize(block->aperture);
    Segment w;
    w.AssignNormalized(gClipRectangle);
    const Point h = engine::gApertureHalfSize;
    if (gClipDeleteMode || OutsideChosen()) {
        w.Grow(-h.x, -h.y);
    } else {
        w.Grow(h.x, h.y);
    }
    // Shrinking can turn a small rectangle inside out: 0 to 80 with a half size of 50 gives 50 to
    // 30. The empty box stands for that, and the callbacks test for it. The block is still walked,
    // since all of it may lie on the chosen outside.
    gClipWindow = w.IsNormalized() ? w : engine::EmptyBox();
    return true;
}

// Keep, delete, or select the walked element whole.
ApplyAction ClipDisposition(bool onSide) {
    if (!onSide) return ApplyAction::Keep;
    if (gClipDeleteMode) return ApplyAction::DeleteWithUndo;
    // The undo copy and the target bank must both be in place before Refile is returned, as the
    // walker moves the element only afterwards.
    engine::SaveElementForUndo();
    engine::gInsertionBank = engine::kSelectedStagingBank;
    return ApplyAction::Refile;
}

// Inserts pieces of the walked element into the staging banks with its
// layer, aperture and attribute; the walker's register and cursor are put back.
class PieceInserter {
  public:
    // The walker's state is saved in the initializers, before the body changes the attribute.
    // Layer and aperture are not touched, so the pieces inherit them from the walked element.
    explicit PieceInserter(int32_t attribute)
        : element_(engine::gCurrentElement),
          cursor_(engine::gCursor),
          insertion_(engine::gInsertionBank) {
        engine::gCurrentElement.attribute = attribute;
    }
    // Runs before the callback returns to the walker, which then deletes the original through the
    // restored cursor and not the last piece inserted.
    ~PieceInserter() {
        engine::gCurrentElement = element_;
        engine::gCursor = cursor_;
        engine::gInsertionBank = insertion_;
    }
    PieceInserter(const PieceInserter&) = delete;
    PieceInserter& operator=(const PieceInserter&) = delete;

    static int BankFor(bool onSide) {
        return onSide ? engine::kSelectedStagingBank : engine::kStagingBank;
    }
    void Trace(const Point& a, const Point& b, bool onSide) {
        engine::gInsertionBank = static_cast<int8_t>(BankFor(onSide));
        engine::gCurrentElement.kind = engine::kTraceKind;
        engine::InsertTraceCoordinates(a.x, a.y, b.x, b.y);
    }
    void Arc(const engine::ArcRecord& arc, bool onSide) {
        engine::gInsertionBank = static_cast<int8_t>(BankFor(onSide));
        engine::gCurrentElement.kind = engine::kArcKind;
        engine::gCurrentElement.arc = arc;
        engine::InsertCurrentElement();
    }

  private:
    engine::ElementRegister element_;
    engine::ElementLocator cursor_;
    int8_t insertion_;
};

// A pad is never cut; its position alone decides for the whole of it.
ApplyAction ClipPad() {
    const auto* pad = static_cast<const engine::PadNode*>(engine::gCursor.node);
    return ClipDisposition(PointOnClipSide(Point{pad->x, pad->y}));
}

ApplyAction ClipTrace() {
    const auto* node = static_cast<const engine::TraceNode*>(engine::gCursor.node);
    const Segment trace = node->segment;
    Segment inner;
    // When no part of the trace lies in the window, both ends are on the same side and testing the
    // start is enough. An empty window is caught first and never reaches the clipping.
    if (!gClipWindow.IsNormalized() || !engine::ClipSegmentToRect(inner, trace, gClipWindow))
        return ClipDisposition(PointOnClipSide(trace.Start()));
    const Point a = trace.Start();
    const Point b = trace.End();
    Point p1 = inner.Start();
    Point p2 = inner.End();
    // The clipped part may run against the trace: put A, P1, P2, B in trace order.
    const Segment first = a == p1 ? Segment{p1.x, p1.y, p2.x, p2.y} : Segment{a.x, a.y, p1.x, p1.y};
    const Segment second =
        a == p1 ? Segment{p2.x, p2.y, b.x, b.y} : Segment{p1.x, p1.y, p2.x, p2.y};
    // A negative product means the path turns back. For a trace from 0 to 100 with the clipped
    // part given as 60 to 20, the steps 0 to 60 and 60 to 20 oppose each other, so the points are
    // swapped. If A equals P1 the first step would have no length, hence the other pair above.
    if (engine::DotProductSign(first, second) < 0) std::swap(p1, p2);
    const bool innerOnSide = !OutsideChosen();
    {
        PieceInserter insert(node->attribute);
        insert.Trace(a, p1, !innerOnSide);
        insert.Trace(p2, b, !innerOnSide);
        if (!gClipDeleteMode) insert.Trace(p1, p2, innerOnSide);
    }
    return ApplyAction::DeleteWithUndo;
}

// Clockwise distance in radians from angle `from` to angle `to`, in [0, 2 pi).
double ClockwiseSweep(double from, double to) {
    constexpr double kTurn = 2 * 3.14159265358979323846;
    double d = std::fmod(from - to, kTurn);
    // fmod keeps the sign of the difference, so a target lying counterclockwise comes out
    // negative: from 0.5 to 1.0 gives -0.5, which becomes about 5.78.
    if (d < 0) d += kTurn;
    return d;
}

// Cuts the circle at the window's edge lines, keeps the cuts that fall on the arc, and judges each
// piece between two neighbouring cuts by its middle point. Bounding box tests settle the arcs
// wholly in or out first.
ApplyAction ClipArc() {
    const auto* node = static_cast<const engine::ArcNode*>(engine::gCursor.node);
    const engine::ArcRecord& arc = node->arc;
    const Segment bounds = arc.BoundingBox();
    if (!gClipWindow.IsNormalized() || !bounds.Overlaps(gClipWindow))
        return ClipDisposition(OutsideChosen());
    if (bounds.IsInside(gClipWindow)) return ClipDisposition(!OutsideChosen());

    // Where the circle meets the window's edge lines, relative to the centre.
    const int32_t r = arc.radius;
    std::vector<Point> points;
    auto crossings = [&](int64_t c, bool vertical) {
        // A line that misses or only touches the circle makes no cut. This also ensures that the
        // narrowing casts below fit, as the distance is then smaller than the radius. With radius
        // 500 and c = 300, d is 400 and the cuts are (300, -400) and (300, 400).
        if (c <= -r || c >= r) return;
        const int32_t d = engine::SqrtDifferenceOfSquares(r, static_cast<int32_t>(std::llabs(c)));
        const int32_t cc = static_cast<int32_t>(c);
        if (vertical) {
            points.push_back({cc, -d});
            points.push_back({cc, d});
        } else {
            points.push_back({-d, cc});
            points.push_back({d, cc});
        }
    };
    crossings(int64_t{gClipWindow.x1} - arc.centre.x, true);
    crossings(int64_t{gClipWindow.x2} - arc.centre.x, true);
    crossings(int64_t{gClipWindow.y1} - arc.centre.y, false);
    crossings(int64_t{gClipWindow.y2} - arc.centre.y, false);
    // The wholly inside case has been handled, so a circle that crosses no edge line counts as
    // outside.
    if (points.empty()) return ClipDisposition(OutsideChosen());

    const bool full = arc.IsFullCircle();
    // Cut points along the arc, by their clockwise distance from its start
    // (a full circle starts at its first cut).
    const double startAngle = full ? std::atan2(static_cast<double>(points[0].y), points[0].x)
                                   : std::atan2(static_cast<double>(arc.start.y), arc.start.x);
    const double sweep =
        full ? 2 * 3.14159265358979323846
             : ClockwiseSweep(startAngle, std::atan2(static_cast<double>(arc.end.y), arc.end.x));
    struct Cut {
        double at;
        Point p;
    };
    std::vector<Cut> cuts;
    cuts.push_back({0, full ? points[0] : arc.start});
    for (const Point& p : points) {
        const double at = ClockwiseSweep(startAngle, std::atan2(static_cast<double>(p.y), p.x));
        // Drops cuts beyond the arc and repeats of its ends. For radius 500 from (0, 500)
        // clockwise to (500, 0) the sweep is about 1.57: (300, 400) lies at 0.64 and stays, (300,
        // -400) at 2.50 goes.
        if (at > 0 && at < sweep) cuts.push_back({at, p});
    }
    cuts.push_back({sweep, full ? points[0] : arc.end});
    std::sort(cuts.begin(), cuts.end(), [](const Cut& a, const Cut& b) { return a.at < b.at; });

    {
        PieceInserter insert(node->attribute);
        for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
            const Cut& p = cuts[i];
            const Cut& q = cuts[i + 1];
            // Two edge lines can meet the circle in the same point, as when a window corner lies
            // on it, which leaves neighbouring cuts with nothing between them.
            if (p.p == q.p) continue;
            // Angles fall along a clockwise arc, so the distance is subtracted. The edge lines
            // reach past the window, so a cut may separate two pieces on the same side; each is
            // tested on its own.
            const double mid = startAngle - (p.at + q.at) / 2;
            const Point middle{arc.centre.x + static_cast<int32_t>(std::lround(r * std::cos(mid))),
                               arc.centre.y + static_cast<int32_t>(std::lround(r * std::sin(mid)))};
            const bool onSide = PointOnClipSide(middle);
            if (gClipDeleteMode && onSide) continue;
            // The copy keeps centre and radius. The cut points are already relative to the centre,
            // as the record's ends are.
            engine::ArcRecord piece = arc;
            piece.start = p.p;
            piece.end = q.p;
            piece.ComputeQuadrantMask();
            insert.Arc(piece, onSide);
        }
    }
    return ApplyAction::DeleteWithUndo;
}

const engine::ElementCallbacks kClipCallbacks{{ClipPad, ClipTrace, ClipArc, nullptr}};

}  // namespace

bool ClipSelectionToRectangle(const Segment& rect, bool deleteInside) {
    const uint8_t inside = engine::gApplyInside;
    gClipDeleteMode = deleteInside;
    // Deleting always works on the inside, whatever side the user has chosen. The choice is
    // overridden before UpdateApplyRange and put back after the run is finished.
    if (deleteInside) engine::gApplyInside = 1;
    gClipRectangle = rect;
    engine::UpdateApplyRange();
    engine::FinishApplyRun(
        engine::ApplyToVisibleElementsFiltered(false, kClipCallbacks, PrepareClipWindow),
        "clipped");
    engine::gApplyInside = inside;
    gClipDeleteMode = false;
    return engine::gApplyCount != 0;
}

bool ClipSelectionToToolRectangle(bool deleteInside) {
    return ClipSelectionToRectangle(FrameBandRectangle(), deleteInside);
}

// Returns false without touching the frame when no active layer holds elements. A null margin
// leaves the extent as it is.
bool SurroundActiveLayersWithFrame(const Point* margin) {
    const engine::LayerTest active = engine::LayerSelectionTest(engine::gAllLayersMode != 0);
    bool holdsData = false;
    for (int layer = 1; layer <= engine::kHighestLayerNumber && !holdsData; ++layer)
        holdsData = active(layer) && engine::LayerHasElements(layer);
    // An empty job has no extent: the frame would shrink to a point at the origin.
    if (!holdsData) return false;
    Segment box;
    engine::LayersExtent(box, active, true, false, false);
    if (margin != nullptr) box.GrowBy(*margin);
    return display::SetFrameRect(box);
}

}  // namespace app
