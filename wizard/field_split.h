// How the wizard cuts one line of a sample report into fields: by separator
// characters (runs of them as one, a text qualifier, breaks where letters
// and digits meet), or by column breaks on the line with its tabs expanded.
#pragma once

#include <string>
#include <vector>

namespace wizard {

struct SplitRules {
    // The separator characters in force; membership is what counts.
    std::string separators;
    int consecutiveAsOne = 1;
    std::string qualifier = "{none}";
    int charToDigit = 0;
    int digitToChar = 0;

    bool IsSeparator(char c) const { return separators.find(c) != std::string::npos; }
    void SkipLeadingSeparators(std::string& line) const;
    // One field from the front of rest; false when it was the last.
    bool NextQualifiedField(std::string& rest, std::string& field) const;
    bool NextField(std::string& rest, std::string& field) const;
    // The first letter-digit (or digit-letter) change before *position.
    bool FindCharDigitBreak(int* position, const std::string& text) const;

    // The fields of one line, and how many fields it has.
    std::vector<std::string> Split(std::string line) const;
    int CountFields(std::string line) const;
};

// Tabs become blanks up to the next multiple of eight columns.
void ExpandTabs(std::string& text);

// The cells of a line cut at the break columns (tabs expanded, cells
// trimmed): one cell per break that fits the line, then the rest.
std::vector<std::string> SplitAtBreaks(std::string line, const std::vector<unsigned>& breaks);

// Inserts a break at column, keeping breaks ascending and unique; removes every
// break at column.
void AddBreak(std::vector<unsigned>& breaks, unsigned column);
void RemoveBreak(std::vector<unsigned>& breaks, unsigned column);

}  // namespace wizard
