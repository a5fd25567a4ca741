/*
 * Holds the open files of a run, reads input a line at a time into one shared buffer and offers
 * scanners that pick words and numbers out of a text. Bytes pass through ReadChar, which
 * translates tape codes with tables built at compile time, to ReadLine, which joins the line-end
 * forms into one line feed. The line, its number and the number cursor are globals, so a later
 * read replaces what an earlier one left. A file opened with OpenLibraryFile goes back through
 * CloseFile, which frees its buffer slot.
 */
#include "convert/text_input.h"

#include <array>

#include "convert/parser_errors.h"
#include "platform/core/numbers.h"
#include "platform/core/text_scanner.h"

namespace convert {

std::FILE* gInputFile = nullptr;
std::FILE* gOutputFile = nullptr;
std::FILE* gErrorFile = nullptr;
std::string gInputPath;
std::string gOutputPath;
std::string gErrorPath;
std::string gLineBuffer;
std::uint32_t gLineNumber = 0;
NumberCursor gNumberCursor;

namespace {

constexpr std::size_t kFileBufferSize = 64 * 1024;

// One buffer per file of a run, as each stream keeps its own.
struct FileBuffer {
    std::FILE* file = nullptr;
    std::array<char, kFileBufferSize> bytes;
};
// A slot is free while its file is null. The arrays have static storage because a stream goes on
// using the array given to setvbuf until it is closed.
std::array<FileBuffer, 3> gBuffers;

using CodeTable = std::array<unsigned char, 256>;

// Fills a table from runs of (first code, last code, first character); the
// character counts up along a run unless the run is marked same.
struct CodeRun {
    unsigned char first;
    unsigned char last;
    unsigned char character;
    bool same = false;
};

template <std::size_t N>
constexpr CodeTable MakeTable(const CodeRun (&runs)[N], unsigned char otherwise = 0) {
    CodeTable table{};
    for (auto& entry : table) entry = otherwise;
    // Runs apply in order and a later one overwrites an earlier: in kEiaRuns the last run turns
    // 0x80 from a blank into a line feed, so it must stay behind the run 0x80 to 0xFF. The counter
    // is wider than a byte, as a byte could not pass 0xFF and the loop would not end. Within a
    // run, {0x81, 0x89, 'a'} sends 0x83 to 'a' + 2, which is 'c'.
    for (const CodeRun& run : runs)
        for (unsigned code = run.first; code <= run.last; ++code)
            table[code] =
                static_cast<unsigned char>(run.character + (run.same ? 0 : code - run.first));
    return table;
}

constexpr CodeRun kEbcdicRuns[] = {
    {0x05, 0x05, 0x09}, {0x0D, 0x0D, 0x0D}, {0x16, 0x16, 0x08}, {0x25, 0x25, 0x0A},
    {0x40, 0x40, 0x20}, {0x4A, 0x4A, 0x5E}, {0x4B, 0x4B, 0x2E}, {0x4C, 0x4C, 0x3C},
    {0x4D, 0x4D, 0x28}, {0x4E, 0x4E, 0x2B}, {0x50, 0x50, 0x26}, {0x5A, 0x5A, 0x21},
    {0x5B, 0x5B, 0x24}, {0x5C, 0x5C, 0x2A}, {0x5D, 0x5D, 0x29}, {0x5E, 0x5E, 0x3B},
    {0x60, 0x60, 0x2D}, {0x61, 0x61, 0x2F}, {0x6B, 0x6B, 0x2C}, {0x6C, 0x6C, 0x25},
    {0x6D, 0x6D, 0x5F}, {0x6E, 0x6E, 0x3E}, {0x6F, 0x6F, 0x3F}, {0x79, 0x79, 0x60},
    {0x7A, 0x7A, 0x3A}, {0x7B, 0x7B, 0x23}, {0x7C, 0x7C, 0x40}, {0x7D, 0x7D, 0x27},
    {0x7E, 0x7E, 0x3D}, {0x7F, 0x7F, 0x22}, {0x81, 0x89, 'a'},  {0x8B, 0x8B, 0x7B},
    {0x91, 0x99, 'j'},  {0x9B, 0x9B, 0x7D}, {0xA1, 0xA1, 0x7E}, {0xA2, 0xA9, 's'},
    {0xC0, 0xC0, 0x5B}, {0xC1, 0xC9, 'A'},  {0xD0, 0xD0, 0x5D}, {0xD1, 0xD9, 'J'},
    {0xE0, 0xE0, 0x5C}, {0xE2, 0xE9, 'S'},  {0xF0, 0xF9, '0'},  {0xFA, 0xFA, 0x7C},
};

// Codes of EIA RS-244 tape without the parity channel (bit 4); codes from
// 0x80 up are blanks but for the end-of-block code.
constexpr CodeRun kEiaRuns[] = {
    {0x00, 0x00, 0x20},       {0x01, 0x09, '1'},        {0x0A, 0x0A, 0x20},
    {0x0B, 0x0B, 0x25},       {0x0C, 0x0D, 0x20, true}, {0x0E, 0x0E, 0x26},
    {0x0F, 0x0F, 0x20},       {0x20, 0x20, '0'},        {0x21, 0x21, 0x2F},
    {0x22, 0x29, 'S'},        {0x2A, 0x2A, 0x08},       {0x2B, 0x2B, 0x2C},
    {0x2C, 0x2D, 0x20, true}, {0x2E, 0x2E, 0x09},       {0x2F, 0x2F, 0x20},
    {0x40, 0x40, 0x2D},       {0x41, 0x49, 'J'},        {0x4A, 0x4A, 0x20},
    {0x4B, 0x4B, 0x25},       {0x4C, 0x4F, 0x20, true}, {0x60, 0x60, 0x2B},
    {0x61, 0x69, 'A'},        {0x6A, 0x6A, 0x6A},       {0x6B, 0x6B, 0x2E},
    {0x6C, 0x6C, 0x6C},       {0x6D, 0x6F, 0x20, true}, {0x80, 0xFF, 0x20, true},
    {0x80, 0x80, 0x0A},
};

// Codes that no run names come out as 0, which is an ordinary character to ReadLine and distinct
// from the -1 of the end.
constexpr CodeTable kEbcdicToAscii = MakeTable(kEbcdicRuns);
constexpr CodeTable kEiaToAscii = [] {
    CodeTable table = MakeTable(kEiaRuns);
    // Gives a code with bit 4 set the entry of the code without it: 0x13 reads as 0x03, the digit
    // 3, and 0x90 as 0x80, a line feed. Working in place is sound because the source entry is one
    // that maps to itself.
    for (unsigned code = 0; code < 256; ++code) table[code] = table[code & ~0x10u];
    return table;
}();

// For every character a table yields, the lowest code that yields it.
constexpr std::array<unsigned char, 128> Reverse(const CodeTable& forward) {
    std::array<unsigned char, 128> reverse{};
    // Code 0 can be a real answer, as it is for the EIA blank, so an entry of 0 cannot show
    // whether a character has been met. Characters that no code yields keep 0.
    std::array<bool, 128> seen{};
    for (unsigned code = 0; code < 256; ++code) {
        const unsigned char c = forward[code];
        if (c < 128 && !seen[c]) {
            seen[c] = true;
            reverse[c] = static_cast<unsigned char>(code);
        }
    }
    return reverse;
}

constexpr std::array<unsigned char, 128> kAsciiToEbcdic = Reverse(kEbcdicToAscii);
// The tab comes back as a blank, j and l as the codes of J and L.
constexpr std::array<unsigned char, 128> kAsciiToEia = [] {
    std::array<unsigned char, 128> reverse = Reverse(kEiaToAscii);
    reverse['\t'] = 0x00;
    reverse['j'] = 0x41;
    reverse['l'] = 0x43;
    return reverse;
}();

// Both texts read as 0 past their end, so a shorter one differs from a longer one there: "IN"
// equals "INCH" for n = 2 but not for n = 3. Two texts that end together are equal however large n
// is, and n = 0 makes any pair equal.
bool EqualNoCaseN(std::string_view text, std::string_view word, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        const int a = i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
        const int b = i < word.size() ? static_cast<unsigned char>(word[i]) : 0;
        if (platform::ToUpper(a) != platform::ToUpper(b)) return false;
        if (a == 0) return true;
    }
    return true;
}

}  // namespace

