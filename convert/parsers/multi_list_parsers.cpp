/*
 * Converts one aperture list out of a report that holds several, in repeated passes over
 * gInputFile. The first pass collects the headings for the user's choice; after a rewind, later
 * passes find the chosen list and convert its lines. NextReportLine puts each line in gLineBuffer,
 * and the line converters fill the shared code, shape and size variables before calling a writer.
 * "List n" lists are found again by their printed number, "LANGUAGE=" sections by their position.
 * A pass that did not rewind first would miss the headings already read.
 */
#include "convert/parsers/multi_list_parsers.h"

#include <string>
#include <vector>

#include "convert/conversion_hooks.h"
#include "convert/conversion_run.h"
#include "convert/conversion_state.h"
#include "convert/parser_errors.h"
#include "convert/parser_machinery.h"
#include "convert/parsers/report_lines.h"
#include "convert/report_header.h"
#include "convert/text_input.h"
#include "convert/text_scan.h"
#include "convert/units_keywords.h"

namespace convert {

namespace {

// Headings beyond this number are not offered, and SkipToLanguageList stops at the same limit.
constexpr std::size_t kMostLists = 99;

// The number of a "List n" heading in the current line.
bool ReadListHeading(std::uint32_t& number) {
    // The word may stand anywhere in the line, but without a number after it the line does not
    // count as a heading.
    const std::size_t at = gLineBuffer.find("List");
    return at != std::string::npos &&
           ScanText(std::string_view(gLineBuffer).substr(at), "List %u", {&number}) == 1;
}

// The list the user picks among names (its position); the first in a dry
// run; false when the choice is cancelled.
bool ChooseList(const std::vector<std::string>& names, int& chosen) {
    chosen = 0;
    if (IsDryRun()) return true;
    if (!SelectApertureListDialogHook(names, chosen)) return false;
    // The callers use chosen as an index, so a position outside the names falls back to the first.
    // That needs names to hold at least one entry, which both callers check beforehand.
    if (chosen < 0 || static_cast<std::size_t>(chosen) >= names.size()) chosen = 0;
    return true;
}

// An error after the lists were counted closes what was written and ends
// the run as if cancelled.
template <typename Work>
void WithListExit(Work work) {
    try {
        work();
    } catch (const RunErrorExit&) {
        // Other exceptions pass through unchanged.
        throw RunCancelExit{};
    }
}

// Converts one line of a "List n" list. The fifth word decides the shape; a line with four words
// counts only when the fourth is "Moire".
void ConvertListLine() {
    if (ScanText(gLineBuffer, " D%u %*s %*s %80s %80s", {&gDCode, &gTextField1, &gShapeWord}) ==
        2) {
        if (gTextField1 != "Moire") return;
        ++gRecognizedCount;
        // Such a line gives no size, so the target takes a fixed 0.1 in report units.
        gSizeX = 0.1;
        WriteSizedTarget();
        return;
    }
    if (ScanText(gLineBuffer, " D%u %*s %*s %80s %80s", {&gDCode, &gTextField1, &gShapeWord}) != 3)
        return;
    gThirdSize = 0.0;
    gSizeX = TextToDouble(gTextField1);
    gSizeY = 0.0;
    // The first letter is enough: "f" and "r" are round, "s" is square, and "x" or "X" means that
    // more numbers follow.
    switch (gShapeWord[0]) {
        case 'f':
        case 'r':
        case 's':
            ++gRecognizedCount;
            WriteStandardAperture(gShapeWord[0] == 's' ? kShapeSquare : kShapeRound);
            break;
        case 'x': {
            // gSizeX was read before the "x" and the rest is read after it: "0.06 x 0.04" gives X
            // 0.06 and Y 0.04. A third number other than 0 makes the rectangle a rounded one.
            SetNumberCursor(std::string_view(gLineBuffer).substr(gLineBuffer.find('x')));
            gSizeY = ReadNextNumber();
            gThirdSize = ReadNextNumber();
            ++gRecognizedCount;
            if (gThirdSize == 0.0)
                WriteStandardAperture(kShapeRectangle);
            else
                ScaleAndWriteRoundedRect();
            break;
        }
        case 'X': {
            double gap = 0.0;
            std::uint32_t cuts = 0;
            std::uint32_t angle = 0;
            // "D20 THERMAL 0.04 ID X 0.06 OD 0.01 gap 4-spoke 45deg" arrives here because its
            // fifth word is "X". The first scan took "ID" for the size, so the whole line is read
            // again: inner 0.04, outer 0.06, gap 0.01, 4 cuts, 45 degrees. With any of the five
            // missing, nothing is written.
            if (ScanText(gLineBuffer, " D%*u THERMAL %lf ID X %lf OD %lf gap %u-spoke %udeg",
                         {&gSizeY, &gSizeX, &gap, &cuts, &angle}) != 5) {
                ReportParserError(kErrorSyntax, {gLineNumber, gLineBuffer, gInputPath});
                ++gUnrecognizedCount;
                break;
            }
            ++gRecognizedCount;
            gGapGiven = true;
            WriteThermal(gap, cuts, angle);
            break;
        }
        default:
            ReportUnrecognizedShape();
            WriteSizeCustom();
            break;
    }
}

// Same order as LanguageShape, which names the positions in this table.
const char* const kLanguageShapes[] = {"CIR", "SQU", "REC", "DON", "THE", nullptr};
enum LanguageShape { kCircle, kSquare, kRectangle, kDonut, kThermal };

void ConvertLanguageLine() {
    gSizeY = 0.0;
    double gap = 0.0;
    std::uint32_t cuts = 0;
    std::uint32_t angle = 0;
    const int fields = ScanText(gLineBuffer, "APERTURE(%u)=%80[^,],%lf,%lf,%u,%lf,%u",
                                {&gDCode, &gShapeWord, &gSizeX, &gSizeY, &cuts, &gap, &angle});
    // Three fields are a shape with one size, four add the second size, and seven are a full
    // thermal. Five or six mean a thermal that breaks off, and the line is skipped.
    if (fields != 3 && fields != 4 && fields != 7) return;
    switch (LookUpShapeWord(kLanguageShapes, 3)) {
        case kCircle:
        case kDonut:
            WriteStandardApertureWithY(kShapeRound);
            break;
        case kSquare:
            WriteStandardApertureWithY(kShapeSquare);
            break;
        case kRectangle:
            WriteStandardApertureWithY(kShapeRectangle);
            break;
        case kThermal:
            gGapGiven = true;
            WriteThermal(gap, cuts, angle);
            break;
        default:
            WriteSizeCustom();
            break;
    }
}

// The units line after the section's heading and its format words, up to
// its "FORMAT=" line; false when the section has no units line.
bool ReadLanguageFormat() {
    // The section's heading must be the current line, so that the next one read is its units line.
    if (!NextReportLine()) return false;
    UnitsWordToIndex(gLineBuffer);
    while (NextReportLine()) {
        std::uint32_t integerDigits = 0;
        std::uint32_t decimalDigits = 0;
        // "FORMAT=2.4" sets 2 and 4 digits and ends the search, so format words after it are not
        // read. If the input ends first, the result is still true.
        if (ScanText(gLineBuffer, "FORMAT=%u.%u", {&integerDigits, &decimalDigits}) == 2) {
            SetFormatDigits(integerDigits, decimalDigits);
            break;
        }
        if (HasPrefix("LEADING", gLineBuffer))
            SetZeroOmissionLetter('L');
        else if (HasPrefix("TRAILING", gLineBuffer))
            SetZeroOmissionLetter('T');
        else if (HasPrefix("ABSOLUTE", gLineBuffer))
            SetCoordinateModeLetter('A');
        else if (HasPrefix("INCREMENT", gLineBuffer))
            SetCoordinateModeLetter('I');
    }
    return true;
}

}  // namespace

// Counts from the current place in the input, so callers rewind first. On success the heading is
// the current line: index 2 stops at the third one.
bool SkipToLanguageList(int index) {
    int section = 0;
    while (NextReportLine()) {
        if (!HasPrefix("LANGUAGE=", gLineBuffer)) continue;
        if (section == index) return true;
        if (static_cast<std::size_t>(++section) >= kMostLists) return false;
    }
    return false;
}

void ParseApSource25() {
    RewindInput(gInputFile);
    std::vector<std::string> names;
    // Runs parallel to names, turning the chosen position back into the printed list number.
    std::vector<std::uint32_t> numbers;
    while (names.size() < kMostLists && NextReportLine()) {
        std::uint32_t number = 0;
        if (!ReadListHeading(number)) continue;
        numbers.push_back(number);
        // The shown name is cut to nine characters, so "List 12345" appears as "List 1234";
        // numbers keeps the full value.
        names.push_back(("List " + std::to_string(number)).substr(0, 9));
    }
    if (names.empty()) AbortConversion();
    WithListExit([&] {
        int chosen = 0;
        if (!ChooseList(names, chosen)) return;
        const std::uint32_t wanted = numbers[static_cast<std::size_t>(chosen)];
        RewindInput(gInputFile);
        bool inList = false;
        while (NextReportLine()) {
            if (LineHolds("List")) {
                std::uint32_t number = 0;
                // Each line holding "List" decides anew whether its lines are wanted. A number
                // that is headed more than once, as in a continued list, is therefore converted in
                // all its parts.
                inList = ReadListHeading(number) && number == wanted;
                continue;
            }
            if (inList) ConvertListLine();
        }
    });
}

void ParseApSource47() {
    RewindInput(gInputFile);
    std::vector<std::string> names;
    while (names.size() < kMostLists && NextReportLine())
        if (HasPrefix("LANGUAGE=", gLineBuffer)) names.push_back(std::to_string(names.size()));
    if (names.empty()) AbortConversion();
    WithListExit([&] {
        int chosen = 0;
        if (!ChooseList(names, chosen)) return;
        RewindInput(gInputFile);
        // The units and format must be in force before the section header is written.
        if (!SkipToLanguageList(chosen) || !ReadLanguageFormat()) return;
        WriteEnvSectionHeader();
        // ReadLanguageFormat has read up to the "FORMAT=" line, or to the end of the input when
        // there is none, so the section is found afresh and its apertures are read from the
        // heading on.
        RewindInput(gInputFile);
        if (!SkipToLanguageList(chosen)) return;
        while (NextReportLine() && !HasPrefix("****", gLineBuffer)) ConvertLanguageLine();
    });
    // Also reached after a cancelled choice or a section that was not found.
    SkipRestOfInput();
}

}  // namespace convert
