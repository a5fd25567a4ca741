// Arithmetic of aperture macros and modifiers: precedence, parentheses,
// variables, assignments, and what bad or huge text gives.
#include "formats/gerber/macro_expression.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

using namespace formats;

// Gives ExpressionReader short texts and checks the value or status of each expression it hands
// out. Single expressions go through Eval, while lists keep one reader and call Next until AtEnd.
// The variables are a global array with $1 at index 0, reset around each test so that assignments
// do not leak. The separator decides what X means: it multiplies when values are split by commas
// and splits them when it is the separator itself.
class MacroExpressionTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetMacroVariables(); }
    void TearDown() override { ResetMacroVariables(); }

    // Only the first expression is read, so text left over behind it does not show in the result.
    static ExpressionResult Eval(const std::string& text, char separator = ',') {
        ExpressionReader reader(text, separator);
        return reader.Next();
    }
};

TEST_F(MacroExpressionTest, PrecedenceAndParentheses) {
    gMacroVariables[0] = 0.074;  // $1
    gMacroVariables[1] = 2.0;    // $2
    struct Case {
        const char* text;
        double value;
    };
    // Operators of equal rank go from left to right: 8/2/2 is (8/2)/2 = 2, and 1-2-3 is -4. A sign
    // may follow an operator, so 1--2 is 3.
    const Case cases[] = {
        {"1+2X3", 7.0},   {"1+2x3", 7.0},       {"(1+2)X3", 9.0},
        {"10/4-1", 1.5},  {"2X-3", -6.0},       {"1--2", 3.0},
        {"-(1+1)", -2.0}, {"8/2/2", 2.0},       {"1-2-3", -4.0},
        {"$2X$2+1", 5.0}, {"1.", 1.0},          {".5", 0.5},
        {"+3", 3.0},      {"((2))x(3-1)", 4.0}, {"1.08239X$1", 1.08239 * 0.074},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ExpressionResult r = Eval(c.text);
        ASSERT_TRUE(r.ok());
        EXPECT_DOUBLE_EQ(r.value, c.value);
    }
}

TEST_F(MacroExpressionTest, AssignmentStoresAndYields) {
    gMacroVariables[0] = 1.5;
    ExpressionReader reader("$1=$1X2", ',');
    // The right side is worked out with the old $1, 1.5 x 2 = 3, before the result is stored.
    const ExpressionResult r = reader.Next();
    ASSERT_TRUE(r.ok());
    EXPECT_DOUBLE_EQ(r.value, 3.0);
    EXPECT_DOUBLE_EQ(gMacroVariables[0], 3.0);
    EXPECT_TRUE(reader.AtEnd());
}

TEST_F(MacroExpressionTest, ModifierXSeparatesValues) {
    ExpressionReader reader("0.010X0.005X1+1", 'X');
    // Other operators still work between separators: the last value is 1+1.
    const double expected[] = {0.010, 0.005, 2.0};
    for (double e : expected) {
        const ExpressionResult r = reader.Next();
        ASSERT_TRUE(r.ok());
        EXPECT_DOUBLE_EQ(r.value, e);
    }
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(reader.Next().status, ExpressionStatus::Empty);
}

TEST_F(MacroExpressionTest, CommasSeparateMacroValues) {
    ExpressionReader reader("21,1,,0.5x2,$3", ',');
    // Five fields give four values, as the empty one between the two commas is skipped and not
    // read as 0. The last is $3, which reads as 0 when unset.
    const double expected[] = {21.0, 1.0, 1.0, 0.0};
    for (double e : expected) {
        const ExpressionResult r = reader.Next();
        ASSERT_TRUE(r.ok());
        EXPECT_DOUBLE_EQ(r.value, e);
    }
    EXPECT_TRUE(reader.AtEnd());
}

TEST_F(MacroExpressionTest, BadTextGivesItsStatus) {
    struct Case {
        std::string text;
        ExpressionStatus status;
    };
    // A huge variable number must not wrap round into the valid range. The 100 balanced
    // parentheses fail on nesting depth alone, and a 1 with 5000 zeros is beyond the range of a
    // double.
    const Case cases[] = {
        {"", ExpressionStatus::Empty},
        {"A", ExpressionStatus::Empty},
        {"$0", ExpressionStatus::BadVariable},
        {"$51", ExpressionStatus::BadVariable},
        {"$", ExpressionStatus::BadVariable},
        {"$99999999999999999999", ExpressionStatus::BadVariable},
        {"1+", ExpressionStatus::BadSyntax},
        {"-", ExpressionStatus::BadSyntax},
        {"(1", ExpressionStatus::BadSyntax},
        {"2X(", ExpressionStatus::BadSyntax},
        {"1/0", ExpressionStatus::BadNumber},
        {"0/0", ExpressionStatus::BadNumber},
        {std::string(100, '(') + "1" + std::string(100, ')'), ExpressionStatus::BadSyntax},
        {"1" + std::string(5000, '0'), ExpressionStatus::BadNumber},
    };
    for (const Case& c : cases) {
        // The trace is cut, or the longest case would print thousands of zeros.
        SCOPED_TRACE(c.text.substr(0, 30));
        EXPECT_EQ(Eval(c.text).status, c.status);
    }
}

TEST_F(MacroExpressionTest, LongTextStaysCheap) {
    // Signs are counted, not nested; long digit runs of a representable value read.
    const ExpressionResult signs = Eval(std::string(9998, '-') + "1");
    ASSERT_TRUE(signs.ok());
    // An even count of minus signs cancels out.
    EXPECT_DOUBLE_EQ(signs.value, 1.0);
    // A value too small for a double reads as 0.
    const ExpressionResult zeros = Eval("0." + std::string(9000, '0') + "1");
    ASSERT_TRUE(zeros.ok());
    EXPECT_DOUBLE_EQ(zeros.value, 0.0);
    const ExpressionResult nested = Eval(std::string(60, '(') + "2" + std::string(60, ')'));
    // 60 levels are accepted and 100 are refused above, so the nesting limit must stay between the
    // two.
    ASSERT_TRUE(nested.ok());
    EXPECT_DOUBLE_EQ(nested.value, 2.0);
}

TEST_F(MacroExpressionTest, IntegersTruncateAndSaturate) {
    EXPECT_EQ(TruncateToInt32(2.9), 2);
    // Truncation goes towards zero, where rounding down would give -3.
    EXPECT_EQ(TruncateToInt32(-2.9), -2);
    // Converting a double outside the range of int32_t is undefined in C++, so the limits have to
    // be applied before the cast.
    EXPECT_EQ(TruncateToInt32(1e20), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(TruncateToInt32(-1e20), std::numeric_limits<int32_t>::min());
}

}  // namespace
