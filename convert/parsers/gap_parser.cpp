// GAP reports in three layouts, told by the first line's first character:
// "!" tables with inch and metric columns, a wheel of numbered positions, or
// " D-n word X x Y" lines.
#include <string>

#include "convert/parser_machinery.h"
#include "convert/parsers/report_lines.h"
#include "convert/parsers/self_reading_parsers.h"
#include "convert/text_input.h"
#include "convert/text_scan.h"
#include "convert/units_keywords.h"
#include "platform/core/text_scanner.h"

namespace convert {

namespace {

// Reads a whole GAP report, starting from the line already in gLineBuffer, and writes an aperture
// for each row it can use. ParseGAP chooses the layout once, from the first character, and keeps
// to it until the input ends. The three row readers fill gDCode and the sizes and reduce their
// shape word or number to a GapShape, so WriteGapShape can serve them all.
const char* const kTableWords[] = {"ROUND", "SQUAR", "RECTA", "OBLON", "THERM",
                                   "TARGE", "OCTAG", "DONUT", nullptr};
// The order must stay that of kTableWords, since positions in both tables are read as GapShape.
// The spellings differ, as in OCTAG and Octog.
const char* const kLineWords[] = {"Round", "Squar", "Recta", "Oblon", "Therm",
                                  "Targe", "Octog", "Donut", nullptr};
enum GapShape { kRound, kSquare, kRectangle, kOblong, kThermal, kTarget, kOctagon, kDonut };

// The caller sets gDCode and the sizes first. A shape outside the listed cases, such as a word not
// found, ends as a custom aperture.
void WriteGapShape(int shape, int rotation) {
    switch (shape) {
        case kRound:
        case kSquare:
        case kDonut:
            ClearSizeYWhenEqual();
            WriteStandardApertureWithY(shape == kSquare ? kShapeSquare : kShapeRound);
            break;
        case kRectangle:
        case kOblong:
            // The turn must come before the write, because the standard write call takes no angle.
            ApplyQuarterTurn(rotation);
            WriteStandardApertureWithY(shape == kRectangle ? kShapeRectangle : kShapeObround);
            break;
        case kThermal:
            WriteThermal45();
            break;
        case kTarget:
            WriteSizedTarget();
            break;
        case kOctagon:
            gSizeY = 0.0;
            WriteStandardAperture(kShapeOctagon);
            break;
        default:
            // A negative rotation becomes 0 before the cast, as -90 would otherwise wrap to
            // 4294967206.
            WriteRotatedCustom(static_cast<unsigned>(rotation < 0 ? 0 : rotation));
            break;
    }
}

// "Dn word Xinch Xmetric Yinch Ymetric rotation": the pair of the output's units.
void ConvertTableLine() {
    double xInch = 0.0, xMetric = 0.0, yInch = 0.0, yMetric = 0.0;
    int rotation = 0;
    const bool metric = IsMetricOutput();
    // The CUSTOM form has an extra name before the sizes, so it is tried first; the general form
    // would take CUSTOM itself as the shape word and then stop at the name.
    const int custom =
        ScanText(gLineBuffer, "D%u CUSTOM %80s %lf %lf %lf %lf %d",
                 {&gDCode, &gShapeWord, &xInch, &xMetric, &yInch, &yMetric, &rotation});
    if (custom >= 5) {
        gSizeX = metric ? xMetric : xInch;
        gSizeY = custom >= 6 ? (metric ? yMetric : yInch) : 0.0;
        ReportUnrecognizedShape();
        WriteRotatedCustom(static_cast<unsigned>(rotation < 0 ? 0 : rotation));
        return;
    }
    rotation = 0;
    if (ScanText(gLineBuffer, "D%u %80s %lf %lf %lf %lf %d",
                 {&gDCode, &gShapeWord, &xInch, &xMetric, &yInch, &yMetric, &rotation}) < 4)
        return;
    // Each size stands in the row twice: with 0.060 and 1.524, metric output takes 1.524.
    gSizeX = metric ? xMetric : xInch;
    gSizeY = metric ? yMetric : yInch;
    WriteGapShape(LookUpShapeWord(kTableWords, 5), rotation);
}

void ConvertWheelPosition(std::uint32_t position) {
    std::uint32_t code = 0;
    gSizeX = gSizeY = 0.0;
    if (ScanText(gLineBuffer, "%u %lf %lf", {&code, &gSizeX, &gSizeY}) < 1) return;
    // The D code comes from the row's place in the wheel; the number at the start of the row is
    // the shape.
    gDCode = WheelPositionToDCode(position);
    gShapeWord.clear();
    // Indexed by shape number: -1 marks a position that writes nothing, -2 a number reported as
    // unrecognized. Number 4 is a target, 1 and 7 are both round, and 9 or more is treated like 6.
    const int shapes[] = {-1, kRound, kSquare, kRectangle, kTarget, kThermal, -2, kRound, kOctagon};
    const int shape = code < 9 ? shapes[code] : -2;
    if (shape == -1) return;
    if (shape == -2) {
        gShapeWord = std::to_string(code);
        ReportUnrecognizedSizeCustom();
        return;
    }
    ++gRecognizedCount;
    WriteGapShape(shape, 0);
}

}  // namespace

void ParseGAP() {
    const char first = gLineBuffer.empty() ? '\0' : gLineBuffer[0];
    if (first == '!') {
        while (NextReportLine()) ConvertTableLine();
        return;
    }
    if (platform::IsDigit(static_cast<unsigned char>(first))) {
        std::uint32_t positions = 0;
        ScanText(gLineBuffer, "%u", {&positions});
        // The count is tested before NextReportLine, so no line past the last position is consumed
        // here.
        for (std::uint32_t position = 1; position <= positions && NextReportLine(); ++position)
            ConvertWheelPosition(position);
        SkipRestOfInput();
        return;
    }
    do {
        // In a do loop, continue goes to the condition, so a line that does not match still moves
        // on to the next one.
        if (ScanText(gLineBuffer, " D-%u %80s %lf x %lf",
                     {&gDCode, &gShapeWord, &gSizeX, &gSizeY}) < 3)
            continue;
        WriteGapShape(LookUpShapeWord(kLineWords, 5), 0);
    } while (NextReportLine());
}

}  // namespace convert
