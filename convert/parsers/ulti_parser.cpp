// Ulti reports: a drill table under "Tool Diam Holes" and a D-code table
// under "D-code <units>", each ending at its first line of another form.
#include <string>

#include "convert/parser_machinery.h"
#include "convert/parsers/report_lines.h"
#include "convert/parsers/whole_report_parsers.h"
#include "convert/text_input.h"
#include "convert/text_scan.h"
#include "convert/units_keywords.h"

namespace convert {

namespace {

// The drill rows after the heading; the line that ends them is left current.
bool ConvertToolRows() {
    while (NextReportLine()) {
        std::uint32_t tool = 0;
        std::string units;
        if (ScanText(gLineBuffer, " %u %lf%80s", {&tool, &gSizeX, &units}) != 3) return true;
        UnitsWordToScale(units);
        ++gRecognizedCount;
        WriteNcTool(tool, '0');
    }
    return false;
}

bool ConvertDCodeRows() {
    while (NextReportLine()) {
        double used = 0.0;
        if (ScanText(gLineBuffer, " D%u %lf ( %lf )", {&gDCode, &gSizeX, &used}) != 3) return true;
        if (used == 0.0) continue;
        ++gRecognizedCount;
        gSizeY = 0.0;
        WriteStandardAperture(kShapeRound);
    }
    return false;
}

}  // namespace

void ParseUlti() {
    bool more = true;
    while (more) {
        std::string units;
        if (LineHolds("Tool") && LineHolds("Diam") && LineHolds("Holes")) {
            if (!ConvertToolRows()) return;
            continue;
        }
        if (ScanText(gLineBuffer, "D-code %80s", {&units}) == 1) {
            UnitsWordToScale(units);
            if (SkipLines(2) < 0 || !ConvertDCodeRows()) return;
            continue;
        }
        more = NextReportLine();
    }
}

}  // namespace convert
