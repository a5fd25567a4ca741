// RS-274X files through the load driver: the format, apertures and layer
// polarity come from the file's own parameter blocks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "tests/formats/load_fixture.h"

namespace {

using namespace loadtest;

// Nothing is added to the load fixture: each test gives a whole file as text and looks at the
// layers and slots afterwards.
class Rs274xLoadTest : public LoadTest {};

TEST_F(Rs274xLoadTest, ApertureDefinitionsTraceAndPad) {
    ASSERT_TRUE(
        Load("%FSLAX24Y24*%%MOIN*%%ADD10C,0.010X0.005*%%ADD11R,0.02X0.02*%%ADD12O,0.05*%"
             "D10*X10000Y10000D02*X20000D01*D11*X15000Y15000D03*M02*"));
    const ApertureSlot* d10 = FindDCode(10);
    ASSERT_NE(d10, nullptr);
    EXPECT_EQ(d10->shape.type, kRoundShape);
    EXPECT_EQ(d10->shape.sizeX, 10000);
    // The second number of a circle is its hole, kept as sizeY. The R of D11 has equal sides and
    // is stored as a square.
    EXPECT_EQ(d10->shape.sizeY, 5000);
    const ApertureSlot* d11 = FindDCode(11);
    ASSERT_NE(d11, nullptr);
    EXPECT_EQ(d11->shape.type, kSquareShape);
    EXPECT_EQ(d11->shape.sizeX, 20000);
    // An obround needs two sizes. With one, the definition is skipped and the load still succeeds.
    EXPECT_TRUE(FindDCode(12) == nullptr || FindDCode(12)->shape.type == kUndefinedShape);

    const LayerContents layer = Contents(1);
    ASSERT_EQ(layer.traces.size(), 1u);
    EXPECT_EQ(layer.traces[0], (Segment{1000000, 1000000, 2000000, 1000000}));
    EXPECT_EQ(layer.traceSlots[0], SlotOf(10));
    ASSERT_EQ(layer.pads.size(), 1u);
    EXPECT_EQ(layer.pads[0], (Point{1500000, 1500000}));
    EXPECT_EQ(layer.padSlots[0], SlotOf(11));
    EXPECT_EQ(layer.Count(), 2u);
    EXPECT_EQ(Contents(2).Count(), 0u);
    EXPECT_TRUE(Messages().empty()) << shell->Transcript();
}

TEST_F(Rs274xLoadTest, TrailingZerosOmittedFifteenIsFifteenInches) {
    ASSERT_TRUE(Load("%FSTAX24Y24*%%MOIN*%%ADD10C,0.01*%D10*X15Y0D03*M02*"));
    ASSERT_EQ(Contents(1).pads.size(), 1u);
    // 15 is padded to 150000, which at four decimals is 15 inches, or 15000000 units.
    EXPECT_EQ(Contents(1).pads[0], (Point{15000000, 0}));
}

// Each change of polarity moves on to a new layer: the first pad goes to layer 1, the clear one to
// 2 and the next dark one to 3. The first LPD changes nothing, and the colour of layer 1 is
// carried to both new layers.
TEST_F(Rs274xLoadTest, ClearLayerPolarityMakesTheNextLayerScratch) {
    gLayerTable[1].colour = 6;
    ASSERT_TRUE(
        Load("%FSLAX24Y24*%%MOIN*%%LPD*%%ADD10C,0.01*%D10*X0Y0D03*%LPC*%X100Y0D03*%LPD*%X200Y0D03*"
             "M02*"));
    EXPECT_EQ(Contents(1).pads.size(), 1u);
    ASSERT_EQ(Contents(2).pads.size(), 1u);
    EXPECT_EQ(Contents(2).pads[0], (Point{10000, 0}));
    EXPECT_FALSE(IsLayerScratch(1));
    EXPECT_TRUE(IsLayerScratch(2));
    EXPECT_EQ(gLayerTable[2].colour, 6);
    ASSERT_EQ(Contents(3).pads.size(), 1u);
    EXPECT_FALSE(IsLayerScratch(3));
    EXPECT_EQ(gLayerTable[3].colour, 6);
    EXPECT_TRUE(Messages().empty()) << shell->Transcript();
}

TEST_F(Rs274xLoadTest, MetricFileInAnInchJob) {
    ASSERT_TRUE(Load("%FSLAX26Y26*%%MOMM*%%ADD10C,0.254*%D10*X25400000Y-2540000D03*M02*"));
    ASSERT_EQ(Contents(1).pads.size(), 1u);
    // With six decimals 25400000 is 25.4 mm, or 1 inch, and -2540000 is -0.1 inch. The aperture's
    // 0.254 mm likewise becomes 10000 units.
    EXPECT_EQ(Contents(1).pads[0], (Point{1000000, -100000}));
    EXPECT_EQ(FindDCode(10)->shape.sizeX, 10000);
}

}  // namespace
