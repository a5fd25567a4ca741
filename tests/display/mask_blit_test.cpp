// Transfer of the layer mask in the layer's colour: raster operations,
// overlapping layers, clear polarity, the negative finish, the paint set-up
// and the stamp.
#include "display/mask_blit.h"

#include <gtest/gtest.h>

#include "display/stamp.h"
#include "display/view_dc.h"
#include "engine/core/abort.h"
#include "tests/display/display_fixture.h"

namespace displaytest {
namespace {

// Drives the path from mask to screen: a shape sets bits in gLayerMask, and FlushLayerMask sends
// the rows in use to gViewDC in gDrawColor, then empties the mask. The tests share this global
// state, so the order of calls decides the result: the colour is set before the shape, and colour
// or polarity changes only after the shapes that belong to the old setting are in the mask. With
// gDirectBlit at 0, erasing and inverting act on the mask itself instead of the surface. The stamp
// tests build a shape once in gStampMask and OR it into gLayerMask at chosen points.
class MaskBlitTest : public DisplayTest {
  protected:
    // One layer: its rectangle into the mask in its colour, then transferred.
    static void PaintLayer(platform::Colour colour, std::int32_t x1, std::int32_t x2,
                           std::int32_t y1, std::int32_t y2) {
        // SetDrawColor first transfers whatever the mask still holds in the old colour, so it has
        // to come before the rectangle. The closing flush leaves an empty mask for the next layer.
        SetDrawColor(colour);
        MaskRect(x1, x2, y1, y2);
        FlushLayerMask();
    }
};

TEST_F(MaskBlitTest, BeginViewPaintSizesTheAreaAndFillsTheBackground) {
    // Entry 0 has to be set before the paint begins, because the background fill, the draw colour
    // and the context's text colour are all taken from it at that point.
    gOptions.gColorPalette()[0] = 0x202020;
    BeginSurfacePaint(64, 16);
    EXPECT_EQ(gViewDC, dc.get());
    EXPECT_EQ(gDirectBlit, 1);
    EXPECT_EQ(gDrawColor, 0x202020u);
    EXPECT_EQ(gClientSize, (Point{64, 16}));
    EXPECT_EQ(surface->Pixel(0, 0), 0x202020u);
    EXPECT_EQ(surface->Pixel(63, 15), 0x202020u);
    EXPECT_EQ(dc->TextColour(), 0x202020u);
    EXPECT_EQ(dc->GetPenMode(), platform::PenMode::Xor);
    EXPECT_EQ(dc->Pen(), kCrossPenColours[0]);
    EXPECT_TRUE(gLayerMask.Fits());
}

TEST_F(MaskBlitTest, ALayerThatSetsNoPixelTransfersNothing) {
    BeginSurfacePaint(64, 16);
    SetDrawColor(0xFF0000);
    // An empty mask is not a failure: the flush reports success with no rows counted, and the
    // colour change that follows has nothing to send either.
    EXPECT_TRUE(FlushLayerMask());
    SetDrawColor(0x00FF00);
    EXPECT_EQ(gBlitRowCount, 0u);
    for (platform::Colour c : surface->Pixels()) ASSERT_EQ(c, 0u);
}

TEST_F(MaskBlitTest, OnlyTheUsedRowsAreTransferredAndTheMaskIsCleared) {
    BeginSurfacePaint(64, 16);
    SetDrawColor(0x0000FF);
    SetPixelInMask(0, 0);  // the first byte of row 0 only
    FlushLayerMask();
    // gBlitRowCount adds up over flushes. Row 0 alone counts 1; the later pixel in row 9 needs
    // rows 0 to 9, which adds 10 and gives the 11 below.
    EXPECT_EQ(gBlitRowCount, 1u);
    EXPECT_EQ(surface->Pixel(0, 0), 0x0000FFu);
    EXPECT_EQ(surface->Pixel(1, 0), 0u);
    EXPECT_EQ(gLayerMask.Trim(), 0u);
    SetPixelInMask(5, 9);
    FlushLayerMask();
    EXPECT_EQ(gBlitRowCount, 11u);
    EXPECT_EQ(surface->Pixel(5, 9), 0x0000FFu);
}

TEST_F(MaskBlitTest, ChangingTheColourTransfersWhatTheMaskHolds) {
    BeginSurfacePaint(64, 16);
    SetDrawColor(0xFF0000);
    MaskRect(0, 3, 0, 0);
    SetDrawColor(0x00FF00);  // the blue rectangle goes out first
    MaskRect(2, 5, 1, 1);
    FlushLayerMask();
    // The first rectangle keeps the colour that was current when it was drawn. If the colour
    // change did not flush, both rectangles would come out in 0x00FF00.
    EXPECT_EQ(surface->Pixel(0, 0), 0xFF0000u);
    EXPECT_EQ(surface->Pixel(2, 1), 0x00FF00u);
    // The context's background colour follows the colour of the latest transfer.
    EXPECT_EQ(dc->BackgroundColour(), 0x00FF00u);
}

TEST_F(MaskBlitTest, XorLayerColoursMixOverlapsAndPaintingTwiceRemovesALayer) {
    BeginSurfacePaint(64, 16);
    gXorLayerColors = 1;
    PaintLayer(0xFF0000, 0, 9, 0, 3);
    PaintLayer(0x00FF00, 5, 14, 0, 3);
    EXPECT_EQ(surface->Pixel(2, 1), 0xFF0000u);
    // In the overlap, columns 5 to 9, 0xFF0000 ^ 0x00FF00 gives 0xFFFF00. Painting the first layer
    // again takes its bits back out, which leaves 0x00FF00 here and 0 where it lay alone.
    EXPECT_EQ(surface->Pixel(7, 1), 0xFFFF00u);
    EXPECT_EQ(surface->Pixel(12, 1), 0x00FF00u);
    PaintLayer(0xFF0000, 0, 9, 0, 3);
    EXPECT_EQ(surface->Pixel(2, 1), 0u);
    EXPECT_EQ(surface->Pixel(7, 1), 0x00FF00u);
}

// gXorLayerColors keeps its default here, so a transfer ORs its colour into the surface. Repeating
// a layer sets bits that are already set, and the whole picture stays equal.
TEST_F(MaskBlitTest, OrLayerColoursMixOverlapsAndPaintingTwiceChangesNothing) {
    BeginSurfacePaint(64, 16);
    PaintLayer(0xFF0000, 0, 9, 0, 3);
    PaintLayer(0x00FF00, 5, 14, 0, 3);
    EXPECT_EQ(surface->Pixel(7, 1), 0xFFFF00u);
    const std::vector<platform::Colour> before = surface->Pixels();
    PaintLayer(0xFF0000, 0, 9, 0, 3);
    EXPECT_EQ(surface->Pixels(), before);
}

TEST_F(MaskBlitTest, RasterOperationFollowsPolaritySelectionAndXorSetting) {
    struct Case {
        std::uint8_t clear, selection, xorColours;
        platform::RasterOp op;
    };
    // Clear polarity decides first, whatever the other two flags say. Without it, a selection
    // being painted forces SourcePaint even when XOR colours are on, so SourceInvert is left for
    // ordinary layers with the XOR setting.
    const Case cases[] = {
        {0, 0, 0, platform::RasterOp::SourcePaint}, {0, 0, 1, platform::RasterOp::SourceInvert},
        {0, 1, 1, platform::RasterOp::SourcePaint}, {1, 1, 1, platform::RasterOp::SourceErase},
        {1, 0, 0, platform::RasterOp::SourceErase},
    };
    for (const Case& c : cases) {
        gClearPolarity = c.clear;
        gPaintingSelection = c.selection;
        gXorLayerColors = c.xorColours;
        EXPECT_EQ(ChooseRasterOp(), c.op) << int(c.clear) << int(c.selection) << int(c.xorColours);
    }
}

TEST_F(MaskBlitTest, ClearPolarityOnScreenRemovesTheColourAlsoFromEarlierLayers) {
    BeginSurfacePaint(64, 16);
    PaintLayer(0x00FFFF, 0, 19, 0, 5);  // yellow: red and green
    PaintLayer(0xFF0000, 10, 29, 0, 5);
    SetDrawColor(0x0000FF);  // a scratch layer of red
    // The colour is chosen before the polarity, since it names the bits to be taken away. The
    // rectangle then waits in the mask until the polarity is switched back, and only that step
    // touches the surface.
    SetClearPolarity(true);
    EXPECT_EQ(gClearPolarity, 1);
    MaskRect(5, 14, 2, 3);
    SetClearPolarity(false);  // transfers with 0x220326
    EXPECT_EQ(gClearPolarity, 0);
    EXPECT_EQ(surface->Pixel(6, 2), 0x00FF00u);   // red taken from yellow
    // Yellow OR blue is 0xFFFFFF here, and 0xFFFFFF & ~0x0000FF leaves 0xFFFF00. The erase works
    // on colour bits, so it cannot tell which layer they came from.
    EXPECT_EQ(surface->Pixel(12, 2), 0xFFFF00u);  // red taken from yellow over blue
    EXPECT_EQ(surface->Pixel(6, 0), 0x00FFFFu);   // outside the scratch elements
    // Column 20 lies past both the yellow layer, which ends at 19, and the scratch rectangle,
    // which ends at 14.
    EXPECT_EQ(surface->Pixel(20, 2), 0xFF0000u);
    // Leaving twice is nothing.
    SetClearPolarity(false);
    EXPECT_EQ(gClearPolarity, 0);
}

TEST_F(MaskBlitTest, ClearPolarityWhileAccumulatingErasesFromTheLayerMask) {
    ASSERT_TRUE(AllocateMasks(64));
    ResizeDrawingArea(63, 7, 0);
    // With direct transfer off there is no surface to erase from, so entering clear polarity sets
    // the filled mask aside in gSavedLayerMask and puts an empty one in its place.
    gDirectBlit = 0;
    MaskRect(0, 31, 0, 3);
    SetClearPolarity(true);
    EXPECT_TRUE(gLayerMask.Fits());
    EXPECT_EQ(gLayerMask.Trim(), 0u);  // a clean mask of the same size
    EXPECT_EQ(gLayerMask.size, gSavedLayerMask.size);
    MaskRect(8, 15, 1, 2);
    // Leaving removes the scratch bits from the saved mask, which becomes the layer mask again.
    // The saved record must then hold no array, or two records would claim one.
    SetClearPolarity(false);
    EXPECT_EQ(gSavedLayerMask.data, nullptr);
    // Only columns 8 to 15 of rows 1 and 2 are erased. The checks at columns 7 and 16 and rows 0
    // and 3 hold all four edges to the exact pixel.
    EXPECT_TRUE(gLayerMask.Pixel(7, 1));
    EXPECT_FALSE(gLayerMask.Pixel(8, 1));
    EXPECT_FALSE(gLayerMask.Pixel(15, 2));
    EXPECT_TRUE(gLayerMask.Pixel(16, 2));
    EXPECT_TRUE(gLayerMask.Pixel(8, 0));
    EXPECT_TRUE(gLayerMask.Pixel(8, 3));
}

TEST_F(MaskBlitTest, NegativeFinishInvertsTheViewOrTheMask) {
    BeginSurfacePaint(64, 16);
    // With both colours 0 the surface stays as it was.
    ApplyNegativeFill(0, 0);
    EXPECT_EQ(surface->Pixel(0, 0), 0u);
    surface->SetPixel(3, 3, 0x0000FF);
    ApplyNegativeFill(0x0000FF, 0x00FF00);  // the pad colours' brush over the whole area
    // The first colour is XORed over the area: 0 ^ 0x0000FF gives 0x0000FF, while the pixel that
    // already had that colour becomes 0.
    EXPECT_EQ(surface->Pixel(0, 0), 0x0000FFu);
    EXPECT_EQ(surface->Pixel(63, 15), 0x0000FFu);
    EXPECT_EQ(surface->Pixel(3, 3), 0u);

    // While accumulating, the bits of the mask are complemented instead, so the colours passed in
    // do not show in the result.
    gDirectBlit = 0;
    SetPixelInMask(1, 1);
    ApplyNegativeFill(0, 0x00FF00);
    EXPECT_FALSE(gLayerMask.Pixel(1, 1));
    EXPECT_TRUE(gLayerMask.Pixel(2, 1));
}

TEST_F(MaskBlitTest, WithoutAContextTransfersOnlyEmptyTheMask) {
    ASSERT_TRUE(AllocateMasks(64));
    ResizeDrawingArea(31, 3, 0);
    gDirectBlit = 1;
    SetPixelInMask(2, 2);
    EXPECT_TRUE(FlushLayerMask());
    EXPECT_EQ(gLayerMask.Trim(), 0u);
    // Rows 0 to 2 are counted as for a real transfer, although gViewDC is null and nothing is
    // drawn.
    EXPECT_EQ(gBlitRowCount, 3u);
}

TEST_F(MaskBlitTest, DirectDrawingTakesTheViewsContextWithoutErasing) {
    platform::Surface view(40, 20, 0x000000);
    view.SetPixel(1, 1, 0x123456);
    platform::DrawingContext viewDc(view);
    ASSERT_TRUE(AllocateMasks(64));
    GridDot(2, 2);  // no view: nothing happens
    EXPECT_EQ(gViewDC, nullptr);
    // From here on the view's context can be obtained. The first drawing call that finds gViewDC
    // null fetches it and takes the client size from its surface.
    engine::ScopedHook hook(ViewContextHook, [&] { return &viewDc; });
    GridDot(3, 4);
    EXPECT_EQ(gViewDC, &viewDc);
    EXPECT_EQ(view.Pixel(1, 1), 0x123456u);  // not erased
    EXPECT_EQ(view.Pixel(3, 4), kGridDotColour);
    EXPECT_EQ(gClientSize, (Point{40, 20}));

    // Cross lines and thin lines use the XOR pen: drawing twice erases.
    CrossLines(10, 5, Segment{8, 3, 12, 7});
    // The segment gives the reach of the arms: columns 8 to 12 on row 5 and rows 3 to 7 on column
    // 10. Both ends of the horizontal arm are drawn.
    EXPECT_EQ(view.Pixel(8, 5), kCrossPenColours[0]);
    EXPECT_EQ(view.Pixel(12, 5), kCrossPenColours[0]);
    EXPECT_EQ(view.Pixel(10, 3), kCrossPenColours[0]);
    EXPECT_EQ(view.Pixel(10, 5), 0u);  // the centre is crossed twice
    CrossLines(10, 5, Segment{8, 3, 12, 7});
    EXPECT_EQ(view.Pixel(8, 5), 0u);
    gLinePixels = Segment{-10, 15, 10, 15};
    DrawClippedCurrentLine();
    // Clipping writes the shortened line back to gLinePixels, so later users of it see the start
    // at column 0.
    EXPECT_EQ(gLinePixels, (Segment{0, 15, 10, 15}));
    EXPECT_EQ(view.Pixel(0, 15), kCrossPenColours[0]);
    EXPECT_EQ(view.Pixel(9, 15), kCrossPenColours[0]);
    // Unlike the cross arms, the current line leaves out its end point: columns 0 to 9 are drawn.
    EXPECT_EQ(view.Pixel(10, 15), 0u);
    // The direct span writer of the overlays.
    UseDirectSpans();
    // The arguments are row, first column and last column, with the last one included.
    gSpanSink(18, 2, 4);
    EXPECT_EQ(view.Pixel(4, 18), kCrossPenColours[0]);
    EXPECT_EQ(view.Pixel(5, 18), 0u);
    // gViewDC points at a local context, so it has to be let go before that context ends with the
    // test.
    ReleaseViewDC();
    EXPECT_EQ(gViewDC, nullptr);
}

TEST_F(MaskBlitTest, OutOfMemoryInPaintingReportsAndLeavesThroughThePaintingGuard) {
    // The failing call does not return to the lambda. It shows its message, then jumps to the
    // guard named by the template argument, and RunGuarded hands back the code.
    const int code = RunGuarded<gPaintAbortJump>([] { display::FailPaintingOutOfMemory(); });
    EXPECT_EQ(code, 43);
    EXPECT_EQ(shell.LastErrorBox(), "Error 43: Insufficient memory");
}

// ---- Stamp ---------------------------------------------------------------------------------

class StampTest : public DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        ASSERT_TRUE(AllocateMasks(64));
        ResizeDrawingArea(63, 15, 0);
    }
    // A stamp of (2x + 1) x (2y + 1) set pixels around its origin.
    static void FullStamp(std::int32_t x, std::int32_t y) {
        // PrepareStamp takes the reach on each side of the origin, so rows run from 0 to 2y and
        // columns from 0 to 2x. FinishStamp must follow the spans, because StampAt draws nothing
        // from an unfinished stamp.
        ASSERT_TRUE(PrepareStamp(x, y));
        for (std::int32_t r = 0; r <= 2 * y; ++r) StampSpanWriter(true)(r, 0, 2 * x);
        FinishStamp();
    }
    // Counts the slack bits at the end of each row too, 96 columns for an area 63 wide, so a stray
    // write outside the visible area spoils the count.
    static int CountMask() {
        int n = 0;
        for (std::int32_t y = 0; y < static_cast<std::int32_t>(gLayerMask.height); ++y) {
            for (std::int32_t x = 0; x < static_cast<std::int32_t>(gLayerMask.bytesPerRow * 8);
                 ++x) {
                n += gLayerMask.Pixel(x, y) ? 1 : 0;
            }
        }
        return n;
    }
};