std::FILE* OpenLibraryFile(const std::string& path, const char* mode) {
    std::FILE* file = std::fopen(path.c_str(), mode);
    if (file == nullptr) return nullptr;
    for (FileBuffer& buffer : gBuffers) {
        if (buffer.file == nullptr) {
            buffer.file = file;
            // Must come before the first read or write on the stream. When the three slots are
            // taken, the file still opens and keeps the stream's default buffer.
            std::setvbuf(file, buffer.bytes.data(), _IOFBF, buffer.bytes.size());
            break;
        }
    }
    return file;
}

void WriteText(std::FILE* file, std::string_view text) {
    if (file == nullptr) return;
    std::size_t start = 0;
    for (std::size_t at = text.find('\n'); at != std::string_view::npos;
         start = at + 1, at = text.find('\n', start)) {
        std::fwrite(text.data() + start, 1, at - start, file);
        std::fputs("\r\n", file);
    }
    std::fwrite(text.data() + start, 1, text.size() - start, file);
}

int ReadChar(std::FILE* file, TapeCode code) {
    const int c = std::fgetc(file);
    if (c == EOF) return -1;
    switch (code) {
        case TapeCode::Ebcdic:
            return kEbcdicToAscii[static_cast<unsigned char>(c)];
        case TapeCode::Eia:
            return kEiaToAscii[static_cast<unsigned char>(c)];
        case TapeCode::Ascii:
            break;
    }
    return c;
}

