// PADS reports: under an aperture heading ("POSITION" or "DCode") one
// aperture a line, sizes given once or as inch and metric pairs; under a
// "TOOL" heading the drill tools.
#include <algorithm>
#include <string>
#include <vector>

#include "convert/parser_errors.h"
#include "convert/parser_machinery.h"
#include "convert/parsers/report_lines.h"
#include "convert/parsers/self_reading_parsers.h"
#include "convert/text_input.h"
#include "convert/text_scan.h"
#include "convert/units_keywords.h"
#include "platform/core/text_scanner.h"

namespace convert {

namespace {

// The position of a word here is the value ConvertAperture compares with PadsShape, so both lists
// must keep the same order and the null entry must stay last.
const char* const kPadsShapes[] = {"RND", "SQR", "REC", "OVA", "SQU", "THE",
                                   "MOR", "LIN", "ROU", "ANN", "ODD", nullptr};
enum PadsShape { kRnd, kSqr, kRec, kOva, kSqu, kThe, kMor, kLin, kRou, kAnn, kOdd };

enum class Table { None, Apertures, Tools };

// Leading blanks and letter case do not matter. None means the line is no heading, so ParsePads
// keeps the table it is in.
Table HeadingTable() {
    const std::string_view text = std::string_view(gLineBuffer).substr(SkipBlanks(gLineBuffer));
    if (platform::StartsWithNoCase(text, "POSITION") || platform::StartsWithNoCase(text, "DCode"))
        return Table::Apertures;
    if (platform::StartsWithNoCase(text, "TOOL")) return Table::Tools;
    return Table::None;
}

std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < text.size()) {
        at += SkipBlanks(text.substr(at));
        std::size_t end = at;
        while (end < text.size() && !platform::IsBlank(static_cast<unsigned char>(text[end])))
            ++end;
        // Blanks at the end of the text leave nothing between at and end; without this test they
        // would add an empty word.
        if (end > at) words.emplace_back(text.substr(at, end - at));
        at = end;
    }
    return words;
}

// A thermal: inner size, gap and cuts follow the word when the report gives
// a second size; a gap written without a point is in report units.
void WritePadsThermal(const std::string& rest) {
    // With size 60 and no second size the inner size becomes 48, the gap 6 and the cuts 4. With a
    // second size, "48 6 4" after the word gives the same three values from the report.
    double gap = 0.1 * gSizeX;
    unsigned cuts = 4;
    gGapGiven = false;
    if (gSizeY != 0.0) {
        const std::vector<std::string> words = Words(rest);
        if (!words.empty()) gSizeY = TextToDouble(words[0]);
        if (words.size() > 1) {
            gap = TextToDouble(words[1]);
            gGapGiven = true;
            // A gap with a point is taken as already scaled, so the scale is divided out again:
            // 0.006 at a scale of 0.001 becomes 6 report units. The zero test keeps the division
            // defined.
            if (words[1].find('.') != std::string::npos && gUnitsScale != 0.0) gap /= gUnitsScale;
        }
        if (words.size() > 2) cuts = ToUnsigned(TextToDouble(words[2]));
    } else {
        gSizeY = 0.8 * gSizeX;
    }
    WriteThermal(gap, cuts, 45);
}

void ConvertAperture(std::string_view line) {
    std::string rest;
    // The one-size form below sets no Y, so a value left from the previous row would otherwise be
    // used.
    gSizeY = 0.0;
    // Two slashes or more mark a row of inch and metric pairs.
    const bool pairs = std::count(line.begin(), line.end(), '/') >= 2;
    if (pairs) {
        double xInch = 0.0, xMetric = 0.0, yInch = 0.0, yMetric = 0.0;
        const bool metric = IsMetricOutput();
        // "10 0.06in/ 1.524mm 0.04in/ 1.016mm REC" fills all six fields, as each skipped word
        // swallows the unit glued to its number. Metric output then takes 1.524 by 1.016, inch
        // output 0.06 by 0.04.
        if (ScanText(line, "%u %lf%*s %lf%*s %lf%*s %lf%*s %80s",
                     {&gDCode, &xInch, &xMetric, &yInch, &yMetric, &gShapeWord}) == 6) {
            gSizeX = metric ? xMetric : xInch;
            gSizeY = metric ? yMetric : yInch;
        } else if (ScanText(line, "%u %lf%*s %lf%*s %*lf %80s",
                            {&gDCode, &xInch, &xMetric, &gShapeWord}) == 4) {
            gSizeX = metric ? xMetric : xInch;
        } else {
            return;
        }
        // The value picked is already in the unit of the output, so it must not be scaled again.
        gUnitsScale = 1.0;
    } else if (ScanText(line, "%u %lf %lf %40s %100[^\n]",
                        {&gDCode, &gSizeX, &gSizeY, &gShapeWord, &rest}) < 4) {
        // Four fields are enough because the text after the shape word is optional;
        // WritePadsThermal is its one user.
        return;
    }
    switch (LookUpShapeWord(kPadsShapes, 3)) {
        case kRnd:
        case kLin:
        case kRou:
        case kAnn:
            WriteStandardAperture(kShapeRound);
            break;
        case kSqr:
        case kSqu:
            WriteStandardAperture(kShapeSquare);
            break;
        case kRec:
            WriteStandardAperture(kShapeRectangle);
            break;
        case kOva:
            WriteStandardAperture(kShapeObround);
            break;
        case kThe:
            WritePadsThermal(rest);
            break;
        case kMor:
            WriteTargetDefault();
            break;
        case kOdd:
            TakeBackAsUnrecognized();
            break;
        default:
            // A word that is not in the table still has its sizes written, as a custom aperture.
            WriteSizeCustom();
            break;
    }
}

void ConvertTool(std::string_view line) {
    std::uint32_t tool = 0;
    const int fields = ScanText(line, "%u %lf", {&tool, &gSizeX});
    // A tool number without a size is reported as a syntax error, while a line that does not start
    // with a number is passed over in silence.
    if (fields == 1) {
        ReportParserError(kErrorSyntax, {gLineNumber, gLineBuffer, gInputPath});
        return;
    }
    if (fields != 2) return;
    ++gRecognizedCount;
    WriteNcTool(tool, '0');
}

}  // namespace

void ParsePads() {
    Table table = Table::None;
    do {
        const Table heading = HeadingTable();
        if (heading != Table::None) {
            table = heading;
            // In a do-while loop this still goes on to NextReportLine, so the heading itself is
            // not converted as a row.
            continue;
        }
        // Rows above the first heading belong to no known table and are skipped.
        if (table == Table::None) continue;
        std::string_view line = gLineBuffer;
        // One leading character is dropped so that the number comes first: "D10 60 0 RND" is
        // scanned as "10 60 0 RND".
        if (!line.empty() && !platform::IsDigit(static_cast<unsigned char>(line[0])))
            line.remove_prefix(1);
        if (table == Table::Apertures)
            ConvertAperture(line);
        else
            ConvertTool(line);
    } while (NextReportLine());
}

}  // namespace convert
