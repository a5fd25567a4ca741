// Apple, Associated Designers, Cadnetix and CAM-Bridge aperture lines.
#include <string>

#include "convert/parser_machinery.h"
#include "convert/parsers/one_line_parsers.h"
#include "convert/text_input.h"
#include "convert/text_scan.h"

namespace convert {

namespace {

// Turns one aperture line, held in gLineBuffer, into written apertures for four report styles, one
// parser to each style. Each parser scans the line, sets gDCode, gSizeX, gSizeY and gShapeWord,
// and only then calls a write function, which works from those globals. A line with too few fields
// is left without writing anything. An Associated Designers line can give up to three apertures,
// and its shape word carries over from one to the next through gShapeWord.
const char* const kAssociatedShapes[] = {"LINE", "SQUA", "RECT", "ROUN", "THER", nullptr};
enum AssociatedShape {
    kAssociatedLine,
    kAssociatedSquare,
    kAssociatedRect,
    kAssociatedRound,
    kAssociatedThermal
};

// ParseCadnetix switches on the position in this table and passes the first four positions on as
// shape numbers, so an entry moved or inserted here needs the switch changed with it.
const char* const kCadnetixShapes[] = {"ci", "SQ", "rc", "OB", "LI",   "RD",
                                       "MO", "MI", "TH", "re", nullptr};

// One wheel position of an Associated Designers line.
void ConvertAssociatedTriple(std::uint32_t position, const std::string& size,
                             const std::string& shape) {
    // Leaving before gShapeWord is touched means a later ditto mark takes the word of the last
    // position with a nonzero number.
    if (position == 0) return;
    gDCode = WheelPositionToDCode(position);
    // A ditto mark repeats the shape of the position before.
    if (shape.empty() || shape[0] != '"') gShapeWord = shape;
    ReadSizesFrom(size);
    const int index = LookUpShapeWord(kAssociatedShapes, 4);
    if (index == kAssociatedThermal) {
        gGapGiven = false;
        // The line has no gap column, so the gap is a tenth of the size: 80 gives 8.
        WriteThermal4(0.1 * gSizeX, 45);
        return;
    }
    // The list is in the order of kAssociatedShapes, which is why it starts and ends with round:
    // LINE and ROUN are both drawn round.
    WriteStandardOf(index, {kShapeRound, kShapeSquare, kShapeRectangle, kShapeRound}, false);
}

}  // namespace

void ParseApple() {
    std::uint32_t code = 0;
    // Scanning into a local leaves gDCode alone when the line does not match, and three values
    // also guarantee that gShapeWord has a first letter.
    if (ScanText(gLineBuffer, "D%u %80s %80s", {&code, &gTextField1, &gShapeWord}) < 3) return;
    gDCode = code;
    SetNumberCursor(gTextField1);
    gSizeX = ReadNextNumber();
    gSizeY = 0.0;
    switch (gShapeWord[0]) {
        case 'd':
            ++gRecognizedCount;
            // The number cursor still stands behind the first size, so "60x30" gives 60 and then
            // 30.
            gSizeY = ReadNextNumber();
            WriteStandardApertureWithY(kShapeRound);
            break;
        case 'r':
            ++gRecognizedCount;
            WriteStandardApertureWithY(kShapeRound);
            break;
        case 's':
            ++gRecognizedCount;
            WriteStandardApertureWithY(kShapeSquare);
            break;
        default:
            gSizeY = ReadNextNumber();
            ReportUnrecognizedSizeCustom();
            break;
    }
}

void ParseAssociatedDesigners() {
    std::uint32_t positions[3] = {0, 0, 0};
    std::string sizes[3];
    std::string shapes[3];
    const int values = ScanText(gLineBuffer, "%u %80s %80s %u %80s %80s %u %80s %80s",
                                {&positions[0], &sizes[0], &shapes[0], &positions[1], &sizes[1],
                                 &shapes[1], &positions[2], &sizes[2], &shapes[2]});
    if (values < 3) return;
    // Only complete triples are converted: 7 values give two of them, and the seventh is dropped.
    for (int triple = 0; triple * 3 + 3 <= values; ++triple)
        ConvertAssociatedTriple(positions[triple], sizes[triple], shapes[triple]);
}

void ParseCadnetix() {
    std::uint32_t code = 0;
    if (ScanText(gLineBuffer, "%*d D%u %80[^\n]", {&code, &gShapeWord}) < 2) return;
    gDCode = code;
    if (!CheckDCode(true)) return;
    const std::string rest = gShapeWord;
    ReadSizesFrom(rest);
    const int index = LookUpShapeWord(kCadnetixShapes, 2);
    switch (index) {
        case 0:
        case 1:
        case 2:
        case 3:
            WriteStandardAperture(static_cast<unsigned>(index));
            break;
        case 4:  // LI
        case 5:  // RD
            WriteStandardAperture(kShapeRound);
            break;
        case 6:  // MO
            WriteTargetDefault();
            break;
        case 7:    // MI
        case 8: {  // TH: angle, inner, outer and gap, in that order
            // ReadSizesFrom has already moved through this text, so the cursor goes back to the
            // start. The numbers 45 30 60 10 then mean angle 45, gSizeY 30, gSizeX 60 and gap 10.
            SetNumberCursor(rest);
            const double angle = ReadNextNumber();
            gSizeY = ReadNextNumber();
            gSizeX = ReadNextNumber();
            const double gap = ReadNextNumber();
            gGapGiven = true;
            WriteThermal4(gap, ToWholeCount(angle));
            break;
        }
        case 9:  // re
            WriteStandardAperture(kShapeRectangle);
            break;
        default:
            if (gMapUnrecognized) {
                std::string name = rest;
                TrimShapeWord(name);
                BlanksToUnderscores(name);
                // Only the part after the last slash names the custom aperture: "LIB/PAD1" gives
                // "PAD1".
                const std::size_t slash = name.rfind('/');
                if (slash != std::string::npos) name.erase(0, slash + 1);
                WriteCustomAperture(name);
            }
            break;
    }
}

void ParseCAMBridge() {
    std::uint32_t position = 0;
    // Three numbers between the sizes and the shape are skipped and not counted, so a full line
    // gives exactly four values.
    if (ScanText(gLineBuffer, "%u, %lf, %lf, %*f, %*f, %*f, %80s",
                 {&position, &gSizeX, &gSizeY, &gShapeWord}) != 4)
        return;
    gDCode = WheelPositionToDCode(position);
    if (!CheckDCode(true)) return;
    switch (gShapeWord[0]) {
        case '1':
            ++gRecognizedCount;
            WriteStandardAperture(kShapeRound);
            break;
        case '2':
            ++gRecognizedCount;
            WriteStandardAperture(kShapeRectangle);
            break;
        default:
            ReportUnrecognizedSizeCustom();
            break;
    }
}

}  // namespace convert
