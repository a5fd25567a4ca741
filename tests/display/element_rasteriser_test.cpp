// The element rasteriser on a surface: pad widths of the pixel rules, holes,
// complex pads with and without the stamp, traces with round, rectangular
// and thin pens, arcs, polygons, step-and-repeat copies, outline drawing,
// and the state after a primitive aborts the run.
#include "display/element_rasteriser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/mask_blit.h"
#include "engine/apertures/custom_aperture.h"
#include "engine/apertures/primitives.h"
#include "tests/display/paint_fixture.h"

namespace painttest {
namespace {

constexpr platform::Colour kGreen = 0x00FF00;

// Gerber text in inch, 2.4 coordinates: at 100 pixels per inch one
// coordinate unit of 0.01 inch is one pixel.
std::string Gerber(const std::string& definitions, const std::string& body) {
    return "%FSLAX24Y24*%\n%MOIN*%\n" + definitions + body + "M02*\n";
}

std::string Xy(int x, int y) {
    return "X" + std::to_string(x * 100) + "Y" + std::to_string(y * 100);
}

class RasteriserTest : public PaintTest {
  protected:
    void SetUp() override {
        PaintTest::SetUp();
        SetUpPicture(100, 60, 100.0);
    }

    // Pixel of world point (x, y) in hundredths of an inch.
    bool Ink(int x, int y) const { return At(50 + x, 30 - y) != 0; }
    platform::Colour At(int px, int py) const { return PaintTest::At(px, py); }
    // Inked pixels on the picture row of world y, and their first and last column (world).
    struct Run {
        int count = 0;
        int first = 0;
        int last = 0;
    };
    Run RowRun(int y) const {
        Run r;
        for (int px = 0; px < surface->Width(); ++px) {
            if (At(px, 30 - y) == 0) continue;
            if (r.count == 0) r.first = px - 50;
            r.last = px - 50;
            ++r.count;
        }
        return r;
    }
    Run ColumnRun(int x) const {
        Run r;
        for (int py = 0; py < surface->Height(); ++py) {
            if (At(50 + x, py) == 0) continue;
            if (r.count == 0) r.first = 30 - py;
            r.last = 30 - py;
            ++r.count;
        }
        return r;
    }

