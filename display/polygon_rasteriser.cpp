// Polygons: filled by the even-odd scan with their holes, or drawn as
// one-pixel outlines.
#include <algorithm>

#include "display/element_rasteriser.h"
#include "display/element_view_options.h"
#include "display/scan/polygon_fill.h"
#include "display/scan/span_clip.h"
#include "display/scan/thick_arc.h"
#include "display/viewport.h"
#include "engine/core/view_state.h"
#include "engine/geometry/transform.h"
#include "engine/job/element_register.h"
#include "engine/polygons/outline.h"
#include "engine/polygons/polygon.h"

namespace display {

using engine::Outline;
using engine::Point;
using engine::Segment;

namespace {

// The box is a vertical or horizontal line (or a point).
bool IsLineBox(const Segment& box) { return box.x1 == box.x2 || box.y1 == box.y2; }

// The hole's box in pixels; true, with the hole moved to pixels, when it can
// show and is not a line.
bool PrepareHoleRing(Outline& hole) {
    // The box is converted and tested first, so a hole outside the view is turned away before its
    // vertices are converted. On false only the box is in pixels, and the caller must skip or
    // delete the hole.
    hole.box.TransformBox();
    if (BoxMissesView(hole.box) || IsLineBox(hole.box)) return false;
    hole.TransformAndClean();
    return true;
}

}  // namespace

engine::ElementHandler BeginPolygonBlock() {
    BeginBlockColour(0);
    engine::SetPointTransform(PointToScreen);
    return PaintPolygon;
}

// Works on the element's polygon in place: afterwards its outlines hold pixels and the holes
// dropped by the fill are gone, so a second call on the same object would convert pixels again.
void PaintPolygon() {
    engine::Polygon* polygon = engine::gCurrentElement.polygon;
    if (polygon == nullptr || polygon->first == nullptr) return;
    Outline& boundary = *polygon->first;
    boundary.box.TransformBox();
    // A box that comes down to one pixel column or row is drawn as a line, such as (40, 10) to
    // (40, 25), without looking at vertices or holes.
    if (IsLineBox(boundary.box)) {
        DrawThinSegment(boundary.box);
        return;
    }
    boundary.TransformAndClean();
    if (OutlinesOnly()) {
        OutlinePolygonRing(boundary);
        for (Outline* hole = boundary.next; hole != nullptr; hole = hole->next) {
            if (PrepareHoleRing(*hole)) OutlinePolygonRing(*hole);
        }
        return;
    }
    DrawHorizontalEdges(boundary);
    // Holes that cannot show are dropped before the fill.
    Outline* kept = &boundary;
    for (Outline* hole = boundary.next; hole != nullptr;) {
        Outline* next = hole->next;
        if (PrepareHoleRing(*hole) && hole->VertexCount() >= 3) {
            kept->next = hole;
            kept = hole;
        } else {
            delete hole;
        }
        hole = next;
    }
    // Until this line the last kept outline may still point at a deleted hole. With holes A, B and
    // C and only A kept, A's link ends here.
    kept->next = nullptr;
    FillPolygonWithHoles(*polygon);
}

void DrawHorizontalEdges(const Outline& outline) {
    if (outline.WordCount() == 0) return;
    const std::int32_t h = engine::gClientSize.y;
    std::uint32_t i = 0;
    do {
        if (!outline.IsArcVertex(i)) {
            Segment chord;
            outline.SegmentAt(chord, i);
            // The unsigned comparison tests both limits at once: y = -1 becomes 4294967295 and
            // fails, while 0 to h pass.
            if (chord.y1 == chord.y2 &&
                static_cast<std::uint32_t>(chord.y1) <= static_cast<std::uint32_t>(h)) {
                FillSpanClipped(chord.y1, std::min(chord.x1, chord.x2),
                                std::max(chord.x1, chord.x2));
            }
        }
        // The index returning to 0 ends the ring. The body runs before that test, so an empty
        // outline has to be turned away above.
        i = outline.NextIndex(i);
    } while (i != 0);
}

void OutlinePolygonRing(const Outline& outline) {
    if (outline.WordCount() == 0) return;
    engine::ElementRegister& e = engine::gCurrentElement;
    std::uint32_t i = 0;
    do {
        engine::OutlineEdge edge;
        outline.EdgeAt(edge, i);
        if (!edge.IsArc()) {
            DrawThinSegment(
                Segment{edge.arc.start.x, edge.arc.start.y, edge.arc.end.x, edge.arc.end.y});
        } else {
            // Pixels have y downwards; the arc record wants y upwards and a
            // clockwise sense.
            engine::ArcRecord arc = edge.arc;
            Point startPixel = edge.Start();
            Point endPixel = edge.End();
            arc.start.y = -arc.start.y;
            arc.end.y = -arc.end.y;
            // Swapping the ends makes a counter-clockwise arc the same arc run clockwise. Both
            // pairs are swapped together so that the arc and the segment keep the same start.
            if ((edge.flags & engine::kArcFlagCounterClockwise) != 0) {
                std::swap(arc.start, arc.end);
                std::swap(startPixel, endPixel);
            }
            arc.quadrantMask = 0;
            // ThickArc gets the arc through gCurrentElement, whose arc and segment are overwritten
            // for each arc edge. The radius, unlike the ends, is still a world length and is
            // converted per axis.
            e.arc = arc;
            e.segment = Segment{startPixel.x, startPixel.y, endPixel.x, endPixel.y};
            ThickArc(WorldLengthToPixelsX(arc.radius), WorldLengthToPixelsY(arc.radius));
            RestoreSpanSink();
        }
        i = outline.NextIndex(i);
    } while (i != 0);
}

}  // namespace display
