// Unnamed report sources whose lists need the whole report: a tool base past
// the largest D code (23), definitions in columns (24, 37), thermal and
// target definitions ahead of the list (39) and a shape set by a heading (50).
#include <cmath>
#include <string>
#include <vector>

#include "convert/parser_errors.h"
#include "convert/parser_machinery.h"
#include "convert/parsers/report_lines.h"
#include "convert/parsers/whole_report_parsers.h"
#include "convert/text_input.h"
#include "convert/text_scan.h"
#include "platform/core/text_scanner.h"

namespace convert {

namespace {

// A line may end before a later column begins. The test keeps substr from throwing in that case,
// and the empty result makes the definition scan find nothing.
std::string_view FromColumn(const std::string& line, std::size_t column) {
    return column < line.size() ? std::string_view(line).substr(column) : std::string_view();
}

// The comparison is negated so that NaN also gives 0. The limit keeps the cast within int, where a
// larger value would be undefined behaviour; fractions are cut off, so 89.9 becomes 89.
int ToAngle(double value) {
    if (!(std::fabs(value) < 1e9)) return 0;
    return static_cast<int>(value);
}

// ---- Ap Source 23 ----------------------------------------------------------------------------

const char* const kSource23Shapes[] = {"RO", "SQ", "TA", "TH", "RD", nullptr};
// The values are positions in the table above, and the same holds for the other enums here: change
// both together.
enum Source23Shape { k23Round, k23Square, k23Target, k23Thermal, k23Drawn };

struct Source23Line {
    int fields = 0;
    double gap = 0.0;
    std::uint32_t angle = 0;
};

// Scans the current line into the globals and returns the rest. Three fields are a code, a shape
// and one size; six add the inner size, gap and angle, as in "1 D20 TH a 80X60X10X45". Any other
// count is turned into 0, which callers take as "not an aperture line".
Source23Line ScanSource23Line() {
    Source23Line scanned;
    gSizeY = 0.0;
    scanned.fields =
        ScanText(gLineBuffer, "%*u D%u %80s %*s %lfX%lfX%lfX%u",
                 {&gDCode, &gShapeWord, &gSizeX, &gSizeY, &scanned.gap, &scanned.angle});
    if (scanned.fields != 3 && scanned.fields != 6) scanned.fields = 0;
    if (scanned.fields == 3) gSizeY = 0.0;
    return scanned;
}

void ConvertSource23Aperture(const Source23Line& scanned) {
    switch (LookUpShapeWord(kSource23Shapes, 2)) {
        case k23Round:
        case k23Drawn:
            WriteStandardAperture(kShapeRound);
            break;
        case k23Square:
            WriteStandardAperture(kShapeSquare);
            break;
        case k23Target:
            WriteSizedTarget();
            break;
        case k23Thermal: {
            // A thermal given by one size gets the rest in proportion: X 100 makes Y 80 and gap
            // 10, with gGapGiven false because the gap was worked out. A zero angle becomes 45.
            if (gSizeY == 0.0) gSizeY = 0.8 * gSizeX;
            double gap = scanned.gap;
            gGapGiven = gap != 0.0;
            if (!gGapGiven) gap = 0.1 * gSizeX;
            WriteThermal4(gap, scanned.angle == 0 ? 45 : scanned.angle);
            break;
        }
        default:
            WriteSizeCustom();
            break;
    }
}

// ---- Ap Source 24 ----------------------------------------------------------------------------

const char* const kSource24Shapes[] = {"ROUN", "SQUA", "RECT", "TRAC",
                                       "BUTT", "FING", "(DON", nullptr};
enum Source24Shape { k24Round, k24Square, k24Rectangle, k24Trace, k24Butt, k24Finger, k24Donut };

void ConvertSource24Definition(std::string_view text) {
    std::string words[3];
    // The text runs on to the end of the line, so the later words may belong to the next column.
    // They are used only after an "x": "D10 50 x 30 RECT" gives 50 by 30, while in "D10 50 ROUND
    // D11" the last word is ignored.
    const int fields = ScanText(text, " D%u %80s %80s %80s %80s",
                                {&gDCode, &gTextField1, &words[0], &words[1], &words[2]});
    if (fields < 2 || gTextField1 == "(See") return;
    SetNumberCursor(gTextField1);
    gSizeX = ReadNextNumber();
    gSizeY = 0.0;
    if (platform::EqualsNoCase(words[0], "x")) {
        SetNumberCursor(words[1]);
        gSizeY = ReadNextNumber();
        gShapeWord = words[2];
    } else {
        // A definition without a shape word clears gShapeWord, so that the previous definition's
        // shape is not taken for it.
        gShapeWord = fields >= 3 ? words[0] : std::string();
    }
    const int shape = LookUpShapeWord(kSource24Shapes, 4);
    switch (shape) {
        case k24Round:
            WriteStandardApertureWithY(kShapeRound);
            break;
        case k24Square:
            // The "x" form may have set a second size, which a square does not use.
            gSizeY = 0.0;
            WriteStandardApertureWithY(kShapeSquare);
            break;
        case k24Rectangle:
            WriteStandardApertureWithY(kShapeRectangle);
            break;
        case k24Trace:
        case k24Butt:
        case k24Finger:
            gSizeY = 0.0;
            WriteStandardApertureWithY(kShapeRound);
            break;
        case k24Donut: {
            // A donut has its second size after a slash: 60/40 gives X 60 and Y 40, written as a
            // round with a Y size.
            const std::size_t slash = gTextField1.find('/');
            if (slash != std::string::npos) {
                SetNumberCursor(std::string_view(gTextField1).substr(slash + 1));
                gSizeY = ReadNextNumber();
            }
            WriteStandardApertureWithY(kShapeRound);
            break;
        }
        default:
            WriteSizeCustom();
            break;
    }
}

// ---- Ap Source 37 ----------------------------------------------------------------------------

// Where each definition of a line begins: the heading's "DCODE  SIZE" and up
// to three more, a character before each of those.
std::vector<std::size_t> Source37Columns(const std::string& heading) {
    constexpr std::string_view kHeading = "DCODE  SIZE";
    std::vector<std::size_t> columns;
    // The caller must pass a line that holds the heading, as the first position is stored
    // unchecked. With headings at 0, 25 and 50 the columns are 0, 24 and 49.
    std::size_t at = heading.find(kHeading);
    columns.push_back(at);
    while (columns.size() < 4) {
        at = heading.find(kHeading, at + kHeading.size());
        if (at == std::string::npos) break;
        columns.push_back(at > 0 ? at - 1 : 0);
    }
    return columns;
}

void ConvertSource37Definition(std::string_view text) {
    std::string sizeText;
    double gap = 0.0;
    const int fields =
        ScanText(text, "%u %80s %80s X %lf", {&gDCode, &sizeText, &gShapeWord, &gap});
    if (fields < 2) return;
    gSizeX = TextToDouble(std::string_view(sizeText).substr(SkipToNumber(sizeText)));
    gSizeY = 0.0;
    // The fourth field exists only in the thermal form, such as "12 80 THERM X 10". Four fields
    // with another word are passed over without a report.
    if (fields == 4) {
        if (!HasPrefix("THER", gShapeWord)) return;
        if (gSizeX == 0.0) {
            ReportParserError(kErrorSyntax, {gLineNumber, gLineBuffer, gInputPath});
            // ReportUnrecognizedShape takes no argument, so the text to be reported is put in
            // gShapeWord first.
            gShapeWord = sizeText;
            ReportUnrecognizedShape();
            return;
        }
        ++gRecognizedCount;
        gGapGiven = false;
        // The inner size is the outer less the gap on both sides: 80 with gap 10 leaves 60.
        gSizeY = gSizeX - 2.0 * gap;
        WriteThermal4(gap, 45);
        return;
    }
    if (gSizeX == 0.0) return;
    // The shape is the letter in front of the size, in either case: R50 is a round of 50 and S50 a
    // square. A size of zero never gets this far.
    switch (platform::ToUpper(sizeText[0])) {
        case 'L':
        case 'R':
            ++gRecognizedCount;
            WriteStandardAperture(kShapeRound);
            break;
        case 'S':
            ++gRecognizedCount;
            WriteStandardAperture(kShapeSquare);
            break;
        default:
            gShapeWord = sizeText;
            ReportUnrecognizedShape();
            if (gMapUnrecognized) WriteCustomAperture(sizeText);
            break;
    }
}

// ---- Ap Source 39 ----------------------------------------------------------------------------

const char* const kSource39Shapes[] = {"LINE", "SQUA", "RECT", "OBLO", "CIRC", nullptr};
enum Source39Shape { k39Line, k39Square, k39Rectangle, k39Oblong, k39Circle };

struct ThermalDefinition {
    std::string name;
    double outer = 0.0;
    double inner = 0.0;
    double gap = 0.0;
    std::uint32_t angle = 0;
};
struct TargetDefinition {
    std::string name;
    double size = 0.0;
};
struct Source39Definitions {
    std::vector<ThermalDefinition> thermals;
    std::vector<TargetDefinition> targets;
};

// Reads from the line already in the buffer to the end of the report, so the caller has to rewind
// before converting anything.
Source39Definitions ReadSource39Definitions() {
    Source39Definitions definitions;
    do {
        ThermalDefinition thermal;
        TargetDefinition target;
        // The name ends at white space, so a blank must stand before the equals sign. "TR1
        // =40x60x10/45" gives inner 40, outer 60, gap 10 and angle 45; "TGT1 =75" fails here and
        // is taken by the second scan.
        if (ScanText(gLineBuffer, " %80s =%lfx%lfx%lf/%u",
                     {&thermal.name, &thermal.inner, &thermal.outer, &thermal.gap,
                      &thermal.angle}) == 5 &&
            HasPrefix("TR", thermal.name)) {
            definitions.thermals.push_back(thermal);
        } else if (ScanText(gLineBuffer, " %80s =%lf", {&target.name, &target.size}) == 2 &&
                   HasPrefix("TGT", target.name)) {
            definitions.targets.push_back(target);
        }
    } while (NextReportLine());
    return definitions;
}

void ConvertSource39Line(const Source39Definitions& definitions) {
    gSizeX = gSizeY = 0.0;
    double rotation = 0.0;
    // The one-size form is tried first: "1 CIRC 50 0 D10" fits it, while "1 RECT 50 x 30 90 D12"
    // stops at the x and is read by the second format as 50 by 30 turned by 90.
    if (ScanText(gLineBuffer, " %*u %80s %lf %lf D%u",
                 {&gShapeWord, &gSizeX, &rotation, &gDCode}) == 4 ||
        ScanText(gLineBuffer, " %*u %80s %lf x %lf %lf D%u",
                 {&gShapeWord, &gSizeX, &gSizeY, &rotation, &gDCode}) == 5) {
        const int angle = ToAngle(rotation);
        switch (LookUpShapeWord(kSource39Shapes, 4)) {
            case k39Rectangle:
            case k39Oblong: {
                const bool rectangle = FindKeyword(gShapeWord, kSource39Shapes, 4) == k39Rectangle;
                ApplyQuarterTurn(angle);
                WriteStandardAperture(rectangle ? kShapeRectangle : kShapeObround);
                break;
            }
            case k39Square:
                WriteStandardAperture(kShapeSquare);
                break;
            case k39Line:
            case k39Circle:
                WriteStandardAperture(kShapeRound);
                break;
            default:
                // The parameter is unsigned, so a negative angle is passed as 0 and does not wrap
                // to a huge number.
                WriteRotatedCustom(static_cast<unsigned>(angle < 0 ? 0 : angle));
                break;
        }
        return;
    }
    gSizeX = gSizeY = 0.0;
    if (ScanText(gLineBuffer, " %*u %80s ( ) %lf D%u", {&gShapeWord, &rotation, &gDCode}) != 3)
        return;
    if (HasPrefix("TR", gShapeWord)) {
        for (const ThermalDefinition& thermal : definitions.thermals) {
            // Names must match in full, and the first of two equal definitions wins. The angle
            // comes from the definition, not from the rotation in this line.
            if (thermal.name != gShapeWord) continue;
            ++gRecognizedCount;
            gSizeX = thermal.outer;
            gSizeY = thermal.inner;
            gGapGiven = true;
            WriteThermal4(thermal.gap, thermal.angle);
            return;
        }
    } else if (HasPrefix("TGT", gShapeWord)) {
        for (const TargetDefinition& target : definitions.targets) {
            if (target.name != gShapeWord) continue;
            ++gRecognizedCount;
            gSizeX = target.size;
            WriteSizedTarget();
            return;
        }
    }
    // Reached by a name without a definition as well as by one that is neither thermal nor target.
    ReportUnrecognizedShape();
    const int angle = ToAngle(rotation);
    WriteRotatedCustom(static_cast<unsigned>(angle < 0 ? 0 : angle));
}

// ---- Ap Source 50 ----------------------------------------------------------------------------

const char* const kSource50Shapes[] = {"Round", "Squre", nullptr};

}  // namespace

void ParseApSource23() {
    std::uint32_t base = 500;
    bool any = false;
    do {
        // A continue in a do loop still evaluates the condition, so the next line is read. The
        // base stays at 500 unless a larger code turns up; D620 makes it 620.
        if (ScanSource23Line().fields == 0) continue;
        any = true;
        if (gDCode > base) base = gDCode;
    } while (NextReportLine());
    if (!any) return;
    // Tools may be listed before the largest D code, so the base has to be final before the second
    // pass writes the first one.
    RewindInput(gInputFile);
    while (NextReportLine()) {
        const Source23Line scanned = ScanSource23Line();
        if (scanned.fields != 0) {
            ConvertSource23Aperture(scanned);
            continue;
        }
        std::uint32_t tool = 0;
        std::string plated;
        if (ScanText(gLineBuffer, " %u %lf %80s", {&tool, &gSizeX, &plated}) != 3) continue;
        // A number, a size and any word would fit many lines of text; only YES or NO in the third
        // field marks a tool.
        if (!HasPrefix("YES", plated) && !HasPrefix("NO", plated)) continue;
        ++gRecognizedCount;
        WriteNcTool(tool, plated[0], base);
    }
}

void ParseApSource24() {
    do {
        const std::string line = gLineBuffer;
        // Views are taken from the copy, so they do not depend on gLineBuffer while the three
        // definitions are converted.
        for (std::size_t column : {0, 23, 46}) ConvertSource24Definition(FromColumn(line, column));
    } while (NextReportLine());
}

void ParseApSource37() {
    // Lines ahead of the first heading are not converted, and its columns serve for the rest of
    // the report.
    if (!FindLine([] { return LineHolds("DCODE  SIZE"); })) return;
    const std::vector<std::size_t> columns = Source37Columns(gLineBuffer);
    while (NextReportLine()) {
        const std::string line = gLineBuffer;
        for (std::size_t column : columns) ConvertSource37Definition(FromColumn(line, column));
    }
}

void ParseApSource39() {
    const Source39Definitions definitions = ReadSource39Definitions();
    // The second pass meets the definition lines again, but they start with a name and not a
    // number, so the aperture formats reject them.
    RewindInput(gInputFile);
    while (NextReportLine()) ConvertSource39Line(definitions);
}

void ParseApSource50() {
    gShapeWord = "Round";
    std::string shape = gShapeWord;
    do {
        double y = 0.0;
        if (LineHolds(":X      Y  ap#                Total")) {
            ScanText(gLineBuffer, "%80s", {&shape});
        } else if (ScanText(gLineBuffer, " %lf %lf %u", {&gSizeX, &y, &gDCode}) == 3) {
            gSizeY = y;
            if (!CheckDCode(true)) continue;
            // The heading's word is kept in shape and put back for each line, so it holds until
            // the next heading. Lines before any heading count as Round.
            gShapeWord = shape;
            switch (LookUpShapeWord(kSource50Shapes, 5)) {
                case 0:
                    WriteStandardAperture(kShapeRound);
                    break;
                case 1:
                    WriteStandardAperture(kShapeSquare);
                    break;
                default:
                    WriteSizeCustom();
                    break;
            }
        }
    } while (NextReportLine());
}

}  // namespace convert
