/*
 * Compares the few primitives of a custom aperture with the ways a standard shape can be drawn
 * and, on a match, puts that shape in place of the custom block. RecognizeStandardShape gathers
 * the list and passes it by length to FromOneOrTwo, FromThree or FromFour, which return a shape or
 * nullopt. The forms are tested about the origin, so a figure off centre by more than a small
 * tolerance stays custom. The aperture is changed only after the candidate has passed IsValid.
 */
#include "engine/apertures/shape_recognition.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

#include "engine/apertures/custom_aperture.h"
#include "engine/apertures/shape_data.h"
#include "engine/apertures/thermal.h"
#include "engine/core/numeric.h"
#include "engine/core/units.h"

namespace engine {

// Both sizes have to be set before the call. Size Y is cleared for a square because that type
// keeps its hole there, so a side left in it would read as a hole.
bool MakeRectangleOrSquare(ApertureShape* shape) {
    if (shape->sizeX == shape->sizeY) {
        shape->SetType(kSquareShape);
        shape->sizeY = 0;
        return true;
    }
    shape->SetType(kRectangleShape);
    return false;
}

namespace {

constexpr double kSqrt2 = 1.4142135623730951;
constexpr double kOneDegree = 0.017453292519943295;
constexpr double kDegreesPerRadian = 57.29577951308232;

bool IsNear(double value, double reference) {
    if (reference == 0.0) return std::fabs(value) <= 0.02;
    const double ratio = value / reference;
    return ratio >= 0.98 && ratio <= 1.02;
}

bool WithinAMil(int64_t a, int64_t b) { return std::llabs(a - b) <= gUnitsPerMil; }

bool AtCentre(const Point& p) { return p.x == 0 && p.y == 0; }

struct Line {
    Point a;
    Point b;
    int32_t width = 0;
    bool roundEnds = false;
};

std::optional<Line> LineOf(CustomPrimitive p) {
    if (!IsLinePrimitive(p.Type())) return std::nullopt;
    return Line{p.PointAt(1), p.PointAt(3), p.Word(0), p.Type() == kRoundLinePrimitive};
}

// The ends are symmetric about the centre within the tolerance (the sums of
// their coordinates).
bool IsSymmetric(const Line& l, int64_t tolerance) {
    // Ends at -50 and 51 sum to 1, so a tolerance of 1 admits a line of odd length, which cannot
    // be centred on whole units. The sums are taken in 64 bits because two int32 coordinates can
    // overflow.
    return std::llabs(int64_t{l.a.x} + l.b.x) <= tolerance &&
           std::llabs(int64_t{l.a.y} + l.b.y) <= tolerance;
}

bool IsAxisParallel(const Line& l) { return l.a.x == l.b.x || l.a.y == l.b.y; }

int64_t AxisLength(const Line& l) {
    return std::max(std::llabs(int64_t{l.b.x} - l.a.x), std::llabs(int64_t{l.b.y} - l.a.y));
}

bool IsHorizontal(const Line& l) { return l.a.y == l.b.y; }

// A shape of the type whose extent along the line is along, across it across.
ApertureShape OrientedShape(uint8_t type, const Line& l, int64_t along, int64_t across) {
    ApertureShape s;
    s.type = type;
    s.sizeX = ClampToInt32(IsHorizontal(l) ? along : across);
    s.sizeY = ClampToInt32(IsHorizontal(l) ? across : along);
    return s;
}

ApertureShape RoundShape(int64_t diameter) {
    ApertureShape s;
    s.SetRound(ClampToInt32(diameter));
    return s;
}

// An obround of the line's length plus its width by its width, or a round
// shape when both are equal.
ApertureShape ObroundOf(const Line& l) {
    // Ends at -50 and 50 with width 20 give 100 + 20 = 120 along the line and 20 across. A line of
    // no length gives the round shape.
    const int64_t along = AxisLength(l) + l.width;
    if (along == l.width) return RoundShape(l.width);
    return OrientedShape(kObroundShape, l, along, l.width);
}

// The rectangle or square of the sizes; a non-square only when single.
std::optional<ApertureShape> RectangleOf(int64_t x, int64_t y, bool single) {
    ApertureShape s;
    s.sizeX = ClampToInt32(x);
    s.sizeY = ClampToInt32(y);
    if (MakeRectangleOrSquare(&s)) return s;
    // When a second primitive follows, a rectangle is refused: its size Y is the height and leaves
    // no place for a hole.
    if (!single) return std::nullopt;
    return s;
}

std::optional<ApertureShape> FromPolygon(CustomPrimitive p, bool single) {
    if (!IsPolygonPrimitive(p.Type()) || p.VertexCount() != 4) return std::nullopt;
    Point v[4];
    for (int i = 0; i < 4; ++i) v[i] = p.Vertex(i);
    for (int i = 0; i < 2; ++i) {
        // Vertices 0 and 2, and likewise 1 and 3, have to mirror each other through the centre.
        // That makes the figure a parallelogram, so its first two edges are enough for the tests
        // below.
        if (!WithinAMil(int64_t{v[i].x} + v[i + 2].x, 0) ||
            !WithinAMil(int64_t{v[i].y} + v[i + 2].y, 0)) {
            return std::nullopt;
        }
    }
    const int64_t dx0 = int64_t{v[1].x} - v[0].x;
    const int64_t dy0 = int64_t{v[1].y} - v[0].y;
    const int64_t dx1 = int64_t{v[2].x} - v[1].x;
    const int64_t dy1 = int64_t{v[2].y} - v[1].y;
    // A rectangle needs both edges axis-parallel (so that a parallelogram is
    // not taken for one).
    if (dy0 == 0 && WithinAMil(dx1, 0))
        return RectangleOf(std::llabs(dx0), std::llabs(dy1), single);
    if (dx0 == 0 && WithinAMil(dy1, 0))
        return RectangleOf(std::llabs(dx1), std::llabs(dy0), single);
    // A diamond: both edges diagonal; the halves of an odd size differ by one.
    if (std::llabs(std::llabs(dx0) - std::llabs(dy0)) <= 1 &&
        std::llabs(std::llabs(dx1) - std::llabs(dy1)) <= 1 && dx0 != 0 && dx1 != 0) {
        // The vertices (50, 0), (0, 50), (-50, 0), (0, -50) give dx0 = -50 and dy0 = 50, hence a
        // corner-to-corner size of 100.
        ApertureShape s;
        s.type = kDiamondShape;
        s.sizeX = ClampToInt32(std::llabs(dx0) + std::llabs(dy0));
        return s;
    }
    return std::nullopt;
}

// The shape of the first primitive of a list of one or two.
std::optional<ApertureShape> FromFirstPrimitive(CustomPrimitive p, bool single) {
    switch (p.Type()) {
        case kCirclePrimitive:
            if (!AtCentre(p.PointAt(1))) return std::nullopt;
            return RoundShape(p.Word(0));
        case kRectanglePrimitive:
            if (!AtCentre(p.PointAt(2))) return std::nullopt;
            return RectangleOf(p.Word(0), p.Word(1), single);
        case kSquareLinePrimitive:
        case kRoundLinePrimitive: {
            const Line l = *LineOf(p);
            if (IsSymmetric(l, 1) && IsAxisParallel(l)) {
                // Obrounds and rectangles have no field for a hole, so an axis-parallel line
                // followed by a second primitive is refused, even if it would form a square.
                if (!single) return std::nullopt;
                if (l.roundEnds) return ObroundOf(l);
                const int64_t length = AxisLength(l);
                return RectangleOf(IsHorizontal(l) ? length : l.width,
                                   IsHorizontal(l) ? l.width : length, true);
            }
            // A square-ended line on the diagonal through the centre.
            if (!l.roundEnds && l.a.x == l.a.y && IsSymmetric(l, 1) && l.a.x != 0 &&
                IsNear(l.width * kSqrt2, 4.0 * std::llabs(l.a.x))) {
                // Ends at (-250, -250) and (250, 250) are about 707 apart. With a width of 707 the
                // line is a square standing on its corner: 707 * 1.41421 is 999.8, near 4 * 250 =
                // 1000, and the size rounds to 1000.
                ApertureShape s;
                s.type = kDiamondShape;
                s.sizeX = RoundToInt32(l.width * kSqrt2);
                return s;
            }
            return std::nullopt;
        }
        case kPolygonPrimitive:
        case kOutlinePolygonPrimitive:
            return FromPolygon(p, single);
        default:
            return std::nullopt;
    }
}

std::optional<ApertureShape> FromOneOrTwo(const std::vector<CustomPrimitive>& prims) {
    const bool single = prims.size() == 1;
    std::optional<ApertureShape> shape = FromFirstPrimitive(prims[0], single);
    if (!shape) return std::nullopt;
    if (single) {
        // Size Y is a height for the two elongated types. For the others it would be read as a
        // hole, which a single primitive does not have.
        shape->sizeY =
            (shape->type == kRectangleShape || shape->type == kObroundShape) ? shape->sizeY : 0;
        return shape;
    }
    const CustomPrimitive second = prims[1];
    if (second.Type() != kCirclePrimitive || !AtCentre(second.PointAt(1))) return std::nullopt;
    const int32_t diameter = second.Word(0);
    // A second painted circle is accepted only on top of a circle, where the larger one covers the
    // smaller.
    if (second.IsPaint()) {
        if (shape->type != kRoundShape) return std::nullopt;
        return RoundShape(std::max(shape->sizeX, diameter));
    }
    // A scratch circle becomes the hole: a circle of 100 followed by a scratch circle of 40 gives
    // size X 100 and size Y 40. A hole as wide as the shape or wider is refused.
    if (!ShapeTypeHas(shape->type, kHoleInSizeY) || diameter >= shape->sizeX) return std::nullopt;
    shape->sizeY = diameter;
    return shape;
}

// A square-ended line with a circle of its width on each end.
std::optional<ApertureShape> FromThree(const std::vector<CustomPrimitive>& prims) {
    for (const CustomPrimitive& p : prims) {
        if (!p.IsPaint()) return std::nullopt;
    }
    for (std::size_t i = 0; i < 3; ++i) {
        if (prims[i].Type() != kSquareLinePrimitive) continue;
        const Line l = *LineOf(prims[i]);
        if (!IsAxisParallel(l) || !IsSymmetric(l, 100)) continue;
        bool onStart = false;
        bool onEnd = false;
        int circles = 0;
        for (std::size_t j = 0; j < 3; ++j) {
            if (j == i) continue;
            const CustomPrimitive c = prims[j];
            if (c.Type() != kCirclePrimitive || c.Word(0) != l.width) break;
            ++circles;
            // If the line has no length its ends coincide; the first circle then counts for the
            // start and the second for the end. On a longer line, two circles on the same end
            // leave the other end unmatched.
            if (c.PointAt(1) == l.a && !onStart) {
                onStart = true;
            } else if (c.PointAt(1) == l.b) {
                onEnd = true;
            }
        }
        if (circles == 2 && onStart && onEnd) return ObroundOf(l);
    }
    return std::nullopt;
}

// The thermal test: the two cuts are perpendicular within a degree.
bool ArePerpendicular(double a1, double a2) {
    // A cut has the same direction after half a turn, so the difference is folded by pi and
    // measured to the nearer multiple. For 45 and -44.5 degrees it is 45 + 90 + 44.5 = 179.5,
    // which is 0.5 from 180 and passes.
    const double d = std::fabs(a1 + kPi / 2 - a2);
    const double r = std::fmod(d, kPi);
    return std::min(r, kPi - r) <= kOneDegree;
}

// A paint circle, a scratch circle and two scratch cuts through the centre.
std::optional<ApertureShape> FromFour(const std::vector<CustomPrimitive>& prims) {
    std::optional<CustomPrimitive> outer;
    std::optional<CustomPrimitive> inner;
    std::vector<Line> cuts;
    for (const CustomPrimitive& p : prims) {
        if (p.Type() == kCirclePrimitive && AtCentre(p.PointAt(1))) {
            std::optional<CustomPrimitive>& slot = p.IsPaint() ? outer : inner;
            if (slot) return std::nullopt;
            slot = p;
        } else if (IsLinePrimitive(p.Type()) && !p.IsPaint()) {
            cuts.push_back(*LineOf(p));
        } else {
            return std::nullopt;
        }
    }
    if (!outer || !inner || cuts.size() != 2) return std::nullopt;
    const int32_t outerDiameter = outer->Word(0);
    for (const Line& cut : cuts) {
        if (!IsSymmetric(cut, 1)) return std::nullopt;
        const double length =
            Hypot(static_cast<double>(cut.b.x) - cut.a.x, static_cast<double>(cut.b.y) - cut.a.y);
        // A cut has to span the outer circle, give or take a mil; a shorter one might not open the
        // ring on both sides.
        if (length < outerDiameter - gUnitsPerMil) return std::nullopt;
    }
    if (!WithinAMil(cuts[0].width, cuts[1].width)) return std::nullopt;
    const double a1 = cuts[0].a.AngleTo(cuts[0].b);
    const double a2 = cuts[1].a.AngleTo(cuts[1].b);
    if (!ArePerpendicular(a1, a2)) return std::nullopt;
    ThermalParams params;
    params.outer = outerDiameter;
    params.inner = inner->Word(0);
    params.gap = cuts[0].width;
    params.cuts = 4;
    // The direction of the first cut is enough. NormalizeThermal folds the angle of a four-cut
    // thermal into one quarter turn, so 135 becomes 45 and the order of the cuts hardly matters.
    params.angle = a1 * kDegreesPerRadian;
    ApertureShape thermal;
    if (!params.ToShape(thermal)) {
        // ToShape can fail after it has given the shape a block, so the block is released here.
        ReleaseShapeData(&thermal);
        return std::nullopt;
    }
    return thermal;
}

}  // namespace

void RecognizeStandardShape(ApertureShape* shape) {
    // The stored type is tested, not the real one, so a blanked custom aperture (type 9) is left
    // alone.
    if (shape->type != kCustomShape) return;
    const CustomAperture block = CustomOf(*shape);
    if (block.IsNull()) return;
    std::vector<CustomPrimitive> prims;
    const uint32_t count = block.List().Count();
    if (count < 1 || count > 4) return;
    if (!ForEachPrimitive(block.List(), [&](CustomPrimitive p) {
            prims.push_back(p);
            return true;
        })) {
        return;
    }
    // FromOneOrTwo takes its shape from the first primitive without looking at the polarity, so it
    // relies on this test.
    if (!prims[0].IsPaint()) return;
    std::optional<ApertureShape> standard;
    switch (prims.size()) {
        case 1:
        case 2:
            standard = FromOneOrTwo(prims);
            break;
        case 3:
            standard = FromThree(prims);
            break;
        default:
            standard = FromFour(prims);
            break;
    }
    // Validation comes before the change, so a rejected candidate leaves the custom aperture as it
    // was and gives up its own data.
    if (!standard || !standard->IsValid()) {
        if (standard) ReleaseShapeData(&*standard);
        return;
    }
    // Assign copies the standard shape's data before releasing the custom block.
    ApertureShape recognised = *standard;
    shape->Assign(recognised, false);
    ReleaseShapeData(&recognised);
}

}  // namespace engine
