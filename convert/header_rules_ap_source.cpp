// Header rules of the unnamed report sources.
#include <string>

#include "convert/conversion_run.h"
#include "convert/conversion_state.h"
#include "convert/header_rule_tests.h"
#include "convert/header_rules.h"
#include "convert/parser_errors.h"
#include "convert/parsers/report_lines.h"
#include "convert/text_input.h"
#include "convert/text_scan.h"
#include "convert/units_keywords.h"

namespace convert {

namespace {

void ReportSyntaxError() {
    ReportParserError(kErrorSyntax, {gLineNumber, gLineBuffer, gInputPath});
}

// "Settle, never found": the units are asked whenever the caller does not
// know them, whatever the report says.
bool SettleNeverFound(HeaderPass& pass) {
    pass.unitsFound = false;
    return SettleUnits(pass);
}

// The table heading of type 64: code page 437 frame lines around the
// column titles.
const std::string& FileTableHeading() {
    // The literals are split because a hex escape takes in every hex digit that follows: "\xB3"
    // joined to "FILE#" would swallow the F.
    static const std::string heading =
        "\xB3"
        "FILE#"
        "\xB3"
        "   FILE NAME   "
        "\xB3"
        "IMAGE"
        "\xB3" +
        std::string(34, ' ') +
        "\xB3"
        "MERGE WITH "
        "\xB3";
    return heading;
}

}  // namespace

// Reads a block of layer names, then takes units from the aperture lines. A dry run skips the name
// block and tests every line for units instead. The units are not settled here, so the result is
// true whatever was found.
bool ApSource5HeaderRules(HeaderPass& pass) {
    bool more = NextHeaderLine();
    if (!IsDryRun()) {
        std::size_t nodes = 0;
        std::string name;
        while (more && !IsEmptyLine() && ScanWord("%30s", name)) {
            AddEnvLayer(name);
            ++nodes;
            more = NextHeaderLine();
        }
        if (nodes == 0) ReportParserError(kErrorMissingHeader);
        // Drops the line that ended the names, so the units scan starts on the one after it.
        if (more) more = NextHeaderLine();
    }
    for (; more; more = NextHeaderLine()) {
        std::string word;
        // A line such as "1 - D10* 0.010 inch" yields "inch"; number, code and size are matched
        // but not kept. With several such lines the last one decides.
        if (ScanWord("%*u - D%*u* %*lf %100s", word)) UnitsWord(pass, word, false);
    }
    return true;
}

// Walks the report section by section. Each inner loop uses up its section and the empty line that
// ends it, then the outer loop looks for the next title. A dry run still reads the names but
// stores none.
bool ApSource7HeaderRules(HeaderPass& pass) {
    while (NextHeaderLine()) {
        std::string word;
        if (LineHolds("File Name")) {
            if (SkipLines(2) < 0) return true;
            while (NextHeaderLine() && !IsEmptyLine())
                if (ScanWord(" %30s", word) && !IsDryRun()) AddEnvLayer(word);
        } else if (LineHolds("Gerber Data Format")) {
            if (SkipLines(2) < 0) return true;
            while (NextHeaderLine() && !IsEmptyLine()) {
                if (ScanWord(" Coordinates : %100s", word))
                    CoordinateWord(word);
                else if (ScanWord(" Units : %s", word))
                    UnitsWord(pass, word, false);
                else if (ScanWord(" Suppress zeros : %100s", word))
                    ZeroWord(word);
                else
                    ScanDigits(" Number Format : %u.%u");
            }
        } else if (ScanWord("Aperture Table - Dimensions in %s", word)) {
            // The table title sets the units through the scale, not through UnitsWord, and the
            // break leaves the input just after that title.
            UnitsWordToScale(word);
            break;
        }
    }
    return true;
}

// Asks for the units before reading anything, since no line read here sets them. Outside a dry run
// it then finds the framed file table and turns each row into a layer; a report without the table
// is accepted with no layers.
bool ApSource9HeaderRules(HeaderPass& pass) {
    if (!PresetAndAsk(pass, 1)) return false;
    if (IsDryRun()) return true;
    bool found = false;
    while (NextHeaderLine())
        if (LineBegins(FileTableHeading())) {
            found = true;
            break;
        }
    if (!found) return true;
    std::string suffix;
    // The row below the heading carries a suffix of up to four characters, which is appended to
    // each file name further down.
    if (!NextHeaderLine() || !ScanWord("\xB3 \xB3 %4s", suffix)) {
        ReportSyntaxError();
        return true;
    }
    if (SkipLines(2) < 0) {
        ReportSyntaxError();
        return true;
    }
    // "\xC0" is the lower left frame corner in code page 437, so it marks the end of the table.
    while (NextHeaderLine() && !LineBegins("\xC0")) {
        std::string name;
        char kind = 0;
        if (ScanText(gLineBuffer, "%*s %30s %*c %c", {&name, &kind}) != 2) {
            ReportSyntaxError();
            // One bad row drops the whole layer list, so that no half-read table stays behind.
            FreeEnvLayers();
            return true;
        }
        name = (name + suffix).substr(0, EnvLayerEntry::kNameLimit);
        // Numbers continue from the layers already present. The second value cycles through 1 to
        // 15: layer 15 gets 15 and layer 16 gets 1 again.
        const std::uint32_t number = static_cast<std::uint32_t>(gEnvLayers.size() + 1);
        AddEnvLayerNode(number, (number - 1) % 15 + 1, kind == 'P' ? 1 : 3, name);
    }
    return true;
}

bool ApSource12HeaderRules(HeaderPass& pass) {
    PresetUnits(pass, 4);
    while (NextHeaderLine()) {
        int numerator = 0;
        int denominator = 0;
        std::string word;
        // "Unit:1/1000inch" gives 1, 1000 and "inch", so the scale is divided by 1000. The word
        // must be applied first, because the ratio works on the scale it leaves.
        if (ScanText(gLineBuffer, "Unit:%d/%d%80s", {&numerator, &denominator, &word}) < 1)
            continue;
        UnitsWord(pass, word, true);
        // A ratio without its second number would divide by zero: then the
        // word's units stand as they are.
        if (denominator != 0) gUnitsScale = numerator * gUnitsScale / denominator;
    }
    return SettleUnits(pass);
}

// Collects format, units and layer names from wherever they stand in the report, so reading goes
// on after each match and the units are settled at the end.
bool ApSource19HeaderRules(HeaderPass& pass) {
    PresetUnits(pass, 1);
    while (NextHeaderLine()) {
        std::uint32_t integerDigits = 0;
        std::uint32_t decimalDigits = 0;
        std::string word;
        char zero = 0;
        // All four items must be present; a partial format line changes nothing.
        if (ScanText(gLineBuffer, " FORMAT: %u.%u %80s %c",
                     {&integerDigits, &decimalDigits, &word, &zero}) == 4) {
            SetFormatDigits(integerDigits, decimalDigits);
            CoordinateWord(word);
            SetZeroOmissionLetter(zero);
        } else if (LineHolds("DCODE       SHAPE        SIZE        TYPE")) {
            // The units stand in parentheses at the start of the line below the column titles; the
            // scan stops at the closing one.
            if (NextHeaderLine() && ScanWord(" (%80[^)]", word)) UnitsWord(pass, word, true);
        } else if (!IsDryRun() && LineHolds("GERBER FILENAME")) {
            if (SkipLines(1) < 0) break;
            while (NextHeaderLine()) {
                const char first = gLineBuffer.empty() ? '\0' : gLineBuffer[0];
                // The list ends at a line starting with '/' or '*', or at one without a name,
                // which includes an empty line.
                if (first == '/' || first == '*' || !ScanWord(" %30[^+ \n]", word)) break;
                AddEnvLayer(word);
                // A line may name two files: "TOP + MASK" adds TOP from the first scan, then MASK
                // from the text at the plus sign.
                const std::size_t plus = gLineBuffer.find('+');
                if (plus != std::string::npos &&
                    ScanWordFrom(std::string_view(gLineBuffer).substr(plus), "+ %30s", word))
                    AddEnvLayer(word);
            }
        }
    }
    return SettleUnits(pass);
}

bool ApSource23HeaderRules(HeaderPass& pass) {
    // While the units are unsettled this type's own lines are not read at all; the inch preset
    // rules take over the whole pass.
    if (pass.UnitsUnsettled()) return InchPresetHeaderRules(pass);
    PresetUnits(pass, 0);
    while (NextHeaderLine()) {
        if (LineBegins("ABSOLUTE"))
            SetCoordinateModeLetter('A');
        else if (LineBegins("INCREMENTAL"))
            SetCoordinateModeLetter('I');
        else if (LineBegins("LEADING"))
            SetZeroOmissionLetter('L');
        else if (LineBegins("TRAILING"))
            SetZeroOmissionLetter('T');
        else if (LineBegins("FILE LISTING"))
            break;
        else
            ScanDigits("FORMAT %u.%u");
    }
    return SettleUnits(pass);
}

bool ApSource24HeaderRules(HeaderPass& pass) {
    PresetUnits(pass, 0);
    while (NextHeaderLine()) {
        std::uint32_t integerDigits = 0;
        std::uint32_t decimalDigits = 0;
        std::string word;
        // " DATA FORMAT =2/4 ABSOLUTE" sets digits 2 and 4 and mode letter 'A'. The first full
        // match ends the reading.
        if (ScanText(gLineBuffer, " DATA FORMAT =%u/%u %80s",
                     {&integerDigits, &decimalDigits, &word}) == 3) {
            SetFormatDigits(integerDigits, decimalDigits);
            CoordinateWord(word);
            break;
        }
    }
    return SettleUnits(pass);
}

bool ApSource25HeaderRules(HeaderPass& pass) {
    PresetUnits(pass, 0);
    while (NextHeaderLine()) {
        std::string word;
        if (ScanWord("DIMENSIONS IN %80s", word)) {
            UnitsWord(pass, word, true);
            break;
        }
    }
    return SettleUnits(pass);
}

bool ApSource26HeaderRules(HeaderPass& pass) {
    PresetUnits(pass, 0);
    while (NextHeaderLine()) {
        std::string word;
        // These tests are separate ifs because one line may hold several settings. LineFrom cuts
        // the line at the keyword, so the scan matches wherever the keyword stands.
        if (LineHolds("FORMAT :")) ScanDigitsFrom(LineFrom("FORMAT :"), "FORMAT : %u,%u");
        if (LineHolds("UNITS :") && ScanWordFrom(LineFrom("UNITS :"), "UNITS : %80s", word))
            UnitsWord(pass, word, true);
        if (LineHolds("ZERO SUP. :") &&
            ScanWordFrom(LineFrom("ZERO SUP. :"), "ZERO SUP. : %80s", word))
            ZeroWord(word);
        if (LineHolds("MODE :") && ScanWordFrom(LineFrom("MODE :"), "MODE : %80s", word))
            CoordinateWord(word);
    }
    return SettleUnits(pass);
}

namespace {

// Serves two source types that differ only in scale: with thousandths set, the unit named in the
// report counts as a thousandth of itself. Reading stops at the aperture list, recognised by its
// title or its column heading.
bool OutputUnitsHeaderRules(HeaderPass& pass, bool thousandths) {
    PresetUnits(pass, 0);
    while (NextHeaderLine()) {
        std::string word;
        std::string zeros;
        if (ScanWord("OUTPUT-UNITS %80s", word)) {
            UnitsWord(pass, word, true);
            // Must follow UnitsWord, since it shrinks the scale that the word has set.
            if (thousandths) gUnitsScale *= 0.001;
        } else if (ScanWord("COORDINATES %80s", word)) {
            CoordinateWord(word);
        } else if (ScanText(gLineBuffer, "SUPPRESS-%80[^-]-ZEROES %80s", {&zeros, &word}) == 2) {
            // "SUPPRESS-LEADING-ZEROES YES" passes on "LEADING", whose first letter 'L' counts.
            // With another answer than YES the zero setting stays as it was.
            if (HasPrefix("YES", word)) ZeroWord(zeros);
        } else if (LineBegins("APERTURE LIST") ||
                   LineBegins("    TYPE          SIZE/FLASHNAME        ROTATION    STATION")) {
            break;
        } else {
            ScanDigits("FORMAT %u.%u");
        }
    }
    return SettleUnits(pass);
}

}  // namespace

bool ApSource28HeaderRules(HeaderPass& pass) { return OutputUnitsHeaderRules(pass, false); }

bool ApSource31HeaderRules(HeaderPass& pass) { return OutputUnitsHeaderRules(pass, true); }

bool ApSource37HeaderRules(HeaderPass& pass) {
    PresetUnits(pass, 1);
    while (NextHeaderLine()) {
        std::string mode;
        std::string zero;
        std::uint32_t integerDigits = 0;
        std::uint32_t decimalDigits = 0;
        // "FORMAT- X - ABS - 2.3 - LEADING" skips X and sets mode 'A', digits 2 and 3 and zeros
        // 'L'. Nothing is set unless all four values scan.
        if (ScanText(gLineBuffer, "FORMAT- %*s - %80s - %u.%u - %80s",
                     {&mode, &integerDigits, &decimalDigits, &zero}) == 4) {
            CoordinateWord(mode);
            SetFormatDigits(integerDigits, decimalDigits);
            ZeroWord(zero);
            break;
        }
    }
    return SettleUnits(pass);
}

bool ApSource38HeaderRules(HeaderPass& pass) {
    PresetUnits(pass, 0);
    while (NextHeaderLine()) {
        std::string word;
        if (LineHolds("Units") && ScanWordFrom(LineFrom("Units"), "Units : %80s", word))
            UnitsWord(pass, word, true);
        if (LineHolds("Format")) ScanDigitsFrom(LineFrom("Format"), "Format : %u.%u");
        if (LineHolds("Coord. Data") &&
            ScanWordFrom(LineFrom("Coord. Data"), "Coord. Data : %80s", word))
            CoordinateWord(word);
        if (LineHolds("Zero Suppression")) {
            const std::string_view from = LineFrom("Zero Suppression");
            // Other text may stand between the keyword and its colon, so the scan starts at the
            // colon itself.
            const std::size_t colon = from.find(':');
            if (colon != std::string_view::npos && ScanWordFrom(from.substr(colon), ": %80s", word))
                ZeroWord(word);
        }
    }
    return SettleUnits(pass);
}

bool ApSource43HeaderRules(HeaderPass& pass) {
    PresetUnits(pass, 1);
    while (NextHeaderLine()) {
        std::uint32_t integerDigits = 0;
        std::uint32_t decimalDigits = 0;
        std::string mode;
        std::string zero;
        // The values sit in comma-separated fields two, four and six: ";Format:
        // a,2.4,b,Abs,c,Lead" gives digits 2 and 4, mode 'A' and zeros 'L'.
        if (ScanText(gLineBuffer, ";Format: %*[^,],%u.%u,%*[^,],%[^,],%*[^,],%[^,]",
                     {&integerDigits, &decimalDigits, &mode, &zero}) == 4) {
            SetFormatDigits(integerDigits, decimalDigits);
            CoordinateWord(mode);
            ZeroWord(zero);
            break;
        }
    }
    return SettleNeverFound(pass);
}

// Reads one setting per line until the file list, whose first name goes to CollectEnvLayers and
// ends the header. A dry run ignores the list and reads to the end of the report.
bool ApSource49HeaderRules(HeaderPass& pass) {
    PresetUnits(pass, 0);
    bool more = NextHeaderLine();
    while (more) {
        std::string word;
        std::uint32_t digits = 0;
        if (!IsDryRun() && LineBegins("Files -")) {
            more = NextHeaderLine();
            // The end of the report and an empty line both become '/', so the test below rejects
            // them like a comment line.
            const char first = more && !gLineBuffer.empty() ? gLineBuffer[0] : '/';
            if (first != '/' && first != '*' && ScanWord(" %30s", word)) {
                CollectEnvLayers(word);
                break;
            }
            // The line after "Files -" has been read already; going round without another read
            // lets it be tested as a setting instead of being lost.
            continue;
        }
        if (ScanWord(" Zero Suppression: %100s", word))
            ZeroWord(word);
        else if (ScanWord(" Reference: %100s", word))
            CoordinateWord(word);
        else if (ScanText(gLineBuffer, " #Int digits: %u", {&digits}) == 1)
            SetIntegerDigits(digits);
        else if (ScanText(gLineBuffer, " #Frac digits: %u", {&digits}) == 1)
            SetDecimalDigits(digits);
        more = NextHeaderLine();
    }
    return SettleNeverFound(pass);
}

bool ApSource50HeaderRules(HeaderPass& pass) {
    PresetUnits(pass, 6);
    while (NextHeaderLine()) {
        std::string word;
        // "Output : x , ABS" skips x and uses the word after the comma. The data file's name goes
        // into the current settings, not into the layer list.
        if (ScanWord("Output : %*s , %100s", word))
            CoordinateWord(word);
        else if (ScanWord("File name : Data = %30s", word))
            gCurrentSettings.name = word;
    }
    return SettleNeverFound(pass);
}

// Tests each line for one keyword at a time, in a fixed order, so a line sets at most one thing. A
// file table found on the way fills the layers, and reading then goes on.
bool ApSource51HeaderRules(HeaderPass& pass) {
    PresetUnits(pass, 1);
    while (NextHeaderLine()) {
        std::string word;
        if (LineHolds("Data Mode")) {
            if (ScanWordFrom(LineFrom("Data Mode"), "Data Mode : %80s", word)) CoordinateWord(word);
        } else if (LineHolds("Zero Suppression")) {
            if (ScanWordFrom(LineFrom("Zero Suppression"), "Zero Suppression : %80s", word))
                ZeroWord(word);
        } else if (LineHolds("Filename") &&
                   gLineBuffer.find("Description", gLineBuffer.find("Filename")) !=
                       std::string::npos) {
            // "Description" was searched from the position of "Filename" onwards, so only a
            // heading with the two titles in that order gets here. One line is skipped before the
            // names are collected; if the report ends there, the units are still settled.
            if (SkipLines(1) < 0) break;
            CollectEnvLayersAfterNextLine();
        } else if (LineHolds("Coordinate Format")) {
            ScanDigitsFrom(LineFrom("Coordinate Format"), "Coordinate Format : %u.%u");
        }
    }
    return SettleNeverFound(pass);
}

}  // namespace convert
