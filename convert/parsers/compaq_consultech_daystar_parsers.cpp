// Compaq, Consultech and Daystar aperture lines.
#include <cctype>
#include <string>

#include "convert/parser_machinery.h"
#include "convert/parsers/one_line_parsers.h"
#include "convert/text_input.h"
#include "convert/text_scan.h"
#include "convert/units_keywords.h"

namespace convert {

namespace {

// The order must match DaystarShape, because ParseDaystar compares the index found in this table
// with those enumerators; the null pointer ends the table.
const char* const kDaystarShapes[] = {"CIRC",  "SQUA", "LINE", "OBLONG",
                                      "MOIRE", "DONU", "THER", nullptr};
enum DaystarShape {
    kDaystarCircle,
    kDaystarSquare,
    kDaystarLine,
    kDaystarOblong,
    kDaystarMoire,
    kDaystarDonut,
    kDaystarThermal
};

// A position past the end answers false, so callers can test short lines without checking the
// length first. The cast matters because isdigit is undefined for negative char values.
bool IsDigitAt(const std::string& text, std::size_t at) {
    return at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) != 0;
}

// A Compaq shape of no known name.
void CompaqUnrecognized(const std::string& sizeWord) {
    // Index 2 is the second character after the "D", so "D10 ..." is reported by name while "D5
    // ..." takes the other branch. On a line with a single size gShapeWord is still empty, so a
    // size word "XY" is reported as "_XY".
    if (!gLineBuffer.empty() && gLineBuffer[0] == 'D' && IsDigitAt(gLineBuffer, 2))
        ReportUnrecognizedNamed(gShapeWord + '_' + sizeWord);
    else
        ReportUnrecognizedSizeCustom();
}

// A size word "OD": an outer size, then the inner size, the gap and the
// orientation of the cuts.
void CompaqOuterDiameter(const std::string& sizeWord) {
    // The pattern below starts with the literal "OD", so the scan has to begin there. When the
    // line holds no "OD", the position moves to the end of the line: substr then gives an empty
    // view, whereas npos would throw.
    std::size_t at = gLineBuffer.find("OD");
    if (at == std::string::npos) at = gLineBuffer.size();
    char letter = '\0';
    double gap = 0.0;
    // The outer size is already in gSizeX from ParseCompaq; this scan puts the inner one in
    // gSizeY. The number of values decides the shape: three (inner size, gap, letter) make a
    // thermal, one makes a round aperture with an inner size, and none or two count as
    // unrecognized.
    const int values = ScanText(std::string_view(gLineBuffer).substr(at),
                                "OD X %lf ID %*s w/ %lf %c", {&gSizeY, &gap, &letter});
    if (values == 3) {
        ++gRecognizedCount;
        gGapGiven = true;
        // Only the letter "X" turns the cuts to 45 degrees; other letters give 90.
        WriteThermal4(gap, letter == 'X' ? 45 : 90);
    } else if (values == 1) {
        ++gRecognizedCount;
        WriteStandardApertureWithY(kShapeRound);
    } else {
        CompaqUnrecognized(sizeWord);
    }
}

// Tools get D codes from 1000 up, apart from the apertures: tool 3 is written as D code 1003, and
// its own number 3 goes into the line's text.
void WriteConsultechTool(std::uint32_t number) {
    ++gRecognizedCount;
    gDCode = 1000 + number;
    WriteApertureLine(gDCode,
                      "15 " + FormatG(gSizeX * gUnitsScale) + ' ' + std::to_string(number) + " 0");
}

// Headings and text lines fail here, and so does a decimal point or a sign, so only whole-number
// sizes reach the scan in ParseConsultech. An empty line passes but then yields too few values.
bool OnlyDigitsAndBlanks(const std::string& line) {
    for (char c : line)
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != ' ' && c != '\t' && c != '\n' &&
            c != '\r')
            return false;
    return true;
}

}  // namespace

// The number of values scanned selects the line's form: "D10 1 60 RD" gives three (code, size,
// word) and "D11 2 60 X 30 REC" gives five. The number after the D code is skipped and not
// counted.
void ParseCompaq() {
    std::uint32_t code = 0;
    std::string sizeWord;
    gShapeWord.clear();
    gSizeY = 0.0;
    const int values = ScanText(gLineBuffer, "D%u %*u %lf %80s %lf %80s",
                                {&code, &gSizeX, &sizeWord, &gSizeY, &gShapeWord});
    if (values < 1) return;
    gDCode = code;
    if (values == 1) {
        // "NOT USED" positions and other lines without sizes hold no aperture.
        return;
    }
    // Two or four values mean that a size lacks the word after it; such lines are dropped before
    // the D code is checked.
    if (values != 3 && values != 5) return;
    if (!CheckDCode(true)) return;
    if (values == 3) {
        // Forms with one size need Y at zero; CompaqOuterDiameter fills it again when an inner
        // size follows.
        gSizeY = 0.0;
        if (HasPrefix("OD", sizeWord)) {
            CompaqOuterDiameter(sizeWord);
        } else if (HasPrefix("RD", sizeWord)) {
            ++gRecognizedCount;
            WriteStandardApertureWithY(kShapeRound);
        } else if (HasPrefix("SQ", sizeWord)) {
            ++gRecognizedCount;
            WriteStandardApertureWithY(kShapeSquare);
        } else {
            CompaqUnrecognized(sizeWord);
        }
        return;
    }
    // With two sizes the shape word comes last and must match exactly, while the word between the
    // sizes only serves to name an unrecognized shape. A square drops its second size.
    if (gShapeWord == "SQ") {
        ++gRecognizedCount;
        gSizeY = 0.0;
        WriteStandardApertureWithY(kShapeSquare);
    } else if (gShapeWord == "REC") {
        ++gRecognizedCount;
        WriteStandardApertureWithY(kShapeRectangle);
    } else if (gShapeWord == "OVAL") {
        ++gRecognizedCount;
        WriteStandardApertureWithY(kShapeObround);
    } else {
        CompaqUnrecognized(sizeWord);
    }
}

