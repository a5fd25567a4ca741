// The eighteen aperture shape types, their letters and their properties.
#pragma once

#include <cstdint>

namespace engine {

// The position of a shape's letter in ShapeLetters.
enum ApertureShapeType : uint8_t {
    kRoundShape = 0,              // size X diameter, size Y hole (0 none)
    kSquareShape = 1,             // side, hole
    kRectangleShape = 2,          // width, height
    kObroundShape = 3,            // width, height
    kDrawnObroundShape = 4,       // width, height (painted like an obround)
    kThermalShape = 5,            // outer diameter, gap; owns a ThermalBlock
    kTargetShape = 6,             // size, target figure kind 0..14
    kLegacyThermalShape = 7,      // outer diameter, gap; becomes type 5 when defined
    kDiamondShape = 8,            // size corner to corner, hole
    kBlankedShape = 9,            // hidden; the real type is the saved type
    kLegacyCustomShape = 10,      // size, creator code; named placeholder
    kPolygonOutlineShape = 11,    // outline id (-1 any), polarity
    kUndefinedShape = 12,         // 10000, 0
    kDrawnTargetShape = 13,       // overall size, D code giving the line width
    kCustomShape = 14,            // extent width, height; owns a custom block
    kNcToolShape = 15,            // drill diameter, tool number 1..255
    kOctagonShape = 16,           // width across flats, hole
    kRoundedRectangleShape = 17,  // width, height; the extra word is the corner radius
    kPolygonSlotShape = 18,       // only the polygon pseudo-slot: never valid, never blanked
};

inline constexpr int kShapeTypeCount = 18;

inline bool IsValidShapeType(int type) { return type >= 0 && type < kShapeTypeCount; }

// "CSROXHT DB F?YMNEQ": the letter of each type (types 7 and 10 have a blank).
extern const char ShapeLetters[kShapeTypeCount + 1];

enum ShapeTypeFlag : uint8_t {
    kSizeXExempt = 0x01,      // size X is not validated
    kSizeYExempt = 0x02,      // size Y is not validated (not a length)
    kSecondOuterSize = 0x04,  // the extent is X by Y, not X by X
    kHoleInSizeY = 0x20,      // size Y is a hole, never larger than size X
    kQuarterTurnSymmetric = 0x40,
    kFullySymmetric = 0x80,
};

extern const uint8_t ShapeTypeFlags[kShapeTypeCount];

// The flags of a type; 0 for a number outside the eighteen types.
inline uint8_t ShapeFlagsOf(int type) { return IsValidShapeType(type) ? ShapeTypeFlags[type] : 0; }
inline bool ShapeTypeHas(int type, uint8_t flag) { return (ShapeFlagsOf(type) & flag) != 0; }

// The letter of a type; '?' for a number outside the eighteen types.
char ShapeLetterOf(int type);

// Position of the letter in ShapeLetters, -1 when absent.
int ShapeTypeFromLetter(char letter);

}  // namespace engine