// The byte put back may differ from the byte read, since several codes share a character: EIA 0x13
// was read as '3', goes back as 0x03 and reads as '3' again. A negative c, the end of the file, is
// ignored, so ReadLine can pass on its lookahead unchecked.
void UngetChar(int c, std::FILE* file, TapeCode code) {
    if (c < 0) return;
    if (code != TapeCode::Ascii && c < 128)
        c = code == TapeCode::Ebcdic ? kAsciiToEbcdic[c] : kAsciiToEia[c];
    std::ungetc(c, file);
}

int ReadLine(std::FILE* file, const std::string& path, TapeCode code) {
    // Counted before anything is read, so the call that finds the file exhausted raises the number
    // too.
    ++gLineNumber;
    gLineBuffer.clear();
    for (;;) {
        const int c = ReadChar(file, code);
        if (c < 0) break;
        if (c == '\r' || c == '\n') {
            gLineBuffer += '\n';
            const int next = ReadChar(file, code);
            const int partner = c == '\r' ? '\n' : '\r';
            // CR LF and LF CR each count as one line end, while two equal characters are two ends:
            // "\n\n" gives an empty second line, so the second one has to go back.
            if (next != partner) UngetChar(next, file, code);
            return 0;
        }
        gLineBuffer += static_cast<char>(c);
        // A line of exactly 500 characters returns here without its line feed, and the next call
        // delivers "\n" alone; both calls count in gLineNumber.
        if (gLineBuffer.size() == kLineLimit) return 0;
    }
    if (std::ferror(file) != 0)
        ReportParserError(kErrorReadingLine, {gLineNumber, std::string(path)});
    // A last line without a line end is still delivered with 0; the call after it finds nothing
    // and returns -1.
    return gLineBuffer.empty() ? -1 : 0;
}

void RewindInput(std::FILE* file) {
    if (file == nullptr) return;
    std::rewind(file);
    std::clearerr(file);
    gLineNumber = 0;
}

// Needs gInputFile open. Overwrites gLineBuffer, and with n of 0 or less reads nothing and returns
// 0.
int SkipLines(int n) {
    for (int i = 0; i < n; ++i)
        if (ReadLine(gInputFile, gInputPath, TapeCode::Ascii) < 0) return -1;
    return 0;
}

// After a last line ending in a lone line feed this is already true, because the lookahead met the
// end. After CR LF the lookahead found the partner instead, so it stays false until the next
// ReadLine returns -1.
bool InputEnded() { return gInputFile == nullptr || std::feof(gInputFile) != 0; }

