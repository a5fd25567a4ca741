// Tango reports in two layouts: the newer one gives each pad's hole and its
// offset (a line "angle offsetX,offsetY" after the pad), the older one drill
// tools, quoted fields and "G04" comment lines. Pads with a hole are written
// as aperture macro files.
#include <string>
#include <utility>

#include "convert/conversion_state.h"
#include "convert/parser_machinery.h"
#include "convert/parsers/macro_files.h"
#include "convert/parsers/report_lines.h"
#include "convert/parsers/self_reading_parsers.h"
#include "convert/text_input.h"
#include "convert/text_scan.h"
#include "convert/units_keywords.h"

namespace convert {

namespace {

const char* const kTangoShapes[] = {"El", "Ov", "Rd", "Sq", "Ta", "Th", "RO", "Re",
                                    "Mo", "MH", "TG", "CI", "RR", "Mt", "Dr", nullptr};
enum TangoShape {
    kEllipse,
    kOval,
    kRound,
    kSquare,
    kTarget,
    kThermal,
    kRoundPad,
    kRectangle,
    kMoire,
    kMountingHole,
    kTargetGuide,
    kCircle,
    kRoundedRectangle,
    kMounting,
    kDraw
};

struct Spokes {
    bool given = false;
    unsigned count = 4;
    double gap = 0.0;
};

// A pad with a hole of gThirdSize: its macro file, or when none can be
// made an unrecognised shape named by its sizes and the hole.
void WriteHoledShape(int shape, double offsetX, double offsetY) {
    bool written = false;
    switch (shape) {
        case kRectangle:
            written = WriteRectangleWithHoleMacro(offsetX, offsetY);
            break;
        case kSquare:
            written = WriteSquareWithHoleMacro(offsetX, offsetY);
            break;
        case kEllipse:
        case kOval:
            written = WriteObroundWithHoleMacro(offsetX, offsetY);
            break;
        case kRoundedRectangle:
            written = WriteRoundedRectangleWithHoleMacro(offsetX, offsetY);
            break;
        default:
            written = WriteCircleWithHoleMacro(offsetX, offsetY);
            break;
    }
    if (written || IsDryRun()) return;
    --gRecognizedCount;
    ReportUnrecognizedShape();
    WriteSizeCustom3(gThirdSize);
}

bool TakesHoleMacro(int shape) {
    switch (shape) {
        case kTarget:
        case kTargetGuide:
        case kMoire:
        case kThermal:
        case kDraw:
            return false;
        default:
            return shape >= 0;
    }
}

void WriteTangoShape(bool withHole, double offsetX, double offsetY, const Spokes& spokes) {
    const int shape = LookUpShapeWord(kTangoShapes, 2);
    if (withHole && gThirdSize > 0.0 && TakesHoleMacro(shape)) {
        WriteHoledShape(shape, offsetX, offsetY);
        return;
    }
    switch (shape) {
        case kEllipse:
        case kOval:
            WriteStandardApertureWithY(kShapeObround);
            break;
        case kRound:
        case kRoundPad:
        case kCircle:
        case kMountingHole:
        case kMounting:
        case kDraw:
            gSizeY = 0.0;
            WriteStandardAperture(kShapeRound);
            break;
        case kSquare:
            gSizeY = 0.0;
            WriteStandardAperture(kShapeSquare);
            break;
        case kRectangle:
            WriteStandardApertureWithY(kShapeRectangle);
            break;
        case kRoundedRectangle:
            // The corner radius of the holed form's macro.
            gThirdSize = (IsMetricOutput() ? 0.01016 : 0.004) / gUnitsScale;
            ScaleAndWriteRoundedRect();
            break;
        case kTarget:
        case kTargetGuide:
        case kMoire:
            WriteSizedTarget();
            break;
        case kThermal:
            if (!spokes.given) {
                WriteThermal45();
                break;
            }
            if (gSizeY == 0.0) gSizeY = 0.8 * gSizeX;
            gGapGiven = spokes.gap > 0.0;
            WriteThermal(spokes.gap, spokes.count, 45);
            break;
        default:
            WriteSizeCustom3(gThirdSize);
            break;
    }
}

// "Dn word X Y hole" and the line after it, "angle offsetX,offsetY"; or a
// thermal "Dn word spokes Spoke/gap X Y third". True when the line after a
// pad held no offsets and is still to be converted.
bool ConvertNewLine() {
    Spokes spokes;
    gSizeX = gSizeY = gThirdSize = 0.0;
    if (ScanText(gLineBuffer, "D%u %80s %u Spoke/%lf %lf %lf %lf",
                 {&gDCode, &gShapeWord, &spokes.count, &spokes.gap, &gSizeX, &gSizeY,
                  &gThirdSize}) >= 5) {
        spokes.given = true;
        WriteTangoShape(false, 0.0, 0.0, spokes);
        return false;
    }
    gSizeX = gSizeY = gThirdSize = 0.0;
    if (ScanText(gLineBuffer, "D%u %80s %lf %lf %lf",
                 {&gDCode, &gShapeWord, &gSizeX, &gSizeY, &gThirdSize}) < 3)
        return false;
    const std::uint32_t dcode = gDCode;
    const std::string word = gShapeWord;
    const double x = gSizeX, y = gSizeY, hole = gThirdSize;
    const std::string padLine = gLineBuffer;
    const std::uint32_t padNumber = gLineNumber;
    double angle = 0.0, offsetX = 0.0, offsetY = 0.0;
    const bool more = NextReportLine();
    const bool offsets =
        more && ScanText(gLineBuffer, " %lf %lf,%lf", {&angle, &offsetX, &offsetY}) == 3;
    if (!offsets) offsetX = offsetY = 0.0;
    // The pad is converted, and its faults told, as its own line.
    std::string nextLine = more ? gLineBuffer : std::string();
    const std::uint32_t nextNumber = gLineNumber;
    gLineBuffer = padLine;
    gLineNumber = padNumber;
    gDCode = dcode;
    gShapeWord = word;
    gSizeX = x;
    gSizeY = y;
    gThirdSize = hole;
    WriteTangoShape(true, offsetX, offsetY, spokes);
    gLineBuffer = std::move(nextLine);
    gLineNumber = nextNumber;
    return more && !offsets;
}

void ConvertOldLine() {
    const Spokes none;
    std::uint32_t tool = 0;
    gSizeX = gSizeY = gThirdSize = 0.0;
    if (ScanText(gLineBuffer, " T%u %lf", {&tool, &gSizeX}) == 2) {
        ++gRecognizedCount;
        WriteNcTool(tool, '0');
        return;
    }
    if (ScanText(gLineBuffer, " \"%u\",\"%80[^\"]\",\"%lf\",\"%lf\",\"%lf\"",
                 {&gDCode, &gShapeWord, &gSizeX, &gSizeY, &gThirdSize}) >= 3 ||
        ScanText(gLineBuffer, " D%u %80s %lf %lf %lf",
                 {&gDCode, &gShapeWord, &gSizeX, &gSizeY, &gThirdSize}) >= 3) {
        WriteTangoShape(false, 0.0, 0.0, none);
        return;
    }
    std::string unit;
    double extra = 0.0;
    if (ScanText(gLineBuffer, "G04 D%u %80s %*c%lf%80s %*c%lf%*s %*c%lf%*s %lf",
                 {&gDCode, &gShapeWord, &gSizeX, &unit, &gSizeY, &gThirdSize, &extra}) >= 3) {
        UnitsWordToScale(unit);
        WriteTangoShape(false, 0.0, 0.0, none);
    }
}

}  // namespace

void ParseTango() {
    bool newLayout = false;
    do {
        if (LineHolds("Angle") && LineHolds("Hole-Offset")) newLayout = true;
    } while (!newLayout && NextReportLine());
    RewindInput(gInputFile);
    if (!newLayout) {
        while (NextReportLine()) ConvertOldLine();
        return;
    }
    bool pending = false;
    while (pending || NextReportLine()) pending = ConvertNewLine();
}

}  // namespace convert
