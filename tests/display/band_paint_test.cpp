// Painting the picture in bands of rows gives the picture painted whole,
// pixel for pixel, whatever the band height and wherever shapes cross the
// band edges; afterwards the drawing area is as it was. So does painting it
// on several threads.
#include <gtest/gtest.h>

#include "display/paint_threads.h"
#include "display/zoom.h"
#include "engine/core/shell_services.h"
#include "engine/core/view_state.h"
#include "engine/job/layer_set.h"
#include "engine/job/layer_table.h"
#include "tests/display/paint_fixture.h"

namespace {

using namespace painttest;

// Every kind of shape, most of them crossing many rows: wide and thin traces
// with round and rectangular pens, arcs, pads with holes, obrounds, polygons,
// a thermal macro (painted through the stamp), a region and a clear-polarity
// part cut out of them.
constexpr const char* kBoard = R"(%FSLAX24Y24*%
%MOIN*%
%ADD10C,0.0100*%
%ADD11C,0.0800*%
%ADD12R,0.1200X0.0600*%
%ADD13O,0.0600X0.1400*%
%ADD14C,0.1000X0.0400*%
%ADD15P,0.1200X6*%
%AMTHERM*7,0,0,0.1600,0.1200,0.0300,45*%
%ADD16THERM*%
%LPD*%
G01*
D10*
X0Y0D02*
X20000Y13000D01*
X3000Y14000D01*
D11*
X1000Y12000D02*
X19000Y1000D01*
D12*
X2000Y2000D02*
X18000Y9000D01*
G75*
D11*
X15000Y7000D02*
G03X5000Y7000I-5000J0D01*
G02X10000Y2000I5000J0D01*
D13*
X4000Y10000D03*
X16000Y4000D03*
D14*
X7000Y5000D03*
X12000Y11000D03*
D15*
X9000Y8000D03*
D16*
X14000Y12500D03*
X6000Y1500D03*
X11000Y6500D03*
G36*
X13000Y9000D02*
X19000Y9500D01*
X17000Y13500D01*
X12500Y12000D01*
X13000Y9000D01*
G37*
%LPC*%
D11*
X0Y7000D02*
X20000Y7500D01*
%LPD*%
M02*
)";

// A negative layer: the picture so far inverted in its colour, its pads holes.
constexpr const char* kNegativeLayer = R"(%FSLAX24Y24*%
%MOIN*%
%IPNEG*%
%ADD10C,0.1500*%
D10*
X5000Y5000D03*
X15000Y10000D03*
M02*
)";

class BandPaintTest : public PaintTest {};

TEST_F(BandPaintTest, EveryBandHeightGivesThePictureOfTheWholeArea) {
    ASSERT_TRUE(Load(kBoard));
    SetCurrentLayer(3);
    ASSERT_TRUE(Load(kNegativeLayer, "negative.gbr"));
    ASSERT_TRUE(SetLayerColour(3, 10));
    ASSERT_TRUE(IsVisibleNegativeLayer(3));
    for (const double zoom : {1.0, 3.0}) {
        SetUpPicture(240, 181, 100.0);
        ZoomToShowAll();
        if (zoom != 1.0) SetZoomAndCentre(gZoom * zoom, gViewCentre.x, gViewCentre.y);
        Paint();
        const platform::Surface whole = *surface;
        ASSERT_GT(InkCount(), 2000) << "zoom " << zoom;
        const Segment visible = gVisibleWindow;
        for (const std::int32_t rows : {1, 2, 5, 16, 90, 180, 181, 500}) {
            const platform::Surface banded = PaintInBands(rows);
            EXPECT_TRUE(banded.Pixels() == whole.Pixels()) << rows << " rows, zoom " << zoom;
            // The area, its mask and its window are as before.
            EXPECT_EQ(gDrawingAreaSize, (Point{240, 181}));
            EXPECT_EQ(gLayerMask.firstRow, 0);
            EXPECT_EQ(gPaintBand.rows, 0);
            EXPECT_EQ(gVisibleWindow, visible);
        }
        Paint();
        EXPECT_TRUE(surface->Pixels() == whole.Pixels()) << "zoom " << zoom;
    }
}

