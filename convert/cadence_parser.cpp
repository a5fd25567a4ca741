/*
 * Reads aperture reports whose lines hold a shape word, sizes, an optional rotation and a D code.
 * CadenceHeaderRules goes through the input for units, zero suppression and number format, then
 * hands the units to SettleReportUnits. ParseCadence takes the one line in gLineBuffer, splits it
 * into the shared text fields, settles the D code and writes an aperture by shape. Flashes go on
 * to ConvertFlash, which reads the shape out of the size text. Fields, sizes and D code are
 * globals shared with the writing functions, so they must be set before each write.
 */
#include "convert/cadence_parser.h"

#include "convert/parser_machinery.h"
#include "convert/parsers/report_lines.h"
#include "convert/report_header.h"
#include "convert/text_input.h"
#include "convert/text_scan.h"
#include "convert/units_keywords.h"
#include "platform/core/text_scanner.h"

namespace convert {

namespace {

const char* const kCadenceShapes[] = {"CIR", "SQU", "REC", "OBL", "FLA", "LIN", nullptr};
// The values are positions in kCadenceShapes, so both lists must keep the same order.
enum CadenceShape { kCircle, kSquare, kRectangle, kOblong, kFlash, kLine };

// The integer at the start of a field; 0 when there is none.
int FieldInteger(const std::string& field) {
    int value = 0;
    ScanText(field, "%d", {&value});
    return value;
}

bool BeginsWithD(const std::string& field) { return !field.empty() && field[0] == 'D'; }

bool HoldsTDigit(const std::string& text) {
    // Written as i + 1 < size() because size() - 1 would wrap for an empty text.
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == 'T' && platform::IsDigit(static_cast<unsigned char>(text[i + 1])))
            return true;
    return false;
}

bool Holds(const std::string& text, const char* word) {
    return text.find(word) != std::string::npos;
}

// A flash: the shape is named by its size text.
void ConvertFlash() {
    const std::string sizeText = gTextField1;
    SetNumberCursor(sizeText);
    gSizeX = ReadNextNumber();
    gSizeY = ReadNextNumber();
    const unsigned rotation = ToUnsigned(FieldInteger(gTextField2));
    if (gSizeY > gSizeX) SwapSizes();

    // Must come before the thermal tests: "DONUT60" holds a 'T' followed by a digit and would
    // otherwise count as a numbered thermal.
    if (Holds(sizeText, "DONUT") || Holds(sizeText, "SPOT")) {
        WriteStandardApertureWithY(kShapeRound);
        return;
    }
    const bool numberedThermal = HoldsTDigit(sizeText);
    if ((numberedThermal || Holds(sizeText, "WAY") || Holds(sizeText, "DEG") ||
         Holds(sizeText, "TH")) &&
        gSizeX != 0.0) {
        double gap = 0.0;
        unsigned baseAngle = 0;
        // The numbers are taken from the text in order: two sizes, the gap, then the cuts only
        // with "WAY" and the angle only with "DEG". Moving one of these reads would shift the
        // others.
        if (!numberedThermal && gSizeY != 0.0) {
            gap = ReadNextNumber();
            gGapGiven = true;
        } else {
            gGapGiven = false;
            // A numbered thermal, or one without a second size, gets its measures from the first:
            // 100 gives an inner size of 80 and a gap of 10.
            gSizeY = 0.8 * gSizeX;
            gap = 0.1 * gSizeX;
            baseAngle = 45;
        }
        const unsigned cuts = Holds(sizeText, "WAY") ? ToUnsigned(ReadNextNumber()) : 4;
        if (Holds(sizeText, "DEG")) baseAngle = ToUnsigned(ReadNextNumber());
        if (gSizeY > gSizeX) SwapSizes();
        // Added in 64 bits so the sum cannot wrap before the remainder. Rotation 45 with base
        // angle 45 gives 90, and 225 gives 270, both written as 90; other sums are written as 45.
        const unsigned turned =
            static_cast<unsigned>((static_cast<unsigned long long>(rotation) + baseAngle) % 360);
        WriteThermal(gap, cuts, turned == 90 || turned == 270 ? 90 : 45);
        return;
    }
    if (Holds(sizeText, "BLANK")) {
        WriteStandardApertureWithY(kShapeBlank);
        return;
    }
    // The word matched as a flash but its size text names no known shape, so one is taken off the
    // recognized count. When mapping is on, "LOGO" turned by 90 is written as custom "LOGOR90".
    --gRecognizedCount;
    ReportUnrecognizedShape();
    if (gMapUnrecognized) WriteCustomAperture(sizeText + 'R' + std::to_string(rotation));
}

}  // namespace

