// Telesis reports: flash definitions "(FLASH-name=definition)" ahead of the
// wheel, then one aperture a line "shape=size Dn", a flash naming its
// definition in place of a size.
#include <string>
#include <vector>

#include "convert/parser_machinery.h"
#include "convert/parsers/report_lines.h"
#include "convert/parsers/whole_report_parsers.h"
#include "convert/text_input.h"
#include "convert/text_scan.h"

namespace convert {

namespace {

// Words are looked up with a length of 4, so four letters are what tells these shapes apart; a new
// word has to differ from the others within them.
const char* const kTelesisShapes[] = {"LINE", "SQUA", "RECT", "OBLO", "CIRC", "FLASH", nullptr};
// Each value is the row of its word in kTelesisShapes, because the lookup result is compared with
// these values directly: CIRC is row 4 and kCircle is 4. A word added to one list needs the same
// place in the other.
enum TelesisShape { kLine, kSquare, kRectangle, kOblong, kCircle, kFlash };

// The name is the text between "(FLASH-" and '=', the text what follows up to ')'; the scan cuts
// each at 80 characters.
struct FlashDefinition {
    std::string name;
    std::string text;
};

// Starts with the line that is already current, hence the test at the end of the loop, and stops
// at the WHEEL line or at the end of the input. It moves the input forward, so the caller has to
// rewind before converting.
std::vector<FlashDefinition> ReadFlashDefinitions() {
    std::vector<FlashDefinition> flashes;
    do {
        if (HasPrefix("WHEEL", gLineBuffer)) break;
        FlashDefinition flash;
        // "(FLASH-A1=TR50X70X7)" gives the name "A1" and the text "TR50X70X7"; a line that does
        // not fill both fields is passed over.
        if (ScanText(gLineBuffer, "(FLASH-%80[^=]=%80[^)]", {&flash.name, &flash.text}) == 2)
            flashes.push_back(flash);
    } while (NextReportLine());
    return flashes;
}

// The match is exact, including case, and the first of two equal names wins. The pointer leads
// into the vector, so it holds as long as the vector lives and is not changed. Null means that the
// name has no definition.
const FlashDefinition* FindFlash(const std::vector<FlashDefinition>& flashes,
                                 const std::string& name) {
    for (const FlashDefinition& flash : flashes)
        if (flash.name == name) return &flash;
    return nullptr;
}

// A flash aperture by its definition; false when the definition gives no
// shape this library knows.
bool WriteFlash(const FlashDefinition* flash) {
    if (flash == nullptr) return false;
    if (HasPrefix("TR", flash->text)) {
        SetNumberCursor(flash->text);
        // The first number goes to Y and the second to X, so the order of these two reads matters;
        // the third is the gap.
        gSizeY = ReadNextNumber();
        gSizeX = ReadNextNumber();
        double gap = ReadNextNumber();
        // A gap of zero becomes a tenth of X: an X of 70 gives a gap of 7.
        if (gap == 0.0) gap = 0.1 * gSizeX;
        gGapGiven = false;
        WriteThermal4(gap, 45);
        return true;
    }
    if (HasPrefix("MOIRE", flash->text)) {
        WriteTargetDefault();
        return true;
    }
    if (HasPrefix("BLANK", flash->text)) {
        WriteStandardAperture(kShapeBlank);
        return true;
    }
    return false;
}

// Drops the first two characters of the line and reads "shape=size Dn" from the rest. A line of
// two characters or fewer becomes an empty text, which fails the scan, and a line without all
// three fields is skipped.
void ConvertTelesisLine(const std::vector<FlashDefinition>& flashes) {
    const std::string_view rest =
        gLineBuffer.size() > 2 ? std::string_view(gLineBuffer).substr(2) : std::string_view();
    if (ScanText(rest, " %80[^=]=%80s D%u", {&gShapeWord, &gTextField1, &gDCode}) != 3) return;
    // This text is read as numbers for the sized shapes, but for a flash it is the name to look
    // up.
    const std::string sizeText = gTextField1;
    SetNumberCursor(sizeText);
    gSizeX = ReadNextNumber();
    // The scan does not fill Y, so it is cleared here; otherwise a shape of one size would carry
    // the Y of an earlier aperture.
    gSizeY = 0.0;
    switch (LookUpShapeWord(kTelesisShapes, 4)) {
        case kRectangle:
        case kOblong: {
            // The switch does not keep its result, so the word is looked up again to tell the two
            // shapes of this branch apart.
            const bool rectangle = FindKeyword(gShapeWord, kTelesisShapes, 4) == kRectangle;
            gSizeY = ReadNextNumber();
            WriteStandardAperture(rectangle ? kShapeRectangle : kShapeObround);
            break;
        }
        case kFlash:
            if (!WriteFlash(FindFlash(flashes, sizeText))) {
                // The lookup knew the word FLASH, but its definition is absent or gives no usable
                // shape. One is taken off the recognised count, and the flash name replaces the
                // word FLASH before the shape is reported.
                --gRecognizedCount;
                gShapeWord = sizeText;
                ReportUnrecognizedShape();
                WriteSizeCustom();
            }
            break;
        case -1:
            WriteSizeCustom();
            break;
        default:
            gSizeX = TextToDouble(sizeText);
            WriteStandardAperture(
                FindKeyword(gShapeWord, kTelesisShapes, 4) == kSquare ? kShapeSquare : kShapeRound);
            break;
    }
}

}  // namespace

// Converts in two passes, as an aperture line can be written only when the definition it names is
// known. In the second pass the definition lines come by again: "(FLASH-A1=TR50)" with no D-code
// after it fails the aperture scan and is skipped.
void ParseTelesis() {
    const std::vector<FlashDefinition> flashes = ReadFlashDefinitions();
    RewindInput(gInputFile);
    while (NextReportLine()) ConvertTelesisLine(flashes);
}

}  // namespace convert
