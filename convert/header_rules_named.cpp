// Header rules of the named source types: the number format, units and
// layers their reports state before the aperture list.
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
#include "platform/core/text_scanner.h"

namespace convert {

namespace {

void SetAbsolute(bool absolute) { SetCoordinateModeLetter(absolute ? 'A' : 'I'); }
// False means that trailing zeros are omitted, not that no zeros are. A caller that wants to leave
// the setting alone must not call this.
void SetLeadingZerosOmitted(bool leading) { SetZeroOmissionLetter(leading ? 'L' : 'T'); }

// "ENGLISH" and "INCHES" stand for mils and "METRIC" for centimetres without
// settling the units; any other word names them. True for such a word.
bool ReadEnglishOrMetricWord(HeaderPass& pass, const std::string& word) {
    // The word has to begin with the whole of "INCHES": a plain "INCH" falls through to UnitsWord
    // and counts as a word that names the units.
    if (platform::StartsWithNoCase(word, "ENGLISH") || platform::StartsWithNoCase(word, "INCHES")) {
        gUnitsIndex = 1;
        return false;
    }
    if (platform::StartsWithNoCase(word, "METRIC")) {
        gUnitsIndex = 5;
        return false;
    }
    UnitsWord(pass, word, true);
    return true;
}

}  // namespace

// Works in two stages: it skips to the format title, then reads statements until an empty line or
// the end of input. Without the title no statement is looked at and the units rest on the preset
// and SettleUnits.
bool AlphaCHeaderRules(HeaderPass& pass) {
    PresetUnits(pass, 0);
    bool found = false;
    while (NextHeaderLine())
        if (LineBegins("Photoplot and Drill Format")) {
            found = true;
            break;
        }
    if (!found) return SettleUnits(pass);
    while (NextHeaderLine() && !IsEmptyLine()) {
        std::uint32_t digits = 0;
        std::string word;
        // The count stands at the start of the line, before the words tested here. A line such as
        // "3 INTEGER DIGITS" gives 3 integer digits; if no number leads the line, the setting
        // stays as it was.
        if (LineHolds("DIGITS") && LineHolds("INTEGER")) {
            if (ScanText(gLineBuffer, " %u", {&digits}) == 1) SetIntegerDigits(digits);
        } else if (LineHolds("DIGITS") && LineHolds("FRACTIONAL")) {
            if (ScanText(gLineBuffer, " %u", {&digits}) == 1) SetDecimalDigits(digits);
        } else if (LineHolds("ABSOLUTE")) {
            SetAbsolute(true);
        } else if (LineHolds("INCREMENTAL")) {
            SetAbsolute(false);
        } else if (LineHolds("UNITS") && ScanWord("%80s", word)) {
            // The word handed over is the first one of the line, so "INCH UNITS" passes "INCH".
            UnitsWord(pass, word, true);
        } else if (ScanWord("SUPPRESS %80s", word)) {
            ZeroWord(word);
        }
    }
    return SettleUnits(pass);
}

// Looks for two sections, the layer list and the format block. The format loop runs to the end of
// input, so a layer list is picked up only if it stands before that block.
bool AppleHeaderRules(HeaderPass&) {
    while (NextHeaderLine()) {
        if (LineBegins("LAYERS")) {
            // A dry run adds no layers. Just the heading is skipped here; the list lines then pass
            // through the outer loop.
            if (IsDryRun()) continue;
            while (NextHeaderLine()) {
                // An empty buffer counts as a line end, which avoids indexing an empty string and
                // lets a blank line close the list. The closing line is used up: the outer loop
                // goes on with the one after it.
                const char first = gLineBuffer.empty() ? '\n' : gLineBuffer[0];
                if (first == '\n' || first == '\r' || first == '*' || first == 'D') break;
                std::string name;
                // The layer's number is matched but dropped, so "#3 TOP" adds just the name "TOP".
                if (ScanWord("#%*u %30s", name)) AddEnvLayer(name);
            }
        } else if (LineBegins("# FORMAT:")) {
            while (NextHeaderLine()) {
                std::string word;
                // These tests are separate ifs, not an else chain, so one line can state units,
                // mode, digits and zeros together. Output unit and scale are set as a pair and
                // have to change together.
                if (LineHolds("IMPERIAL")) {
                    SetMetricOutput(false);
                    gUnitsScale = 0.001;
                }
                if (LineHolds("METRIC")) {
                    SetMetricOutput(true);
                    gUnitsScale = 0.1;
                }
                if (LineHolds("ABSOLUTE")) SetAbsolute(true);
                if (LineHolds("INCREMENT")) SetAbsolute(false);
                // The key may stand anywhere in the line. The scan starts at the key because the
                // pattern begins with it.
                if (LineHolds("Format:")) ScanDigitsFrom(LineFrom("Format:"), "Format: %u.%u");
                if (LineHolds("Zero supression") &&
                    ScanWordFrom(LineFrom("Zero supression"), "Zero supression = %100s", word))
                    ZeroWord(word);
            }
        }
    }
    return true;
}

// Units and digits come from one "Data Format" line, and the mode from a line of its own, which
// may come before it or after it up to the next empty line.
bool CadnetixHeaderRules(HeaderPass& pass) {
    PresetUnits(pass, 1);
    bool formatRead = false;
    while (NextHeaderLine()) {
        std::string integerWord;
        std::string units;
        std::string decimalWord;
        std::string word;
        if (ScanText(gLineBuffer, "Data Format : %6s digits for %100s %5s",
                     {&integerWord, &units, &decimalWord}) == 3) {
            // Both digit counts arrive as text and go through NumberWordValue, not through a
            // numeric scan. The unit word stands between them, which is why all three fields are
            // required.
            const int integerDigits = NumberWordValue(integerWord);
            const int decimalDigits = NumberWordValue(decimalWord);
            SetFormatDigits(static_cast<std::uint32_t>(integerDigits),
                            static_cast<std::uint32_t>(decimalDigits));
            UnitsWord(pass, units, true);
            // This multiplies the current scale instead of assigning it, so it belongs after
            // UnitsWord and must run once for each units line handled.
            gUnitsScale *= 0.001;
            formatRead = true;
        } else if (ScanWord("Coordinates  : %s", word)) {
            // Empty lines before the format line are passed over; the first one after it ends the
            // header.
            CoordinateWord(word);
        } else if (formatRead && IsEmptyLine()) {
            break;
        }
    }
    // The loop may have read to the end of input, so reading starts again from the top for
    // whatever comes after these rules.
    RewindInput(gInputFile);
    return SettleUnits(pass);
}

bool CadstarHeaderRules(HeaderPass& pass) {
    // No line read below states units, so they are settled first, with any earlier finding
    // cleared. If that fails, the rules stop before a single line is read.
    pass.unitsFound = false;
    PresetUnits(pass, 1);
    if (!SettleUnits(pass)) return false;
    while (NextHeaderLine()) {
        std::string word;
        std::uint32_t digits = 0;
        if (LineBegins("LAYOUT NAME")) {
            if (ScanWord("LAYOUT NAME :- %30s", word)) gCurrentSettings.name = word;
        } else if (ScanWord("COORDINATES  %100s", word)) {
            CoordinateWord(word);
        } else if (ScanWord("ZEROS %100s", word)) {
            ZeroWord(word);
        } else if (LineBegins("PRECEEDING")) {
            if (ScanText(gLineBuffer, "PRECEEDING %u", {&digits}) == 1) SetIntegerDigits(digits);
        } else if (LineBegins("SUCCEEDING")) {
            if (ScanText(gLineBuffer, "SUCCEEDING %u", {&digits}) == 1) SetDecimalDigits(digits);
        } else if (LineBegins("# POSITION  SHAPE           USAGE        SIZE    ORIENT   LENGTH") ||
                   LineBegins("POSITION") || LineBegins("DCODE")) {
            // The table heading itself has been read by now; the next line to be read is the one
            // below it.
            break;
        } else {
            // ScanDigits is tried on each line that fits nothing above. Its result is ignored
            // because a line without a number format is simply passed over.
            ScanDigits("NUMBER FORMAT: %u,%u");
        }
    }
    return true;
}

bool CBDSHeaderRules(HeaderPass& pass) {
    bool formatSeen = false;
    bool unitsSeen = false;
    // The flags are tested before NextHeaderLine, so no line is read beyond the one that completes
    // the pair. The two statements may come in either order, and the result is true even if one is
    // absent.
    while (!(formatSeen && unitsSeen) && NextHeaderLine()) {
        char zero = 0;
        char mode = 0;
        int integerDigits = 0;
        int decimalDigits = 0;
        // The doubled percent sign matches a single one, and each digit field is one character
        // wide. "*%FSLAX24" gives L, A, 2 and 4; without the width, 24 would be read as one
        // number.
        if (ScanText(gLineBuffer, "*%%FS%c%cX%1d%1d",
                     {&zero, &mode, &integerDigits, &decimalDigits}) == 4) {
            SetZeroOmissionLetter(zero);
            SetCoordinateModeLetter(mode);
            SetFormatDigits(static_cast<std::uint32_t>(integerDigits),
                            static_cast<std::uint32_t>(decimalDigits));
            formatSeen = true;
        } else if ((LineBegins("G2") || LineBegins("G7")) && gLineBuffer.size() > 2) {
            // The third character decides: G20 and G70 mean inches, G21 and G71 millimetres. The
            // size test above ensures that this character exists.
            UnitsWord(pass, gLineBuffer[2] == '0' ? "inch" : "mm", false);
            unitsSeen = true;
        }
    }
    return true;
}

// Reads to the end of input, with no closing line. Each line serves the first key it holds, and a
// later line with the same key replaces the earlier value.
bool CompaqHeaderRules(HeaderPass& pass) {
    PresetUnits(pass, 0);
    while (NextHeaderLine()) {
        std::string word;
        if (LineHolds("TYPE:")) {
            if (ScanWordFrom(LineFrom("TYPE:"), "TYPE: %100s", word)) CoordinateWord(word);
        } else if (LineHolds("ZERO SUPPRESSION:")) {
            if (ScanWordFrom(LineFrom("ZERO SUPPRESSION:"), "ZERO SUPPRESSION: %100s", word))
                ZeroWord(word);
        } else if (LineHolds("FORMAT:")) {
            ScanDigitsFrom(LineFrom("FORMAT:"), "FORMAT: %u.%u");
        }
    }
    return SettleUnits(pass);
}

bool ConsultechHeaderRules(HeaderPass& pass) {
    if (!NextHeaderLine()) return false;
    if (LineHolds("C")) {
        gUnitsIndex = 1;
        ApplyUnitsIndex();
    } else {
        // A first line without a "C" is reported but does not end the run: the units are asked for
        // instead, and a false answer stops the rules.
        ReportParserError(kErrorSyntax, {gLineNumber, gLineBuffer, gInputPath});
        if (!PresetAndAsk(pass, 1)) return false;
    }
    if (IsDryRun()) return true;
    // Layers come in blocks of five lines from line 2: a name, three lines,
    // then the colour index.
    const auto needLine = [] {
        // Used where the layout demands another line. If the input ends there, the run is left by
        // exception instead of returning half-read settings.
        if (!NextHeaderLine()) throw RunCancelExit{};
    };
    std::uint32_t layers = 0;
    bool ended = false;
    for (;;) {
        if (!NextHeaderLine()) {
            ended = true;
            break;
        }
        if ((gLineNumber + 3) % 5 != 0) continue;
        // A leading blank at a name position closes the list. That line stays in the buffer, since
        // it already holds the integer digit count read below.
        if (LineBegins(" ")) break;
        // An empty name line skips its whole block, because the four lines after it fail the
        // position test.
        if (IsEmptyLine()) continue;
        std::string name;
        if (!ScanWord("%30[^\n]", name)) return true;
        for (int i = 0; i < 4; ++i) needLine();
        std::uint32_t colour = 0;
        if (ScanText(gLineBuffer, " %u", {&colour}) != 1) return true;
        ++layers;
        AddEnvLayerNode(layers, colour, 1, name);
    }
    // Tested before the end-of-input check, so input without layers is reported and accepted,
    // while input that ends after some layers cancels the run.
    if (layers == 0) {
        ReportParserError(kErrorMissingHeader);
        return true;
    }
    if (ended) throw RunCancelExit{};
    const auto secondDigit = [] {
        // The digit stands in the second column, so " 4" gives '4' - '0' = 4. A line of fewer than
        // two characters gives 0.
        return static_cast<std::uint32_t>(gLineBuffer.size() > 1 ? gLineBuffer[1] - '0' : 0);
    };
    // No needLine call comes first here: the line that closed the layer list is the one to read.
    const std::uint32_t integerDigits = secondDigit();
    needLine();
    SetFormatDigits(integerDigits, secondDigit());
    needLine();
    SetZeroOmissionLetter(gLineBuffer.empty() ? '\n' : gLineBuffer[0]);
    needLine();
    SetCoordinateModeLetter(gLineBuffer.empty() ? '\n' : gLineBuffer[0]);
    return true;
}

// There is no preset and no settling step: without a "Coordinate Units" line the units stay as
// they were on entry. The "Aperture" heading ends the header.
bool EagleHeaderRules(HeaderPass& pass) {
    while (NextHeaderLine()) {
        std::string word;
        if (LineBegins(" Plotfile")) {
            if (ScanWord(" Plotfile : %30s", word)) gCurrentSettings.name = word;
        } else if (ScanWord(" Coordinate Units : %100s", word)) {
            UnitsWord(pass, word, false);
        } else if (ScanWord(" Data Mode : %100s", word)) {
            CoordinateWord(word);
        } else if (ScanWord(" Zero Suppression : %100s", word)) {
            ZeroWord(word);
        } else if (LineBegins("Aperture")) {
            break;
        } else {
            ScanDigits(" Coordinate Format : %u.%u");
        }
    }
    return true;
}

bool HadcoHeaderRules(HeaderPass& pass) {
    PresetUnits(pass, 1);
    while (NextHeaderLine()) {
        std::string word;
        if (LineBegins("FMT ")) {
            ScanDigits("FMT %u.%u");
        } else if (LineBegins("GERBER_UNIT_SYSTEM ") && ScanWord("GERBER_UNIT_SYSTEM %80s", word)) {
            // "ENGLISH", "INCHES" and "METRIC" set the units index but keep the loop reading, so a
            // later line can still name the units. A word that does name them ends the search, and
            // FMT lines after it are not read.
            if (ReadEnglishOrMetricWord(pass, word)) break;
        }
    }
    return SettleUnits(pass);
}

bool HiwireHeaderRules(HeaderPass& pass) {
    while (NextHeaderLine()) {
        std::uint32_t integerDigits = 0;
        std::uint32_t decimalDigits = 0;
        std::string zero;
        std::string mode;
        std::string units;
        std::string name;
        // All five fields must be present before any is applied. "2.3 format, leading zeros
        // omitted, absolute inches" gives 2, 3, "leading", "absolute" and "inches".
        if (ScanText(gLineBuffer, "%u.%u format, %50s zeros omitted, %50s %50s",
                     {&integerDigits, &decimalDigits, &zero, &mode, &units}) == 5) {
            SetFormatDigits(integerDigits, decimalDigits);
            ZeroWord(zero);
            CoordinateWord(mode);
            UnitsWord(pass, units, false);
        } else if (!IsDryRun() && LineBegins("You should find the following files:")) {
            CollectEnvLayersAfterNextLine();
        } else if (ScanWord("# Aperture definitions for drawing: %30s", name)) {
            gCurrentSettings.name = name;
        }
    }
    return true;
}

bool HPEGSHeaderRules(HeaderPass& pass) {
    PresetUnits(pass, 0);
    while (NextHeaderLine())
        if (ScanDigits("PHOTOPLOT FORMAT: %u.%u")) break;
    return SettleUnits(pass);
}

bool HPGerbHeaderRules(HeaderPass& pass) {
    // The arrow between a key and its value is a box-drawing dash of code
    // page 437 and '>'.
    while (NextHeaderLine()) {
        std::string key;
        std::string value;
        // The escape is a raw byte, so the line must still be in its code page here; converted to
        // UTF-8 it would no longer match.
        if (ScanText(gLineBuffer, "%80s \xC4> %80s", {&key, &value}) == 2) {
            if (HasPrefix("Einheit", key)) {
                UnitsWord(pass, HasPrefix("metrisch", value) ? "mm" : "inch", false);
            } else if (HasPrefix("Koordinaten", key)) {
                CoordinateWord(value);
            } else if (HasPrefix("Format", key)) {
                ScanDigitsFrom(value, "%u.%u");
            }
        } else if (ScanWord("Vorhand Nullen \xC4> %80s", value)) {
            // This key has two words, so the single-word pattern above fails on it and it needs
            // its own. Byte 0x81 is u-umlaut in code page 437, which makes the value the German
            // word for "leading"; any other value selects trailing zeros.
            SetLeadingZerosOmitted(HasPrefix("f\x81hrend", value));
        }
    }
    return true;
}

bool IGIHeaderRules(HeaderPass& pass) {
    while (NextHeaderLine()) {
        std::string word;
        std::uint32_t integerDigits = 0;
        std::uint32_t decimalDigits = 0;
        std::uint32_t wheels = 0;
        char mode = 0;
        if (LineBegins("FORMAT =") || LineBegins("FO =")) {
            // The key is matched but dropped, so one pattern serves both spellings. Two fields are
            // enough for the digits; the mode letter behind them is optional, as in "FO = 2,3A".
            const int fields =
                ScanText(gLineBuffer, "%*s = %u,%u%c", {&integerDigits, &decimalDigits, &mode});
            if (fields >= 2) SetFormatDigits(integerDigits, decimalDigits);
            if (fields == 3) SetCoordinateModeLetter(mode);
            // In these rules unitsFound is set by each recognised kind of statement, not just by
            // one that names units, and SettleUnits at the end works from that.
            pass.unitsFound = true;
        } else if (ScanWord("OMIT ZEROS = %100s", word) || ScanWord("OM = %100s", word)) {
            ZeroWord(word);
            pass.unitsFound = true;
        } else if (LineBegins("UNITS") || LineBegins("UN ")) {
            if (ScanWord("%*s INPUT = %s", word)) UnitsWord(pass, word, false);
            pass.unitsFound = true;
        } else if (ScanText(gLineBuffer, "NUMBER OF WHEELS = %u", {&wheels}) == 1) {
            pass.unitsFound = true;
            // Any wheel count but 1 is reported, yet reading goes on and the result is not changed
            // by it.
            if (wheels != 1) ReportParserError(kErrorMultipleWheels);
        }
    }
    return SettleUnits(pass);
}

bool IvexHeaderRules(HeaderPass& pass) {
    PresetUnits(pass, 1);
    while (NextHeaderLine()) {
        std::string word;
        if (ScanWord("Units: %80s", word)) {
            UnitsWord(pass, word, true);
            // The first units line decides; nothing after it is read by these rules.
            break;
        }
    }
    return SettleUnits(pass);
}

bool QRV724HeaderRules(HeaderPass& pass) {
    PresetUnits(pass, 0);
    while (NextHeaderLine()) {
        std::string word;
        if (ScanWord("APTUNITS %100s", word) || ScanWord(" Unit : %80s", word)) {
            UnitsWord(pass, word, true);
        } else if (ScanWord("ABSOLUTE %100s", word)) {
            // ON is absolute; OFF and anything else incremental.
            SetAbsolute(word.size() > 1 && word[1] == 'n');
        } else if (ScanWord("CIRANG %100s", word)) {
            // "CIRANG 360" sets the multi-quadrant flag and "CIRANG 90" clears it. Both branches
            // touch just this one bit, so the other format flags survive.
            if (HasPrefix("3", word))
                gCurrentSettings.formatFlags |= kMultiQuadrantArcs;
            else
                gCurrentSettings.formatFlags &= static_cast<std::uint8_t>(~kMultiQuadrantArcs);
        } else if (ScanWord("SUPPRESS %100s", word)) {
            ZeroWord(word);
        } else if (!ScanDigits("FORMAT %u.%u")) {
            ScanDigits(" Format : %u.%u");
        }
    }
    return SettleUnits(pass);
}

bool MDAOEHHeaderRules(HeaderPass& pass) {
    PresetUnits(pass, 1);
    while (NextHeaderLine()) {
        std::string word;
        std::uint32_t digits = 0;
        if (ScanWord(" Photoplot Units: %80s", word)) {
            UnitsWord(pass, word, false);
        } else if (ScanWord(" Coordinate mode: %80s", word)) {
            CoordinateWord(word);
        } else if (ScanWord(" Leading zeros: %80s", word)) {
            // "PRESERVED" leading zeros select trailing omission, any other word leading omission.
            SetLeadingZerosOmitted(word != "PRESERVED");
        } else if (ScanWord(" Trailing zeros: %80s", word)) {
            // "PRESERVED" changes nothing here, so the choice made by the leading-zeros line
            // stands. With any other word this line overrides it if it comes later.
            if (word != "PRESERVED") SetLeadingZerosOmitted(false);
        } else if (ScanWord(" *NOTE* Pattern sizes are in %80s", word)) {
            // The pattern size unit goes to the scale alone. That call is not given the pass, so
            // unitsFound has to be set by hand.
            UnitsWordToScale(word);
            pass.unitsFound = true;
        } else {
            if (ScanText(gLineBuffer, " Integer digits: %u", {&digits}) == 1)
                SetIntegerDigits(digits);
            if (ScanText(gLineBuffer, " Decimal digits: %u", {&digits}) == 1)
                SetDecimalDigits(digits);
        }
    }
    return SettleUnits(pass);
}

bool MentorHeaderRules(HeaderPass& pass) {
    PresetUnits(pass, 0);
    // Lets the first usable units line win; later ones of the same form are left alone.
    bool unitsRead = false;
    while (NextHeaderLine()) {
        std::string word;
        if (LineBegins("GERBER FILE NAME")) {
            if (!IsDryRun()) CollectEnvLayersAfterNextLine();
        } else if (!unitsRead && LineHolds("units") &&
                   ScanWord("Photoplotter supports %100s", word)) {
            UnitsWord(pass, word, true);
            unitsRead = true;
        } else if (LineBegins("Trailing zeros are suppressed") ||
                   LineBegins("Trailing zeros are absent")) {
            SetLeadingZerosOmitted(false);
        } else if (LineBegins("Leading zeros are suppressed") ||
                   LineBegins("Leading zeros are absent")) {
            SetLeadingZerosOmitted(true);
        } else if (ScanWord("Photoplotter coordinate mode is %100s", word) ||
                   ScanWord("Photoplotter mode is %100s", word)) {
            CoordinateWord(word);
        } else if (!ScanDigits("Data format %u.%u")) {
            ScanDigits("Data format is: %u.%u");
        }
    }
    return SettleUnits(pass);
}

bool OptrotechHeaderRules(HeaderPass& pass) {
    PresetUnits(pass, 1);
    while (NextHeaderLine()) {
        std::string word;
        // Tested ahead of all settings, so the first line of the aperture part ends the header
        // before any pattern is tried on it.
        if (LineBegins("CMD") || LineBegins("DCODE") || LineBegins("<<E.D_Code")) break;
        if (ScanWord("param #3 = %100s", word) || ScanWord("  Coordinates : %100s", word) ||
            ScanWord("  COORDINATES : %100s", word)) {
            CoordinateWord(word);
        } else if (ScanWord("param #5 = %100s", word) || ScanWord(" Units : %100s", word) ||
                   ScanWord(" UNITS : %100s", word)) {
            UnitsWord(pass, word, true);
            gUnitsScale *= 0.001;
        } else if (ScanWord(" Aperture Units : %100s", word)) {
            // Once coordinate units are known, the aperture unit changes just the scale; otherwise
            // it has to stand in for both. The outcome therefore depends on which of the two lines
            // comes first.
            if (pass.unitsFound)
                UnitsWordToScale(word);
            else
                UnitsWord(pass, word, true);
        } else if (ScanWord("param #6 = %100s", word) || ScanWord(" Zeros : %100s", word) ||
                   ScanWord(" ZEROS OMITTED : %100s", word)) {
            ZeroWord(word);
        } else if (!ScanDigits("param #7 = %u.%u") && !ScanDigits(" Number Format : %u.%u")) {
            ScanDigits(" NUMBER FORMAT : %u.%u");
        }
    }
    return SettleUnits(pass);
}

bool PadsHeaderRules(HeaderPass& pass) {
    // The report lines read here give layers, not units, so the units are settled before reading
    // starts. A dry run is then finished, as layers are all that is left.
    pass.unitsFound = false;
    PresetUnits(pass, 1);
    if (!SettleUnits(pass)) return false;
    if (IsDryRun()) return true;
    while (NextHeaderLine()) {
        std::uint32_t number = 0;
        std::string name;
        if (LineHolds("==> :") &&
            (ScanText(gLineBuffer, " %u==> : %100s", {&number, &name}) == 2 ||
             ScanText(gLineBuffer, " %u ==> :%100s", {&number, &name}) == 2)) {
            // The colour index runs from 1 to 15 and repeats: layer 15 gets 14 % 15 + 1 = 15,
            // layer 16 gets 15 % 15 + 1 = 1.
            AddEnvLayerNode(number, (number - 1) % 15 + 1, 1, name);
        } else if (LineBegins("======================")) {
            break;
        }
    }
    return true;
}

bool ParHeaderRules(HeaderPass&) {
    while (NextHeaderLine()) {
        std::string word;
        if (LineHolds("UNITS")) {
            // "METRIC" must begin the line, while "UNITS" may stand anywhere in it; any other line
            // holding "UNITS" selects non-metric output.
            SetMetricOutput(LineBegins("METRIC"));
            gUnitsScale = 0.001;
        } else if (ScanWord("PLOTMODE %80s", word)) {
            CoordinateWord(word);
        } else if (ScanWord("NOZERO %80s", word)) {
            ZeroWord(word);
        } else {
            ScanDigits("FORMAT %u,%u");
        }
    }
    return true;
}

bool PcadHeaderRules(HeaderPass& pass) {
    // Set by either of two signs, a "V004" first line or a line counting apertures and special
    // shapes. The wheel size is asked for after all lines are read, and not at all if the units
    // turn out to be settled.
    bool wheelNeeded = false;
    while (NextHeaderLine()) {
        std::string word;
        std::uint32_t apertures = 0;
        std::uint32_t special = 0;
        if (gLineNumber == 1 && LineBegins("V004")) wheelNeeded = true;
        if (ScanWord("UNIT = %*s (%s)", word)) {
            UnitsWord(pass, word, true);
        } else if (ScanText(gLineBuffer, "# %u apertures, %u special shapes",
                            {&apertures, &special}) == 2) {
            wheelNeeded = true;
        }
    }
    if (!pass.UnitsUnsettled()) return true;
    // Units are asked for before the wheel size, and only if no line gave them. A false answer to
    // either question stops the rules.
    if (!pass.unitsFound && !PresetAndAsk(pass, 1)) return false;
    if (wheelNeeded && !AskWheelSize()) return false;
    return true;
}

bool PlanMasterHeaderRules(HeaderPass&) {
    while (NextHeaderLine()) {
        std::string word;
        if (LineBegins("define")) break;
        if (ScanWord(" standard %s", word)) {
            // "imperial" turns metric output off; any other standard turns it on.
            SetMetricOutput(!HasPrefix("imperial", word));
        } else if (ScanWord(" mode %s", word)) {
            CoordinateWord(word);
        } else if (ScanWord(" zero_suppress %s", word)) {
            ZeroWord(word);
        } else {
            ScanDigits(" format %u.%u");
        }
    }
    return true;
}

bool ReportFileHeaderRules(HeaderPass& pass) {
    while (NextHeaderLine()) {
        std::string word;
        std::uint32_t integerDigits = 0;
        std::uint32_t decimalDigits = 0;
        std::string zero;
        std::string mode;
        std::string system;
        if (ScanWord("Units = %s", word)) {
            UnitsWord(pass, word, false);
        } else if (ScanText(gLineBuffer,
                            "Gerber Format: %u.%u, %100s zeros suppressed, %100s, %100s",
                            {&integerDigits, &decimalDigits, &zero, &mode, &system}) == 5 ||
                   ScanText(gLineBuffer, "Format: %u.%u %100s %100s %100s",
                            {&integerDigits, &decimalDigits, &zero, &mode, &system}) == 5) {
            SetFormatDigits(integerDigits, decimalDigits);
            ZeroWord(zero);
            CoordinateWord(mode);
            // A system word beginning with "E" turns metric output off; any other word turns it
            // on.
            SetMetricOutput(!HasPrefix("E", system));
        }
    }
    return true;
}

bool TangoHeaderRules(HeaderPass& pass) {
    PresetUnits(pass, 1);
    while (NextHeaderLine()) {
        std::string word;
        if (LineBegins("G04  Format Options:")) {
            // The options are looked for in at most ten lines after the heading. The counter is
            // tested first, so an eleventh line is not read here.
            for (int i = 0; i < 10 && NextHeaderLine(); ++i) {
                if (LineHolds("Absolute Positioning")) {
                    SetAbsolute(true);
                } else if (LineHolds("Incremental Positioning")) {
                    SetAbsolute(false);
                } else if (LineHolds("Leaading-Zero Suppression")) {
                    SetLeadingZerosOmitted(true);
                } else if (LineHolds("Trailing-Zero Suppression")) {
                    SetLeadingZerosOmitted(false);
                } else if (LineHolds("Units*") && ScanWord("G04 %80s", word)) {
                    // The unit is the word right after G04: "G04 Inch Units*" passes "Inch".
                    UnitsWord(pass, word, true);
                } else {
                    ScanDigits("G04 Numeric Format: %u.%u");
                }
            }
        }
        // After an options block the buffer no longer holds the heading but the last line read,
        // and that is what this test sees.
        if (ScanWord("Units used = %80s", word)) UnitsWord(pass, word, true);
    }
    return SettleUnits(pass);
}

bool TAPHeaderRules(HeaderPass& pass) {
    PresetUnits(pass, 1);
    while (NextHeaderLine()) {
        std::string word;
        // The starred fields are matched but dropped, leaving the last word as the unit:
        // ";Holesize 1. = 32.0 PLATED MILS" gives "MILS". The first such line decides.
        if (ScanWord(";Holesize %*u. = %*lf %*s %80s", word)) {
            UnitsWord(pass, word, true);
            break;
        }
    }
    return SettleUnits(pass);
}

bool ThedaHeaderRules(HeaderPass&) {
    while (NextHeaderLine()) {
        std::string word;
        if (ScanWord("! PLOT_MODE := %100s", word)) {
            CoordinateWord(word);
        } else if (LineBegins("!  INCH")) {
            // Units index and metric output are set as a pair in both branches, 0 with non-metric
            // and 6 with metric. Without either line both stay as they were.
            gUnitsIndex = 0;
            SetMetricOutput(false);
        } else if (LineBegins("!  MM")) {
            gUnitsIndex = 6;
            SetMetricOutput(true);
        } else if (ScanWord("! ZERO_SUPPRESS := %100s", word)) {
            ZeroWord(word);
        } else {
            ScanDigits("! FORMAT := ( %u,%u");
        }
    }
    return true;
}

bool UltiHeaderRules(HeaderPass& pass) {
    while (NextHeaderLine()) {
        std::string word;
        if (ScanWord("Coord format : %80s", word)) {
            // "NN.DDD": the N are integer digits, the D decimal ones.
            std::size_t at = 0;
            while (at < word.size() && word[at] == 'N') ++at;
            // For "NN.DDD" this is 2. The run that follows counts the point as well, giving 4, and
            // the point is taken off below to leave 3.
            const std::uint32_t integerDigits = static_cast<std::uint32_t>(at);
            std::uint32_t run = 0;
            while (at < word.size() && (word[at] == 'D' || word[at] == '.')) ++at, ++run;
            // "NNDDD" has no point, so its run of 3 stands. The test for a run above 0 keeps the
            // unsigned count from wrapping when the point lies behind some other letter, as in
            // "NNX.".
            if (word.find('.') != std::string::npos && run > 0) --run;
            SetFormatDigits(integerDigits, run);
        } else if (ScanWord("Units : %80s", word)) {
            UnitsWord(pass, word, false);
        } else if (ScanWord(" (%80s", word)) {
            // Upper case makes the comparison independent of the report's spelling. A prefix test
            // is used because the closing bracket may still hang on the word; other words in
            // brackets change nothing.
            UpperCaseText(word);
            if (HasPrefix("ABSOLUTE", word))
                SetAbsolute(true);
            else if (HasPrefix("INCREMENTAL", word))
                SetAbsolute(false);
        }
    }
    return true;
}

bool ZukenHeaderRules(HeaderPass& pass) {
    PresetUnits(pass, 4);
    while (NextHeaderLine()) {
        std::string word;
        std::string integerText;
        std::string decimalText;
        if (LineBegins("==================")) break;
        if (ScanWord(" Mm / inch : %s", word) || ScanWord("\ttype size (%80[^)]", word)) {
            UnitsWord(pass, word, true);
        } else if (ScanWord(" Inc. / abs.    : %100s", word) ||
                   ScanWord(" Inc./abs.    : %100s", word)) {
            CoordinateWord(word);
        } else if (ScanText(gLineBuffer, " Coordinate format : X%[^V]V%[^Y]",
                            {&integerText, &decimalText}) == 2) {
            // The digit counts are the lengths of the two texts, not their values: "XnnVdddY"
            // gives 2 and 3. Both fields must match at least one character, so neither count can
            // be 0.
            SetFormatDigits(static_cast<std::uint32_t>(integerText.size()),
                            static_cast<std::uint32_t>(decimalText.size()));
        } else if (ScanWord("Filename : %30s", word)) {
            CollectEnvLayers(word);
        } else if (LineBegins("Symbol  Size  Aux   Shape          Start  Angle  Mirror Usage      "
                              "Count")) {
            // The heading of the symbol table selects the mils index, replacing the index set by
            // any units line before it.
            gUnitsIndex = 1;
        }
    }
    return SettleUnits(pass);
}

}  // namespace convert
