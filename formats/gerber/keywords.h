// Keyword matching of parameter blocks and comment definitions.
#pragma once

#include <string_view>

namespace formats {

// Case-insensitive "text begins with prefix"; an empty prefix always matches,
// a null text never does.
bool IsPrefixNoCase(const char* prefix, const char* text);
bool IsPrefixNoCase(std::string_view prefix, std::string_view text);

// 0-based index of the first entry of a null-terminated table that begins
// with text (abbreviations allowed); -1 when none or the text is empty.
int FindKeywordByPrefix(std::string_view text, const char* const* table);
// 1-based index of the first entry that is a prefix of text, ignoring case;
// 0 when none.
int FindKeywordPrefixOf(std::string_view text, const char* const* table);

}  // namespace formats
