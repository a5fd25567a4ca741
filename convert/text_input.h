// Reading aperture lists and the files the library classifies: the files of
// a run, a character reader for plain, EBCDIC and EIA RS-244 tape input, a
// line reader that turns every line end into one line feed, and scanners over
// the current line.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace convert {

enum class TapeCode { Ascii = 0, Ebcdic = 1, Eia = 2 };

// Longest line kept; the rest of a longer line comes back as the next line.
inline constexpr std::size_t kLineLimit = 500;

// The files of a run (each with a 64 KB buffer of its own) and their paths.
extern std::FILE* gInputFile;
extern std::FILE* gOutputFile;
extern std::FILE* gErrorFile;
extern std::string gInputPath;
extern std::string gOutputPath;
extern std::string gErrorPath;

// The current line: at most kLineLimit characters, then '\n' when the line
// ended in the file.
extern std::string gLineBuffer;
// Lines read since the input was opened or rewound.
extern std::uint32_t gLineNumber;

// Opens a file with the library's buffering; null on failure.
std::FILE* OpenLibraryFile(const std::string& path, const char* mode);
// Writes text to a file the library writes in text mode (opened "wb"): every
// line feed goes out as CR LF.
void WriteText(std::FILE* file, std::string_view text);

// The next byte, translated for the tape codes; -1 at the end or on an error.
int ReadChar(std::FILE* file, TapeCode code);
// Gives back one character, translated back for the tape codes.
void UngetChar(int c, std::FILE* file, TapeCode code);
// Reads the next line into gLineBuffer: 0, or -1 when the file is exhausted.
// A read error is parser error 3 with the path, which ends the run.
int ReadLine(std::FILE* file, const std::string& path, TapeCode code);
// Back to the start; gLineNumber 0; the end-of-input state cleared.
void RewindInput(std::FILE* file);
// Reads n lines of gInputFile: 0, or -1 when the input ends first.
int SkipLines(int n);
// The end of gInputFile has been met (ReadLine looks one character ahead).
bool InputEnded();
void CloseFile(std::FILE*& file);
// gLineNumber 0 and the three files closed.
void CloseAllFiles();

// ---- Scanners --------------------------------------------------------------------------

void UpperCaseText(std::string& text);
bool HasPrefix(std::string_view prefix, std::string_view text);
// Position of the first character that is not white space (or the size).
std::size_t SkipBlanks(std::string_view text);
// Blanks skipped, then the word in any case: the position after it.
std::optional<std::size_t> MatchWord(std::string_view text, std::string_view word);
std::optional<std::size_t> MatchWordInLine(std::string_view word);
bool IsNumberStart(int c);
// The first digit or point (a sign before it is passed over), or the size.
std::size_t SkipToNumber(std::string_view text);
std::size_t SkipToLetter(std::string_view text);
// The leading number ("C" locale, finite values only); 0 when there is none.
double TextToDouble(std::string_view text);

// Where ReadNextNumber goes on: a text the caller keeps alive and a position.
struct NumberCursor {
    std::string_view text;
    std::size_t position = 0;
};
extern NumberCursor gNumberCursor;
void SetNumberCursor(std::string_view text);
// The next number at or after the cursor (never negative), leaving the cursor
// behind it; 0 when none is left.
double ReadNextNumber();

// The text of a line from a 1-based column on; empty when the line is
// shorter, so that a column never reads past the line's end.
std::string_view TextFromColumn(std::string_view line, std::size_t column);

void BlanksToUnderscores(std::string& text);
// The first word of table (null-ended) equal to text in its first n
// characters, without regard to case (the end of a shorter text counts as a
// character); -1 when none.
int FindKeyword(std::string_view text, const char* const* table, int n);
// The first name that begins with text, without regard to case; -1 when none
// does or text is empty.
int FindNameInList(std::string_view text, const char* const* names);

void ResetTextInputState();

}  // namespace convert
