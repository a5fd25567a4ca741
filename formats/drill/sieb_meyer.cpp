// Sieb & Meyer: the format line, the tool table and the start of the program.
#include "formats/drill/sieb_meyer.h"

#include <charconv>
#include <cmath>

#include "engine/core/numeric.h"
#include "engine/core/units.h"
#include "formats/channel/coded_channel.h"
#include "formats/drill/drill_frame.h"

namespace formats {

namespace {

constexpr int kTableTools = 15;
constexpr int kFieldsPerTool = 5;

// Code below 3000: the "$" line holds the diameters of tools 1 to 15, each
// entry taking five '$'.
void ReadToolTableLine() {
    // Each entry begins on a '$', which is skipped before the size. In "$0.8$$$$$1.0" tool 1 gets
    // 0.8, the loop passes four '$' and stops on the fifth, and tool 2 skips that one and reads
    // 1.0.
    gDrillScan = 0;
    for (int tool = 1; tool <= kTableTools; ++tool) {
        SelectDrillTool(tool);
        TakeDrillChar();
        ReadSiebMeyerToolSize();
        for (int i = 0; i < kFieldsPerTool; ++i) {
            const std::size_t next = gDrillLine.find('$', gDrillScan);
            // Running out of '$' ends the table early; the size read just before has already been
            // handed on.
            if (next == std::string::npos) return;
            // The fifth '$' is the one the next entry skips.
            gDrillScan = i + 1 < kFieldsPerTool ? next + 1 : next;
        }
    }
}

// Code 3000 and above: "T" selects a tool and "D" gives its diameter, on the
// lines from the "$" line to the end of the file.
void ReadToolLines() {
    // The caller stopped on the "$" line, which is still in gDrillLine, so it is worked through
    // before another line is read.
    do {
        gDrillScan = 0;
        while (!AtDrillLineEnd()) {
            const char c = TakeDrillChar();
            if (c == 'T') {
                SelectDrillTool(ReadDrillInt(3));
            } else if (c == 'D') {
                ReadSiebMeyerToolSize();
            }
        }
    } while (ReadDrillLine());
}

}  // namespace

// Codes of zero or below leave *format untouched. A multiple of 1000 is settled first and the
// others go by their last digit alone: 3000 gives metric 3.3, but 3010 takes entry 0 of the table,
// inch 2.4.
bool SiebMeyerFormat(int32_t code, NumberFormat* format) {
    if (code <= 0) return false;
    // "Leading" in these names means that leading zeros are omitted; the "Trailing" ones leave
    // that flag clear.
    constexpr uint8_t kLeadingMetric = kAbsoluteFormat | kLeadingZerosOmitted | kMetricFormat;
    constexpr uint8_t kTrailingMetric = kAbsoluteFormat | kMetricFormat;
    constexpr uint8_t kLeadingInch = kAbsoluteFormat | kLeadingZerosOmitted;
    constexpr uint8_t kTrailingInch = kAbsoluteFormat;
    // This has to come before the table lookup: 1000 also ends in 0 and would be taken for inch
    // 2.4.
    if (code % 1000 == 0) {
        *format =
            code < 3000 ? NumberFormat{kLeadingMetric, 3, 2} : NumberFormat{kLeadingMetric, 3, 3};
        return true;
    }
    static const NumberFormat kByLastDigit[10] = {
        {kTrailingInch, 2, 4},   {kLeadingMetric, 4, 2},  {kLeadingMetric, 3, 3},
        {kTrailingMetric, 3, 2}, {kTrailingMetric, 4, 2}, {kTrailingMetric, 3, 3},
        {kTrailingMetric, 4, 3}, {kLeadingInch, 3, 3},    {kLeadingInch, 2, 4},
        {kTrailingInch, 2, 3},
    };
    *format = kByLastDigit[code % 10];
    return true;
}

uint8_t SiebMeyerMirrorCodeBit(int32_t code) {
    switch (code) {
        case 50:
            return kSiebMeyerM50;
        case 60:
            return kSiebMeyerM60;
        case 70:
            return kSiebMeyerM70;
        case 80:
            return kSiebMeyerM80;
        case 90:
            return kSiebMeyerM90;
        default:
            return 0;
    }
}

// A lookup and not a merge of single codes: M60 negates Y and swaps, M70 negates X, yet both
// together only swap. An empty set, or M50 joined with another code, returns false and leaves
// *mirror as it was.
bool SiebMeyerMirrorBits(uint8_t codes, uint8_t* mirror) {
    switch (codes) {
        case kSiebMeyerM50:
            *mirror = 0;
            return true;
        case kSiebMeyerM60:
            *mirror = kMirrorNegateY | kMirrorSwap;
            return true;
        case kSiebMeyerM70:
            *mirror = kMirrorNegateX;
            return true;
        case kSiebMeyerM80:
            *mirror = kMirrorNegateY;
            return true;
        case kSiebMeyerM90:
            *mirror = kMirrorNegateX | kMirrorNegateY;
            return true;
        case kSiebMeyerM60 | kSiebMeyerM70:
            *mirror = kMirrorSwap;
            return true;
        case kSiebMeyerM60 | kSiebMeyerM80:
            *mirror = kMirrorNegateX | kMirrorNegateY | kMirrorSwap;
            return true;
        case kSiebMeyerM60 | kSiebMeyerM90:
            *mirror = kMirrorNegateX | kMirrorSwap;
            return true;
        default:
            return false;
    }
}

void ReadSiebMeyerToolSize() {
    // A plain decimal number, read in the "C" locale.
    while (PeekDrillChar() == ' ' || PeekDrillChar() == '\t') TakeDrillChar();
    // std::from_chars does not accept a leading '+'.
    if (PeekDrillChar() == '+') TakeDrillChar();
    const char* begin = gDrillLine.data() + gDrillScan;
    const char* end = gDrillLine.data() + gDrillLine.size();
    double value = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, value, std::chars_format::fixed);
    // from_chars also accepts "inf" and "nan", hence the finite test. On failure the tool's
    // diameter is not set and the scan stays at the text.
    if (ec != std::errc() || !std::isfinite(value)) return;
    gDrillScan += static_cast<std::size_t>(ptr - begin);
    const bool metricFile = (gDrillFormat.flags & kMetricFormat) != 0;
    const bool metricJob = engine::gMetricUnits != 0;
    // Inches, or hundredths of a millimetre in a metric format.
    const double factor =
        metricFile ? (metricJob ? 1000.0 : 393.7007874) : (metricJob ? 2540000.0 : 1000000.0);
    // For 0.8 mm a metric format holds 80: a metric job gets 80 * 1000 = 80000, an inch job about
    // 31496. An inch format multiplies the inches directly.
    SetCurrentToolDiameter(engine::RoundToInt32(value * factor));
}

