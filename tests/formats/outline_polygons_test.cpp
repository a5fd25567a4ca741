// Polygon outlines drawn with outline apertures of a polarity change become
// polygons when the load driver's capture ends.
#include "formats/outline_polygons.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/hook.h"
#include "engine/fill/outline_area.h"
#include "tests/formats/load_fixture.h"

namespace {

using namespace loadtest;

// Gives D20 and D21 the two outline shapes and D10 an ordinary round one, so a load can mix
// outlines to be converted with elements that must stay as they are.
class OutlinePolygonsTest : public LoadTest {
  protected:
    void SetUp() override {
        LoadTest::SetUp();
        UseFormat(kLeadingZerosOmitted | kAbsoluteFormat, 2, 4);
        DefineRound(10, 10000);
        DefineShape(20, kPolygonOutlineShape, 1, 1);  // POEX
        DefineShape(21, kPolygonOutlineShape, 1, 2);  // POIN
        InstallOutlinePolygonHook();
    }
    void TearDown() override {
        // The hook is global, so it is taken out before the base fixture shuts down and later
        // tests load without the conversion.
        TracesToPolygonsHook.Reset();
        LoadTest::TearDown();
    }
    // The files' own definitions give the polarity flag, after the loader
    // clears the flags of the previous load.
    bool LoadOutlines(const std::string& text) {
        // The replacement runs the usual ForgetLoaderApertures first and sets the flags after it;
        // in the other order the flags would be cleared again before the file is read.
        engine::ScopedHook forget(ForgetLoaderAperturesHook, [] {
            ForgetLoaderApertures();
            FindDCode(20)->flags |= kSlotPolarity;
            FindDCode(21)->flags |= kSlotPolarity;
        });
        return Load(text);
    }
};

TEST_F(OutlinePolygonsTest, ABoundaryAndItsHoleBecomeOnePolygon) {
    ASSERT_TRUE(
        LoadOutlines("D20*X0Y0D02*X1000Y0D01*X1000Y1000D01*X0Y1000D01*X0Y0D01*"
                     "D21*X300Y300D02*X700Y300D01*X700Y700D01*X300Y700D01*X300Y300D01*"
                     "D10*X5000Y5000D02*X6000Y5000D01*M02*"));
    const LayerContents layer = Contents(1);
    ASSERT_EQ(layer.polygons.size(), 1u) << shell->Transcript();
    EXPECT_EQ(layer.polygons[0]->OutlineCount(), 2u);
    EXPECT_EQ(layer.polygons[0]->first->box, (Segment{0, 0, 100000, 100000}));
    // 1000 in 2.4 format is 0.1 inch, or 100000 units, so the boundary covers 1e10. The hole runs
    // from 30000 to 70000, and its 40000 x 40000 = 16e8 is subtracted.
    EXPECT_DOUBLE_EQ(engine::PolygonArea(*layer.polygons[0]), 1e10 - 16e8);
    ASSERT_EQ(layer.traces.size(), 1u);
    EXPECT_EQ(layer.traces[0], (Segment{500000, 500000, 600000, 500000}));
    // Nothing may stay behind in the staging bank once the load has ended, whether the outlines
    // were converted or not.
    EXPECT_EQ(Contents(1, kStagingBank).Count(), 0u);
}

// The side from (0, 1000) back to (0, 0) is missing, so the three drawn sides must survive as
// traces on the layer.
TEST_F(OutlinePolygonsTest, AnOutlineThatDoesNotCloseStaysAsTraces) {
    ASSERT_TRUE(
        LoadOutlines("D20*X0Y0D02*X1000Y0D01*X1000Y1000D01*X0Y1000D01*D10*X5000Y5000D03*M02*"));
    const LayerContents layer = Contents(1);
    EXPECT_TRUE(layer.polygons.empty());
    EXPECT_EQ(layer.traces.size(), 3u);
    EXPECT_EQ(layer.pads.size(), 1u);
    EXPECT_EQ(Contents(1, kStagingBank).Count(), 0u);
}

}  // namespace
