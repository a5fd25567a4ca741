// EE Designer reports: a size and up to three D codes a line (a round, a
// second round and a square of that size), in one of three layouts.
#include <array>

#include "convert/parser_errors.h"
#include "convert/parser_machinery.h"
#include "convert/parsers/report_lines.h"
#include "convert/parsers/self_reading_parsers.h"
#include "convert/text_input.h"
#include "convert/text_scan.h"
#include "convert/units_keywords.h"

namespace convert {

namespace {

struct Layout {
    const char* format;
    int codes;  // D codes of a full line
};
const Layout kLayouts[] = {{"%lf D%u D%u", 2}, {"%lf %u %u %u", 3}, {"%lf,%u,%u,%u", 3}};

// The size and D codes of the line in a layout; the number of D codes read.
int ScanLayout(const char* layout, double& size, std::array<std::uint32_t, 3>& codes) {
    codes = {0, 0, 0};
    const int fields = ScanText(gLineBuffer, layout, {&size, &codes[0], &codes[1], &codes[2]});
    return fields < 2 ? 0 : fields - 1;
}

void WriteCodeOf(std::uint32_t code, unsigned shape) {
    gDCode = code;
    if (!CheckDCode(true)) return;
    ++gRecognizedCount;
    WriteUnscaledStandardAperture(shape);
}

}  // namespace

void ParseEEDesigner() {
    const char* layout = nullptr;
    double size = 0.0;
    std::array<std::uint32_t, 3> codes{};
    do {
        for (const Layout& candidate : kLayouts)
            if (ScanLayout(candidate.format, size, codes) == candidate.codes) {
                layout = candidate.format;
                break;
            }
    } while (layout == nullptr && NextReportLine());
    if (layout == nullptr) ReportParserError(kErrorNoApertureInfo, {gInputPath});
    do {
        const int count = ScanLayout(layout, size, codes);
        if (count < 1) continue;
        gSizeX = size * gUnitsScale;
        gSizeY = 0.0;
        WriteCodeOf(codes[0], kShapeRound);
        if (count == 3 && codes[1] != codes[0] && codes[1] != 0) WriteCodeOf(codes[1], kShapeRound);
        const std::uint32_t last = codes[static_cast<std::size_t>(count - 1)];
        if (count > 1 && last != 0) WriteCodeOf(last, kShapeSquare);
    } while (NextReportLine());
}

}  // namespace convert