TEST_F(StampTest, PrepareStampSizesTheStampOrTheClientArea) {
    EXPECT_TRUE(PrepareStamp(4, 3));
    EXPECT_EQ(gStampOrigin, (Point{4, 3}));
    EXPECT_EQ(gStampMask.width, 32u);
    EXPECT_EQ(gStampMask.height, 7u);
    // False means the stamp does not fit, yet the mask is still sized to the client area and
    // usable: last column 63 gives width 64, last row 15 gives 16 rows.
    EXPECT_FALSE(PrepareStamp(40, 3));  // 80 reaches the client width 63
    EXPECT_EQ(gStampMask.width, 64u);
    EXPECT_EQ(gStampMask.height, 16u);
    EXPECT_TRUE(gStampMask.Fits());
}

TEST_F(StampTest, StampAtOrsTheStampBitAligned) {
    FullStamp(2, 1);  // 5 x 3 pixels
    // The left edge falls on column 13 - 2 = 11, which is bit 3 of byte 1, so the stamp's bits
    // have to be shifted on their way into the mask.
    StampAt(Point{13, 7});
    EXPECT_EQ(CountMask(), 15);
    for (std::int32_t y = 6; y <= 8; ++y) {
        for (std::int32_t x = 11; x <= 15; ++x)
            EXPECT_TRUE(gLayerMask.Pixel(x, y)) << x << "," << y;
    }
    StampAt(Point{2, 1});  // byte-aligned: destination column 0
    EXPECT_EQ(CountMask(), 30);
    EXPECT_TRUE(gLayerMask.Pixel(0, 0));
    EXPECT_TRUE(gLayerMask.Pixel(4, 2));
    EXPECT_FALSE(gLayerMask.Pixel(5, 2));
}

