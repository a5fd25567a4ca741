/*
 * Works out the number format and board size of Gerber and drill files from their coordinate
 * texts, and keeps one record per file. AddFile picks the analyser for the kind, which reads the
 * open input file once for digit statistics, settles the zero omission and then scans again for
 * the extents. FinishBoardSize turns those into digit counts and a size text. The order matters,
 * because the scan for extents is given the omission and the largest digit count found first.
 */
#include "convert/file_info.h"

#include <algorithm>
#include <cmath>

#include "convert/classify_input.h"
#include "convert/file_kinds.h"
#include "convert/option_strings.h"
#include "platform/core/numbers.h"
#include "platform/core/paths.h"
#include "platform/core/text_scanner.h"

namespace convert {

const char* const ZeroOmissionNames[5] = {"Trailing", "Leading", "None", "Decimal", nullptr};

namespace {

constexpr int kMaxDigitCount = 99;

// "M71" or "METRIC" make a drill file metric, "INCH" or another "M7x" inch.
void ReadDrillUnitsLine(const std::string& line, FileRecord& record) {
    // M71 has to be tested before the general M7 case, which would take it for inch. Other lines
    // leave the unit alone, so the last unit line wins.
    if (line.rfind("METRIC", 0) == 0 || line.rfind("M71", 0) == 0) {
        record.inch = 0;
    } else if (line.rfind("INCH", 0) == 0 || (line.rfind("M7", 0) == 0 && line.size() > 2)) {
        record.inch = 1;
    }
}

void CollectLetterTexts(const std::string& line, DigitStats& stats) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != 'X' && line[i] != 'Y') continue;
        // CopyNumberText moves the position it is given, so it gets a copy. The line X015Y2 hands
        // over 015 and 2.
        std::size_t at = i;
        CollectDigitStats(CFileInfo::CopyNumberText(line, at), stats);
    }
}

}  // namespace

void CFileInfo::Reset(const std::string& applicationName) {
    records.clear();
    otherNames.clear();
    settings.appName = applicationName;
    settings.PersistSettings(false);
}

void CFileInfo::AddFile(int kind, const std::string& path, int tapeCode) {
    FileRecord record;
    record.name = DisplayNameOf(path);
    record.kind = kind;
    record.tapeCode = tapeCode;
    switch (kind) {
        case kKindGerber:
            AnalyseGerber(record);
            break;
        case kKindExcellon:
            AnalyseExcellon(record);
            break;
        case kKindSiebMeyer:
            AnalyseSiebMeyer(record);
            break;
        case kKindWessel:
            AnalyseWessel(record);
            break;
        default:
            break;
    }
    // The tape code matters only while an analyser reads the file; stored records hold 0.
    record.tapeCode = 0;
    records.push_back(std::move(record));
}

FileRecord CFileInfo::GetRecord(std::size_t index) const {
    FileRecord record = index < records.size() ? records[index] : FileRecord{};
    record.tapeCode = 0;
    return record;
}

std::string CFileInfo::ToOptionString() const {
    std::string text;
    for (const FileRecord& record : records) {
        if (record.name.empty() || !IsOptionSafeValue(record.name)) continue;
        const bool known = record.kind >= 0 && record.kind < kFileKindCount;
        SetOption(text, record.name, known ? FileKindNames[record.kind] : "", true);
    }
    return text;
}

std::string DisplayNameOf(const std::string& path) {
    return std::string(platform::FileNameOf(path));
}

int DigitCount(const std::string& text) {
    const int n = static_cast<int>(text.size());
    return !text.empty() && (text[0] == '+' || text[0] == '-') ? n - 1 : n;
}

// Gathers evidence of which zeros the file writes. A zero at one end only counts for that end:
// 0125 sets leadingZero and 1250 sets trailingZero, while 0120 sets neither. Texts of fewer than
// two digits are passed over.
void CollectDigitStats(const std::string& text, DigitStats& stats) {
    const int digits = DigitCount(text);
    if (digits < 2) return;
    stats.maxDigits = std::max(stats.maxDigits, std::min(digits, kMaxDigitCount));
    if (text.find('.') != std::string::npos) stats.decimal = true;
    const bool begins0 = text.front() == '0';
    const bool ends0 = text.back() == '0';
    if (begins0 && !ends0) stats.leadingZero = true;
    if (ends0 && !begins0) stats.trailingZero = true;
}

