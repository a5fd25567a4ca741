// Header rules of the types that read no more than their units, and the
// table that gives each source type its rules.
#include <string>

#include "convert/cadence_parser.h"
#include "convert/conversion_run.h"
#include "convert/header_rule_tests.h"
#include "convert/header_rules.h"
#include "convert/parser_errors.h"
#include "convert/parsers/ap_source_13_parser.h"
#include "convert/parsers/report_lines.h"
#include "convert/source_types.h"
#include "convert/text_input.h"
#include "convert/text_scan.h"
#include "convert/units_keywords.h"

namespace convert {

namespace {

// Asks from a preset index only while the caller does not know the units.
bool PresetAndAskWhenUnsettled(const HeaderPass& pass, int index) {
    // True without asking keeps the units the caller already settled; only an open choice reaches
    // the question that starts at the given index.
    if (!pass.UnitsUnsettled()) return true;
    return PresetAndAsk(pass, index);
}

// The three rules differ only in the units index offered first: 2 here, 5 and 6 in the next two.
bool CAMBridgeHeaderRules(HeaderPass& pass) { return PresetAndAskWhenUnsettled(pass, 2); }
bool ApSource18HeaderRules(HeaderPass& pass) { return PresetAndAskWhenUnsettled(pass, 5); }
bool ApSource36HeaderRules(HeaderPass& pass) { return PresetAndAskWhenUnsettled(pass, 6); }
// Unlike its neighbours this rule asks even when the caller knows the units, because it calls
// PresetAndAsk directly. Index 6 is also the preset of ApSource36HeaderRules, which skips the
// question once the units are settled.
bool MillimetrePresetHeaderRules(HeaderPass& pass) { return PresetAndAsk(pass, 6); }

// Units are fixed for this type: index 0 is applied without looking at the pass, so neither the
// header text nor units settled by the caller play a part. ApplyUnitsIndex takes no argument, so
// the index has to be in gUnitsIndex before the call.
bool GCCAMHeaderRules(HeaderPass&) {
    gUnitsIndex = 0;
    ApplyUnitsIndex();
    return true;
}

// The word is a constant and no line is read, which is why the last argument is false here, while
// the words taken from lines in the scans below are passed with true.
bool IomegaHeaderRules(HeaderPass& pass) {
    UnitsWord(pass, "MILS", false);
    return true;
}

// Only the metric output switch is turned off; the rule itself neither reads a line nor sets a
// units index.
bool ApSource17HeaderRules(HeaderPass&) {
    SetMetricOutput(false);
    return true;
}

// The units of a drill table or of a "Unit" line, and the precision, from
// the first lines up to one beginning with '%'.
void ScanDrillReportUnits(HeaderPass& pass) {
    constexpr std::uint32_t kLastLine = 90;
    // The line number is tested before reading, so once it has reached 90 no further line is
    // fetched by this loop.
    while (gLineNumber < kLastLine && NextHeaderLine()) {
        if (LineBegins("%")) return;
        if (IsDrillReportHeader()) {
            std::string word;
            // The units are the third field of a table row: the format skips an unsigned number
            // and a decimal number and keeps at most 80 characters of the next word, so a row "1
            // 0.035 INCH" gives "INCH". Rows that do not fit are passed over, and this inner loop
            // ends at the first fit or when NextHeaderLine fails, without testing the line limit.
            while (NextHeaderLine())
                if (ScanWord("%*u %*lf %80s", word)) break;
            // The word stays empty when the lines end before a row fits; UnitsWord is then not
            // called.
            if (!word.empty()) UnitsWord(pass, word, true);
        } else if (const std::size_t at = gLineBuffer.find("Unit"); at != std::string::npos) {
            // Five characters are skipped, "Unit" and the one after it, so "Unit mm" leaves "mm".
            // The start is held to the line's length because substr throws when it begins past the
            // end, as it would for a line ending right after "Unit".
            UnitsWord(pass,
                      std::string_view(gLineBuffer).substr(std::min(at + 5, gLineBuffer.size())),
                      true);
        } else if (const std::string_view from = LineFrom("Precision"); !from.empty()) {
            ScanDigitsFrom(from, "Precision %u.%u");
        }
    }
}

// Lines up to 49 are searched for the units line of the type; without one
// by then the units are asked from the preset.
bool ScanUnitsToLine50(HeaderPass& pass, const char* format, int preset) {
    constexpr std::uint32_t kLastLine = 49;
    std::string word;
    while (gLineNumber <= kLastLine) {
        // Running out of lines counts as success and leaves the units alone. A 20-line file
        // without a units line therefore never gets to the question below, which needs the line
        // number to pass 49 first.
        if (!NextHeaderLine()) return true;
        if (ScanWord(format, word)) {
            UnitsWord(pass, word, true);
            return true;
        }
    }
    if (!pass.UnitsUnsettled()) return true;
    return PresetAndAsk(pass, preset);
}

}  // namespace

bool NoHeaderRules(HeaderPass&) { return true; }

// Starts from index 0 and leaves the final decision to SettleUnits, but only for units the caller
// has not settled.
bool InchPresetHeaderRules(HeaderPass& pass) {
    if (!pass.UnitsUnsettled()) return true;
    PresetUnits(pass, 0);
    // Cleared after PresetUnits, so that SettleUnits sees no units as found, whatever the preset
    // left in the flag.
    pass.unitsFound = false;
    return SettleUnits(pass);
}

bool DrillUnitsHeaderRules(HeaderPass& pass) {
    if (!pass.UnitsUnsettled()) return true;
    PresetUnits(pass, 0);
    pass.unitsFound = false;
    // The scan must stay between clearing the flag and SettleUnits: clearing it later would wipe
    // out a find made here, and settling earlier would miss it.
    ScanDrillReportUnits(pass);
    return SettleUnits(pass);
}

bool MilPresetHeaderRules(HeaderPass& pass) { return PresetAndAskWhenUnsettled(pass, 1); }

// Looks for the units in three header layouts, then falls back to asking from index 1. It hands
// the word to UnitsWordToIndex, not to UnitsWord with the pass as the other scans do, and
// continues from the current line number without resetting it.
bool EEDesignerHeaderRules(HeaderPass& pass) {
    constexpr std::uint32_t kLastLine = 49;
    std::string word;
    while (gLineNumber <= kLastLine) {
        if (!NextHeaderLine()) return true;
        if (LineHolds("SIZE:               Round               Square")) {
            // In this layout the heading has no units itself; they are the first word of the line
            // below it. If that line cannot be read, the error is reported with the input path.
            if (!NextHeaderLine()) ReportParserError(kErrorNoApertureInfo, {gInputPath});
            ScanWord("%s", word);
            UnitsWordToIndex(word);
            return true;
        }
        // Here the units stand on the heading line itself, and the second format is tried only
        // when the first does not fit.
        if (ScanWord("SIZE IN %100s", word) || ScanWord("n, = Size in %100s", word)) {
            UnitsWordToIndex(word);
            return true;
        }
    }
    if (!pass.UnitsUnsettled()) return true;
    return PresetAndAsk(pass, 1);
}

bool ApSource2HeaderRules(HeaderPass& pass) {
    // Restarting the count makes the limit of 49 run from here, not from lines counted earlier.
    gLineNumber = 1;
    return ScanUnitsToLine50(pass, "| Units: %s", 1);
}

// Same search as ApSource2HeaderRules with the units at the end of a column heading, and index 0
// instead of 1 for the question.
bool ApSource3HeaderRules(HeaderPass& pass) {
    gLineNumber = 1;
    return ScanUnitsToLine50(pass, " Pos  Dcode  Shape   Type   Size in %s", 0);
}

// Only picks the function; the caller runs it on its pass. Named constants and plain numbers share
// one switch, so a number that equals one of the constants does not compile as a second case, and
// a type cannot get two rules.
HeaderRule HeaderRuleFor(int type) {
    switch (type) {
        case 3:
        case 11:
        case 22:
        case 23:
        case 28:
        case 29:
        case 36:
        case 51:
        case 61:
        case 70:
        case 76:
        case 82:
        case 85:
        case 87:
        case 89:
        case 94:
        case 96:
        case 97:
            return &InchPresetHeaderRules;
        case 12:
        case 19:
        case 39:
            return &DrillUnitsHeaderRules;
        case 2:
        case 15:
        case 16:
        case 17:
        case 26:
        case 32:
        case 43:
        case 45:
        case 48:
        case 53:
        case 55:
        case 57:
        case 65:
        case 66:
        case 69:
        case 71:
        case 77:
        case 84:
        case 88:
        case 95:
        case 100:
        case 103:
            return &MilPresetHeaderRules;
        case 7:
            return &CAMBridgeHeaderRules;
        case 73:
            return &ApSource18HeaderRules;
        case 91:
            return &ApSource36HeaderRules;
        // Types 75 and 90 ask from index 6 in every case, while type 91 just above asks from the
        // same index only when the units are unsettled.
        case 75:
        case 90:
            return &MillimetrePresetHeaderRules;
        case 18:
            return &GCCAMHeaderRules;
        case 30:
            return &IomegaHeaderRules;
        case 72:
            return &ApSource17HeaderRules;
        case 34:
        case 46:
        case 63:
        case 99:
        case 102:
            return &NoHeaderRules;
        case 0:
            return &AlphaCHeaderRules;
        case 1:
            return &AppleHeaderRules;
        case kTypeCadence:
            return &CadenceHeaderRules;
        case 5:
            return &CadnetixHeaderRules;
        case 6:
            return &CadstarHeaderRules;
        case kTypeCBDS:
            return &CBDSHeaderRules;
        case 9:
            return &CompaqHeaderRules;
        case kTypeConsultech:
            return &ConsultechHeaderRules;
        case 13:
            return &EagleHeaderRules;
        case 14:
            return &EEDesignerHeaderRules;
        case 20:
            return &HadcoHeaderRules;
        case 21:
            return &HiwireHeaderRules;
        case 24:
            return &HPEGSHeaderRules;
        case 25:
            return &HPGerbHeaderRules;
        case 27:
            return &IGIHeaderRules;
        case 31:
        case 101:
            return &IvexHeaderRules;
        case 33:
            return &QRV724HeaderRules;
        case 35:
            return &MDAOEHHeaderRules;
        case 37:
            return &MentorHeaderRules;
        case 38:
            return &OptrotechHeaderRules;
        case 40:
            return &PadsHeaderRules;
        case kTypePar:
            return &ParHeaderRules;
        case kTypePcad:
            return &PcadHeaderRules;
        case 44:
            return &PlanMasterHeaderRules;
        case 47:
            return &ReportFileHeaderRules;
        case 49:
            return &TangoHeaderRules;
        case 50:
            return &TAPHeaderRules;
        case 52:
            return &ThedaHeaderRules;
        case 54:
            return &UltiHeaderRules;
        case 56:
            return &ZukenHeaderRules;
        case 58:
            return &ApSource2HeaderRules;
        case 59:
            return &ApSource3HeaderRules;
        case 60:
            return &ApSource5HeaderRules;
        case 62:
            return &ApSource7HeaderRules;
        case 64:
            return &ApSource9HeaderRules;
        case 67:
            return &ApSource12HeaderRules;
        case 74:
            return &ApSource19HeaderRules;
        case 78:
            return &ApSource23HeaderRules;
        case 79:
            return &ApSource24HeaderRules;
        case kTypeApSource25:
            return &ApSource25HeaderRules;
        case 81:
            return &ApSource26HeaderRules;
        case 83:
            return &ApSource28HeaderRules;
        case 86:
            return &ApSource31HeaderRules;
        case 92:
            return &ApSource37HeaderRules;
        case 93:
            return &ApSource38HeaderRules;
        case 98:
            return &ApSource43HeaderRules;
        case kTypeApSource13:
            return &ApSource13HeaderRules;
        case 104:
            return &ApSource49HeaderRules;
        case 105:
            return &ApSource50HeaderRules;
        case 106:
            return &ApSource51HeaderRules;
        // Unlisted numbers, negative ones included, get a rule too, so the result is never null.
        default:
            return &HeaderRulesNotAvailable;
    }
}

}  // namespace convert
