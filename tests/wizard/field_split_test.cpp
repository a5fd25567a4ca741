// How the wizard cuts sample lines into fields: by separators, a qualifier
// and letter-digit changes, or at column breaks.
#include "wizard/field_split.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Fields = std::vector<std::string>;

// The cases are filled by position, so the order of the members matters.
struct SplitCase {
    const char* what;
    std::string separators;
    int consecutive;
    // "{none}" is the word for no qualifier; it is not a set of quote characters.
    std::string qualifier;
    // Each flag cuts at one direction of change: the first alone splits R10 into R and 10, and
    // 10X20 needs both to give three fields.
    int charToDigit, digitToChar;
    std::string line;
    Fields fields;
};

TEST(FieldSplit, SeparatorsQualifiersAndLetterDigitChanges) {
    const SplitCase cases[] = {
        {"runs as one, leading blank dropped",
         " ,",
         1,
         "{none}",
         0,
         0,
         " D10, C ,0.05",
         {"D10", "C", "0.05"}},
        {"two commas give an empty field", ",", 0, "{none}", 0, 0, "A,,B", {"A", "", "B"}},
        {"a quoted field keeps its blank", ",", 1, "\"", 0, 0, "\"R 10\",5", {"R 10", "5"}},
        {"an open quote takes the rest", ",", 1, "\"", 0, 0, "\"R 10,5", {"R 10,5"}},
        {"letter to digit", "", 1, "{none}", 1, 0, "R10", {"R", "10"}},
        {"both changes", "", 1, "{none}", 1, 1, "10X20", {"10", "X", "20"}},
        {"a one-character line is not stripped", ",", 1, "{none}", 0, 0, ",", {""}},
        {"a trailing separator adds no field", ",", 0, "{none}", 0, 0, "A,B,", {"A", "B"}},
        {"an empty line has none", ",", 0, "{none}", 0, 0, "", {}},
    };
    for (const SplitCase& c : cases) {
        wizard::SplitRules rules;
        rules.separators = c.separators;
        rules.consecutiveAsOne = c.consecutive;
        rules.qualifier = c.qualifier;
        rules.charToDigit = c.charToDigit;
        rules.digitToChar = c.digitToChar;
        EXPECT_EQ(rules.Split(c.line), c.fields) << c.what;
        // CountFields has to agree with Split on every line, including the empty one, which gives
        // 0.
        EXPECT_EQ(rules.CountFields(c.line), static_cast<int>(c.fields.size())) << c.what;
    }
}

// A break is the count of columns before the cut, and the blanks around a cell are dropped. In the
// first case the break at 6 lies past the end of "abcd" and adds no cell.
TEST(FieldSplit, ColumnBreaksCutTheLineWithItsTabsExpanded) {
    EXPECT_EQ(wizard::SplitAtBreaks("abcd", {2, 6}), (Fields{"ab", "cd"}));
    // Shorter than the first break: only column 1.
    EXPECT_EQ(wizard::SplitAtBreaks(" ab ", {5, 9}), (Fields{"ab"}));
    // Tabs fill up to the next multiple of 8, so R starts at column 8 and 12 at column 16, just
    // where the breaks are.
    EXPECT_EQ(wizard::SplitAtBreaks("D10\tR\t12", {8, 16}), (Fields{"D10", "R", "12"}));
    // Breaks out of order (an edited file) give empty cells, never a bad cut.
    EXPECT_EQ(wizard::SplitAtBreaks("0123456789ABCDEF", {12, 0, 14}),
              (Fields{"0123456789AB", "", "CD", "EF"}));

    std::vector<unsigned> breaks;
    // AddBreak keeps the list sorted and free of duplicates, so the second 12 changes nothing.
    for (const unsigned b : {12u, 4u, 12u, 8u}) wizard::AddBreak(breaks, b);
    EXPECT_EQ(breaks, (std::vector<unsigned>{4, 8, 12}));
    wizard::RemoveBreak(breaks, 8);
    // There is no break at 9; removing it leaves the list alone.
    wizard::RemoveBreak(breaks, 9);
    EXPECT_EQ(breaks, (std::vector<unsigned>{4, 12}));
}

}  // namespace
