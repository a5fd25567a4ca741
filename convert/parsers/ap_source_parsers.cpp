// The aperture lines of the "Ap Source" report layouts 1 to 11.
#include <cctype>
#include <string>

#include "convert/parser_errors.h"
#include "convert/parser_machinery.h"
#include "convert/parsers/one_line_parsers.h"
#include "convert/text_input.h"
#include "convert/text_scan.h"
#include "convert/units_keywords.h"

namespace convert {

namespace {

// The place of a word in its table is the index the parsers test, so a table cannot be reordered
// without its parser. In each of these tables the entries share one length, which is the number
// passed to LookUpShapeWord with it.
const char* const kSource1Shapes[] = {"ci", "th", "rc", nullptr};
const char* const kSource2Shapes[] = {"Roun", "Heat", "Rect", nullptr};
const char* const kSource3Shapes[] = {"circ", "ther", "rect", nullptr};
const char* const kSource7Shapes[] = {"ROUND", "SQUAR", "RECTA", "OBLON",
                                      "THERM", "TARGE", nullptr};
const char* const kSource8Shapes[] = {"DRAW", "SQUA", "RECT", "OVAL", "ROUN", nullptr};
// The values follow the order of kSource8Shapes, since ParseApSource8 switches on the index found
// there.
enum Source8Shape { kSource8Draw, kSource8Square, kSource8Rect, kSource8Oval, kSource8Round };
const char* const kSource9Shapes[] = {"ROU", "SQU", "NOT", nullptr};
const char* const kSource10Shapes[] = {"CIR", "SQU", "REC", "ISO", "TAR", nullptr};

void ReportSyntaxError() {
    ReportParserError(kErrorSyntax, {gLineNumber, gLineBuffer, gInputPath});
}

// The result starts with the mark itself, as the format in ParseApSource5 begins with the dash.
// Without the mark it is empty, so the scan finds no code and the line is passed over.
std::string_view FromFirst(std::string_view text, char mark) {
    const std::size_t at = text.find(mark);
    return at == std::string_view::npos ? std::string_view() : text.substr(at);
}

bool Holds(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// A "name = number unit" item of an Ap Source 8 line. False when the name
// is there without its number and unit.
bool ReadSource8Item(std::string_view name, double& value, std::string& unit, bool& found) {
    // The name becomes part of the format, so it must hold no percent sign. An absent item counts
    // as success, with found false and value and unit left as they were; "width = 50 mils" gives
    // 50 and "mils".
    const std::size_t at = gLineBuffer.find(name);
    found = at != std::string::npos;
    if (!found) return true;
    const std::string format = std::string(name) + " %lf %80s";
    return ScanText(std::string_view(gLineBuffer).substr(at), format, {&value, &unit}) == 2;
}

}  // namespace

void ParseApSource1() {
    std::uint32_t position = 0;
    if (ScanText(gLineBuffer, "%u=%80s", {&position, &gShapeWord}) < 2) return;
    gDCode = WheelPositionToDCode(position);
    if (!CheckDCode(true)) return;
    const std::string word = gShapeWord;
    double gap = 0.0;
    std::uint32_t cuts = 0;
    std::uint32_t angle = 0;
    gSizeX = gSizeY = 0.0;
    // The word th80x60s10-4w-45 gives X 80, Y 60, gap 10, 4 cuts and angle 45. The scan of ci50
    // stops after one size, so the zeros set beforehand stand for whatever is missing.
    ScanText(std::string_view(word).substr(SkipToNumber(word)), "%lfx%lfs%lf-%uw-%u",
             {&gSizeX, &gSizeY, &gap, &cuts, &angle});
    const int index = LookUpShapeWord(kSource1Shapes, 2);
    if (index == 1) {
        gGapGiven = true;
        WriteThermal(gap, cuts, angle);
    } else if (index < 0) {
        // An unknown word is written only when unrecognized shapes are being mapped, and then the
        // whole word is passed on, sizes included.
        if (gMapUnrecognized) WriteCustomAperture(word);
    } else {
        WriteStandardApertureWithY(index == 0 ? kShapeRound : kShapeRectangle);
    }
}

void ParseApSource2() {
    std::uint32_t code = 0;
    gSizeX = gSizeY = 0.0;
    const int values = ScanText(gLineBuffer, "Ap: %u Shape: %80s Width: %lf Height: %lf",
                                {&code, &gShapeWord, &gSizeX, &gSizeY});
    if (values < 2) {
        // A thermal's sizes continue the line before it, whose D code holds.
        double gap = 0.0;
        std::uint32_t cuts = 0;
        std::uint32_t angle = 0;
        if (ScanText(TextFromColumn(gLineBuffer, 36),
                     "%lf Hollow: %lf Cut Size: %lf Cuts: %u Angle: %u",
                     {&gSizeX, &gSizeY, &gap, &cuts, &angle}) != 5)
            return;
        // No shape word is looked up in this branch, so the line has to be counted here.
        ++gRecognizedCount;
        gGapGiven = true;
        WriteThermal(gap, cuts, angle);
        return;
    }
    // The code stays in a local until the line is known to carry one, because the thermal branch
    // above needs gDCode as an earlier line left it.
    gDCode = code;
    if (!CheckDCode(true)) return;
    // A code and a shape without a width go straight to the report, before the table is consulted.
    // With three values the height stays zero.
    if (values == 2) {
        ReportUnrecognizedSizeCustom();
        return;
    }
    WriteStandardOf(LookUpShapeWord(kSource2Shapes, 4),
                    {kShapeRound, kShapeSquare, kShapeRectangle}, false);
}

void ParseApSource3() {
    std::uint32_t code = 0;
    double gap = 0.0;
    std::uint32_t cuts = 0;
    std::uint32_t angle = 0;
    gSizeX = gSizeY = 0.0;
    // The code, the shape and the first size must be there; skipped words are not counted. The
    // line "1 10 ther a b 80 c 60 s 10 4way 45deg" gives code 10, X 80, Y 60, gap 10, 4 cuts and
    // 45 degrees.
    if (ScanText(gLineBuffer, "%*u %u %80s %*s %*s %lf %*s %lf s %lf %uway %udeg",
                 {&code, &gShapeWord, &gSizeX, &gSizeY, &gap, &cuts, &angle}) <= 2)
        return;
    gDCode = code;
    if (!CheckDCode(true)) return;
    const int index = LookUpShapeWord(kSource3Shapes, 4);
    if (index == 1) {
        gGapGiven = true;
        WriteThermal(gap, cuts, angle);
    } else {
        // The thermal entry only keeps the list in step with the table, as index 1 has been dealt
        // with above.
        WriteStandardOf(index, {kShapeRound, kShapeThermal, kShapeRectangle}, false);
    }
}

void ParseApSource5() {
    std::uint32_t code = 0;
    gSizeX = gSizeY = 0.0;
    const int values =
        ScanText(FromFirst(gLineBuffer, '-'), "- D%u* %lf %*s %80s", {&code, &gSizeX, &gShapeWord});
    if (values < 1) return;
    gDCode = code;
    // Three values mean a code, a size and a shape word. With fewer, the line is searched for the
    // marks of a custom target or a thermal relief instead.
    if (values == 3) {
        if (gShapeWord == "ROUND") {
            ++gRecognizedCount;
            WriteStandardAperture(kShapeRound);
        } else if (gShapeWord == "SQUARE") {
            ++gRecognizedCount;
            WriteStandardAperture(kShapeSquare);
        } else {
            ReportUnrecognizedSizeCustom();
        }
        return;
    }
    const std::size_t relief = gLineBuffer.find("T/R:");
    if (Holds(gLineBuffer, "CUSTOM TARG")) {
        ++gRecognizedCount;
        WriteTargetDefault();
    } else if (relief != std::string::npos) {
        double inner = 0.0;
        double outer = 0.0;
        std::uint32_t cuts = 0;
        double gap = 0.0;
        // The inner size comes first in the text but belongs in Y: "T/R:40 ID, 60 OD, 4 ARCS, 10"
        // gives X 60, Y 40, 4 cuts and gap 10. The text has no angle, so 45 is passed.
        if (ScanText(std::string_view(gLineBuffer).substr(relief),
                     "T/R:%lf ID, %lf OD, %u ARCS, %lf", {&inner, &outer, &cuts, &gap}) != 4) {
            ReportSyntaxError();
            return;
        }
        ++gRecognizedCount;
        gSizeX = outer;
        gSizeY = inner;
        gGapGiven = true;
        WriteThermal(gap, cuts, 45);
    } else {
        ReportUnrecognizedSizeCustom();
    }
}

void ParseApSource6() {
    std::uint32_t code = 0;
    gSizeY = 0.0;
    const bool twoSizes =
        ScanText(gLineBuffer, " D%u %lf X %lf %80s", {&code, &gSizeX, &gSizeY, &gShapeWord}) == 4;
    if (!twoSizes) {
        // The failed scan may have stored a second size: "D10 50 X 30" without a word returns 3
        // and leaves 30 in gSizeY, which must not reach the one-size form.
        gSizeY = 0.0;
        if (ScanText(gLineBuffer, " D%u %lf %80s", {&code, &gSizeX, &gShapeWord}) != 3) return;
    }
    gDCode = code;
    if (twoSizes && gShapeWord == "IO") {
        ReportUnrecognizedSizeCustom();
        return;
    }
    ++gRecognizedCount;
    // No table is used here, so an unknown word is not reported: with two sizes it becomes a
    // rectangle, with one a round.
    if (twoSizes)
        WriteStandardAperture(gShapeWord == "SQUARE" ? kShapeDiamond : kShapeRectangle);
    else if (gShapeWord == "MOIRE")
        WriteSizedTarget();
    else
        WriteStandardAperture(kShapeRound);
}

void ParseApSource7() {
    std::uint32_t code = 0;
    gSizeY = 0.0;
    if (ScanText(gLineBuffer, "D%u %80s %lf %lf", {&code, &gShapeWord, &gSizeX, &gSizeY}) < 3)
        return;
    gDCode = code;
    const int index = LookUpShapeWord(kSource7Shapes, 5);
    if (index == 4)
        WriteThermal45();
    else if (index == 5)
        WriteTargetDefault();
    else
        WriteStandardOf(index, {kShapeRound, kShapeSquare, kShapeRectangle, kShapeObround}, false);
}

void ParseApSource8() {
    std::uint32_t code = 0;
    if (ScanText(gLineBuffer, "APERTURE D%u is %80s", {&code, &gShapeWord}) != 2) return;
    gDCode = code;
    std::string unit = "mils";
    gSizeX = gSizeY = gThirdSize = 0.0;
    if (HasPrefix("shp", gShapeWord)) {
        // A size code: two numbers joined by a point, each half of a size.
        std::uint32_t first = 0;
        std::uint32_t second = 0;
        // The point separates two whole numbers and is no decimal point: shpo30.50 gives 30 and
        // 50, hence 60 by 100 mils. The letter after shp decides the shape, an o for an obround
        // and anything else for a rectangle.
        ScanText(std::string_view(gShapeWord).substr(SkipToNumber(gShapeWord)), "%u.%u",
                 {&first, &second});
        gSizeX = 2.0 * first;
        gSizeY = 2.0 * second;
        UnitsWordToScale(unit);
        ++gRecognizedCount;
        const bool obround = gShapeWord.size() > 3 && gShapeWord[3] == 'o';
        WriteStandardAperture(obround ? kShapeObround : kShapeRectangle);
        return;
    }
    bool found = false;
    bool radiused = false;
    // Only the width is required. Height and radiused may be absent, but either one fails the line
    // when its number or unit is missing. All three reads share one unit, so the last item found
    // sets the scale for the whole line.
    if (!ReadSource8Item("width =", gSizeX, unit, found) || !found ||
        !ReadSource8Item("height =", gSizeY, unit, found) ||
        !ReadSource8Item("radiused", gThirdSize, unit, radiused)) {
        ReportSyntaxError();
        return;
    }
    UnitsWordToScale(unit);
    const int index = LookUpShapeWord(kSource8Shapes, 4);
    switch (index) {
        case kSource8Rect:
        case kSource8Oval: {
            const std::size_t at = gLineBuffer.find("rotation");
            if (at != std::string::npos) {
                SetNumberCursor(std::string_view(gLineBuffer).substr(at));
                ApplyQuarterTurn(ToWholeNumber(ReadNextNumber()));
            }
            if (radiused)
                ScaleAndWriteRoundedRect();
            else
                WriteStandardAperture(index == kSource8Rect ? kShapeRectangle : kShapeObround);
            break;
        }
        case kSource8Round:
        case kSource8Draw:
            WriteStandardAperture(kShapeRound);
            break;
        case kSource8Square:
            WriteStandardAperture(kShapeSquare);
            break;
        default:
            WriteSizeCustom();
            break;
    }
}

void ParseApSource9() {
    std::uint32_t code = 0;
    if (ScanText(gLineBuffer, "%*u %u %lf %80s", {&code, &gSizeX, &gShapeWord}) != 3) return;
    gDCode = code;
    gSizeY = 0.0;
    // The last word is a shape name, or begins with a digit when it holds sizes. A matched %80s
    // has at least one character, so the first can be read; the cast keeps isdigit defined for
    // negative char values.
    if (!std::isdigit(static_cast<unsigned char>(gShapeWord[0]))) {
        const int index = LookUpShapeWord(kSource9Shapes, 3);
        if (index == 2) {
            // The lookup has already counted NOT as a recognized shape, so that count is taken
            // back.
            --gRecognizedCount;  // a position not used
            return;
        }
        WriteStandardOf(index, {kShapeRound, kShapeSquare}, false);
        return;
    }
    const std::string word = gShapeWord;
    if (Holds(gLineBuffer, "THERM")) {
        ++gRecognizedCount;
        SetNumberCursor(word);
        // Each call moves the cursor on, so these reads cannot be reordered: the numbers 40, 60
        // and 10 give Y 40, X 60 and gap 10.
        gSizeY = ReadNextNumber();
        gSizeX = ReadNextNumber();
        const double gap = ReadNextNumber();
        gGapGiven = true;
        WriteThermal4(gap, Holds(gLineBuffer, "HORZ") ? 90 : 45);
    } else if (Holds(gLineBuffer, "MOIRE")) {
        ++gRecognizedCount;
        WriteTargetDefault();
    } else {
        ReportUnrecognizedSizeCustom();
    }
}

void ParseApSource10() {
    std::uint32_t code = 0;
    gSizeY = 0.0;
    if (ScanText(gLineBuffer, ".LINE.=%*u,%*[^,],D%u,%lf", {&code, &gSizeX}) == 2) {
        gDCode = code;
        ++gRecognizedCount;
        WriteStandardAperture(kShapeRound);
        return;
    }
    double gap = 0.0;
    const int values = ScanText(gLineBuffer, ".FLASH.=%*[^,],%*u,%*[^,],D%u,.%80[^.,].,%lf,%lf,%lf",
                                {&code, &gShapeWord, &gSizeX, &gSizeY, &gap});
    if (values < 3) return;
    gDCode = code;
    const int index = LookUpShapeWord(kSource10Shapes, 3);
    if (index == 3) {
        // Thermals in the other layouts carry the outer size in X and the inner in Y, so the sizes
        // are exchanged before the write, not after it.
        SwapSizes();
        gGapGiven = true;
        WriteThermal4(gap, 45);
    } else if (index == 4) {
        WriteTargetDefault();
    } else {
        WriteStandardOf(index, {kShapeRound, kShapeSquare, kShapeRectangle}, false);
    }
}

void ParseApSource11() {
    std::uint32_t code = 0;
    if (ScanText(gLineBuffer, " %u %*u %80s", {&code, &gShapeWord}) != 2) return;
    gDCode = code;
    // C50 gives size 50. The scanned word is never empty, so substr cannot throw; a lone letter
    // just leaves an empty text to convert.
    gSizeX = TextToDouble(std::string_view(gShapeWord).substr(1));
    gSizeY = 0.0;
    switch (gShapeWord[0]) {
        case 'C':
        case 'L':
            ++gRecognizedCount;
            WriteStandardAperture(kShapeRound);
            break;
        case 'M':
            ++gRecognizedCount;
            WriteTargetDefault();
            break;
        default:
            ReportUnrecognizedNamed(gShapeWord);
            break;
    }
}

}  // namespace convert
