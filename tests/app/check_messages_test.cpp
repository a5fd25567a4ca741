// The texts of the dialogs' value checks, and the conversion of user values
// into internal units with its 32-bit guard.
#include "app/dialogs/check_messages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "app/startup.h"
#include "engine/core/program_options.h"
#include "engine/core/units.h"

namespace {

using namespace app;

// Builds the messages that refuse a value and converts user values to 32-bit internal units. A
// limit function first writes a format holding the limits of the unit in force, and
// FormatValueMessage then puts the value into it. Tests change global options, so the modules are
// reset both before and after each one, and the unit must be set before a limit function is
// called.
class CheckMessagesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(StartApp());
        ResetAppModules();
    }
    void TearDown() override { ResetAppModules(); }

    static void UseUnits(int unitIndex) {
        engine::gOptions.gUnitIndex() = static_cast<int8_t>(unitIndex);
        engine::ApplyUnitSystem();
    }
};

struct LimitCase {
    int unitIndex;
    LimitTextFunction text;
    double value;
    const char* message;
};

TEST_F(CheckMessagesTest, LimitTextsNameTheLimitsOfTheUnitSystemAndTakeTheValue) {
    // The value is written out with its digits while the limits use the short form: 2e6 appears as
    // 2000000, but the limit of a million mils as 1e+06.
    const LimitCase cases[] = {
        {0, FormatDimensionLimit, 1500,
         "1500 is not a valid dimension.\nEnter a value between 0 and 1000"},
        {1, FormatDimensionLimit, 2e6,
         "2000000 is not a valid dimension.\nEnter a value between 0 and 1e+06"},
        {3, FormatDimensionLimit, -0.5,
         "-0.5 is not a valid dimension.\nEnter a value between 0 and 10000"},
        {0, FormatLengthLimit, 0,
         "0 is not a valid length.\nEnter a value larger than 0 and smaller or equal to 1000"},
        {2, FormatLengthLimit, 1000.25,
         "1000.25 is not a valid length.\nEnter a value larger than 0 and smaller or equal to "
         "1000"},
        {0, FormatCoordinateLimit, -1000.000001,
         "-1000.000001 is not a valid coordinate.\nEnter a value between -1000 and 1000"},
        {1, FormatCoordinateLimit, 1234567.891,
         "1234567.891 is not a valid coordinate.\nEnter a value between -1e+06 and 1e+06"},
        {0, FormatDCodeLimit, 10000,
         "10000 is not a valid D Code\nEnter a value between 10 and 9999"},
    };
    for (const LimitCase& c : cases) {
        UseUnits(c.unitIndex);
        std::string format;
        // The function only fills the string; the value is still missing from it at this point.
        c.text(format);
        EXPECT_EQ(FormatValueMessage(format, c.value), c.message) << format;
    }
}

TEST_F(CheckMessagesTest, DCodeLimitFollowsTheLowAperturesOption) {
    // This bit lowers the smallest D code from 10 to 4, so 3 is the first value below the range.
    engine::gOptions.gGerberInterpretation() |= 0x02;
    std::string format;
    FormatDCodeLimit(format);
    EXPECT_EQ(FormatValueMessage(format, 3),
              "3 is not a valid D Code\nEnter a value between 4 and 9999");
}

TEST_F(CheckMessagesTest, ComposedMessageAppendsTheRangeTextToTheFormat) {
    EXPECT_EQ(ComposeCheckMessage(0, nullptr, "larger than 0"),
              "0 is not a valid value.\nEnter a value larger than 0");
    // Without a range text there is neither a second line nor the full stop that leads to it.
    EXPECT_EQ(ComposeCheckMessage(2.125, nullptr, nullptr), "2.125 is not a valid value");
    // The format is printf style: %% prints one percent sign.
    EXPECT_EQ(ComposeCheckMessage(12.5, "%g%% is too much", nullptr), "12.5% is too much");
    EXPECT_EQ(ComposeCheckMessage(1.0 / 3, "%.3g: no", "below 0.3"),
              "0.333: no.\nEnter a value below 0.3");
}

struct ConversionCase {
    int unitIndex;
    double userValue;
    // Empty when the value must be refused.
    std::optional<int32_t> internal;
};

TEST_F(CheckMessagesTest, UserValuesRoundToTheNearestAndRefuseWhatDoesNotFit32Bits) {
    const double inf = std::numeric_limits<double>::infinity();
    // A mil is 1000 units: 25.0004 gives 25000.4 and rounds down, 25.0006 gives 25000.6 and rounds
    // up. An inch is 1000000, so 2147.483647 is exactly the largest 32-bit value. The negative
    // side reaches one unit further, written as -2147483647 - 1 because 2147483648 does not fit an
    // int. NaN needs its own row since every ordered comparison with it is false, so a plain range
    // test could let it through.
    const ConversionCase cases[] = {
        {1, 25.0004, 25000},
        {1, 25.0006, 25001},
        {0, 1500, 1500000000},
        {0, -1000, -1000000000},
        {0, 2147.483647, 2147483647},
        {0, 2147.483648, std::nullopt},
        {0, -2147.483648, -2147483647 - 1},
        {0, -2147.483649, std::nullopt},
        {3, 1e300, std::nullopt},
        {3, inf, std::nullopt},
        {3, -inf, std::nullopt},
        {3, std::nan(""), std::nullopt},
    };
    for (const ConversionCase& c : cases) {
        UseUnits(c.unitIndex);
        EXPECT_EQ(UserValueToInternal(c.userValue), c.internal)
            << c.userValue << " in unit " << c.unitIndex;
    }
}

}  // namespace
