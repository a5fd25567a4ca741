// Custom apertures built from the elements inside the frame.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/apertures/primitive_builder.h"
#include "engine/core/view_state.h"
#include "formats/gerber/aperture_definition.h"
#include "tests/formats/gerber/gerber_definition_fixture.h"

namespace {

using namespace definitiontest;
using ::testing::ElementsAre;

// Fixture whose tests load Gerber text with LoadX, call Build to collect the drawn elements and
// compare the plain copies that Built returns.
class SelectionApertureTest : public DefinitionTest {
  protected:
    void TearDown() override {
        builder.Free();
        DefinitionTest::TearDown();
    }

    // The elements of the visible layers, relative to the cursor, into the builder.
    bool Build(const Point& cursor, int mode = kSelectionAperture) {
        // The reader takes only the mode as an argument, so cursor, frame, builder and target D
        // code must all be set before it is called.
        gCursorPos = cursor;
        gFrame = {0, 0, 20000000, 16000000};
        SetApplyRangeToAllLayers();
        // EXPECT and not ASSERT, because gtest's fatal assertions need a void function; after a
        // failed Init the code below still runs.
        EXPECT_TRUE(builder.Init());
        builder.Header().InitHeader(kCreatorScreen, 0, "<Screen>");
        gDefinitionBuilder = &builder;
        gTargetDCode = 50;
        return ReadApertureDefinitions(mode);
    }
    std::vector<Primitive> Built() {
        std::vector<Primitive> out;
        // A null block gives an empty vector, so a test stops at its size check instead of
        // indexing primitives that are not there.
        CustomAperture block = builder.Finish();
        if (block.IsNull()) return out;
        ForEachPrimitive(block.List(), [&](CustomPrimitive p) {
            Primitive copy;
            copy.type = p.Type();
            copy.polarity = p.Polarity();
            // Size counts bytes and includes the head; the three words of a circle take 12 bytes
            // after it.
            const int words = (p.Size() - kPrimitiveHeadSize) / 4;
            for (int i = 0; i < words; ++i) copy.words.push_back(p.Word(i));
            out.push_back(copy);
            return true;
        });
        return out;
    }

    PrimitiveBuilder builder;
};

TEST_F(SelectionApertureTest, RoundPadAtTheCursorIsACircleAtTheOrigin) {
    ASSERT_TRUE(LoadX("%ADD10C,0.05*%D10*X10000Y20000D03*"));
    ASSERT_TRUE(Build({1000000, 2000000})) << shell->Transcript();
    const std::vector<Primitive> prims = Built();
    ASSERT_EQ(prims.size(), 1u);
    EXPECT_EQ(prims[0].type, kCirclePrimitive);
    EXPECT_EQ(prims[0].polarity, kPaintPolarity);
    EXPECT_THAT(prims[0].words, ElementsAre(50000, 0, 0));
}

TEST_F(SelectionApertureTest, TracesPadsWithHolesAndScratchLayers) {
    ASSERT_TRUE(
        LoadX("%ADD10C,0.01*%%ADD11R,0.02X0.01*%%ADD12C,0.05X0.02*%"
              "D10*X0Y0D02*X10000Y0D01*D11*X0Y10000D02*X10000Y10000D01*D12*X20000Y0D03*"
              "%LPC*%D10*X0Y20000D03*"));
    ASSERT_TRUE(Build({0, 0})) << shell->Transcript();
    const std::vector<Primitive> prims = Built();
    // The holed pad first (its clear hole with it), then the others.
    ASSERT_EQ(prims.size(), 5u);
    EXPECT_THAT(prims[0].words, ElementsAre(50000, 2000000, 0));
    EXPECT_EQ(prims[1].polarity, kScratchPolarity);
    EXPECT_THAT(prims[1].words, ElementsAre(20000, 2000000, 0));
    // A horizontal square trace grows by half the aperture at each end and is as wide as it is
    // high.
    bool roundTrace = false;
    // The assertions fix only the holed pad's place in the list, so the other three are looked up
    // by type.
    bool squareTrace = false;
    bool clearPad = false;
    for (const Primitive& p : prims) {
        if (p.type == kRoundLinePrimitive) {
            roundTrace = true;
            EXPECT_THAT(p.words, ElementsAre(10000, 0, 0, 1000000, 0));
        }
        if (p.type == kSquareLinePrimitive) {
            squareTrace = true;
            // The 0.02 by 0.01 inch rectangle is 20000 by 10000 units: the width is its height,
            // 10000, and the ends move out by 10000 to -10000 and 1010000.
            EXPECT_THAT(p.words, ElementsAre(10000, -10000, 1000000, 1010000, 1000000));
        }
        // The holed pad is a circle too, but at y 0; the third word, y, picks out the clear pad.
        if (p.type == kCirclePrimitive && p.words[2] == 2000000) {
            clearPad = true;
            EXPECT_EQ(p.polarity, kScratchPolarity);
        }
    }
    EXPECT_TRUE(roundTrace);
    EXPECT_TRUE(squareTrace);
    EXPECT_TRUE(clearPad);
}

TEST_F(SelectionApertureTest, TheApertureBeingDefinedMayNotBeDrawn) {
    // D50 is also the target that Build sets, so this pad would make the aperture part of itself.
    ASSERT_TRUE(LoadX("%ADD50C,0.05*%D50*X10000Y20000D03*"));
    EXPECT_FALSE(Build({0, 0}));
    EXPECT_EQ(shell->LastErrorBox(), "Error 82: D50 is used in window");
}

}  // namespace
