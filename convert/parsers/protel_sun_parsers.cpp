// Protel and Sun aperture lines.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "convert/parser_machinery.h"
#include "convert/parsers/macro_files.h"
#include "convert/parsers/one_line_parsers.h"
#include "convert/text_input.h"
#include "convert/text_scan.h"

namespace convert {

namespace {

// The place of a word is its ProtelShape value, so both lists must change together. Longer words
// stand here cut to six letters, the length that ParseProtel passes to LookUpShapeWord.
const char* const kProtelShapes[] = {"circul", "roundr", "rectan", "square", "relief",
                                     "morie",  "moire",  "crossh", "round",  "rounde",
                                     "draw",   "octago", nullptr};
enum ProtelShape {
    kCircular,
    kRoundRect,
    kRectangular,
    kSquareRounded,
    kRelief,
    kMorie,
    kMoire,
    kCrosshair,
    kRoundWord,
    kRounded,
    kDraw,
    kOctagonal
};

// In the order of SunShape, two letters each, which is the length ParseSun passes to
// LookUpShapeWord.
const char* const kSunShapes[] = {"ci", "th", "rc", "ov", "do", "hr", "br", nullptr};
enum SunShape {
    kSunCircle,
    kSunThermal,
    kSunRect,
    kSunOval,
    kSunDonut,
    kSunHoledRect,
    kSunRoundedRect
};

// A Protel relief line: inner and outer sizes, the gap and the cuts.
bool ConvertProtelRelief() {
    std::uint32_t code = 0;
    double inner = 0.0;
    double outer = 0.0;
    double gap = 0.0;
    int cuts = 0;
    // Two numbers and a word between the first and second size are skipped. All five stored values
    // must be there, or the line is left to the general formats of ParseProtel.
    if (ScanText(gLineBuffer, "D%u RELIEF %lf %*lf %*lf %*s %lf %lf %d",
                 {&code, &inner, &outer, &gap, &cuts}) != 5)
        return false;
    gDCode = code;
    // A refused D-code still returns true: the line was a relief line, and ParseProtel must not
    // read it a second time.
    if (!CheckDCode(true)) return true;
    ++gRecognizedCount;
    // The second value is added to the first: 40 and 10 give sizes of 50 and 40.
    gSizeX = inner + outer;
    gSizeY = inner;
    gGapGiven = true;
    WriteThermal(gap, ToWholeCount(cuts), 45);
    return true;
}

}  // namespace

void ParseProtel() {
    // Must come first, because the general format below also accepts "D10 RELIEF 50" and would
    // lose the gap and the cuts.
    if (ConvertProtelRelief()) return;
    std::uint32_t code = 0;
    gSizeY = gThirdSize = 0.0;
    std::string usage;
    double rotation = 0.0;
    // The use and the rotation are optional, and only a line with all seven values can have its
    // sizes swapped. A rotation of 90, -90 or 270 leaves 90 after the division by 180 and swaps
    // them; 0 and 180 do not.
    int values = ScanText(gLineBuffer, "D%u %80s %lf %lf %lf %80s %lf",
                          {&code, &gShapeWord, &gSizeX, &gSizeY, &gThirdSize, &usage, &rotation});
    // The aperture files of Protel for Windows end with the use and the
    // rotation: a quarter turn gives the aperture its sizes the other way
    // round.
    if (values == 7 && std::fmod(std::fabs(rotation), 180.0) == 90.0) std::swap(gSizeX, gSizeY);
    // A code, a word and one size are the least that is accepted. Otherwise the line is tried
    // again from its first colon, in the form ": D10 ROUND (50 x 60) 5".
    if (values < 3) {
        const std::size_t colon = gLineBuffer.find(':');
        if (colon == std::string::npos) return;
        // The first attempt may have stored something here before it failed.
        gSizeY = gThirdSize = 0.0;
        values = ScanText(std::string_view(gLineBuffer).substr(colon), ": D%u %80s (%lf x %lf) %lf",
                          {&code, &gShapeWord, &gSizeX, &gSizeY, &gThirdSize});
        if (values < 3) return;
    }
    gDCode = code;
    if (!CheckDCode(true)) return;
    switch (LookUpShapeWord(kProtelShapes, 6)) {
        case kSquareRounded:
            ScaleAndWriteRoundedRect();
            break;
        case kRectangular:
        case kRoundRect:
            // The sizes decide, not the word: 50 by 50 is written as a square with its second size
            // cleared, 50 by 60 as a rectangle.
            if (gSizeY == gSizeX) {
                gSizeY = 0.0;
                WriteStandardApertureWithY(kShapeSquare);
            } else {
                WriteStandardApertureWithY(kShapeRectangle);
            }
            break;
        case kRelief:
            // Equal sizes leave no ring, so the inner size becomes 80 percent of the outer one.
            // The line gives no gap either, and a tenth of the outer size is used: 100 by 100
            // becomes 100 and 80 with a gap of 10.
            if (gSizeY == gSizeX) gSizeY = 0.8 * gSizeX;
            gGapGiven = false;
            WriteThermal4(0.1 * gSizeX, 45);
            break;
        case kMorie:
        case kMoire:
        case kCrosshair:
            WriteTargetDefault();
            break;
        case kOctagonal:
            // An octagon is written only when both sizes agree; another one is handed over as
            // unrecognized.
            if (gSizeY == gSizeX)
                WriteStandardApertureWithY(kShapeOctagon);
            else
                TakeBackAsUnrecognized();
            break;
        case kCircular:
        case kRoundWord:
        case kRounded:
        case kDraw:
            if (gSizeY != gSizeX) {
                WriteStandardApertureWithY(kShapeObround);
            } else {
                gSizeY = 0.0;
                WriteStandardApertureWithY(kShapeRound);
            }
            break;
        default:
            // For an unknown word the third number is passed on as the rotation.
            WriteRotatedCustom(ToWholeCount(gThirdSize));
            break;
    }
}

// The second number of the line is skipped. The word after it holds both the shape letters and the
// sizes, so the shape is looked up in the same text from which the numbers are read.
void ParseSun() {
    std::uint32_t code = 0;
    if (ScanText(gLineBuffer, "D%u %*d %80s", {&code, &gShapeWord}) < 2) return;
    gDCode = code;
    const std::string word = gShapeWord;
    ReadSizesFrom(word);
    switch (LookUpShapeWord(kSunShapes, 2)) {
        case kSunThermal: {
            // Cuts, outer, inner, gap and angle, in that order.
            SetNumberCursor(word);
            // Every call takes the next number of the word, so these reads must stay separate
            // statements in this order; as arguments of one call they could be evaluated in
            // another. The numbers 4, 100, 80, 10.5 and 45 give 4 cuts, sizes of 100 and 80, a gap
            // of 10 and an angle of 45.
            const double cuts = ReadNextNumber();
            gSizeX = ReadNextNumber();
            gSizeY = ReadNextNumber();
            const double gap = std::trunc(ReadNextNumber());
            const double angle = ReadNextNumber();
            gGapGiven = true;
            WriteThermal(gap, ToWholeCount(cuts), ToWholeCount(angle));
            break;
        }
        case kSunDonut:
        case kSunCircle:
            WriteStandardApertureWithY(kShapeRound);
            break;
        case kSunHoledRect: {
            // Goes on reading where ReadSizesFrom stopped, so it must follow that call directly.
            // Unequal sizes with a hole need a macro, and without one they make a plain rectangle.
            // Equal sizes make a square that carries the hole as its second size, 0 included.
            const double hole = ReadNextNumber();
            if (gSizeX != gSizeY && hole != 0.0) {
                gThirdSize = hole;
                if (WriteRectangleWithHoleMacro(0.0, 0.0)) break;
                // When the macro cannot be written, the line leaves the recognized count and is
                // reported, then kept as a custom aperture with its hole.
                --gRecognizedCount;
                ReportUnrecognizedShape();
                WriteSizeCustom3(hole);
            } else if (gSizeX != gSizeY) {
                WriteStandardApertureWithY(kShapeRectangle);
            } else {
                gSizeY = hole;
                WriteStandardApertureWithY(kShapeSquare);
            }
            break;
        }
        case kSunRoundedRect:
            gThirdSize = ReadNextNumber();
            ScaleAndWriteRoundedRect();
            break;
        case kSunRect:
            WriteStandardApertureWithY(kShapeRectangle);
            break;
        case kSunOval:
            WriteStandardApertureWithY(kShapeObround);
            break;
        default:
            if (gMapUnrecognized) WriteCustomAperture(word);
            break;
    }
}

}  // namespace convert