// Reads the file twice: first to find the format line and the tool table, then from the format
// line on to drill. Level 0 keeps the bounds, origin and mirror that level 1 starts from.
void ReadSiebMeyer() {
    DrillPatternLevel& program = gDrillPatternLevels[0];
    program.origin = gDrillOrigin;
    program.mirror = gDrillMirror;
    // This start holds when no '%' line turns up.
    program.startOffset = CodedChannelOffset();
    program.startLine = gDrillLineNumber;
    int32_t code = 0;
    bool table = false;
    while (ReadDrillLineAt()) {
        if (gDrillLine[0] == '$') {
            table = true;
            break;
        }
        if (gDrillLine[0] == '%') {
            gDrillScan = 1;
            if (PeekDrillChar() == '%') TakeDrillChar();
            code = ReadDrillInt(4);
            // The program starts after the format line. A later '%' line ahead of the table
            // replaces both the code and this start.
            program.startOffset = CodedChannelOffset();
            program.startLine = gDrillLineNumber;
        }
    }
    program.endOffset = gDrillLineStart;
    // A line number goes with the offset behind that line, so the start of the "$" line pairs with
    // the number before it.
    program.endLine = table ? gDrillLineNumber - 1 : gDrillLineNumber;
    NumberFormat format;
    // The format is set ahead of the table because tool sizes are scaled by the metric flag.
    if (SiebMeyerFormat(code, &format)) SetDrillNumberFormat(format);
    if (table) {
        if (code < 3000) {
            ReadToolTableLine();
        } else {
            ReadToolLines();
        }
    }
    // The main program is level 1, as ReadSiebMeyerBlock takes its limits from the level below its
    // own.
    gDrillPatternLevel = 1;
    SeekDrillLine(program.startOffset, program.startLine);
    // A block may close with M30 before the program's end; the next call then goes on behind it,
    // until nothing is left.
    while (ReadSiebMeyerBlock(0)) {
    }
}

}  // namespace formats
