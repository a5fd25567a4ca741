// Mentor reports: aperture tables whose column titles say where the sizes
// and the D code stand, "DEFine APerture" wheel definitions, a drill table,
// and "$$define_aperture(" records with power (thermal) apertures that refer
// back to them.
#include <algorithm>
#include <string>
#include <unordered_map>

#include "convert/parser_errors.h"
#include "convert/parser_machinery.h"
#include "convert/parsers/report_lines.h"
#include "convert/parsers/self_reading_parsers.h"
#include "convert/text_input.h"
#include "convert/text_scan.h"

namespace convert {

namespace {

// The order must match MentorShape, whose values are the positions LookUpShapeWord is switched on.
const char* const kMentorShapes[] = {"CIR", "DON", "REC", nullptr};
enum MentorShape { kCircle, kDonut, kRectangle };

const char* const kDrillHeading =
    " Drill Position  Drill Size     Upper Bound    Lower Bound     Plated   Symbol";

// ColumnTitles picks TableA when the D code title stands left of "(Y)", TableB when it stands
// right of it, and Definitions when there is none. Drill and Records are set by ParseMentor from
// the drill heading and from "$$" lines.
enum class Layout { None, TableA, TableB, Definitions, Drill, Records };

struct Columns {
    Layout layout = Layout::None;
    bool swapped = false;  // the X column stands after the Y column
};

// An aperture of the "$$define_aperture(" records, by its number.
struct ApertureRecord {
    double size = 0.0;
    std::int32_t dcode = 0;
    // Tells a stored record from the blank entry that the map makes when a number is first looked
    // up.
    bool defined = false;
};

// Compares the start of the current line; substr stops at the line's end, so a line shorter than
// the word simply does not match.
bool Begins(std::string_view start) {
    return std::string_view(gLineBuffer).substr(0, start.size()) == start;
}

// Judges the current line as a title line. Without "(Y)" the layout stays None, which tells
// ParseMentor that this is no title line.
Columns ColumnTitles() {
    Columns columns;
    const std::size_t y = gLineBuffer.find("(Y)");
    if (y == std::string::npos) return columns;
    const std::size_t x = gLineBuffer.find("(X)");
    columns.swapped = x != std::string::npos && x > y;
    std::size_t dcode = std::string::npos;
    // npos is the largest value of its type, so a spelling that is absent never wins the minimum,
    // and npos remains when all are absent.
    for (const char* title : {"Dcode", "DCODE", "D_Code", "D Code"})
        dcode = std::min(dcode, gLineBuffer.find(title));
    if (dcode == std::string::npos)
        columns.layout = Layout::Definitions;
    else
        columns.layout = dcode < y ? Layout::TableA : Layout::TableB;
    return columns;
}

// Writes the aperture from gShapeWord, gSizeX, gSizeY and gDCode, which the caller must have set.
// The rotation matters to rectangles and unknown shapes; round ones ignore it.
void WriteMentorShape(int rotation) {
    switch (LookUpShapeWord(kMentorShapes, 3)) {
        case kCircle:
        case kDonut:
            // The larger size has to be the outer diameter: X 0.03 and Y 0.06 become 0.06 with
            // 0.03 in gSizeY. It also moves a lone size from gSizeY into gSizeX.
            if (gSizeY > gSizeX) SwapSizes();
            WriteStandardApertureWithY(kShapeRound);
            break;
        case kRectangle:
            ApplyQuarterTurn(rotation);
            WriteStandardApertureWithY(kShapeRectangle);
            break;
        default:
            WriteRotatedCustom(ToUnsigned(rotation));
            break;
    }
}

// "power outer / inner / cuts / gap / spokes".
void WritePowerThermal(const std::string& sizes) {
    double inner = 0.0, gap = 0.0;
    std::uint32_t cuts = 4, spokes = 0;
    gSizeX = 0.0;
    const int read =
        ScanText(sizes, "%lf / %lf / %u / %lf / %u", {&gSizeX, &inner, &cuts, &gap, &spokes});
    ++gRecognizedCount;
    // The gap is the fourth number. Without it the thermal falls back to WriteThermal45; a missing
    // spokes number does no harm.
    if (read < 4) {
        WriteThermal45();
        return;
    }
    gSizeY = inner;
    gGapGiven = true;
    WriteThermal(gap, cuts, 45);
}

// Reads a row whose D code comes before the shape word. Special rows (targets, buried and power
// thermals) are settled first, since their size columns do not hold a plain pair of sizes.
void ConvertTableA(const Columns& columns) {
    int dcode = 0;
    std::string first, second, third, rest;
    gShapeWord.clear();
    // The code may be a bare number or carry a "D". On "3 D12 CIRCLE . 0.06 0.03 0" the first
    // format stops at the "D" with no field read, and the second takes 12, CIRCLE and the three
    // columns. The code, the word and one column are enough.
    if (ScanText(gLineBuffer, "%*d%d%40s%*s%80s%80s%80s%30[^\n]",
                 {&dcode, &gShapeWord, &first, &second, &third, &rest}) < 3 &&
        ScanText(gLineBuffer, "%*d D%d%40s%*s%80s%80s%80s%30[^\n]",
                 {&dcode, &gShapeWord, &first, &second, &third, &rest}) < 3)
        return;
    // A negative code becomes 0 rather than wrapping to a huge unsigned number.
    gDCode = static_cast<std::uint32_t>(dcode < 0 ? 0 : dcode);
    if (LineHolds("target")) {
        ++gRecognizedCount;
        WriteTargetDefault();
        return;
    }
    if (LineHolds("(buried")) {
        gSizeX = 0.0;
        ScanText(first, "%lf", {&gSizeX});
        ++gRecognizedCount;
        WriteThermal45();
        return;
    }
    const std::size_t power = gLineBuffer.find("power");
    // Skips the five letters of "power", so that the text passed on starts with the sizes.
    if (power != std::string::npos) return WritePowerThermal(gLineBuffer.substr(power + 5));
    // A slash in the first column means the same list without the word "power". It is read again
    // from the whole line, because blanks around the slashes spread the list over several columns.
    if (first.find('/') != std::string::npos)
        return WritePowerThermal(gLineBuffer.substr(gLineBuffer.find(first)));
    // Columns that are missing or not numeric leave these zeros in place, as the scans below do
    // not check their results.
    gSizeX = gSizeY = 0.0;
    int rotation = 0;
    ScanText(first, "%lf", {&gSizeY});
    ScanText(second, "%lf", {&gSizeX});
    ScanText(third, "%d", {&rotation});
    if (columns.swapped) SwapSizes();
    // The third column holds either a rotation or the power flag. "true" is no number, so rotation
    // is still 0 here.
    if (third == "true") {
        ++gRecognizedCount;
        WriteThermal45();
        return;
    }
    WriteMentorShape(rotation);
}

// "n word . Y X rotation . power D": "true" as the power flag is a thermal.
void ConvertTableB(const Columns& columns) {
    std::string power;
    int rotation = 0;
    gSizeX = gSizeY = 0.0;
    gDCode = 0;
    // The word and both sizes are required. A row that ends sooner than the rest keeps rotation 0,
    // an empty power flag and D code 0.
    if (ScanText(gLineBuffer, "%*d%40s%*s%lf%lf%d%*s%5s%u",
                 {&gShapeWord, &gSizeY, &gSizeX, &rotation, &power, &gDCode}) < 3)
        return;
    if (columns.swapped) SwapSizes();
    if (power == "true") {
        ++gRecognizedCount;
        WriteThermal45();
        return;
    }
    WriteMentorShape(rotation);
}

// Reads a wheel definition, which gives a position instead of a D code. One size is enough: a lone
// 0.06 reaches gSizeX for a round shape through the swap in WriteMentorShape.
void ConvertDefinition(const Columns& columns) {
    std::uint32_t position = 0;
    gSizeX = gSizeY = 0.0;
    if (ScanText(gLineBuffer, "DEFine APerture %u %80s %*s %lf %lf",
                 {&position, &gShapeWord, &gSizeY, &gSizeX}) < 3)
        return;
    if (columns.swapped) SwapSizes();
    gDCode = WheelPositionToDCode(position);
    WriteMentorShape(0);
}

void ConvertDrillLine() {
    std::uint32_t position = 0;
    std::string symbol;
    gSizeX = 0.0;
    // The two bounds are skipped. A row that ends after the size is still a tool, with an empty
    // symbol for the plating lookup.
    if (ScanText(gLineBuffer, " %u %lf %*lf %*lf %80s", {&position, &gSizeX, &symbol}) < 2) return;
    ++gRecognizedCount;
    WriteNcTool(position, DrillTablePlatingLetter(symbol));
}

// Converts one "$$" record. The map lives as long as ParseMentor's run, because a power record
// finds its D code through the number of an earlier aperture record.
void ConvertRecord(std::unordered_map<std::uint32_t, ApertureRecord>& records) {
    std::uint32_t number = 0;
    if (Begins("$$define_aperture( ")) {
        if (ScanText(gLineBuffer, "$$define_aperture( %u", {&number}) != 1) return;
        const std::size_t at = gLineBuffer.find('@');
        if (at == std::string::npos) return;
        int dcode = 0;
        gSizeX = gSizeY = 0.0;
        // The name runs up to the comma, so "CIRCLE , 0.05 , 0 , 12" leaves a blank after CIRCLE;
        // the loop below strips it before the shape lookup.
        if (ScanText(std::string_view(gLineBuffer).substr(at + 1), "%80[^,], %lf , %lf , %d",
                     {&gShapeWord, &gSizeX, &gSizeY, &dcode}) < 4)
            return;
        while (!gShapeWord.empty() && gShapeWord.back() == ' ') gShapeWord.pop_back();
        gDCode = static_cast<std::uint32_t>(dcode < 0 ? 0 : dcode);
        ApertureRecord& record = records[number];
        // The first definition of a number stands. A repeat writes nothing, and one with another
        // gSizeX or D code is reported as well.
        if (record.defined) {
            if (record.size != gSizeX || record.dcode != dcode)
                ReportParserError(kErrorDCodeRedefined,
                                  {gDCode, gLineNumber, gLineBuffer, gInputPath});
            return;
        }
        record = {gSizeX, dcode, true};
        WriteMentorShape(0);
    } else if (Begins("$$define_power_aperture( ")) {
        if (ScanText(gLineBuffer, "$$define_power_aperture( %u", {&number}) != 1) return;
        const auto found = records.find(number);
        // The reading is a single pass, so the aperture record has to come before the power record
        // that names it.
        if (found == records.end() || !found->second.defined) {
            ReportParserError(kErrorApertureBeforeInit, {number, gLineNumber, gInputPath});
            return;
        }
        const std::size_t comma = gLineBuffer.find(',');
        gSizeX = gSizeY = 0.0;
        const int read = comma == std::string::npos
                             ? 0
                             : ScanText(std::string_view(gLineBuffer).substr(comma + 1),
                                        " %lf , %lf", {&gSizeX, &gSizeY});
        if (read < 1) return;
        gDCode = static_cast<std::uint32_t>(found->second.dcode);
        ++gRecognizedCount;
        // With one size the default thermal is written. With two, the gap is a tenth of the first:
        // 0.08 gives 0.008, and gGapGiven is false because the report did not state it.
        if (read < 2) return WriteThermal45();
        gGapGiven = false;
        WriteThermal4(0.1 * gSizeX, 45);
    }
}

}  // namespace

// Expects the first line to be in gLineBuffer already, hence the test at the end of the loop. A
// continue jumps to that test and so still moves on to the next line.
void ParseMentor() {
    Columns columns;
    std::unordered_map<std::uint32_t, ApertureRecord> records;
    do {
        if (Begins("*") || Begins("/")) continue;
        if (LineHolds(kDrillHeading)) {
            columns.layout = Layout::Drill;
            continue;
        }
        // The line that switches to Records is itself converted below, unlike title and heading
        // lines.
        if (LineHolds("$$")) columns.layout = Layout::Records;
        // Titles are looked for before the first table and after a drill table. Inside the other
        // layouts a line with "(Y)" is treated as a row.
        if (columns.layout == Layout::None || columns.layout == Layout::Drill) {
            const Columns titles = ColumnTitles();
            if (titles.layout != Layout::None) {
                columns = titles;
                continue;
            }
        }
        switch (columns.layout) {
            case Layout::TableA:
                ConvertTableA(columns);
                break;
            case Layout::TableB:
                ConvertTableB(columns);
                break;
            case Layout::Definitions:
                ConvertDefinition(columns);
                break;
            case Layout::Drill:
                ConvertDrillLine();
                break;
            case Layout::Records:
                ConvertRecord(records);
                break;
            case Layout::None:
                break;
        }
    } while (NextReportLine());
}

}  // namespace convert
