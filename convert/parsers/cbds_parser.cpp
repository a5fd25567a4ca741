// CBDS reports are Gerber files that carry their aperture table in G4
// comment lines, one or two apertures a line under a heading whose "APT" and
// "X" columns say where each aperture's fields stand.
#include <cmath>
#include <string>

#include "convert/conversion_state.h"
#include "convert/parser_machinery.h"
#include "convert/parsers/report_lines.h"
#include "convert/parsers/whole_report_parsers.h"
#include "convert/text_input.h"
#include "convert/text_scan.h"
#include "platform/core/text_scanner.h"

namespace convert {

namespace {

const char* const kCBDSShapes[] = {"CIR", "SQU", "REC", "EMP", "TAR", "DON", "ISO", nullptr};
enum CBDSShape { kCircle, kSquare, kRectangle, kEmpty, kTarget, kDonut, kIsolation };

// Where the fields of one aperture of a table line begin (0-based).
struct ApertureColumns {
    std::size_t first = 0;   // the "APT" of the heading
    std::size_t cursor = 0;  // where the sizes are read from
};

// Finds "APT" at or after from with an "X" after it.
bool FindColumns(const std::string& line, std::size_t from, ApertureColumns& columns) {
    const std::size_t apt = line.find("APT", from);
    if (apt == std::string::npos) return false;
    const std::size_t x = line.find('X', apt + 3);
    if (x == std::string::npos) return false;
    columns.first = apt;
    columns.cursor = x >= 5 ? x - 5 : 0;
    return true;
}

std::string_view From(const std::string& line, std::size_t column) {
    return column < line.size() ? std::string_view(line).substr(column) : std::string_view();
}

// A number written like a Gerber coordinate, in the list's number format.
double ReadCBDSNumber() {
    NumberCursor& cursor = gNumberCursor;
    if ((gCurrentSettings.formatFlags & kLeadingZerosOmitted) != 0)
        return ReadNextNumber() / std::pow(10.0, gCurrentSettings.decimalDigits);
    if (cursor.position > cursor.text.size()) cursor.position = cursor.text.size();
    cursor.position += SkipToNumber(cursor.text.substr(cursor.position));
    constexpr std::size_t kMostDigits = 48;
    std::string digits;
    while (cursor.position < cursor.text.size() && digits.size() < kMostDigits &&
           platform::IsDigit(static_cast<unsigned char>(cursor.text[cursor.position])))
        digits += cursor.text[cursor.position++];
    if (digits.empty()) return ReadNextNumber();
    // The omitted zeros stand at the end of the integer part when a number
    // is shorter than it.
    const std::size_t integerDigits = static_cast<std::size_t>(gCurrentSettings.integerDigits);
    if (digits.size() < integerDigits) digits.append(integerDigits - digits.size(), '0');
    digits.insert(integerDigits, 1, '.');
    return TextToDouble(digits);
}

void ParseCBDSAperture() {
    const std::size_t dash = gShapeWord.find('-');
    if (dash != std::string::npos) gShapeWord = gShapeWord.substr(dash + 1);
    gSizeX = ReadCBDSNumber();
    gSizeY = ReadCBDSNumber();
    switch (LookUpShapeWord(kCBDSShapes, 3)) {
        case kCircle:
            gSizeY = 0.0;
            WriteStandardApertureWithY(kShapeRound);
            break;
        case kSquare:
        case kRectangle:
            if (gSizeY == gSizeX) gSizeY = 0.0;
            WriteStandardApertureWithY(gSizeY != 0.0 ? kShapeRectangle : kShapeSquare);
            break;
        case kEmpty:
            --gRecognizedCount;
            break;
        case kTarget:
            WriteSizedTarget();
            break;
        case kDonut:
            if (gSizeY == gSizeX) gSizeY = 0.0;
            WriteStandardApertureWithY(kShapeRound);
            break;
        case kIsolation:
            WriteThermal45();
            break;
        default:
            WriteSizeCustom();
            break;
    }
}

// One aperture of a table line, from its columns.
void ReadTableAperture(const std::string& line, const ApertureColumns& columns) {
    if (ScanText(From(line, columns.first), "%*u %u %80s", {&gDCode, &gShapeWord}) != 2) return;
    if (!CheckDCode(true)) return;
    SetNumberCursor(From(line, columns.cursor));
    ParseCBDSAperture();
}

bool EndsTable(const std::string& line) {
    return HasPrefix("G4---------", line) || HasPrefix("G4APT------", line);
}

bool IsTableLine(const std::string& line) {
    return HasPrefix("G4APT", line) && line.size() > 5 &&
           platform::IsBlank(static_cast<unsigned char>(line[5]));
}

}  // namespace

void ParseCBDS() {
    ApertureColumns columns[2];
    int pairs = 0;
    do {
        if (FindColumns(gLineBuffer, 0, columns[0])) {
            pairs = 1;
            if (FindColumns(gLineBuffer, columns[0].first + 3, columns[1])) pairs = 2;
            break;
        }
    } while (NextReportLine());
    if (pairs == 0) return;
    while (NextReportLine() && !EndsTable(gLineBuffer)) {
        if (!IsTableLine(gLineBuffer)) continue;
        const std::string line = gLineBuffer;
        for (int i = 0; i < pairs; ++i) ReadTableAperture(line, columns[i]);
    }
}

}  // namespace convert