TEST_F(StampTest, StampNearTheTopLeftCornerIsClippedNotWrapped) {
    FullStamp(3, 3);  // 7 x 7 pixels
    // The stamp would cover columns -2 to 4 and rows -3 to 3. Without clipping, a negative column
    // would reach into the end of the row above.
    StampAt(Point{1, 0});
    // Columns 0..4 of rows 0..3 (the stamp's rows 3..6, columns 2..6).
    EXPECT_EQ(CountMask(), 5 * 4);
    EXPECT_TRUE(gLayerMask.Pixel(0, 0));
    EXPECT_TRUE(gLayerMask.Pixel(4, 3));
    EXPECT_FALSE(gLayerMask.Pixel(5, 0));
    EXPECT_FALSE(gLayerMask.Pixel(0, 4));
    // Nothing landed at the far end of any row.
    for (std::int32_t y = 0; y < 16; ++y) EXPECT_FALSE(gLayerMask.Pixel(63, y));
}

TEST_F(StampTest, StampNearTheBottomRightCornerStopsAtTheDrawingArea) {
    FullStamp(3, 3);
    // Unclipped, the stamp would reach column 65 and row 17. Columns 64 and 65 still lie within
    // the row's slack, so the cut must come from the area's width and not from the row's length.
    StampAt(Point{62, 14});
    // Columns 59..63 (the area's last column is 63), rows 11..15.
    EXPECT_EQ(CountMask(), 5 * 5);
    EXPECT_TRUE(gLayerMask.Pixel(63, 15));
    EXPECT_FALSE(gLayerMask.Pixel(64, 15));
    EXPECT_FALSE(gLayerMask.Pixel(0, 0));
}

TEST_F(StampTest, NoStampWithoutFinishing) {
    ASSERT_TRUE(PrepareStamp(2, 2));
    StampSpanWriter(true)(0, 0, 4);
    StampAt(Point{10, 10});
    EXPECT_EQ(CountMask(), 0);
    BlitStampAtOrigin();  // finished now, at offset 0
    // One row of columns 0 to 4 was written. It lands at the mask's corner because the stamp's
    // origin (2, 2) is not subtracted here.
    EXPECT_EQ(CountMask(), 5);
    EXPECT_TRUE(gLayerMask.Pixel(0, 0));
    ReleaseStampObjects();
    EXPECT_FALSE(IsStampReady());
}

}  // namespace
}  // namespace displaytest
