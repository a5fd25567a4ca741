// Interactive, Intergraph, KLA, Megatek, TS and Valor aperture lines: the
// shape is a letter or the first letters of a name.
#include <cctype>
#include <string>

#include "convert/parser_machinery.h"
#include "convert/parsers/one_line_parsers.h"
#include "convert/text_input.h"
#include "convert/text_scan.h"

namespace convert {

namespace {

// Converts single aperture lines of six report styles in which a letter, or the first letters of a
// name, gives the shape. Each parser scans gLineBuffer, stores the D code and sizes in globals,
// and then picks the write call. Where the shape is not looked up in a table, the parser keeps
// gRecognizedCount itself. Some raise it before the choice is made and lower it again when no
// shape fits.
const char* const kIntergraphShapes[] = {"round", "squar", "recta", "ellip", nullptr};

// The cast matters because isdigit is undefined for negative values, which a plain char can hold.
bool IsDigitChar(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

void ParseInteractive() {
    int code = 0;
    char letter = '\0';
    gSizeY = 0.0;
    const int values = ScanText(gLineBuffer, "%d=%c,%lfX%lf", {&code, &letter, &gSizeX, &gSizeY});
    if (values < 3) return;
    gDCode = static_cast<std::uint32_t>(code);
    if (!CheckDCode(true)) return;
    // With one size only, a C has no second size and another letter gets equal sides: "12=R,60"
    // becomes 60 by 60.
    if (values == 3) gSizeY = letter == 'C' ? 0.0 : gSizeX;
    gShapeWord = std::string(1, letter);
    switch (letter) {
        case 'C':
            ++gRecognizedCount;
            WriteStandardApertureWithY(kShapeRound);
            break;
        case 'R':
            ++gRecognizedCount;
            WriteStandardApertureWithY(kShapeRectangle);
            break;
        default:
            ReportUnrecognizedNamed(gShapeWord);
            break;
    }
}

void ParseIntergraph() {
    std::uint32_t code = 0;
    gSizeY = 0.0;
    if (ScanText(gLineBuffer, "%*s %u %lf %*c %lf", {&code, &gSizeX, &gSizeY}) < 2) return;
    gDCode = code;
    if (!CheckDCode(true)) return;
    gShapeWord.clear();
    // The word may be missing; the clear above then leaves gShapeWord empty instead of holding the
    // last line's word.
    ScanText(TextFromColumn(gLineBuffer, 29), "%14s", {&gShapeWord});
    std::string_view line = gLineBuffer;
    // The newline must go first, or it would count toward the length tested against column 61.
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    const std::string_view corner = TextFromColumn(line, 61);
    // A digit at column 61 is a corner size and makes the aperture a rounded rectangle, whatever
    // its shape word says. The table lookup is passed over, so the count is raised here.
    if (line.size() > 61 && !corner.empty() && IsDigitChar(corner[0])) {
        ++gRecognizedCount;
        gThirdSize = TextToDouble(corner);
        // A line with one size describes a square, so the missing side is copied.
        if (gSizeY == 0.0) gSizeY = gSizeX;
        ScaleAndWriteRoundedRect();
        return;
    }
    WriteStandardOf(LookUpShapeWord(kIntergraphShapes, 5),
                    {kShapeRound, kShapeSquare, kShapeRectangle, kShapeObround}, true);
}

void ParseKLA() {
    std::uint32_t code = 0;
    if (ScanText(gLineBuffer, "%*d %u %80s", {&code, &gShapeWord}) < 2) return;
    gDCode = code;
    if (!CheckDCode(true)) return;
    // The number cursor runs over this text, and the thermal case reads on from it, so it is kept
    // in a local for the whole call.
    const std::string text = gShapeWord;
    ReadSizesFrom(text);
    switch (text[0]) {
        case 'c':
        case 'd':
            ++gRecognizedCount;
            WriteStandardApertureWithY(kShapeRound);
            break;
        case 'r':
            ++gRecognizedCount;
            WriteStandardApertureWithY(kShapeRectangle);
            break;
        case 't': {
            ++gRecognizedCount;
            // These reads carry on where ReadSizesFrom stopped: "t60x40x10x4x45" has sizes 60 and
            // 40, gap 10, four cuts and angle 45.
            const double gap = ReadNextNumber();
            const double cuts = ReadNextNumber();
            const double angle = ReadNextNumber();
            gGapGiven = true;
            WriteThermal(gap, ToWholeCount(cuts), ToWholeCount(angle));
            break;
        }
        default:
            ReportUnrecognizedNamed(text);
            break;
    }
}

void ParseMegatek() {
    std::uint32_t code = 0;
    char letter = '\0';
    int afterLetter = 0;
    // The %n offset is not part of the returned count, so three values make a full match. It marks
    // the place just behind the letter.
    if (ScanText(gLineBuffer, " D%u %lf %c%n", {&code, &gSizeX, &letter, &afterLetter}) < 3) return;
    gDCode = code;
    gSizeY = 0.0;
    ++gRecognizedCount;
    switch (letter) {
        case 'R':
        case 'T':
            WriteStandardAperture(kShapeRound);
            return;
        case 'S':
            WriteStandardAperture(kShapeSquare);
            return;
        case 'X': {
            // The second size follows the X directly: for "D12 60X30" the rest is "30", which
            // becomes gSizeY.
            const std::string_view rest =
                std::string_view(gLineBuffer).substr(static_cast<std::size_t>(afterLetter));
            SetNumberCursor(rest);
            gSizeY = ReadNextNumber();
            WriteStandardAperture(kShapeRectangle);
            return;
        }
        default:
            break;
    }
    gShapeWord.clear();
    // One letter was not enough, so the line is scanned again for the whole word. Words starting
    // with R, T, S or X never get this far.
    ScanText(gLineBuffer, " %*s %*lf %80s", {&gShapeWord});
    if (gShapeWord == "(BLANK)") {
        WriteStandardAperture(kShapeBlank);
    } else if (gLineBuffer.find("MOIRE") != std::string::npos) {
        WriteTargetDefault();
    } else {
        --gRecognizedCount;
        ReportUnrecognizedSizeCustom();
    }
}

void ParseTS() {
    std::uint32_t code = 0;
    char letter = '\0';
    gSizeY = 0.0;
    const int values = ScanText(gLineBuffer, " %u %c %lf %lf", {&code, &letter, &gSizeX, &gSizeY});
    if (values < 3 || values > 4) return;
    gDCode = code;
    ++gRecognizedCount;
    switch (letter) {
        case 'M':
            // An M with one size is a square, with two a rectangle.
            WriteStandardAperture(gSizeY != 0.0 ? kShapeRectangle : kShapeSquare);
            break;
        case 'S':
            WriteStandardAperture(kShapeSquare);
            break;
        case 'O':
            // An obround needs both sizes, so a single one is used twice.
            if (gSizeY == 0.0) gSizeY = gSizeX;
            WriteStandardAperture(kShapeObround);
            break;
        case 'R':
            WriteStandardAperture(kShapeRound);
            break;
        case 'T':
            WriteThermal45();
            break;
        default:
            --gRecognizedCount;
            gShapeWord = std::string(1, letter);
            ReportUnrecognizedNamed(gShapeWord);
            break;
    }
}

void ParseValor() {
    std::uint32_t code = 0;
    std::uint32_t rotation = 0;
    if (ScanText(gLineBuffer, "dcode%u %80s %u", {&code, &gShapeWord, &rotation}) < 2) return;
    gDCode = code;
    if (!CheckDCode(true)) return;
    const std::string name = gShapeWord;
    SetNumberCursor(name);
    gSizeX = ReadNextNumber();
    gSizeY = 0.0;
    ++gRecognizedCount;
    // This must be tested before the single r below, which would take every rectangle as round.
    if (HasPrefix("re", name)) {
        gSizeY = ReadNextNumber();
        ApplyQuarterTurn(static_cast<int>(rotation % 360));
        // After the sizes' "x": "xc" rounds the ends, another "x" the corners.
        const std::size_t first = name.find('x');
        // In "re60x30xc" the second x is followed by c and gives an obround; in "re60x30x5" it is
        // followed by the corner size 5. Without a second x the corners stay square.
        const std::size_t second =
            first == std::string::npos ? std::string::npos : name.find('x', first + 1);
        if (second == std::string::npos) {
            WriteStandardAperture(kShapeRectangle);
        } else if (second + 1 < name.size() && name[second + 1] == 'c') {
            WriteStandardAperture(kShapeObround);
        } else {
            SetNumberCursor(std::string_view(name).substr(second));
            gThirdSize = ReadNextNumber();
            ScaleAndWriteRoundedRect();
        }
    } else if (name[0] == 'r') {
        WriteStandardAperture(kShapeRound);
    } else if (name[0] == 's') {
        WriteStandardAperture(kShapeSquare);
    } else {
        --gRecognizedCount;
        // The rotation becomes part of the reported name, so one shape at two angles gives two
        // names: "pad" at 90 is "padR90".
        ReportUnrecognizedNamed(name + 'R' + std::to_string(rotation));
    }
}

}  // namespace convert
