// The NC drill reader: the frame that the Excellon, Wessel and Sieb & Meyer
// dialects share. It reads the file open on the character channel line by
// line, converts numbers and positions with the drill number format, selects
// drill tools (NC-tool apertures, shape type 15), drills holes, slots and
// drilled circles into the current layer, asks the once-per-file warnings and
// keeps the pattern stack that repeats and subroutines replay by seeking back
// in the file.
//
// The dialect comes from the settings (gDrillDialect), not from the file.
// Errors leave through the load guard (reader_abort.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/apertures/aperture_table.h"
#include "engine/geometry/point.h"
#include "formats/gerber/number_format.h"

namespace formats {

enum DrillDialect : uint8_t { kExcellonDialect = 0, kWesselDialect = 1, kSiebMeyerDialect = 2 };
// "Excellon", "Wessel", "Sieb & Meyer".
extern const char* const DrillDialectNames[3];
// The dialect setting; any value but 1 and 2 reads as Excellon.
uint8_t CurrentDrillDialect();

// ---- Warning bits (each asked once per file) -------------------------------------

enum DrillWarningBit : uint32_t {
    kToolRangeWarning = 0x01,
    kSiebMeyerBodyWarning = 0x02,
    kSiebMeyerRepeatWarning = 0x04,
    kSiebMeyerMCodeWarning = 0x08,
    kWesselLineWarning = 0x10,
    kWesselMCodeWarning = 0x20,
    kExcellonGCodeWarning = 0x40,
    kExcellonMCodeWarning = 0x80,
    kExcellonRepeatWarning = 0x100,
    kDrilledCircleWarning = 0x200,
    kLongLineWarning = 0x400,
    kExcellonHeaderWarning = 0x800,  // a header that a program line ends
};

inline constexpr int kDrillLineError = 37;      // "Line %d: %.40s"
inline constexpr int kLongDrillLineError = 91;  // "Block too long. Line %d: %.40s"
inline constexpr int kDrillAreaError = 4;       // "Plotting area exceeded: %.40s"
inline constexpr int kDrillNestingError = 84;   // "Maximum nesting exceeded at line %d"

// Aperture slot flag: the file gave the tool's diameter.
inline constexpr uint16_t kSlotDiameterGiven = 0x0002;

// ---- Reader state ------------------------------------------------------------------

inline constexpr std::size_t kMaxDrillLineLength = 3000;

// The current line (control characters dropped) and the scan position in it.
extern std::string gDrillLine;
extern std::size_t gDrillScan;
extern int32_t gDrillLineNumber;  // lines read, empty ones included
extern int64_t gDrillLineStart;   // file offset of the current line's first character

// The drill number format in use (a copy of the DrillFormat setting that the
// file may change) and what follows from it.
extern NumberFormat gDrillFormat;
struct DrillNumberSetup {
    bool padRight = true;  // trailing zeros omitted
    int maxDigits = 6;     // digits of a number without a decimal point
    double scale = 1.0;    // internal units per file unit
};
extern DrillNumberSetup gDrillNumbers;
// A drill format was chosen for the reads to come (the options record cannot
// tell its initial value from a chosen one): a METRIC or INCH line without
// digits then keeps the chosen digits in place of the units' usual ones.
// Set by whoever starts the read; a file's read does not change it.
extern bool gDrillFormatGiven;

enum DrillMirrorBit : uint8_t { kMirrorNegateX = 0x01, kMirrorNegateY = 0x02, kMirrorSwap = 0x04 };

extern engine::Point gDrillOrigin;
extern engine::Point gDrillPosition;  // the last position
extern engine::Point gDrillModal;     // the last X and Y of absolute mode, before mirror and origin
extern uint8_t gDrillMirror;
extern bool gDrillAbsolute;  // the coordinate reader in force

extern int32_t gDrillTool;                        // the selected tool, 0 none
extern engine::ApertureSlot* gDrillToolAperture;  // its NC-tool aperture
extern bool gDrillNewBlock;                       // the next element selects its block first
extern bool gDrillWarnings;                       // warnings are asked (off while replaying)
extern bool gBlockDelete;                         // '/' skips the rest of its line

// One level of the pattern stack (Excellon patterns, Sieb & Meyer
// subroutines). Offsets are file offsets (-1: none); each line number is the
// count of lines before its offset, as SeekDrillLine takes it.
struct DrillPatternLevel {
    engine::Point origin;
    uint8_t mirror = 0;
    int64_t startOffset = 0;
    int32_t startLine = 0;
    int64_t repeatOffset = -1;
    int32_t repeatLine = 0;
    int64_t endOffset = 0;
    int32_t endLine = 0;  // lines before the end offset
    int32_t repeatCount = 0;
    int64_t startHoles = 0;  // holes of the read when the level's pass began
    int64_t passHoles = -1;  // holes of the level's last whole pass (-1: none yet)
};
inline constexpr int kDrillPatternLevels = 8;
extern std::array<DrillPatternLevel, kDrillPatternLevels> gDrillPatternLevels;
extern int gDrillPatternLevel;  // 0..7

// Canned text.
extern engine::Point gDrillTextOrigin;
extern int32_t gDrillTextPitch;
extern bool gDrillTextRotated;

// Holes drilled with the previous tool because the file selected a tool above
// 255 (reported after the read).
extern int32_t gHolesAfterRejectedTool;

// ---- The read ------------------------------------------------------------------------

// Reads the open channel to its end into the current layer with the dialect
// of the settings.
void ReadDrillFile(const char* path);

// base scale 1.0, gDrillFormat = format and the derived values.
void SetDrillNumberFormat(const NumberFormat& format);
// The derived values and the coordinate reader again from gDrillFormat.
void ApplyDrillNumberFormat();
void SetDrillMetric(bool metric);
// The integer and decimal digits of gDrillFormat; the coordinate reader stays.
void SetDrillDigits(uint8_t integerDigits, uint8_t decimalDigits);

// ---- Lines -----------------------------------------------------------------------------

// The next non-empty line; false at the end of the file.
bool ReadDrillLine();
// The same; gDrillLineStart is the offset of the line returned (and, at the
// end of the file, the offset of the end).
bool ReadDrillLineAt();
// The channel to a remembered line start, with its line number.
void SeekDrillLine(int64_t offset, int32_t lineNumber);
// The line read again from its start on the next ReadDrillLine.
void UnreadDrillLine();
// The file offset of the next line to read and the count of lines before it.
int64_t NextDrillLineOffset(int32_t* linesBefore);
// The next non-empty line without moving on; false at the end of the file.
bool PeekNextDrillLine(std::string* line);

// The character at the scan position (0 at the end of the line), and taking it.
char PeekDrillChar();
char TakeDrillChar();
bool AtDrillLineEnd();
// The rest of the line from the scan position.
std::string DrillLineRest();
// The line as messages show it: the text read, a '?', the rest.
std::string FaultyDrillLine();

// ---- Numbers and positions ---------------------------------------------------------------

// A coordinate or size after its letter, in internal units.
int32_t ReadDrillNumber();
// An optional '+', at most maxDigits digits; further digits are skipped.
int32_t ReadDrillInt(int maxDigits);
// The same; false (nothing taken) when no digit follows.
bool ReadDrillCode(int maxDigits, int32_t* code);
void SkipDrillSpaces();
// X and Y in any order; a missing one keeps its last value; mirrored, plus the origin.
engine::Point ReadDrillPointAbsolute();
// X and Y (missing = 0) mirrored and added to the last position.
engine::Point ReadDrillPointIncremental();
// The reader in force.
engine::Point ReadDrillPoint();
// X and Y as given (missing = 0), neither mirrored nor moved.
engine::Point ReadDrillOffset();
bool AtDrillCoordinate();  // the scan position is at an X or a Y

engine::Point MirrorDrillPoint(engine::Point p, uint8_t mirror);
engine::Point UnmirrorDrillPoint(engine::Point p, uint8_t mirror);
// a + b, saturated to the 32-bit range (the area check then catches it).
engine::Point AddDrillPoints(const engine::Point& a, const engine::Point& b);

// ---- Tools and elements ---------------------------------------------------------------

// 0 does nothing; above 255 warns and selects none; otherwise the tool's
// NC-tool aperture is selected. Returns the tool selected (0 for none).
int SelectDrillTool(int tool);
// The selected tool gets the diameter (the file gave it).
void SetCurrentToolDiameter(int32_t size);
// The diameter of the selected tool's aperture (0 when none).
int32_t CurrentToolDiameter();

void DrillHole();  // at gDrillPosition
void DrillHoleAt(const engine::Point& p);
void DrillSlot(const engine::Point& from, const engine::Point& to);
void DrillCircle(const engine::Point& centre, int32_t radius);
// A routed arc from one point to another around a centre; false (nothing
// drilled) when the three make no arc.
bool DrillArc(const engine::Point& from, const engine::Point& to, const engine::Point& centre,
              bool counterClockwise);
// count holes from start to start - delta, evenly spaced (one hole at start for a count of 1).
void DrillRow(int32_t count, const engine::Point& start, const engine::Point& delta);
// Two such rows: along Y the first from start with delta (0, dy), the second
// from start shifted by -dx; along X with delta (dx, 0) and the second row
// shifted by -dy.
void DrillTwoRows(int32_t count, const engine::Point& start, const engine::Point& delta,
                  bool alongY);

// The holes, slots and drilled circles one read may make. Rows and replays
// whose size is known are checked before they are drilled, every element as
// it is made; beyond the budget the read ends with error 84.
inline constexpr int64_t kMaxDrillHoles = 1000000;
// The elements made by the read so far.
int64_t DrillHolesMade();
// Error 84 when `more` elements beside those made would pass the budget.
void CheckDrillHoleBudget(int64_t more);

// ---- Warnings, errors, patterns ------------------------------------------------------------

// While warnings are on: asked once per bit and file with Continue; declined,
// the error is shown and the read ends.
void DrillWarning(uint32_t bit, int error);
[[noreturn]] void AbortDrillRead(int error);  // the error with the line number (84) or text (4)

void SetDrillOrigin(const engine::Point& p);
void SetDrillAbsolute(bool absolute);
void BeginDrillPattern();
void ResetDrillReader();
void PushDrillPatternLevel();
// Counts one replay of a pattern or subroutine and looks at the abort keys;
// a file that replays beyond the budget ends with error 84.
void CountDrillReplay();
inline constexpr int32_t kMaxDrillReplays = 100000;
// The lines, and the bytes of them, that replays may read again in one read:
// replays whose size is known are checked before they run, every line as it
// is read again; beyond either budget the read ends with error 84. The bytes
// bound replays of long lines, which the count of lines does not.
inline constexpr int64_t kMaxReplayedDrillLines = 1000000;
inline constexpr int64_t kMaxReplayedDrillBytes = int64_t{32} << 20;
void CheckDrillReplayBudget(int64_t lines, int64_t bytes);

// ---- Set-up ----------------------------------------------------------------------------------

// Sets the load driver's ReadDrillFileHook to this reader.
void InstallDrillHooks();
// All reader state back to the start (also done at the start of every file).
void ResetDrillReaderState();
// The parts of it kept by the line reader (with the count of lines read
// again) and the tool selection (with the count of elements made).
void ResetDrillLineState();
void ResetDrillToolState();

}  // namespace formats
