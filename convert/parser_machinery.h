// What every aperture-report parser shares: the aperture being converted,
// the per-list counters, the D-code check, keyword lookup, the size check,
// the writers of environment aperture lines, custom-aperture names and the
// RS-274X macro files of custom shapes.
//
// Sizes stay in report units; writers scale them by gUnitsScale unless said
// otherwise. Every writer writes nothing in a dry run, and no line leaves a
// writer with a D code the D-code check refuses.
#pragma once

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>

namespace convert {

// Shape codes of the environment aperture lines.
enum ApertureShapeCode : unsigned {
    kShapeRound = 0,
    kShapeSquare = 1,
    kShapeRectangle = 2,
    kShapeObround = 3,
    kShapeDrawnObround = 4,
    kShapeThermal = 5,
    kShapeTarget = 6,
    kShapeDiamond = 8,
    kShapeBlank = 9,
    kShapePolygonOutline = 11,
    kShapeCrosshair = 13,
    kShapeCustom = 14,
    kShapeNcTool = 15,
    kShapeOctagon = 16,
    kShapeRoundedRectangle = 17,
};

// Text fields of a line are scanned with width 80.
inline constexpr std::size_t kFieldWidth = 80;
// Custom-aperture names and macro paths are cut to these lengths.
inline constexpr std::size_t kCustomNameLimit = 27;
inline constexpr std::size_t kMacroPathLimit = 32;
inline constexpr const char* kMacroFolder = "_macro_";

// ---- The aperture of the current line ------------------------------------------------
extern std::uint32_t gDCode;
extern double gSizeX;
extern double gSizeY;
extern double gThirdSize;
extern double gAngleValue;
extern std::string gShapeWord;
extern std::string gTextField1;
extern std::string gTextField2;
extern std::string gTextField3;
extern std::string gTextField4;

// ---- Per list ------------------------------------------------------------------------------
extern int gRecognizedCount;
extern int gUnrecognizedCount;
extern std::uint32_t gCustomCount;
extern bool gHeaderSeen;
extern bool gMapUnrecognized;
extern bool gMapQuestionAsked;
extern bool gGapGiven;

// The per-list state as a new list starts.
void StartParserList();

// ---- Checks and lookups --------------------------------------------------------------------

// gDCode is 10..9999, or 4..9 while allowed. The first D04..D09 of a call
// asks whether to allow them (Cancel ends the run); a refused code is error
// 16 when report is true.
bool CheckDCode(bool report);
std::uint32_t WheelPositionToDCode(std::uint32_t position);
// gShapeWord in table (null-ended), first n characters; counts a match as
// recognised, and an unknown word as unrecognised. -1 when not found.
int LookUpShapeWord(const char* const* table, int n);
void ReportUnrecognizedShape();
// Each size times the factor (gUnitsScale when scaled) is at most 10 inches
// (25.4 cm); otherwise the shape counts as unrecognised, becomes a size
// custom aperture named name, and the result is false.
bool CheckApertureSize(const char* name, double a, double b, double c, bool scaled);
// A shape the parser could not name: reported as unrecognised, and with
// mapping on written as a custom aperture of that name.
void ReportUnrecognizedNamed(const std::string& name);
std::string ShapeDisplayName(unsigned shape);
// Writes the zero round and gives false for an outer size of 0; otherwise
// scales (with scale) and defaults the gap.
bool ApplyThermalGapDefault(double& gap, bool scale);

// Unknown shapes: reported, then a size custom when mapping is on. The
// take-back form first undoes the count of a shape the parser had counted
// as recognised.
void ReportUnrecognizedSizeCustom();
void TakeBackAsUnrecognized();

// ---- Writers ---------------------------------------------------------------------------------

// "D shape fields\n" for dcode, unless in a dry run or dcode is refused; every
// aperture line goes through here.
void WriteApertureLine(std::uint32_t dcode, std::string_view fields);
// "%g" in the "C" locale.
std::string FormatG(double value);

void WriteStandardAperture(unsigned shape);
void WriteStandardApertureWithY(unsigned shape);
// The standard aperture of shapes[index], with its Y as WithY when withY;
// an index outside the list (a word the lookup did not know) gives the size
// custom instead.
void WriteStandardOf(int index, std::initializer_list<unsigned> shapes, bool withY);
void WriteThermal4(double gap, unsigned angle);
void WriteThermal(double gap, unsigned cuts, unsigned angle);
// The standard apertures of sizes already in output units: checked and
// written as they stand.
void WriteUnscaledStandardAperture(unsigned shape);
void WriteUnscaledStandardApertureWithY(unsigned shape);
// The 4-cut thermal of sizes already in output units: checked and written as
// they stand, the gap rule applied without scaling.
void WriteUnscaledThermal4(double gap, unsigned angle);
void WriteTargetDefault();
// A target whose size is gSizeX, scaled: "D 6 size 6".
void WriteSizedTarget();
// "D 11 number 0": the aperture is polygon outline number.
void WritePolygonOutline(unsigned number);
// A 4-cut thermal at 45 degrees made from the outer size alone: the inner
// size 0.8 of it and the gap 0.1 of it, the gap not counted as given.
void WriteThermal45();
// An NC tool: the D code is the tool number + base (500 unless the report
// numbers its tools after its apertures), the size gSizeX scaled, then the
// tool number and the plating letter ('Y', 'N', ...).
void WriteNcTool(std::uint32_t tool, char plating, std::uint32_t base = 500);
void WriteRoundedRect();
void ScaleAndWriteRoundedRect();
// The name is made safe for the line (no blank, '<', '>' or control
// character) and cut to kCustomNameLimit.
void WriteCustomAperture(std::string name);
void WriteSizeCustom();
void WriteSizeCustom3(double third);
void WriteRotatedCustom(unsigned angle);
// Opens "_macro_/<gCustomCount>.mac" in the list's folder, making the folder
// whenever it is missing; false when it cannot be opened.
bool OpenMacroFile(std::string& pathOut, std::FILE*& fileOut);
void WriteMacroCustom(std::string path);

// ---- Small operations -----------------------------------------------------------------------
// A number of the report as a whole number (an angle, a count): the part
// before the point, held to the range of int; 0 for what is no number.
int ToWholeNumber(double value);
// The same for counts and angles, which are never negative: 0 below zero.
unsigned ToWholeCount(double value);

// gSizeX and gSizeY from the first two numbers of text (0 for a missing
// one); the number cursor is left on text, which must outlive its use.
void ReadSizesFrom(std::string_view text);
// The same held at 0 and above: a count.
unsigned ToCount(double value);
// Puts the number cursor where text first occurs in the current line; false,
// with the cursor left alone, when the line does not hold it.
bool NumberCursorToText(std::string_view text);
void SwapSizes();
// A second size equal to the first is no second size.
void ClearSizeYWhenEqual();
void ApplyQuarterTurn(int angle);
void RotateTextFields(int angle);
void ShiftField(std::string& destination, std::string& field, std::string_view replacement);
void TrimShapeWord(std::string& text);
void ReportParserMemoryError();
// Counts one step of work; every `every` steps (every is taken as at least
// 1) the "Modifying Gerber File(s)..." window advances and lets its Cancel
// work, which sets gCancelRequested.
void PumpProgress(int& counter, int every);

// The folder the run's relative files (the macro files) are made in: the
// aperture list's folder.
extern std::string gListFolder;

void ResetParserMachineryState();

}  // namespace convert
