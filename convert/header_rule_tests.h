// The tests the header rules of the source types are made of: a line
// begins with, holds or scans to a literal, and what a found word sets.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace convert {

struct HeaderPass;

// The next line of the report into gLineBuffer; false at the end.
bool NextHeaderLine();
bool LineBegins(std::string_view literal);
// The line from the first occurrence of literal on; empty when it has none.
std::string_view LineFrom(std::string_view literal);
bool IsEmptyLine();

// One word scanned with format from text (the line by default).
bool ScanWord(std::string_view format, std::string& word);
bool ScanWordFrom(std::string_view text, std::string_view format, std::string& word);
// Two numbers scanned with format become the digits of the number format.
bool ScanDigits(std::string_view format);
bool ScanDigitsFrom(std::string_view text, std::string_view format);
void SetIntegerDigits(std::uint32_t digits);
void SetDecimalDigits(std::uint32_t digits);

// A word's first character as the coordinate mode or the omitted zeros.
void CoordinateWord(const std::string& word);
void ZeroWord(const std::string& word);
// The units a word names; found marks them as the report's own.
void UnitsWord(HeaderPass& pass, std::string_view word, bool found);
// The units index the pass starts from, unless the caller keeps its own.
void PresetUnits(const HeaderPass& pass, int index);
// Settles the units from the index the pass has reached.
bool SettleUnits(const HeaderPass& pass);
// Preset index, then the question, unconditionally.
bool PresetAndAsk(const HeaderPass& pass, int index);

}  // namespace convert
