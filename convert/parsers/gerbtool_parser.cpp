// Gerbtool and OrCAD reports: the first line in one of three table forms
// fixes how every later line is read.
#include <string>

#include "convert/parser_errors.h"
#include "convert/parser_machinery.h"
#include "convert/parsers/report_lines.h"
#include "convert/parsers/self_reading_parsers.h"
#include "convert/text_input.h"
#include "convert/text_scan.h"

namespace convert {

namespace {

// Converts a Gerbtool or OrCAD report whose rows come in one of three forms. ParseGerbtool reads
// on until FormOfLine recognizes a row, then sends that row and all later ones to the converter of
// that form. The form is never changed afterwards, so rows that do not fit it are skipped by the
// converter's own scan. The converters leave the D code and sizes in globals for the write calls.
enum class Form { None, Letters, Words, Lists };

// Scans into locals only, so testing a line leaves gDCode, gShapeWord and the sizes as they were.
// A form counts only when all of its fields are read.
Form FormOfLine() {
    std::string letter;
    int code = 0;
    std::string word;
    double x = 0.0;
    double y = 0.0;
    if (ScanText(gLineBuffer, "%*lf, %*lf, %[LOCR], D%d", {&letter, &code}) == 2)
        return Form::Letters;
    if (ScanText(gLineBuffer, "D%d %10s %lf %lf", {&code, &word, &x, &y}) == 4) return Form::Words;
    std::uint32_t number = 0;
    if (ScanText(gLineBuffer, "(App (D%u) (Shape %80[^)]) (Width %lf", {&number, &word, &x}) == 3)
        return Form::Lists;
    return Form::None;
}

// " Y, X, letter, Dn": C and O are obrounds unless both sizes agree.
void ConvertLetterLine() {
    char letter = 0;
    if (ScanText(gLineBuffer, " %lf, %lf, %c, D%u", {&gSizeY, &gSizeX, &letter, &gDCode}) != 4)
        return;
    if (!CheckDCode(true)) return;
    // Counted ahead for the known letters; the default case takes the count back before reporting
    // the letter.
    ++gRecognizedCount;
    switch (letter) {
        case 'C':
        case 'O':
            // For example, "0.05, 0.1, O, D12" has X 0.1 and Y 0.05 and becomes an obround.
            WriteStandardAperture(gSizeX != gSizeY ? kShapeObround : kShapeRound);
            break;
        case 'L':
            WriteStandardAperture(kShapeRound);
            break;
        case 'R':
            WriteStandardAperture(kShapeRectangle);
            break;
        default:
            --gRecognizedCount;
            gShapeWord = std::string(1, letter);
            ReportUnrecognizedNamed(gShapeWord);
            break;
    }
}

const char* const kWordShapes[] = {"ROU", "SQU", "REC", "OBL", "DON", "THE", "TAR", "DIA", nullptr};
enum WordShape { kRound, kSquare, kRectangle, kOblong, kDonut, kThermal, kTarget, kDiamond };

void ConvertWordLine() {
    std::uint32_t rotation = 0;
    // The columns between the sizes and the rotation are skipped. Four values are enough, and
    // rotation stays 0 when the line ends early.
    if (ScanText(gLineBuffer, "D%u %s %lf %lf %*s %*d %*lf %*s %u",
                 {&gDCode, &gShapeWord, &gSizeX, &gSizeY, &rotation}) < 4)
        return;
    switch (LookUpShapeWord(kWordShapes, 3)) {
        case kRound:
        case kSquare:
            gSizeY = 0.0;
            // Both cases share this body and the first lookup's result was not kept, so the word
            // is looked up again to tell them apart.
            WriteStandardApertureWithY(
                FindKeyword(gShapeWord, kWordShapes, 3) == kRound ? kShapeRound : kShapeSquare);
            break;
        case kRectangle:
        case kOblong: {
            const bool rectangle = FindKeyword(gShapeWord, kWordShapes, 3) == kRectangle;
            // Whole turns are dropped before the quarter turn is applied: 450 becomes 90.
            ApplyQuarterTurn(static_cast<int>(rotation % 360));
            WriteStandardApertureWithY(rectangle ? kShapeRectangle : kShapeObround);
            break;
        }
        case kDonut:
            // The larger size must be in gSizeX, whichever column it came from: 30 and 60 become
            // gSizeX 60 and gSizeY 30.
            if (gSizeY > gSizeX) SwapSizes();
            WriteStandardApertureWithY(kShapeRound);
            break;
        case kThermal:
            if (gSizeY > gSizeX) SwapSizes();
            WriteThermal45();
            break;
        case kTarget:
            WriteSizedTarget();
            break;
        case kDiamond:
            gSizeY = 0.0;
            WriteStandardApertureWithY(kShapeDiamond);
            break;
        default:
            WriteRotatedCustom(rotation);
            break;
    }
}

const char* const kListShapes[] = {"ROUN", "SQUA", "RECT", "DRAW", "THER", nullptr};
// Positions in kListShapes, so both must change together.
enum ListShape { kListRound, kListSquare, kListRectangle, kListDraw, kListThermal };

void ConvertListLine() {
    double cuts = 0.0;
    double angle = 0.0;
    double gap = 0.0;
    gSizeY = 0.0;
    // The thermal form is tried first and counts only with all seven values. Cuts and angle are
    // read as real numbers and made whole just before the write.
    const int thermalFields = ScanText(
        gLineBuffer, "(App (D%u) (Shape %80[^)])(ID %lf)(OD %lf)(N %lf)(Angle %lf)(Gap %lf",
        {&gDCode, &gShapeWord, &gSizeX, &gSizeY, &cuts, &angle, &gap});
    if (thermalFields != 7) {
        // A thermal scan that stopped partway may have filled gSizeY, and the second form may have
        // no height to replace it.
        gSizeY = 0.0;
        const int fields =
            ScanText(gLineBuffer, "(App (D%u) (Shape %80[^)]) (Width %lf) (Height %lf)",
                     {&gDCode, &gShapeWord, &gSizeX, &gSizeY});
        if (fields < 3) return;
    }
    switch (LookUpShapeWord(kListShapes, 4)) {
        case kListRound:
        case kListDraw:
            WriteStandardAperture(kShapeRound);
            break;
        case kListSquare:
            WriteStandardAperture(kShapeSquare);
            break;
        case kListRectangle:
            WriteStandardAperture(kShapeRectangle);
            break;
        case kListThermal:
            // The line gives the inner size first, so ID 40 and OD 60 are swapped to gSizeX 60 and
            // gSizeY 40.
            SwapSizes();
            gGapGiven = true;
            WriteThermal(gap, ToUnsigned(cuts), ToUnsigned(angle));
            break;
        default:
            WriteSizeCustom();
            break;
    }
}

}  // namespace

void ParseGerbtool() {
    Form form = Form::None;
    do {
        form = FormOfLine();
    } while (form == Form::None && NextReportLine());
    // Reached with no form only when the input ended without a recognizable row.
    if (form == Form::None) ReportParserError(kErrorNoApertureInfo, {gInputPath});
    // The line that settled the form is still in gLineBuffer and is a row itself, so it is
    // converted before the next one is read.
    do {
        switch (form) {
            case Form::Letters:
                ConvertLetterLine();
                break;
            case Form::Words:
                ConvertWordLine();
                break;
            case Form::Lists:
                ConvertListLine();
                break;
            case Form::None:
                break;
        }
    } while (NextReportLine());
}

}  // namespace convert
