// Numbers in text, always in the "C" locale: files carry '.' as the decimal
// point whatever the user's locale says, and so do the texts the program
// writes. None of these functions reads the process's locale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Pins LC_NUMERIC to "C" for the C library functions the program still calls
// (printf-style formatting of message texts). Called once at start-up.
void PinNumericLocale();

// Parses a number at the start of text: an optional sign ('+' or '-'), digits
// with an optional '.' and fraction, an optional exponent. No leading white
// space is skipped. Returns the number of characters used, 0 (value left
// alone) when text does not start with a number or the value is not finite or
// out of the range of a double.
std::size_t ParseDoublePrefix(std::string_view text, double& value);
// The whole text must be the number.
bool ParseDouble(std::string_view text, double& value);

// Decimal integers with an optional sign; 0 or false when the text does not
// start with one or the value does not fit.
std::size_t ParseIntPrefix(std::string_view text, std::int64_t& value);
std::size_t ParseIntPrefix(std::string_view text, std::int32_t& value);
bool ParseInt(std::string_view text, std::int64_t& value);
bool ParseInt(std::string_view text, std::int32_t& value);

// "%.*f": fixed notation with the given number of decimals (0 to 100).
std::string FormatFixed(double value, int decimals);
// "%.*g": the shorter of fixed and exponent notation with the given number of
// significant digits (0 counts as 1), trailing zeros removed.
std::string FormatGeneral(double value, int significant = 6);

}  // namespace platform
