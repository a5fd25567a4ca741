/*
 * Case-insensitive prefix matching for keywords, with two table searches that test in opposite
 * directions and take the first hit, so the order of a table decides between entries that both
 * match.
 */
#include "formats/gerber/keywords.h"

#include "platform/core/text_scanner.h"

namespace formats {

bool IsPrefixNoCase(std::string_view prefix, std::string_view text) {
    return platform::StartsWithNoCase(text, prefix);
}

bool IsPrefixNoCase(const char* prefix, const char* text) {
    if (text == nullptr) return false;
    if (prefix == nullptr) return true;
    return IsPrefixNoCase(std::string_view(prefix), std::string_view(text));
}

int FindKeywordByPrefix(std::string_view text, const char* const* table) {
    if (text.empty() || table == nullptr) return -1;
    for (int i = 0; table[i] != nullptr; ++i) {
        // The text IN would match an entry INCH, but not the other way round.
        if (IsPrefixNoCase(text, table[i])) return i;
    }
    return -1;
}

int FindKeywordPrefixOf(std::string_view text, const char* const* table) {
    if (table == nullptr) return 0;
    for (int i = 0; table[i] != nullptr; ++i) {
        if (IsPrefixNoCase(table[i], text)) return i + 1;
    }
    return 0;
}

}  // namespace formats
