// Ap Source 17 reports: "Dn XH YV shape" lines that may define a D code more
// than once; only its first definition is written. A ruler line gives the
// units and their ratio.
#include <string>
#include <vector>

#include "convert/parser_machinery.h"
#include "convert/parsers/dcode_record.h"
#include "convert/parsers/report_lines.h"
#include "convert/parsers/whole_report_parsers.h"
#include "convert/text_input.h"
#include "convert/text_scan.h"
#include "convert/units_keywords.h"

namespace convert {

namespace {

const char* const kSource17Shapes[] = {"Roun", "Squa", "Rect", nullptr};

void ConvertSource17Line(std::vector<DCodeRecord>& records) {
    double from = 0.0;
    double to = 0.0;
    std::string word;
    if (ScanText(gLineBuffer, "<<<<<<<< APERTURES %lf = %lf %80s >>>>>>>>>>>>>>>>",
                 {&from, &to, &word}) == 3) {
        UnitsWordToScale(word);
        if (from != 0.0) gUnitsScale *= to / from;
        return;
    }
    if (ScanText(gLineBuffer, "D%u %lfH %lfV %80s", {&gDCode, &gSizeX, &gSizeY, &gShapeWord}) != 4)
        return;
    if (!CheckDCode(false) || gDCode < 10) return;
    const int index = LookUpShapeWord(kSource17Shapes, 4);
    if (!records[gDCode - 10].Record(index)) {
        // Written before: its count is taken back.
        if (index < 0)
            --gUnrecognizedCount;
        else
            --gRecognizedCount;
        return;
    }
    if (index < 0)
        WriteSizeCustom();
    else
        WriteStandardAperture(static_cast<unsigned>(index));
}

}  // namespace

void ParseApSource17() {
    std::vector<DCodeRecord> records(kDCodeRecords);
    do {
        ConvertSource17Line(records);
    } while (NextReportLine());
}

}  // namespace convert
