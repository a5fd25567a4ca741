// The Excellon dialect of the NC drill reader: the program (tools, holes,
// slots, drilled circles, repeats, patterns, G82 footprints, canned text) and
// the M48 header.
//
// Header lines are recognised by their keywords, inside the header and ahead
// of it (some CAD programs write "INCH,TZ" before M48): METRIC and INCH with
// their zero and digit fields, M71 and M72, ICI, BLKD, tool definitions, the
// Z origin, digits declared in comments; '%' or M95 ends the header.
#pragma once

#include <cstdint>
#include <string>

#include "engine/geometry/point.h"

namespace formats {

// The program read to the end of the file.
void ReadExcellon();

// Set once the file's M48 was met; until then lines that start with a word
// are header lines.
extern bool gExcellonHeaderSeen;

// Set once the file declared its digits (a digits field or a comment).
extern bool gExcellonDigitsDeclared;

// The header after M48, up to '%', M95, the first line of the program (with
// a warning) or the end of the file.
void ReadExcellonHeader();
// One header line; false when it ends the header.
bool ReadExcellonHeaderLine();
// The text after a ';': the digits that Altium ("FILE_FORMAT=2:4") and
// KiCad ("FORMAT={2:4/ ...") declare.
void ReadExcellonComment(const std::string& comment);
// The line starts with a word of two letters or more (METRIC, INCH, ICI, ...).
bool IsExcellonKeywordLine();

// A G code of the program (the rest of its line is the code's).
void RunExcellonGCode(int32_t code);
// An M code of the program with its repeat count (1 without R); true when
// the rest of the line is done with.
bool RunExcellonMCode(int32_t code, int32_t count);
// M02 and M26.
void RepeatExcellonPattern(int32_t count);
// M97 and M98; false without the "," (the rest of the line is parsed).
bool DrawExcellonCannedText(bool rotated);
// Routing. A motion (0 G00, 1 G01, 2 G02, 3 G03; -1 the one in force) with the position of its
// line (and A, I, J for arcs); it stays in force for the positions of the
// lines that follow until G05.
void RunExcellonMotion(int motion);
bool ExcellonRouting();
void EndExcellonRouting();
void SetExcellonToolDown(bool down);  // M15 down, M16 and M17 up
void ResetExcellonRouting();

// count holes from the last position, each one mirrored step further.
void DrillRepeatedHoles(int32_t count, const engine::Point& step);

void ResetExcellonState();

}  // namespace formats
