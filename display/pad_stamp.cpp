// Pads of complex shapes: the aperture's primitives turned into pixel offsets
// once per block, rasterised once into the stamp and ORed per pad, or drawn
// per pad when the stamp would not fit in the drawing area.
#include <algorithm>
#include <new>

#include "display/element_rasteriser.h"
#include "display/mask_blit.h"
#include "display/paint_threads.h"
#include "display/scan/polygon_fill.h"
#include "display/scan/round_shapes.h"
#include "display/scan/span_clip.h"
#include "display/scan/thick_lines.h"
#include "display/span_writers.h"
#include "display/stamp.h"
#include "display/viewport.h"
#include "engine/apertures/aperture_table.h"
#include "engine/apertures/shape_primitives.h"
#include "engine/core/abort.h"
#include "engine/core/messages.h"
#include "engine/core/numeric.h"
#include "engine/core/view_state.h"
#include "engine/job/element_register.h"
#include "engine/polygons/outline.h"

namespace display {

using engine::CustomPrimitive;
using engine::Point;
using engine::PrimitiveList;
using engine::Segment;

namespace {

// What a stamp preparation or a mixed-polarity pad changed and must give back.
struct StampSavedState {
    // True only while gClientSize holds the stamp's bounds; without the flag a restore could put
    // back a size left from an earlier block.
    bool areaSaved = false;
    Point clientSize;
    bool sinksSaved = false;
    SpanSink spanSink = nullptr;
    SpanSink baseSpanSink = nullptr;
};
constinit thread_local StampSavedState gStampSaved;

// Vertex work area of polygon primitives; it grows with the largest polygon.
constinit thread_local std::vector<PolygonVertex> gPrimitiveVertices;
// Outline pads of a flat-ended line: its rectangle's corners as pixel offsets.
constinit thread_local Point gOutlineCorners[4];

// There is one slot, so saves cannot nest: a second save before the restore would overwrite the
// sinks to be given back.
void SaveSpanSinks() {
    gStampSaved.sinksSaved = true;
    gStampSaved.spanSink = gSpanSink;
    gStampSaved.baseSpanSink = gBaseSpanSink;
}

void RestoreSavedSpanSinks() {
    if (!gStampSaved.sinksSaved) return;
    gSpanSink = gStampSaved.spanSink;
    gBaseSpanSink = gStampSaved.baseSpanSink;
    gStampSaved.sinksSaved = false;
}

PrimitiveList PadList() { return PrimitiveList(gPadPrimitives.data()); }

// A primitive point (world units, y up, relative to the pad centre) as a
// pixel offset (y down).
void ToPixelOffset(Point& p) {
    p = {WorldLengthToPixelsX(p.x), WorldLengthToPixelsY(engine::NegateInt32(p.y))};
}

// Takes the point by value, so the caller's copy stays in world units. It serves line and arc
// points, which TransformPadPrimitives leaves unconverted.
Point ToPadPixel(Point p) {
    ToPixelOffset(p);
    return {p.x + gPadPixel.x, p.y + gPadPixel.y};
}

// fn on each primitive of gPadPrimitives, by the count and never past the
// length. A primitive of an unknown type still reaches fn, which reports it.
template <typename Fn>
void WalkPadPrimitives(Fn&& fn) {
    if (gPadPrimitives.size() < static_cast<std::size_t>(engine::kPrimitiveListHeaderSize)) return;
    const PrimitiveList list = PadList();
    const std::size_t available = gPadPrimitives.size() - engine::kPrimitiveListHeaderSize;
    // The length stated in the list is capped by the bytes really held, so a wrong header cannot
    // lead the walk past the vector.
    const std::size_t length = std::min<std::size_t>(list.Length(), available);
    std::uint8_t* p = list.Primitives();
    std::size_t used = 0;
    for (std::uint32_t i = 0; i < list.Count(); ++i) {
        // The head must fit before Size() may read it.
        if (length - used < static_cast<std::size_t>(engine::kPrimitiveHeadSize)) return;
        const CustomPrimitive primitive(p);
        const int size = primitive.Size();
        // A primitive that claims more bytes than remain ends the walk without reaching fn.
        if (size > 0 && static_cast<std::size_t>(size) > length - used) return;
        fn(p);
        // Without a positive size there is no way to find the next primitive, so the walk ends
        // after fn has seen this one.
        if (size <= 0) return;
        p += size;
        used += static_cast<std::size_t>(size);
    }
}

// Points of every primitive except lines and arcs become pixel offsets.
void TransformPadPrimitives() {
    // Converts in place, so it may run only once on each copied list; a second pass would scale
    // pixel offsets again. Lines and arcs keep world units because their corners and ends are
    // worked out from those first. Sizes such as diameters are not converted here either.
    WalkPadPrimitives([](std::uint8_t* bytes) {
        CustomPrimitive p(bytes);
        switch (p.Type()) {
            case engine::kCirclePrimitive: {
                Point c = p.PointAt(1);
                ToPixelOffset(c);
                p.SetPointAt(1, c);
                break;
            }
            // These two have two size words ahead of the centre, so it starts at word 2; a circle
            // has one, so its centre starts at word 1.
            case engine::kRectanglePrimitive:
            case engine::kRingPrimitive: {
                Point c = p.PointAt(2);
                ToPixelOffset(c);
                p.SetPointAt(2, c);
                break;
            }
            case engine::kPolygonPrimitive:
            case engine::kOutlinePolygonPrimitive:
                p.TransformVertices(ToPixelOffset);
                break;
            default:
                break;
        }
    });
}

CustomPrimitive FirstPadPrimitive() {
    if (PadList().Count() == 0 ||
        PadList().Length() < static_cast<std::uint32_t>(engine::kPrimitiveHeadSize)) {
        // The default primitive stands for "none"; ChooseOutlinePad tests for it with IsNull.
        return CustomPrimitive();
    }
    return CustomPrimitive(PadList().Primitives());
}

void ThinEdgeBetween(const Point& a, const Point& b) {
    DrawThinSegment(Segment{a.x, a.y, b.x, b.y});
}

// Outline pads: the edges of the first primitive's polygon around the pad.
void PadPolygonEdges() {
    const CustomPrimitive p = FirstPadPrimitive();
    const int n = p.VertexCount();
    for (int i = 0; i < n; ++i) {
        const Point a = p.Vertex(i);
        // The modulo joins the last vertex back to the first; with no vertices the loop body is
        // not entered, so n = 0 does not divide.
        const Point b = p.Vertex((i + 1) % n);
        ThinEdgeBetween({a.x + gPadPixel.x, a.y + gPadPixel.y},
                        {b.x + gPadPixel.x, b.y + gPadPixel.y});
    }
}

// Outline pads: the rectangle of a flat-ended line.
void PadLineRectangleEdges() {
    Point c[4];
    for (int i = 0; i < 4; ++i)
        c[i] = {gOutlineCorners[i].x + gPadPixel.x, gOutlineCorners[i].y + gPadPixel.y};
    for (int i = 0; i < 4; ++i) ThinEdgeBetween(c[i], c[(i + 1) & 3]);
}

// Outline pads whose outline is drawn from the first primitive; null when
// the pad is drawn filled.
engine::ElementHandler ChooseOutlinePad() {
    const std::uint8_t type = engine::gCurrentAperture.type;
    const CustomPrimitive first = FirstPadPrimitive();
    if (first.IsNull()) return nullptr;
    // A custom shape qualifies only with a single primitive, since the edges of the first would
    // leave out the others.
    const bool single = PadList().Count() == 1;
    if ((type == engine::kDiamondShape || type == engine::kOctagonShape ||
         (type == engine::kCustomShape && single)) &&
        engine::IsPolygonPrimitive(first.Type()) && first.VertexCount() >= 2) {
        return PadPolygonEdges;
    }
    if (type == engine::kCustomShape && single && first.Type() == engine::kSquareLinePrimitive) {
        const Segment line{first.Word(1), first.Word(2), first.Word(3), first.Word(4)};
        // When no corners can be formed, the rectangle collapses onto the line: corners 0 and 1
        // lie on its start and 2 and 3 on its end, so the four edges draw the line there and back
        // plus two points.
        if (!ThickSegmentCorners(gOutlineCorners, line, first.Word(0))) {
            gOutlineCorners[0] = gOutlineCorners[1] = line.Start();
            gOutlineCorners[2] = gOutlineCorners[3] = line.End();
        }
        // The corners were computed in world units from an unconverted line, so they become pixel
        // offsets only now.
        for (Point& corner : gOutlineCorners) ToPixelOffset(corner);
        return PadLineRectangleEdges;
    }
    return nullptr;
}

// Once per pad block: the stamp, or the direct path when it would not fit.
engine::ElementHandler PreparePadStamp() {
    const Point w = gPenPixels;
    const Point h = gPenHalfPixels;
    if (w.x <= 1 && w.y <= 1) return PaintRectanglePad;
    // The pad is centred one pixel further in than its half size, which leaves a margin. With h.x
    // = 10 the centre is 11, the pad covers columns 1 to 21, and the client width set below is 22.
    gPadPixel = {h.x + 1, h.y + 1};
    // This exit comes before anything is saved or replaced, so the direct path has nothing to give
    // back.
    if (!PrepareStamp(h.x + 1, h.y + 1)) return PaintComplexPadDirect;
    // While the stamp is made every clip uses the stamp's bounds.
    gStampSaved.areaSaved = true;
    gStampSaved.clientSize = engine::gClientSize;
    SaveSpanSinks();
    engine::gClientSize = {2 * h.x + 2, 2 * h.y + 2};
    gStampMode = 1;
    WalkPadPrimitives(RasterisePrimitive);
    // Also the normal end of the preparation: the client size and span sinks return to the drawing
    // area's, and gStampMode to 0, before any pad is painted.
    AbandonStampPreparation();
    FinishStamp();
    return StampPad;
}

void RasteriseThickLinePrimitive(const CustomPrimitive& p) {
    const std::int32_t width = p.Word(0);
    const Point a = p.PointAt(1);
    const Point b = p.PointAt(3);
    // Sets the shared pen, and h below refers to it, so the half sizes used from here on are this
    // line's and not the whole pad's.
    SetPenPixels(width, width);
    const Point& h = gPenHalfPixels;
    const Point pa = ToPadPixel(a);
    const Point pb = ToPadPixel(b);
    const auto thin = [&] {
        gLinePixels = Segment{pa.x, pa.y, pb.x, pb.y};
        DrawThinLineSpans();
    };
    // A line less than a pixel or so wide has no half size in either direction and is drawn as a
    // thin line.
    if (h.x == 0 && h.y == 0) {
        thin();
        return;
    }
    // Round ends are whole ellipses on both end points; their inner halves overlap the body drawn
    // next.
    if (p.Type() == engine::kRoundLinePrimitive) {
        SetEllipse(h.x, h.y);
        RasteriseEllipse(pa.x, pa.y, kWholeEllipse);
        RasteriseEllipse(pb.x, pb.y, kWholeEllipse);
    }
    // Only a slanted line needs a polygon; one parallel to an axis is a plain rectangle. The test
    // uses world coordinates, so a line that is level only after rounding to pixels still takes
    // this branch.
    if (a.x != b.x && a.y != b.y) {
        Point corners[4];
        if (!ThickSegmentCorners(corners, Segment{a.x, a.y, b.x, b.y}, width)) {
            thin();
            return;
        }
        PolygonVertex ring[4];
        Segment box = engine::EmptyBox();
        for (int i = 0; i < 4; ++i) {
            const Point c = ToPadPixel(corners[i]);
            ring[i].x = c.x;
            ring[i].y = c.y;
            box.Include(c);
        }
        if (BoxMissesView(box)) return;
        PolygonVertex* r = BuildVertexRing(ring, ring + 4, true);
        if (r == nullptr) return;
        // Clipping is spared when the whole box lies in view. During a stamp preparation the view
        // is the stamp's area.
        if (BoxInsideView(box)) {
            FillConvexRing(r);
        } else {
            ClipAndFillRing(r);
        }
        return;
    }
    // The rectangle grows by the half width across the line only. With pa = (10, 20), pb = (40,
    // 20) and h.y = 5 it spans x 10 to 40 and y 15 to 25.
    if (a.y == b.y) {
        FillRectSpans(std::min(pa.x, pb.x), std::max(pa.x, pb.x), pa.y - h.y, pa.y + h.y,
                      gSpanSink);
    } else {
        FillRectSpans(pa.x - h.x, pa.x + h.x, std::min(pa.y, pb.y), std::max(pa.y, pb.y),
                      gSpanSink);
    }
}

// Every turn of the ring goes the same way and each row meets it in one run.
bool IsConvexRing(const PolygonVertex* ring) {
    // Stays 0 until the first real turn. Collinear points give a cross product of 0 and are passed
    // over, so they do not spoil convexity.
    int sense = 0;
    const PolygonVertex* v = ring;
    do {
        const PolygonVertex* a = v->next;
        const PolygonVertex* b = a->next;
        // The corner (0,0), (4,0), (4,3) gives 4 * 3 - 0 * 0 = 12, sense 1. The factors are
        // widened before subtracting, as 32 bits could overflow.
        const std::int64_t cross = (std::int64_t{a->x} - v->x) * (std::int64_t{b->y} - a->y) -
                                   (std::int64_t{a->y} - v->y) * (std::int64_t{b->x} - a->x);
        const int s = cross > 0 ? 1 : cross < 0 ? -1 : 0;
        if (s != 0) {
            if (sense != 0 && s != sense) return false;
            sense = s;
        }
        v = a;
    } while (v != ring);
    // Equal turns alone do not prove convexity: a five-pointed star drawn in one stroke also turns
    // one way throughout, but a row can cross it in several runs.
    return IsRowMonotoneRing(ring);
}

void RasterisePolygonPrimitive(const CustomPrimitive& p) {
    const int n = p.VertexCount();
    // The work area only grows, so entries past n may be left from a larger polygon; the ring is
    // therefore built from the first n alone.
    if (gPrimitiveVertices.size() < static_cast<std::size_t>(n))
        gPrimitiveVertices.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const Point v = p.Vertex(i);
        gPrimitiveVertices[i] =
            PolygonVertex{v.x + gPadPixel.x, v.y + gPadPixel.y, nullptr, nullptr};
    }
    PolygonVertex* ring =
        BuildVertexRing(gPrimitiveVertices.data(), gPrimitiveVertices.data() + n, false);
    if (ring == nullptr) {
        // A polygon that has vertices but yields no ring still leaves a mark, one pixel at the
        // pad's position.
        if (n != 0) PlotPixelClipped(gPadPixel.x, gPadPixel.y);
        return;
    }
    // Polygon primitives are convex by their definition, but one from a file
    // or an edit may not be: such a ring is filled like an outline primitive.
    if (p.Type() == engine::kPolygonPrimitive && IsConvexRing(ring)) {
        ClipAndFillRing(ring);
        return;
    }
    std::vector<std::uint32_t> words;
    const PolygonVertex* v = ring;
    // The ring has no end marker, so the walk stops on returning to its start. A triangle gives
    // six words, x before y, and a count of 3.
    do {
        words.push_back(static_cast<std::uint32_t>(v->x));
        words.push_back(static_cast<std::uint32_t>(v->y));
        v = v->next;
    } while (v != ring);
    engine::Outline outline;
    outline.SetWords(words.data(), static_cast<std::uint32_t>(words.size()),
                     static_cast<std::uint32_t>(words.size() / 2));
    outline.UpdateBounds();
    FillOutline(outline);
}

}  // namespace

