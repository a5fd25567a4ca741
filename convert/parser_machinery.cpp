/*
 * Keeps the aperture of the current report line in globals and turns it into a line of the output
 * list. A caller starts a list with StartParserList, sets the D code, sizes and shape word, and
 * calls a writer; each writer ends in WriteApertureLine, which checks the D code. Shapes that are
 * unknown or too large are counted as unrecognised and, with mapping on, become custom apertures
 * numbered by gCustomCount. Some writers change the shared sizes, so these must be set afresh for
 * each line.
 */
#include "convert/parser_machinery.h"

#include <sys/stat.h>

#include <cmath>
#include <limits>

#include "convert/conversion_hooks.h"
#include "convert/conversion_run.h"
#include "convert/conversion_state.h"
#include "convert/library_messages.h"
#include "convert/library_state.h"
#include "convert/option_strings.h"
#include "convert/parser_errors.h"
#include "convert/text_input.h"
#include "convert/units_keywords.h"
#include "platform/core/numbers.h"

namespace convert {

std::uint32_t gDCode = 0;
double gSizeX = 0.0;
double gSizeY = 0.0;
double gThirdSize = 0.0;
double gAngleValue = 0.0;
std::string gShapeWord;
std::string gTextField1;
std::string gTextField2;
std::string gTextField3;
std::string gTextField4;

int gRecognizedCount = 0;
int gUnrecognizedCount = 0;
std::uint32_t gCustomCount = 1;
bool gHeaderSeen = false;
bool gMapUnrecognized = false;
bool gMapQuestionAsked = false;
// True keeps a small non-zero gap as it stands; false lets ApplyThermalGapDefault raise it to the
// default.
bool gGapGiven = false;
std::string gListFolder = ".";

namespace {

constexpr std::uint32_t kLeastDCode = 10;
constexpr std::uint32_t kLeastLowDCode = 4;
constexpr std::uint32_t kMostDCode = 9999;

bool IsLowDCode(std::uint32_t code) { return code >= kLeastLowDCode && code < kLeastDCode; }

bool IsAllowedDCode(std::uint32_t code) {
    return (code >= kLeastDCode && code <= kMostDCode) || (IsLowDCode(code) && gAllowDCodes4Thru9);
}

// Sizes in the output's units: ten inches, or 25.4 cm.
double SizeLimit() { return IsMetricOutput() ? 25.4 : 10.0; }

// A name stays one field of its line: blanks, the brackets around it and
// control characters become '_'.
std::string SafeCustomName(std::string name) {
    for (char& c : name) {
        // Where char is signed, bytes above 0x7F are negative and would pass the test against ' ';
        // the cast keeps them in the name.
        const unsigned char u = static_cast<unsigned char>(c);
        if (u <= ' ' || u == 0x7F || c == '<' || c == '>') c = '_';
    }
    return name;
}

}  // namespace

std::string FormatG(double value) { return platform::FormatGeneral(value, 6); }

// Leaves gMapUnrecognized and gMapQuestionAsked alone, so one answer about mapping also serves the
// lists that follow.
void StartParserList() {
    gHeaderSeen = false;
    gRecognizedCount = 0;
    gUnrecognizedCount = 0;
    gShapeWord.clear();
    gCustomCount = 1;
}

bool CheckDCode(bool report) {
    if (IsAllowedDCode(gDCode)) return true;
    if (IsDryRun() || !report) return false;
    if (!gDCodes4Thru9Decided && IsLowDCode(gDCode)) {
        // Set before the dialog so the question comes once; after Skip, a later D04..D09 goes
        // straight to error 16.
        gDCodes4Thru9Decided = true;
        switch (DCodes4Thru9DialogHook()) {
            case DCodes4Thru9Answer::Cancel:
                AbortConversion();
            case DCodes4Thru9Answer::Allow:
                gAllowDCodes4Thru9 = true;
                return true;
            case DCodes4Thru9Answer::Skip:
                break;
        }
    }
    // Error 16 is not fatal, so the caller gets false and can go on, but the error count may still
    // end the run here with RunCancelExit.
    ReportParserError(kErrorInvalidDCode, {gDCode, gLineNumber, gLineBuffer, gInputPath});
    return false;
}

std::uint32_t WheelPositionToDCode(std::uint32_t position) {
    if (position == 0 || position > 9990) return 10;
    if (position <= 10) return position + 9;
    if (position <= 12) return position + 59;
    if (position <= 22) return position + 7;
    if (position <= 24) return position + 49;
    if (position <= 64) return position + 5;
    return position + 9;
}

// An unknown word is already counted and reported here, so a caller that gets -1 has only the
// custom aperture left to write.
int LookUpShapeWord(const char* const* table, int n) {
    const int index = FindKeyword(gShapeWord, table, n);
    if (index >= 0)
        ++gRecognizedCount;
    else
        ReportUnrecognizedShape();
    return index;
}

void ReportUnrecognizedShape() {
    ++gUnrecognizedCount;
    if (IsDryRun()) return;
    if (!gMapQuestionAsked) {
        bool map = false;
        // Keys match by their beginning, so "Map" also finds the "MapUnrecognizedToCustoms" item
        // that the question's answer is stored under.
        if (GetOptionBool(gKestreliteApp.optionsIn, "Map", map)) {
            gMapUnrecognized = map;
        } else {
            gMapUnrecognized = AskYesNo("Unrecognized shape(s) found.  Map to Custom Aperture?");
            SetOptionBool(gKestreliteApp.optionsOut, "MapUnrecognizedToCustoms", gMapUnrecognized);
        }
        gMapQuestionAsked = true;
    }
    ReportParserError(kErrorUnrecognizedShape, {gLineNumber, gLineBuffer, gInputPath});
}

// The report comes first because it may ask the mapping question, and WriteSizeCustom depends on
// the answer.
void ReportUnrecognizedSizeCustom() {
    ReportUnrecognizedShape();
    WriteSizeCustom();
}

void TakeBackAsUnrecognized() {
    --gRecognizedCount;
    ReportUnrecognizedSizeCustom();
}

// The shape must already be counted as recognised, since a refusal takes that count back. With a
// scale of 2.54 and metric output, a size of 11 becomes 27.94, over 25.4, and is refused; a size
// that is not a number fails the comparison too.
bool CheckApertureSize(const char* name, double a, double b, double c, bool scaled) {
    const double factor = scaled ? gUnitsScale : 1.0;
    const double limit = SizeLimit();
    if (a * factor <= limit && b * factor <= limit && c * factor <= limit) return true;
    --gRecognizedCount;
    gShapeWord = name;
    ReportUnrecognizedShape();
    WriteSizeCustom();
    return false;
}

void ReportUnrecognizedNamed(const std::string& name) {
    ReportUnrecognizedShape();
    if (gMapUnrecognized) WriteCustomAperture(name);
}

std::string ShapeDisplayName(unsigned shape) {
    // The report's own word wins over the built-in name unless it is empty or longer than 30
    // characters.
    if (!gShapeWord.empty() && gShapeWord.size() <= 30) return gShapeWord;
    switch (shape) {
        case kShapeRound:
            return "Circle";
        case kShapeSquare:
            return "Square";
        case kShapeRectangle:
            return "Rectangle";
        case kShapeObround:
            return "Obround";
        case kShapeDrawnObround:
            return "DrawnObround";
        case kShapeDiamond:
            return "Diamond";
        case kShapeBlank:
            return "Blank";
        case kShapeOctagon:
            return "Octagon";
        default:
            return std::to_string(shape);
    }
}

// With scale, gap comes back in output units and must not be scaled again; gSizeX itself stays as
// it was.
bool ApplyThermalGapDefault(double& gap, bool scale) {
    if (gSizeX < 0.00001) {
        WriteApertureLine(gDCode, "0 0 0");
        return false;
    }
    double outer = gSizeX;
    if (scale) {
        gap *= gUnitsScale;
        outer *= gUnitsScale;
    }
    const bool metric = IsMetricOutput();
    const double defaultGap = metric ? 0.02032 : 0.008;
    const double leastOuter = metric ? 0.04064 : 0.016;
    // A gap of 0 takes the default even when given. In inches, an ungiven gap of 0.005 becomes
    // 0.008 for an outer size of 0.05 but stays 0.005 for 0.01, which is below the 0.016 limit.
    if (gap == 0.0 || (!gGapGiven && gap < defaultGap && outer >= leastOuter)) gap = defaultGap;
    return true;
}

void WriteApertureLine(std::uint32_t dcode, std::string_view fields) {
    if (IsDryRun() || gOutputFile == nullptr) return;
    if (!IsAllowedDCode(dcode)) {
        // Lines of parsers that take the D code as it stands are checked here.
        const std::uint32_t lineCode = gDCode;
        // CheckDCode reads gDCode, so dcode is put there for the check and the line's own code is
        // put back afterwards.
        gDCode = dcode;
        const bool allowed = CheckDCode(true);
        gDCode = lineCode;
        if (!allowed) return;
    }
    std::string line = std::to_string(dcode);
    line += ' ';
    line += fields;
    line += '\n';
    WriteText(gOutputFile, line);
}

namespace {

void WriteStandard(unsigned shape, double y, bool scaled = true) {
    // A rectangle with equal sides is written as a square: at scale 1, 0.05 by 0.05 gives "1 0.05
    // 0". This also clears gSizeY for whoever reads it next.
    if (shape == kShapeRectangle && gSizeX == gSizeY) {
        shape = kShapeSquare;
        gSizeY = 0.0;
        y = 0.0;
    }
    if (!CheckApertureSize(ShapeDisplayName(shape).c_str(), gSizeX, y, 0.0, scaled)) return;
    const double factor = scaled ? gUnitsScale : 1.0;
    WriteApertureLine(
        gDCode, std::to_string(shape) + ' ' + FormatG(gSizeX * factor) + ' ' + FormatG(y * factor));
}

void WriteThermalLine(double gap, const std::string& cutsAndAngle, bool scaled = true) {
    // Must run before the gap default: the check applies the scale itself, while
    // ApplyThermalGapDefault changes gap, which would then be scaled twice.
    if (!CheckApertureSize("Thermal", gSizeX, gSizeY, gap, scaled)) return;
    if (!ApplyThermalGapDefault(gap, scaled)) return;
    const double factor = scaled ? gUnitsScale : 1.0;
    // The fields are outer size, gap, inner size, cuts and angle. At scale 1, sizes 0.1 and 0.08
    // with gap 0.01, 4 cuts and angle 45 give "5 0.1 0.01 0.08 4 45".
    WriteApertureLine(gDCode, "5 " + FormatG(gSizeX * factor) + ' ' + FormatG(gap) + ' ' +
                                  FormatG(gSizeY * factor) + ' ' + cutsAndAngle);
}

}  // namespace

// Round and square have one size, so their Y is written as 0 whatever gSizeY holds; the WithY form
// writes gSizeY for them too.
void WriteStandardAperture(unsigned shape) { WriteStandard(shape, shape > 1 ? gSizeY : 0.0); }

void WriteStandardApertureWithY(unsigned shape) { WriteStandard(shape, gSizeY); }

void WriteStandardOf(int index, std::initializer_list<unsigned> shapes, bool withY) {
    // Index -1 from LookUpShapeWord lands here. The word was reported there, so only the custom
    // aperture is written, without a second count.
    if (index < 0 || static_cast<std::size_t>(index) >= shapes.size()) {
        WriteSizeCustom();
        return;
    }
    const unsigned shape = shapes.begin()[index];
    if (withY)
        WriteStandardApertureWithY(shape);
    else
        WriteStandardAperture(shape);
}

void WriteUnscaledStandardAperture(unsigned shape) {
    WriteStandard(shape, shape > 1 ? gSizeY : 0.0, false);
}

void WriteUnscaledStandardApertureWithY(unsigned shape) { WriteStandard(shape, gSizeY, false); }

void WriteThermal4(double gap, unsigned angle) {
    WriteThermalLine(gap, "4 " + std::to_string(angle));
}

void WriteThermal(double gap, unsigned cuts, unsigned angle) {
    WriteThermalLine(gap, std::to_string(cuts) + ' ' + std::to_string(angle));
}

void WriteUnscaledThermal4(double gap, unsigned angle) {
    WriteThermalLine(gap, "4 " + std::to_string(angle), false);
}

void WriteTargetDefault() { WriteApertureLine(gDCode, IsMetricOutput() ? "6 0.254 6" : "6 0.1 6"); }

void WriteSizedTarget() { WriteApertureLine(gDCode, "6 " + FormatG(gSizeX * gUnitsScale) + " 6"); }

void WritePolygonOutline(unsigned number) {
    WriteApertureLine(gDCode, "11 " + std::to_string(number) + " 0");
}

// Overwrites gSizeY. At scale 1 in inches, an outer size of 0.05 gives an inner size of 0.04 and a
// gap of 0.005, which the cleared gGapGiven lets rise to 0.008.
void WriteThermal45() {
    gSizeY = 0.8 * gSizeX;
    gGapGiven = false;
    WriteThermal4(0.1 * gSizeX, 45);
}

// Tool 1 with base 500 becomes D501. Adding the base to a huge tool number could wrap around to a
// valid code: 4294966806 + 500 would give 10.
void WriteNcTool(std::uint32_t tool, char plating, std::uint32_t base) {
    // A tool number too large for a D code keeps a D code the check refuses.
    gDCode = tool <= kMostDCode && base <= kMostDCode ? tool + base : tool;
    WriteApertureLine(
        gDCode, "15 " + FormatG(gSizeX * gUnitsScale) + ' ' + std::to_string(tool) + ' ' + plating);
}

void WriteRoundedRect() {
    if (!CheckApertureSize("RoundedRect", gSizeX, gSizeY, gThirdSize, false)) return;
    WriteApertureLine(gDCode,
                      "17 " + FormatG(gSizeX) + ' ' + FormatG(gSizeY) + ' ' + FormatG(gThirdSize));
}

// Scales the globals in place, so a second call for the same line would scale them again;
// WriteRoundedRect expects output units.
void ScaleAndWriteRoundedRect() {
    gSizeX *= gUnitsScale;
    gSizeY *= gUnitsScale;
    gThirdSize *= gUnitsScale;
    WriteRoundedRect();
}

void WriteCustomAperture(std::string name) {
    name = SafeCustomName(name.substr(0, kCustomNameLimit));
    if (IsDryRun()) return;
    // The number is used up even when WriteApertureLine then refuses the D code, but not in a dry
    // run.
    const std::uint32_t number = gCustomCount++;
    WriteApertureLine(gDCode, "14 0.1 " + std::to_string(number) + " <" + name + "> 0.1 0.1 ");
}

// The name carries the sizes in report units: word "Oval" with 0.06 and 0.03 gives
// "Oval-0.06X0.03", before the cut to kCustomNameLimit.
void WriteSizeCustom() {
    if (!gMapUnrecognized) return;
    WriteCustomAperture(gShapeWord + '-' + FormatG(gSizeX) + 'X' + FormatG(gSizeY));
}

void WriteSizeCustom3(double third) {
    if (!gMapUnrecognized) return;
    WriteCustomAperture(gShapeWord + '-' + FormatG(gSizeX) + 'X' + FormatG(gSizeY) + 'X' +
                        FormatG(third));
}

void WriteRotatedCustom(unsigned angle) {
    if (!gMapUnrecognized) return;
    WriteCustomAperture(gShapeWord + '-' + FormatG(gSizeX) + 'X' + FormatG(gSizeY) + 'R' +
                        std::to_string(angle));
}

// On success the caller owns the open file and must close it. A folder that cannot be made shows
// up as a failed open.
bool OpenMacroFile(std::string& pathOut, std::FILE*& fileOut) {
    const std::string folder = gListFolder + '/' + kMacroFolder;
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) ::mkdir(folder.c_str(), 0755);
    // Uses gCustomCount without advancing it; WriteMacroCustom does that. A custom aperture
    // written in between would make the file's number differ from the one on its line.
    pathOut = std::string(kMacroFolder) + '/' + std::to_string(gCustomCount) + ".mac";
    fileOut = std::fopen((gListFolder + '/' + pathOut).c_str(), "wb");
    return fileOut != nullptr;
}

