// Keyword-table parsers of the unnamed report layouts "Ap Source 38" to
// "Ap Source 51", and the square thermal that "Ap Source 51" writes as an
// aperture macro of its own.
#include <cstdint>
#include <string>

#include "convert/conversion_state.h"
#include "convert/parser_machinery.h"
#include "convert/parsers/keyword_table_parsers.h"
#include "convert/parsers/macro_files.h"
#include "convert/text_input.h"
#include "convert/text_scan.h"
#include "convert/units_keywords.h"

namespace convert {

void ParseApSource38() {
    static const char* const kShapes[] = {"LINE", "SQUA", "FLAS", "BOTH", nullptr};
    if (ScanText(gLineBuffer, " D%u %lf %80s", {&gDCode, &gSizeX, &gShapeWord}) != 3) {
        // A line that fails at the size still has one accepted form, a target without a size such
        // as "D10 TARGET". No table look-up counts that shape, so it is counted by hand.
        if (ScanText(gLineBuffer, " D%u %80s", {&gDCode, &gShapeWord}) == 2 &&
            HasPrefix("TARGET", gShapeWord)) {
            ++gRecognizedCount;
            WriteTargetDefault();
        }
        return;
    }
    gSizeY = 0.0;
    const int index = LookUpShapeWord(kShapes, 4);
    WriteStandardOf(index, {kShapeRound, kShapeSquare, kShapeRound, kShapeRound}, false);
    // An unknown shape is also drawn as a round of its size.
    if (index < 0) WriteStandardAperture(kShapeRound);
}

void ParseApSource40() {
    static const char* const kShapes[] = {"ROUN", "SQUA", "RECT", "OBLO",
                                          "TARG", "THER", "DONU", nullptr};
    enum { kRound, kSquare, kRectangle, kOblong, kTarget, kThermal, kDonut };
    std::string sizeText;
    if (ScanText(gLineBuffer, " %*u %u %80s %80s", {&gDCode, &gShapeWord, &sizeText}) != 3) return;
    ReadSizesFrom(sizeText);
    switch (LookUpShapeWord(kShapes, 4)) {
        // Two equal sizes are reduced to one for a round, donut or square, while a rectangle or an
        // oblong keeps both: 50 and 50 are written as 50 alone in the first case and as 50 by 50
        // in the second.
        case kRound:
        case kDonut:
            ClearSizeYWhenEqual();
            WriteStandardApertureWithY(kShapeRound);
            break;
        case kSquare:
            ClearSizeYWhenEqual();
            WriteStandardApertureWithY(kShapeSquare);
            break;
        case kRectangle:
            WriteStandardApertureWithY(kShapeRectangle);
            break;
        case kOblong:
            WriteStandardApertureWithY(kShapeObround);
            break;
        case kTarget:
            WriteSizedTarget();
            break;
        case kThermal:
            WriteThermal45();
            break;
        default:
            WriteSizeCustom();
    }
}

void ParseApSource41() {
    static const char* const kShapes[] = {"DRAW", "SQUA", "RECT", "OBLO", "ROUN", nullptr};
    gSizeY = 0.0;
    // "D10-SQUARE-50" fits the first pattern. "D10-RECT-X=50 by Y=30" stops it at the X after two
    // fields, and the second pattern then reads both sizes. gSizeY is cleared beforehand because
    // the first form does not set it.
    if (ScanText(gLineBuffer, "D%u-%80[^-]-%lf", {&gDCode, &gShapeWord, &gSizeX}) != 3 &&
        ScanText(gLineBuffer, "D%u-%80[^-]-X=%lf by Y=%lf",
                 {&gDCode, &gShapeWord, &gSizeX, &gSizeY}) != 4)
        return;
    WriteStandardOf(LookUpShapeWord(kShapes, 4),
                    {kShapeRound, kShapeSquare, kShapeRectangle, kShapeObround, kShapeRound},
                    false);
}

void ParseApSource42() {
    static const char* const kShapes[] = {"ROUND", "MOIRE", nullptr};
    if (ScanText(gLineBuffer, " D%u %*s %80s %lf", {&gDCode, &gShapeWord, &gSizeX}) != 3) return;
    gSizeY = 0.0;
    switch (LookUpShapeWord(kShapes, 5)) {
        case 0:
            WriteStandardAperture(kShapeRound);
            break;
        case 1:
            WriteSizedTarget();
            break;
        default:
            WriteSizeCustom();
    }
}

void ParseApSource43() {
    static const char* const kShapes[] = {"CIR", "SQU", "DIL", nullptr};
    // The letter before each '=' is skipped whatever it is, so "D=50" and "X=50 Y=30" both scan.
    // With one size, three fields are read and gSizeY keeps this zero.
    gSizeY = 0.0;
    const int read =
        ScanText(gLineBuffer, "D%u %80s %*c=%lf %*c=%lf", {&gDCode, &gShapeWord, &gSizeX, &gSizeY});
    if (read != 3 && read != 4) return;
    WriteStandardOf(LookUpShapeWord(kShapes, 3), {kShapeRound, kShapeSquare, kShapeRectangle},
                    false);
}

void ParseApSource44() {
    static const char* const kShapes[] = {"Round", "Squar", "Recta", nullptr};
    std::string units;
    gSizeY = 0.0;
    // Each size carries its units: "50mil", "50milx30mil".
    if (ScanText(gLineBuffer, "D%u %lf%80[^ x]x%lf%*s %80s",
                 {&gDCode, &gSizeX, &units, &gSizeY, &gShapeWord}) == 5 ||
        ScanText(gLineBuffer, "D%u %lf%80[^ ] %80s", {&gDCode, &gSizeX, &units, &gShapeWord}) ==
            4) {
        // The scale is set anew from the line's own units, and has to be in place before the sizes
        // are written.
        UnitsWordToScale(units);
        WriteStandardOf(LookUpShapeWord(kShapes, 3), {kShapeRound, kShapeSquare, kShapeRectangle},
                        false);
        return;
    }
    // What is no aperture line may describe a tool: "T1 32mil" gives tool 1, size 32 and the units
    // "mil". There is no shape word to look up, so the tool is counted here.
    std::uint32_t tool = 0;
    if (ScanText(gLineBuffer, "T%u %lf%80[^ ]", {&tool, &gSizeX, &units}) != 3) return;
    UnitsWordToScale(units);
    ++gRecognizedCount;
    WriteNcTool(tool, '0');
}

void ParseApSource45() {
    static const char* const kShapes[] = {"ROUNDED", "RECTANG", nullptr};
    if (ScanText(gLineBuffer, "%80s %lf %lf D%u", {&gShapeWord, &gSizeX, &gSizeY, &gDCode}) == 4) {
        WriteStandardOf(LookUpShapeWord(kShapes, 7), {kShapeRound, kShapeRectangle}, false);
        return;
    }
    // The other form, such as "50 (mil) D10", names units instead of a shape and is written as a
    // round of one size.
    std::string units;
    if (ScanText(gLineBuffer, " %lf (%80[^)]) D%u", {&gSizeX, &units, &gDCode}) != 3) return;
    UnitsWordToScale(units);
    gSizeY = 0.0;
    ++gRecognizedCount;
    WriteStandardAperture(kShapeRound);
}

void ParseApSource46() {
    static const char* const kShapes[] = {"round", "squar",  "recta", "heat_",
                                          "ellip", "oblong", nullptr};
    enum { kRound, kSquare, kRectangle, kThermal, kEllipse, kOblong };
    gSizeY = 0.0;
    gThirdSize = 0.0;
    const int read = ScanText(gLineBuffer, "%*d %u %*s %80s Width: %lf Angle: %lf Height: %lf",
                              {&gDCode, &gShapeWord, &gSizeX, &gThirdSize, &gSizeY});
    // Code, shape and width are enough. Angle and height keep the zeros set above when the line
    // ends before them.
    if (read < 3) return;
    const int angle = ToWholeNumber(gThirdSize);
    unsigned shape = kShapeSquare;
    switch (LookUpShapeWord(kShapes, 5)) {
        case kRound:
            // A round looks the same at any angle, so it is written without the turn that the
            // square, rectangle and obround get at the end.
            WriteStandardAperture(kShapeRound);
            return;
        case kThermal: {
            double inner = 0.0;
            double gap = 0.0;
            std::uint32_t cuts = 0;
            // The same line is scanned again for the values that only a thermal has, passing over
            // those already read.
            if (ScanText(gLineBuffer,
                         "%*d %*u %*s %*80s Width: %*lf Angle: %*lf Hollow: %lf Cuts: %u "
                         "Cut_width: %lf",
                         {&inner, &cuts, &gap}) != 3) {
                // Without its three thermal values the word names no known shape.
                --gRecognizedCount;
                ReportUnrecognizedShape();
                WriteRotatedCustom(static_cast<unsigned>(angle));
                return;
            }
            // The hollow size replaces the height as the inner size. The cut width comes from the
            // report, so the gap counts as given.
            gSizeY = inner;
            gGapGiven = true;
            WriteThermal(gap, cuts, static_cast<unsigned>(angle));
            return;
        }
        case kSquare:
            shape = kShapeSquare;
            break;
        case kRectangle:
            shape = kShapeRectangle;
            break;
        case kEllipse:
        case kOblong:
            shape = kShapeObround;
            break;
        default:
            WriteRotatedCustom(static_cast<unsigned>(angle));
            return;
    }
    ApplyQuarterTurn(angle);
    WriteStandardAperture(shape);
}

void ParseApSource48() {
    static const char* const kShapes[] = {"Round", "Squar", nullptr};
    std::uint32_t position = 0;
    std::uint32_t angle = 0;
    if (ScanText(gLineBuffer, "Position %u is a %lfX%lf %80s %*s %*s %*s Angle %u",
                 {&position, &gSizeX, &gSizeY, &gShapeWord, &angle}) != 5)
        return;
    gDCode = WheelPositionToDCode(position);
    switch (LookUpShapeWord(kShapes, 5)) {
        case 0:
            WriteStandardAperture(kShapeRound);
            break;
        case 1:
            // The angle is reduced to less than a full turn first, so 450 is treated as 90. The
            // shape is written as a rectangle because its two sizes are read separately and may
            // differ.
            ApplyQuarterTurn(static_cast<int>(angle % 360));
            WriteStandardAperture(kShapeRectangle);
            break;
        default:
            WriteRotatedCustom(angle);
    }
}

void ParseApSource49() {
    static const char* const kShapes[] = {"Rd", "Sq", "Re", "Ov", "Dr", "Th", nullptr};
    constexpr int kThermal = 5;
    std::string rest;
    if (ScanText(gLineBuffer, "%*u D%u %80[^\r\n]", {&gDCode, &rest}) != 2) return;
    if (!CheckDCode(true)) return;
    // The sizes: width by height, a thermal's inner and outer size, or one size.
    gSizeY = 0.0;
    // Width by height fills gSizeX first, but "30 ID x 50 OD" names the inner size first, so the
    // second pattern exchanges the two variables to keep the outer size in gSizeX.
    if (ScanText(rest, "%lf x %lf %80s", {&gSizeX, &gSizeY, &gShapeWord}) != 3 &&
        ScanText(rest, "%lf ID x %lf OD %80s", {&gSizeY, &gSizeX, &gShapeWord}) != 3) {
        // On "50 Sq" the second pattern has already put 50 into gSizeY before failing at "ID";
        // without this reset the single size would be taken for both.
        gSizeY = 0.0;
        if (ScanText(rest, "%lf %80s", {&gSizeX, &gShapeWord}) != 2) return;
    }
    const int index = LookUpShapeWord(kShapes, 2);
    if (index == kThermal) {
        gGapGiven = false;
        // The line gives no gap, so a fixed one is used: 0.008 inch, or 0.02032 centimetres for
        // metric output (0.008 times 2.54).
        WriteThermal4(IsMetricOutput() ? 0.02032 : 0.008, 45);
        return;
    }
    WriteStandardOf(index, {kShapeRound, kShapeSquare, kShapeRectangle, kShapeObround, kShapeRound},
                    false);
}

namespace {

// A square thermal as an aperture macro: a solid square, as wide as the
// outer size's diagonal at 45 degrees so that the turned bars cross it
// whole, the clear inner square and two clear bars at right angles. False in
// a dry run or when the macro file cannot be made.
bool WriteSquareThermalMacro(double gap, unsigned angle) {
    const double toFile = MacroFileScale();
    const double outer = gSizeX * toFile;
    const std::string inner = FormatG(gSizeY * toFile);
    const std::string bar = FormatG(gap * toFile);
    // At 45 degrees an outer size of 2 gives a span of about 2.83, its diagonal; at other angles
    // the span is the outer size itself.
    const std::string span = FormatG(angle == 45 ? outer * 1.4142135623730950488 : outer);
    // Primitive 21 takes exposure, width, height, centre and rotation. The solid square has to
    // come first, since exposure 0 removes only what was drawn before it. For an angle of 45 the
    // bars lie at 45 and 135 degrees.
    return WriteMacroFile("SquareThermal", "21,1," + span + ',' + span + ",0,0,0*\n21,0," + inner +
                                               ',' + inner + ",0,0,0*\n21,0," + bar + ',' + span +
                                               ",0,0," + std::to_string(angle) + "*\n21,0," + bar +
                                               ',' + span + ",0,0," + std::to_string(angle + 90) +
                                               "*%\n");
}

}  // namespace

void ParseApSource51() {
    // The two thermal words keep their opening bracket, because the scan takes everything up to
    // the next blank as the word.
    static const char* const kShapes[] = {"Round", "Squar", "Recta", "Oblon",
                                          "Donut", "(Roun", "(Squa", nullptr};
    enum { kRoundThermal = 5, kSquareThermal = 6 };
    gSizeY = 0.0;
    double gap = 0.0;
    std::uint32_t angle = 0;
    // The patterns go from most to fewest fields. On "D10 50 x 30 FLASH RECT" the last one would
    // skip "x" and take "30" as the shape word. With one size, gSizeY stays at zero.
    if (ScanText(gLineBuffer, "D%u %lf x %lf x %lf (%u deg) Flash Thermal Relief %80s",
                 {&gDCode, &gSizeX, &gSizeY, &gap, &angle, &gShapeWord}) != 6 &&
        ScanText(gLineBuffer, "D%u %lf x %lf %*s %80s", {&gDCode, &gSizeX, &gSizeY, &gShapeWord}) !=
            4 &&
        ScanText(gLineBuffer, "D%u %lf %*s %80s", {&gDCode, &gSizeX, &gShapeWord}) != 3)
        return;
    if (!CheckDCode(true)) return;
    const int index = LookUpShapeWord(kShapes, 5);
    switch (index) {
        case kRoundThermal:
            gGapGiven = true;
            WriteThermal4(gap, angle);
            break;
        case kSquareThermal:
            // A macro that cannot be written leaves the shape unknown.
            if (!WriteSquareThermalMacro(gap, angle) && !IsDryRun()) TakeBackAsUnrecognized();
            break;
        default:
            // An unknown word also arrives here, with a negative index. The five shapes line up
            // with the first five table words; the two thermals after them are handled above.
            WriteStandardOf(
                index, {kShapeRound, kShapeSquare, kShapeRectangle, kShapeObround, kShapeRound},
                true);
    }
}

}  // namespace convert