// Starts the extents inside out, so that the first coordinate of a scan for minimum and maximum
// replaces both. For 4 digits the lows begin at 9999 and the highs at -9999.
void InitCoordinateExtents(CoordinateExtents& extents, int digits) {
    const double v = std::pow(10.0, std::clamp(digits, 0, kMaxDigitCount)) - 1.0;
    extents.lowX = extents.lowY = v;
    extents.highX = extents.highY = -v;
}

// A decimal point anywhere gives 3. Otherwise no leading zero seen gives 1, leading and trailing
// zeros both seen give 2, and leading zeros alone give 0. It also resets the extents, so it has to
// run before the scan that fills them.
void SettleZeroOmission(FileRecord& record, const DigitStats& stats, CoordinateExtents& extents) {
    if (stats.decimal) {
        record.zeroOmission = 3;
    } else if (!stats.leadingZero) {
        record.zeroOmission = 1;
    } else if (stats.trailingZero) {
        record.zeroOmission = 2;
    } else {
        record.zeroOmission = 0;
    }
    InitCoordinateExtents(extents, stats.maxDigits);
}

// With trailing zeros omitted, short texts are first padded to the given digit count, which puts
// them on one scale: for 6 digits, -015 becomes -015000 and gives -15000. Reading stops at the
// first character that is not a digit.
double CoordinateTextToInt(const std::string& text, const FileRecord& record, int digits) {
    std::string padded = text;
    if (record.zeroOmission == 0) {
        const int missing = std::min(digits, kMaxDigitCount) - DigitCount(padded);
        if (missing > 0) padded.append(static_cast<std::size_t>(missing), '0');
    }
    // The leading integer: sign and digits, as a double so that long texts
    // cannot overflow.
    std::size_t i = 0;
    double sign = 1.0;
    if (i < padded.size() && (padded[i] == '+' || padded[i] == '-')) {
        if (padded[i] == '-') sign = -1.0;
        ++i;
    }
    double value = 0.0;
    for (; i < padded.size() && platform::IsDigit(padded[i]); ++i)
        value = value * 10.0 + (padded[i] - '0');
    return sign * value;
}

double ScaleCoordinate(const FileRecord& record, double value, int totalDigits) {
    switch (record.zeroOmission) {
        case 0: {
            // With trailing zeros omitted the point is counted from the left, so the text's own
            // length decides: 015 with intDigits 2 has shift 1, and 15 becomes 1.5.
            const int shift = totalDigits - record.intDigits;
            return shift > 0 ? value / std::pow(10.0, shift) : value * std::pow(10.0, -shift);
        }
        case 1:
        case 2:
            return value / std::pow(10.0, record.decDigits);
        default:
            return value;
    }
}

// For an incremental record the value is added to position and the sum returned, so the caller
// must keep one position per axis between calls. An empty text gives 0 and leaves position alone.
double CoordinateTextToReal(const std::string& text, const FileRecord& record, double& position) {
    if (text.empty()) return 0.0;
    double value = 0.0;
    platform::ParseDoublePrefix(text, value);
    value = ScaleCoordinate(record, value, DigitCount(text));
    if (record.absolute == 0) {
        position += value;
        return position;
    }
    return value;
}

void CFileInfo::SetBoardSizeText(FileRecord& record, const CoordinateExtents& extents) const {
    const double width = extents.highX - extents.lowX;
    const double height = extents.highY - extents.lowY;
    // The limits in settings are in inches; for a metric file they are multiplied by 25.4.
    const double scale = record.inch != 0 ? 1.0 : 25.4;
    record.sizePlausible = width <= settings.maxX * scale && height <= settings.maxY * scale &&
                           width >= settings.minX * scale && height >= settings.minY * scale;
    record.sizeText = platform::FormatGeneral(width) + " X " + platform::FormatGeneral(height) +
                      (record.inch != 0 ? " in" : " mm");
}

