// The texts and the unit conversion of the dialogs' value checks
// (data_checks.h): the limit texts, the composition of a refusal message and
// the guarded conversion of a user value into internal units.
//
// A message format holds one number placeholder for the rejected value
// ("%g" or "%.10g"); the limit texts are such formats with their limits
// already written in: "%.10g is not a valid dimension.\nEnter a value between 0 and 1000".
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace app {

// A function that writes a message format for a check (the limit texts below).
using LimitTextFunction = void (*)(std::string& out);

// Limits in user units of the unit system in force (gUnitsPerUserUnit).
void FormatDimensionLimit(std::string& out);   // 0 .. 1e9 internal units
void FormatLengthLimit(std::string& out);      // above 0 .. 1e9 internal units
void FormatCoordinateLimit(std::string& out);  // -1e9 .. 1e9 internal units
// The D code numbers MinDCodeNumber() .. 9999.
void FormatDCodeLimit(std::string& out);

// The message of a refused value when a check names no format of its own.
inline constexpr const char* kDefaultValueFormat = "%.10g is not a valid value";

// format (a message format of the checks) applied to value.
std::string FormatValueMessage(const std::string& format, double value);

// The refusal message of a value: format (null: kDefaultValueFormat) applied
// to value, then ".\nEnter a value " and rangeText when one is given.
std::string ComposeCheckMessage(double value, const char* format, const char* rangeText);

// userValue x gUnitsPerUserUnit rounded to the nearest integer (halves to
// even); nothing when the product is not finite or does not fit 32 bits, a
// value that no range check may accept.
std::optional<std::int32_t> UserValueToInternal(double userValue);

}  // namespace app
