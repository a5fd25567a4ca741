// The texts of the frame's bars: zoom, cursor read-outs, special selection, aperture label.
#include "app/ui/bar_readouts.h"

#include <gtest/gtest.h>

#include "engine/apertures/aperture_shape.h"
#include "engine/core/program_options.h"
#include "engine/core/units.h"
#include "engine/job/element_register.h"

namespace {

using namespace app;

// Formats positions, distances, selections and elements given in internal units and compares the
// resulting texts. The unit is a global option that takes effect through ApplyUnitSystem, so a
// test picks its unit before formatting and TearDown puts inch back for the next one. The special
// selection is global too, and its test sets it back to 0 itself.
class BarReadoutsTest : public ::testing::Test {
  protected:
    void TearDown() override { UseUnits(0); }
    static void UseUnits(int unitIndex) {
        engine::gOptions.gUnitIndex() = static_cast<int8_t>(unitIndex);
        engine::ApplyUnitSystem();
    }
};

TEST_F(BarReadoutsTest, ZoomKeepsItsPointAndDropsTrailingZeros) {
    EXPECT_EQ(FormatZoomText(2.5), "2.5");
    EXPECT_EQ(FormatZoomText(1.0), "1.");
    // Rounded to four decimals: 0.123456 becomes 0.1235.
    EXPECT_EQ(FormatZoomText(0.123456), "0.1235");
    EXPECT_EQ(FormatZoomText(120.0), "120.");
}

TEST_F(BarReadoutsTest, CartesianReadoutsUseTheDecimalsOfTheUnit) {
    UseUnits(0);  // inch: 1,000,000 units
    // Internal units divided by the unit's size: 1250000 / 1000000 = 1.25, and -500 gives -0.0005.
    CoordinateReadouts r = FormatCoordinateReadouts({1250000, -500}, false);
    EXPECT_EQ(r.first, "1.25");
    EXPECT_EQ(r.second, "-0.0005");
    UseUnits(1);  // mil: 1,000 units, 3 decimals
    r = FormatCoordinateReadouts({1234567, 0}, false);
    EXPECT_EQ(r.first, "1234.567");
    EXPECT_EQ(r.second, "0.");
    UseUnits(3);  // mm: 100,000 units, 5 decimals
    r = FormatCoordinateReadouts({123456, 100000}, false);
    EXPECT_EQ(r.first, "1.23456");
    EXPECT_EQ(r.second, "1.");
}

TEST_F(BarReadoutsTest, PolarReadoutsGiveDistanceAndDegrees) {
    UseUnits(0);
    // The distance is the square root of 2 times 1000000, about 1414213.56 units, which rounds to
    // 1.414214 at six decimals.
    CoordinateReadouts r = FormatCoordinateReadouts({1000000, 1000000}, true);
    EXPECT_EQ(r.first, "1.414214");
    EXPECT_EQ(r.second, "45.\u00B0");
    // 12.5 degrees.
    r = FormatCoordinateReadouts({976296, 216440}, true);
    EXPECT_EQ(r.second, "12.5\u00B0");
    // Angles below the X axis are negative: straight down reads -90 and not 270.
    r = FormatCoordinateReadouts({0, -2000000}, true);
    EXPECT_EQ(r.first, "2.");
    EXPECT_EQ(r.second, "-90.\u00B0");
}

TEST_F(BarReadoutsTest, SpecialSelectionItemsAndKinds) {
    const auto& items = SpecialSelectionItems();
    ASSERT_EQ(static_cast<int>(items.size()), kSpecialSelectionCount);
    EXPECT_EQ(items[0], "Any    (U)");
    EXPECT_EQ(items[1], "Pads    (P)");
    EXPECT_EQ(items[2], "Traces    (T)");
    EXPECT_EQ(items[9], "Non-Orthogonals");
    EXPECT_EQ(items[22], "Shape ?");
    // One bit for each element kind: 1 for pads, 2 for traces, 16 for the item at 4. 31 is all
    // five bits, so those items do not narrow the kind.
    const int masks[kSpecialSelectionCount] = {31, 1,  2,  2,  16, 2,  2,  2,  2,  2,  31, 31,
                                               31, 31, 31, 31, 31, 31, 31, 31, 31, 31, 31};
    for (int i = 0; i < kSpecialSelectionCount; ++i)
        EXPECT_EQ(SpecialSelectionKindMask(i), masks[i]) << i;

    SetSpecialSelection(4);
    EXPECT_EQ(SpecialSelectionKindMask(), 16);
    // The list holds 23 items, so 22 is the last valid index and 23 the first that is refused.
    SetSpecialSelection(23);  // outside the list: kept
    EXPECT_EQ(gSpecialSelection, 4);
    SetSpecialSelection(0);
}

TEST_F(BarReadoutsTest, ApertureLabelIsTheLetterAndTheSizes) {
    EXPECT_EQ(ApertureLabel(nullptr), "");
    // No unit is chosen here: 10000 and 20000 read as 0.01 and 0.02 only while inch is in force.
    engine::ApertureShape rect;
    rect.type = 2;  // R
    rect.sizeX = 10000;
    rect.sizeY = 20000;
    const std::string label = ApertureLabel(&rect);
    ASSERT_GE(label.size(), 3u);
    EXPECT_EQ(label.substr(0, 2), "R ");
    EXPECT_NE(label.find("0.01"), std::string::npos) << label;
    EXPECT_NE(label.find("0.02"), std::string::npos) << label;
    // Exactly one space separates the letter from the sizes.
    EXPECT_NE(label[2], ' ');
}

}  // namespace

namespace {

using namespace app;

TEST_F(BarReadoutsTest, ElementStatusNamesTheKindAndItsPoints) {
    UseUnits(0);
    engine::ElementRegister pad;
    pad.kind = engine::kPadKind;
    // A pad is a segment with equal ends, and its point is printed once.
    pad.segment = engine::Segment{1500000, -250000, 1500000, -250000};
    EXPECT_EQ(ElementStatusText(pad), "Pad: 1.5 -0.25");

    engine::ElementRegister trace;
    trace.kind = engine::kTraceKind;
    trace.segment = engine::Segment{0, 0, 2000000, 1000000};
    // The end point comes before the start, and whole numbers lose the trailing point that the
    // read-outs keep.
    EXPECT_EQ(ElementStatusText(trace), "Trace: 2 1;   0 0");

    engine::ElementRegister circle;
    circle.kind = engine::kArcKind;
    circle.arc.centre = {1000000, 1000000};
    circle.arc.start = {500000, 0};
    // Start and end are relative to the centre; equal ends together with the full mask make a
    // circle.
    circle.arc.end = {500000, 0};
    circle.arc.radius = 500000;
    circle.arc.quadrantMask = engine::kArcMaskFullCircle;
    EXPECT_EQ(ElementStatusText(circle), "Circle: Center=1 1 Radius=0.5");

    // The same record with another end and a partial mask is named an arc.
    engine::ElementRegister arc = circle;
    arc.arc.end = {0, 500000};
    arc.arc.quadrantMask = 0x01;
    const std::string text = ElementStatusText(arc);
    // rfind with position 0 tests the prefix only, so the end points' exact digits stay unchecked.
    EXPECT_EQ(text.rfind("Arc: Center=1 1 Radius=0.5 ", 0), 0u) << text;
    EXPECT_NE(text.find(";   "), std::string::npos) << text;
}

}  // namespace