// Without decimal points the size fixes the format: the whole-number extents are divided by ten
// until they fit the maximum, and the number of divisions becomes decDigits. With 6 digits and a
// maximum of 20 by 20, 80000 by 60000 takes four, giving 8 by 6 and the format 2.4.
void CFileInfo::FinishBoardSize(FileRecord& record, const CoordinateExtents& extents, bool decimal,
                                int totalDigits) const {
    CoordinateExtents sized = extents;
    if (!decimal) {
        const double scale = record.inch != 0 ? 1.0 : 25.4;
        double width = extents.highX - extents.lowX;
        double height = extents.highY - extents.lowY;
        int i = 0;
        while ((width > settings.maxX * scale || height > settings.maxY * scale) && i < 10) {
            width /= 10.0;
            height /= 10.0;
            ++i;
        }
        int j = 0;
        // The limit of ten steps is needed, as a width or height of zero never grows by
        // multiplying.
        while ((width < settings.minX * scale || height < settings.minY * scale) && j < 10) {
            width *= 10.0;
            height *= 10.0;
            ++j;
        }
        if (i > 0 && j > 0) record.sizePlausible = 0;
        // Digit counts stay within what a coordinate format can state.
        record.decDigits = std::clamp(i, 0, 9);
        record.intDigits = std::clamp(j + totalDigits - i, 0, 9);
        sized = {width, 0.0, height, 0.0};
    }
    SetBoardSizeText(record, sized);
}

void CFileInfo::AnalyseGerber(FileRecord& record) {
    record.inch = settings.gerberUnits != 1;
    DigitStats stats;
    CoordinateExtents extents;
    ScanGerberCoordinates(GerberScan::Statistics, record, stats, extents);
    SettleZeroOmission(record, stats, extents);
    ScanGerberCoordinates(GerberScan::IntegerExtents, record, stats, extents);
    FinishBoardSize(record, extents, stats.decimal, stats.maxDigits);
}

void CFileInfo::MeasureDrillFile(FileRecord& record, const DigitStats& stats,
                                 DrillScan scan) const {
    CoordinateExtents extents;
    SettleZeroOmission(record, stats, extents);
    // The statistics were gathered by reading the file to its end.
    RewindClassifiedFile();
    (this->*scan)(record, extents, stats.maxDigits);
    FinishBoardSize(record, extents, stats.decimal, stats.maxDigits);
}

void CFileInfo::AnalyseExcellon(FileRecord& record) {
    record.inch = settings.drillUnits != 1;
    RewindClassifiedFile();
    DigitStats stats;
    std::string line;
    while (ReadClassifiedLine(record.tapeCode, line)) {
        ReadDrillUnitsLine(line, record);
        CollectLetterTexts(line, stats);
    }
    MeasureDrillFile(record, stats, &CFileInfo::ScanExcellonCoordinates);
}

void CFileInfo::AnalyseSiebMeyer(FileRecord& record) {
    record.inch = settings.drillUnits != 1;
    RewindClassifiedFile();
    DigitStats stats;
    std::string line;
    int lineCount = 0;
    while (ReadClassifiedLine(record.tapeCode, line)) {
        ++lineCount;
        ReadDrillUnitsLine(line, record);
        // A header such as %%3000 among the first 50 lines ends the analysis, so a new record
        // keeps its default digit counts and an empty sizeText.
        if (lineCount <= 50 && line.size() >= 6 && line.compare(0, 2, "%%") == 0 &&
            (line[2] == '1' || line[2] == '3' || line[2] == '5') && line[3] == '0' &&
            platform::IsDigit(line[4]) && platform::IsDigit(line[5])) {
            record.noFormat = 1;
            return;
        }
        CollectLetterTexts(line, stats);
    }
    MeasureDrillFile(record, stats, &CFileInfo::ScanSiebMeyerCoordinates);
}

void CFileInfo::AnalyseWessel(FileRecord& record) {
    record.inch = settings.drillUnits != 1;
    RewindClassifiedFile();
    DigitStats stats;
    std::string line;
    while (ReadClassifiedLine(record.tapeCode, line)) {
        ReadDrillUnitsLine(line, record);
        int code = 0;
        if (!ReadMCode(line, code)) continue;
        // Numbers on lines with other M codes are kept out of the digit statistics.
        const bool counted = code == 0 || code == 1 || (code >= 4 && code <= 10) || code == 13 ||
                             code == 15 || code == 19 || code == 42;
        if (counted) CollectLetterTexts(line, stats);
    }
    MeasureDrillFile(record, stats, &CFileInfo::ScanWesselCoordinates);
}

}  // namespace convert