    // A trace or pad inserted straight into layer 1 with the D code's aperture.
    static void InsertTrace(int dcode, int x1, int y1, int x2, int y2) {
        ASSERT_NE(SelectInsertionBlock(1, kTraceKind, static_cast<uint32_t>(DCodeSlotIndex(dcode))),
                  0u);
        ASSERT_TRUE(AddTraceNode(Segment{x1 * 10000, y1 * 10000, x2 * 10000, y2 * 10000}));
        RescanAllHighestLayers();
    }
    static void InsertPad(int dcode, int x, int y) {
        ASSERT_NE(SelectInsertionBlock(1, kPadKind, static_cast<uint32_t>(DCodeSlotIndex(dcode))),
                  0u);
        ASSERT_TRUE(AddPadNode(Point{x * 10000, y * 10000}));
        RescanAllHighestLayers();
    }
    // D code `dcode` as a custom aperture of the primitives (world units).
    static void DefineCustom(int dcode, const std::vector<PrimitiveRecord>& primitives) {
        PrimitiveListBuffer list;
        for (const PrimitiveRecord& p : primitives) list.Append(p);
        std::vector<uint8_t> block(kCustomHeaderSize + list.View().Length());
        CustomAperture custom(block.data());
        custom.InitHeader(kCreatorScreen, 0, "test");
        std::copy(list.View().Header(), list.View().Header() + list.View().TotalSize(),
                  block.data() + kCustomListOffset);
        ApertureShape shape;
        ASSERT_TRUE(SetCustomShape(&shape, custom));
        ASSERT_TRUE(DefineDCodeShape(dcode, shape));
        shape.SetType(kUndefinedShape);
    }
    void Show(int layer = 1) {
        SetLayerFlags(layer, true, kLayerVisible);
        ASSERT_TRUE(SetLayerColour(layer, 10));
    }
};

// ---- Pads
// ----------------------------------------------------------------------------------------------

TEST_F(RasteriserTest, APadBelowOnePixelSetsOnePixelOnlyInsideTheArea) {
    ASSERT_TRUE(
        Load(Gerber("%ADD10C,0.004*%\n", "D10*\n" + Xy(0, 0) + "D03*\n" + Xy(80, 0) + "D03*\n")));
    Paint();
    EXPECT_EQ(InkCount(), 1);
    EXPECT_TRUE(Ink(0, 0));
}

TEST_F(RasteriserTest, PadWidthsFollowTheInclusivePixelRules) {
    // A 3-pixel square covers x - 1 .. x + 2; a 3-pixel round pad covers 3
    // columns on its centre row.
    ASSERT_TRUE(Load(Gerber("%ADD10R,0.03X0.03*%\n%ADD11C,0.03*%\n",
                            "D10*\n" + Xy(-20, 0) + "D03*\nD11*\n" + Xy(20, 0) + "D03*\n")));
    Paint();
    const Run square = RowRun(0);
    EXPECT_EQ(square.first, -21);
    EXPECT_TRUE(Ink(-18, 0));
    EXPECT_FALSE(Ink(-17, 0));
    EXPECT_FALSE(Ink(-22, 0));
    EXPECT_EQ(ColumnRun(-20).count, 4);  // rows y - 1 .. y + 2 of the picture
    EXPECT_TRUE(Ink(19, 0));
    EXPECT_TRUE(Ink(21, 0));
    EXPECT_FALSE(Ink(18, 0));
    EXPECT_FALSE(Ink(22, 0));
    EXPECT_EQ(ColumnRun(20).count, 3);
}

TEST_F(RasteriserTest, RoundPadsWithHoles) {
    ASSERT_TRUE(Load(Gerber("%ADD10C,0.30X0.10*%\n%ADD11C,0.20X0.20*%\n",
                            "D10*\n" + Xy(-20, 0) + "D03*\nD11*\n" + Xy(25, 0) + "D03*\n")));
    Paint();
    EXPECT_FALSE(Ink(-20, 0));  // the hole
    EXPECT_FALSE(Ink(-16, 0));
    EXPECT_TRUE(Ink(-12, 0));  // the ring
    EXPECT_TRUE(Ink(-34, 0));
    EXPECT_FALSE(Ink(-36, 0));
    // A hole as large as the pad leaves its one-pixel outline.
    EXPECT_FALSE(Ink(25, 0));
    EXPECT_TRUE(Ink(35, 0));
    EXPECT_TRUE(Ink(15, 0));
    EXPECT_EQ(ColumnRun(25).count, 2);
}

TEST_F(RasteriserTest, ASquarePadWithARoundHole) {
    ASSERT_TRUE(Load(Gerber("%ADD10R,0.30X0.30X0.10*%\n", "D10*\n" + Xy(0, 0) + "D03*\n")));
    Paint();
    EXPECT_FALSE(Ink(0, 0));
    EXPECT_FALSE(Ink(0, 4));
    EXPECT_FALSE(Ink(0, -4));
    EXPECT_TRUE(Ink(0, 8));
    EXPECT_TRUE(Ink(14, 14));
    EXPECT_TRUE(Ink(-14, -14));
}

TEST_F(RasteriserTest, AHoleThatCoversTheWholeViewDrawsNothing) {
    ASSERT_TRUE(Load(Gerber("%ADD10C,6.0X5.0*%\n", "D10*\n" + Xy(0, 0) + "D03*\n")));
    Paint();
    EXPECT_EQ(InkCount(), 0);
}

TEST_F(RasteriserTest, ObroundsAreTwoHalfEllipsesAndARectangle) {
    ASSERT_TRUE(Load(Gerber("%ADD10O,0.40X0.20*%\n%ADD11O,0.10X0.30*%\n",
                            "D10*\n" + Xy(-15, 0) + "D03*\nD11*\n" + Xy(30, 0) + "D03*\n")));
    Paint();
    EXPECT_TRUE(Ink(-34, 0));
    EXPECT_FALSE(Ink(-36, 0));
    EXPECT_TRUE(Ink(-15, 9));
    EXPECT_FALSE(Ink(-34, 9));  // the rounded end
    EXPECT_TRUE(Ink(30, 14));
    EXPECT_FALSE(Ink(34, 14));
}

// ---- Complex pads
// ------------------------------------------------------------------------------------------

TEST_F(RasteriserTest, MixedPolarityPadsEraseOnlyInsideThemselves) {
    // A donut macro flashed over a square pad of the same layer, once small
    // enough for the stamp and once larger than the view (drawn directly).
    const std::string macros =
        "%AMDONUT*1,1,$1,0,0*1,0,$2,0,0*%\n%ADD10R,0.20X0.20*%\n%ADD11DONUT,0.40X0.20*%\n%"
        "ADD12DONUT,3.0X0.40*%\n";
    ASSERT_TRUE(
        Load(Gerber(macros, "D10*\n" + Xy(-25, 0) + "D03*\nD11*\n" + Xy(-25, 0) + "D03*\n")));
    Paint();
    EXPECT_TRUE(Ink(-25, 0));   // the square under the donut's hole stays
    EXPECT_TRUE(Ink(-25, 15));  // the donut
    EXPECT_FALSE(Ink(-25, 21));
    ClearAllData(false);
    ASSERT_TRUE(Load(Gerber(macros, "D10*\n" + Xy(0, 0) + "D03*\nD12*\n" + Xy(0, 0) + "D03*\n")));
    Paint();
    EXPECT_TRUE(Ink(0, 0));
    EXPECT_FALSE(Ink(0, 15));  // the hole of the large donut, outside the square
    EXPECT_TRUE(Ink(0, 25));
    EXPECT_TRUE(Ink(45, 25));
}

TEST_F(RasteriserTest, AFlatEndedLinePrimitiveDoesNotExtendBeyondItsEnds) {
    // Two primitives, so that the macro stays a custom aperture.
    ASSERT_TRUE(Load(Gerber("%AMLINE*20,1,0.10,-0.20,0,0.20,0,0*1,1,0.02,0,0.25*%\n%ADD10LINE*%\n",
                            "D10*\n" + Xy(0, 0) + "D03*\n")));
    Paint();
    EXPECT_TRUE(Ink(-20, 0));
    EXPECT_TRUE(Ink(20, 0));
    EXPECT_FALSE(Ink(-21, 0));
    EXPECT_FALSE(Ink(21, 0));
    EXPECT_EQ(ColumnRun(0).count, 11 + 1 + 2);  // the line's rows, the dot above it
}

TEST_F(RasteriserTest, ANonConvexPolygonPrimitiveIsFilledAndTheRunEnds) {
    // An L as a "convex" polygon primitive: it must neither hang nor fill its notch.
    DefineCustom(20, {MakePolygon(kPaintPolarity, {{-200000, -200000},
                                                   {200000, -200000},
                                                   {200000, -100000},
                                                   {-100000, -100000},
                                                   {-100000, 200000},
                                                   {-200000, 200000}})});
    InsertPad(20, 0, 0);
    Show();
    Paint();
    EXPECT_TRUE(Ink(-15, 15));
    EXPECT_TRUE(Ink(15, -15));
    EXPECT_FALSE(Ink(5, 5));
    EXPECT_FALSE(Ink(15, 15));
}

TEST_F(RasteriserTest, AnUnknownPrimitiveEndsTheRunAndRestoresTheStampState) {
    DefineCustom(20, {MakeCircle(kPaintPolarity, 100000, {0, 0}),
                      MakeCircle(kPaintPolarity, 50000, {50000, 0})});
    ApertureShape* shape = ApertureShapeOf(DCodeSlotIndex(20));
    CustomOf(*shape).List().Primitives()[16 + 1] = 42;  // the second primitive's type
    InsertPad(20, 0, 0);
    Show();
    const Point area = gClientSize;
    Paint();
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().back(), "Unknown custom aperture primitive");
    EXPECT_EQ(gClientSize, area);
    EXPECT_EQ(gStampMode, 0);
    EXPECT_EQ(gDrawingSuspend, 0);
    EXPECT_TRUE(gPadPrimitives.empty());
}

// ---- Traces and arcs
// ---------------------------------------------------------------------------------------

TEST_F(RasteriserTest, ZeroLengthTracesAreARoundDotOrOnePenRectangle) {
    ASSERT_TRUE(Load(Gerber("%ADD10C,0.10*%\n%ADD11R,0.10X0.06*%\n", "")));
    InsertTrace(10, -20, 0, -20, 0);
    InsertTrace(11, 20, 0, 20, 0);
    Show();
    Paint();
    EXPECT_EQ(RowRun(0).count, 11 + 11);
    EXPECT_EQ(ColumnRun(-20).count, 11);
    EXPECT_FALSE(Ink(-25, 5));  // round
    EXPECT_TRUE(
        Ink(15, -3));  // the pen rectangle's corner: (x - hw, y - hh) .. (x - hw + w, y - hh + h)
    EXPECT_TRUE(Ink(25, 3));
    EXPECT_EQ(ColumnRun(20).count, 7);
}

TEST_F(RasteriserTest, AFortyFiveDegreeTraceUsesTheRoundedHalfRootTwoOffsets) {
    ASSERT_TRUE(Load(Gerber("%ADD10C,0.10*%\n", "")));
    InsertTrace(10, -20, -20, 20, 20);
    Show();
    Paint();
    // Offsets rint(10 x 0.7071) = 7: the body runs from 4 pixels on one side
    // of the centre line to 3 on the other (halves by shifting), so the
    // middle row holds the columns -8 .. 6.
    EXPECT_EQ(RowRun(0).count, 15);
    EXPECT_EQ(RowRun(0).first, -8);
    EXPECT_EQ(RowRun(0).last, 6);
}

TEST_F(RasteriserTest, ThinTracesAreRunSliceLines) {
    ASSERT_TRUE(Load(Gerber("%ADD10C,0.001*%\n", "")));
    InsertTrace(10, -8, 0, 0, 2);
    Show();
    Paint();
    // |dx| = 8, |dy| = 2: runs of 2, 4 and 3 pixels.
    EXPECT_EQ(RowRun(0).count, 2);
    EXPECT_EQ(RowRun(1).count, 4);
    EXPECT_EQ(RowRun(2).count, 3);
}

TEST_F(RasteriserTest, ArcsOfARectangularApertureUseARoundPenOfItsWidth) {
    ASSERT_TRUE(Load(Gerber("%ADD10R,0.10X0.02*%\n", "G75*\nD10*\n" + Xy(-20, 0) + "D02*\nG02*\n" +
                                                         Xy(20, 0) + "I2000J0D01*\n")));
    Paint();
    // A half circle of radius 20 above the centre: 11 pixels thick at its top and at its ends.
    EXPECT_EQ(ColumnRun(0).count, 11);
    EXPECT_TRUE(Ink(0, 20));
    EXPECT_TRUE(Ink(-20, -5));  // round caps
    EXPECT_EQ(RowRun(0).count, 22);
}

// ---- Polygons, step-and-repeat and outlines
// --------------------------------------------------------------------

TEST_F(RasteriserTest, PolygonsAreFilledWithTheirBottomRowAndAThinOneIsALine) {
    ASSERT_TRUE(Load(Gerber("%ADD10C,0.01*%\n",
                            "G36*\n" + Xy(-30, -10) + "D02*\n" + Xy(-10, -10) + "D01*\n" +
                                Xy(-10, 10) + "D01*\n" + Xy(-30, 10) + "D01*\n" + Xy(-30, -10) +
                                "D01*\nG37*\n" + "G36*\n" + Xy(10, 5) + "D02*\n" + Xy(30, 5) +
                                "D01*\n" + "X3000Y0520D01*\n" + Xy(10, 5) + "D01*\nG37*\n")));
    Paint();
    EXPECT_EQ(ColumnRun(-20).count, 21);
    EXPECT_EQ(ColumnRun(-20).first, 10);
    EXPECT_EQ(RowRun(5).count, 21 + 21);
    EXPECT_EQ(ColumnRun(20).count, 1);
}

TEST_F(RasteriserTest, StepAndRepeatCopiesAreAllPainted) {
    ASSERT_TRUE(Load(Gerber("%ADD10R,0.04X0.04*%\n",
                            "%SRX3Y2I0.20J0.30*%\nD10*\n" + Xy(-30, -10) + "D03*\n%SR*%\n")));
    Paint();
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 2; ++j) EXPECT_TRUE(Ink(-30 + 20 * i, -10 + 30 * j)) << i << "," << j;
    }
    EXPECT_FALSE(Ink(-20, -10));
    EXPECT_EQ(InkCount(), 6 * 5 * 5);
}

