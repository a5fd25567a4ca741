// The HPGL reader's input: characters from the channel with the line and
// column they were read at, the parameters of a command, and the reader's
// messages.
//
// A command ends at ';', at the next letter or at the end of the file.
// Parameters are separated by blanks, commas or line ends. A real parameter
// is a run of digits, signs and points; an integer one of digits and signs
// only. Bad numbers raise error 74 "Bad data '%s'", which is asked once per
// read with Ignore: Ignore skips the command (HpglSkipCommand is thrown to
// the command loop), No ends the read with the line and column message.
#pragma once

#include <cstdint>
#include <string>

namespace formats {

inline constexpr int kHpglEsc = 27;
inline constexpr std::size_t kHpglMaxNumberLength = 80;
inline constexpr std::size_t kHpglLineTextLimit = 30;

// Thrown when a warning was answered with Ignore: the rest of the command is skipped.
struct HpglSkipCommand {};

// The next character of the file (-1 at its end), counted in the line and column.
int HpglNextChar();
// Pushes back the character just read (it is not counted twice).
void HpglPushBack(int c);

// A new command starts with its letters (kept as the command's text).
void BeginHpglCommand(int first, int second);
// The command's next parameter; false when the command has ended.
bool ReadHpglReal(double& value);
bool ReadHpglInteger(int32_t& value);
// Up to max reals; returns how many were read.
int ReadHpglReals(double* values, int max);
// The rest of the command: up to and with ';', or up to the next upper-case
// letter or the end of the file.
void SkipHpglCommand();
// The command is over (a label or a terminator character consumed its end).
void EndHpglCommand();

// ---- Messages -----------------------------------------------------------------------------

// "Error in line %u col %u: %s" with the current line's text, after the reason
// when there is one; the read is cancelled.
[[noreturn]] void HpglLineError(const char* reason = nullptr);
// Error 74 or 64 with the text, asked once per read with Ignore: Ignore (or a
// warning already answered) throws HpglSkipCommand, No ends the read with
// the line and column message.
[[noreturn]] void HpglWarning(int error, const std::string& text);
// The text of the command read so far.
const std::string& HpglCommandText();

}  // namespace formats
