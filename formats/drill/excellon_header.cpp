// The Excellon header (after M48, and lines with header keywords ahead of it).
#include <string>
#include <string_view>
#include <vector>

#include "formats/drill/drill_frame.h"
#include "formats/drill/excellon.h"
#include "platform/core/text_scanner.h"

namespace formats {

bool gExcellonDigitsDeclared = false;

namespace {

using platform::IsDigit;
using platform::IsLetter;
using platform::ToUpper;
using platform::UpperCase;

// The comma-separated fields of the line, each without the blanks around it.
using Fields = std::vector<std::string_view>;

// A digits field such as "000.000" or "00.0000": the zeros before and after the point.
bool ReadDigitsField(std::string_view field, NumberFormat& f) {
    const std::size_t point = field.find('.');
    if (point == std::string_view::npos ||
        field.find_first_not_of("0.") != std::string_view::npos ||
        field.find('.', point + 1) != std::string_view::npos) {
        return false;
    }
    const std::size_t integers = point;
    const std::size_t decimals = field.size() - point - 1;
    if (integers > 9 || decimals > 9 || integers + decimals == 0) return false;
    f.integerDigits = static_cast<uint8_t>(integers);
    f.decimalDigits = static_cast<uint8_t>(decimals);
    return true;
}

// METRIC or INCH with their fields: LZ (leading zeros kept: trailing zeros
// are omitted), TZ (leading zeros omitted), a digits field, or the codes 1
// (3.2), 2 (4.2) and 3 (3.3).
// Without digits the units take their usual ones, 3.3 for metric and 2.4 for
// inch, unless the file declared digits or a format was chosen for the read.
void ReadUnitLine(bool metric, const Fields& fields) {
    NumberFormat f = gDrillFormat;
    f.flags = static_cast<uint8_t>(metric ? (f.flags | kMetricFormat) : (f.flags & ~kMetricFormat));
    if (!gExcellonDigitsDeclared && !gDrillFormatGiven) {
        f.integerDigits = metric ? 3 : 2;
        f.decimalDigits = metric ? 3 : 4;
    }
    for (std::size_t i = 1; i < fields.size(); ++i) {
        const std::string_view field = fields[i];
        if (field.empty()) continue;
        if (ReadDigitsField(field, f)) {
            gExcellonDigitsDeclared = true;
            continue;
        }
        switch (ToUpper(field[0])) {
            case 'L':
                f.flags &= static_cast<uint8_t>(~kLeadingZerosOmitted);
                break;
            case 'T':
                f.flags |= kLeadingZerosOmitted;
                break;
            case '1':
                f.integerDigits = 3, f.decimalDigits = 2;
                gExcellonDigitsDeclared = true;
                break;
            case '2':
                f.integerDigits = 4, f.decimalDigits = 2;
                gExcellonDigitsDeclared = true;
                break;
            case '3':
                f.integerDigits = 3, f.decimalDigits = 3;
                gExcellonDigitsDeclared = true;
                break;
            default:
                break;
        }
    }
    SetDrillNumberFormat(f);
}

// ICI (or ICI,ON): incremental coordinates; ICI,OFF: absolute.
void ReadIncrementalLine(const Fields& fields) {
    const bool off = fields.size() > 1 && platform::EqualsNoCase(fields[1], "OFF");
    NumberFormat f = gDrillFormat;
    f.flags =
        static_cast<uint8_t>(off ? (f.flags | kAbsoluteFormat) : (f.flags & ~kAbsoluteFormat));
    SetDrillNumberFormat(f);
}

void ReadToolLine() {
    gDrillScan = 1;
    if (SelectDrillTool(ReadDrillInt(3)) == 0) return;
    const std::size_t c = gDrillLine.find('C', gDrillScan);
    if (c == std::string::npos) return;
    gDrillScan = c + 1;
    SetCurrentToolDiameter(ReadDrillNumber());
}

// "I:D" at the position: the integer and decimal digits.
bool ReadDigitPair(const std::string& text, std::size_t at, int* integers, int* decimals) {
    if (at + 2 >= text.size() || !IsDigit(text[at]) || text[at + 1] != ':' ||
        !IsDigit(text[at + 2])) {
        return false;
    }
    *integers = text[at] - '0';
    *decimals = text[at + 2] - '0';
    return *integers + *decimals > 0;
}

// A line that belongs to the program: a position, a tool selection (a T with
// its number and nothing else, or a position after it), G05 or G81.
bool IsProgramLine(const std::string& line) {
    const char c = ToUpper(line[0]);
    if (c == 'X' || c == 'Y') return true;
    if (c == 'G') {
        const bool drillMode = line.compare(1, 2, "05") == 0 || line.compare(1, 2, "81") == 0;
        return drillMode && (line.size() == 3 || !IsDigit(line[3]));
    }
    if (c != 'T' || line.size() < 2 || !IsDigit(line[1])) return false;
    std::size_t i = 1;
    while (i < line.size() && IsDigit(line[i])) ++i;
    while (i < line.size() && line[i] == ' ') ++i;
    return i == line.size() || ToUpper(line[i]) == 'X' || ToUpper(line[i]) == 'Y';
}

}  // namespace

void ReadExcellonComment(const std::string& comment) {
    std::size_t at = comment.find_first_not_of(' ');
    if (at == std::string::npos) return;
    const std::string_view text = std::string_view(comment).substr(at);
    if (platform::StartsWithNoCase(text, "FILE_FORMAT=")) {
        at += 12;
    } else if (platform::StartsWithNoCase(text, "FORMAT={")) {
        at += 8;
    } else {
        return;
    }
    int integers = 0, decimals = 0;
    if (!ReadDigitPair(comment, at, &integers, &decimals)) return;
    gExcellonDigitsDeclared = true;
    SetDrillDigits(static_cast<uint8_t>(integers), static_cast<uint8_t>(decimals));
}

bool IsExcellonKeywordLine() {
    const std::size_t i = gDrillLine.find_first_not_of(' ');
    return i != std::string::npos && i + 1 < gDrillLine.size() && IsLetter(gDrillLine[i]) &&
           IsLetter(gDrillLine[i + 1]);
}

void ReadExcellonHeader() {
    gExcellonHeaderSeen = true;
    while (ReadDrillLine()) {
        if (!ReadExcellonHeaderLine()) return;
    }
}

bool ReadExcellonHeaderLine() {
    const std::size_t first = gDrillLine.find_first_not_of(' ');
    if (first == std::string::npos) return true;
    if (first > 0) gDrillLine.erase(0, first);
    gDrillScan = 0;
    const char c = ToUpper(gDrillLine[0]);
    if (c == '%') return false;
    if (c == ';') {
        ReadExcellonComment(gDrillLine.substr(1));
        return true;
    }
    if (IsProgramLine(gDrillLine)) {
        // The header was never closed: it ends here and the line is the program's.
        gExcellonHeaderSeen = true;
        gDrillScan = gDrillLine.size();
        DrillWarning(kExcellonHeaderWarning, kDrillLineError);
        UnreadDrillLine();
        return false;
    }
    const Fields fields = platform::SplitFields(gDrillLine);
    const std::string word = UpperCase(fields[0]);
    if (c == 'M' && gDrillLine.size() > 1 && IsDigit(gDrillLine[1])) {
        gDrillScan = 1;
        const int32_t code = ReadDrillInt(2);
        if (code == 95) return false;
        if (code == 71) SetDrillMetric(true);
        if (code == 70 || code == 72) SetDrillMetric(false);
        return true;
    }
    if (word == "METRIC" || word == "INCH") {
        ReadUnitLine(word == "METRIC", fields);
    } else if (word == "ICI") {
        ReadIncrementalLine(fields);
    } else if (c == 'B') {
        // BLKD,ON: a '/' skips the rest of its line.
        if (fields.size() > 1 && fields[1].size() > 1 && ToUpper(fields[1][1]) == 'N') {
            gBlockDelete = true;
        }
    } else if (c == 'T' && gDrillLine.size() > 1 && IsDigit(gDrillLine[1])) {
        ReadToolLine();
    } else if ((word == "ZC" || word == "Z") && gDrillLine.size() > word.size() &&
               gDrillLine[word.size()] == ',') {
        // Z,X..Y..: the origin; ZC,X..Y..: moves it.
        gDrillScan = word.size() + 1;
        const engine::Point offset = ReadDrillOffset();
        SetDrillOrigin(word == "ZC" ? AddDrillPoints(gDrillOrigin, offset) : offset);
    }
    return true;
}

}  // namespace formats
