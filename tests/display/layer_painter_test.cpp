// The layer painter on a surface: colours and contrast, the order of layers
// and banks, XOR colours, negative and scratch layers, the selection, staged
// data, and the state after an aborted run.
#include "display/layer_painter.h"

#include <gtest/gtest.h>

#include <string>

#include "display/mask_blit.h"
#include "display/view_dc.h"
#include "display/view_hooks.h"
#include "engine/core/abort.h"
#include "engine/core/shell_services.h"
#include "engine/job/staging_banks.h"
#include "tests/display/allocation_failure.h"
#include "tests/display/paint_fixture.h"

namespace painttest {
namespace {

// A Gerber layer in inch with 2.4 coordinates: at 100 pixels per inch one
// coordinate unit of 0.01 inch is one pixel.
std::string Layer(const std::string& body,
                  const std::string& apertures = "%ADD10R,0.200X0.200*%\n") {
    return "%FSLAX24Y24*%\n%MOIN*%\n" + apertures + "D10*\n" + body + "M02*\n";
}

// A 0.2 inch square pad at (x, y) in hundredths of an inch.
std::string SquarePadAt(int x, int y) {
    return "X" + std::to_string(x * 100) + "Y" + std::to_string(y * 100) + "D03*\n";
}

class LayerPainterTest : public PaintTest {
  protected:
    void SetUp() override {
        PaintTest::SetUp();
        SetUpPicture(100, 60, 100.0);
    }

    // Loads the text into the layer and gives the layer the palette entry.
    void LoadLayer(int layer, const std::string& text, int colourIndex) {
        SetCurrentLayer(layer);
        ASSERT_TRUE(Load(text, "layer" + std::to_string(layer) + ".gbr"));
        ASSERT_TRUE(SetLayerColour(layer, colourIndex));
    }

