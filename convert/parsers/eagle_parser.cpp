// Eagle aperture reports: " Dn word size [size]", each size in inches or
// millimetres by its ending (or as it stands), turned into output units here.
#include <string>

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

// The order must match EagleShape, whose enumerators are compared with the index found here.
const char* const kEagleShapes[] = {"ro", "sq", "re", "or", "oc", "th", "dr", "an", "ov", nullptr};
enum EagleShape {
    kRound,
    kSquare,
    kRectangle,
    kOblongRectangle,
    kOctagon,
    kThermal,
    kDraw,
    kAnnulus,
    kOval
};

// The length is tested first because the subtraction would wrap around for a text shorter than the
// ending.
bool EndsWith(const std::string& text, const char* ending) {
    const std::string_view end(ending);
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A bare number has no unit, which is how a use count is told from a size.
bool HasUnit(const std::string& text) {
    return EndsWith(text, "in") || EndsWith(text, "inch") || EndsWith(text, "mm");
}

// A size text in output units.
double OutputSize(const std::string& text) {
    // Metric output is in centimetres: "0.1in" becomes 0.254 and "10mm" becomes 1. For inch output
    // "10mm" becomes 0.3937. A number without a unit is returned as it stands.
    const double value = TextToDouble(text);
    const bool metric = IsMetricOutput();
    if (EndsWith(text, "in") || EndsWith(text, "inch")) return metric ? value * 2.54 : value;
    if (EndsWith(text, "mm")) return metric ? value * 0.1 : value * 0.03937;
    return value;
}

// The second size text: the first word after the leading blanks and "x"
// (a use count may follow it).
std::string SecondSizeText(std::string text) {
    // The rest "x 0.05in 12" yields "0.05in". If nothing but blanks and "x" is there, the result
    // is empty, which the caller treats as no second size.
    TrimShapeWord(text);
    std::size_t start = 0;
    while (start < text.size() && (text[start] == ' ' || text[start] == '\t' || text[start] == 'x'))
        ++start;
    const std::size_t end = text.find_first_of(" \t", start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

void ConvertEagleLine() {
    std::string first;
    std::string rest;
    const int fields =
        ScanText(gLineBuffer, " D%u %80s %80s %80[^\n]s", {&gDCode, &gShapeWord, &first, &rest});
    if (fields < 3) return;
    std::string second = fields == 4 ? SecondSizeText(rest) : std::string();
    // A second text without a unit is the report's use count, never a size
    // to prefer.
    if (IsMetricOutput() && HasUnit(second)) std::swap(first, second);
    // The sizes are in output units from here on, so the shapes below go to the unscaled writers;
    // scaling them again would convert twice.
    gSizeX = OutputSize(first);
    gSizeY = second.empty() ? 0.0 : OutputSize(second);
    // The shape is found here first so that a line lacking a required second size is reported as a
    // syntax error and left before LookUpShapeWord runs. An unknown word needs no second size and
    // goes on to the custom branch.
    const int shape = FindKeyword(gShapeWord, kEagleShapes, 2);
    const bool needsSecond = shape == kRectangle || shape == kOblongRectangle || shape == kOval ||
                             shape == kThermal || shape == kAnnulus;
    if (needsSecond && second.empty()) {
        ReportParserError(kErrorSyntax, {gLineNumber, gLineBuffer, gInputPath});
        return;
    }
    // Unknown shapes are written only when gMapUnrecognized is set, under a name built from the
    // size texts as read, such as "xx-0.06inX0.03in".
    if (LookUpShapeWord(kEagleShapes, 2) < 0) {
        if (gMapUnrecognized)
            WriteCustomAperture(second.empty() ? gShapeWord + '-' + first
                                               : gShapeWord + '-' + first + 'X' + second);
        return;
    }
    switch (shape) {
        case kRound:
        case kDraw:
            // The second text may be a use count: in "ro 0.05in 12" the 12 lands in gSizeY and
            // must not become an inner size.
            gSizeY = 0.0;
            WriteUnscaledStandardAperture(kShapeRound);
            break;
        case kSquare:
            gSizeY = 0.0;
            WriteUnscaledStandardAperture(kShapeSquare);
            break;
        case kRectangle:
        case kOblongRectangle:
            WriteUnscaledStandardAperture(kShapeRectangle);
            break;
        case kOctagon:
            WriteUnscaledStandardAperture(kShapeOctagon);
            break;
        case kThermal:
            // The report gives no gap, so a tenth of the X size is used: 0.08 gives 0.008.
            gGapGiven = false;
            WriteUnscaledThermal4(0.1 * gSizeX, 45);
            break;
        case kAnnulus:
            // Unlike the round case, the annulus keeps gSizeY, its required second size.
            WriteUnscaledStandardAperture(kShapeRound);
            break;
        case kOval:
            WriteUnscaledStandardAperture(kShapeObround);
            break;
    }
}

}  // namespace

// The line already in gLineBuffer is converted before the next one is read, so the first line is
// not lost.
void ParseEagle() {
    do {
        ConvertEagleLine();
    } while (NextReportLine());
}

}  // namespace convert
