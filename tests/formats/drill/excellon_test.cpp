#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "tests/formats/drill/drill_fixture.h"

namespace {

using namespace drilltest;
using ::testing::ElementsAre;

class ExcellonTest : public DrillTest {};

TEST_F(ExcellonTest, AToolFromTheHeaderDrillsOnePadOfItsNcToolAperture) {
    ASSERT_TRUE(LoadDrill("M48\nT1C0.035\n%\nT01\nX1Y1\n")) << shell->Transcript();
    const LayerContents layer = Contents(1);
    ASSERT_EQ(layer.pads.size(), 1u);
    EXPECT_EQ(layer.pads[0], (Point{10000000, 10000000}));
    const ApertureSlot& slot = gApertureSlots[static_cast<std::size_t>(layer.padSlots[0])];
    EXPECT_EQ(slot.shape.type, kNcToolShape);
    EXPECT_EQ(slot.shape.sizeY, 1);
    EXPECT_EQ(slot.shape.sizeX, 35000);
    EXPECT_EQ(ToolSizes[1], 35000u);
    EXPECT_EQ(gLayerTable[1].type, kDrillLayerType);
    EXPECT_TRUE(Messages().empty()) << shell->Transcript();
}

}  // namespace
