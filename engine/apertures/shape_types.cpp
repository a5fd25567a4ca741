/*
 * Holds the letter and property tables of the aperture types and converts between a type number
 * and its letter.
 */
#include "engine/apertures/shape_types.h"

namespace engine {

const char ShapeLetters[kShapeTypeCount + 1] = "CSROXHT DB F?YMNEQ";

// Indexed by type number, so the rows have to keep the order of ApertureShapeType and of
// ShapeLetters.
const uint8_t ShapeTypeFlags[kShapeTypeCount] = {
    /* 0 C */ kHoleInSizeY | kQuarterTurnSymmetric | kFullySymmetric,
    /* 1 S */ kHoleInSizeY | kQuarterTurnSymmetric,
    /* 2 R */ kSecondOuterSize,
    /* 3 O */ kSecondOuterSize,
    /* 4 X */ kSecondOuterSize,
    /* 5 H */ 0,
    /* 6 T */ kSizeYExempt,
    /* 7   */ kQuarterTurnSymmetric,
    /* 8 D */ kHoleInSizeY | kQuarterTurnSymmetric,
    /* 9 B */ kSizeXExempt | kSizeYExempt | kQuarterTurnSymmetric | kFullySymmetric,
    /* 10  */ kSizeYExempt | kSecondOuterSize,
    /* 11 F */ kSizeXExempt | kSizeYExempt | kQuarterTurnSymmetric | kFullySymmetric,
    /* 12 ? */ kSizeXExempt | kSizeYExempt | kQuarterTurnSymmetric | kFullySymmetric,
    /* 13 Y */ kSizeYExempt | kQuarterTurnSymmetric,
    /* 14 M */ kSecondOuterSize,
    /* 15 N */ kSizeYExempt | kQuarterTurnSymmetric | kFullySymmetric,
    /* 16 E */ kHoleInSizeY | kQuarterTurnSymmetric,
    /* 17 Q */ kSecondOuterSize,
};

char ShapeLetterOf(int type) { return IsValidShapeType(type) ? ShapeLetters[type] : '?'; }

int ShapeTypeFromLetter(char letter) {
    // A blank gives type 7, the first of the two blanks, so type 10 cannot be found by letter. The
    // loop stops before the terminating zero, which therefore gives -1.
    for (int type = 0; type < kShapeTypeCount; ++type) {
        if (ShapeLetters[type] == letter) return type;
    }
    return -1;
}

}  // namespace engine
