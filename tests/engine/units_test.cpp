// Unit system, coordinate text, the unit conversion ratio and D code ranges.
#include "engine/core/units.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <clocale>
#include <cmath>
#include <string>

#include "engine/core/numeric.h"
#include "engine/core/program_options.h"
#include "engine/startup.h"

using namespace engine;

namespace {

enum Unit { kInch = 0, kMil = 1, kCm = 2, kMm = 3 };

// The derived unit values and the conversion ratio are globals, so they are reset around each
// test.
class UnitsTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::ResetEngineModules(); }
    void TearDown() override { engine::ResetEngineModules(); }
    // Setting the index alone changes nothing in the derived globals. ApplyUnitSystem has to
    // follow, because the formatting and conversion functions work from the values it computes.
    static void UseUnit(int unit) {
        gOptions.gUnitIndex() = static_cast<std::int8_t>(unit);
        ApplyUnitSystem();
    }
};

TEST_F(UnitsTest, StartUpSelectsRoundToNearest) {
    // The mode is first turned to upward, so that the start-up call has something to change. Under
    // upward rounding 2.5 would give 3, while rounding to nearest takes the even neighbour 2.
    ASSERT_EQ(std::fesetround(FE_UPWARD), 0);
    EXPECT_FALSE(IsRoundingToNearest());
    EXPECT_TRUE(InitFloatingPointRounding());
    EXPECT_TRUE(IsRoundingToNearest());
    EXPECT_EQ(RoundToInt32(2.5), 2);
}

struct DerivedCase {
    int unit;
    std::uint8_t metric;
    std::int32_t unitsPerMil;
    double unitsPerUserUnit;
    std::int32_t decimals;
    const char* name;
};

TEST_F(UnitsTest, ApplyUnitSystemDerivesTheTable) {
    // Inch and mil share a base of a millionth of an inch, cm and mm one of a millionth of a
    // centimetre. One mil is 0.00254 cm, hence 2540 metric units. The decimals are the power of
    // ten in the units per user unit: 100000 for mm gives 5.
    const DerivedCase cases[] = {
        {kInch, 0, 1000, 1000000.0, 6, "inch"},
        {kMil, 0, 1000, 1000.0, 3, "mil"},
        {kCm, 1, 2540, 1000000.0, 6, "cm"},
        {kMm, 1, 2540, 100000.0, 5, "mm"},
    };
    for (const DerivedCase& c : cases) {
        SCOPED_TRACE(c.name);
        UseUnit(c.unit);
        EXPECT_EQ(gMetricUnits, c.metric);
        EXPECT_EQ(gUnitsPerMil, c.unitsPerMil);
        EXPECT_EQ(gUnitsPerUserUnit, c.unitsPerUserUnit);
        EXPECT_EQ(gCoordDecimals, c.decimals);
        EXPECT_STREQ(UnitName(), c.name);
    }
}

TEST_F(UnitsTest, DamagedUnitIndexCountsAsInch) {
    // Starting from mm makes sure that the inch values below come from the second call and are not
    // left over.
    UseUnit(kMm);
    UseUnit(7);
    EXPECT_STREQ(UnitName(), "inch");
    EXPECT_EQ(gUnitsPerUserUnit, 1000000.0);
    EXPECT_EQ(gCoordDecimals, 6);
}

struct FormatCase {
    int unit;
    std::int32_t value;
    const char* text;
};

