/*
 * Runs the header rule of a source type and gives such rules their tools: collecting layers,
 * setting the number format and settling units or wheel size. ReadReportHeader fills a HeaderPass
 * with what the caller knows and hands it to the rule, whose result it returns. The results are
 * left in shared state: gUnitsIndex, gWheelSizeIndex, gEnvLayers and gCurrentSettings. A question
 * is first looked up in the incoming options and goes to a dialog when they hold no answer; a
 * dialog's answer is added to the outgoing options. Cancel travels up as false.
 */
#include "convert/report_header.h"

#include <algorithm>
#include <array>

#include "convert/conversion_hooks.h"
#include "convert/conversion_run.h"
#include "convert/conversion_state.h"
#include "convert/header_rules.h"
#include "convert/library_state.h"
#include "convert/option_strings.h"
#include "convert/source_types.h"
#include "convert/text_input.h"
#include "convert/text_scan.h"
#include "convert/units_keywords.h"
#include "platform/core/text_scanner.h"

namespace convert {

// Keeps the last choice until it is reset, so the next wheel dialog starts from it.
int gWheelSizeIndex = 0;

namespace {

// The row of names that the value of option key begins; -1 when the incoming
// options do not hold the key or its value begins no row.
int OptionRow(std::string_view key, const char* const* names) {
    const std::string& options = gKestreliteApp.optionsIn;
    std::string value;
    if (options.empty() || !GetOption(options, key, value)) return -1;
    return FindNameInList(value, names);
}

// Adds the layers of the lines from the current one on: each line that does
// not begin with '/' or '*' and holds a word; the first other line ends them.
void CollectFromCurrentLine() {
    for (;;) {
        std::string word;
        const char first = gLineBuffer.empty() ? '\0' : gLineBuffer[0];
        // Names are cut at 30 characters, and a blank line ends the list because it holds no word.
        if (first == '/' || first == '*' || ScanText(gLineBuffer, " %30s", {&word}) != 1) return;
        AddEnvLayer(word);
        if (ReadLine(gInputFile, gInputPath, TapeCode::Ascii) < 0) return;
    }
}

}  // namespace

void AddEnvLayer(const std::string& name) {
    const std::uint32_t number = static_cast<std::uint32_t>(gEnvLayers.size() + 1);
    // Colours run from 1 to 15 and start over: layer 15 gets colour 15, layer 16 gets colour 1.
    // The number comes from the length of the list, so nodes added with numbers of their own count
    // as well.
    AddEnvLayerNode(number, (number - 1) % 15 + 1, 1, name);
}

void AddEnvLayerNode(std::uint32_t number, std::uint32_t colour, std::uint32_t flags,
                     const std::string& name) {
    EnvLayerEntry entry;
    entry.number = number;
    entry.colour = colour;
    entry.flags = flags;
    entry.name = name.substr(0, EnvLayerEntry::kNameLimit);
    gEnvLayers.push_back(entry);
}

// True when the caller's units do not carry over, or when the mode leaves them to the report.
bool HeaderPass::UnitsUnsettled() const { return !sameUnits || unitsMode == kUnitsFromReport; }

bool HeaderRulesNotAvailable(HeaderPass&) { return true; }

bool ReadReportHeader(int type, bool keepUnits, int unitsMode, bool sameUnits) {
    // Has to come before the rule runs, since the rule may set the index or offer it in the
    // dialog.
    if (!keepUnits) gUnitsIndex = 0;
    HeaderPass pass;
    pass.keepUnits = keepUnits;
    pass.unitsMode = unitsMode;
    pass.sameUnits = sameUnits;
    // A type outside the table has no rule to look up; that is no failure, so the conversion goes
    // on.
    if (type < 0 || type >= kApertureSourceCount) return true;
    return HeaderRuleFor(type)(pass);
}

// Asks for the units unless the report named them or the caller has settled them. The index is the
// row the dialog starts with, and keepUnits leaves the current row in its place.
bool SettleReportUnits(const HeaderPass& pass, int index) {
    if (pass.unitsFound || !pass.UnitsUnsettled()) return true;
    if (!pass.keepUnits) gUnitsIndex = index;
    return AskReportUnits();
}

bool AskReportUnits() {
    // A dry run asks nothing and leaves the units untouched.
    if (IsDryRun()) return true;
    const int row = OptionRow("Units", UnitsNames);
    if (row >= 0) {
        gUnitsIndex = row;
        ApplyUnitsIndex();
        return true;
    }
    // The dialog gets a valid row to start from, and its answer is checked again below because it
    // is used as an index into UnitsNames.
    int chosen = gUnitsIndex >= 0 && gUnitsIndex < kUnitsCount ? gUnitsIndex : 0;
    // Cancel returns before the chosen row or the outgoing options are set.
    if (!ApertureListUnitsDialogHook(chosen)) return false;
    if (chosen < 0 || chosen >= kUnitsCount) chosen = 0;
    gUnitsIndex = chosen;
    ApplyUnitsIndex();
    SetOption(gKestreliteApp.optionsOut, "Units", UnitsNames[chosen]);
    return true;
}

bool AskWheelSize() {
    const int row = OptionRow("Wheel", WheelSizeNames);
    if (row >= 0) {
        gWheelSizeIndex = row;
        return true;
    }
    int chosen = gWheelSizeIndex == 1 ? 1 : 0;
    if (!ApertureWheelSizeDialogHook(chosen)) return false;
    // There are two choices, so a value other than 1 counts as 0 and the index stays within them.
    gWheelSizeIndex = chosen == 1 ? 1 : 0;
    SetOption(gKestreliteApp.optionsOut, "WheelSize", WheelSizeNames[gWheelSizeIndex]);
    return true;
}

// The caller has already taken the first name from the current line, so collecting starts at the
// next one. Input that ends there still leaves that first layer in the list.
void CollectEnvLayers(const std::string& firstName) {
    AddEnvLayer(firstName);
    if (ReadLine(gInputFile, gInputPath, TapeCode::Ascii) < 0) return;
    CollectFromCurrentLine();
}

// Passes over a line before it reads the one that may hold the first layer; input that ends early
// adds no layers.
void CollectEnvLayersAfterNextLine() {
    if (SkipLines(1) < 0) return;
    if (ReadLine(gInputFile, gInputPath, TapeCode::Ascii) < 0) return;
    CollectFromCurrentLine();
}

// The four words must appear in this order, because each search starts behind the word found
// before: a line with "Units" ahead of "Station" and nowhere else fails. Other text may stand
// between them.
bool IsDrillReportHeader() {
    std::size_t at = 0;
    for (std::string_view word : {"Station", "Holesize", "Units", "Plated"}) {
        at = gLineBuffer.find(word, at);
        if (at == std::string::npos) return false;
        at += word.size();
    }
    return true;
}

// Changes the caller's text to upper case in place and compares beginnings: "Four places" becomes
// "FOUR PLACES" and gives 4. A text that begins with none of the words gives 3.
int NumberWordValue(std::string& text) {
    UpperCaseText(text);
    static const char* const kWords[] = {"ZERO", "ONE",   "TWO",   "THREE", "FOUR", "FIVE",
                                         "SIX",  "SEVEN", "EIGHT", "NINE",  "TEN"};
    for (int i = 0; i < 11; ++i)
        if (HasPrefix(kWords[i], text)) return i;
    return 3;
}

void SetCoordinateModeLetter(char letter) {
    if (platform::ToUpper(letter) == 'I')
        gCurrentSettings.formatFlags &= static_cast<std::uint8_t>(~kAbsoluteCoordinates);
    else
        gCurrentSettings.formatFlags |= kAbsoluteCoordinates;
}

// 'T' in either case clears the flag for omitted leading zeros; every other letter sets it.
void SetZeroOmissionLetter(char letter) {
    if (platform::ToUpper(letter) == 'T')
        gCurrentSettings.formatFlags &= static_cast<std::uint8_t>(~kLeadingZerosOmitted);
    else
        gCurrentSettings.formatFlags |= kLeadingZerosOmitted;
}

void SetFormatDigits(std::uint32_t integerDigits, std::uint32_t decimalDigits) {
    constexpr std::uint32_t kMostDigits = 9;
    // The limit is applied while the value is still unsigned, so a huge count becomes 9 and cannot
    // turn negative in the cast to int.
    gCurrentSettings.integerDigits = static_cast<int>(std::min(integerDigits, kMostDigits));
    gCurrentSettings.decimalDigits = static_cast<int>(std::min(decimalDigits, kMostDigits));
}

void ResetReportHeaderState() { gWheelSizeIndex = 0; }

}  // namespace convert
