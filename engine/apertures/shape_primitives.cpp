/*
 * Turns a shape into the list of paint and scratch primitives that draws it. Thermal and custom
 * shapes hand out the list they carry; for others one is built from the sizes in a buffer of the
 * current thread. A built list, like the line from ObroundCentreLine, lasts only until the next
 * call on that thread that fills the same buffer. Target figures have their own buffer and do not
 * disturb a shape's list. Scratch primitives come after the paint they cut, so the order of
 * appends matters.
 */
#include "engine/apertures/shape_primitives.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/apertures/aperture_table.h"
#include "engine/apertures/custom_aperture.h"
#include "engine/apertures/thermal.h"
#include "engine/core/numeric.h"
#include "engine/core/units.h"
#include "engine/geometry/arc.h"
#include "engine/geometry/transform.h"

namespace engine {

namespace {

thread_local PrimitiveListBuffer gShapeList;
thread_local PrimitiveListBuffer gTargetList;
thread_local PrimitiveListBuffer gPlaceholderList;
constinit thread_local CentreLine gObroundLine;

constexpr Point kCentre{0, 0};

// Template figures are laid out for a size of 10000.
class TemplateScale {
  public:
    explicit TemplateScale(int32_t size) : factor_(size * 0.0001) {}
    // Size 20000 doubles the template, so a width of 625 becomes 1250. Each coordinate is rounded
    // by itself.
    int32_t operator()(int32_t v) const { return RoundToInt32(v * factor_); }
    Point operator()(const Point& p) const { return {(*this)(p.x), (*this)(p.y)}; }