TEST_F(RasteriserTest, OutlinesOnlyDrawsTheEdges) {
    ASSERT_TRUE(Load(Gerber("%ADD10C,0.20*%\n%ADD11C,0.02*%\n",
                            "D10*\n" + Xy(-25, 0) + "D03*\nD11*\nG36*\n" + Xy(10, -10) + "D02*\n" +
                                Xy(30, -10) + "D01*\n" + Xy(30, 10) + "D01*\n" + Xy(10, 10) +
                                "D01*\n" + Xy(10, -10) + "D01*\nG37*\n")));
    gOptions.gDisplayOptions() |= 0x10;  // outlines only; pads follow (gOptionBits bit 4 is set)
    Paint();
    EXPECT_FALSE(Ink(-25, 0));
    EXPECT_TRUE(Ink(-15, 0));
    EXPECT_TRUE(Ink(-35, 0));
    EXPECT_FALSE(Ink(20, 0));
    EXPECT_TRUE(Ink(10, 0));
    EXPECT_TRUE(Ink(20, 10));
    gOptions.gToolOptions() &= static_cast<uint8_t>(~0x10);  // pads always filled
    Paint();
    EXPECT_TRUE(Ink(-25, 0));
    EXPECT_FALSE(Ink(20, 0));
}

}  // namespace
}  // namespace painttest
