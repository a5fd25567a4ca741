// DAZIX reports: a drill table of tools, or aperture lines "number type
// "description" rotation" whose description words name the shape. Numbers
// are wheel positions unless a "D-CODE" line says they are D codes.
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

// The limit for a described shape's X size after scaling. With a scale of 1, a size of 60 exceeds
// it, so the scale drops to 0.001 and the result is 0.06; a size of exactly 10 is kept.
constexpr double kLargestInches = 10.0;

// substr stops at the end of the text, so a line shorter than the start compares unequal.
bool BeginsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

bool IsToolTableHeading() { return LineHolds("TOOL") && LineHolds("SIZE"); }

// "tool size unit plating": tools 0..500 are NC tools.
void ConvertToolLine() {
    std::uint32_t tool = 0;
    std::string unit, plating;
    gSizeX = 0.0;
    if (ScanText(gLineBuffer, "%u %lf %80s %80s", {&tool, &gSizeX, &unit, &plating}) < 2 ||
        tool > 500)
        return;
    if (!unit.empty()) UnitsWordToScale(unit);
    ++gRecognizedCount;
    WriteNcTool(tool, DrillTablePlatingLetter(plating));
}

// A negative number becomes 0 before the conversion to unsigned, which would otherwise wrap it to
// a huge value.
std::uint32_t ApertureDCode(int number, bool direct) {
    const std::uint32_t value = number < 0 ? 0u : static_cast<std::uint32_t>(number);
    return direct ? value : WheelPositionToDCode(value);
}

// The "X" must open the text or follow a blank: "10 X 20" qualifies, "10X20" does not.
bool HasWordBeginningX(const std::string& text) {
    for (std::size_t at = 0; at < text.size(); ++at)
        if (text[at] == 'X' && (at == 0 || text[at - 1] == ' ')) return true;
    return false;
}

// The shape the description's words name, with X and Y from its numbers.
void WriteDescribedShape(std::string description, int rotation) {
    for (char& c : description) c = static_cast<char>(platform::ToUpper(c));
    ReadSizesFrom(description);
    const auto holds = [&](const char* word) {
        return description.find(word) != std::string::npos;
    };
    // Moire sizes are reduced first, so the size limit below tests the reduced value: 50 becomes
    // 0.05 and leaves the scale alone.
    if (holds("MOIRE")) {
        gSizeX *= 0.001;
        gSizeY *= 0.001;
    }
    // A size too large for the unit is in thousandths of it, on this line.
    if (gSizeX * gUnitsScale > kLargestInches) gUnitsScale /= 1000.0;
    ++gRecognizedCount;
    // The words are matched anywhere in the description and the first match wins, so the order
    // matters. "FIDUCIAL" must be tested before "FI", or fiducials would be written as plain
    // rounds.
    if (holds("FIDUCIAL") || holds("MOIRE")) {
        WriteSizedTarget();
    } else if (holds("RD") || holds("(")) {
        gSizeY = 0.0;
        WriteStandardAperture(kShapeRound);
    } else if (holds("SQ")) {
        gSizeY = 0.0;
        WriteStandardAperture(kShapeSquare);
    } else if (holds("SM") || HasWordBeginningX(description) || holds("REC")) {
        // Rotation matters for shapes whose X and Y can differ; the round and square branches
        // ignore it.
        ApplyQuarterTurn(rotation);
        WriteStandardApertureWithY(kShapeRectangle);
    } else if (holds("SL")) {
        ApplyQuarterTurn(rotation);
        WriteStandardApertureWithY(kShapeObround);
    } else if (holds("TH")) {
        WriteThermal45();
    } else if (holds("PAD")) {
        // The unit word may follow a number or come directly after "PAD". The first scan handles
        // "PAD 60 MIL"; it fails on "PAD MIL" because its digit set needs at least one character,
        // and the second scan then takes the word.
        std::string unit = description.substr(description.find("PAD") + 3);
        std::string word;
        if (ScanText(unit, " %*[0-9.] %80s", {&word}) == 1 || ScanText(unit, " %80s", {&word}) == 1)
            UnitsWordToScale(word);
        gSizeY = 0.0;
        WriteStandardAperture(kShapeRound);
    } else if (holds("FI")) {
        gSizeY = 0.0;
        WriteStandardAperture(kShapeRound);
    } else {
        // Takes back the count raised before the chain, and reports the whole upper-case
        // description in place of the type word.
        --gRecognizedCount;
        gShapeWord = description;
        ReportUnrecognizedSizeCustom();
    }
}

// Lines without a description: "number TRACE|RECTANGLE X Y rotation", or
// "number type size unit" (a type beginning "T" round, others square).
void WriteTypedShape(const std::string& type) {
    if (type == "TRACE" || type == "RECTANGLE") {
        int number = 0, rotation = 0;
        std::string word, xText, yText;
        // Number, word and X are enough. Y is taken as text first, so an entry that is not a
        // number leaves gSizeY at zero and the scan can still reach the rotation.
        if (ScanText(gLineBuffer, "%d %80s %80s %80s %d",
                     {&number, &word, &xText, &yText, &rotation}) < 3)
            return;
        gSizeX = gSizeY = 0.0;
        ScanText(xText, "%lf", {&gSizeX});
        ScanText(yText, "%lf", {&gSizeY});
        ++gRecognizedCount;
        if (type == "TRACE") {
            gSizeY = 0.0;
            WriteStandardAperture(kShapeRound);
        } else {
            ApplyQuarterTurn(rotation);
            WriteStandardApertureWithY(kShapeRectangle);
        }
        return;
    }
    std::string unit;
    gSizeX = gSizeY = 0.0;
    // This form has a single size, so Y stays zero.
    if (ScanText(gLineBuffer, "%*d %*s %lf %80s", {&gSizeX, &unit}) < 1) return;
    if (!unit.empty()) UnitsWordToScale(unit);
    ++gRecognizedCount;
    WriteStandardAperture(type[0] == 'T' ? kShapeRound : kShapeSquare);
}

void ConvertApertureLine(bool direct) {
    int number = 0, rotation = 0;
    std::string type, description;
    // The count tells the forms apart: two values mean no quoted description, three or four mean
    // one, with rotation 0 when absent. Empty quotes also give two, since the quoted field needs
    // at least one character.
    const int read =
        ScanText(gLineBuffer, "%d %80s \"%80[^\"]\" %d", {&number, &type, &description, &rotation});
    if (read < 2) return;
    gDCode = ApertureDCode(number, direct);
    gShapeWord = type;
    gThirdSize = 0.0;
    // The shape writers may change the scale for their own line; restoring it afterwards lets the
    // next line start from the list's scale.
    const double lineScale = gUnitsScale;
    if (read == 2)
        WriteTypedShape(type);
    else
        WriteDescribedShape(description, rotation);
    gUnitsScale = lineScale;
}

}  // namespace

void ParseDAZIX() {
    // The first pass only looks for what the numbers mean, so a "D-CODE" line applies to the whole
    // file, including apertures listed above it. If a tool table heading turns up, the rest of the
    // file is read as tools and no aperture lines are converted.
    bool direct = false;
    do {
        if (BeginsWith(gLineBuffer, "D-CODE")) direct = true;
        if (IsToolTableHeading()) {
            while (NextReportLine()) ConvertToolLine();
            return;
        }
    } while (NextReportLine());
    // The search has used up the input, so the apertures are converted in a second pass from the
    // start.
    RewindInput(gInputFile);
    while (NextReportLine()) ConvertApertureLine(direct);
}

}  // namespace convert
