/*
 * Keeps the byte block behind a custom shape: reads and writes its header, gives it to a shape,
 * measures it, and scales or transforms its primitives in place. CustomAperture and
 * CustomPrimitive are views into bytes held elsewhere, here usually by the CustomBlock that
 * CustomOf looks up, so an edit through a view changes the shape itself. Blocks converted from
 * standard shapes go through SetCustomShape, which stores a copy and measures it; blocks from
 * files are checked first. Edits to primitives leave the shape's sizes stale until
 * UpdateCustomSizes runs. Transforms read the global gElementTransform, which must be set
 * beforehand.
 */
#include "engine/apertures/custom_aperture.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "engine/apertures/shape_data.h"
#include "engine/apertures/shape_primitives.h"
#include "engine/core/messages.h"
#include "engine/core/numeric.h"
#include "engine/core/units.h"
#include "engine/geometry/arc.h"
#include "engine/geometry/transform.h"

namespace engine {

namespace {

constexpr int kNameOffset = 12;
constexpr const char* kUndefinedName = "<Undefined>";

}  // namespace

std::string CustomAperture::Name() const {
    const char* name = reinterpret_cast<const char*>(p_ + kNameOffset);
    std::size_t n = 0;
    while (n < static_cast<std::size_t>(kCustomNameLength) && name[n] != '\0') ++n;
    return std::string(name, n);
}

void CustomAperture::SetName(const char* name) {
    if (name == nullptr) name = kUndefinedName;
    // Clears the 30 characters and the terminator at byte 42, so a shorter name leaves nothing of
    // a longer one behind. Because this comes before the copy, name must not point into this
    // block's own name.
    std::memset(p_ + kNameOffset, 0, kCustomNameLength + 1);
    const std::size_t n = strnlen(name, kCustomNameLength);
    std::memcpy(p_ + kNameOffset, name, n);
}

CustomAperture& CustomAperture::InitHeader(int creatorCode, int size, const char* name) {
    SetSourceKind(kSourceGerberX);
    p_[5] = 0;
    SetCreatorCode(creatorCode < 1 ? static_cast<uint32_t>(kCreatorNone)
                                   : static_cast<uint32_t>(creatorCode));
    // A negative size keeps the stored one. The list header is not touched here, so a new block
    // still needs its list written.
    if (size >= 0) SetSize(size);
    SetName(name);
    return *this;
}

// The number of bytes copied comes from the length in the source's list header, so the source must
// be non-null and that length must be right.
CustomBlock::CustomBlock(CustomAperture source)
    : bytes_(source.Bytes(), source.Bytes() + source.TotalSize()) {}

CustomAperture CustomOf(const ApertureShape& shape) {
    return shape.custom != nullptr ? shape.custom->View() : CustomAperture{};
}

// ---- Shapes -------------------------------------------------------------------------------

void CopyCustomHeaderLabels(const ApertureShape& from, ApertureShape* to) {
    const CustomAperture source = CustomOf(from);
    CustomAperture target = CustomOf(*to);
    if (source.IsNull() || target.IsNull() || source.Bytes() == target.Bytes()) return;
    target.SetName(source.Name().c_str());
    target.SetSourceKind(source.SourceKind());
}

bool SetCustomShape(ApertureShape* shape, CustomAperture block) {
    if (block.IsNull()) return false;
    CustomBlock* copy = nullptr;
    try {
        // The copy is made before the shape's old data is released, because block may be a view of
        // that very data.
        copy = new CustomBlock(block);
    } catch (const std::bad_alloc&) {
        ReleaseShapeData(shape);
        return ReportOutOfMemory();
    }
    ReleaseShapeData(shape);
    shape->type = kCustomShape;
    shape->custom = copy;
    // The result is ignored: a block without extent is still accepted here, and FinishCustomShape
    // is the one that reports it.
    UpdateCustomSizes(shape);
    return true;
}

bool FinishCustomShape(int dcode, ApertureShape* shape) {
    if (shape->type != kCustomShape) {
        // A shape that already holds a block only lacks the type; without a block there is nothing
        // to finish.
        if (shape->custom == nullptr) return false;
        shape->type = kCustomShape;
    }
    if (UpdateCustomSizes(shape)) return true;
    ReportError(25, IntToText(dcode));
    return false;
}

bool UpdateCustomSizes(ApertureShape* shape) {
    Segment box;
    if (!ShapePrimitiveExtents(shape, &box, false)) return false;
    // Sizes are symmetric about the origin, not the width of the box: x from -300 to 500 gives 2 *
    // 500 = 1000. The 64-bit sum keeps the doubling from overflowing before the clamp.
    const int64_t x = 2 * std::max(std::llabs(box.x1), std::llabs(box.x2));
    const int64_t y = 2 * std::max(std::llabs(box.y1), std::llabs(box.y2));
    shape->sizeX = ClampToInt32(x);
    shape->sizeY = ClampToInt32(y);
    CustomAperture block = CustomOf(*shape);
    if (!block.IsNull()) block.SetSize(std::max(shape->sizeX, shape->sizeY));
    return true;
}

namespace {

// Half of a width, rounded up so that a box never falls short of an odd width: 5 gives 3, 4 gives
// 2. The addition is done in 64 bits, so the largest int32 does not overflow.
int32_t HalfUp(int32_t width) { return static_cast<int32_t>((int64_t{width} + 1) / 2); }

Segment PointBox(const Point& p, int32_t grow) {
    Segment box;
    box.SetEmpty();
    box.Include(p);
    box.Grow(grow, grow);
    return box;
}

void IncludeBox(Segment& box, const Segment& part) {
    // An empty part, such as a polygon without vertices, must leave the box as it was.
    if (part.IsEmpty()) return;
    box.Include(part.x1, part.y1);
    box.Include(part.x2, part.y2);
}

Segment SquareLineBox(const Point& a, const Point& b, int32_t width) {
    const double dx = static_cast<double>(b.x) - a.x;
    const double dy = static_cast<double>(b.y) - a.y;
    const double length = Hypot(dx, dy);
    // A line of no length has no direction to divide by, so it is boxed as a square around its one
    // point.
    if (length == 0.0) return PointBox(a, HalfUp(width));
    // (ox, oy) is half the width at right angles to the line. From (0, 0) to (300, 400) with width
    // 100 the length is 500 and the offset (-40, 30), so the corners are (-40, 30), (40, -30),
    // (260, 430) and (340, 370). The ends are flat, so nothing is added along the line.
    const double ox = -dy / length * width / 2.0;
    const double oy = dx / length * width / 2.0;
    Segment box;
    box.SetEmpty();
    for (const Point& end : {a, b}) {
        box.Include(RoundToInt32(end.x + ox), RoundToInt32(end.y + oy));
        box.Include(RoundToInt32(end.x - ox), RoundToInt32(end.y - oy));
    }
    return box;
}

}  // namespace

// Point indices count words: a circle or line has one size before its first point, a rectangle or
// ring has two. An unknown type gives an empty box, like a polygon without vertices.
Segment PrimitiveBox(CustomPrimitive p) {
    Segment box;
    box.SetEmpty();
    switch (p.Type()) {
        case kCirclePrimitive:
            return PointBox(p.PointAt(1), HalfUp(p.Word(0)));
        case kRingPrimitive:
            return PointBox(p.PointAt(2), HalfUp(p.Word(0)));
        case kRectanglePrimitive: {
            box.Include(p.PointAt(2));
            box.Grow(HalfUp(p.Word(0)), HalfUp(p.Word(1)));
            return box;
        }
        case kRoundLinePrimitive:
            box.Include(p.PointAt(1));
            box.Include(p.PointAt(3));
            box.Grow(HalfUp(p.Word(0)), HalfUp(p.Word(0)));
            return box;
        case kSquareLinePrimitive:
            return SquareLineBox(p.PointAt(1), p.PointAt(3), p.Word(0));
        case kArcPrimitive:
        case kSquareArcPrimitive: {
            box = p.Arc().BoundingBox();
            box.Grow(HalfUp(p.Word(0)), HalfUp(p.Word(0)));
            return box;
        }
        case kPolygonPrimitive:
        case kOutlinePolygonPrimitive:
            for (int i = 0; i < p.VertexCount(); ++i) box.Include(p.Vertex(i));
            return box;
        default:
            return box;
    }
}

bool ShapePrimitiveExtents(const ApertureShape* shape, Segment* box, bool allPolarities) {
    const PrimitiveList list = GetShapePrimitives(shape, false, true);
    box->SetEmpty();
    // Scratch primitives only take paint away, so they do not widen the box while paint gives it
    // an extent.
    if (!allPolarities) {
        ForEachPrimitive(list, [&](CustomPrimitive p) {
            if (p.IsPaint()) IncludeBox(*box, PrimitiveBox(p));
            return true;
        });
    }
    // A shape made of scratch alone still gets an extent from this second pass over the whole
    // list.
    if (allPolarities || box->IsEmpty()) {
        box->SetEmpty();
        ForEachPrimitive(list, [&](CustomPrimitive p) {
            IncludeBox(*box, PrimitiveBox(p));
            return true;
        });
    }
    return !box->IsEmpty();
}

// ---- Scaling and transforming -----------------------------------------------------------

namespace {

// Changes the primitive in place, rounding each word by itself. False, for an unknown type or an
// arc that cannot be fitted, ends the walk in ScaleCustomShape.
bool ScalePrimitive(CustomPrimitive p, double factor) {
    auto scaleWord = [&](int i) { p.SetWord(i, RoundToInt32(p.Word(i) * factor)); };
    auto scalePoint = [&](int i) {
        Point q = p.PointAt(i);
        q.Scale(factor);
        p.SetPointAt(i, q);
    };
    switch (p.Type()) {
        case kCirclePrimitive:
            scaleWord(0);
            scalePoint(1);
            return true;
        case kRectanglePrimitive:
        case kRingPrimitive:
            scaleWord(0);
            scaleWord(1);
            scalePoint(2);
            return true;
        case kSquareLinePrimitive:
        case kRoundLinePrimitive:
            scaleWord(0);
            scalePoint(1);
            scalePoint(3);
            return true;
        case kPolygonPrimitive:
        case kOutlinePolygonPrimitive:
            p.ForEachVertex([&](Point& v) {
                v.Scale(factor);
                return true;
            });
            return true;
        case kArcPrimitive:
        case kSquareArcPrimitive: {
            scaleWord(0);
            // Works on a copy of the record, stored back only once Fit succeeds, so an arc that
            // fails keeps its old points. The radius is not scaled here.
            ArcRecord arc = p.Arc();
            arc.start.Scale(factor);
            arc.end.Scale(factor);
            arc.centre.Scale(factor);
            if (!arc.Fit(false, false)) return false;
            p.SetArc(arc);
            return true;
        }
        default:
            return false;
    }
}

void ApplyTransform(Point& p) { gElementTransform.Apply(p); }

}  // namespace

bool ScaleCustomShape(ApertureShape* shape, double factor) {
    // Factor 0 reaches this from FitCustomToSize when the header size is 0; scaling by it would
    // collapse every primitive onto the centre.
    if (factor == 0.0 || factor == 1.0) return true;
    const bool ok =
        ForEachPrimitive(CustomOf(*shape).IsNull() ? PrimitiveList{} : CustomOf(*shape).List(),
                         [&](CustomPrimitive p) { return ScalePrimitive(p, factor); });
    // Primitives before the failing one have already been scaled, while the shape's sizes are
    // still the old ones.
    if (!ok) return false;
    UpdateCustomSizes(shape);
    return true;
}

bool FitCustomToSize(ApertureShape* shape) {
    const int64_t largest = std::max(std::llabs(shape->sizeX), std::llabs(shape->sizeY));
    const CustomAperture block = CustomOf(*shape);
    if (largest == 0 || block.IsNull()) return true;
    // With sizes 400 by 200 and a header size of 1000 the factor is 1000 / 400 = 2.5. The header
    // must still hold the wanted size at this point: UpdateCustomSizes overwrites it with the
    // larger shape size, after which the factor is 1.
    return ScaleCustomShape(shape,
                            static_cast<double>(block.Size()) / static_cast<double>(largest));
}

bool TransformPrimitive(CustomPrimitive p) {
    const ElementTransform& t = gElementTransform;
    auto transformPoint = [&](int i) {
        Point q = p.PointAt(i);
        t.Apply(q);
        p.SetPointAt(i, q);
    };
    switch (p.Type()) {
        case kCirclePrimitive:
            transformPoint(1);
            return true;
        case kRectanglePrimitive: {
            // Width and height are transformed as if they were a point, so a quarter turn swaps
            // them: 300 by 100 becomes (-100, 300) or (100, -300), and Abs makes it 100 by 300.
            Point size = p.PointAt(0);
            t.Apply(size);
            size.Abs();
            p.SetPointAt(0, size);
            transformPoint(2);
            return true;
        }
        case kSquareLinePrimitive:
        case kRoundLinePrimitive:
            transformPoint(1);
            transformPoint(3);
            return true;
        case kRingPrimitive:
            transformPoint(2);
            return true;
        case kPolygonPrimitive:
        case kOutlinePolygonPrimitive: {
            p.TransformVertices(ApplyTransform);
            // A mirror flips the sense of the outline; swapping vertices from both ends inwards
            // restores it. Of five vertices, 0 and 4 then 1 and 3 change places, and 2 stays.
            if (t.IsMirror()) {
                for (int i = 0, j = p.VertexCount() - 1; i < j; ++i, --j) {
                    const Point a = p.Vertex(i);
                    p.SetVertex(i, p.Vertex(j));
                    p.SetVertex(j, a);
                }
            }
            return true;
        }
        case kArcPrimitive:
        case kSquareArcPrimitive: {
            ArcRecord arc = p.Arc();
            // The record is stored in relative form, so its points are made absolute for the
            // transform and turned back before fitting.
            arc.ToAbsolute();
            t.Apply(arc.start);
            t.Apply(arc.end);
            t.Apply(arc.centre);
            arc.ToRelative();
            // A mirror turns the clockwise arc round: its ends change places.
            if (!arc.Fit(t.IsMirror(), false)) return false;
            p.SetArc(arc);
            return true;
        }
        default:
            return false;
    }
}

bool TransformCustomShape(ApertureShape* shape) {
    const CustomAperture block = CustomOf(*shape);
    if (block.IsNull()) return false;
    const bool ok = ForEachPrimitive(block.List(), TransformPrimitive);
    // Runs even after a failure, because the primitives before the failing one have already
    // changed.
    UpdateCustomSizes(shape);
    return ok;
}

// ---- Conversions ----------------------------------------------------------------------------

namespace {

// Null marks a type that has no custom name, which ConvertShapeToCustom takes as a shape to leave
// alone.
const char* ConvertedName(int type) {
    switch (type) {
        case kRoundShape:
        case kNcToolShape:
            return "<Round>";
        case kSquareShape:
        case kRectangleShape:
            return "<Rectangle>";
        case kObroundShape:
        case kDrawnObroundShape:
            return "<Obround>";
        case kThermalShape:
            return "<Thermal>";
        case kTargetShape:
            return "<Target>";
        case kDiamondShape:
            return "<Diamond>";
        case kDrawnTargetShape:
            return "<Cross>";
        case kOctagonShape:
            return "<Octagon>";
        case kRoundedRectangleShape:
            return "<RdRect>";
        default:
            return nullptr;
    }
}

// A block with the header and a copy of the list.
std::vector<uint8_t> BlockWithList(int creator, const char* name, PrimitiveList list) {
    std::vector<uint8_t> bytes(kCustomHeaderSize + list.Length(), 0);
    CustomAperture block(bytes.data());
    // Size 0 is provisional; SetCustomShape measures the block and fills it in.
    block.InitHeader(creator, 0, name);
    // The list header fills bytes 44 to 55, the end of the 56-byte header, so the primitives
    // follow at byte 56.
    std::memcpy(bytes.data() + kCustomListOffset, list.Header(), list.TotalSize());
    return bytes;
}

}  // namespace

bool ConvertShapeToCustom(ApertureShape* shape) {
    if (shape->type == kCustomShape) return true;
    const PrimitiveList list = GetShapePrimitives(shape, false, true);
    if (list.IsNull()) {
        ReleaseShapeData(shape);
        return ConvertLegacyCustom(shape, nullptr);
    }
    const char* name = ConvertedName(shape->type);
    if (name == nullptr) return true;
    try {
        // The list is copied into a separate block before SetCustomShape releases the shape's
        // data, and the name was chosen while the type was still the old one.
        std::vector<uint8_t> bytes = BlockWithList(kCreatorConverted, name, list);
        return SetCustomShape(shape, CustomAperture(bytes.data()));
    } catch (const std::bad_alloc&) {
        return ReportOutOfMemory();
    }
}

bool ConvertLegacyCustom(ApertureShape* shape, const char* name) {
    // Both sizes are read before SetCustomShape recomputes them. A size Y below 1 ends up as
    // creator code 2000 through InitHeader.
    const int creator = shape->sizeY;
    const PrimitiveList list = LegacyPlaceholderPrimitives(shape->sizeX);
    try {
        std::vector<uint8_t> bytes = BlockWithList(creator, name, list);
        return SetCustomShape(shape, CustomAperture(bytes.data()));
    } catch (const std::bad_alloc&) {
        return ReportOutOfMemory();
    }
}

// ---- Blocks from files -------------------------------------------------------------------

bool IsValidCustomBlock(const uint8_t* bytes, std::size_t size) {
    if (bytes == nullptr || size < static_cast<std::size_t>(kCustomHeaderSize)) return false;
    if (bytes[4] > kSourceSubfigure) return false;
    const uint32_t length = LoadUint32(bytes + kCustomListOffset);
    // The length must match exactly, with no spare bytes: a block of 100 bytes needs length 44.
    // The size check above keeps the subtraction from wrapping.
    if (length != size - kCustomHeaderSize) return false;
    return IsValidPrimitiveList(bytes + kCustomListOffset, size - kCustomListOffset);
}

bool SetCustomBlockFromBytes(ApertureShape* shape, const uint8_t* bytes, std::size_t size,
                             int dcode) {
    if (shape->RealType() != kCustomShape || !IsValidCustomBlock(bytes, size)) {
        ReleaseShapeData(shape);
        ReportError(71, dcode);
        return false;
    }
    // The caller's bytes are const, so the terminator at byte 42 is written into a copy.
    std::vector<uint8_t> copy(bytes, bytes + size);
    copy[kNameOffset + kCustomNameLength] = 0;
    return GiveShapeOwnCustomBlock(shape, CustomAperture(copy.data()));
}

}  // namespace engine
