// Thermal apertures: a ring cut by 1 to 8 straight gaps.
//
// A thermal shape (type 5) owns a ThermalBlock: its inner diameter, number of
// cuts and angle, and its outline as a primitive list (a paint ring and the
// cuts as scratch square-ended lines), which BuildThermalOutline regenerates
// after every change to the shape. Size X holds the outside diameter, size Y
// the gap width. Only the block's first 16 bytes go into files
// (EncodeThermalHead).
#pragma once

#include <cstdint>

#include "engine/apertures/aperture_shape.h"
#include "engine/apertures/primitives.h"

namespace engine {

inline constexpr int kThermalBlockSize = 240;
inline constexpr int kThermalHeadSize = 16;
inline constexpr int kThermalOutlineCapacity = kThermalBlockSize - kThermalHeadSize;

struct ThermalBlock {
    int32_t inner = 0;
    int32_t cuts = 4;
    double angle = 0.0;  // degrees
    uint8_t outline[kThermalOutlineCapacity] = {};

    PrimitiveList Outline() { return PrimitiveList(outline); }
};

// The thermal description exchanged with readers and dialogs.
struct ThermalParams {
    int32_t outer = 0;
    int32_t inner = 0;
    int32_t gap = 0;
    double angle = 0.0;
    int32_t cuts = 4;

    // Type 5, size X the outer diameter, size Y the gap; inner, cuts and angle
    // into the shape's thermal block (one is made when it has none); then
    // normalised and its outline built.
    bool ToShape(ApertureShape& thermal) const;
    void FromShape(const ApertureShape& thermal);
};

// 40000 in a metric job (0.4 mm), else 15000 (15 mils).
int32_t DefaultThermalGap();
bool IsValidCutCount(int n);

// Checks the outer diameter (1..1,000,000,000), the cut count (1..8) and the
// angle; gives a missing gap its default and limits it to half the outer
// diameter, picks an inner diameter when it is not between 1 and the outer,
// and folds the angle by the cuts' symmetry.
bool NormalizeThermal(ApertureShape* shape);
// A legacy thermal (type 7) first becomes a thermal of 4 cuts at 45 degrees;
// then NormalizeThermal and the outline.
bool BuildThermalOutline(ApertureShape* shape);

// Type 5 with size Y = gap and a shared parameter block (inner, cuts, angle
// 45) that the shape does not own; then NormalizeThermal (size X must hold the
// outer diameter). Defining the shape in the table gives it an owned block.
bool MakeThermalShape(ApertureShape* shape, int32_t inner, int32_t gap, int32_t cuts);

// The shape's own copy of block (none: a block to be filled by the rebuild),
// then BuildThermalOutline; an invalid thermal reports the invalid shape with
// the D code (error 39, or 69 when dcode is 0) and fails.
bool SetThermalFromBlock(ApertureShape* shape, const ThermalBlock* block, int dcode);

// The 16 bytes that files store: int32 inner, int32 cuts, double angle.
void EncodeThermalHead(const ThermalBlock& block, uint8_t out[kThermalHeadSize]);
// Gives a thermal shape (sizes already set) the block described by the bytes
// of a file and builds its outline. size must be 16; an invalid description
// reports error 70 "D%d: invalid parameters for thermal" and the shape becomes
// undefined.
bool SetThermalHeadFromBytes(ApertureShape* shape, const uint8_t* bytes, uint32_t size, int dcode);

// The shared block of MakeThermalShape and legacy thermals (module state).
ThermalBlock* SharedThermalBlock();
void ResetThermalState();

}  // namespace engine
