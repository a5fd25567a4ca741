// Keyword-table parsers of the reports named after their CAD or CAM system.
#include <cmath>
#include <cstdint>
#include <string>

#include "convert/parser_machinery.h"
#include "convert/parsers/keyword_table_parsers.h"
#include "convert/text_input.h"
#include "convert/text_scan.h"
#include "convert/units_keywords.h"

namespace convert {

namespace {

// ---- Alpha-C -------------------------------------------------------------------------------

const char* const kAlphaCShapes[] = {"round", "squar", "therm", "targe", nullptr};
// The values are positions in kAlphaCShapes, so both must change together.
enum AlphaCShape { kAlphaCRound, kAlphaCSquare, kAlphaCThermal, kAlphaCTarget };

// Loads one definition into the shared variables and writes it. gSizeY is cleared so that the
// second size of an earlier aperture cannot carry over.
void ConvertAlphaCDefinition(std::uint32_t dcode, double size, const std::string& word) {
    gDCode = dcode;
    gSizeX = size;
    gSizeY = 0.0;
    gShapeWord = word;
    switch (LookUpShapeWord(kAlphaCShapes, 5)) {
        case kAlphaCRound:
            WriteStandardAperture(kShapeRound);
            break;
        case kAlphaCSquare:
            WriteStandardAperture(kShapeSquare);
            break;
        case kAlphaCThermal:
            // The thermal's gap is fixed in output units, so its sizes are
            // taken there first.
            gSizeX *= gUnitsScale;
            // The inner size is 0.8 of the outer: with gUnitsScale 1, a size of 0.1 gives 0.08
            // inside. The unscaled writer is needed because the sizes have been multiplied
            // already.
            gSizeY = 0.8 * gSizeX;
            gGapGiven = true;
            WriteUnscaledThermal4(0.015, 45);
            break;
        case kAlphaCTarget:
            WriteSizedTarget();
            break;
        default:
            WriteSizeCustom();
    }
}

}  // namespace

void ParseAlphaC() {
    std::uint32_t firstCode = 0;
    std::uint32_t secondCode = 0;
    double firstSize = 0.0;
    double secondSize = 0.0;
    std::string firstWord;
    std::string secondWord;
    // Two definitions a line, with or without a field between them; the
    // first alone when the line holds only one.
    int read =
        ScanText(gLineBuffer, " D%u %lf %80s %*s D%u %lf %80s",
                 {&firstCode, &firstSize, &firstWord, &secondCode, &secondSize, &secondWord});
    // On "D10 0.05 round D11 0.06 square" the first format skips "D11" as the field between and
    // stops at three, so the second format is tried and reads all six. A first result of three is
    // kept unless the second finds six.
    if (read != 6) {
        const int joined =
            ScanText(gLineBuffer, " D%u %lf %80s D%u %lf %80s",
                     {&firstCode, &firstSize, &firstWord, &secondCode, &secondSize, &secondWord});
        if (joined == 6 || read != 3) read = joined;
    }
    if (read == 3 || read == 6) {
        ConvertAlphaCDefinition(firstCode, firstSize, firstWord);
        // Both definitions pass through the same shared variables, so the first must be written
        // before the second is loaded.
        if (read == 6) ConvertAlphaCDefinition(secondCode, secondSize, secondWord);
        return;
    }
    std::uint32_t tool = 0;
    std::string plating;
    // Lines that are no aperture definition may be drill tools: number, size, "DIA.", a skipped
    // number and the plating word, whose first letter goes to the tool.
    if (ScanText(gLineBuffer, " %u %lf DIA. %*u %80s", {&tool, &gSizeX, &plating}) != 3) return;
    ++gRecognizedCount;
    WriteNcTool(tool, plating[0]);
}

void ParseExcellon() {
    static const char* const kShapes[] = {"circle", "rectan", nullptr};
    std::string sizeText;
    if (ScanText(gLineBuffer, " %u %80s %80s", {&gDCode, &gShapeWord, &sizeText}) != 3) return;
    // ReadNextNumber below carries on where this stops, so nothing that moves the number cursor
    // may come between them.
    ReadSizesFrom(sizeText);
    const int index = LookUpShapeWord(kShapes, 6);
    if (index < 0) gSizeY = ReadNextNumber();  // an unknown shape's name takes the third size
    WriteStandardOf(index, {kShapeRound, kShapeRectangle}, false);
}

void ParseEZBoard() {
    static const char* const kShapes[] = {"Rounde", "Elipse", "Rectan", nullptr};
    gSizeY = 0.0;
    // The short form has no shape name and is round: "1 0.05 D10". A line with a name fails at the
    // size and goes on to the longer format.
    if (ScanText(gLineBuffer, " %*u %lf D%u", {&gSizeX, &gDCode}) == 2) {
        ++gRecognizedCount;
        WriteStandardAperture(kShapeRound);
        return;
    }
    if (ScanText(gLineBuffer, " %*u %80s %lf %lf D%u", {&gShapeWord, &gSizeX, &gSizeY, &gDCode}) !=
        4)
        return;
    // An ellipse with equal sides is a circle, so it is written as round.
    const unsigned ellipse = gSizeY != gSizeX ? kShapeObround : kShapeRound;
    WriteStandardOf(LookUpShapeWord(kShapes, 6), {kShapeRound, ellipse, kShapeRectangle}, false);
}

void ParseHoneywell() {
    static const char* const kShapes[] = {"CI", "SQ", "RE", "SY", "FI", nullptr};
    enum { kSymbol = 3, kFigure = 4 };
    gSizeX = 0.0;
    gSizeY = 0.0;
    std::string second;
    // Three forms are tried in turn: two sizes joined by one character, as in "D-12 0.06X0.04
    // RECT"; one size, as in "D-12 0.06 CIRCLE"; and no size, as in "D-12 SYMBOL, MOIRE". A form
    // that fails may still have set gSizeX, but the next one with a size sets it again.
    if (ScanText(gLineBuffer, " D-%u %lf %*c %lf %80[^,]",
                 {&gDCode, &gSizeX, &gSizeY, &gShapeWord}) != 4 &&
        ScanText(gLineBuffer, " D-%u %lf %80[^,]", {&gDCode, &gSizeX, &gShapeWord}) != 3 &&
        !(ScanText(gLineBuffer, " D-%u %80[^,], %80s", {&gDCode, &gShapeWord, &second}) == 3 &&
          HasPrefix("MOIRE", second)))
        return;
    // The word runs to a comma or the line's end: its trailing blanks and
    // line end are no part of it.
    TrimShapeWord(gShapeWord);
    if (!CheckDCode(true)) return;
    const int index = LookUpShapeWord(kShapes, 2);
    if (index == kSymbol) {
        // The form without a size leaves gSizeX at 0, and the target then takes its default.
        if (gSizeX != 0.0)
            WriteSizedTarget();
        else
            WriteTargetDefault();
    } else if (index == kFigure) {
        // For a figure the first number is a count, not a size.
        WritePolygonOutline(ToCount(gSizeX));
    } else {
        WriteStandardOf(index, {kShapeRound, kShapeSquare, kShapeRectangle}, false);
    }
}

void ParseHPEGS() {
    static const char* const kShapes[] = {"CIRCLE", "SQUARE", "RECTAN", nullptr};
    int exponentX = 0;
    int exponentY = 0;
    // "60L-3" is read as 60 and -3, which gives 0.06 below. All six fields are required, so both
    // sizes must carry an exponent.
    if (ScanText(gLineBuffer, " %u %*u %*s %80s %lfL%d %lfL%d",
                 {&gDCode, &gShapeWord, &gSizeX, &exponentX, &gSizeY, &exponentY}) != 6)
        return;
    // Sizes are a mantissa and a power of ten.
    if (gSizeX != 0.0) gSizeX *= std::pow(10.0, exponentX);
    // Zero is left alone: a huge exponent makes the power infinite, and zero times infinity is not
    // a number.
    if (gSizeY != 0.0) gSizeY *= std::pow(10.0, exponentY);
    if (!CheckDCode(true)) return;
    constexpr int kRectangle = 2;
    const int index = LookUpShapeWord(kShapes, 6);
    if (index == kRectangle) {
        // A word ending in "H" lies along X: the larger size is its width.
        const bool along = gShapeWord.back() == 'H';
        // Other words lie along Y and take the smaller size as their width. Sizes 0.04 and 0.10
        // become X 0.10 and Y 0.04 for a word ending in "H"; 0.10 and 0.04 become X 0.04 and Y
        // 0.10 for the rest.
        if (along ? gSizeY > gSizeX : gSizeX > gSizeY) SwapSizes();
    }
    WriteStandardOf(index, {kShapeRound, kShapeSquare, kShapeRectangle}, false);
}

void ParseHyperEdit() {
    static const char* const kShapes[] = {"ROU", "DON", "SQU", "ELL", "RND",  "OCT",
                                          "THR", "THE", "DIA", "TAR", nullptr};
    // In the order of kShapes; a word added to one needs its place in the other.
    enum {
        kRound,
        kDonut,
        kSquare,
        kEllipse,
        kRoundedRectangle,
        kOctagon,
        kThermalOfCuts,
        kThermal,
        kDiamond,
        kTarget
    };
    if (ScanText(gLineBuffer, " %u %80s %lf %lf", {&gDCode, &gShapeWord, &gSizeX, &gSizeY}) != 4)
        return;
    // These lines have no third size, and one left from elsewhere must not reach the rounded
    // rectangle.
    gThirdSize = 0.0;
    switch (LookUpShapeWord(kShapes, 3)) {
        case kRound:
            // The second column is dropped for a plain round, since a second size on a round shape
            // makes it a donut, as the donut case below relies on.
            gSizeY = 0.0;
            WriteStandardApertureWithY(kShapeRound);
            break;
        case kDiamond:
            gSizeY = 0.0;
            WriteStandardApertureWithY(kShapeDiamond);
            break;
        case kDonut:
            WriteStandardApertureWithY(kShapeRound);
            break;
        case kSquare:
            // Written as a rectangle so that two different sizes are both kept.
            WriteStandardApertureWithY(kShapeRectangle);
            break;
        case kEllipse:
            WriteStandardApertureWithY(kShapeObround);
            break;
        case kRoundedRectangle:
            ScaleAndWriteRoundedRect();
            break;
        case kOctagon:
            gSizeY = 0.0;
            WriteStandardApertureWithY(kShapeOctagon);
            break;
        case kThermalOfCuts: {
            std::uint32_t cuts = 0;
            std::uint32_t angle = 0;
            // In "20 THR 4-45 0.08 0.06" the first scan took 4 and -45 for the sizes. This one
            // reads 4 cuts at 45 degrees and replaces the sizes with 0.08 and 0.06; the gap is
            // then a tenth of the outer size, 0.008.
            if (ScanText(gLineBuffer, " %u THR %u-%u %lf %lf",
                         {&gDCode, &cuts, &angle, &gSizeX, &gSizeY}) != 5) {
                // The word passed the shape lookup but the rest does not fit the format, so the
                // line is counted as unrecognized and nothing is written.
                TakeBackAsUnrecognized();
                break;
            }
            gGapGiven = false;
            WriteThermal(0.1 * gSizeX, cuts, angle);
            break;
        }
        case kThermal:
            WriteThermal45();
            break;
        case kTarget:
            WriteSizedTarget();
            break;
        default:
            WriteSizeCustom();
    }
}

void ParseIomega() {
    static const char* const kShapes[] = {"RD", "SQ", "MI", "TH", nullptr};
    // Aperture lines hold both braces; a line lacking either is passed over.
    if (gLineBuffer.find('{') == std::string::npos || gLineBuffer.find('}') == std::string::npos)
        return;
    std::uint32_t position = 0;
    if (ScanText(gLineBuffer, " %u %*s %lf %80s", {&position, &gSizeX, &gShapeWord}) != 3) return;
    gDCode = WheelPositionToDCode(position);
    gSizeY = 0.0;
    constexpr int kThermal = 3;
    const int index = LookUpShapeWord(kShapes, 2);
    if (index != kThermal) {
        WriteStandardOf(index, {kShapeRound, kShapeSquare, kShapeRound}, false);
        return;
    }
    // The size given is the thermal's inner size.
    const double inner = gSizeX;
    gSizeY = inner;
    // An inner size of 0.08 gives an outer size of 0.1 and a gap of 0.008, a tenth of the inner
    // size.
    gSizeX = 1.25 * inner;
    gGapGiven = false;
    WriteThermal4(0.1 * inner, 45);
}

void ParseMDAOEH() {
    static const char* const kShapes[] = {"RO_FL", "SQ_FL", "TRACE", nullptr};
    if (ScanText(gLineBuffer, " %*d D %u %80s %lf", {&gDCode, &gShapeWord, &gSizeX}) != 3) return;
    // The line has one size, so the second is cleared to keep an earlier aperture's value out.
    gSizeY = 0.0;
    // The shapes stand in the order of kShapes, and a trace is drawn with a round aperture.
    WriteStandardOf(LookUpShapeWord(kShapes, 5), {kShapeRound, kShapeSquare, kShapeRound}, false);
}

void ParsePerkinElmer() {
    static const char* const kShapes[] = {"round", "squar", "oblon", "heat_", nullptr};
    gSizeY = 0.0;
    // Two fields mean a position and a word without a size; three are a full aperture.
    const int read = ScanText(gLineBuffer, " %*u %u %*s %80s %lf", {&gDCode, &gShapeWord, &gSizeX});
    if (read == 2) {
        // A position without a size holds an aperture only when it is "null".
        if (gShapeWord != "null") return;
        ReportUnrecognizedShape();
        if (gMapUnrecognized) WriteCustomAperture("null");
        return;
    }
    if (read != 3) return;
    switch (LookUpShapeWord(kShapes, 5)) {
        case 0:
            WriteStandardAperture(kShapeRound);
            break;
        case 1:
            WriteStandardAperture(kShapeSquare);
            break;
        case 2:
            // Without a "Height" the obround has equal sides.
            gSizeY = NumberCursorToText("Height") ? ReadNextNumber() : gSizeX;
            WriteStandardAperture(kShapeObround);
            break;
        case 3:
            if (NumberCursorToText("Hollow")) {
                gSizeY = ReadNextNumber();
                // Each ReadNextNumber moves the cursor on, so inner size, cuts and gap are read in
                // separate statements in the order they stand after "Hollow". As arguments of one
                // call their order would not be fixed.
                const unsigned cuts = ToCount(ReadNextNumber());
                const double gap = ReadNextNumber();
                gGapGiven = true;
                WriteThermal(gap, cuts, 45);
            } else {
                // Without "Hollow" the rest follows from the outer size: 0.1 gives an inner size
                // of 0.08, a gap of 0.01 and 4 cuts. gGapGiven is false because that gap is
                // derived.
                gSizeY = 0.8 * gSizeX;
                gGapGiven = false;
                WriteThermal(0.1 * gSizeX, 4, 45);
            }
            break;
        default:
            WriteSizeCustom();
    }
}

}  // namespace convert
