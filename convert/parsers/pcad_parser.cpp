// P-CAD reports in several layouts: photoplotter wheel lines "position,size,
// shape,..." (with the special shapes named in the wheel heading), a table
// after "UNIT =", a table of English and metric columns, and two-column lists.
#include <string>
#include <vector>

#include "convert/parser_machinery.h"
#include "convert/parsers/report_lines.h"
#include "convert/parsers/self_reading_parsers.h"
#include "convert/report_header.h"
#include "convert/text_input.h"
#include "convert/text_scan.h"
#include "convert/units_keywords.h"

namespace convert {

namespace {

// LookUpShapeWord gives the position in this list, which WriteTableShape compares with TableShape,
// so the two must keep the same order.
const char* const kTableShapes[] = {"ROU", "SQU", "REC", "OVA", "THE", "TAR", "OBL", nullptr};
enum TableShape { kRound, kSquare, kRectangle, kOval, kThermal, kTarget, kOblong };
const char* const kColumnShapes[] = {"ROU", "SQU", nullptr};

const char* const kPairHeading =
    "#     #                English  Metric English  Metric     English  Metric";

// The layout stays until another heading changes it; None covers lists that come without one.
enum class Layout { None, Wheel, UnitTable, PairTable };

struct Wheel {
    // Read when the Wheel is made, at the start of ParsePcad, so the index must be set before
    // then. It limits the positions ConvertWheelLine accepts.
    int positions = gWheelSizeIndex == 1 ? 24 : 255;  // asked in the header pass
    std::vector<std::string> specialNames;            // shape codes 3, 4, ...
    // True from the wheel heading up to the first line that does not start with "#".
    bool readingNames = false;
};

// Works on the shared word and sizes, which the row readers must fill first; the rotation is in
// degrees as the row gives it, 0 when missing.
void WriteTableShape(int rotation) {
    switch (LookUpShapeWord(kTableShapes, 3)) {
        case kRound:
            // These shapes have one size, so a Y given in the row is dropped.
            gSizeY = 0.0;
            WriteStandardAperture(kShapeRound);
            break;
        case kSquare:
            gSizeY = 0.0;
            WriteStandardAperture(kShapeSquare);
            break;
        case kRectangle:
        case kOval:
            // The turn has to be applied before writing, as the line written takes its sizes from
            // the shared values.
            ApplyQuarterTurn(rotation);
            WriteStandardApertureWithY(kShapeRectangle);
            break;
        case kOblong:
            ApplyQuarterTurn(rotation);
            WriteStandardApertureWithY(kShapeObround);
            break;
        case kThermal:
            // Without an inner size the thermal gets 0.8 of the outer one: 60 gives an inner size
            // of 48 and a gap of 6.
            if (gSizeY == 0.0) gSizeY = 0.8 * gSizeX;
            WriteThermal4(0.1 * gSizeX, 45);
            break;
        case kTarget:
            WriteSizedTarget();
            break;
        default:
            WriteRotatedCustom(ToUnsigned(rotation));
            break;
    }
}

// "n Dcode word X Ytext text third rotation": a Y of "N" is none.
void ConvertUnitRow() {
    std::string yText, unused;
    double third = 0.0;
    std::uint32_t rotation = 0;
    // A row may end after its X, so the sizes are cleared to keep those of the previous row out.
    gSizeX = gSizeY = 0.0;
    // "1 12 REC 60 40 T 5 90" gives code 12, 60 by 40, third size 5 and rotation 90. Code, word
    // and X are the three fields a row must have.
    if (ScanText(gLineBuffer, "%*d %u %40s %lf %80s %80s %lf %u",
                 {&gDCode, &gShapeWord, &gSizeX, &yText, &unused, &third, &rotation}) < 3)
        return;
    // Y is scanned as text because "N" would stop a number scan and lose the fields after it. When
    // it is missing the text is empty and Y stays 0.
    if (yText != "N") ScanText(yText, "%lf", {&gSizeY});
    gThirdSize = third;
    WriteTableShape(static_cast<int>(rotation));
}

// "n Dcode word Xinch Xmetric Yinch Ymetric rotation": the output's pair.
void ConvertPairRow() {
    double xInch = 0.0, xMetric = 0.0, yInch = 0.0, yMetric = 0.0;
    std::uint32_t rotation = 0;
    // "1 D12 REC 60 1.524 40 1.016 90" gives 1.524 by 1.016 for metric output and 60 by 40
    // otherwise. Four fields are the least, since both X values must be there to choose from; a
    // missing Y stays 0.
    if (ScanText(gLineBuffer, "%*d D%u %40s %lf %lf %lf %lf %u",
                 {&gDCode, &gShapeWord, &xInch, &xMetric, &yInch, &yMetric, &rotation}) < 4)
        return;
    const bool metric = IsMetricOutput();
    gSizeX = metric ? xMetric : xInch;
    gSizeY = metric ? yMetric : yInch;
    WriteTableShape(static_cast<int>(rotation));
}

// "position,size,shape,...": shapes 0 and 2 round, 1 square, others the
// special shapes of the heading.
void ConvertWheelLine(const Wheel& wheel) {
    int position = 0, size = 0, shape = 0, rest = 0;
    // All four numbers are required. The fourth is not used, but asking for it keeps shorter comma
    // lists from being taken as wheel lines.
    if (ScanText(gLineBuffer, "%d,%d,%d,%d", {&position, &size, &shape, &rest}) != 4) return;
    // Checked before the cast below, which would turn a negative position into a huge one.
    if (position < 1 || position > wheel.positions) return;
    gDCode = WheelPositionToDCode(static_cast<std::uint32_t>(position));
    gSizeX = size;
    gSizeY = 0.0;
    gShapeWord.clear();
    // "5,60,1,0" is a square of size 60 at position 5.
    if (shape == 0 || shape == 1 || shape == 2) {
        ++gRecognizedCount;
        WriteStandardAperture(shape == 1 ? kShapeSquare : kShapeRound);
        return;
    }
    // Shape 3 is the first name of the heading, index 0. For a negative shape the subtraction
    // wraps round, so the test of shape >= 3 must stay in front of the lookup.
    const std::size_t special = static_cast<std::size_t>(shape) - 3;
    std::string name = shape >= 3 && special < wheel.specialNames.size()
                           ? wheel.specialNames[special]
                           : std::to_string(shape);
    // Keeps a name of several words together as one word.
    for (char& c : name)
        if (c == ' ') c = '_';
    gShapeWord = name;
    ReportUnrecognizedNamed(name);
}

// Two apertures a line, "Dcode size word" each; the words ROU and SQU.
bool ConvertTwoColumns() {
    int first = 0, firstSize = 0, second = 0, secondSize = 0;
    std::string firstWord, secondWord;
    // "1 D10 60 ROU x 2 D11 50 SQU" fits this form and gives two apertures. When it yields fewer
    // than three fields, the line is scanned again from its start in the form without row numbers
    // and D letters.
    int read = ScanText(gLineBuffer, "%*d D%d %d %40s %*s %*d D%d %d %40s",
                        {&first, &firstSize, &firstWord, &second, &secondSize, &secondWord});
    if (read < 3)
        read = ScanText(gLineBuffer, "%d%d%40s%*s%d%d%40s",
                        {&first, &firstSize, &firstWord, &second, &secondSize, &secondWord});
    // False tells ParsePcad to try the line as a wheel line instead.
    if (read < 3) return false;
    const auto write = [](int dcode, int size, const std::string& word) {
        gDCode = static_cast<std::uint32_t>(dcode);
        gSizeX = size;
        gSizeY = 0.0;
        gShapeWord = word;
        const int shape = LookUpShapeWord(kColumnShapes, 3);
        if (shape < 0)
            WriteSizeCustom();
        else
            WriteStandardAperture(shape == 0 ? kShapeRound : kShapeSquare);
    };
    write(first, firstSize, firstWord);
    // The second aperture is written only when all its fields were read; a line with just the
    // first is still good.
    if (read == 6) write(second, secondSize, secondWord);
    return true;
}

// "#    255 apertures, 66 special shapes": the "#" lines after it name the
// special shapes in order.
bool ReadWheelHeading(Wheel& wheel) {
    int positions = 0, specials = 0;
    // Both numbers must be there for the line to count as the heading; their values are not used
    // further.
    if (ScanText(gLineBuffer, "# %d apertures, %d special shap", {&positions, &specials}) != 2)
        return false;
    // A report can hold several wheels, and shape numbers refer to the names under the latest
    // heading.
    wheel.specialNames.clear();
    wheel.readingNames = true;
    return true;
}

}  // namespace

void ParsePcad() {
    Layout layout = Layout::None;
    Wheel wheel;
    do {
        // Headings are tried before the current layout, so any of them can end a table. The
        // continue goes on to the next line, so a heading is not converted as a row.
        if (ReadWheelHeading(wheel)) {
            layout = Layout::Wheel;
            continue;
        }
        if (LineHolds("UNIT =")) {  // its units were read in the header pass
            layout = Layout::UnitTable;
            continue;
        }
        if (LineHolds(kPairHeading)) {
            layout = Layout::PairTable;
            continue;
        }
        switch (layout) {
            case Layout::Wheel:
                // The order of these lines gives the shape numbers, so the names are added one
                // after another as they come.
                if (wheel.readingNames && !gLineBuffer.empty() && gLineBuffer[0] == '#') {
                    std::string name;
                    if (ScanText(gLineBuffer, "# %80[^\r\n]", {&name}) == 1) {
                        while (!name.empty() && name.back() == ' ') name.pop_back();
                        wheel.specialNames.push_back(name);
                    }
                    break;
                }
                // The first other line ends the list for good: a later "#" line is then treated as
                // a wheel line, not as another name.
                wheel.readingNames = false;
                ConvertWheelLine(wheel);
                break;
            case Layout::UnitTable:
                ConvertUnitRow();
                break;
            case Layout::PairTable:
                ConvertPairRow();
                break;
            case Layout::None:
                // The two-column form is tried first because ConvertWheelLine gives no sign of
                // whether it recognised the line.
                if (!ConvertTwoColumns()) ConvertWheelLine(wheel);
                break;
        }
    } while (NextReportLine());
}

}  // namespace convert