bool CadenceHeaderRules(HeaderPass& pass) {
    if (!pass.keepUnits) gUnitsIndex = 1;
    while (ReadLine(gInputFile, gInputPath, TapeCode::Ascii) == 0) {
        std::string word;
        std::uint32_t integerDigits = 0;
        std::uint32_t decimalDigits = 0;
        if (ScanText(gLineBuffer, "INPUT-UNITS %100s", {&word}) == 1) {
            if (platform::StartsWithNoCase(word, "ENGLISH") ||
                platform::StartsWithNoCase(word, "INCHES")) {
                gUnitsIndex = 1;
            } else if (platform::StartsWithNoCase(word, "METRIC")) {
                gUnitsIndex = 5;
            } else {
                // Another units word is left to UnitsWordToIndex and ends the reading; after the
                // words above it goes on, so a later INPUT-UNITS line replaces an earlier one.
                UnitsWordToIndex(word);
                pass.unitsFound = true;
                break;
            }
        } else if (ScanText(gLineBuffer, "SUPPRESS-LEAD-ZEROES %80s", {&word}) == 1) {
            // Only YES has an effect; another answer leaves the zero setting as it was.
            if (HasPrefix("YES", word)) SetZeroOmissionLetter('L');
        } else if (ScanText(gLineBuffer, "SUPPRESS-TRAIL-ZEROES %80s", {&word}) == 1) {
            if (HasPrefix("YES", word)) SetZeroOmissionLetter('T');
        } else if (ScanText(gLineBuffer, "FORMAT %u.%u", {&integerDigits, &decimalDigits}) == 2) {
            SetFormatDigits(integerDigits, decimalDigits);
        }
    }
    return SettleReportUnits(pass, gUnitsIndex);
}

void ParseCadence() {
    if (HasPrefix("#", gLineBuffer)) return;
    // A line may fill only three fields, and text left from the line before could then be taken
    // for this line's D code or rotation.
    gTextField3.clear();
    gTextField4.clear();
    if (ScanText(gLineBuffer, "%80s %80s %80s %80s %80s",
                 {&gShapeWord, &gTextField1, &gTextField2, &gTextField3, &gTextField4}) < 3)
        return;
    // With a single size the D code stands in the second field, so it is moved on to where the
    // search below looks.
    if (BeginsWithD(gTextField2)) ShiftField(gTextField3, gTextField2, "0");
    // "REC 60 40 D11" has its code in the third field and no rotation; "REC 60 40 90 D11" has 90
    // there and the code in the fourth. A line without a code is skipped.
    const std::string* codeField = BeginsWithD(gTextField3)   ? &gTextField3
                                   : BeginsWithD(gTextField4) ? &gTextField4
                                                              : nullptr;
    if (codeField == nullptr) return;
    std::uint32_t code = 0;
    ScanText(std::string_view(*codeField).substr(1), "%u", {&code});
    gDCode = code;
    if (!CheckDCode(true)) return;

    gSizeX = TextToDouble(gTextField1);
    // Cleared so that shapes with one size do not carry the previous line's Y.
    gSizeY = 0.0;
    const int rotation = BeginsWithD(gTextField3) ? 0 : FieldInteger(gTextField3);
    switch (LookUpShapeWord(kCadenceShapes, 3)) {
        case kCircle:
        case kLine:
            WriteStandardApertureWithY(kShapeRound);
            break;
        case kSquare:
            WriteStandardApertureWithY(kShapeSquare);
            break;
        case kRectangle:
        case kOblong: {
            const bool rectangle = FindKeyword(gShapeWord, kCadenceShapes, 3) == kRectangle;
            // A quarter turn exchanges the two size fields, and so the sizes.
            RotateTextFields(rotation);
            // Read only after the turn, since gSizeX still holds the unturned field: 60 by 40 at
            // 90 degrees becomes X 40 and Y 60.
            gSizeX = TextToDouble(gTextField1);
            gSizeY = TextToDouble(gTextField2);
            WriteStandardApertureWithY(rectangle ? kShapeRectangle : kShapeObround);
            break;
        }
        case kFlash:
            ConvertFlash();
            break;
        default:
            gSizeY = TextToDouble(gTextField2);
            WriteRotatedCustom(ToUnsigned(rotation));
            break;
    }
}

}  // namespace convert