engine::ElementHandler ChooseComplexPadRasteriser() {
    const PrimitiveList list = engine::GetShapePrimitives(&engine::gCurrentAperture, true, false);
    if (list.IsNull()) return PaintPixelPad;
    try {
        // The list is copied because TransformPadPrimitives overwrites its points with pixel
        // offsets, which must not reach the aperture's own list.
        gPadPrimitives.assign(list.Header(), list.Header() + list.TotalSize());
    } catch (const std::bad_alloc&) {
        FailPaintingOutOfMemory();
    }
    TransformPadPrimitives();
    if (gOutlinePads != 0) {
        // A null answer falls through, so an outline pad with no simple outline is prepared as a
        // filled one.
        if (const engine::ElementHandler outline = ChooseOutlinePad()) return outline;
    }
    return PreparePadStamp();
}

// Draws one primitive around gPadPixel. Points of circles, rectangles, rings and polygons are
// already pixel offsets, while the size words are still world units and are converted here.
bool RasterisePrimitive(std::uint8_t* bytes) {
    const CustomPrimitive p(bytes);
    // In a stamp mode the writer is picked anew for each primitive from its polarity, so the order
    // of the list matters. In mode 0 the sinks already in place are used.
    if (gStampMode != 0) SetSpanSinks(StampSpanWriter(p.IsPaint()));
    const Point& c = gPadPixel;
    switch (p.Type()) {
        case engine::kCirclePrimitive: {
            const std::int32_t d = p.Word(0);
            const Point o = p.PointAt(1);
            SetEllipse(HalfPixelsX(d), HalfPixelsY(d));
            RasteriseEllipse(c.x + o.x, c.y + o.y, kWholeEllipse);
            break;
        }
        case engine::kRectanglePrimitive: {
            const Point o = p.PointAt(2);
            const std::int32_t hx = HalfPixelsX(p.Word(0));
            const std::int32_t hy = HalfPixelsY(p.Word(1));
            const std::int32_t x = c.x + o.x;
            const std::int32_t y = c.y + o.y;
            FillRectSpans(x - hx, x + hx, y - hy, y + hy, gSpanSink);
            break;
        }
        case engine::kSquareLinePrimitive:
        case engine::kRoundLinePrimitive:
            RasteriseThickLinePrimitive(p);
            break;
        case engine::kRingPrimitive: {
            const Point o = p.PointAt(2);
            SetEllipse(HalfPixelsX(p.Word(0)), HalfPixelsY(p.Word(0)));
            BeginHole(p.Word(1));
            if (BeginHoleRows(c.x + o.x, c.y + o.y))
                RasteriseEllipse(c.x + o.x, c.y + o.y, kWholeEllipse);
            // Ends the hole even when BeginHoleRows returned false; otherwise the hole would stay
            // in force for the next primitive.
            EndHole();
            break;
        }
        case engine::kPolygonPrimitive:
        case engine::kOutlinePolygonPrimitive:
            RasterisePolygonPrimitive(p);
            break;
        case engine::kArcPrimitive:
        case engine::kSquareArcPrimitive: {
            engine::ElementRegister& e = engine::gCurrentElement;
            SetArcPen(p.Word(0));
            e.arc = p.Arc();
            // The ends are derived while the arc is still wholly in world units. Converting the
            // centre first would mix pixels with a world radius, so it follows the ends.
            Segment& ends = e.ArcEndsToSegment();
            ends.SetStart(ToPadPixel(ends.Start()));
            ends.SetEnd(ToPadPixel(ends.End()));
            e.arc.centre = ToPadPixel(e.arc.centre);
            PaintArcWithPen();
            break;
        }
        default:
            ShowPaintMessage(
                [] { engine::ShowFormattedError("Unknown custom aperture primitive"); });
            engine::AbortTo<engine::gPaintAbortJump>(-1);
    }
    // The walk ignores this result; an unknown type leaves through the abort above instead.
    return true;
}

