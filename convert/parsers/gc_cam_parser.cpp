// GC CAM reports, in English or German: under the table heading each row
// has its position columns, then the D code, the shape word and the sizes
// with their unit word; thermals and special shapes have rows of their own.
#include <string>

#include "convert/parser_machinery.h"
#include "convert/parsers/report_lines.h"
#include "convert/parsers/self_reading_parsers.h"
#include "convert/text_input.h"
#include "convert/text_scan.h"
#include "convert/units_keywords.h"

namespace convert {

namespace {

// The German thermal word holds an a-umlaut of code page 437.
const char* const kGCCAMShapes[] = {"ROUN",  "SQUA", "RECT",       "OBLO",      "DRAW",
                                    "Linie", "Rund", "Achteck",    "Quadrat",   "Rechteck",
                                    "Oval",  "Ring", "W\x84rmef.", "Passmarke", nullptr};
enum GCCAMShape {
    kRound,
    kSquare,
    kRectangle,
    kOblong,
    kDraw,
    kLine,
    kRund,
    kOctagon,
    kQuadrat,
    kRechteck,
    kOval,
    kRing,
    kThermal,
    kTarget
};

// The row formats of one table heading: with or without the "Trns" column.
struct RowFormats {
    const char* aperture;
    const char* thermal;
    const char* special;
};
const RowFormats kWithTransform = {
    " %*u %*s %*u %*u D%u %80s %lf %80s x %lf",
    " %*u %*s %*u %*u D%u Cstm Thrm =TH,%u,%lf,%lf,%lf,%u",
    " %*u %*s %*u %*u D%u Sonderbl. %80s",
};
const RowFormats kWithoutTransform = {
    " %*u %*s %*u D%u %80s %lf %80s x %lf",
    " %*u %*s %*u D%u Cstm Thrm =TH,%u,%lf,%lf,%lf,%u",
    " %*u %*s %*u D%u Sonderbl. %80s",
};

const RowFormats* HeadingFormats() {
    if (LineHolds("Pos Drl Trns R90 Code   Type      Dimensions") ||
        LineHolds("Pos Bhr Trns R90 D-Code Form      Abmessungen"))
        return &kWithTransform;
    if (LineHolds("Pos Drl R90 Code   Type      Dimensions")) return &kWithoutTransform;
    return nullptr;
}

void WriteGCCAMShape(int shape) {
    // Rounds and squares repeat their size in the second column.
    if (shape == kRound || shape == kSquare || shape == kRund || shape == kQuadrat ||
        shape == kDraw || shape == kLine)
        ClearSizeYWhenEqual();
    switch (shape) {
        case kRound:
        case kSquare:
        case kRectangle:
        case kOblong:
            WriteStandardApertureWithY(static_cast<unsigned>(shape));
            break;
        case kDraw:
        case kLine:
        case kRund:
        case kRing:
            WriteStandardApertureWithY(kShapeRound);
            break;
        case kOctagon:
            WriteStandardApertureWithY(kShapeOctagon);
            break;
        case kQuadrat:
            WriteStandardApertureWithY(kShapeSquare);
            break;
        case kRechteck:
            WriteStandardApertureWithY(kShapeRectangle);
            break;
        case kOval:
            WriteStandardApertureWithY(kShapeObround);
            break;
        case kThermal:
            WriteThermal45();
            break;
        case kTarget:
            WriteSizedTarget();
            break;
        default:
            WriteSizeCustom();
            break;
    }
}

void ConvertRow(const RowFormats& formats) {
    std::uint32_t cuts = 0;
    std::uint32_t angle = 0;
    double gap = 0.0;
    gSizeX = gSizeY = 0.0;
    if (ScanText(gLineBuffer, formats.thermal, {&gDCode, &cuts, &gSizeX, &gSizeY, &gap, &angle}) ==
        6) {
        ++gRecognizedCount;
        gGapGiven = true;
        WriteThermal(gap, cuts, angle);
        return;
    }
    if (ScanText(gLineBuffer, formats.special, {&gDCode, &gShapeWord}) == 2) {
        ReportUnrecognizedNamed(gShapeWord);
        return;
    }
    std::string units;
    if (ScanText(gLineBuffer, formats.aperture, {&gDCode, &gShapeWord, &gSizeX, &units, &gSizeY}) <
        3)
        return;
    if (!units.empty()) UnitsWordToScale(units);
    WriteGCCAMShape(LookUpShapeWord(kGCCAMShapes, 4));
}

}  // namespace

void ParseGCCAM() {
    const RowFormats* formats = nullptr;
    do {
        const RowFormats* heading = HeadingFormats();
        if (heading != nullptr)
            formats = heading;
        else if (formats != nullptr)
            ConvertRow(*formats);
    } while (NextReportLine());
}

}  // namespace convert
