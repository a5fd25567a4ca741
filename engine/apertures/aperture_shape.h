// An aperture's shape: type, two sizes and the type's extra data.
//
// In files the shape is a 16-byte record whose first word holds, by type, a
// value or (in memory of the original program) a pointer. Here the value and
// the owned data are separate fields; EncodeShapeRecord and DecodeShapeRecord
// give the 16-byte form. Shapes copy as plain values (the copy shares the
// blocks); a copy that must own its data goes through ApertureShape::Assign,
// and the owner releases it with SetType or ReleaseShapeData.
#pragma once

#include <cstdint>

#include "engine/apertures/shape_types.h"

namespace engine {

struct ThermalBlock;
class CustomBlock;

inline constexpr int32_t kMaxApertureSize = 1000000000;
// The extra word of an NC-tool shape once it is linked to its tool: copying it
// keeps the tool's type.
inline constexpr int32_t kKeepToolType = 5;

struct ApertureExtent {
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const ApertureExtent&) const = default;
};

struct ApertureShape {
    // The value held in the extra word: type 11 the previous size X, type 15
    // the tool type code (kKeepToolType once linked), type 17 the corner
    // radius; 0 for the other types.
    int32_t extra = 0;
    int32_t sizeX = 10000;
    int32_t sizeY = 0;
    uint8_t type = kUndefinedShape;
    uint8_t savedType = kUndefinedShape;

    // Data the extra word refers to, by the real type (the saved type while
    // blanked): the ThermalBlock of a thermal (owned) or of a legacy thermal
    // (shared, not owned); the custom block of a custom aperture (owned); the
    // name of a legacy named custom (not owned).
    ThermalBlock* thermal = nullptr;
    CustomBlock* custom = nullptr;
    const char* legacyName = nullptr;

    // The tool chain of an NC-tool shape (the next shape of the same tool).
    ApertureShape* nextInTool = nullptr;
    bool linkedToTool = false;

    // The type that decides what the shape owns: the saved type while blanked.
    uint8_t RealType() const { return type == kBlankedShape ? savedType : type; }

    // Extra 0, size X 10000, size Y 0, type and saved type 12. Releases nothing.
    void SetUndefined();
    // Type 0 of the diameter, no hole, extra 0. Releases nothing.
    void SetRound(int32_t diameter);
    // Releases what the current type owns (an NC tool is unlinked from its
    // tool; false and nothing changed when it is not found in the chain), then
    // sets the type. Type 11 takes the old size X into the extra word; any other
    // type clears it. Sizes are kept.
    bool SetType(uint8_t newType);
    // Copies src with its type's data. raw: the destination owns nothing that
    // must be released first, and an NC tool is not linked to its tool. dcode is
    // the polygon-outline id used for an id of -1 and the D code named when an
    // invalid thermal is reported.
    bool Assign(const ApertureShape& src, bool raw, int dcode = 0);
    bool Equals(const ApertureShape& other) const;
    bool IsValid() const;
    // The hole property and a non-zero size Y.
    bool HasHole() const;
    ApertureExtent Extent() const;
    // Sizes multiplied by the unit scale factor (gUnitScale); false and
    // unchanged when the result would not be valid.
    bool Scale();
    // Applies the current element transform (its rotation and mirror, never
    // its translation) to the shape. False when nothing had to change.
    bool Transform();
    // Grows the first size by dx and the second by dy (holes follow growHoles);
    // false leaves the shape unchanged.
    bool Grow(bool growHoles, int32_t dx, int32_t dy);
    bool GrowEvenly(bool growHoles, int32_t amount) { return Grow(growHoles, amount, amount); }
};

// Releases whatever the shape owns and makes it undefined, whatever its state
// (an NC tool not found in its chain is simply dropped from it).
void ReleaseShapeData(ApertureShape* shape);

// The smaller side of the shape's extent.
int32_t SmallerExtentSide(const ApertureShape& shape);

// Size Y 0 becomes size X; a corner radius of 0 becomes min(min(X, Y) / 4,
// 8 mils); a radius of half the smaller side or more makes an obround. Returns
// the smaller side.
int32_t NormalizeRoundedRectangle(ApertureShape* shape);

// Rounds the shape's sizes to gApertureRoundStep: -1 nothing to do, else 1
// when the rounded shape is valid, 0 when not.
int RoundShapeToStep(ApertureShape* shape);

// The shape is valid, or (for a shape with a hole) valid once the hole is
// dropped; otherwise error 39 (or 69 without a D code) and false.
bool ValidateShapeForDCode(int dcode, ApertureShape* shape);

// Error 39 "Invalid shape: %s... (D%d)" with the shape's description, or 69
// "Invalid shape: %s..." when dcode is 0.
void ReportInvalidShape(const ApertureShape& shape, int dcode);

// ---- The 16-byte record ------------------------------------------------------

inline constexpr int kShapeRecordSize = 16;

// Bytes of extra data that files store after the record: the first 16 bytes of
// a thermal's block, the whole block of a custom aperture (by the real type).
uint32_t ShapeExtraDataSize(const ApertureShape& shape);

// The record, little-endian: the first word is ShapeExtraDataSize when that is
// not 0, else the value of the extra word; then size X, size Y, type, saved
// type and two zero bytes.
void EncodeShapeRecord(const ApertureShape& shape, uint8_t out[kShapeRecordSize]);

// Reads a record into a shape that owns nothing. The type must be one of the
// eighteen (false otherwise, the shape left undefined); a blanked shape with a
// saved type outside them gets saved type 12. extraDataSize receives the first
// word when the real type is 5 or 14 (the caller then supplies the block with
// SetThermalHeadFromBytes or SetCustomBlockFromBytes), else 0.
bool DecodeShapeRecord(const uint8_t in[kShapeRecordSize], ApertureShape* shape,
                       uint32_t* extraDataSize);

}  // namespace engine
