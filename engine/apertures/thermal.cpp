/*
 * Builds and checks thermal apertures: a ring opened by one to eight evenly spaced cuts. The outer
 * diameter and gap are kept in the shape's sizes, the inner diameter, cut count and angle in its
 * ThermalBlock. ToShape, SetThermalFromBlock and SetThermalHeadFromBytes see to it that the shape
 * has a block of its own and end in BuildThermalOutline, which normalises the values before it
 * writes the primitive list. MakeThermalShape uses one shared block instead and writes no outline.
 */
#include "engine/apertures/thermal.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <new>

#include "engine/apertures/shape_data.h"
#include "engine/core/messages.h"
#include "engine/core/numeric.h"
#include "engine/core/units.h"

namespace engine {

namespace {

// MakeThermalShape points shapes at this block, so its next call changes the values of a shape
// that still uses it.
ThermalBlock gSharedThermalBlock;

// The angle folded by the symmetry of the cuts.
double FoldThermalAngle(double angle, int cuts) {
    // Four or eight cuts look the same after a quarter turn, so 135 becomes 45 and -30 becomes 60.
    if (cuts % 4 == 0) {
        angle = std::fmod(angle, 90.0);
        if (angle < 0) angle += 90.0;
    } else if (cuts % 2 == 0) {
        // Two or six cuts repeat after half a turn. The result lies between -90 and 90, so 170
        // becomes -10; odd counts keep their angle.
        angle = std::fmod(angle, 180.0);
        if (angle > 90.0) {
            angle -= 180.0;
        } else if (angle < -90.0) {
            angle += 180.0;
        }
    }
    return angle;
}

void WriteOutline(ThermalBlock* block, int32_t outer, int32_t gap) {
    const int cuts = block->cuts;
    // With an even count, one line through the centre makes two opposite cuts, so four cuts need
    // two lines. An odd count needs one line per cut, starting at the centre.
    const int lines = (cuts % 2 != 0) ? cuts : cuts / 2;
    // The line ends beyond the ring: for an outer diameter of 1000 it reaches 530, while the edge
    // is at 500.
    Point p{RoundToInt32(outer * 0.53), 0};
    Rotation turn;
    turn.SetDegrees(block->angle);
    RotatePoint(p, turn);
    Rotation step;
    step.SetDegrees(360.0 / cuts);

    std::memset(block->outline, 0, sizeof block->outline);
    PrimitiveList list = block->Outline();
    list.SetSummary(0);
    list.SetCount(static_cast<uint32_t>(lines + 1));
    list.SetLength(static_cast<uint32_t>(20 + 24 * lines));
    uint8_t* at = list.Primitives();
    // The painted ring goes first, since the scratch lines that follow cut into it.
    const PrimitiveRecord ring = MakeRing(kPaintPolarity, outer, block->inner, {0, 0});
    std::memcpy(at, ring.Bytes(), static_cast<std::size_t>(ring.Size()));
    at += ring.Size();
    for (int k = 0; k < lines; ++k) {
        const Point from = (cuts % 2 != 0) ? Point{0, 0} : Point{-p.x, -p.y};
        const PrimitiveRecord line = MakeLine(kSquareLinePrimitive, kScratchPolarity, gap, from, p);
        std::memcpy(at, line.Bytes(), static_cast<std::size_t>(line.Size()));
        at += line.Size();
        RotatePoint(p, step);
    }
}

}  // namespace

ThermalBlock* SharedThermalBlock() { return &gSharedThermalBlock; }

void ResetThermalState() { gSharedThermalBlock = ThermalBlock{}; }

int32_t DefaultThermalGap() { return gMetricUnits ? 40000 : 15000; }

bool IsValidCutCount(int n) { return n >= 1 && n <= 8; }

bool NormalizeThermal(ApertureShape* shape) {
    ThermalBlock* block = shape->thermal;
    if (block == nullptr) return false;
    const int32_t outer = shape->sizeX;
    if (outer < 1 || outer > kMaxApertureSize || !IsValidCutCount(block->cuts)) return false;
    if (!std::isfinite(block->angle)) return false;
    int32_t gap = shape->sizeY;
    if (gap < 0) return false;
    if (gap == 0) gap = DefaultThermalGap();
    gap = std::min(outer / 2, gap);
    // The refusals above come before this first write, so a failed call leaves the shape
    // unchanged.
    shape->sizeY = gap;
    int32_t inner = block->inner;
    if (inner < 1 || inner >= outer) {
        // An outer diameter of 1000 and a gap of 100 give 800. A gap of 500 would give 0, so 0.8
        // of the outer diameter is used instead. The gap has to be settled first because this
        // value depends on it.
        inner = outer - 2 * gap;
        if (inner < 1) inner = RoundToInt32(outer * 0.8);
    }
    block->inner = inner;
    block->angle = FoldThermalAngle(block->angle, block->cuts);
    return true;
}

bool BuildThermalOutline(ApertureShape* shape) {
    if (shape->thermal == nullptr ||
        (shape->type == kLegacyThermalShape && shape->thermal == SharedThermalBlock())) {
        // The outline is written into a block of the shape's own.
        if (!GiveShapeOwnThermalBlock(shape, nullptr)) return false;
    }
    if (shape->type == kLegacyThermalShape) {
        shape->type = kThermalShape;
        // An inner diameter of 0 makes NormalizeThermal derive one from the outer diameter and the
        // gap.
        shape->thermal->inner = 0;
        shape->thermal->cuts = 4;
        shape->thermal->angle = 45.0;
    }
    if (!NormalizeThermal(shape)) return false;
    WriteOutline(shape->thermal, shape->sizeX, shape->sizeY);
    return true;
}

bool ThermalParams::ToShape(ApertureShape& thermal) const {
    // A thermal that already has its own block keeps it. After a failure the shape may still hold
    // a block, which is left to the caller to release, as FromFour does.
    if (thermal.RealType() != kThermalShape || thermal.thermal == nullptr ||
        thermal.thermal == SharedThermalBlock()) {
        ReleaseShapeData(&thermal);
        thermal.type = kThermalShape;
        if (!GiveShapeOwnThermalBlock(&thermal, nullptr)) return false;
    }
    thermal.sizeX = outer;
    thermal.sizeY = gap;
    thermal.thermal->inner = inner;
    thermal.thermal->cuts = cuts;
    thermal.thermal->angle = angle;
    return BuildThermalOutline(&thermal);
}

void ThermalParams::FromShape(const ApertureShape& thermal) {
    outer = thermal.sizeX;
    gap = thermal.sizeY;
    if (thermal.thermal != nullptr) {
        inner = thermal.thermal->inner;
        cuts = thermal.thermal->cuts;
        angle = thermal.thermal->angle;
    } else {
        inner = 0;
        cuts = 4;
        angle = 0.0;
    }
}

bool MakeThermalShape(ApertureShape* shape, int32_t inner, int32_t gap, int32_t cuts) {
    if (!shape->SetType(kThermalShape)) return false;
    // Size X has to be set by the caller, as NormalizeThermal refuses an outer diameter below 1.
    shape->thermal = SharedThermalBlock();
    shape->thermal->inner = inner;
    shape->thermal->cuts = cuts;
    shape->thermal->angle = 45.0;
    shape->sizeY = gap;
    return NormalizeThermal(shape);
}

bool SetThermalFromBlock(ApertureShape* shape, const ThermalBlock* block, int dcode) {
    if (shape->RealType() != kThermalShape && shape->RealType() != kLegacyThermalShape)
        return false;
    if (!GiveShapeOwnThermalBlock(shape, block)) return false;
    if (!BuildThermalOutline(shape)) {
        ReportInvalidShape(*shape, dcode);
        return false;
    }
    return true;
}

// Writes sixteen bytes: the inner diameter, the cut count, then the bits of the angle with the low
// word first. The outer diameter and gap are not among them.
void EncodeThermalHead(const ThermalBlock& block, uint8_t out[kThermalHeadSize]) {
    StoreInt32(out, block.inner);
    StoreInt32(out + 4, block.cuts);
    const uint64_t bits = std::bit_cast<uint64_t>(block.angle);
    StoreUint32(out + 8, static_cast<uint32_t>(bits));
    StoreUint32(out + 12, static_cast<uint32_t>(bits >> 32));
}

bool SetThermalHeadFromBytes(ApertureShape* shape, const uint8_t* bytes, uint32_t size, int dcode) {
    bool ok = size == static_cast<uint32_t>(kThermalHeadSize) && bytes != nullptr &&
              shape->RealType() == kThermalShape;
    ThermalBlock head;
    if (ok) {
        head.inner = LoadInt32(bytes);
        head.cuts = LoadInt32(bytes + 4);
        const uint64_t bits =
            LoadUint32(bytes + 8) | (static_cast<uint64_t>(LoadUint32(bytes + 12)) << 32);
        head.angle = std::bit_cast<double>(bits);
        ok = IsValidCutCount(head.cuts) && std::isfinite(head.angle);
    }
    if (ok) {
        if (!GiveShapeOwnThermalBlock(shape, &head)) return false;
        // The shape's sizes have to be set by now, since the outline takes the outer diameter and
        // gap from them.
        ok = BuildThermalOutline(shape);
    }
    if (!ok) {
        // A bad head costs the shape its data, whereas SetThermalFromBlock reports a failed
        // outline without releasing the block.
        ReleaseShapeData(shape);
        ReportError(70, dcode);
    }
    return ok;
}

}  // namespace engine
