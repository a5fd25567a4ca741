/*
 * Checks the helpers that turn text into numbers and numbers into text. The prefix parsers return
 * how many characters they used, 0 meaning no number, while the whole-text parsers return true
 * only when nothing is left over; both hand the value back through the second argument. Formatting
 * is compared with exact strings. The locale is state of the whole process, so the test that
 * switches it pins it back at its end.
 */
#include "platform/core/numbers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

using namespace platform;

namespace {

TEST(Numbers, ParseDoublePrefixTable) {
    struct Case {
        const char* text;
        std::size_t used;
        double value;
    };
    // An exponent counts only when digits follow it: "1e+" uses 1 character and gives 1, while
    // "2E-2" uses all 4.
    const Case cases[] = {
        {"1.5", 3, 1.5}, {"-0.25X", 5, -0.25}, {"+3", 2, 3.0},    {".5", 2, 0.5},
        {"7.", 2, 7.0},  {"1e3*", 3, 1000.0},  {"2E-2", 4, 0.02}, {"1e", 1, 1.0},
        {"1e+", 1, 1.0}, {"12,5", 2, 12.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // No row expects -99, so a parser that leaves v unset fails.
        double v = -99;
        EXPECT_EQ(ParseDoublePrefix(c.text, v), c.used);
        EXPECT_DOUBLE_EQ(v, c.value);
    }
}

TEST(Numbers, RejectsNonNumbersAndNonFiniteValues) {
    for (const char* text :
         {"", "-", "+", ".", "e5", " 1", "inf", "nan", "-infinity", "1e400", "0x10"}) {
        SCOPED_TRACE(text);
        // A refused text must leave the caller's value alone, hence the recognisable 42.
        double v = 42;
        std::size_t used = ParseDoublePrefix(text, v);
        if (std::string_view(text) == "0x10") {
            EXPECT_EQ(used, 1u);  // the leading 0 only
        } else {
            EXPECT_EQ(used, 0u);
            EXPECT_EQ(v, 42);
        }
    }
    double v = 0;
    EXPECT_TRUE(ParseDouble("-12.75", v));
    EXPECT_EQ(v, -12.75);
    EXPECT_FALSE(ParseDouble("12.75 ", v));
    EXPECT_FALSE(ParseDouble("", v));
}

TEST(Numbers, ParseIntegers) {
    std::int32_t i = 0;
    EXPECT_EQ(ParseIntPrefix("-42*", i), 3u);
    EXPECT_EQ(i, -42);
    EXPECT_EQ(ParseIntPrefix("+7", i), 2u);
    EXPECT_EQ(i, 7);
    // One above INT32_MAX: overflow counts as no number instead of being clamped.
    EXPECT_EQ(ParseIntPrefix("2147483648", i), 0u);
    EXPECT_EQ(ParseIntPrefix("+-1", i), 0u);
    EXPECT_TRUE(ParseInt("-2147483648", i));
    EXPECT_EQ(i, INT32_MIN);
    EXPECT_FALSE(ParseInt("12a", i));
    std::int64_t w = 0;
    EXPECT_TRUE(ParseInt("2147483648", w));
    EXPECT_EQ(w, 2147483648LL);
    EXPECT_FALSE(ParseInt("99999999999999999999", w));
}

TEST(Numbers, FormatLikePrintfInTheCLocale) {
    EXPECT_EQ(FormatFixed(1.005, 2), "1.00");  // the nearest double lies below 1.005
    // 2.5 is an exact tie and goes to the even digit, as does -0.125 below.
    EXPECT_EQ(FormatFixed(2.5, 0), "2");
    EXPECT_EQ(FormatFixed(-0.125, 2), "-0.12");
    EXPECT_EQ(FormatFixed(1e20, 1), "100000000000000000000.0");
    // 309 digits, the point and 2 decimals make 312.
    EXPECT_EQ(FormatFixed(1.7976931348623157e308, 2).size(), 312u);
    EXPECT_EQ(FormatGeneral(0.1, 10), "0.1");
    EXPECT_EQ(FormatGeneral(1234567.0), "1.23457e+06");
    EXPECT_EQ(FormatGeneral(0.0001), "0.0001");
    EXPECT_EQ(FormatGeneral(0.00001), "1e-05");
    EXPECT_EQ(FormatGeneral(26.0, 10), "26");
    // Precision 0 acts as one significant digit, so 1.5 becomes 2.
    EXPECT_EQ(FormatGeneral(1.5, 0), "2");
}

// With a locale whose decimal separator is a comma, the helpers still use '.'.
TEST(Numbers, IndependentOfTheNumericLocale) {
    const char* commaLocale = nullptr;
    for (const char* name :
         {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "nl_NL.UTF-8", "de_DE"}) {
        if (std::setlocale(LC_NUMERIC, name)) {
            commaLocale = name;
            break;
        }
    }
    if (!commaLocale) GTEST_SKIP() << "no locale with a decimal comma is installed";
    ASSERT_EQ(std::strtod("1,5", nullptr), 1.5);  // the locale is in effect
    double v = 0;
    EXPECT_TRUE(ParseDouble("1.5", v));
    EXPECT_EQ(v, 1.5);
    EXPECT_EQ(FormatFixed(1.5, 2), "1.50");
    EXPECT_EQ(FormatGeneral(0.25), "0.25");
    PinNumericLocale();
    EXPECT_EQ(std::strtod("1,5", nullptr), 1.0);
}

TEST(Numbers, PinNumericLocaleSetsC) {
    PinNumericLocale();
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
}

}  // namespace