// Frees the slot for a later OpenLibraryFile and nulls the caller's own pointer, so closing twice
// does nothing.
void CloseFile(std::FILE*& file) {
    if (file == nullptr) return;
    for (FileBuffer& buffer : gBuffers)
        if (buffer.file == file) buffer.file = nullptr;
    std::fclose(file);
    file = nullptr;
}

void CloseAllFiles() {
    gLineNumber = 0;
    CloseFile(gInputFile);
    CloseFile(gOutputFile);
    CloseFile(gErrorFile);
}

void UpperCaseText(std::string& text) {
    for (char& c : text) c = platform::ToUpper(c);
}

bool HasPrefix(std::string_view prefix, std::string_view text) {
    return text.substr(0, prefix.size()) == prefix;
}

std::size_t SkipBlanks(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && platform::IsBlank(static_cast<unsigned char>(text[i]))) ++i;
    return i;
}

// The position counts from the start of text, blanks included: the word "units" in "  UNITS 2"
// gives 2 + 5 = 7. What follows the word is not looked at, so "UNITSX" matches as well.
std::optional<std::size_t> MatchWord(std::string_view text, std::string_view word) {
    const std::size_t start = SkipBlanks(text);
    if (!platform::StartsWithNoCase(text.substr(start), word)) return std::nullopt;
    return start + word.size();
}

std::optional<std::size_t> MatchWordInLine(std::string_view word) {
    return MatchWord(gLineBuffer, word);
}

bool IsNumberStart(int c) { return platform::IsDigit(c) || c == '.'; }

std::size_t SkipToNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && !IsNumberStart(static_cast<unsigned char>(text[i]))) ++i;
    return i;
}

std::size_t SkipToLetter(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && !platform::IsLetter(static_cast<unsigned char>(text[i]))) ++i;
    return i;
}

double TextToDouble(std::string_view text) {
    double value = 0.0;
    platform::ParseDoublePrefix(text.substr(SkipBlanks(text)), value);
    return value;
}

void SetNumberCursor(std::string_view text) { gNumberCursor = NumberCursor{text, 0}; }

// On "X-1.5Y2" successive calls give 1.5, 2 and then 0. A 0 read from the text looks the same as
// the 0 for no number left.
double ReadNextNumber() {
    NumberCursor& cursor = gNumberCursor;
    // The cursor is a global that others can set, and substr throws for a position beyond the end.
    if (cursor.position > cursor.text.size()) cursor.position = cursor.text.size();
    while (cursor.position < cursor.text.size()) {
        cursor.position += SkipToNumber(cursor.text.substr(cursor.position));
        double value = 0.0;
        const std::size_t used =
            platform::ParseDoublePrefix(cursor.text.substr(cursor.position), value);
        if (used > 0) {
            cursor.position += used;
            return value;
        }
        // A point without digits is no number: the search goes on after it.
        if (cursor.position < cursor.text.size()) ++cursor.position;
    }
    return 0.0;
}

std::string_view TextFromColumn(std::string_view line, std::size_t column) {
    // Column 0 would wrap around in the subtraction below. For "ABC", column 3 gives "C" and
    // column 4 an empty text.
    if (column == 0 || column > line.size()) return std::string_view();
    return line.substr(column - 1);
}

void BlanksToUnderscores(std::string& text) {
    for (char& c : text)
        if (c == ' ') c = '_';
}

int FindKeyword(std::string_view text, const char* const* table, int n) {
    // A negative n would become a huge count in the cast below. With n = 0 the first row matches
    // whatever the text is.
    if (n < 0) return -1;
    for (int i = 0; table[i] != nullptr; ++i)
        if (EqualNoCaseN(text, table[i], static_cast<std::size_t>(n))) return i;
    return -1;
}

int FindNameInList(std::string_view text, const char* const* names) {
    // An empty text begins every name and would otherwise pick the first row.
    if (text.empty()) return -1;
    for (int i = 0; names[i] != nullptr; ++i)
        if (platform::StartsWithNoCase(names[i], text)) return i;
    return -1;
}

void ResetTextInputState() {
    CloseAllFiles();
    gInputPath.clear();
    gOutputPath.clear();
    gErrorPath.clear();
    gLineBuffer.clear();
    // Drops the view, whose text may not outlive the run.
    gNumberCursor = NumberCursor();
}

}  // namespace convert
