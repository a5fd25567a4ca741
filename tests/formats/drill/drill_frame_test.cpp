// The number conversion of the drill frame and the 4x7 dot font.
#include "formats/drill/drill_frame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/program_options.h"
#include "engine/core/units.h"
#include "engine/geometry/transform.h"
#include "formats/drill/dot_font.h"

namespace {

using namespace formats;
using engine::Point;

struct NumberCase {
    uint8_t flags;
    uint8_t integerDigits;
    uint8_t decimalDigits;
    const char* text;
    int32_t expected;  // internal units of an inch job
    const char* rest;  // what the number left unread
};

// The reader keeps its format, line and scan position in globals, so each case starts from reset
// options, units and reader state and clears the reader state again when it ends.
class DrillNumberTest : public ::testing::TestWithParam<NumberCase> {
  protected:
    void SetUp() override {
        engine::ResetProgramOptionsState();
        engine::ResetUnitsState();
        ResetDrillReaderState();
    }
    void TearDown() override { ResetDrillReaderState(); }
};

TEST_P(DrillNumberTest, ReadsAsTheFormatSays) {
    const NumberCase& c = GetParam();
    SetDrillNumberFormat(NumberFormat{c.flags, c.integerDigits, c.decimalDigits});
    // ReadDrillNumber takes its text from gDrillLine at gDrillScan, so both are set before the
    // call. The rest is compared too, because the next field of a line is read from where the
    // number stopped.
    gDrillLine = c.text;
    gDrillScan = 0;
    EXPECT_EQ(ReadDrillNumber(), c.expected);
    EXPECT_EQ(DrillLineRest(), c.rest);
}

constexpr uint8_t kTrailing = kAbsoluteFormat;
constexpr uint8_t kLeading = kAbsoluteFormat | kLeadingZerosOmitted;
constexpr uint8_t kMetricLeading = kLeading | kMetricFormat;

// An inch is 1,000,000 internal units in an inch job. With 2.4 and trailing zeros omitted, "0123"
// is padded to 012300, which is 1.2300 inch or 1230000 units; with leading zeros omitted, "16910"
// is 1.6910 inch. A written point keeps decimals beyond the format's four, so 1.23456 gives
// 1234560.
INSTANTIATE_TEST_SUITE_P(
    Formats, DrillNumberTest,
    ::testing::Values(
        // Trailing zeros omitted: padded to integer + decimal digits.
        NumberCase{kTrailing, 2, 4, "1Y", 10000000, "Y"},
        NumberCase{kTrailing, 2, 4, "0123", 1230000, ""},
        NumberCase{kTrailing, 2, 4, "-05", -5000000, ""},
        // Digits beyond the format's are skipped, with signs, points and spaces.
        NumberCase{kTrailing, 2, 4, "1234567 8Y", 12345600, "Y"},
        // Leading zeros omitted: the digits as they stand.
        NumberCase{kLeading, 2, 4, "1", 100, ""}, NumberCase{kLeading, 2, 4, "+16910", 1691000, ""},
        // A decimal point: the decimals scaled to the format's.
        NumberCase{kTrailing, 2, 4, "0.035", 35000, ""},
        NumberCase{kLeading, 2, 4, "1.23456X", 1234560, "X"},
        NumberCase{kLeading, 2, 4, "55.", 55000000, ""},
        NumberCase{kLeading, 2, 4, " .5", 500000, ""},
        // A metric file in an inch job.
        NumberCase{kMetricLeading, 3, 3, "1000", 39370, ""},
        NumberCase{kMetricLeading, 3, 3, "25.4", 1000000, ""},
        // Too large for a coordinate: saturated, so that the area check catches it.
        NumberCase{kLeading, 2, 4, "99999999999999", 2147483647, ""}),
    [](const ::testing::TestParamInfo<NumberCase>& info) {
        return "Case" + std::to_string(info.index);
    });

// One inch is 25.4 mm and a millimetre is 100,000 units in a metric job, so 10000 in 2.4 gives
// 2540000. The test has no fixture, so it puts the global units and options back itself for the
// tests that follow.
TEST(DrillNumberMetricJob, AnInchFileInAMetricJobIsScaledBy254) {
    engine::ResetProgramOptionsState();
    engine::gOptions.gUnitIndex() = 3;
    engine::ApplyUnitSystem();
    ResetDrillReaderState();
    SetDrillNumberFormat(NumberFormat{kLeading, 2, 4});
    gDrillLine = "10000";
    gDrillScan = 0;
    EXPECT_EQ(ReadDrillNumber(), 2540000);
    engine::ResetUnitsState();
    engine::ResetProgramOptionsState();
}

// Three digits are taken as 012, the digits 345 are passed over, and the scan stops at the space,
// unlike in a coordinate, where spaces are skipped.
TEST(DrillInt, ReadsAtMostTheDigitsAndSkipsTheRest) {
    ResetDrillReaderState();
    gDrillLine = "+012345 1";
    gDrillScan = 0;
    EXPECT_EQ(ReadDrillInt(3), 12);
    EXPECT_EQ(DrillLineRest(), " 1");
    int32_t code = 0;
    // A code without a digit is refused and the scan stays where it was, so the caller can still
    // read the character another way.
    gDrillScan = 0;
    gDrillLine = "X";
    EXPECT_FALSE(ReadDrillCode(2, &code));
    EXPECT_EQ(gDrillScan, 0u);
}

// The order matters: negating X of (3, 5) and then swapping gives (5, -3), while swapping first
// would give (-5, 3).
TEST(DrillMirror, NegationsComeBeforeTheSwapAndUnmirrorUndoesThem) {
    const Point p{3, 5};
    EXPECT_EQ(MirrorDrillPoint(p, kMirrorNegateX), (Point{-3, 5}));
    EXPECT_EQ(MirrorDrillPoint(p, kMirrorNegateX | kMirrorSwap), (Point{5, -3}));
    EXPECT_EQ(MirrorDrillPoint(p, kMirrorNegateY | kMirrorSwap), (Point{-5, 3}));
    // Undoing has to swap back before it negates, so every flag value below 8 is taken there and
    // back.
    for (uint8_t mirror = 0; mirror < 8; ++mirror) {
        EXPECT_EQ(UnmirrorDrillPoint(MirrorDrillPoint(p, mirror), mirror), p) << int(mirror);
    }
}

// ---- The dot font ----------------------------------------------------------------------------

std::vector<Point> Dots(char c) {
    // The callback answers true to go on to the next dot, so the list holds the whole character in
    // drawing order.
    std::vector<Point> dots;
    DrawDotText(c, [&](const Point& dot) {
        dots.push_back(dot);
        return true;
    });
    return dots;
}

TEST(DotFont, GlyphsGiveTheirDotsColumnByColumnFromTheBottomRow) {
    // "1": 00 20 7f 00.
    std::vector<Point> one = {{1, 5}};
    for (int row = 0; row < 7; ++row) one.push_back({2, row});
    EXPECT_EQ(Dots('1'), one);
    // "-": 08 08 08 08.
    EXPECT_EQ(Dots('-'), (std::vector<Point>{{0, 3}, {1, 3}, {2, 3}, {3, 3}}));
    // "/": 02 04 08 10.
    EXPECT_EQ(Dots('/'), (std::vector<Point>{{0, 1}, {1, 2}, {2, 3}, {3, 4}}));
}

// The expected dots come from the glyph itself: bit n of a column byte is the dot in row n. This
// checks the drawing but not the table, so the bytes of 'A' are compared with literals below.
TEST(DotFont, EveryGlyphMatchesItsColumnBytes) {
    const std::string drawable = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ/-";
    for (char c : drawable) {
        const unsigned char* glyph = DotGlyph(c);
        ASSERT_NE(glyph, nullptr) << c;
        std::vector<Point> expected;
        for (int column = 0; column < kDotColumns; ++column) {
            for (int row = 0; row < kDotRows; ++row) {
                if (glyph[column] & (1u << row)) expected.push_back({column, row});
            }
        }
        EXPECT_EQ(Dots(c), expected) << c;
        EXPECT_FALSE(expected.empty()) << c;
    }
    // Lower case draws as upper case, and characters without dots draw nothing.
    EXPECT_EQ(Dots('q'), Dots('Q'));
    const unsigned char a[4] = {0x3f, 0x48, 0x48, 0x3f};
    EXPECT_EQ(std::vector<unsigned char>(DotGlyph('A'), DotGlyph('A') + 4),
              std::vector<unsigned char>(a, a + 4));
    EXPECT_TRUE(Dots('?').empty());
    EXPECT_TRUE(Dots(' ').empty());
}

TEST(DotFont, AFalseAnswerStopsTheCharacterAndThePointTransformApplies) {
    // The callback answers true twice and false on the third dot, so a count above 3 would mean
    // that drawing went on after the refusal.
    int calls = 0;
    EXPECT_FALSE(DrawDotText('8', [&](const Point&) { return ++calls < 3; }));
    EXPECT_EQ(calls, 3);
    // The point transform is global; it is cleared right after the drawing so that later tests get
    // untransformed dots.
    engine::SetPointTransform(engine::NegateX);
    std::vector<Point> dots = Dots('-');
    engine::SetPointTransform(nullptr);
    EXPECT_EQ(dots, (std::vector<Point>{{0, 3}, {-1, 3}, {-2, 3}, {-3, 3}}));
}

}  // namespace