void StampPad() { StampAt(gPadPixel); }

void PaintComplexPadDirect() {
    const bool mixed = PadList().Summary() == 0;
    if (mixed) {
        // Primitives that both paint and clear are composed in the stamp first and then copied, so
        // that clearing affects this pad and not what the layer already holds. The sinks are saved
        // because RasterisePrimitive replaces them for each primitive.
        gStampMode = -1;
        SaveSpanSinks();
    } else {
        gStampMode = 0;
    }
    WalkPadPrimitives(RasterisePrimitive);
    if (mixed) {
        BlitStampAtOrigin();
        // Comes after the blit and puts back the sinks that the next pad or element will write
        // through.
        RestoreSavedSpanSinks();
    }
    gStampMode = 0;
}

// Swapping with an empty temporary releases the storage, whereas clear() would keep the capacity.
void FreePadPrimitives() { std::vector<std::uint8_t>().swap(gPadPrimitives); }

// Gives back whatever a preparation changed, whether it finished or was cut short. The saved flags
// decide what is restored, so a call with nothing saved leaves the client size and sinks alone.
void AbandonStampPreparation() {
    if (gStampSaved.areaSaved) {
        engine::gClientSize = gStampSaved.clientSize;
        gStampSaved.areaSaved = false;
    }
    RestoreSavedSpanSinks();
    // A preparation cut short inside a ring has not reached its EndHole, so the hole is switched
    // off here.
    gHoleActive = 0;
    gStampMode = 0;
}

}  // namespace display
