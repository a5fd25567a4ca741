// Optrotech reports: "<<E.D_Code_n : name" and "CMD SETWHL,n,name" lines, the
// "Design Output Job Report" and two-column pad tables. Aperture names carry
// their shape in their letters and their sizes in their numbers.
#include <string>

#include "convert/parser_machinery.h"
#include "convert/parsers/report_lines.h"
#include "convert/parsers/self_reading_parsers.h"
#include "convert/text_input.h"
#include "convert/text_scan.h"
#include "convert/units_keywords.h"
#include "platform/core/text_scanner.h"

namespace convert {

namespace {

const char* const kPadTableHeading =
    "No. PAD        DCODE         No. VECTOR     DCODE           No.   SPECIAL           DCODE";
const char* const kApertureTableHeading = "No.  Aperture   DCODE";
// ReadTwoColumns cuts each line here: characters 0 to 28 hold the first entry, the rest the
// second.
constexpr std::size_t kSecondColumn = 29;

// The length is tested first, so a caller may ask about a position past the end of a name and gets
// false.
bool IsDigitAt(const std::string& text, std::size_t at) {
    return at < text.size() && platform::IsDigit(static_cast<unsigned char>(text[at]));
}

bool Begins(const std::string& text, std::string_view start) {
    return std::string_view(text).substr(0, start.size()) == start;
}

// Coded sizes: each run of digits is a decimal fraction times 1000.
std::string DecodeSizes(const std::string& name) {
    // Letters and signs are copied as they are and digit runs are replaced: "R05X125" holds 0.05
    // and 0.125, so it becomes "R50X125".
    std::string out;
    for (std::size_t at = 0; at < name.size();) {
        if (!IsDigitAt(name, at)) {
            out += name[at++];
            continue;
        }
        double value = 0.0, place = 1.0;
        // Leading zeros count, since each digit is worth a tenth of the one before it. After about
        // twelve digits the place is too small to matter, and the loop below skips what is left of
        // the run.
        for (; IsDigitAt(name, at) && place > 1e-12; ++at) {
            place /= 10.0;
            value += (name[at] - '0') * place;
        }
        while (IsDigitAt(name, at)) ++at;
        out += FormatG(value * 1000.0);
    }
    return out;
}

// "outer X inner X gap B spokes": "X" between the sizes sets 45 degrees.
void WriteNamedThermal(const std::string& sizes) {
    // "60X40X10B4" fills all six fields: outer 60, inner 40, gap 10, four spokes, and the X gives
    // 45 degrees. A bare "60" fills one, so the inner size becomes 48, the gap 6 and the angle 90.
    char first = 0, second = 0;
    int spokes = 4;
    double gap = 0.0;
    gSizeX = gSizeY = 0.0;
    const int read =
        ScanText(sizes, "%lf%c%lf%c%lfB%d", {&gSizeX, &first, &gSizeY, &second, &gap, &spokes});
    // The number of fields read decides which defaults apply, not a zero value, so a size written
    // as 0 is kept.
    if (read < 3) gSizeY = 0.8 * gSizeX;
    if (read < 5) gap = 0.1 * gSizeX;
    gGapGiven = read >= 5;
    const unsigned angle = first == 'X' ? 45 : 90;
    // The sign is tested before the cast, because a negative count would turn into a huge unsigned
    // one.
    if (read >= 6 && spokes > 0)
        WriteThermal(gap, static_cast<unsigned>(spokes), angle);
    else
        WriteThermal4(gap, angle);
}

void WriteTwoSizes(const std::string& sizes, const char* format, unsigned shape) {
    // The shared sizes may still hold the previous aperture. Clearing them makes a second size
    // that the name leaves out come through as 0.
    gSizeX = gSizeY = 0.0;
    ScanText(sizes, format, {&gSizeX, &gSizeY});
    WriteStandardApertureWithY(shape);
}

void WriteOneSize(const std::string& sizes, unsigned shape) {
    gSizeX = gSizeY = 0.0;
    ScanText(sizes, "%lf", {&gSizeX});
    WriteStandardAperture(shape);
}

// "X-Y" then a letter: F an obround, "-" a rounded rectangle whose corner
// follows the last "-", else a rectangle.
void WriteDashedShape(const std::string& sizes) {
    char after = 0;
    gSizeX = gSizeY = gThirdSize = 0.0;
    // "60-40F" is an obround of 60 by 40 and "60-40-5" a rounded rectangle with corner 5; "60-40"
    // leaves the letter unset and gives a rectangle.
    ScanText(sizes, "%lf-%lf%c", {&gSizeX, &gSizeY, &after});
    if (after == 'F') {
        WriteStandardApertureWithY(kShapeObround);
    } else if (after == '-') {
        ScanText(sizes.substr(sizes.rfind('-') + 1), "%lf", {&gThirdSize});
        ScaleAndWriteRoundedRect();
    } else {
        WriteStandardApertureWithY(kShapeRectangle);
    }
}

void WriteNamedShape(const std::string& name) {
    double x = 0.0, y = 0.0;
    int number = 0;
    // Counted before the shape is known, so the branches need not do it one by one; the last
    // branch takes the count back.
    ++gRecognizedCount;
    // This word counts anywhere in the name, so it is looked for before the prefixes, which could
    // claim the same name.
    if (name.find("MORIE") != std::string::npos) {
        WriteTargetDefault();
    } else if (Begins(name, "OTH")) {
        WriteNamedThermal(name.substr(3));
    } else if (Begins(name, "T") && IsDigitAt(name, 1)) {
        WriteNamedThermal(name.substr(1));
    } else if (Begins(name, "TH") || Begins(name, "TP") || Begins(name, "TR")) {
        WriteNamedThermal(name.substr(2));
    } else if (Begins(name, "TA")) {
        std::uint32_t kind = 0;
        // The kind is the number from the seventh character on and the size follows the first
        // dash: "TARGET2-50" gives kind 2 and size 50. A name without either part gets 0 for it.
        if (name.size() > 6) ScanText(name.substr(6), "%u", {&kind});
        gSizeX = 0.0;
        const std::size_t dash = name.find('-');
        if (dash != std::string::npos) ScanText(name.substr(dash + 1), "%lf", {&gSizeX});
        WriteApertureLine(gDCode,
                          "6 " + FormatG(gSizeX * gUnitsScale) + ' ' + std::to_string(kind));
    } else if (ScanText(name, "POIN%d", {&number}) == 1) {
        // The outline line of these reports carries no second number.
        WriteApertureLine(gDCode, "11 " + std::to_string(number < 0 ? 0 : number));
    } else if (Begins(name, "O") && IsDigitAt(name, 1)) {
        WriteOneSize(name.substr(1), kShapeOctagon);
    } else if (Begins(name, "RC") || Begins(name, "RP")) {
        // One character of any sort may stand between the two sizes here, while the two branches
        // below ask for an X.
        WriteTwoSizes(name.substr(2), "%lf%*c%lf", kShapeRectangle);
    } else if (Begins(name, "RNG")) {
        WriteTwoSizes(name.substr(3), "%lfX%lf", kShapeRound);
    } else if (Begins(name, "D")) {
        WriteTwoSizes(name.substr(1), "%lfX%lf", kShapeRound);
    } else if (Begins(name, "F") || Begins(name, "SM")) {
        WriteDashedShape(name.substr(Begins(name, "F") ? 1 : 2));
    } else if (Begins(name, "R") && IsDigitAt(name, 1)) {
        WriteOneSize(name.substr(1), kShapeRound);
    } else if (Begins(name, "S") && IsDigitAt(name, 1)) {
        WriteOneSize(name.substr(1), kShapeSquare);
    } else if (ScanText(name, "%lfX%lfOVL", {&x, &y}) == 2 &&
               name.find("OVL") != std::string::npos) {
        // The scan reports two fields even when something other than OVL follows them, hence the
        // separate search. It fills locals, so a name that fails the test leaves the shared sizes
        // alone.
        gSizeX = x;
        gSizeY = y;
        WriteStandardApertureWithY(kShapeObround);
    } else {
        --gRecognizedCount;
        gShapeWord = name;
        ReportUnrecognizedNamed(name);
    }
}

void ConvertName(std::uint32_t dcode, std::string name, bool coded) {
    // The prefix is cut before the letters are raised, so it matches in capitals only.
    if (Begins(name, "COMP::")) name = name.substr(6);
    for (char& c : name) c = static_cast<char>(platform::ToUpper(c));
    if (name.empty()) return;
    gDCode = dcode;
    gShapeWord = name;
    // gShapeWord has the name with its sizes still coded; the shape is worked out from the decoded
    // copy.
    WriteNamedShape(coded ? DecodeSizes(name) : name);
}

bool ConvertEntryLine() {
    int dcode = 0;
    std::string name;
    // "<<E.D_Code_12 : R60" gives code 12 and name "R60". In the second form the name ends at the
    // next comma, so trailing fields are not taken into it.
    if (ScanText(gLineBuffer, "<<E.D_Code_%d : %40s", {&dcode, &name}) == 2 ||
        ScanText(gLineBuffer, "CMD SETWHL,%d,%40[^,]", {&dcode, &name}) == 2) {
        ConvertName(static_cast<std::uint32_t>(dcode < 0 ? 0 : dcode), name, false);
        return true;
    }
    return false;
}

void ReadJobReport() {
    bool coded = false;
    while (NextReportLine()) {
        // Stays set once seen: rows above this line are taken as written, rows below it have their
        // sizes decoded.
        if (LineHolds("Aperture Units")) coded = true;
        int dcode = 0;
        std::string name;
        if (ScanText(gLineBuffer, " DCODE %d : %40s", {&dcode, &name}) == 2)
            ConvertName(static_cast<std::uint32_t>(dcode < 0 ? 0 : dcode), name, coded);
    }
}

void ConvertColumn(const std::string& column) {
    std::string name;
    std::uint32_t dcode = 0;
    // "1 R60 12" skips the row number and gives name "R60" with D-code 12. Headings and blank
    // columns do not fill both fields and are passed over.
    if (ScanText(column, " %*u %80s %u", {&name, &dcode}) == 2) ConvertName(dcode, name, false);
}

void ReadTwoColumns() {
    while (NextReportLine()) {
        const std::string line = gLineBuffer;
        ConvertColumn(line.substr(0, kSecondColumn));
        // substr throws when it starts past the end, so a line too short for a second column must
        // not get there.
        if (line.size() > kSecondColumn) ConvertColumn(line.substr(kSecondColumn));
    }
}

}  // namespace

void ParseOptrotech() {
    // The line already in the buffer is looked at before another is read. Once a job report or pad
    // table begins, its reader takes the lines that remain; until then entry lines are converted
    // one by one.
    do {
        if (LineHolds("Design Output Job Report")) return ReadJobReport();
        if (LineHolds(kPadTableHeading) || LineHolds(kApertureTableHeading))
            return ReadTwoColumns();
        ConvertEntryLine();
    } while (NextReportLine());
}

}  // namespace convert
