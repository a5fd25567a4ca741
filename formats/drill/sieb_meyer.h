// The Sieb & Meyer dialect of the NC drill reader. A program starts with a
// format line ("%" or "%%" and a code that gives the number format) and ends
// at its tool table ("$"). Subroutines open with M31 and close with M30; their
// repeat lines (M50, M60, M70, M80, M90 with a position, "V2" and "W" for rows
// of copies) give the copies, each run by reading the subroutine again. Rows
// of holes are given with "V" and "W".
//
// The pattern-stack records of the frame are the levels: level 0 the whole
// program, level 1 the main program, each further level one subroutine.
#pragma once

#include <cstdint>

#include "formats/gerber/number_format.h"

namespace formats {

void ReadSiebMeyer();

// Reads the level opened at the current position (the first `count` M31 codes
// of its first line belong to the calling line) and runs its copies; false
// when it is empty.
bool ReadSiebMeyerBlock(int count);
// One repeat line of the current level and its copies; false when none is left.
bool RunSiebMeyerRepeats(int count);
// The lines of the current level; false when an M code stopped it before the
// level's end (the caller calls again).
bool RunSiebMeyerBody(int count);
// The diameter at the scan position, given to the selected tool.
void ReadSiebMeyerToolSize();

// The number format of a format code; false for 0 (the setting stays).
bool SiebMeyerFormat(int32_t code, NumberFormat* format);

// The repeat-line codes M50, M60, M70, M80 and M90 as bits 0..4 of a set.
enum SiebMeyerMirrorCode : uint8_t {
    kSiebMeyerM50 = 0x01,
    kSiebMeyerM60 = 0x02,
    kSiebMeyerM70 = 0x04,
    kSiebMeyerM80 = 0x08,
    kSiebMeyerM90 = 0x10,
};
// The code's bit; 0 for any other code.
uint8_t SiebMeyerMirrorCodeBit(int32_t code);
// The mirror bits of a set of codes; false for a combination that has none.
bool SiebMeyerMirrorBits(uint8_t codes, uint8_t* mirror);

}  // namespace formats
