/*
 * Supplies the small steps from which header rules are built, all working on shared state.
 * NextHeaderLine fills gLineBuffer, the tests and scans look at that line, and the setters pass
 * what was found on to the current settings or the units. A rule presets its units before reading,
 * so that a units word in the report can override the preset, and settles them last.
 */
#include "convert/header_rule_tests.h"

#include "convert/conversion_state.h"
#include "convert/report_header.h"
#include "convert/text_input.h"
#include "convert/text_scan.h"
#include "convert/units_keywords.h"

namespace convert {

bool NextHeaderLine() { return ReadLine(gInputFile, gInputPath, TapeCode::Ascii) == 0; }

bool LineBegins(std::string_view literal) { return HasPrefix(literal, gLineBuffer); }

std::string_view LineFrom(std::string_view literal) {
    // The view points into gLineBuffer, so it must be used before the next line is read.
    const std::size_t at = gLineBuffer.find(literal);
    if (at == std::string::npos) return std::string_view();
    return std::string_view(gLineBuffer).substr(at);
}

bool IsEmptyLine() { return gLineBuffer.empty() || gLineBuffer == "\n"; }

bool ScanWord(std::string_view format, std::string& word) {
    return ScanWordFrom(gLineBuffer, format, word);
}

bool ScanWordFrom(std::string_view text, std::string_view format, std::string& word) {
    return ScanText(text, format, {&word}) == 1;
}

bool ScanDigits(std::string_view format) { return ScanDigitsFrom(gLineBuffer, format); }

bool ScanDigitsFrom(std::string_view text, std::string_view format) {
    std::uint32_t integerDigits = 0;
    std::uint32_t decimalDigits = 0;
    // Both numbers must scan: "FORMAT 2" gives one, and the digits stay as they were.
    if (ScanText(text, format, {&integerDigits, &decimalDigits}) != 2) return false;
    SetFormatDigits(integerDigits, decimalDigits);
    return true;
}

void SetIntegerDigits(std::uint32_t digits) {
    SetFormatDigits(digits, static_cast<std::uint32_t>(gCurrentSettings.decimalDigits));
}

void SetDecimalDigits(std::uint32_t digits) {
    SetFormatDigits(static_cast<std::uint32_t>(gCurrentSettings.integerDigits), digits);
}

void CoordinateWord(const std::string& word) {
    if (!word.empty()) SetCoordinateModeLetter(word[0]);
}

void ZeroWord(const std::string& word) {
    if (!word.empty()) SetZeroOmissionLetter(word[0]);
}

void UnitsWord(HeaderPass& pass, std::string_view word, bool found) {
    UnitsWordToIndex(word);
    // A false found leaves the flag alone; it does not clear an earlier find.
    if (found) pass.unitsFound = true;
}

void PresetUnits(const HeaderPass& pass, int index) {
    if (!pass.keepUnits) gUnitsIndex = index;
}

bool SettleUnits(const HeaderPass& pass) { return SettleReportUnits(pass, gUnitsIndex); }

bool PresetAndAsk(const HeaderPass& pass, int index) {
    PresetUnits(pass, index);
    return AskReportUnits();
}

}  // namespace convert
