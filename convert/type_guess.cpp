#include "convert/type_guess.h"

#include <cctype>
#include <functional>
#include <initializer_list>

#include "convert/conversion_run.h"
#include "convert/conversion_state.h"
#include "convert/parser_machinery.h"
#include "convert/report_header.h"
#include "convert/source_types.h"
#include "convert/text_input.h"
#include "convert/text_scan.h"
#include "convert/type_signatures.h"
#include "platform/core/text_scanner.h"
#include "platform/ui/backend.h"

namespace convert {

namespace {

constexpr std::size_t kGuessPathLimit = 260;
// The guesses know the units already: no question is asked.
constexpr int kGuessUnitsMode = 3;

// Shows the wait cursor for the guess and ends it on every way out.
class WaitCursorScope {
  public:
    WaitCursorScope() {
        if (ui::HasBackend()) ui::GetBackend().SetWaitCursor(true);
    }
    ~WaitCursorScope() { EndAppWaitCursor(); }
    WaitCursorScope(const WaitCursorScope&) = delete;
    WaitCursorScope& operator=(const WaitCursorScope&) = delete;
};

bool NextLine() { return ReadLine(gInputFile, gInputPath, TapeCode::Ascii) == 0; }

bool LineIsEmpty() { return gLineBuffer.empty() || gLineBuffer == "\n"; }

bool LineBegins(std::string_view text) {
    return std::string_view(gLineBuffer).substr(0, text.size()) == text;
}

bool LineHas(std::string_view text) { return gLineBuffer.find(text) != std::string::npos; }

// The header pass and the parser of type in a dry run: the parser recognised
// more than least apertures. A type whose parser this build lacks never
// holds.
bool ParserTest(int type, int least) {
    if (ApertureParserTable[type] == &ParserNotAvailable) return false;
    return DryConvertAs(type) && gRecognizedCount > least;
}

// Every line from the start keeps the rule: the test stops at the first line
// that breaks it and holds when that was the end of the input, so the last
// line never decides.
bool EveryLine(const std::function<bool()>& keeps) {
    RewindInput(gInputFile);
    while (NextLine())
        if (!keeps()) break;
    return InputEnded();
}

std::size_t CountOf(std::string_view text, char c) {
    std::size_t count = 0;
    for (char each : text) count += each == c ? 1 : 0;
    return count;
}

bool EqualsNoCaseAny(const std::string& word, std::initializer_list<const char*> words) {
    for (const char* each : words)
        if (platform::EqualsNoCase(word, each)) return true;
    return false;
}

// A count line, then that many lines of a number and two sizes.
bool IsGapTable(int leading) {
    if (leading <= 0) return false;
    for (int i = 0; i < leading; ++i) {
        std::uint32_t code = 0;
        double a = 0.0, b = 0.0;
        if (!NextLine() || ScanText(gLineBuffer, "%u %lf %lf", {&code, &a, &b}) != 3) return false;
    }
    return true;
}

// Lines of D code, word and two sizes with a word of the known kinds.
bool IsWordSizeTable() {
    RewindInput(gInputFile);
    int count = 0;
    while (NextLine()) {
        std::uint32_t code = 0;
        std::string word;
        double a = 0.0, b = 0.0;
        if (ScanText(gLineBuffer, "D%u %80s %lf %lf", {&code, &word, &a, &b}) == 4 &&
            EqualsNoCaseAny(word, {"pad", "trace", "round", "rect"}))
            ++count;
    }
    return count > 9;
}

// Lines with exactly three commas after their first character and no point.
bool IsCommaTable() {
    RewindInput(gInputFile);
    int count = 0;
    while (NextLine()) {
        if (CountOf(std::string_view(gLineBuffer).substr(1), ',') == 3 &&
            gLineBuffer.find('.') == std::string::npos)
            ++count;
    }
    return count > 10;
}

// Lines of two numbers and a size whose second number counts 1, 2, 3 and
// then goes on past three of them.
bool IsCountedTable() {
    RewindInput(gInputFile);
    int counted = 0;
    bool readAfterThree = false;
    while (NextLine()) {
        std::uint32_t value = 0;
        double size = 0.0;
        if (ScanText(gLineBuffer, "%*u %u %lf", {&value, &size}) != 2) continue;
        if (counted >= 3) readAfterThree = true;
        if (value < 1 || value > 3) break;
        ++counted;
    }
    return InputEnded() && readAfterThree;
}

bool SomeLineNamesAWheel() {
    RewindInput(gInputFile);
    while (NextLine()) {
        std::uint32_t wheel = 0;
        if (ScanText(gLineBuffer, "WHEEL %u", {&wheel}) == 1) return true;
    }
    return false;
}

// The second phase: the tests of the file's structure, in order.
int StructuralType() {
    if (ParserTest(kTypeCadence, 5)) return kTypeCadence;
    if (ParserTest(kTypeConsultech, 5)) return kTypeConsultech;

    RewindInput(gInputFile);
    if (!NextLine()) return kTypeNotRecognized;
    int leading = 0;
    ScanText(gLineBuffer, "%d", {&leading});
    if (IsGapTable(leading)) return 17;

    RewindInput(gInputFile);
    if (SkipLines(2) < 0) return kTypeNotRecognized;
    int lines = 2;
    while (NextLine()) {
        ++lines;
        if (!LineIsEmpty() && !LineBegins("!") && !LineBegins("D-Code")) break;
    }
    if (InputEnded() && lines >= 3) return 29;

    bool codeColumn = false;
    if (EveryLine([&] {
            if (LineIsEmpty()) return true;
            if (!LineBegins("            ")) return false;
            if (std::string_view(gLineBuffer).substr(12, 5) == "DCODE") codeColumn = true;
            return true;
        }))
        return codeColumn ? 74 : 53;
    if (EveryLine([] {
            return LineIsEmpty() ||
                   (LineBegins("D") && gLineBuffer.size() > 4 && gLineBuffer[4] == ',');
        }))
        return 69;
    if (EveryLine([] {
            if (LineIsEmpty() || LineBegins("                    ")) return true;
            return gLineBuffer.size() > 8 && gLineBuffer[7] == 'D' &&
                   CountOf(std::string_view(gLineBuffer).substr(8), '.') >= 4;
        }))
        return 70;
    if (EveryLine([] { return LineBegins("AP D"); })) return 75;
    if (IsWordSizeTable()) return 81;
    if (EveryLine([] { return LineHas("D0") && (LineHas("NOT-SET") || LineHas("FILLED-CIRCLE")); }))
        return 87;
    if (ParserTest(32, 2)) return 32;
    if (IsCommaTable()) return 14;
    if (IsCountedTable()) return 77;
    if (ParserTest(78, 2)) return 78;
    if (SomeLineNamesAWheel()) return kTypeCadence;
    static const int kTriedInTurn[][2] = {{94, 2}, {96, 2}, {67, 5},  {13, 5}, {98, 5},
                                          {99, 5}, {38, 5}, {100, 5}, {76, 5}};
    for (const auto& tried : kTriedInTurn)
        if (ParserTest(tried[0], tried[1])) return tried[0];
    if (EveryLine([] {
            const std::size_t position = gLineBuffer.find("Position");
            if (position == std::string::npos) return false;
            const std::size_t isA = gLineBuffer.find(" is a ", position + 8);
            return isA != std::string::npos &&
                   gLineBuffer.find("Angle", isA + 6) != std::string::npos;
        }))
        return 103;
    if (ParserTest(56, 5)) return 56;
    return kTypeNotRecognized;
}

}  // namespace

bool DryConvertAs(int type) {
    const int savedType = gApertureListType;
    gApertureListType = type;
    struct Restore {
        int saved;
        ~Restore() { gApertureListType = saved; }
    } restore{savedType};
    RewindInput(gInputFile);
    if (!ReadReportHeader(type, true, kGuessUnitsMode, true)) return false;
    RewindInput(gInputFile);
    ConvertLines(type, true);
    return true;
}

int GuessApertureListType(std::FILE* file) {
    WaitCursorScope waitCursor;
    SetDryRun(true);
    gInputFile = file;
    while (NextLine()) {
        const int type = SignatureTypeOfCurrentLine();
        if (type >= 0) return type;
    }
    return StructuralType();
}

int GuessTypeForStream(std::FILE* file, const std::string& path) {
    gInputPath = path.substr(0, kGuessPathLimit);
    return GuessApertureListType(file);
}

bool GuessBuiltInType(int& type, const std::string& path) {
    std::FILE* file = OpenLibraryFile(path, "rb");
    if (file == nullptr) return false;
    CloseFile(gInputFile);
    gInputFile = file;
    int guessed = kTypeNotRecognized;
    try {
        guessed = GuessTypeForStream(file, path);
    } catch (...) {
        gLineNumber = 0;
        CloseFile(gInputFile);
        throw;
    }
    gLineNumber = 0;
    CloseFile(gInputFile);
    if (guessed == kTypeNotRecognized) return false;
    type = guessed;
    return true;
}

void EndAppWaitCursor() {
    if (ui::HasBackend()) ui::GetBackend().SetWaitCursor(false);
}

}  // namespace convert
