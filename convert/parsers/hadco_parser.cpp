// Hadco reports: a summarized aperture listing whose shape column is found
// by its heading; each row starts with its D code.
#include <string>

#include "convert/parser_machinery.h"
#include "convert/parsers/report_lines.h"
#include "convert/parsers/whole_report_parsers.h"
#include "convert/text_input.h"
#include "convert/text_scan.h"
#include "platform/core/text_scanner.h"

namespace convert {

namespace {

// Converts the aperture listing of a Hadco report. ParseHadco finds the title line, then the
// heading, and keeps the column of SHAPE, from which ConvertHadcoRow reads the shape and sizes of
// every row. If the title or heading is not found, nothing is written.
const char* const kHadcoShapes[] = {"ci", "rc", nullptr};
enum HadcoShape { kCircle, kRectangle };

void ConvertHadcoRow(std::size_t shapeColumn) {
    const std::string line = gLineBuffer;
    std::uint32_t code = 0;
    // A row with D code 0 is dropped.
    if (ScanText(line, "%u", {&code}) != 1 || code == 0) return;
    gDCode = code;
    const std::string_view shapeText =
        shapeColumn < line.size() ? std::string_view(line).substr(shapeColumn) : std::string_view();
    // A row too short to reach the shape column clears the word, so the previous row's shape is
    // not used again.
    if (ScanText(shapeText, "%80s", {&gShapeWord}) != 1) gShapeWord.clear();
    // Numbers are taken from the shape column on, which keeps the D code out of the sizes:
    // "rc60x30" gives 60, then 30.
    SetNumberCursor(shapeText);
    gSizeX = ReadNextNumber();
    gSizeY = 0.0;
    switch (LookUpShapeWord(kHadcoShapes, 2)) {
        case kCircle:
            WriteStandardAperture(kShapeRound);
            break;
        case kRectangle:
            gSizeY = ReadNextNumber();
            WriteStandardAperture(kShapeRectangle);
            break;
        default:
            WriteSizeCustom();
            break;
    }
}

}  // namespace

void ParseHadco() {
    if (!FindLine([] {
            return HasPrefix(".asp Summarized and combined aperture listing for", gLineBuffer);
        }))
        return;
    if (!FindLine([] { return LineHolds("SHAPE"); })) return;
    // The column must be taken now, while the heading is still in gLineBuffer.
    const std::size_t shapeColumn = gLineBuffer.find("SHAPE");
    if (SkipLines(2) < 0) return;
    while (NextReportLine())
        if (!gLineBuffer.empty() && platform::IsDigit(static_cast<unsigned char>(gLineBuffer[0])))
            ConvertHadcoRow(shapeColumn);
}

}  // namespace convert