TEST_F(UnitsTest, FormatUserValueInEachUnit) {
    // Trailing zeros are dropped, and so is the decimal point when nothing follows it. Small
    // values keep plain decimals without an exponent. The two extreme integers show that no digit
    // is lost and that the most negative value, which has no positive counterpart, is formatted
    // correctly.
    const FormatCase cases[] = {
        {kInch, 1, "0.000001"},
        {kInch, 1500000, "1.5"},
        {kInch, 2000000, "2"},
        {kInch, 0, "0"},
        {kInch, -1500000, "-1.5"},
        {kInch, 2147483647, "2147.483647"},
        {kInch, -2147483647 - 1, "-2147.483648"},
        {kInch, 10, "0.00001"},
        {kMil, 1500, "1.5"},
        {kMil, 1, "0.001"},
        {kMil, 1000, "1"},
        {kMil, 120000, "120"},
        {kMm, 123450, "1.2345"},
        {kMm, 1, "0.00001"},
        {kMm, 100000, "1"},
        {kCm, 1000000, "1"},
        {kCm, 1, "0.000001"},
        {kCm, 2540000, "2.54"},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(std::string(UnitNames[c.unit]) + " " + std::to_string(c.value));
        UseUnit(c.unit);
        EXPECT_EQ(FormatUserValue(c.value), c.text);
        // The caller supplies the buffer here, and kUserValueTextSize must be large enough for the
        // longest text in the list, -2147.483648 with its closing zero.
        char buffer[kUserValueTextSize];
        EXPECT_STREQ(FormatUserValueTo(buffer, c.value), c.text);
    }
}

TEST_F(UnitsTest, TextWithUnitPairsAndPoints) {
    UseUnit(kInch);
    EXPECT_EQ(FormatUserValueWithUnit(1500000), "1.5 inch");
    EXPECT_EQ(FormatUserPair(1500000, -250000), "1.5 -0.25");
    EXPECT_EQ(FormatPointXY(Point{1500000, -2000000}), "X=1.5 Y=-2 inch");
    // "%.10g" switches to the exponent form for small values.
    EXPECT_EQ(FormatPointXY(Point{1, 0}), "X=1e-06 Y=0 inch");
    EXPECT_EQ(FormatRectangle(Segment{0, 0, 1500000, 2250000}), "(0, 0) (1.5, 2.25) inch");
    UseUnit(kMil);
    EXPECT_EQ(FormatUserValueWithUnit(1500), "1.5 mil");
    UseUnit(kMm);
    EXPECT_EQ(FormatPointXY(Point{123450, 100000}), "X=1.2345 Y=1 mm");
    // In mm one internal unit is 0.00001, so 1 and 2 fall under the limit for the exponent form
    // while 33333 prints as 0.33333.
    EXPECT_EQ(FormatRectangle(Segment{-100000, 1, 33333, 2}), "(-1, 1e-05) (0.33333, 2e-05) mm");
}

TEST_F(UnitsTest, TextIgnoresTheProcessLocale) {
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // The name is copied into a string because a later setlocale call may overwrite the storage
    // the pointer refers to.
    const std::string saved = previous ? previous : "C";
    const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"};
    bool switched = false;
    for (const char* name : names) {
        if (std::setlocale(LC_NUMERIC, name)) {
            switched = true;
            break;
        }
    }
    // Nothing needs restoring on this path, since a setlocale call that fails leaves the locale as
    // it was.
    if (!switched) GTEST_SKIP() << "no locale with a decimal comma is installed";
    UseUnit(kInch);
    const std::string value = FormatUserValue(1500000);
    const std::string point = FormatPointXY(Point{1500000, 0});
    // The texts are made under the decimal comma but compared after the old locale is back, so the
    // change ends here whatever the comparisons give.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(value, "1.5");
    EXPECT_EQ(point, "X=1.5 Y=0 inch");
}

TEST_F(UnitsTest, IntegerText) {
    const std::int32_t values[] = {0, 7, -42, 2147483647, -2147483647 - 1};
    const char* texts[] = {"0", "7", "-42", "2147483647", "-2147483648"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(IntToText(values[i]), texts[i]);
        // Twelve characters are exactly enough: a sign, ten digits and the closing zero for
        // -2147483648.
        char buffer[12];
        EXPECT_STREQ(FormatIntTo(buffer, values[i]), texts[i]);
    }
}

struct RoundCase {
    int unit;
    double user;
    std::int32_t internal;
};

