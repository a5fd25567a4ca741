// The program's own D-code report: under its "Code Size Size Traces (Arcs)
// Pads" heading, one aperture a line, its shape named by one letter; the
// extras of some letters stand at fixed columns.
#include <string>

#include "convert/conversion_state.h"
#include "convert/parser_machinery.h"
#include "convert/parsers/report_lines.h"
#include "convert/parsers/self_reading_parsers.h"
#include "convert/text_input.h"
#include "convert/text_scan.h"
#include "convert/units_keywords.h"

namespace convert {

namespace {

// In the order of ReportLetter. The places of the first five letters also serve as shape codes in
// ConvertReportLine, so nothing may be inserted among them.
const char* const kReportLetters[] = {"C", "S", "R", "O", "X", "H", "T", "D",
                                      "B", "F", "Y", "M", "N", "E", "Q", nullptr};
enum ReportLetter {
    kCircle,
    kSquare,
    kRectangle,
    kObround,
    kDrawnObround,
    kThermal,
    kTarget,
    kDiamond,
    kBlank,
    kPolygon,
    kCrosshair,
    kMacro,
    kNcTool,
    kOctagon,
    kRoundedRectangle
};

// Where the words and numbers after a line's sizes begin.
constexpr std::size_t kExtrasColumn = 46;

bool IsReportHeading() {
    std::size_t at = 0;
    for (std::string_view word : {"Code", "Size", "Size", "Traces", "(Arcs)", "Pads"}) {
        // Each search starts behind the word found before, so the words must come in this order
        // and "Size" must occur twice.
        at = gLineBuffer.find(word, at);
        if (at == std::string::npos) return false;
        at += word.size();
    }
    return true;
}

// A column past the end gives empty text, where substr on its own would throw for a short line.
std::string_view LineFrom(std::size_t column) {
    return column < gLineBuffer.size() ? std::string_view(gLineBuffer).substr(column)
                                       : std::string_view();
}

// The number after the first occurrence of letter in the line; 0 without one.
unsigned NumberAfter(char letter) {
    const std::size_t at = gLineBuffer.find(letter);
    if (at == std::string::npos) return 0;
    std::uint32_t number = 0;
    // The result is not tested: if no number follows the letter, the 0 set above stands.
    ScanText(LineFrom(at + 1), "%u", {&number});
    return number;
}

// For the lines put together as text in ConvertReportLine, whose sizes have to be scaled before
// they are formatted.
std::string Scaled(double value) { return FormatG(value * gUnitsScale); }

void ConvertReportLine() {
    // Kept because the thermal case overwrites gSizeY, while the second size of the line is still
    // needed there as the gap.
    const double y = gSizeY;
    switch (LookUpShapeWord(kReportLetters, 1)) {
        case kCircle:
        case kSquare:
        case kRectangle:
        case kObround:
        case kDrawnObround:
            // The place of the letter in the table is itself the shape code, from 0 for "C" to 4
            // for "X".
            WriteStandardApertureWithY(
                static_cast<unsigned>(FindKeyword(gShapeWord, kReportLetters, 1)));
            break;
        case kThermal: {
            // The extras are the inner size, the cuts and the angle, read in that order. A line
            // with sizes 100 and 10 and extras 80, 4 and 45 gives a thermal of 100 and 80 with a
            // gap of 10.
            SetNumberCursor(LineFrom(kExtrasColumn));
            gSizeY = ReadNextNumber();
            const unsigned cuts = ToUnsigned(ReadNextNumber());
            const unsigned angle = ToUnsigned(ReadNextNumber());
            gGapGiven = true;
            WriteThermal(y, cuts, angle);
            break;
        }
        case kTarget:
            // The second number is a whole count rather than a length, so it is cut to an integer
            // and not scaled.
            WriteApertureLine(gDCode, "6 " + Scaled(gSizeX) + ' ' + std::to_string(ToUnsigned(y)));
            break;
        case kDiamond:
            WriteStandardApertureWithY(kShapeDiamond);
            break;
        case kBlank:
            WriteStandardApertureWithY(kShapeBlank);
            break;
        case kPolygon:
            // The first size is passed on as a whole number here, not as a length.
            WritePolygonOutline(ToUnsigned(gSizeX));
            break;
        case kCrosshair:
            WriteApertureLine(gDCode,
                              "13 " + Scaled(gSizeX) + ' ' + std::to_string(NumberAfter('D')));
            break;
        case kMacro: {
            std::string name;
            ScanText(LineFrom(kExtrasColumn), "%80s", {&name});
            // Leaves before gCustomCount is raised, so a dry run uses up no custom numbers.
            if (IsDryRun()) break;
            const std::uint32_t number = gCustomCount++;
            WriteApertureLine(gDCode, "14 " + Scaled(gSizeX) + ' ' + std::to_string(number) + ' ' +
                                          name + ' ' + Scaled(gSizeX) + ' ' + Scaled(y) + ' ');
            break;
        }
        case kNcTool:
            WriteApertureLine(
                gDCode, "15 " + Scaled(gSizeX) + ' ' + std::to_string(NumberAfter('T')) + " 0");
            break;
        case kOctagon:
            WriteStandardApertureWithY(kShapeOctagon);
            break;
        case kRoundedRectangle: {
            const std::size_t at = gLineBuffer.find("radius");
            // Steps over the six letters of "radius" and one character after them. If the line
            // ends there, LineFrom gives empty text instead of failing.
            gThirdSize = at == std::string::npos ? 0.0 : TextToDouble(LineFrom(at + 7));
            ScaleAndWriteRoundedRect();
            break;
        }
        default:
            WriteSizeCustom();
            break;
    }
}

}  // namespace

void ParseReportFile() {
    // FindLine tests the current line before it reads on, so the heading may already be in the
    // buffer. The line below the heading is skipped, and the loop then reads the first aperture.
    if (!FindLine(IsReportHeading) || SkipLines(1) < 0) return;
    while (NextReportLine()) {
        // The first line without all four values ends the table, a blank line included.
        if (ScanText(gLineBuffer, "%u %s %lf %lf", {&gDCode, &gShapeWord, &gSizeX, &gSizeY}) != 4)
            return;
        gThirdSize = 0.0;
        ConvertReportLine();
    }
}

}  // namespace convert
