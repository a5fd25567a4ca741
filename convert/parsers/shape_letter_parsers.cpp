/*
 * Turns the current line of the input into one aperture or drill tool, with one function for each
 * report form. A function scans gLineBuffer with a fixed format and leaves without output when too
 * few values are read. The values go into shared globals such as gDCode, gSizeX and gSizeY, where
 * the writers called next find them. These globals outlive the line, so a size that a line may
 * lack is cleared before the scan. Known shapes raise gRecognizedCount before they are written,
 * and the others are counted or reported as unrecognized.
 */
#include "convert/parsers/shape_letter_parsers.h"

#include <cstdint>
#include <string>

#include "convert/parser_errors.h"
#include "convert/parser_machinery.h"
#include "convert/text_input.h"
#include "convert/text_scan.h"
#include "convert/units_keywords.h"

namespace convert {

namespace {

// An empty word gives a character that matches no case, so it ends in the default branch of the
// callers.
char FirstLetter(const std::string& word) { return word.empty() ? '\0' : word[0]; }

}  // namespace

void ParseCAD3D() {
    gSizeY = 0.0;
    std::uint32_t shape = 0;
    // The first number of the line is skipped; the D-code, the size and the shape number must all
    // be there.
    if (ScanText(gLineBuffer, " %*u %u %lf %u", {&gDCode, &gSizeX, &shape}) != 3) return;
    if (!CheckDCode(true)) return;
    if (shape == 0) {
        ++gRecognizedCount;
        WriteStandardAperture(kShapeRound);
        return;
    }
    // Numbered shapes are only counted: no question and no error entry.
    ++gUnrecognizedCount;
    gShapeWord = "Shape=" + std::to_string(shape);
    WriteSizeCustom();
}

void ParseHPGerb() {
    if (ScanText(gLineBuffer, " %u %80s %lf %lf", {&gDCode, &gShapeWord, &gSizeX, &gSizeY}) != 4)
        return;
    // Round is the only shape known here, and lines with another word are reported and kept as
    // custom.
    if (!HasPrefix("Rund", gShapeWord)) {
        ReportUnrecognizedSizeCustom();
        return;
    }
    ++gRecognizedCount;
    // Has to come before the write, so that a circle given as 50 by 50 is not passed on with two
    // sizes.
    ClearSizeYWhenEqual();
    WriteStandardApertureWithY(kShapeRound);
}

void ParseIvex() {
    char letter = '\0';
    double rotation = 0.0;
    // The shape must be a single character between commas. A longer word fails at the next comma,
    // and the line is passed over.
    if (ScanText(gLineBuffer, " D%u,%c,%lf,%lf,%lf",
                 {&gDCode, &letter, &gSizeX, &gSizeY, &rotation}) != 5)
        return;
    const int angle = ToWholeNumber(rotation);
    switch (letter) {
        case 'C':
        case 'c':
            ++gRecognizedCount;
            ClearSizeYWhenEqual();
            WriteStandardApertureWithY(kShapeRound);
            return;
        case 'R':
        case 'r':
            ++gRecognizedCount;
            // Only the rectangle has its sizes turned. A circle ignores the rotation, and an
            // unknown letter passes it on to the custom aperture.
            ApplyQuarterTurn(angle);
            WriteStandardApertureWithY(kShapeRectangle);
            return;
        default:
            gShapeWord = std::string(1, letter);
            ReportUnrecognizedShape();
            WriteRotatedCustom(static_cast<unsigned>(angle));
    }
}

void ParseTAP() {
    std::uint32_t tool = 0;
    std::string plating;
    std::string units;
    if (ScanText(gLineBuffer, ";Holesize %u. = %lf %80s %80s",
                 {&tool, &gSizeX, &plating, &units}) != 4)
        return;
    // The units stand on the line itself, so the scale must be set before the tool is written.
    UnitsWordToScale(units);
    ++gRecognizedCount;
    WriteNcTool(tool, HasPrefix("NON", plating) ? 'N' : 'Y');
}

void ParseApSource14() {
    char letter = '\0';
    gSizeY = 0.0;
    // The letter is followed directly by the size, as in "D10,R50" or "D10,C50,60". The second
    // size is optional and stays 0 when missing.
    const int read = ScanText(gLineBuffer, "D%u,%c%lf,%lf", {&gDCode, &letter, &gSizeX, &gSizeY});
    if (read != 3 && read != 4) return;
    switch (letter) {
        case 'R':
            ++gRecognizedCount;
            WriteStandardAperture(kShapeRound);
            return;
        case 'S':
            ++gRecognizedCount;
            WriteStandardAperture(kShapeSquare);
            return;
        // With sizes 50 and 60 a "C" line is named "C-50X60". For "F" the line is scanned again,
        // and "D12,F30" gives the name "F30".
        case 'C':
        case 'F':
            // Both are custom shapes, named by their sizes or by their own text.
            if (letter == 'C')
                gShapeWord = std::string("C-") + FormatG(gSizeX) + 'X' + FormatG(gSizeY);
            else
                ScanText(gLineBuffer, "D%*u,%80s", {&gShapeWord});
            ReportUnrecognizedShape();
            if (gMapUnrecognized) WriteCustomAperture(gShapeWord);
            return;
        default:
            // Named by its letter, not by the word of an earlier line.
            gShapeWord = std::string(1, letter);
            ReportUnrecognizedSizeCustom();
    }
}

void ParseApSource21() {
    gSizeY = 0.0;
    int dcode = 0;
    // The longer form with "x" and a height is tried first. On a line with one size it stops at
    // the missing "x", so gSizeY is still 0 when the shorter form is read.
    if (ScanText(gLineBuffer, "%*u D%d %lf x %lf %*s %80s",
                 {&dcode, &gSizeX, &gSizeY, &gShapeWord}) != 4 &&
        ScanText(gLineBuffer, "%*u D%d %lf %80s", {&dcode, &gSizeX, &gShapeWord}) != 3)
        return;
    gDCode = static_cast<std::uint32_t>(dcode);
    // Counted before the shape is known; letters without a shape reach the end of the function,
    // where this is taken back.
    ++gRecognizedCount;
    switch (FirstLetter(gShapeWord)) {
        case 'B':
            WriteStandardAperture(kShapeBlank);
            return;
        case 'C':
            WriteSizedTarget();
            return;
        case 'D':
        case 'F':
        case 'L':
        case 'R':
            WriteStandardAperture(kShapeRound);
            return;
        case 'O':
            WriteStandardAperture(kShapeObround);
            return;
        case 'S':
            WriteStandardAperture(kShapeSquare);
            return;
        case 'T':
            // Two known words share this letter, so the whole word decides. Other words with "T"
            // fall out of the switch and are taken back.
            if (HasPrefix("THERMAL", gShapeWord)) {
                WriteThermal45();
                return;
            }
            if (HasPrefix("TARGET", gShapeWord)) {
                WriteSizedTarget();
                return;
            }
            break;
        default:
            break;
    }
    TakeBackAsUnrecognized();
}

void ParseApSource22() {
    std::uint32_t code = 0;
    // A line without a height gives none, not the height of the line before.
    gSizeY = 0.0;
    const int read = ScanText(gLineBuffer, "%u %u %lf %lf", {&gDCode, &code, &gSizeX, &gSizeY});
    if (read != 3 && read != 4) return;
    ++gRecognizedCount;
    switch (code) {
        case 1:
            WriteStandardAperture(kShapeRound);
            return;
        case 2:
            WriteStandardAperture(kShapeRectangle);
            return;
        case 3:
            gSizeX *= 0.01;  // target sizes are given in hundredths
            WriteSizedTarget();
            return;
        default:
            // The line has no shape word, so its code serves as the name.
            gShapeWord = std::to_string(code);
            TakeBackAsUnrecognized();
    }
}

void ParseApSource26() {
    if (ScanText(gLineBuffer, "D%u %*s %lf %lf", {&gDCode, &gSizeX, &gSizeY}) != 3) return;
    ++gRecognizedCount;
    // The word on the line is skipped and the sizes alone give the shape: 50 and 0 make a circle,
    // 50 and 50 a square, 50 and 60 a rectangle.
    if (gSizeY == 0.0)
        WriteStandardAperture(kShapeRound);
    else
        WriteStandardAperture(gSizeY != gSizeX ? kShapeRectangle : kShapeSquare);
}

void ParseApSource29() {
    std::string text;
    if (ScanText(gLineBuffer, "%u, %*u, %80s", {&gDCode, &text}) != 2) return;
    // The letter and the sizes share one text, so the sizes are read before the letter selects the
    // shape.
    ReadSizesFrom(text);
    switch (FirstLetter(text)) {
        case 'b':
        case 'x':
            ++gRecognizedCount;
            // The two sizes are scaled by hand and go to the plain writer, because the fixed
            // radius below must not be scaled with them.
            gSizeX *= gUnitsScale;
            gSizeY *= gUnitsScale;
            gThirdSize = 0.008;  // the corner radius is fixed, in output units
            WriteRoundedRect();
            return;
        case 'k':
            // This letter has a fixed size of 1 in report units, which replaces the one read from
            // the text; from here on it is treated as a circle.
            gSizeX = 1.0;
            [[fallthrough]];
        case 'c':
        case 'd':
            ++gRecognizedCount;
            WriteStandardApertureWithY(kShapeRound);
            return;
        case 'r':
            ++gRecognizedCount;
            WriteStandardApertureWithY(kShapeRectangle);
            return;
        default:
            ReportUnrecognizedShape();
            if (gMapUnrecognized) WriteCustomAperture(text);
    }
}

void ParseApSource32() {
    // The line names no shape, and every line read in full is written as round.
    if (ScanText(gLineBuffer, "D%u %lf %lf", {&gDCode, &gSizeX, &gSizeY}) != 3) return;
    ++gRecognizedCount;
    WriteStandardAperture(kShapeRound);
}

namespace {

// A moire as a target: "MOIRE" with "/" and the ring count after it divides
// the size. Without the count the line cannot be read in full; a count of 0
// leaves the shape unknown.
void ConvertApSource34Moire() {
    if (!NumberCursorToText("/")) {
        ReportParserError(kErrorSyntax, {gLineNumber, gLineBuffer, gInputPath});
        ++gUnrecognizedCount;
        return;
    }
    gSizeY = ReadNextNumber();
    // Caught here because the count is the divisor below.
    if (gSizeY == 0.0) {
        ReportUnrecognizedSizeCustom();
        return;
    }
    // A size of 60 with "/3" becomes 20, while gSizeY keeps the 3 for the target.
    gSizeX /= gSizeY;
    ++gRecognizedCount;
    WriteSizedTarget();
}

}  // namespace

void ParseApSource34() {
    gSizeY = 0.0;
    if (ScanText(gLineBuffer, " %u %lf %80s", {&gDCode, &gSizeX, &gShapeWord}) != 3) return;
    unsigned shape = kShapeRound;
    switch (FirstLetter(gShapeWord)) {
        case 'D':
            shape = kShapeDiamond;
            break;
        case 'O':
            shape = kShapeOctagon;
            break;
        case 'S':
            shape = kShapeSquare;
            break;
        case 'R':
            shape = kShapeRound;
            break;
        case 'X':
            // The "X" separates two sizes and is not a shape. The line is scanned again for the
            // number behind it, so "10 50 X 60" gives 50 and 60; without that number the line
            // becomes custom.
            if (ScanText(gLineBuffer, " %*u %*lf X %lf", {&gSizeY}) != 1) {
                ReportUnrecognizedSizeCustom();
                return;
            }
            shape = kShapeRound;
            break;
        default:
            // The whole line is searched, so MOIRE need not be the word after the size. The
            // letters above are tested first and win over it.
            if (gLineBuffer.find("MOIRE") != std::string::npos)
                ConvertApSource34Moire();
            else
                ReportUnrecognizedSizeCustom();
            return;
    }
    // Reached only with a known shape, as the other branches have already counted or reported
    // their line and returned.
    ++gRecognizedCount;
    WriteStandardApertureWithY(shape);
}

}  // namespace convert
