/*
 * Keeps an aperture shape's fields consistent while it is assigned, compared, rounded, scaled,
 * turned and stored. What the sizes and extra mean depends on the type, so the operations branch
 * on it, and several treat a blanked shape by its saved real type. Thermal and custom shapes own
 * heap blocks that a plain struct copy only shares; Assign makes separate copies, and SetType and
 * ReleaseShapeData free them. An NC tool shape can also be linked to its tool and must be unlinked
 * before its type changes. The record functions pack the fields into 16 bytes and give the size of
 * the block data separately.
 */
#include "engine/apertures/aperture_shape.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "engine/apertures/aperture_hooks.h"
#include "engine/apertures/aperture_table.h"
#include "engine/apertures/custom_aperture.h"
#include "engine/apertures/shape_data.h"
#include "engine/apertures/thermal.h"
#include "engine/apertures/tool_table.h"
#include "engine/core/messages.h"
#include "engine/core/numeric.h"
#include "engine/core/units.h"
#include "engine/geometry/transform.h"

namespace engine {

// ---- Owned blocks -------------------------------------------------------------------

bool ReportOutOfMemory() {
    // Returns false so that a failing function can report and return in one statement.
    ReportError(43);
    return false;
}

namespace {

// Ownership is judged by the real type, so a blanked thermal still owns its block. The shared
// block belongs to no shape and must not be deleted through one.
bool OwnsThermal(const ApertureShape& shape) {
    return shape.RealType() == kThermalShape && shape.thermal != nullptr &&
           shape.thermal != SharedThermalBlock();
}

bool OwnsCustom(const ApertureShape& shape) {
    return shape.RealType() == kCustomShape && shape.custom != nullptr;
}

// Drops the pointers without freeing, for use after a free or when the blocks belong to another
// shape.
void ClearBlockPointers(ApertureShape* shape) {
    shape->thermal = nullptr;
    shape->custom = nullptr;
    shape->legacyName = nullptr;
}

// Replaces the shape's thermal block by a new one (a copy of from, or zeroed),
// freeing the old one only when freeOld is set and the shape owned it.
bool InstallThermalBlock(ApertureShape* shape, const ThermalBlock* from, bool freeOld) {
    ThermalBlock* block = new (std::nothrow) ThermalBlock;
    if (block == nullptr) {
        if (freeOld) FreeShapeBlocks(shape);
        ClearBlockPointers(shape);
        shape->SetUndefined();
        return ReportOutOfMemory();
    }
    // Copied before the old block is deleted, because from may point to that very block.
    if (from != nullptr) *block = *from;
    if (freeOld && OwnsThermal(*shape) && shape->thermal != block) delete shape->thermal;
    shape->thermal = block;
    return true;
}

bool InstallCustomBlock(ApertureShape* shape, CustomAperture from, bool freeOld) {
    // A null source leaves the shape as it was and reports nothing.
    if (from.IsNull()) return false;
    CustomBlock* block = nullptr;
    try {
        // The copy is complete before the old block is deleted below, so the source may be the
        // shape's own block.
        block = new CustomBlock(from);
    } catch (const std::bad_alloc&) {
        if (freeOld) FreeShapeBlocks(shape);
        ClearBlockPointers(shape);
        shape->SetUndefined();
        return ReportOutOfMemory();
    }
    if (freeOld && OwnsCustom(*shape)) delete shape->custom;
    shape->custom = block;
    return true;
}

}  // namespace

// The type decides which pointer is owned, so this must run while the type still matches the
// block; after a type change the old block would leak.
void FreeShapeBlocks(ApertureShape* shape) {
    if (OwnsThermal(*shape)) delete shape->thermal;
    if (OwnsCustom(*shape)) delete shape->custom;
    ClearBlockPointers(shape);
}

bool GiveShapeOwnThermalBlock(ApertureShape* shape, const ThermalBlock* from) {
    return InstallThermalBlock(shape, from, true);
}

bool GiveShapeOwnCustomBlock(ApertureShape* shape, CustomAperture from) {
    return InstallCustomBlock(shape, from, true);
}

// Turns a plain struct copy into an independent shape. The old pointers still belong to the
// source, so nothing is freed here, not even when memory runs out.
bool CopyShapeExtra(ApertureShape* shape) {
    switch (shape->RealType()) {
        case kThermalShape:
            return InstallThermalBlock(shape, shape->thermal, false);
        // The legacy type brings no block of its own, so it starts from a zeroed one.
        case kLegacyThermalShape:
            return InstallThermalBlock(shape, nullptr, false);
        case kCustomShape: {
            const CustomAperture source = CustomOf(*shape);
            if (source.IsNull()) return true;
            return InstallCustomBlock(shape, source, false);
        }
        default:
            return true;
    }
}

// ---- Basic operations ---------------------------------------------------------------

void ApertureShape::SetUndefined() {
    // Sets plain fields only: block pointers and the tool link stay, so a shape that owns
    // something must go through ReleaseShapeData instead.
    extra = 0;
    sizeX = 10000;
    sizeY = 0;
    type = kUndefinedShape;
    savedType = kUndefinedShape;
}

// Frees nothing either; blocks of an earlier type must be gone before this call.
void ApertureShape::SetRound(int32_t diameter) {
    type = kRoundShape;
    sizeX = diameter;
    sizeY = 0;
    extra = 0;
}

bool ApertureShape::SetType(uint8_t newType) {
    if (newType > kPolygonSlotShape) return false;
    // An NC tool shape has to leave its tool first. If that fails, the shape is returned
    // unchanged.
    if (RealType() == kNcToolShape && !UnlinkApertureFromTool(this)) return false;
    // Must come before the new type is stored, since the old type tells which block to free.
    FreeShapeBlocks(this);
    nextInTool = nullptr;
    linkedToTool = false;
    savedType = kUndefinedShape;
    // An outline keeps the former size X in extra; for other types extra starts at 0.
    extra = (newType == kPolygonOutlineShape) ? sizeX : 0;
    type = newType;
    return true;
}

void ReleaseShapeData(ApertureShape* shape) {
    // Unlinking comes first, while the shape still has the type and tool number that it was linked
    // with.
    if (shape->linkedToTool && !UnlinkApertureFromTool(shape)) {
        // Not in any chain: there is nothing to take it out of.
        shape->linkedToTool = false;
    }
    FreeShapeBlocks(shape);
    shape->nextInTool = nullptr;
    shape->linkedToTool = false;
    shape->SetUndefined();
}

// With raw set the destination is taken to own nothing: its old blocks are not freed and an NC
// tool is not linked to its tool. Without raw the old value is released through SetType, and dcode
// serves messages and outline ids.
bool ApertureShape::Assign(const ApertureShape& src, bool raw, int dcode) {
    if (&src == this) return true;
    if (src.type == kPolygonOutlineShape) {
        int32_t id = src.sizeX;
        // An id of -1 is replaced by a real one: an outline keeps its own id, and another shape
        // takes the D code, so assigning id -1 to a round shape at D25 gives 25.
        if (id == -1) id = (type == kPolygonOutlineShape) ? sizeX : dcode;
        if (type != kPolygonOutlineShape) {
            if (raw) {
                // Raw storage may hold pointers that are not its own, so they are dropped and not
                // freed.
                ClearBlockPointers(this);
                nextInTool = nullptr;
                linkedToTool = false;
                extra = sizeX;
                type = kPolygonOutlineShape;
            } else if (!SetType(kPolygonOutlineShape)) {
                return false;
            }
        }
        savedType = kUndefinedShape;
        sizeX = id;
        sizeY = src.sizeY;
        return true;
    }

    // The new value takes its own copies of src's blocks before anything of
    // the destination is released, so src may share blocks with it.
    ApertureShape value = src;
    // The link describes src's place in its tool's chain; a copy of it would claim a place that
    // this shape does not have.
    value.nextInTool = nullptr;
    value.linkedToTool = false;
    // Checked before the blocks are copied, so there is nothing to free on this return.
    if (!IsValidShapeType(value.type)) return false;
    if (!CopyShapeExtra(&value)) {
        if (!raw) ReleaseShapeData(this);
        SetUndefined();
        return false;
    }
    if (!raw && !SetType(src.type)) {
        // SetType refused, so the destination keeps its old value and only the fresh copies have
        // to go.
        FreeShapeBlocks(&value);
        return false;
    }
    *this = value;
    // A saved type has meaning only under a blanked shape.
    if (type != kBlankedShape) savedType = kUndefinedShape;

    switch (type) {
        case kThermalShape:
        case kLegacyThermalShape:
            if (!BuildThermalOutline(this)) {
                // Reported before the release, which resets the sizes that the message shows.
                ReportInvalidShape(*this, dcode);
                ReleaseShapeData(this);
                return false;
            }
            extra = 0;
            break;
        case kTargetShape:
            // A kind outside 0..14 is replaced by 6 instead of failing the assignment.
            if (sizeY < 0 || sizeY > 14) sizeY = 6;
            extra = 0;
            break;
        case kBlankedShape:
            // The saved type's data came with the copy.
            if (savedType >= kShapeTypeCount) savedType = kUndefinedShape;
            break;
        case kLegacyCustomShape:
            return ConvertLegacyCustom(this, src.legacyName);
        case kUndefinedShape:
            SetUndefined();
            break;
        case kCustomShape:
            if (custom == nullptr) {
                SetUndefined();
                return false;
            }
            extra = 0;
            break;
        case kNcToolShape:
            // Tool number 0 means none was given, so the first unused one from 1 upward is taken.
            if (sizeY == 0) sizeY = FirstUnusedTool(1);
            if (!raw) {
                if (!IsValidToolNumber(sizeY) || !LinkApertureToTool(this, src.extra)) {
                    SetUndefined();
                    return false;
                }
            }
            break;
        case kRoundedRectangleShape:
            // May turn the shape into an obround, so the type after Assign can differ from src's.
            NormalizeRoundedRectangle(this);
            break;
        case kPolygonSlotShape:
            extra = 0;
            break;
        default:
            extra = 0;
            break;
    }
    return true;
}

// Not a strict equality: outline ids of -1 and zero tool values match others. Ids 3 and 5 both
// equal -1 but not each other, so a search result can depend on the order of the slots.
bool ApertureShape::Equals(const ApertureShape& other) const {
    if (type != other.type) return false;
    switch (type) {
        case kThermalShape: {
            if (sizeX != other.sizeX || sizeY != other.sizeY) return false;
            // Two missing blocks are equal; one missing block is not equal to a present one.
            if (thermal == nullptr || other.thermal == nullptr) return thermal == other.thermal;
            // The encoded heads are compared and not the structs, so only what a stored thermal
            // keeps decides.
            uint8_t a[kThermalHeadSize], b[kThermalHeadSize];
            EncodeThermalHead(*thermal, a);
            EncodeThermalHead(*other.thermal, b);
            return std::memcmp(a, b, sizeof a) == 0;
        }
        case kPolygonOutlineShape:
            return (sizeX == other.sizeX || sizeX == -1 || other.sizeX == -1) &&
                   sizeY == other.sizeY;
        // The sizes of an undefined shape carry no meaning and are not compared.
        case kUndefinedShape:
            return true;
        case kCustomShape: {
            const CustomAperture a = CustomOf(*this);
            const CustomAperture b = CustomOf(other);
            // Must precede the List calls, which need a block on both sides.
            if (a.IsNull() || b.IsNull()) return a.IsNull() && b.IsNull();
            const uint32_t length = a.List().Length();
            return length == b.List().Length() &&
                   std::memcmp(a.List().Primitives(), b.List().Primitives(), length) == 0;
        }
        case kNcToolShape: {
            // A zero diameter matches any: 0 and 300 pass, 200 and 300 do not.
            if (sizeX != other.sizeX && sizeX != 0 && other.sizeX != 0) return false;
            // Two given tool numbers settle the matter. If one is missing, each shape's tool must
            // suit the type that the other one asks for.
            if (sizeY != 0 && other.sizeY != 0) return sizeY == other.sizeY;
            return IsToolTypeCompatible(other.sizeY, extra) &&
                   IsToolTypeCompatible(sizeY, other.extra);
        }
        case kRoundedRectangleShape:
            return extra == other.extra && sizeX == other.sizeX && sizeY == other.sizeY;
        default:
            return sizeX == other.sizeX && sizeY == other.sizeY;
    }
}

namespace {

bool IsShapeSize(int32_t v) { return v >= 0 && v <= kMaxApertureSize; }

// Validity of the sizes as judged by a type.
bool AreSizesValidFor(int type, int32_t x, int32_t y) {
    // Guards the table lookup below against a type beyond its end.
    if (!IsValidShapeType(type)) return false;
    const uint8_t flags = ShapeTypeFlags[type];
    if (!(flags & kSizeXExempt) && !IsShapeSize(x)) return false;
    if (!(flags & kSizeYExempt) && !IsShapeSize(y)) return false;
    // A hole may be as large as the outside but not larger: 100 in 100 passes, 120 in 100 fails.
    if ((flags & kHoleInSizeY) && y > x) return false;
    return true;
}

}  // namespace

// Judged by the type as it stands, so a blanked shape is not checked by its saved type here,
// unlike in Scale.
bool ApertureShape::IsValid() const { return AreSizesValidFor(type, sizeX, sizeY); }

bool ApertureShape::HasHole() const { return ShapeTypeHas(type, kHoleInSizeY) && sizeY != 0; }

ApertureExtent ApertureShape::Extent() const {
    // An outline's size X is an id, so it must not be taken for a width.
    if (type == kPolygonOutlineShape || !IsValidShapeType(type)) return {0, 0};
    if (ShapeTypeHas(type, kSecondOuterSize)) return {sizeX, sizeY};
    // Without a second outer size the shape is as high as wide: size X 500 with a hole of 200
    // gives 500 by 500.
    return {sizeX, sizeX};
}

int32_t SmallerExtentSide(const ApertureShape& shape) {
    const ApertureExtent e = shape.Extent();
    return std::min(e.width, e.height);
}

// Fills in what was left at zero: size Y from size X, and extra as a quarter of the shorter side
// but at most 8 mil.
int32_t NormalizeRoundedRectangle(ApertureShape* shape) {
    if (shape->sizeY == 0) shape->sizeY = shape->sizeX;
    const int32_t m = std::min(shape->sizeX, shape->sizeY);
    if (shape->extra == 0) shape->extra = std::min(m / 4, 8 * gUnitsPerMil);
    // Twice extra reaching the shorter side makes an obround: with m = 400 an extra of 200 does,
    // 199 does not. The 2LL keeps the doubling from overflowing.
    if (2LL * shape->extra >= m) shape->SetType(kObroundShape);
    return m;
}

// Returns -1 when there is nothing to round, 0 when the rounded shape is not usable and 1 when it
// is. It writes into the thermal block, so the shape must have that block to itself.
int RoundShapeToStep(ApertureShape* shape) {
    const int32_t step = gApertureRoundStep;
    if (step < 2 || shape->type == kCustomShape) return -1;
    const uint8_t flags = ShapeFlagsOf(shape->type);
    if ((flags & kSizeXExempt) && (flags & kSizeYExempt)) return -1;
    if (!(flags & kSizeXExempt)) SnapToMultiple(&shape->sizeX, step);
    if (!(flags & kSizeYExempt)) SnapToMultiple(&shape->sizeY, step);
    switch (shape->type) {
        case kThermalShape:
            if (shape->thermal != nullptr) SnapToMultiple(&shape->thermal->inner, step);
            // The outline follows from the sizes just changed, so it is built anew.
            if (!BuildThermalOutline(shape)) return 0;
            break;
        case kNcToolShape:
            if (IsValidToolNumber(shape->sizeY) && shape->sizeX >= 0) {
                // Reaches beyond the shape: the tool table takes the rounded diameter too, with
                // the tool's type kept.
                SetTool(shape->sizeY, static_cast<uint32_t>(shape->sizeX), ToolTypes[shape->sizeY]);
            }
            break;
        case kRoundedRectangleShape:
            SnapToMultiple(&shape->extra, step);
            break;
        default:
            break;
    }
    return shape->IsValid() ? 1 : 0;
}

bool ApertureShape::Scale() {
    // A blanked shape is judged and scaled by its real type.
    const uint8_t real = RealType();
    if (!IsValidShapeType(real)) return false;
    const uint8_t flags = ShapeTypeFlags[real];
    int32_t x = sizeX;
    int32_t y = sizeY;
    if (!(flags & kSizeXExempt)) ScaleByUnitScale(&x);
    if (!(flags & kSizeYExempt)) ScaleByUnitScale(&y);
    // The scaled sizes are tested before they are stored, so a size that leaves the valid range
    // returns false with the shape unchanged.
    if (!AreSizesValidFor(real, x, y)) return false;
    sizeX = x;
    sizeY = y;
    switch (real) {
        case kThermalShape:
            if (thermal != nullptr) ScaleByUnitScale(&thermal->inner);
            return BuildThermalOutline(this);
        case kCustomShape:
            return ScaleCustomShape(this, gUnitScale.factor);
        case kRoundedRectangleShape:
            ScaleByUnitScale(&extra);
            return true;
        default:
            return true;
    }
}

namespace {

// The number of quarter turns nearest to a direction in degrees, 0..3.
int NearestQuarter(double degrees) {
    // The remainder keeps the sign of the dividend: -90 degrees gives -1, which becomes 3, the
    // same as 270.
    long q = std::lround(degrees / 90.0) % 4;
    if (q < 0) q += 4;
    return static_cast<int>(q);
}

int TransformTargetKind(int kind, const ElementTransform& t) {
    if (kind >= 2 && kind <= 5) {
        // The squares sit in the first and third quadrants (kinds 2 and 4) or
        // in the second and fourth (3 and 5).
        const double first = (kind % 2 == 0) ? 45.0 : 135.0;
        // A quarter turn takes 45 to 135 degrees, one turn, so kind 2 becomes 3; a half turn is
        // two and leaves it at 2. The XOR swaps 2 with 3 and 4 with 5.
        const int turns = NearestQuarter(t.TransformAngle(first) - first);
        return (turns % 2 != 0) ? (kind ^ 1) : kind;
    }
    if (kind >= 11 && kind <= 14) {
        // Arrows along +x, +y, -x, -y.
        return 11 + NearestQuarter(t.TransformAngle(90.0 * (kind - 11)));
    }
    return kind;
}

}  // namespace

// False does not always mean failure: types that look the same after a quarter turn also return
// it, untouched.
bool ApertureShape::Transform() {
    const ElementTransform& t = gElementTransform;
    const uint8_t real = RealType();
    switch (real) {
        case kThermalShape:
            if (thermal == nullptr) return false;
            thermal->angle = t.TransformAngle(thermal->angle);
            return BuildThermalOutline(this);
        case kTargetShape:
            sizeY = TransformTargetKind(sizeY, t);
            return true;
        case kCustomShape:
            TransformCustomShape(this);
            return true;
        default:
            break;
    }
    if (ShapeTypeHas(real, kQuarterTurnSymmetric) || !IsValidShapeType(real)) return false;
    Point size{sizeX, sizeY};
    t.Apply(size);
    // A quarter turn makes 100 by 300 of 300 by 100, and may leave a negative sign that a size
    // cannot have.
    size.Abs();
    sizeX = size.x;
    sizeY = size.y;
    return true;
}

void ReportInvalidShape(const ApertureShape& shape, int dcode) {
    const std::string description = DescribeApertureHook(shape);
    // D code 0 stands for none, and the other message does without the number.
    if (dcode != 0) {
        ReportError(39, description, dcode);
    } else {
        ReportError(69, description);
    }
}

bool ValidateShapeForDCode(int dcode, ApertureShape* shape) {
    if (shape->IsValid()) return true;
    // A shape whose only trouble is its hole is repaired, not refused: 100 with a hole of 120
    // becomes 100 without one.
    if (ShapeTypeHas(shape->type, kHoleInSizeY) && AreSizesValidFor(shape->type, shape->sizeX, 0)) {
        shape->sizeY = 0;
        return true;
    }
    ReportInvalidShape(*shape, dcode);
    return false;
}

// ---- The 16-byte record -----------------------------------------------------------

uint32_t ShapeExtraDataSize(const ApertureShape& shape) {
    switch (shape.RealType()) {
        case kThermalShape:
            return shape.thermal != nullptr ? kThermalHeadSize : 0;
        case kCustomShape: {
            const CustomAperture block = CustomOf(shape);
            return block.IsNull() ? 0 : block.TotalSize();
        }
        default:
            return 0;
    }
}

// The first four bytes serve three purposes: the byte count of the block data when there is any, a
// marker for an NC tool linked to its tool, or else extra itself.
void EncodeShapeRecord(const ApertureShape& shape, uint8_t out[kShapeRecordSize]) {
    const uint32_t extraSize = ShapeExtraDataSize(shape);
    if (extraSize != 0) {
        StoreUint32(out, extraSize);
    } else if (shape.RealType() == kNcToolShape && shape.linkedToTool) {
        StoreInt32(out, kKeepToolType);
    } else {
        StoreInt32(out, shape.extra);
    }
    StoreInt32(out + 4, shape.sizeX);
    StoreInt32(out + 8, shape.sizeY);
    out[12] = shape.type;
    out[13] = shape.savedType;
    out[14] = 0;
    out[15] = 0;
}

// Reads the fixed part only. For a thermal or custom shape the caller gets the byte count and
// still has to load the block. The target is overwritten without freeing, so it must own nothing.
bool DecodeShapeRecord(const uint8_t in[kShapeRecordSize], ApertureShape* shape,
                       uint32_t* extraDataSize) {
    *shape = ApertureShape{};
    *extraDataSize = 0;
    const uint8_t type = in[12];
    if (!IsValidShapeType(type)) return false;
    shape->sizeX = LoadInt32(in + 4);
    shape->sizeY = LoadInt32(in + 8);
    shape->type = type;
    shape->savedType = kUndefinedShape;
    // The stored saved type counts only under a blanked shape, and one that is not valid becomes
    // undefined.
    if (type == kBlankedShape) {
        shape->savedType =
            IsValidShapeType(in[13]) ? in[13] : static_cast<uint8_t>(kUndefinedShape);
    }
    const uint8_t real = shape->RealType();
    if (real == kThermalShape || real == kCustomShape) {
        *extraDataSize = LoadUint32(in);
    } else if (real == kPolygonOutlineShape || real == kNcToolShape ||
               real == kRoundedRectangleShape) {
        // Only these types get extra back; for the others it stays at its default.
        shape->extra = LoadInt32(in);
    }
    return true;
}

}  // namespace engine