  private:
    double factor_;
};

void AddCross(PrimitiveListBuffer& list, const TemplateScale& s, uint8_t type, uint8_t polarity,
              int32_t width, int32_t halfLength) {
    list.Append(
        MakeLine(type, polarity, s(width), s(Point{-halfLength, 0}), s(Point{halfLength, 0})));
    list.Append(
        MakeLine(type, polarity, s(width), s(Point{0, -halfLength}), s(Point{0, halfLength})));
}

// Two square-ended painted lines corner to corner of the square of half side reach.
void AddDiagonalCross(PrimitiveListBuffer& list, const TemplateScale& s, int32_t width,
                      int32_t reach) {
    list.Append(MakeLine(kSquareLinePrimitive, kPaintPolarity, s(width), s(Point{-reach, -reach}),
                         s(Point{reach, reach})));
    list.Append(MakeLine(kSquareLinePrimitive, kPaintPolarity, s(width), s(Point{-reach, reach}),
                         s(Point{reach, -reach})));
}

// Kinds 2 to 5: a circle with two scratch squares in opposite quadrants
// (first and third for the even kinds), with a ring arc for 2 and 3.
void AddQuadrantTarget(PrimitiveListBuffer& list, int kind, int32_t size) {
    const bool withArc = kind <= 3;
    // The arc is 8 mils wide and centred on the edge of the circle, adding 4 mils all round. For a
    // size of 100 mils, d is 92 and the arc ends at 46 + 4 = 50.
    const int32_t d = withArc ? size - 8 * gUnitsPerMil : size;
    // When the arc would use up the whole size there is no circle left to cut, so a plain one of
    // the full size is used.
    if (d <= 0) {
        list.Append(MakeCircle(kPaintPolarity, size, kCentre));
        return;
    }
    list.Append(MakeCircle(kPaintPolarity, d, kCentre));
    // Each square starts at the centre and runs just past the circle: for d = 1000 the side is 510
    // and q is 255, covering 0 to 510 where the radius is 500.
    const int32_t side = d / 2 + 10;
    const int32_t q = d / 4 + 5;
    if (kind % 2 == 0) {
        list.Append(MakeRectangle(kScratchPolarity, side, side, {q, q}));
        list.Append(MakeRectangle(kScratchPolarity, side, side, {-q, -q}));
    } else {
        list.Append(MakeRectangle(kScratchPolarity, side, side, {-q, q}));
        list.Append(MakeRectangle(kScratchPolarity, side, side, {q, -q}));
    }
    if (withArc) {
        // Painted after the scratch squares, so the ring stays closed across the cut quadrants.
        ArcRecord arc;
        arc.SetCircle(kCentre, d / 2);
        list.Append(MakeArc(kPaintPolarity, 8 * gUnitsPerMil, arc));
    }
}

void AddDiamond(PrimitiveListBuffer& list, uint8_t polarity, int32_t size) {
    PrimitiveRecord diamond(kPolygonPrimitive, polarity, 4);
    diamond.View().SetDiamond(size);
    list.Append(diamond);
}

// The arrow of kind 11 turned by quarter turns.
void AddArrow(PrimitiveListBuffer& list, const TemplateScale& s, int quarterTurns) {
    // The tip is at the origin and the base at x = -2500. The shaft spans -5000 to -2400, so the
    // two overlap by 100 and leave no gap.
    std::vector<Point> triangle{{0, 0}, {-2500, -2000}, {-2500, 2000}};
    Point centre{-3700, 0};
    Point rect{2600, 750};
    for (int i = 0; i < quarterTurns; ++i) {
        for (Point& p : triangle) Rotate90(p);
        Rotate90(centre);
        // A rectangle record has no angle, so a quarter turn swaps its width and height.
        rect.SwapXY();
    }
    for (Point& p : triangle) p = s(p);
    list.Append(MakePolygon(kPaintPolarity, triangle));
    list.Append(MakeRectangle(kPaintPolarity, s(rect.x), s(rect.y), s(centre)));
}

void BuildTarget(PrimitiveListBuffer& list, int kind, int32_t size) {
    const TemplateScale s(size);
    switch (kind) {
        case 0:
            list.Append(MakeRing(kPaintPolarity, s(10000), s(6875), kCentre));
            list.Append(MakeCircle(kPaintPolarity, s(4375), kCentre));
            AddCross(list, s, kSquareLinePrimitive, kScratchPolarity, 625, 5000);
            break;
        case 1:
            list.Append(MakeRing(kPaintPolarity, s(6875), s(4375), kCentre));
            AddCross(list, s, kSquareLinePrimitive, kPaintPolarity, 625, 5000);
            break;
        case 2:
        case 3:
        case 4:
        case 5:
            AddQuadrantTarget(list, kind, size);
            break;
        case 7:
            list.Append(MakeLine(kSquareLinePrimitive, kPaintPolarity, s(625),
                                 s(Point{-4688, -5000}), s(Point{-4688, 5000})));
            list.Append(MakeLine(kSquareLinePrimitive, kPaintPolarity, s(625),
                                 s(Point{-5000, 4688}), s(Point{5000, 4688})));
            list.Append(MakeLine(kSquareLinePrimitive, kPaintPolarity, s(625), s(Point{4688, 5000}),
                                 s(Point{4688, -5000})));
            list.Append(MakeLine(kSquareLinePrimitive, kPaintPolarity, s(625),
                                 s(Point{5000, -4688}), s(Point{-5000, -4688})));
            break;
        case 8:
            AddDiamond(list, kPaintPolarity, size);
            AddDiamond(list, kScratchPolarity, static_cast<int32_t>(int64_t{size} * 3 / 4));
            break;
        case 9:
            list.Append(MakeRing(kPaintPolarity, s(10000), s(8750), kCentre));
            // The ends lie about 4685 from the centre, within the ring's band of 4375 to 5000.
            AddDiagonalCross(list, s, 500, 3313);
            break;
        case 10:
            // Half the width adds about 177 to the reach on each axis, so the corners of the ends
            // come to 5000.
            AddDiagonalCross(list, s, 500, 4823);
            break;
        case 11:
        case 12:
        case 13:
        case 14:
            AddArrow(list, s, kind - kArrowTargetKind);
            break;
        default:  // 6
            list.Append(MakeRing(kPaintPolarity, s(5000), s(4375), kCentre));
            list.Append(MakeRing(kPaintPolarity, s(2500), s(1875), kCentre));
            AddCross(list, s, kRoundLinePrimitive, kPaintPolarity, 312, 4844);
            break;
    }
}

void AppendCentreLine(PrimitiveListBuffer& list, uint8_t type, const CentreLine& c) {
    list.Append(MakeLine(type, kPaintPolarity, c.width, c.line.Start(), c.line.End()));
}

void AppendHole(PrimitiveListBuffer& list, const ApertureShape& shape) {
    if (shape.HasHole()) list.Append(MakeCircle(kScratchPolarity, shape.sizeY, kCentre));
}

void BuildRoundedRectangle(PrimitiveListBuffer& list, const ApertureShape& shape) {
    const Point half =
        HalfExtent(static_cast<uint32_t>(shape.sizeX), static_cast<uint32_t>(shape.sizeY));
    const int32_t r = shape.extra;
    const int32_t hx = half.x;
    const int32_t hy = half.y;
    // The body has its corners cut off by r, and a disc at each cut rounds it. For half sides 500
    // and 300 with r = 100, one cut runs from (400, 300) to (500, 200) and its disc is centred at
    // (400, 200).
    list.Append(MakePolygon(kPaintPolarity, {{hx - r, hy},
                                             {hx, hy - r},
                                             {hx, r - hy},
                                             {hx - r, -hy},
                                             {r - hx, -hy},
                                             {-hx, r - hy},
                                             {-hx, hy - r},
                                             {r - hx, hy}}));
    for (const Point& c : {Point{hx - r, hy - r}, Point{hx - r, r - hy}, Point{r - hx, r - hy},
                           Point{r - hx, hy - r}}) {
        list.Append(MakeCircle(kPaintPolarity, 2 * r, c));
    }
}

void BuildDrawnTarget(PrimitiveListBuffer& list, const ApertureShape& shape) {
    const int32_t h = static_cast<int32_t>((int64_t{shape.sizeX} + 1) / 2);
    // Here sizeY is the D code of the pen, not a length. A pen that is missing, or wider than half
    // the target, gives lines of width 0.
    const ApertureSlot* pen = FindDCode(shape.sizeY);
    int32_t w = pen != nullptr ? pen->shape.sizeX : 0;
    if (w > h || w < 0) w = 0;
    // The end points are drawn in by half the pen so that the round ends stop at h: a target of
    // 1000 with a pen of 100 has its ends at 450.
    list.Append(MakeLine(kRoundLinePrimitive, kPaintPolarity, w, {h - w / 2, 0}, {w / 2 - h, 0}));
    list.Append(MakeLine(kRoundLinePrimitive, kPaintPolarity, w, {0, h - w / 2}, {0, w / 2 - h}));
}

}  // namespace

const CentreLine* ObroundCentreLine(int32_t w, int32_t h) {
    gObroundLine.width = std::min(w, h);
    const int32_t d = static_cast<int32_t>(std::llabs(int64_t{w} - h));
    // An odd difference puts the extra unit at the positive end and keeps the full length: 105 x
    // 100 gives -2 to 3. The round ends supply the rest of the longer side, and equal sides give a
    // line of no length.
    const int32_t start = -(d / 2);
    if (w >= h) {
        gObroundLine.line = Segment{start, 0, start + d, 0};
    } else {
        gObroundLine.line = Segment{0, start, 0, start + d};
    }
    return &gObroundLine;
}

void RectangleCentreLine(CentreLine* out, const Point& size, const Point& centre) {
    if (size.y <= size.x) {
        out->width = size.y;
        // Square ends add no length, so the line spans the whole longer side: 300 x 100 gives -150
        // to 150 with width 100.
        out->line = Segment{-size.x / 2, 0, -size.x / 2 + size.x, 0};
    } else {
        out->width = size.x;
        out->line = Segment{0, -size.y / 2, 0, -size.y / 2 + size.y};
    }
    out->line.Translate(centre);
}

PrimitiveList TargetPrimitives(int kind, int32_t size) {
    if (kind < 0 || kind >= kTargetKindCount) kind = kDefaultTargetKind;
    gTargetList.Clear();
    BuildTarget(gTargetList, kind, size);
    return gTargetList.View();
}

PrimitiveList LegacyPlaceholderPrimitives(int32_t size) {
    const TemplateScale s(size);
    gPlaceholderList.Clear();
    gPlaceholderList.Append(MakeRectangle(kPaintPolarity, s(10000), s(10000), kCentre));
    // Five points give four strokes in the shape of an M, and the round ends fill the joints.
    const Point m[5] = {{-2500, -2500}, {-2500, 2500}, {0, 0}, {2500, 2500}, {2500, -2500}};
    for (int i = 0; i < 4; ++i) {
        gPlaceholderList.Append(
            MakeLine(kRoundLinePrimitive, kScratchPolarity, s(690), s(m[i]), s(m[i + 1])));
    }
    return gPlaceholderList.View();
}

PrimitiveList GetShapePrimitives(const ApertureShape* shape, bool forDrawing, bool simpleToo) {
    const int type = shape->type;
    // This switch answers the types that need no building and lets the others through to the
    // second one. A null list means there is nothing to walk, which ForEachPrimitive counts as
    // success.
    switch (type) {
        case kRoundShape:
        case kSquareShape:
        case kRectangleShape:
        case kObroundShape:
        case kDrawnObroundShape:
        case kNcToolShape:
            if (!simpleToo) return {};
            break;
        case kThermalShape:
            return shape->thermal != nullptr ? shape->thermal->Outline() : PrimitiveList{};
        case kTargetShape:
            // For a target, sizeY holds the kind and sizeX the size.
            return TargetPrimitives(shape->sizeY, shape->sizeX);
        case kCustomShape: {
            const CustomAperture block = CustomOf(*shape);
            if (block.IsNull()) return {};
            // A list that only scratches would paint nothing, so for drawing the arrow target
            // takes its place.
            if (forDrawing && block.List().Summary() < 0)
                return TargetPrimitives(kArrowTargetKind, shape->sizeX);
            return block.List();
        }
        case kDiamondShape:
        case kDrawnTargetShape:
        case kOctagonShape:
        case kRoundedRectangleShape:
            break;
        default:
            return {};
    }

    gShapeList.Clear();
    switch (type) {
        case kRoundShape:
        case kNcToolShape:
            gShapeList.Append(MakeCircle(kPaintPolarity, shape->sizeX, kCentre));
            if (type == kRoundShape) AppendHole(gShapeList, *shape);
            break;
        case kSquareShape:
        case kRectangleShape: {
            CentreLine line;
            const Point size = type == kSquareShape ? Point{shape->sizeX, shape->sizeX}
                                                    : Point{shape->sizeX, shape->sizeY};
            RectangleCentreLine(&line, size, kCentre);
            AppendCentreLine(gShapeList, kSquareLinePrimitive, line);
            if (type == kSquareShape) AppendHole(gShapeList, *shape);
            break;
        }
        case kObroundShape:
        case kDrawnObroundShape:
            AppendCentreLine(gShapeList, kRoundLinePrimitive,
                             *ObroundCentreLine(shape->sizeX, shape->sizeY));
            break;
        case kDiamondShape:
            AddDiamond(gShapeList, kPaintPolarity, shape->sizeX);
            if (shape->sizeY > 0 && shape->sizeY < shape->sizeX) {
                gShapeList.Append(MakeCircle(kScratchPolarity, shape->sizeY, kCentre));
            }
            break;
        case kDrawnTargetShape:
            BuildDrawnTarget(gShapeList, *shape);
            break;
        case kOctagonShape: {
            PrimitiveRecord octagon(kPolygonPrimitive, kPaintPolarity, 8);
            octagon.View().SetOctagon(shape->sizeX);
            gShapeList.Append(octagon);
            AppendHole(gShapeList, *shape);
            break;
        }
        case kRoundedRectangleShape:
            BuildRoundedRectangle(gShapeList, *shape);
            break;
        default:
            break;
    }
    // The view is taken after the last append, because a growing vector may move its storage.
    return gShapeList.View();
}

bool ForEachShapePrimitive(const ApertureShape* shape,
                           const std::function<bool(CustomPrimitive)>& fn) {
    // With both flags false, simple shapes give a null list, so fn is not called and the result is
    // true. fn must not request primitives that are built in the same buffer on this thread, as
    // that would refill the list being walked.
    return ForEachPrimitive(GetShapePrimitives(shape, false, false), fn);
}

// Clears the state of the calling thread only. Built lists handed out on it earlier must not be
// used afterwards.
void ResetShapePrimitivesState() {
    gShapeList.Clear();
    gTargetList.Clear();
    gPlaceholderList.Clear();
    gObroundLine = CentreLine{};
}

}  // namespace engine