TEST_F(UnitsTest, UserValuesRoundHalvesToEven) {
    // Scaled to internal units these are mostly exact halves: 2.5 goes down to 2, 3.5 up to 4, and
    // -2.5 to -2. Rounding halves away from zero would give 3 and -3.
    const RoundCase cases[] = {
        {kInch, 2.5e-6, 2}, {kInch, 3.5e-6, 4}, {kInch, -2.5e-6, -2}, {kInch, 1.5, 1500000},
        {kMil, 0.0025, 2},  {kMil, 0.0035, 4},  {kMm, 2.5e-5, 2},     {kMm, 1.2345, 123450},
    };
    for (const RoundCase& c : cases) {
        SCOPED_TRACE(c.user);
        UseUnit(c.unit);
        EXPECT_EQ(UserToInternal(c.user), c.internal);
        // Rounding to even treats both signs alike, so the negated input must give the negated
        // result.
        EXPECT_EQ(UserToInternalPoint(c.user, -c.user), (Point{c.internal, -c.internal}));
    }
}

TEST_F(UnitsTest, ValueListsConvertEveryPair) {
    UseUnit(kMil);
    std::int32_t a = 0, b = 0;
    // Arguments come in pairs of a target pointer and a value. In mil 1.5 becomes 1500, and
    // -0.0025 becomes -2.5 and then -2.
    UserToInternalValues(&a, 1.5, &b, -0.0025);
    EXPECT_EQ(a, 1500);
    EXPECT_EQ(b, -2);
    double u = 0, v = 0;
    InternalToUserValues(&u, 1500, &v, -250);
    EXPECT_DOUBLE_EQ(u, 1.5);
    EXPECT_DOUBLE_EQ(v, -0.25);
    double out[2];
    InternalToUserPoint(out, 3000, 1);
    EXPECT_DOUBLE_EQ(out[0], 3.0);
    EXPECT_DOUBLE_EQ(out[1], 0.001);
}

TEST_F(UnitsTest, ScaleRatioSetRefusesZeroTerms) {
    ScaleRatio r;
    ASSERT_TRUE(r.Set(100, 254));
    // A zero term is refused and the ratio keeps its earlier terms and factor, so there is no
    // division by zero.
    EXPECT_FALSE(r.Set(0, 5));
    EXPECT_FALSE(r.Set(5, 0));
    EXPECT_EQ(r.numerator, 100);
    EXPECT_EQ(r.denominator, 254);
    EXPECT_DOUBLE_EQ(r.factor, 100.0 / 254.0);
    // Equal terms are accepted, as the factor 1.0 shows, yet the result is false. The return value
    // says whether there is something to convert, not whether the call failed.
    EXPECT_FALSE(r.Set(3, 3));
    EXPECT_EQ(r.factor, 1.0);
}

struct ConversionCase {
    int unit;
    bool towardOther;
    bool otherMetric;
    std::int32_t numerator;
    std::int32_t denominator;
};

TEST_F(UnitsTest, SetUnitConversionChoosesTheRatio) {
    // The ratio follows from the two base units: one inch is 1000000 units in an inch database and
    // 2540000 in a metric one, so going to metric multiplies by 254/100 and going to inch by
    // 100/254. The direction flag tells which side of the conversion the current unit is on.
    const ConversionCase cases[] = {
        {kInch, true, false, 1, 1},    {kMm, false, true, 1, 1},      {kMm, true, false, 100, 254},
        {kCm, false, false, 254, 100}, {kInch, true, true, 254, 100}, {kMil, false, true, 100, 254},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(std::string(UnitNames[c.unit]) + (c.towardOther ? " toward" : " from"));
        UseUnit(c.unit);
        SetUnitConversion(c.towardOther, c.otherMetric);
        EXPECT_EQ(gUnitScale.numerator, c.numerator);
        EXPECT_EQ(gUnitScale.denominator, c.denominator);
    }
    // Same system on both sides: nothing to convert.
    UseUnit(kInch);
    SetUnitConversion(true, false);
    // Setting the terms it already has makes the ratio report its own state, and false here means
    // 1:1.
    EXPECT_FALSE(gUnitScale.Set(gUnitScale.numerator, gUnitScale.denominator));
}

TEST_F(UnitsTest, InchConversionToMil) {
    UseUnit(kMm);
    SetInchConversion(true, true);
    EXPECT_EQ(gUnitScale.numerator, 100);
    // The factor of a thousandth goes into the denominator, 254 x 1000, which keeps both terms
    // whole numbers.
    EXPECT_EQ(gUnitScale.denominator, 254000);
    EXPECT_DOUBLE_EQ(gUnitScale.factor, 100.0 / 254.0 * 0.001);
}

