// Theda and QRV724 aperture lines, which name their shapes alike.
#include <cstdint>
#include <string>

#include "convert/conversion_state.h"
#include "convert/parser_machinery.h"
#include "convert/parsers/one_line_parsers.h"
#include "convert/text_input.h"
#include "convert/text_scan.h"

namespace convert {

namespace {

// Shapes are looked up by four letters, so POIN and POEX need separate rows although both give a
// polygon.
const char* const kThedaShapes[] = {"ROUN", "SQUA", "RECT", "DONU", "TARG",
                                    "THER", "POIN", "POEX", "OBRO", nullptr};
// The values are rows of kThedaShapes and have to stay in its order.
enum ThedaShape { kRound, kSquare, kRect, kDonut, kTarget, kThermal, kPoint, kPointEx, kObround };

// Polygon outlines are numbered across every list the library converts.
std::uint32_t gNextPolygonNumber = 0;

// Writes the aperture from gShapeWord, gSizeX, gSizeY and gDCode, which both parsers below fill
// first. Y must be 0 when the line gave no second size, since several branches test for that.
void WriteThedaShape() {
    switch (LookUpShapeWord(kThedaShapes, 4)) {
        case kRound:
            ClearSizeYWhenEqual();
            WriteStandardApertureWithY(kShapeRound);
            break;
        case kSquare:
        case kRect:
            // A line of one size gives a square, not a rectangle without height.
            if (gSizeY == 0.0) gSizeY = gSizeX;
            // The sizes decide here, not the word: SQUA with 50 and 30 is written as a rectangle,
            // RECT with 50 alone as a square.
            WriteStandardApertureWithY(gSizeX != gSizeY ? kShapeRectangle : kShapeSquare);
            break;
        case kDonut:
            // Unlike ROUN, a DONU keeps its Y even when it equals X.
            WriteStandardApertureWithY(kShapeRound);
            break;
        case kTarget:
            WriteTargetDefault();
            break;
        case kThermal:
            // A thermal with one size gets 0.8 of it as Y, and the gap is a tenth of X: 100 gives
            // a Y of 80 and a gap of 10.
            if (gSizeY == 0.0) gSizeY = 0.8 * gSizeX;
            gGapGiven = false;
            WriteThermal4(0.1 * gSizeX, 45);
            break;
        case kPoint:
        case kPointEx:
            if (!CheckApertureSize(gShapeWord.c_str(), gSizeX, gSizeY, 0.0, false)) break;
            // The dry run leaves before a number is taken, so the polygons of the real run are
            // numbered as if it had not happened.
            if (IsDryRun()) break;
            WritePolygonOutline(gNextPolygonNumber++);
            break;
        case kObround:
            WriteStandardApertureWithY(kShapeObround);
            break;
        default:
            WriteSizeCustom();
            break;
    }
}

}  // namespace

// Starts the numbering again at 0; without this call it goes on from one list to the next.
void ResetThedaState() { gNextPolygonNumber = 0; }

// Converts the current line only. The leading marks and the blanks after them are cut off first,
// so marked and plain lines go through the same scans.
void ParseTheda() {
    std::string_view line = gLineBuffer;
    constexpr std::string_view kMarks = "!  !  @  !  !";
    if (HasPrefix(kMarks, line)) {
        line.remove_prefix(kMarks.size());
        line.remove_prefix(SkipBlanks(line));
    }
    std::uint32_t code = 0;
    gSizeY = 0.0;
    // The D-code is the last field. "1 A ROUND 50 N_A 12" stops the first scan at N_A with two
    // fields filled; the second scan then takes 50 and 12.
    if (ScanText(line, "%*u %*s %80s %lf %lf %u", {&gShapeWord, &gSizeX, &gSizeY, &code}) != 4) {
        // The failed scan may have filled Y before it stopped, so Y is cleared again for the
        // layout that has none.
        gSizeY = 0.0;
        if (ScanText(line, "%*u %*s %80s %lf N_A %u", {&gShapeWord, &gSizeX, &code}) != 3) return;
    }
    // The code goes into gDCode only now, so a line that fits neither layout leaves the D-code as
    // it was.
    gDCode = code;
    WriteThedaShape();
}

// Tries three layouts in turn: a plain one with two sizes, one framed by '|' with a single size,
// and a framed ring with "id" and "od". The first that fits is written; a line that fits none is
// skipped.
void ParseQRV724() {
    std::uint32_t code = 0;
    gSizeY = 0.0;
    if (ScanText(gLineBuffer, "D%u %*s %*c %80s %lf %lf", {&code, &gShapeWord, &gSizeX, &gSizeY}) !=
        4) {
        gSizeY = 0.0;
        const int values = ScanText(gLineBuffer, " | D%u %80s %lf", {&code, &gShapeWord, &gSizeX});
        // A point may come without a size: "| D12 Point" fills two fields and is accepted, while
        // other words need the size too.
        if (values == 3 || (values == 2 && HasPrefix("Po", gShapeWord))) {
            // The scan filled no size here, so gSizeX could still hold that of an earlier line.
            if (values == 2) gSizeX = 0.0;
        } else if (ScanText(gLineBuffer, " | D%u %80s id%lf ,od %lf",
                            {&code, &gShapeWord, &gSizeY, &gSizeX}) != 4) {
            // A ring gives its inner size first; the outer one is X.
            return;
        }
    }
    gDCode = code;
    WriteThedaShape();
}

}  // namespace convert
