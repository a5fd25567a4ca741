// Scanning a line against a format: fields are counted as sscanf counts
// them, texts are capped by their width, and numbers must be finite.
#include "convert/text_scan.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

using convert::ScanText;

// ScanText returns the number of fields stored. A literal that differs before the first field
// gives 0, and text that runs out before it gives -1, blanks alone included.
TEST(TextScan, CountsFieldsAsSscanfDoes) {
    std::string a, b, c;
    // Four fields are asked for but the text has three words, so the fourth is never reached and
    // c, named twice, keeps "D10".
    EXPECT_EQ(ScanText("CIR 0.05 D10", "%80s %80s %80s %80s", {&a, &b, &c, &c}), 3);
    EXPECT_EQ(a, "CIR");
    EXPECT_EQ(b, "0.05");
    EXPECT_EQ(c, "D10");
    EXPECT_EQ(ScanText("", "%s", {&a}), -1);
    EXPECT_EQ(ScanText("   \n", "%s", {&a}), -1);
    EXPECT_EQ(ScanText("X", "D%u", {}), 0);
    std::uint32_t u = 0, v = 0;
    EXPECT_EQ(ScanText("FORMAT 2.4", "FORMAT %u.%u", {&u, &v}), 2);
    EXPECT_EQ(u, 2u);
    EXPECT_EQ(v, 4u);
    // The 2 is stored, then the text ends where the format wants '.', so the count stops at 1.
    EXPECT_EQ(ScanText("FORMAT 2", "FORMAT %u.%u", {&u, &v}), 1);
    // Blanks in the format take any run of blanks, none too.
    EXPECT_EQ(ScanText("INPUT-UNITS\tMILS", "INPUT-UNITS %100s", {&a}), 1);
    EXPECT_EQ(a, "MILS");
    EXPECT_EQ(ScanText("INPUT-UNITSMILS", "INPUT-UNITS %100s", {&a}), 1);
    EXPECT_EQ(ScanText("input-units MILS", "INPUT-UNITS %100s", {&a}), 0);
}

TEST(TextScan, WidthsCapTextsAndTheRestIsReadNext) {
    const std::string word(120, 'w');
    std::string first, second;
    // With no blank between the fields, the second %80s goes on at character 81 and gets the
    // remaining 40.
    EXPECT_EQ(ScanText(word, "%80s%80s", {&first, &second}), 2);
    EXPECT_EQ(first.size(), 80u);
    EXPECT_EQ(second.size(), 40u);
    std::string set;
    EXPECT_EQ(ScanText("abc,def", "%[^,],%s", {&set, &first}), 2);
    EXPECT_EQ(set, "abc");
    EXPECT_EQ(first, "def");
    EXPECT_EQ(ScanText(":name.gbr", ":%4[^.].%3[^.]", {&set, &first}), 2);
    EXPECT_EQ(set, "name");
    EXPECT_EQ(first, "gbr");
    EXPECT_EQ(ScanText(",x", "%[^,]", {&set}), 0);  // an empty run does not match
    // A '-' that stands first in a set is a plain character, so the sign is read along with the
    // digits.
    EXPECT_EQ(ScanText("X157Y-88", "X%[0-9]Y%[-0-9]", {&set, &first}), 2);
    EXPECT_EQ(first, "-88");
}

TEST(TextScan, NumbersAreFiniteAndInTheCLocale) {
    double x = -1.0;
    int d = 0;
    std::uint32_t u = 0;
    char letter = 0;
    EXPECT_EQ(ScanText("D12 .5", "D%u %lf", {&u, &x}), 2);
    EXPECT_EQ(x, 0.5);
    // The comma ends the number in any locale, leaving 1.0.
    EXPECT_EQ(ScanText("1,5", "%lf", {&x}), 1);
    EXPECT_EQ(x, 1.0);
    EXPECT_EQ(ScanText("inf", "%lf", {&x}), 0);
    EXPECT_EQ(ScanText("nan", "%lf", {&x}), 0);
    EXPECT_EQ(ScanText("1e999", "%lf", {&x}), 0);
    EXPECT_EQ(ScanText("-7", "%d", {&d}), 1);
    EXPECT_EQ(d, -7);
    // A value out of range is clamped to the type's limit and still counts as a field.
    EXPECT_EQ(ScanText("99999999999", "%d", {&d}), 1);
    EXPECT_EQ(d, std::numeric_limits<int>::max());
    EXPECT_EQ(ScanText("99999999999", "%u", {&u}), 1);
    EXPECT_EQ(u, std::numeric_limits<std::uint32_t>::max());
    // A minus sign is accepted by %u and the value wraps, so -1 becomes 4294967295.
    EXPECT_EQ(ScanText("-1", "%u", {&u}), 1);
    EXPECT_EQ(u, std::numeric_limits<std::uint32_t>::max());
    EXPECT_EQ(ScanText("12in", "%lf%c", {&x, &letter}), 2);
    EXPECT_EQ(letter, 'i');
    // %*u reads the 1 without a target or a count. %n stores the characters used so far, "1 2 "
    // making 4, and is not counted either.
    EXPECT_EQ(ScanText("1 2 3", "%*u %u %n", {&u, &d}), 1);
    EXPECT_EQ(u, 2u);
    EXPECT_EQ(d, 4);
    EXPECT_EQ(ScanText("50%", "%u%%", {&u}), 1);
}

TEST(TextScan, AFormatThatDoesNotFitItsTargetsIsAProgrammingError) {
    std::string text;
    double x = 0;
    // Targets are checked by type and by number: %u cannot store into a std::string, and the
    // second %lf has no target left.
    EXPECT_THROW(ScanText("1", "%u", {&text}), std::logic_error);
    EXPECT_THROW(ScanText("1 2", "%lf %lf", {&x}), std::logic_error);
}

}  // namespace