void ParseConsultech() {
    if (!OnlyDigitsAndBlanks(gLineBuffer)) return;
    std::uint32_t code = 0;
    std::uint32_t shape = 0;
    gSizeX = gSizeY = 0.0;
    // The fourth value is optional: with three, gSizeY keeps the zero set above.
    if (ScanText(gLineBuffer, "%u %u %lf %lf", {&code, &shape, &gSizeX, &gSizeY}) < 3) return;
    // This test comes before the tool branch, so a tool line with shape 0 is skipped as well.
    if (shape == 0) return;
    // D codes below 10 are drill tools.
    if (code <= 9) {
        WriteConsultechTool(code);
        return;
    }
    gDCode = code;
    if (!CheckDCode(true)) return;
    // Counted ahead of the switch for all shapes; the default case takes it back.
    ++gRecognizedCount;
    switch (shape) {
        case 1:
            ClearSizeYWhenEqual();
            WriteStandardApertureWithY(kShapeRound);
            break;
        case 2:
            WriteStandardApertureWithY(kShapeRectangle);
            break;
        case 8:
            WriteStandardApertureWithY(kShapeSquare);
            break;
        case 3:
            WriteTargetDefault();
            break;
        case 4:
        case 6:
            WriteStandardApertureWithY(kShapeObround);
            break;
        case 5:
            WriteThermal45();
            break;
        case 11:
            gGapGiven = false;
            // The list gives no gap, so a tenth of the X size is used: 80 gives a gap of 8. Shapes
            // 11 and 12 differ only in the angle of the cuts.
            WriteThermal4(0.1 * gSizeX, 45);
            break;
        case 12:
            gGapGiven = false;
            WriteThermal4(0.1 * gSizeX, 90);
            break;
        case 7:
            gThirdSize = 0.0;
            ScaleAndWriteRoundedRect();
            break;
        case 10:
            WriteApertureLine(gDCode, "6 " + FormatG(gSizeX * gUnitsScale) + " 10");
            break;
        case 13:
            WriteStandardApertureWithY(kShapeOctagon);
            break;
        case 14:
            ClearSizeYWhenEqual();
            WriteStandardApertureWithY(kShapeDiamond);
            break;
        default:
            --gRecognizedCount;
            gShapeWord = std::to_string(shape);
            ReportUnrecognizedNamed(gShapeWord);
            break;
    }
}

void ParseDaystar() {
    std::uint32_t code = 0;
    double inner = 0.0;
    double outer = 0.0;
    double gap = 0.0;
    // The values after "RELIEF" appear only on some lines, so three values (code, size text,
    // shape) are enough and the relief sizes and gap then stay zero.
    const int values =
        ScanText(gLineBuffer, "%*u D%u %80s %80s RELIEF I.D.-%lf O.D.-%lf %lf X SPOKE",
                 {&code, &gTextField1, &gShapeWord, &inner, &outer, &gap});
    if (values < 3 || values > 6) return;
    gDCode = code;
    const int index = LookUpShapeWord(kDaystarShapes, 4);
    // A shape word not in the table also takes this branch, so WriteSizeCustom in the default case
    // has sizes to work with.
    if (index != kDaystarDonut && index != kDaystarThermal) {
        if (gTextField1.find('X') != std::string::npos) {
            ReadSizesFrom(gTextField1);
            // Sizes joined by "X" are in thousandths: "60X30", read as 60 and 30, becomes 0.06 and
            // 0.03. A single size is kept as read.
            gSizeX *= 0.001;
            gSizeY *= 0.001;
        } else {
            ReadSizesFrom(gTextField1);
            gSizeY = 0.0;
        }
    } else {
        // The relief sizes: the larger is the outer one.
        gSizeX = inner;
        gSizeY = outer;
        // With I.D. 40 and O.D. 60, X starts as 40 and Y as 60, and the swap leaves the outer 60
        // in X. Lines that give the two the other way round need no swap.
        if (gSizeY > gSizeX) SwapSizes();
    }
    switch (index) {
        case kDaystarMoire:
            WriteTargetDefault();
            break;
        case kDaystarDonut:
        case kDaystarLine:
        case kDaystarCircle:
            WriteStandardApertureWithY(kShapeRound);
            break;
        case kDaystarThermal:
            gGapGiven = true;
            WriteThermal4(gap, 45);
            break;
        case kDaystarSquare:
            WriteStandardApertureWithY(kShapeSquare);
            break;
        case kDaystarOblong:
            WriteStandardApertureWithY(kShapeObround);
            break;
        default:
            WriteSizeCustom();
            break;
    }
}

}  // namespace convert