// A path from OpenMacroFile has at most 22 characters, even with a ten-digit number, so the cut
// does not shorten it.
void WriteMacroCustom(std::string path) {
    path = SafeCustomName(path.substr(0, kMacroPathLimit));
    if (IsDryRun()) return;
    const std::uint32_t number = gCustomCount++;
    WriteApertureLine(gDCode, "14 0 " + std::to_string(number) + ' ' + path + " 0 0 ");
}

int ToWholeNumber(double value) {
    // Only NaN differs from itself. It is caught first because it would pass both range tests
    // below and reach a cast that is undefined for it.
    if (!(value == value)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    // The cast drops the fraction toward zero: 45.9 gives 45 and -2.7 gives -2.
    return static_cast<int>(value);
}

unsigned ToWholeCount(double value) {
    const int whole = ToWholeNumber(value);
    return whole < 0 ? 0u : static_cast<unsigned>(whole);
}

void ReadSizesFrom(std::string_view text) {
    SetNumberCursor(text);
    gSizeX = ReadNextNumber();
    gSizeY = ReadNextNumber();
}

unsigned ToCount(double value) {
    const int whole = ToWholeNumber(value);
    return whole > 0 ? static_cast<unsigned>(whole) : 0u;
}

bool NumberCursorToText(std::string_view text) {
    const std::size_t at = gLineBuffer.find(text);
    if (at == std::string::npos) return false;
    // The cursor is given a view into gLineBuffer, so the line must stay unchanged while numbers
    // are read from it.
    SetNumberCursor(std::string_view(gLineBuffer).substr(at));
    return true;
}

void SwapSizes() { std::swap(gSizeX, gSizeY); }

void ClearSizeYWhenEqual() {
    if (gSizeY == gSizeX) gSizeY = 0.0;
}

namespace {

// Takes quarter turns (0..3) or degrees: 90 and 270 become 1 and 3 and swap, 180 becomes 2 and
// does not, and 450 is first brought down to 90.
bool IsQuarterTurnSwap(int angle) {
    if (angle >= 360) angle %= 360;
    if (angle > 3) angle /= 90;
    return angle == 1 || angle == 3;
}

}  // namespace

void ApplyQuarterTurn(int angle) {
    if (IsQuarterTurnSwap(angle)) SwapSizes();
}

void RotateTextFields(int angle) {
    if (IsQuarterTurnSwap(angle)) std::swap(gTextField1, gTextField2);
}

// The old field is saved before it is overwritten, and replacement is copied to a new string
// first, so it may be a view into field.
void ShiftField(std::string& destination, std::string& field, std::string_view replacement) {
    destination = field;
    field = std::string(replacement);
}

void TrimShapeWord(std::string& text) {
    if (!text.empty() && text[0] == '\n') return;
    // The length 3 keeps the NUL in the set. "ROUND  \r\n" is cut at the '\r' and then loses its
    // blanks, leaving "ROUND"; a text that starts with '\n' is left as it is.
    std::size_t end = text.find_first_of(std::string_view("\r\n\0", 3));
    if (end == std::string::npos) end = text.size();
    while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
    text.resize(end);
}

// Error 7 is fatal and shown in a dry run too, so this ends in an exception and does not return.
void ReportParserMemoryError() { ReportParserError(kErrorMemoryAtLine, {gLineNumber, gInputPath}); }

void PumpProgress(int& counter, int every) {
    const int step = every < 1 ? 1 : every;
    const int old = counter++;
    // Tests the count from before the increment, so a counter starting at 0 advances the window on
    // the first call, then every step calls. Cancel only sets the flag; the caller must look at it
    // to stop.
    if (old % step == 0 && !StepModifyingWindowHook()) gCancelRequested = true;
}

// Goes further than StartParserList: it also forgets the mapping answer, so the next unknown shape
// outside a dry run looks up the option or asks again.
void ResetParserMachineryState() {
    gDCode = 0;
    gSizeX = gSizeY = gThirdSize = gAngleValue = 0.0;
    gShapeWord.clear();
    gTextField1.clear();
    gTextField2.clear();
    gTextField3.clear();
    gTextField4.clear();
    StartParserList();
    gMapUnrecognized = false;
    gMapQuestionAsked = false;
    gGapGiven = false;
    gListFolder = ".";
}

}  // namespace convert
