/*
 * Turns an error number and its values into a message, and decides whether the run goes on.
 * ReportParserError counts the error first, looks it up in a fixed table, fills in the entry's
 * text and sends it to a message box or to the open error file; a fatal entry then sets the
 * aborted bit and throws RunErrorExit. The count and the asked flag carry over from one report to
 * the next, and a No to the many-errors question throws before the current error is shown.
 */
#include "convert/parser_errors.h"

#include <cstdio>

#include "convert/conversion_state.h"
#include "convert/library_messages.h"
#include "convert/text_input.h"

namespace convert {

namespace {

enum class Output { Box, BoxAlsoWhenDry, File };

struct CatalogueEntry {
    unsigned number;
    Output output;
    bool fatal;
    // Box: the whole text, its first "%u" the number. File: the lines after
    // "Error number %u:".
    const char* text;
    // File entries: how many values the text takes, and which value follows
    // "in" at the end (values between are not written).
    std::size_t inValue = 0;
};

// FillIn matches values by position, so a text's placeholders must keep the order in which callers
// pass the values. A number with no row, such as 11, is reported as undefined and does not end the
// run.
const CatalogueEntry ParserErrorCatalogue[] = {
    {1, Output::Box, true, "Error number %u:\nInput and output files are the same."},
    {2, Output::Box, false, "Error number %u:\nError opening %s"},
    {3, Output::Box, true, "Error number %u:\nError reading line %u in %s."},
    {4, Output::File, false, "\nUnrecognized shape line %u\n%s", 2},
    {5, Output::File, false, "\nSyntax error line %u.\n%s", 2},
    {6, Output::Box, true, "Error number %u:\nCan't find beginning of aperture info in %s."},
    {7, Output::BoxAlsoWhenDry, true, "Error number %u:\nMemmory allocation error line %u\nin %s."},
    {8, Output::File, false, "\nMissing header information.", 0},
    {9, Output::BoxAlsoWhenDry, false, "Error number %u:\nRan out of disk space."},
    {10, Output::BoxAlsoWhenDry, false, "Error number %u:\nToo many files in current directory."},
    {12, Output::Box, true, "Error number %u:\n%s uses more than 1000 D codes."},
    {13, Output::Box, true, "Error number %u:\nMultiple wheels not supported."},
    {14, Output::BoxAlsoWhenDry, true, "Memmory allocation error."},
    {15, Output::Box, true, "Error number %u:\nSyntax error line %u.\n%s\nin %s,"},
    {16, Output::File, false, "\nInvalid dcode number : %u. Line %u:\n%s", 3},
    {17, Output::File, false, "\nDcode %u assigned different values, line %u.", 3},
    {18, Output::File, false, "\nReference to unassigned dcode, line %u.", 2},
    {19, Output::BoxAlsoWhenDry, true,
     "Error number %u:\nPath too long. Cannot create file.\nMove all work files to a directory "
     "with a shorter path."},
    {20, Output::File, false, "\nAperture number %u referenced before initialized, line %u", 2},
};

constexpr std::uint32_t kErrorsBeforeQuestion = 200;
std::uint32_t gErrorCount = 0;
bool gManyErrorsAsked = false;

std::string ValueText(const ParserErrorValue& value) {
    if (const std::uint32_t* number = std::get_if<std::uint32_t>(&value))
        return std::to_string(*number);
    return std::get<std::string>(value);
}

// The text with each "%u" and "%s" replaced by the next value; the values are
// never read as a format.
std::string FillIn(const char* text, const std::vector<ParserErrorValue>& values,
                   std::size_t& next) {
    std::string out;
    for (const char* p = text; *p != '\0'; ++p) {
        if (p[0] == '%' && (p[1] == 'u' || p[1] == 's')) {
            if (next < values.size()) out += ValueText(values[next]);
            // Moves on even when the value is missing, so a short list leaves a gap in the text
            // instead of reading past its end.
            ++next;
            ++p;
            continue;
        }
        out += *p;
    }
    return out;
}

const CatalogueEntry* FindEntry(unsigned number) {
    for (const CatalogueEntry& entry : ParserErrorCatalogue)
        if (entry.number == number) return &entry;
    return nullptr;
}

}  // namespace

void CountParserError() {
    if (IsDryRun()) return;
    // Tested before the increment, so 201 errors are counted quietly and the 202nd call asks. Yes
    // restarts the count at 0, and the flag keeps the question from coming again.
    if (gErrorCount > kErrorsBeforeQuestion && !gManyErrorsAsked) {
        gManyErrorsAsked = true;
        if (!AskYesNo("More than 200 errors found. Continue?")) throw RunCancelExit{};
        gErrorCount = 0;
        return;
    }
    ++gErrorCount;
}

void AbortParserRun() {
    gRunFlags |= kRunAborted;
    throw RunErrorExit{};
}

void ReportParserError(unsigned number, const std::vector<ParserErrorValue>& values) {
    CountParserError();
    const CatalogueEntry* entry = FindEntry(number);
    if (entry == nullptr) {
        MessageBoxF("Error message %u undefined.", number);
        return;
    }
    const bool dry = IsDryRun();
    if (entry->output == Output::File) {
        if (!dry && gErrorFile != nullptr) {
            std::size_t next = 0;
            std::string text = "\nError number " + std::to_string(number) + ":";
            text += FillIn(entry->text, values, next);
            text += "in ";
            if (entry->inValue < values.size()) text += ValueText(values[entry->inValue]);
            text += ".\n";
            WriteText(gErrorFile, text);
        }
    } else if (!dry || entry->output == Output::BoxAlsoWhenDry) {
        std::vector<ParserErrorValue> withNumber;
        withNumber.reserve(values.size() + 1);
        // Box texts, unlike file texts, carry the number as their own first "%u", so it goes in
        // front of the values. Error 14 has no placeholder and shows no number.
        withNumber.emplace_back(std::uint32_t{number});
        withNumber.insert(withNumber.end(), values.begin(), values.end());
        std::size_t next = 0;
        ShowLibraryMessage(MessageStyle::Information, FillIn(entry->text, withNumber, next));
    }
    // Stands outside the output branches, so a fatal Box entry ends a dry run too, though without
    // showing its message.
    if (entry->fatal) AbortParserRun();
}

void ResetParserErrorState() {
    gErrorCount = 0;
    gManyErrorsAsked = false;
}

}  // namespace convert
