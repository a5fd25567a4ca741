// Plan Master reports: "define Dn s=shape" and items "key=number[unit]" that
// give the sizes, each unit letter holding for the items after it.
#include <string>

#include "convert/parser_errors.h"
#include "convert/parser_machinery.h"
#include "convert/parsers/report_lines.h"
#include "convert/parsers/self_reading_parsers.h"
#include "convert/text_input.h"
#include "convert/text_scan.h"
#include "convert/units_keywords.h"
#include "platform/core/numbers.h"
#include "platform/core/text_scanner.h"

namespace convert {

namespace {

// Sizes come out in centimetres for metric output and in inches otherwise. "2i" gives 5.08 or 2,
// and "10m" gives 1 or about 0.3937.
double InchScale() { return IsMetricOutput() ? 2.54 : 1.0; }
double MillimetreScale() { return IsMetricOutput() ? 0.1 : 0.03937007874; }

// Reads the items into the sizes (already in output units); false, after a
// syntax error, for an item without "=".
bool ReadItems(std::string_view items) {
    // Holds for items before the first unit letter. Being local, it starts afresh with each line,
    // so a unit never carries over to the next define. With metric output "d=10m,h=20" gives 1 and
    // 2, the second item keeping the millimetre scale.
    double scale = gUnitsScale;
    std::size_t at = 0;
    while (at < items.size()) {
        while (at < items.size() &&
               (platform::IsBlank(static_cast<unsigned char>(items[at])) || items[at] == ','))
            ++at;
        if (at >= items.size()) break;
        const char key =
            static_cast<char>(platform::ToLower(static_cast<unsigned char>(items[at])));
        // Also makes sure that two characters are left, so the step past "=" cannot leave the text
        // and make substr throw.
        if (at + 1 >= items.size() || items[at + 1] != '=') {
            ReportParserError(kErrorSyntax, {gLineNumber, gLineBuffer, gInputPath});
            return false;
        }
        at += 2;
        double value = 0.0;
        at += platform::ParseDoublePrefix(items.substr(at), value);
        if (at < items.size() && (items[at] == 'i' || items[at] == 'm')) {
            scale = items[at] == 'i' ? InchScale() : MillimetreScale();
            ++at;
        }
        // Only the first letter of a unit counts. The rest of the item, such as the second "m" of
        // "mm", is dropped up to the next blank or comma.
        while (at < items.size() && !platform::IsBlank(static_cast<unsigned char>(items[at])) &&
               items[at] != ',')
            ++at;
        switch (key) {
            case 'd':
            case 'w':
                gSizeX = value * scale;
                break;
            case 'g':
            case 'h':
                gSizeY = value * scale;
                break;
            case 'c':
            case 'i':
                gThirdSize = value * scale;
                break;
            // An unknown key stores no size, yet its unit letter has already changed the scale for
            // the items after it.
            default:
                break;
        }
    }
    return true;
}

// Needs the sizes in output units, as ReadItems leaves them, and so calls the unscaled writers.
// The line is counted as recognized beforehand; a code without a case takes that back.
void WriteByCode(std::uint32_t code) {
    ++gRecognizedCount;
    switch (code) {
        case 1:
        case 2:
            gSizeY = gThirdSize;
            WriteUnscaledStandardApertureWithY(kShapeRound);
            break;
        case 3:
        case 4:
        case 5:
            gSizeY = gThirdSize;
            WriteUnscaledStandardApertureWithY(kShapeSquare);
            break;
        case 6: {
            // The "g" item was stored in gSizeY, so the gap must be saved before the "c" or "i"
            // size takes its place.
            const double gap = gSizeY;
            gSizeY = gThirdSize;
            gGapGiven = true;
            WriteUnscaledThermal4(gap, 45);
            break;
        }
        case 7:
            WriteUnscaledStandardAperture(kShapeDiamond);
            break;
        case 8:
            WriteUnscaledStandardAperture(kShapeRectangle);
            break;
        case 9:
            WriteUnscaledStandardAperture(kShapeObround);
            break;
        case 11:
            WriteUnscaledStandardAperture(kShapeOctagon);
            break;
        case 13:
            WriteRoundedRect();
            break;
        default:
            --gRecognizedCount;
            gShapeWord = std::to_string(code);
            ReportUnrecognizedSizeCustom();
            break;
    }
}

}  // namespace

void ParsePlanMaster() {
    do {
        std::uint32_t code = 0;
        std::string items;
        // The items may be missing, but the aperture number and shape code may not. Here
        // "continue" jumps to the loop condition, so a line of another kind is passed over and the
        // next one is read.
        if (ScanText(gLineBuffer, "define %u s=%u %80[^\n]", {&gDCode, &code, &items}) < 2)
            continue;
        // Without this a size left out of the items would keep its value from the define before.
        gSizeX = gSizeY = gThirdSize = 0.0;
        gShapeWord.clear();
        if (ReadItems(items)) WriteByCode(code);
    } while (NextReportLine());
}

}  // namespace convert