TEST_F(BandPaintTest, ASinkThatFailsEndsTheRun) {
    ASSERT_TRUE(Load(kBoard));
    SetUpPicture(120, 90, 50.0);
    ZoomToShowAll();
    int calls = 0;
    EXPECT_FALSE(PaintViewPictureInBands(
        10, [&](const platform::Surface&, std::int32_t) { return ++calls < 3; }));
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(gLayerMask.firstRow, 0);
    EXPECT_EQ(gDrawingAreaSize, (Point{120, 90}));
}

// ---- On threads
// ------------------------------------------------------------------------------------

// A picture large enough to be painted on threads.
constexpr std::int32_t kThreadedWidth = 800;
constexpr std::int32_t kThreadedHeight = 600;

class ThreadPaintTest : public PaintTest {
  protected:
    void TearDown() override {
        SetPaintThreadCount(0);
        PaintTest::TearDown();
    }

    void SetUpThreadedPicture(double zoom) {
        SetUpPicture(kThreadedWidth, kThreadedHeight, 300.0);
        ZoomToShowAll();
        if (zoom != 1.0) SetZoomAndCentre(gZoom * zoom, gViewCentre.x, gViewCentre.y);
    }
};

TEST_F(ThreadPaintTest, ThreadsPaintThePictureOfOneThread) {
    ASSERT_TRUE(Load(kBoard));
    SetCurrentLayer(3);
    ASSERT_TRUE(Load(kNegativeLayer, "negative.gbr"));
    ASSERT_TRUE(SetLayerColour(3, 10));
    for (const double zoom : {1.0, 3.0, 12.0}) {
        SetUpThreadedPicture(zoom);
        SetPaintThreadCount(1);
        const std::uint64_t colours = Paint();
        const platform::Surface single = *surface;
        ASSERT_GT(InkCount(), 10000) << "zoom " << zoom;
        const Segment visible = gVisibleWindow;

        SetPaintThreadCount(kMaxPaintThreads);
        ASSERT_TRUE(PaintsOnThreads(kThreadedWidth, kThreadedHeight));
        // Every row is painted again: nothing of an earlier picture is left.
        surface->Fill(0x123456);
        EXPECT_EQ(Paint(), colours) << "zoom " << zoom;
        EXPECT_TRUE(surface->Pixels() == single.Pixels()) << "zoom " << zoom;
        for (const std::int32_t rows : {1, 97, 600}) {
            EXPECT_TRUE(PaintInBands(rows).Pixels() == single.Pixels())
                << rows << " rows, zoom " << zoom;
        }
        // The calling thread's area, window and lock are as before.
        EXPECT_EQ(gClientSize, (Point{kThreadedWidth, kThreadedHeight}));
        EXPECT_EQ(gVisibleWindow, visible);
        EXPECT_EQ(gLayerMask.firstRow, 0);
        EXPECT_EQ(gPaintBand.rows, 0);
        EXPECT_EQ(gDrawingSuspend, 0);
    }
}

TEST_F(ThreadPaintTest, AUserAbortPolledByTheCallingThreadStopsEveryBand) {
    ASSERT_TRUE(Load(kBoard));
    SetUpThreadedPicture(1.0);
    SetPaintThreadCount(kMaxPaintThreads);
    surface->Fill(0x123456);
    shell->AbortAfterPolls(0);
    Paint();
    shell->NeverAbort();
    EXPECT_EQ(InkCount(), 0);  // every band erased, nothing painted
    EXPECT_EQ(gDrawingSuspend, 0);
    EXPECT_EQ(gUserAbort, 1);
    Paint();
    EXPECT_GT(InkCount(), 10000);
}

TEST_F(ThreadPaintTest, OneThreadOrASmallPicturePaintsOnTheCallingThread) {
    SetPaintThreadCount(1);
    EXPECT_EQ(PaintThreadCount(), 1);
    EXPECT_FALSE(PaintsOnThreads(4000, 4000));
    SetPaintThreadCount(3);
    EXPECT_EQ(PaintThreadCount(), 3);
    EXPECT_TRUE(PaintsOnThreads(1920, 1080));
    EXPECT_FALSE(PaintsOnThreads(1920, 2 * kMinThreadedRows - 1));
    EXPECT_FALSE(PaintsOnThreads(100, 1000));
    SetPaintThreadCount(1000);
    EXPECT_EQ(PaintThreadCount(), kMaxPaintThreads);
}

}  // namespace