TEST_F(UnitsTest, SetFactorNeverSetTakesTheWholePart) {
    // No Set call has been made on this ratio since the reset, so the integer terms take just the
    // truncated whole part while the factor keeps the full 2.75.
    gUnitScale.SetFactor(2.75);
    EXPECT_EQ(gUnitScale.factor, 2.75);
    EXPECT_EQ(gUnitScale.numerator, 2);
    EXPECT_EQ(gUnitScale.denominator, 1);
}

struct FactorCase {
    double factor;
    std::int32_t numerator;
    std::int32_t denominator;
};

TEST_F(UnitsTest, SetFactorBinaryFraction) {
    // The denominator is a power of two, at most 2^30, chosen so that the numerator still fits 31
    // bits. For 3.25 a denominator of 2^30 would need a numerator of about 3.49 billion, so 2^29
    // is used. For 1000 it has to go down to 2^21, which gives 2097152000.
    const FactorCase cases[] = {
        {0.3937, 422732156, 1 << 30},
        {1.5, 3 << 29, 1 << 30},
        {3.25, 3 * (1 << 29) + (1 << 27), 1 << 29},
        {-0.5, -(1 << 29), 1 << 30},
        {1000.0, 1000 * (1 << 21), 1 << 21},
        // The fraction rounds up to the next whole number: the numerator still
        // fits 31 bits.
        {1.99999999999, 1 << 30, 1 << 29},
    };
    for (const FactorCase& c : cases) {
        SCOPED_TRACE(c.factor);
        ScaleRatio r;
        // The ratio must have been set once, since otherwise SetFactor would store only the whole
        // part.
        r.Set(1, 1);
        r.SetFactor(c.factor);
        EXPECT_EQ(r.factor, c.factor);
        EXPECT_EQ(r.numerator, c.numerator);
        EXPECT_EQ(r.denominator, c.denominator);
    }
}

TEST_F(UnitsTest, ScalingByTheUnitScale) {
    UseUnit(kInch);
    SetUnitConversion(false, true);  // metric file units into the inch database
    ASSERT_EQ(gUnitScale.numerator, 100);
    std::int32_t v = 2540;
    // The value is scaled in place and the same pointer is returned: 2540 x 100 / 254 is 1000.
    EXPECT_EQ(ScaleByUnitScale(&v), &v);
    EXPECT_EQ(v, 1000);
    Point p{254, -127};
    ScalePointByUnitScale(p);
    EXPECT_EQ(p, (Point{100, -50}));

    SetUnitConversion(true, false);  // 1:1
    EXPECT_DOUBLE_EQ(ToFileUnits(1500000), 1.5);
    EXPECT_EQ(FromFileUnits(1.5), 1500000);
    // A result beyond the 32-bit range stops at the largest integer instead of overflowing in the
    // conversion.
    EXPECT_EQ(FromFileUnits(1e300), 2147483647);
}

struct DCodeCase {
    bool lowAllowed;
    std::int32_t n;
    bool valid;
    bool fullRange;
};

TEST_F(UnitsTest, DCodeRanges) {
    // The flag moves the lower limit of valid numbers from 10 to 4, while the full range stays 4
    // to 9999 in both settings. Numbers 4 to 9 are therefore in the full range yet not valid when
    // the flag is off.
    const DCodeCase cases[] = {
        {false, 4, false, true},     {false, 9, false, true},      {false, 10, true, true},
        {true, 4, true, true},       {true, 3, false, false},      {true, 9999, true, true},
        {true, 10000, false, false}, {false, 10000, false, false},
    };
    for (const DCodeCase& c : cases) {
        SCOPED_TRACE(c.n);
        gOptions.gGerberInterpretation() = c.lowAllowed ? 0x02 : 0x00;
        EXPECT_EQ(MinDCodeNumber(), c.lowAllowed ? 4 : 10);
        EXPECT_EQ(IsValidDCodeNumber(c.n), c.valid);
        EXPECT_EQ(IsDCodeInFullRange(c.n), c.fullRange);
    }
}

}  // namespace
