// Hiwire, HNS and IGI aperture lines.
#include <cctype>
#include <string>
#include <vector>

#include "convert/parser_errors.h"
#include "convert/parser_machinery.h"
#include "convert/parsers/one_line_parsers.h"
#include "convert/text_input.h"
#include "convert/text_scan.h"
#include "convert/units_keywords.h"

namespace convert {

namespace {

// Converts single aperture lines of three unrelated report styles, each parser scanning
// gLineBuffer and passing the D code, sizes and shape to the write calls through globals. Two
// things outlast a line. ParseHiwire sets gUnitsScale from the line's unit letter, and ParseIGI
// stores the codes of a "DCODES =" line in gIgiDCodes. Later IGI lines that give only a position
// need that table, so it has to be read before them.
const char* const kHiwireShapes[] = {"ROUN", "SQUA", "RECT", "OVAL", nullptr};
const char* const kHnsShapes[] = {"CIRCL", "SQUAR", "RECTA", "THERM", nullptr};
const char* const kIgiShapes[] = {"RO", "SQ", "RE", "OV", "LI", "SU", "FI", nullptr};
// Positions in kIgiShapes; the first five also index the shape list at the end of ParseIGI.
enum IgiShape { kIgiRound, kIgiSquare, kIgiRect, kIgiOval, kIgiLine, kIgiSurface, kIgiFill };

constexpr std::size_t kIgiTableLimit = 1000;
// The D codes of an IGI "DCODES =" line, in order: position 1 is entry 0.
std::vector<std::uint32_t> gIgiDCodes;

void ReportSyntaxError() {
    ReportParserError(kErrorSyntax, {gLineNumber, gLineBuffer, gInputPath});
}

void AddIgiDCode(std::uint32_t code) {
    if (gIgiDCodes.size() >= kIgiTableLimit) ReportParserError(kErrorTooManyDCodes, {gInputPath});
    gIgiDCodes.push_back(code);
}

// "DCODES = 10-20, 22 ...": single codes and ranges of codes.
void ReadIgiDCodeTable(std::string_view text) {
    // A new table replaces the old one and is not added to it.
    gIgiDCodes.clear();
    std::size_t at = 0;
    for (;;) {
        at += SkipToNumber(text.substr(at));
        std::uint32_t first = 0;
        int used = 0;
        // The only way out of the loop: no further number in the text.
        if (ScanText(text.substr(at), "%u%n", {&first, &used}) < 1) return;
        at += static_cast<std::size_t>(used);
        // A single code is a range that ends where it starts.
        std::uint32_t last = first;
        // The place after the blanks is kept apart from at, which moves past the hyphen only when
        // a number follows it.
        std::size_t next = at + SkipBlanks(text.substr(at));
        if (next < text.size() && text[next] == '-') {
            ++next;
            if (ScanText(text.substr(next), " %u%n", {&last, &used}) == 1)
                at = next + static_cast<std::size_t>(used);
        }
        // The test comes after the add, so a reversed range such as 20-10 adds just 20, and a
        // range ending at the largest value cannot wrap around. "10-12, 22" stores 10, 11, 12 and
        // 22.
        for (std::uint32_t code = first;; ++code) {
            AddIgiDCode(code);
            if (code >= last) break;
        }
    }
}

// The text after the first occurrence of mark; empty when there is none.
std::string_view After(std::string_view text, char mark) {
    const std::size_t at = text.find(mark);
    // The view begins with the mark itself, which is why the formats that scan it start with that
    // mark.
    return at == std::string_view::npos ? std::string_view() : text.substr(at);
}

// An IGI line in the "S... # n %Dn" form: false when it is not one.
bool ScanIgiStandardLine(std::string& description) {
    std::uint32_t position = 0;
    std::uint32_t code = 0;
    const int values = ScanText(gLineBuffer, "S%*s # %u %%D%u", {&position, &code});
    if (values < 1) return false;
    // One value means the line has no D code of its own, so its position is looked up: with 10,
    // 11, 12 and 22 stored, position 4 is D code 22. Position 0 is refused before 1 is subtracted.
    if (values == 1) {
        if (position == 0 || position > gIgiDCodes.size()) return false;
        code = gIgiDCodes[position - 1];
    }
    gDCode = code;
    if (ScanText(After(gLineBuffer, '-'), "- %80s", {&gShapeWord}) != 1 ||
        ScanText(After(gLineBuffer, '='), "= %80[^\n]", {&description}) != 1) {
        ReportSyntaxError();
        return false;
    }
    return true;
}

}  // namespace

// The table lives as long as the program, so without this call codes from one report would still
// answer positions in the next.
void ResetIgiState() { gIgiDCodes.clear(); }

void ParseHiwire() {
    std::uint32_t code = 0;
    char unit = '\0';
    if (ScanText(gLineBuffer, " D%u %lf%c x %lf%*c x %lf%*c %80s",
                 {&code, &gSizeX, &unit, &gSizeY, &gThirdSize, &gShapeWord}) != 6)
        return;
    gDCode = code;
    // The unit letter of a line holds for it and for the lines after it.
    const bool metric = IsMetricOutput();
    // Both pairs describe the same lengths: 100 with an i and 2540 without it each come to 254 for
    // metric output and 100 otherwise. This has to be set before the write calls below.
    if (unit == 'i')
        gUnitsScale = metric ? 2.54 : 1.0;
    else
        gUnitsScale = metric ? 0.1 : 0.03937007874;
    const int index = LookUpShapeWord(kHiwireShapes, 4);
    if (index == 2)  // RECT: the third size is the corner
        ScaleAndWriteRoundedRect();
    else
        WriteStandardOf(index, {kShapeRound, kShapeSquare, kShapeRectangle, kShapeObround}, false);
}

void ParseHNS() {
    std::uint32_t code = 0;
    gSizeY = 0.0;
    if (ScanText(gLineBuffer, "%*s %u %lf %*c %lf", {&code, &gSizeX, &gSizeY}) < 2) return;
    gDCode = code;
    if (!CheckDCode(true)) return;
    double y = 0.0;
    int angle = 0;
    double gap = 0.0;
    // Cleared so that a line with no text at column 46 does not keep the previous line's word.
    gShapeWord.clear();
    // Four values here mean a thermal whatever the word is. No table lookup takes place, so the
    // count is raised by hand, and the size after the word replaces the gSizeY read from the
    // front.
    if (ScanText(TextFromColumn(gLineBuffer, 46), "%14s %lf %d %lf",
                 {&gShapeWord, &y, &angle, &gap}) == 4) {
        ++gRecognizedCount;
        gSizeY = y;
        gGapGiven = true;
        WriteThermal4(gap, ToWholeCount(angle));
        return;
    }
    const int index = LookUpShapeWord(kHnsShapes, 5);
    if (index == 3) {
        // Column 51 lies just past the five letters of a THERM that starts at column 46, so the
        // next number is the gap.
        SetNumberCursor(TextFromColumn(gLineBuffer, 51));
        gGapGiven = false;
        WriteThermal4(ReadNextNumber(), 45);
        return;
    }
    WriteStandardOf(index, {kShapeRound, kShapeSquare, kShapeRectangle}, false);
}

void ParseIGI() {
    if (HasPrefix("DCODES = ", gLineBuffer)) {
        // The prefix is 9 characters long, blanks included.
        ReadIgiDCodeTable(std::string_view(gLineBuffer).substr(9));
        return;
    }
    std::string description;
    int code = 0;
    if (ScanText(gLineBuffer, "%*d %d %40s %80[^\n]", {&code, &gShapeWord, &description}) == 3) {
        gDCode = static_cast<std::uint32_t>(code);
    } else if (!ScanIgiStandardLine(description)) {
        return;
    }
    if (!CheckDCode(true)) return;
    ReadSizesFrom(description);
    const int index = LookUpShapeWord(kIgiShapes, 2);
    switch (index) {
        case kIgiRound: {
            // Read into locals, so a description that is not a full thermal leaves the sizes from
            // ReadSizesFrom in place. "Thermal R 60 40 4 x 10 @ 45" means outer 60, inner 40, four
            // cuts, gap 10 and angle 45.
            double outer = 0.0;
            double inner = 0.0;
            std::uint32_t cuts = 0;
            double gap = 0.0;
            double angle = 0.0;
            if (ScanText(description, "Thermal %*s %lf %lf %u x %lf @ %lf",
                         {&outer, &inner, &cuts, &gap, &angle}) == 5) {
                gSizeX = outer;
                gSizeY = inner;
                gGapGiven = true;
                WriteThermal(gap, cuts, ToWholeCount(angle));
            } else {
                WriteStandardApertureWithY(kShapeRound);
            }
            break;
        }
        case kIgiSurface:
        case kIgiFill: {
            // SU and FI are in the table but have no aperture to write, so the recognized count is
            // lowered again before they are reported.
            --gRecognizedCount;
            const std::size_t slash = description.rfind('\\');
            TrimShapeWord(description);
            ReportUnrecognizedNamed(slash == std::string::npos ? description
                                                               : description.substr(slash + 1));
            break;
        }
        default:
            // Round is handled in its own case above; its entry stays so that the other indexes
            // line up.
            WriteStandardOf(
                index, {kShapeRound, kShapeSquare, kShapeRectangle, kShapeObround, kShapeRound},
                true);
            break;
    }
}

}  // namespace convert
