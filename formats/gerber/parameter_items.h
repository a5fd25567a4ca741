// The items of RS-274X parameter blocks and macro files: the translated
// characters of the channel, unfiltered, with the blanks and control
// characters dropped, up to '*' or '%'.
#pragma once

#include <cstddef>
#include <string>

namespace formats {

inline constexpr std::size_t kMaxItemLength = 9999;
// Messages quote this much of an item.
inline constexpr std::size_t kQuotedItemLength = 40;

// Reads one item into item (replacing it); returns what ended it: '*', '%'
// or -1 at the end of the file. An item longer than kMaxItemLength fails the
// definition with error 23 "%s: aperture description too long".
int ReadParameterItem(std::string& item);

// Reads raw characters up to and including the next '%' (the rest of a
// parameter block); false at the end of the file.
bool SkipToBlockEnd();

}  // namespace formats
