/*
 * Compares, splits and scans text by ASCII rules, handing out pieces as views into the caller's
 * text, which must outlive them. The splitters build on each other: SplitFields trims what SplitAt
 * cuts, and SplitWords runs a TextScanner over the text. The scanner keeps one position, which
 * Skip, SkipNoCase and the number readers move only after a match, so a caller can try one form
 * after another from the same place.
 */
#include "platform/core/text_scanner.h"

#include <algorithm>

#include "platform/core/numbers.h"

namespace platform {

// ---- Words ---------------------------------------------------------------------------------

bool EqualsNoCase(std::string_view a, std::string_view b) {
    // With equal sizes the prefix test covers the whole of both texts.
    return a.size() == b.size() && StartsWithNoCase(a, b);
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char x, char y) { return ToUpper(x) == ToUpper(y); });
}

std::string UpperCase(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = ToUpper(c);
    return out;
}

std::string LowerCase(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = ToLower(c);
    return out;
}

// ---- Fields --------------------------------------------------------------------------------

std::string_view TrimBlanks(std::string_view text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && IsBlank(static_cast<unsigned char>(text[first]))) ++first;
    while (last > first && IsBlank(static_cast<unsigned char>(text[last - 1]))) --last;
    return text.substr(first, last - first);
}

std::vector<std::string_view> SplitAt(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    for (;;) {
        const std::size_t cut = text.find(separator);
        // Without a separator left, cut is npos and substr takes all the rest, so the last piece
        // is stored before the return. "a," gives "a", then the empty rest.
        pieces.push_back(text.substr(0, cut));
        if (cut == std::string_view::npos) return pieces;
        text.remove_prefix(cut + 1);
    }
}

std::vector<std::string_view> SplitFields(std::string_view text, char separator) {
    std::vector<std::string_view> fields = SplitAt(text, separator);
    for (std::string_view& field : fields) field = TrimBlanks(field);
    return fields;
}

std::vector<std::string_view> SplitWords(std::string_view text, std::size_t most) {
    std::vector<std::string_view> words;
    TextScanner scan(text);
    while (words.size() < most) {
        const std::string_view word = scan.ReadWord();
        // ReadWord skips blanks first, so an empty word means the text is used up.
        if (word.empty()) break;
        words.push_back(word);
    }
    return words;
}

// ---- TextScanner ----------------------------------------------------------------------------

bool TextScanner::Skip(char c) {
    if (AtEnd() || text_[pos_] != c) return false;
    ++pos_;
    return true;
}

bool TextScanner::SkipNoCase(std::string_view word) {
    if (!StartsWithNoCase(Rest(), word)) return false;
    pos_ += word.size();
    return true;
}

bool TextScanner::ReadInt(std::int64_t& value) {
    const std::size_t used = ParseIntPrefix(Rest(), value);
    // A failed parse uses 0 characters, which leaves the position unchanged.
    pos_ += used;
    return used != 0;
}

bool TextScanner::ReadInt(std::int32_t& value) {
    const std::size_t used = ParseIntPrefix(Rest(), value);
    pos_ += used;
    return used != 0;
}

bool TextScanner::ReadDouble(double& value) {
    const std::size_t used = ParseDoublePrefix(Rest(), value);
    pos_ += used;
    return used != 0;
}

std::string_view TextScanner::ReadWord() {
    SkipBlanks();
    return ReadWhile([](int c) { return !IsBlank(c); });
}

std::string_view TextScanner::ReadField(char separator) {
    const std::size_t start = pos_;
    const std::size_t cut = text_.find(separator, pos_);
    // From 0 in "a, b" the cut is 1, the position becomes 2 and "a" is returned; the next call
    // returns "b".
    pos_ = cut == std::string_view::npos ? text_.size() : cut + 1;
    return TrimBlanks(
        text_.substr(start, (cut == std::string_view::npos ? text_.size() : cut) - start));
}

}  // namespace platform
