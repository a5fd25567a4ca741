/*
 * Resizes apertures by changing a copy and storing it back only when the result is valid. Most
 * shapes change through their size fields, while a custom aperture is walked primitive by
 * primitive into a builder, whose finished block replaces the old one. A primitive that would
 * vanish is left out and the others carry on. Amounts are full widths, so an edge moves by half of
 * them, and holes either follow the copper or take the opposite sign.
 */
#include "engine/apertures/shape_growth.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/apertures/aperture_shape.h"
#include "engine/apertures/custom_aperture.h"
#include "engine/apertures/shape_data.h"
#include "engine/apertures/thermal.h"
#include "engine/apertures/tool_table.h"
#include "engine/core/numeric.h"
#include "engine/geometry/polygon_node.h"

namespace engine {

namespace {

constexpr double kSqrt2 = 1.4142135623730951;

// v + d, or nothing when the result would be negative.
bool GrowSize(int32_t& v, int32_t d) {
    // The sum is taken in 64 bits so it cannot wrap. Zero is accepted, and v keeps its old value
    // on failure.
    const int64_t grown = int64_t{v} + d;
    if (grown < 0) return false;
    v = ClampToInt32(grown);
    return true;
}

// The ends of a square-ended line moved outwards by d/2 each along the line.
bool StretchSquareLine(CustomPrimitive p, int32_t d) {
    const Point a = p.PointAt(1);
    const Point b = p.PointAt(3);
    const double dx = static_cast<double>(b.x) - a.x;
    const double dy = static_cast<double>(b.y) - a.y;
    const double length = Hypot(dx, dy);
    // Tested before the zero length, so a line of no length fails for a negative d and otherwise
    // keeps its ends, having no direction. With d = 20, a line from (0, 0) to (100, 0) comes to
    // run from (-10, 0) to (110, 0).
    if (d < 0 && -static_cast<double>(d) >= length) return false;
    if (length == 0.0) return true;
    const double ux = dx / length * (d / 2.0);
    const double uy = dy / length * (d / 2.0);
    p.SetPointAt(1, Point{RoundToInt32(a.x - ux), RoundToInt32(a.y - uy)});
    p.SetPointAt(3, Point{RoundToInt32(b.x + ux), RoundToInt32(b.y + uy)});
    return true;
}

// The polygon's outline moved outwards by d/2 (inwards for a negative d), its
// vertex order kept. False when it collapses.
bool GrowPolygon(CustomPrimitive p, int32_t d, std::vector<Point>& out) {
    std::vector<Point> points;
    for (int i = 0; i < p.VertexCount(); ++i) points.push_back(p.Vertex(i));
    PolygonNode node;
    if (!node.SetVertices(points.data(), static_cast<uint32_t>(points.size())) ||
        !node.Normalize(0))
        return false;
    // Read after Normalize and before Offset, so that Reverse can restore this direction if the
    // offset turned the outline.
    const uint8_t orientation = node.orientation;
    // A boundary: a negative offset grows it, whichever way it runs.
    node.boundary = 1;
    if (d != 0 && !node.Offset(-(d / 2))) return false;
    if (node.orientation != orientation) node.Reverse();
    if (node.vertexCount < 3 || node.vertexCount > static_cast<uint32_t>(kMaxPolygonVertices))
        return false;
    out.assign(node.vertices, node.vertices + node.vertexCount);
    return true;
}

}  // namespace

bool AddGrownPrimitive(PrimitiveBuilder& builder, CustomPrimitive primitive, bool growHoles,
                       int32_t dx, int32_t dy) {
    // With dx = 20 and holes not growing, a painted circle of 100 becomes 120 and a scratch circle
    // of 40 becomes 20.
    const bool shrinkAsHole = !primitive.IsPaint() && !growHoles;
    const int32_t d = shrinkAsHole ? -dx : dx;
    const int32_t second = shrinkAsHole ? -dy : dy;
    const uint8_t polarity = primitive.Polarity();

    if (IsPolygonPrimitive(primitive.Type())) {
        std::vector<Point> vertices;
        if (!GrowPolygon(primitive, d, vertices)) return false;
        PrimitiveRecord grown = MakePolygon(polarity, vertices, primitive.Type());
        return !builder.Add(grown, polarity).IsNull();
    }

    // The edits go to a private copy, so the source list stays intact and a half-changed record
    // can be dropped when a size fails.
    std::vector<uint8_t> bytes(primitive.Bytes(), primitive.Bytes() + primitive.Size());
    CustomPrimitive p(bytes.data());
    auto grow = [&](int word, int32_t amount) {
        int32_t v = p.Word(word);
        if (!GrowSize(v, amount)) return false;
        p.SetWord(word, v);
        return true;
    };
    bool kept = true;
    switch (p.Type()) {
        case kCirclePrimitive:
        case kRoundLinePrimitive:
        case kArcPrimitive:
        case kSquareArcPrimitive:
            kept = grow(0, d);
            break;
        case kRingPrimitive: {
            kept = grow(0, d);
            // The hole of a ring follows growHoles; a hole that closes leaves a disc.
            int32_t inner = p.Word(1);
            // The sign is relative to d, so without growHoles both edges move: for dx = 20, a
            // painted ring of 100 and 40 becomes 120 and 20, and a scratch ring, with d = -20,
            // becomes 80 and 60.
            if (!GrowSize(inner, growHoles ? d : -d)) inner = 0;
            p.SetWord(1, inner);
            break;
        }
        case kRectanglePrimitive:
            kept = grow(1, second) && grow(0, d);
            break;
        case kSquareLinePrimitive:
            // Square ends do not reach further as the width grows, so the end points have to move
            // as well.
            kept = StretchSquareLine(p, d) && grow(0, d);
            break;
        default:
            kept = false;
            break;
    }
    if (!kept) return false;
    return !builder.Add(p, polarity).IsNull();
}

bool ApertureShape::Grow(bool growHoles, int32_t dx, int32_t dy) {
    if ((dx == 0 && dy == 0) || type == kTargetShape || type == kBlankedShape ||
        type == kPolygonOutlineShape) {
        return true;
    }
    ApertureShape copy;
    if (!copy.Assign(*this, true)) return false;
    const int32_t h = growHoles ? dx : -dx;
    // Moving each side of a diamond out by 50 lengthens its diagonal by 141, hence the factor for
    // dx = 100.
    const int64_t x =
        int64_t{copy.sizeX} + (type == kDiamondShape ? RoundToInt32(dx * kSqrt2) : dx);
    copy.sizeX = ClampToInt32(x);
    bool ok = true;
    if (ShapeTypeHas(type, kHoleInSizeY)) {
        // Zero stands for no hole and must stay zero, or growing would create one.
        if (copy.sizeY != 0) copy.sizeY = ClampToInt32(int64_t{copy.sizeY} + h);
    } else {
        switch (type) {
            case kRectangleShape:
            case kObroundShape:
            case kDrawnObroundShape:
                copy.sizeY = ClampToInt32(int64_t{copy.sizeY} + dy);
                break;
            case kThermalShape:
                copy.sizeY = ClampToInt32(int64_t{copy.sizeY} + h);
                if (copy.thermal != nullptr)
                    copy.thermal->inner = ClampToInt32(int64_t{copy.thermal->inner} + h);
                ok = BuildThermalOutline(&copy);
                break;
            case kRoundedRectangleShape:
                // The corner radius follows the sides, which move by dx / 2.
                copy.extra = ClampToInt32(int64_t{copy.extra} + dx / 2);
                copy.sizeY = ClampToInt32(int64_t{copy.sizeY} + dy);
                break;
            case kNcToolShape:
                ok = copy.sizeX >= 1 && ChooseToolForShape(&copy);
                break;
            case kCustomShape: {
                const CustomAperture block = CustomOf(copy);
                PrimitiveBuilder builder;
                ok = !block.IsNull() && builder.Init();
                if (ok) {
                    std::memcpy(builder.buffer.data, block.Bytes(), kCustomListOffset);
                    // The callback returns true even when a primitive is left out, because false
                    // would end the walk.
                    ForEachPrimitive(block.List(), [&](CustomPrimitive p) {
                        AddGrownPrimitive(builder, p, growHoles, dx, dy);
                        return true;
                    });
                    const CustomAperture grown = builder.Finish();
                    ok = !grown.IsNull() && SetCustomShape(&copy, grown);
                }
                builder.Free();
                break;
            }
            default:
                break;
        }
    }
    // Until this Assign the shape itself is unchanged, so a failed step leaves it as it was.
    if (ok) ok = copy.IsValid() && Assign(copy, false);
    ReleaseShapeData(&copy);
    return ok;
}

}  // namespace engine
