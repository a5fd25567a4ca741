// Scanning a line against a format in the manner of sscanf, into typed
// destinations only: texts go into std::string (a width caps a field, never
// a buffer), numbers are read in the "C" locale and must be finite.
//
//   %u  std::uint32_t (a '-' wraps as in C)   %d  int      %lf, %f  double
//   %Ns std::string, a word of at most N characters (N optional)
//   %N[abc] / %N[^abc]  std::string, a run of the set (ranges as "a-z")
//   %c  char, the next character, blanks included
//   %n  int, the position reached (not counted)
//   %*  before any of these: read and drop      %%  a percent sign
// White space in the format matches any run of white space, also none; any
// other character must match itself.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace convert {

using ScanTarget = std::variant<std::uint32_t*, int*, double*, char*, std::string*>;

// The number of fields written; -1 when the text ended before the first
// conversion could read anything (sscanf's EOF).
int ScanText(std::string_view text, std::string_view format,
             std::initializer_list<ScanTarget> targets = {});

}  // namespace convert
