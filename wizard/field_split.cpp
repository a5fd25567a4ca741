/*
 * Cuts sample lines in two independent ways. With SplitRules, Split drops a leading separator and
 * calls NextQualifiedField until it answers false; that method handles a field that starts with
 * the qualifier and leaves the rest to NextField, which cuts at a separator or a letter-digit
 * change, whichever comes first. With column breaks, SplitAtBreaks expands the tabs before it
 * cuts, so the breaks count columns of the expanded line.
 */
#include "wizard/field_split.h"

#include <algorithm>
#include <cctype>

#include "platform/core/text_scanner.h"

namespace wizard {

namespace {

bool IsLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

std::string Trimmed(std::string_view text) { return std::string(platform::TrimBlanks(text)); }

}  // namespace

// A line of one character is left alone, so "," still yields one empty field. With
// consecutiveAsOne off a single separator goes: ",,a" becomes ",a", which gives an empty field and
// then "a".
void SplitRules::SkipLeadingSeparators(std::string& line) const {
    if (line.size() <= 1 || !IsSeparator(line.front())) return;
    line.erase(0, 1);
    if (!consecutiveAsOne) return;
    std::size_t n = 0;
    while (n < line.size() && IsSeparator(line[n])) ++n;
    line.erase(0, n);
}

// On entry *position is the limit of the search, on true it is the index where the new field
// starts, on false it is unchanged. "D10" with charToDigit set gives 1, so NextField cuts it into
// "D" and "10".
bool SplitRules::FindCharDigitBreak(int* position, const std::string& text) const {
    if (!charToDigit && !digitToChar) return false;
    const long long limit = static_cast<long long>(text.size()) - 1;
    for (long long i = 0; i < limit && i <= static_cast<long long>(*position) - 1; ++i) {
        const char a = text[static_cast<std::size_t>(i)];
        const char b = text[static_cast<std::size_t>(i + 1)];
        if ((charToDigit && IsLetter(a) && IsDigit(b)) ||
            (digitToChar && IsDigit(a) && IsLetter(b))) {
            *position = static_cast<int>(i + 1);
            return true;
        }
    }
    return false;
}

bool SplitRules::NextField(std::string& rest, std::string& field) const {
    std::size_t b = std::string::npos;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (IsSeparator(rest[i])) {
            b = i;
            break;
        }
    }
    int e = static_cast<int>(std::min<std::size_t>(rest.size(), INT32_MAX));
    const bool split = FindCharDigitBreak(&e, rest);
    if (!split && b == std::string::npos) {
        field = rest;
        // The blank keeps rest non-empty, which tells Split that field holds a last field still to
        // be stored.
        rest = " ";
        return false;
    }
    const std::size_t end = static_cast<std::size_t>(e);
    if (split && (b == std::string::npos || end < b)) {
        // Nothing is skipped at a letter-digit change.
        field = rest.substr(0, end);
        rest.erase(0, end);
        return true;
    }
    field = rest.substr(0, b);
    ++b;
    if (consecutiveAsOne)
        while (b < rest.size() && IsSeparator(rest[b])) ++b;
    rest.erase(0, b);
    return true;
}

bool SplitRules::NextQualifiedField(std::string& rest, std::string& field) const {
    if (rest.empty()) return false;
    if (qualifier != "{none}" && !qualifier.empty() && qualifier.front() == rest.front()) {
        const std::size_t close = rest.find(qualifier, 1);
        if (close == std::string::npos) {
            field = rest.substr(1);
            rest = " ";
            return false;
        }
        field = rest.substr(1, close - 1);
        rest.erase(0, close + qualifier.size());
        // Text between the closing qualifier and the next separator belongs to the same field:
        // with a comma and a double quote, "a,b"c,d gives a,bc and leaves d.
        std::string piece;
        const bool more = NextField(rest, piece);
        field += piece;
        return more;
    }
    return NextField(rest, field);
}

// A trailing separator adds no field: "a,b," leaves nothing after b, so the next call answers
// false with line empty and the last push is skipped. An empty line gives no fields at all.
std::vector<std::string> SplitRules::Split(std::string line) const {
    std::vector<std::string> fields;
    std::string field = " ";
    SkipLeadingSeparators(line);
    if (NextQualifiedField(line, field)) {
        bool more = true;
        while (more) {
            fields.push_back(field);
            more = NextQualifiedField(line, field);
        }
    }
    // The call that answered false took the last field (the rest is then " ").
    if (!line.empty()) fields.push_back(field);
    return fields;
}

int SplitRules::CountFields(std::string line) const {
    return static_cast<int>(Split(std::move(line)).size());
}

void ExpandTabs(std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == '\t') {
            // After "ab" a tab adds 6 blanks; at column 8 it adds a full 8, never none.
            out.append(8 - out.size() % 8, ' ');
        } else {
            out += c;
        }
    }
    text = std::move(out);
}

std::vector<std::string> SplitAtBreaks(std::string line, const std::vector<unsigned>& breaks) {
    ExpandTabs(line);
    std::vector<std::string> cells;
    std::size_t c = 0;
    for (const unsigned d : breaks) {
        // With breaks 4 and 20, "AB  CD" gives "AB" for the first break, stops at the second
        // because the line is only 6 long, and takes "CD" as the rest.
        if (line.size() < d) break;
        // A break before the one already passed (an edited file) gives an empty cell.
        cells.push_back(d >= c ? Trimmed(std::string_view(line).substr(c, d - c)) : std::string());
        c = std::max<std::size_t>(c, d);
    }
    cells.push_back(Trimmed(std::string_view(line).substr(std::min(c, line.size()))));
    return cells;
}

void AddBreak(std::vector<unsigned>& breaks, unsigned column) {
    // The binary search relies on breaks being in ascending order already.
    const auto at = std::lower_bound(breaks.begin(), breaks.end(), column);
    if (at != breaks.end() && *at == column) return;
    breaks.insert(at, column);
}

void RemoveBreak(std::vector<unsigned>& breaks, unsigned column) { std::erase(breaks, column); }

}  // namespace wizard
