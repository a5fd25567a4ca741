// Keyword-table parsers of the unnamed report layouts "Ap Source 12" to
// "Ap Source 36".
#include <cstdint>
#include <string>
#include <string_view>

#include "convert/parser_machinery.h"
#include "convert/parsers/keyword_table_parsers.h"
#include "convert/parsers/macro_files.h"
#include "convert/text_input.h"
#include "convert/text_scan.h"

namespace convert {

// The shape word runs up to the bracket: "D10Round(50,30)" gives code 10, "Round", 50 and 30,
// while "D10Round(50)" stops after three values. gSizeY is cleared first because such a line
// leaves it untouched and would otherwise keep an earlier line's size.
void ParseApSource12() {
    static const char* const kShapes[] = {"Round", "Squar", "Recta", "Therm", nullptr};
    gSizeY = 0.0;
    const int read =
        ScanText(gLineBuffer, "D%u%80[^(](%lf,%lf", {&gDCode, &gShapeWord, &gSizeX, &gSizeY});
    if (read != 3 && read != 4) return;
    constexpr int kThermal = 3;
    const int index = LookUpShapeWord(kShapes, 5);
    if (index != kThermal) {
        // The list runs parallel to kShapes: the place of the matched word picks the shape at the
        // same place, so a word added to one needs an entry in the other. The thermal comes last
        // in the table and is handled below.
        WriteStandardOf(index, {kShapeRound, kShapeSquare, kShapeRectangle}, false);
        return;
    }
    // Whether the gap counts as given is left as the last line left it.
    gSizeY = 0.8 * gSizeX;
    // With an outer size of 100 the inner size is 80 and the gap 10; a second size on the line is
    // not used for a thermal.
    WriteThermal4(0.1 * gSizeX, 45);
}

void ParseApSource15() {
    static const char* const kShapes[] = {"CIR", "REC", nullptr};
    if (ScanText(gLineBuffer, "%80s D%u %lf %lf", {&gShapeWord, &gDCode, &gSizeX, &gSizeY}) != 4)
        return;
    WriteStandardOf(LookUpShapeWord(kShapes, 3), {kShapeRound, kShapeRectangle}, false);
}

namespace {

// One column of an "Ap Source 16" line: a round with a second size is a
// thermal of that inner size.
void ParseApSource16Column() {
    static const char* const kShapes[] = {"ROUND", "SQUARE", nullptr};
    switch (LookUpShapeWord(kShapes, 6)) {
        case 0:
            if (gSizeY != 0.0) {
                // The gap is derived here as a tenth of the outer size and not read from the
                // report, so it is marked as not given.
                gGapGiven = false;
                WriteThermal4(0.1 * gSizeX, 45);
            } else {
                WriteStandardAperture(kShapeRound);
            }
            break;
        case 1:
            WriteStandardAperture(kShapeSquare);
            break;
        default:
            WriteSizeCustom();
    }
}

// Clearing gSizeY for each column matters: an inner size of 30 left by a thermal in the first
// column would turn a plain round in the second into a thermal. "1 10 ROUND FLASH 50x30" gives
// code 10 and sizes 50 and 30; the leading number and the word before the sizes are skipped.
bool ScanApSource16Column(std::string_view text) {
    gSizeY = 0.0;
    const int read =
        ScanText(text, " %*u %u %80s %*s %lfx%lf", {&gDCode, &gShapeWord, &gSizeX, &gSizeY});
    if (read != 3 && read != 4) return false;
    ParseApSource16Column();
    return true;
}

// The double vertical frame line of code page 437 between the columns.
constexpr char kDoubleFrameLine = '\xBA';

}  // namespace

void ParseApSource16() {
    const std::size_t first = gLineBuffer.find(kDoubleFrameLine);
    if (first == std::string::npos) return;
    // The position is taken before the frame characters are blanked below, and stays valid because
    // each byte is replaced in place.
    const std::size_t second = gLineBuffer.find(kDoubleFrameLine, first + 1);
    if (second == std::string::npos) return;
    // The frame and every other byte beyond the letters only separate fields.
    for (char& c : gLineBuffer)
        if (static_cast<unsigned char>(c) > 'z') c = ' ';
    if (ScanApSource16Column(gLineBuffer))
        ScanApSource16Column(std::string_view(gLineBuffer).substr(second));
}

void ParseApSource18() {
    static const char* const kShapes[] = {"CIRCLE", "SQUARE", nullptr};
    if (ScanText(gLineBuffer, "D%u", {&gDCode}) != 1) return;
    const std::size_t comma = gLineBuffer.find(',');
    if (comma == std::string::npos) return;
    ReadSizesFrom(std::string_view(gLineBuffer).substr(comma));
    // A third number that is not zero replaces the second size: 50, 0 and 30 end as 50 by 30.
    const double third = ReadNextNumber();
    if (third != 0.0) gSizeY = third;
    // The word is the last field.
    gShapeWord.clear();
    // rfind cannot fail here, since a comma was found above. The word is cleared beforehand
    // because the result of this scan is not checked, and an empty last field would otherwise
    // leave an earlier line's word in place.
    ScanText(std::string_view(gLineBuffer).substr(gLineBuffer.rfind(',')), ",%80s", {&gShapeWord});
    WriteStandardOf(LookUpShapeWord(kShapes, 4), {kShapeRound, kShapeSquare}, true);
}

void ParseApSource19() {
    static const char* const kShapes[] = {"ROUND", "SQUAR", nullptr};
    std::string rest;
    gSizeY = 0.0;
    if (ScanText(gLineBuffer, " D%u %80s %lf %80[^\n]", {&gDCode, &gShapeWord, &gSizeX, &rest}) !=
        4)
        return;
    const int index = LookUpShapeWord(kShapes, 5);
    if (index >= 0) {
        SetNumberCursor(rest);
        gSizeY = ReadNextNumber();
    }
    WriteStandardOf(index, {kShapeRound, kShapeSquare}, false);
}

// The third field is skipped but must hold at least one character for the pattern to go on. The
// second size may be absent, which leaves gSizeY at zero.
void ParseApSource20() {
    static const char* const kShapes[] = {"CI", "SQ", nullptr};
    gSizeY = 0.0;
    const int read = ScanText(gLineBuffer, "AP D%u,%80[^,],%*[^,],%lf,%lf",
                              {&gDCode, &gShapeWord, &gSizeX, &gSizeY});
    if (read != 3 && read != 4) return;
    WriteStandardOf(LookUpShapeWord(kShapes, 2), {kShapeRound, kShapeRectangle}, false);
}

void ParseApSource27() {
    static const char* const kShapes[] = {"PA", "SQ", "DO", "LI", "TH", nullptr};
    constexpr int kThermal = 4;
    gSizeY = 0.0;
    double gap = 0.0;
    // The longer patterns have to come first. On "1 D10 50 X 30 PAD" the last one would take 50 as
    // the size and "X" as the shape word, and still count three fields.
    if (ScanText(gLineBuffer, "%*u D%u %lf X %lf X %lf %80s",
                 {&gDCode, &gSizeX, &gSizeY, &gap, &gShapeWord}) != 5 &&
        ScanText(gLineBuffer, "%*u D%u %lf X %lf %80s", {&gDCode, &gSizeX, &gSizeY, &gShapeWord}) !=
            4 &&
        ScanText(gLineBuffer, "%*u D%u %lf %80s", {&gDCode, &gSizeX, &gShapeWord}) != 3)
        return;
    const int index = LookUpShapeWord(kShapes, 2);
    if (index != kThermal) {
        WriteStandardOf(index, {kShapeRound, kShapeSquare, kShapeRound, kShapeRound}, true);
        return;
    }
    gGapGiven = true;
    WriteThermal4(gap, 45);
}

void ParseApSource28() {
    static const char* const kShapes[] = {"CIRC", "SQUA", "RECT", "LINE", nullptr};
    gSizeY = 0.0;
    const int read =
        ScanText(gLineBuffer, " D%u %80s %lf %lf", {&gDCode, &gShapeWord, &gSizeX, &gSizeY});
    if (read != 3 && read != 4) return;
    WriteStandardOf(LookUpShapeWord(kShapes, 4),
                    {kShapeRound, kShapeSquare, kShapeRectangle, kShapeRound}, false);
}

void ParseApSource30() {
    static const char* const kShapes[] = {"ROUN", "SQUA", "RECT", nullptr};
    if (ScanText(gLineBuffer, "%*u D%u %80s %lf x %lf", {&gDCode, &gShapeWord, &gSizeX, &gSizeY}) !=
        4)
        return;
    WriteStandardOf(LookUpShapeWord(kShapes, 4), {kShapeRound, kShapeSquare, kShapeRectangle},
                    false);
}

void ParseApSource31() {
    static const char* const kShapes[] = {"CIRC", "SQUA", "LINE", nullptr};
    if (ScanText(gLineBuffer, "%80s %lf D%u", {&gShapeWord, &gSizeX, &gDCode}) != 3) return;
    // This layout has a single size, so the second is cleared before the write; it would otherwise
    // be whatever an earlier line left.
    gSizeY = 0.0;
    WriteStandardOf(LookUpShapeWord(kShapes, 4), {kShapeRound, kShapeSquare, kShapeRound}, false);
}

namespace {

void ParseApSource33Column() {
    static const char* const kShapes[] = {"Round", "Squar", "Targe", "Therm", nullptr};
    if (HasPrefix("---", gShapeWord)) return;  // a rule under the heading
    switch (LookUpShapeWord(kShapes, 5)) {
        case 0:
            ClearSizeYWhenEqual();
            WriteStandardApertureWithY(kShapeRound);
            break;
        case 1:
            // Equal sizes are reduced to one first, and the test below relies on it: 50 by 50
            // becomes 50 with a zero second size and is a square, while 50 by 30 stays a
            // rectangle.
            ClearSizeYWhenEqual();
            WriteStandardApertureWithY(gSizeY == 0.0 ? kShapeSquare : kShapeRectangle);
            break;
        case 2:
            WriteSizedTarget();
            break;
        case 3:
            // Whether the gap counts as given is left as the last line left it.
            gSizeY = 0.8 * gSizeX;
            WriteThermal4(0.1 * gSizeX, 45);
            break;
        default:
            WriteSizeCustom();
    }
}

// A word in brackets may hold blanks.
void ScanApSource33Column(std::string_view text) {
    // A text such as "1 10 [Thermal Relief] 50 30" fails the first pattern, because "Relief]"
    // stands where a number is due; the second pattern takes everything up to the closing bracket
    // as the word.
    if (ScanText(text, " %*u %u %80s %lf %lf", {&gDCode, &gShapeWord, &gSizeX, &gSizeY}) == 4 ||
        ScanText(text, " %*u %u [%80[^]]] %lf %lf", {&gDCode, &gShapeWord, &gSizeX, &gSizeY}) == 4)
        ParseApSource33Column();
}

constexpr std::size_t kApSource33SecondColumn = 37;

}  // namespace

void ParseApSource33() {
    const std::string line = gLineBuffer;
    // Each column is tried by itself, so a first column that does not scan does not stop the
    // second.
    ScanApSource33Column(line);
    ScanApSource33Column(TextFromColumn(line, kApSource33SecondColumn));
}

void ParseApSource35() {
    static const char* const kShapes[] = {"circl", "squar", "donut", "therm", nullptr};
    enum { kCircle, kSquare, kDonut, kThermal };
    std::string sizeText;
    if (ScanText(gLineBuffer, " %*s D%u %80s %80s", {&gDCode, &gShapeWord, &sizeText}) != 3) return;
    // Unknown shapes are named by both fields.
    auto writeCustom = [&] {
        if (gMapUnrecognized) WriteCustomAperture(gShapeWord + ':' + sizeText);
    };
    // A word joined with '+' is never looked up, so it has to be reported as unrecognized here.
    if (gShapeWord.find('+') != std::string::npos) {
        ReportUnrecognizedShape();
        writeCustom();
        return;
    }
    SetNumberCursor(sizeText);
    gSizeX = ReadNextNumber();
    gSizeY = 0.0;
    switch (LookUpShapeWord(kShapes, 5)) {
        case kCircle:
            WriteStandardApertureWithY(kShapeRound);
            break;
        case kSquare:
            WriteStandardApertureWithY(kShapeSquare);
            break;
        case kDonut:
            gSizeY = ReadNextNumber();
            // The larger size has to be the outer one in gSizeX: 30 and 50 are swapped to 50 and
            // 30. Equal sizes then lose the second, which leaves a plain round.
            if (gSizeY > gSizeX) SwapSizes();
            ClearSizeYWhenEqual();
            WriteStandardApertureWithY(kShapeRound);
            break;
        case kThermal:
            // The thermal's size follows the word "thermal"; without it there is
            // nothing to write.
            if (NumberCursorToText("thermal")) {
                gSizeX = ReadNextNumber();
                WriteThermal45();
            } else {
                // LookUpShapeWord has already counted the word as recognized; as nothing is
                // written, that count is taken back.
                --gRecognizedCount;
            }
            break;
        default:
            writeCustom();
    }
}

void ParseApSource36() {
    static const char* const kShapes[] = {"CIR", "REC", nullptr};
    double hole = 0.0;
    if (ScanText(gLineBuffer, "%80s D%u %lf %lf %lf",
                 {&gShapeWord, &gDCode, &gSizeX, &gSizeY, &hole}) != 5)
        return;
    switch (LookUpShapeWord(kShapes, 3)) {
        case 0:
            WriteStandardApertureWithY(kShapeRound);
            break;
        case 1:
            if (gSizeX == gSizeY) {
                // A square pad carries its hole as the second size.
                gSizeY = hole;
                WriteStandardApertureWithY(kShapeSquare);
            } else if (hole == 0.0) {
                WriteStandardApertureWithY(kShapeRectangle);
            } else {
                gThirdSize = hole;
                if (WriteRectangleWithHoleMacro(0.0, 0.0)) break;
                // Without the macro the aperture moves from the recognized to the unrecognized
                // shapes and is written as a custom one with its three sizes.
                --gRecognizedCount;
                ReportUnrecognizedShape();
                WriteSizeCustom3(hole);
            }
            break;
        default:
            WriteSizeCustom();
    }
}

}  // namespace convert