    // The pixel of the world point (x, y) in hundredths of an inch.
    platform::Colour AtWorld(int x, int y) const { return At(50 + x, 30 - y); }
};

// ---- Colours
// -------------------------------------------------------------------------------------

struct ContrastCase {
    platform::Colour colour;
    bool byIntensity;
    platform::Colour expected;
};

class ContrastColourTest : public ::testing::TestWithParam<ContrastCase> {};

TEST_P(ContrastColourTest, FlipsTheChannels) {
    const ContrastCase& c = GetParam();
    EXPECT_EQ(ContrastColour(c.colour, c.byIntensity), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ContrastColourTest,
                         ::testing::Values(ContrastCase{0x8F0000, true, 0x0F0000},
                                           ContrastCase{0x007F00, true, 0x00FF00},
                                           ContrastCase{0x800000, true, 0x3F3F3F},
                                           ContrastCase{0x8040C0, true, 0x00C040},
                                           ContrastCase{0xFFFFFF, false, 0x3F3F3F},
                                           ContrastCase{0x00FF00, false, 0xFF00FF},
                                           ContrastCase{0x000000, false, 0xFFFFFF}));

TEST_F(LayerPainterTest, LayerColoursWithAndWithoutPadToTraceContrast) {
    ASSERT_TRUE(SetLayerColour(3, 9));  // 0xFF0000
    EXPECT_EQ(LayerColor(3), 0xFF0000u);
    EXPECT_EQ(LayerPaintColours(3), 0xFF0000'00FF0000u);
    gOptions.gDisplayOptions() |= 0x04;  // contrast by colour
    EXPECT_EQ(LayerPaintColours(3), 0xFF0000'0000FFFFu);
    gOptions.gDisplayOptions() |= 0x08;  // by intensity
    EXPECT_EQ(LayerPaintColours(3), 0xFF0000'007F0000u);
    // A negative layer keeps one colour for pads and traces.
    SetLayerFlags(3, true, kLayerNegative);
    EXPECT_EQ(LayerPaintColours(3), 0xFF0000'00FF0000u);
}

TEST_F(LayerPainterTest, SelectionColoursAreWhiteOrTheLayerColoursContrastedByIntensity) {
    ASSERT_TRUE(SetLayerColour(2, 2));  // 0x007F00
    EXPECT_EQ(SelectionPaintColours(2), 0xFFFFFF'00FFFFFFu);
    gSelectedInContrast = 1;
    EXPECT_EQ(SelectionPaintColours(2), 0x00FF00'0000FF00u);
    gOptions.gDisplayOptions() |= 0x04;  // pads contrasted by colour (0xFF80FF), then by intensity
    EXPECT_EQ(SelectionPaintColours(2), 0x00FF00'007F007Fu);
}

TEST_F(LayerPainterTest, ALayerColourIndexOutsideThePaletteGivesTheBackground) {
    gLayerTable[4].colour = 200;  // a damaged file's index, read as -56
    EXPECT_EQ(LayerColor(4), gOptions.gColorPalette()[0]);
    EXPECT_EQ(LayerColor(0), gOptions.gColorPalette()[0]);
    EXPECT_EQ(LayerColor(100), gOptions.gColorPalette()[0]);
}

// ---- Order, XOR, negative and scratch layers
// -----------------------------------------------------------

TEST_F(LayerPainterTest, OverlappingLayersOrTheirColoursAndXorMixesThem) {
    LoadLayer(1, Layer(SquarePadAt(0, 0)), 14);   // 0x00FFFF
    LoadLayer(2, Layer(SquarePadAt(10, 0)), 12);  // 0x0000FF, overlapping the right half of layer 1
    EXPECT_EQ(Paint(), 0x00FFFF'0000FFFFu);
    EXPECT_EQ(AtWorld(-5, 0), 0x00FFFFu);
    EXPECT_EQ(AtWorld(5, 0), 0x00FFFFu);  // OR
    EXPECT_EQ(AtWorld(15, 0), 0x0000FFu);
    gXorLayerColors = 1;
    Paint();
    EXPECT_EQ(AtWorld(-5, 0), 0x00FFFFu);
    EXPECT_EQ(AtWorld(5, 0), 0x00FF00u);  // XOR
    EXPECT_EQ(AtWorld(15, 0), 0x0000FFu);
    EXPECT_EQ(AtWorld(30, 20), 0u);
}

TEST_F(LayerPainterTest, ANegativeLayerInvertsThePictureInItsColour) {
    LoadLayer(1, "%FSLAX24Y24*%\n%MOIN*%\n%IPNEG*%\n%ADD10C,0.200*%\nD10*\nX0Y0D03*\nM02*\n",
              10);  // 0x00FF00
    ASSERT_TRUE(IsVisibleNegativeLayer(1));
    Paint();
    EXPECT_EQ(AtWorld(0, 0), 0u);           // the pad is a hole in the film
    EXPECT_EQ(AtWorld(30, 20), 0x00FF00u);  // everything else is the layer
    // A positive layer painted after the negative finish keeps its colour.
    LoadLayer(2, Layer(SquarePadAt(0, 0)), 9);  // 0xFF0000
    Paint();
    EXPECT_EQ(AtWorld(0, 0), 0xFF0000u);
    EXPECT_EQ(AtWorld(30, 20), 0x00FF00u);
    // With the unselected bank hidden nothing is inverted.
    gVisibilityMask = static_cast<uint8_t>(gVisibilityMask & ~kShowUnselected);
    EXPECT_EQ(Paint(), 0u);
    EXPECT_EQ(InkCount(), 0);
}

TEST_F(LayerPainterTest, AClearPolarityRingCutsOnlyTheLayersBeforeIt) {
    // A dark square, a clear ring over it (the reader puts %LPC% on layer 2),
    // and a later layer that paints over the ring's area.
    LoadLayer(1,
              "%FSLAX24Y24*%\n%MOIN*%\n%ADD10R,0.400X0.400*%\n%ADD11C,0.300X0.100*%\n"
              "D10*\nX0Y0D03*\n%LPC*%\nD11*\nX0Y0D03*\nM02*\n",
              10);
    ASSERT_TRUE(IsLayerScratch(2));
    ASSERT_EQ(gLayerTable[2].colour, gLayerTable[1].colour);
    LoadLayer(3, Layer(SquarePadAt(12, 0), "%ADD10R,0.060X0.060*%\n"), 10);
    Paint();
    EXPECT_EQ(AtWorld(0, 0), 0x00FF00u);  // the ring's hole keeps the square
    EXPECT_EQ(AtWorld(-12, 0), 0u);       // the ring clears the square
    EXPECT_EQ(AtWorld(0, 12), 0u);
    EXPECT_EQ(AtWorld(12, 0), 0x00FF00u);    // layer 3 paints over the ring
    EXPECT_EQ(AtWorld(-18, 18), 0x00FF00u);  // the square's corner is outside the ring
}

TEST_F(LayerPainterTest, TheSelectionIsPaintedLastInWhite) {
    LoadLayer(1, Layer(SquarePadAt(0, 0)), 9);
    LoadLayer(2, Layer(SquarePadAt(20, 0)), 12);
    ASSERT_GT(MoveBankElementsNoUndo(kSelectedBank, kUnselectedBank), 0u);  // select everything
    LoadLayer(3, Layer(SquarePadAt(10, 15)), 10);
    const std::uint64_t used = Paint();
    EXPECT_EQ(used, 0xFFFFFF'00FFFFFFu);
    EXPECT_EQ(AtWorld(-5, 0), 0xFFFFFFu);
    EXPECT_EQ(AtWorld(5, 5), 0xFFFFFFu);  // white over layer 3
    EXPECT_EQ(AtWorld(5, 20), 0x00FF00u);
    gVisibilityMask = static_cast<uint8_t>(gVisibilityMask & ~kShowSelected);
    Paint();
    EXPECT_EQ(AtWorld(-5, 0), 0u);
    EXPECT_EQ(AtWorld(5, 5), 0x00FF00u);
}

TEST_F(LayerPainterTest, HiddenLayersAndKindsAreNotPainted) {
    LoadLayer(1, Layer(SquarePadAt(0, 0) + "X-2000Y2000D02*\nX2000Y2000D01*\n"), 10);
    Paint();
    EXPECT_EQ(AtWorld(0, 0), 0x00FF00u);
    EXPECT_EQ(AtWorld(0, 20), 0x00FF00u);
    gVisibilityMask = static_cast<uint8_t>(gVisibilityMask & ~kShowPads);
    Paint();
    EXPECT_EQ(AtWorld(0, 0), 0u);
    EXPECT_EQ(AtWorld(0, 20), 0x00FF00u);
    SetLayerFlags(1, false, kLayerVisible);
    EXPECT_EQ(Paint(), 0u);
    EXPECT_EQ(InkCount(), 0);
}

// ---- Aborted runs
// ------------------------------------------------------------------------------------------

TEST_F(LayerPainterTest, AUserAbortStopsAtTheNextBlockAndLeavesNothingBehind) {
    LoadLayer(1, Layer(SquarePadAt(0, 0)), 10);
    shell->AbortAfterPolls(0);
    EXPECT_EQ(Paint(), 0x00FF00'0000FF00u);  // colours gathered before the abort
    shell->NeverAbort();
    EXPECT_EQ(InkCount(), 0);
    EXPECT_EQ(gDrawingSuspend, 0);
    EXPECT_EQ(gPaintingSelection, 0);
    EXPECT_EQ(gClearPolarity, 0);
    EXPECT_EQ(gPaintColours[0], 0u);
    // The next paint works.
    Paint();
    EXPECT_EQ(AtWorld(0, 0), 0x00FF00u);
}

TEST_F(LayerPainterTest, OutOfMemoryInsidePaintingIsReportedAndUnlocks) {
    // A complex pad: its primitive list is copied when its block starts.
    LoadLayer(1, Layer(SquarePadAt(0, 0), "%AMTWO*1,1,0.1,0,0*1,1,0.1,0.1,0*%\n%ADD10TWO*%\n"), 10);
    FailNextAllocation();
    Paint();
    DisarmAllocationFailure();
    EXPECT_TRUE(AllocationFailed());
    EXPECT_EQ(gDrawingSuspend, 0);
    EXPECT_EQ(gLastError, kOutOfMemoryError);
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().back(), "Error 43: Insufficient memory");
}

// ---- Staged data
// ---------------------------------------------------------------------------------------------

class StagedDataTest : public LayerPainterTest {
  protected:
    void SetUp() override {
        LayerPainterTest::SetUp();
        LoadLayer(1, Layer(SquarePadAt(-20, 0)), 10);
        Paint();
        // The view's context stays available for direct drawing.
        ViewContextHook.Set([this] { return dc.get(); });
    }
    void TearDown() override {
        ViewContextHook.Reset();
        LayerPainterTest::TearDown();
    }
    // A pad staged in the bank on the layer.
    void Stage(int bank, int layer, int x) {
        SetCurrentLayer(layer);
        gInsertionBank = static_cast<int8_t>(bank);
        ASSERT_NE(SelectInsertionBlock(layer, kPadKind, static_cast<uint32_t>(DCodeSlotIndex(10))),
                  0u);
        ASSERT_TRUE(AddPadNode(Point{x * 10000, 0}));
        RescanAllHighestLayers();
        gInsertionBank = 0;
    }
};

TEST_F(StagedDataTest, NothingStagedLeavesThePictureAlone) {
    const std::vector<platform::Colour> before = surface->Pixels();
    EXPECT_TRUE(display::PaintStagedData(true));
    EXPECT_EQ(surface->Pixels(), before);
    EXPECT_EQ(gRedrawPending, 0);
}

TEST_F(StagedDataTest, NewElementsArePaintedOverThePictureInTheirComingColours) {
    Stage(kStagingBank, 1, 20);
    EXPECT_TRUE(display::PaintStagedData(false));  // bank 2 becomes unselected: layer colours
    EXPECT_EQ(gRedrawPending, 0);
    EXPECT_EQ(AtWorld(20, 0), 0x00FF00u);
    EXPECT_EQ(AtWorld(-20, 0), 0x00FF00u);
    EXPECT_EQ(gDrawingSuspend, 0);
    DiscardStagingBanks();
    Stage(kStagingBank, 1, 0);
    EXPECT_TRUE(display::PaintStagedData(true));  // bank 2 becomes selected: white always can
    EXPECT_EQ(gRedrawPending, 0);
    EXPECT_EQ(AtWorld(0, 0), 0xFFFFFFu);
}

TEST_F(StagedDataTest, PicturesThatCannotBePatchedAskForAFullRedraw) {
    // Bound for the unselected bank with selectNew: only when the selection's
    // white is part of the layer colours.
    Stage(kSelectedStagingBank, 1, 20);
    EXPECT_TRUE(display::PaintStagedData(true));
    EXPECT_EQ(gRedrawPending, 1);
    EXPECT_EQ(AtWorld(20, 0), 0u);
    gRedrawPending = 0;
    gOptions.gColorPalette()[15] = 0xFFFFFF;
    ASSERT_TRUE(SetLayerColour(1, 15));
    EXPECT_TRUE(display::PaintStagedData(true));
    EXPECT_EQ(gRedrawPending, 0);
    EXPECT_EQ(AtWorld(20, 0), 0xFFFFFFu);
    DiscardStagingBanks();
    // Negative and scratch layers, XOR colours, a scratch layer above.
    const auto redraws = [&](auto setUp, auto undo) {
        Stage(kStagingBank, 2, 10);
        setUp();
        gRedrawPending = 0;
        EXPECT_TRUE(display::PaintStagedData(false));
        const bool asked = gRedrawPending == 1;
        undo();
        DiscardStagingBanks();
        return asked;
    };
    EXPECT_TRUE(redraws([] { SetLayerFlags(2, true, kLayerNegative); },
                        [] { SetLayerFlags(2, false, kLayerNegative); }));
    EXPECT_TRUE(redraws([] { SetLayerFlags(2, true, kLayerScratch); },
                        [] { SetLayerFlags(2, false, kLayerScratch); }));
    EXPECT_TRUE(redraws([] { gXorLayerColors = 1; }, [] { gXorLayerColors = 0; }));
    LoadLayer(3, "%FSLAX24Y24*%\n%MOIN*%\n%LPC*%\n%ADD10C,0.1*%\nD10*\nX1000Y0D03*\nM02*\n", 10);
    EXPECT_TRUE(redraws([] {}, [] {}));
    EXPECT_FALSE(redraws([] { SetLayerFlags(3, false, kLayerVisible); }, [] {}));
    // While the drawing lock is held.
    Stage(kStagingBank, 2, 10);
    gRedrawPending = 0;
    SuspendDrawing(true);
    EXPECT_TRUE(display::PaintStagedData(false));
    EXPECT_EQ(gRedrawPending, 1);
    gRedrawPending = 0;
    SuspendDrawing(false);
}

TEST_F(StagedDataTest, OverlaysAreHiddenWhilePaintingAndShownAgain) {
    std::vector<bool> calls;
    {
        engine::ScopedHook overlays(ShowOverlaysHook, [&](bool show) { calls.push_back(show); });
        ShowCursorOverlays(true);
        Stage(kStagingBank, 1, 20);
        EXPECT_TRUE(display::PaintStagedData(false));
    }
    EXPECT_EQ(calls, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(gOverlaysShown, 1);
}

TEST_F(StagedDataTest, DataBoundForAHiddenBankIsNotPainted) {
    gVisibilityMask = static_cast<uint8_t>(gVisibilityMask & ~kShowSelected);
    Stage(kStagingBank, 1, 20);
    EXPECT_TRUE(display::PaintStagedData(true));
    EXPECT_EQ(AtWorld(20, 0), 0u);
}

TEST_F(StagedDataTest, TheJobModelReachesThePainterThroughItsHook) {
    InstallLayerPainterHooks();
    Stage(kStagingBank, 1, 20);
    EXPECT_TRUE(engine::PaintStagedData(false));
    EXPECT_EQ(AtWorld(20, 0), 0x00FF00u);
    engine::PaintStagedDataHook.Reset();
}

}  // namespace
}  // namespace painttest
