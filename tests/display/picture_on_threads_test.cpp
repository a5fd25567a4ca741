// The view's picture painted on the painting threads and handed over band by
// band on the thread that painted it: put together, the bands are the picture
// one thread paints, pixel for pixel, for any band height, a picture of fewer
// rows than threads included; the calling thread's view is as before.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "display/paint_threads.h"
#include "display/zoom.h"
#include "engine/core/shell_services.h"
#include "engine/core/view_state.h"
#include "tests/display/paint_fixture.h"

namespace {

using namespace painttest;

// Traces with round and square pens, an arc, pads with a hole, a region, a
// clear part cut through them.
constexpr const char* kLayer = R"(%FSLAX24Y24*%
%MOIN*%
%ADD10C,0.0200*%
%ADD11R,0.0600X0.0300*%
%ADD12C,0.1200X0.0400*%
%ADD13C,0.0800*%
G01*
D10*
X0Y0D02*
X20000Y13000D01*
X1000Y12500D01*
D11*
X2000Y1500D02*
X18000Y9000D01*
G75*
D13*
X15000Y7000D02*
G03X5000Y7000I-5000J0D01*
D12*
X7000Y5000D03*
X12000Y11000D03*
G36*
X13000Y9000D02*
X19000Y9500D01*
X17000Y13500D01*
X13000Y9000D01*
G37*
%LPC*%
D13*
X0Y7000D02*
X20000Y7500D01*
%LPD*%
M02*
)";

class PictureOnThreadsTest : public PaintTest {
  protected:
    void TearDown() override {
        SetPaintThreadCount(0);
        PaintTest::TearDown();
    }

    // The bands put together in a surface of the picture's size; every row
    // must come once, on a painting thread.
    platform::Surface PaintOnThreads(std::int32_t bandRows, bool& completed) {
        platform::Surface whole(surface->Width(), surface->Height(), 0x123456);
        std::vector<std::atomic<int>> handed(static_cast<std::size_t>(whole.Height()));
        std::atomic<int> offThreads{0};
        completed = PaintViewPictureOnThreads(
            bandRows, [&](const PaintBand& band, const platform::Surface& s) {
                if (!OnPaintThread()) ++offThreads;
                EXPECT_EQ(s.Width(), whole.Width());
                EXPECT_GE(s.Height(), band.rows);
                for (std::int32_t y = 0; y < band.rows; ++y) {
                    ++handed[static_cast<std::size_t>(band.top + y)];
                    std::copy(s.Row(y), s.Row(y) + s.Width(), whole.Row(band.top + y));
                }
                return true;
            });
        EXPECT_EQ(offThreads.load(), 0);
        for (std::size_t y = 0; y < handed.size(); ++y) EXPECT_EQ(handed[y].load(), 1) << y;
        return whole;
    }
};

TEST_F(PictureOnThreadsTest, TheBandsMakeThePictureOfOneThread) {
    ASSERT_TRUE(Load(kLayer));
    struct Case {
        std::int32_t w, h, bandRows;
        double zoom;
    };
    const Case cases[] = {
        {800, 600, 61, 1.0},  // a band per thread and more
        {333, 181, 7, 3.0},   // odd sizes, a short last band
        {241, 5, 1, 30.0},    // fewer rows than threads
        {97, 50, 50, 1.0},    // one band
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " in bands of " << c.bandRows);
        SetUpPicture(c.w, c.h, c.w / 2.5);
        ZoomToShowAll();
        if (c.zoom != 1.0) SetZoomAndCentre(gZoom * c.zoom, gViewCentre.x, gViewCentre.y);
        SetPaintThreadCount(1);
        Paint();
        const platform::Surface single = *surface;
        ASSERT_GT(InkCount(), c.w * c.h / 20);
        const Segment visible = gVisibleWindow;

        SetPaintThreadCount(kMaxPaintThreads);
        bool completed = false;
        EXPECT_TRUE(PaintOnThreads(c.bandRows, completed).Pixels() == single.Pixels());
        EXPECT_TRUE(completed);
        EXPECT_EQ(gClientSize, (Point{c.w, c.h}));
        EXPECT_EQ(gVisibleWindow, visible);
        EXPECT_EQ(gLayerMask.firstRow, 0);
        EXPECT_EQ(gPaintBand.rows, 0);
        EXPECT_EQ(gDrawingSuspend, 0);
    }
}

TEST_F(PictureOnThreadsTest, ATakeThatFailsFailsTheRunAndAnAbortLeavesTheBackground) {
    ASSERT_TRUE(Load(kLayer));
    SetUpPicture(400, 300, 160.0);
    ZoomToShowAll();
    SetPaintThreadCount(kMaxPaintThreads);
    std::atomic<int> takes{0};
    EXPECT_FALSE(
        PaintViewPictureOnThreads(20, [&](const PaintBand& band, const platform::Surface&) {
            ++takes;
            return band.top != 100;
        }));
    EXPECT_EQ(takes.load(), 15) << "every band is still handed over";

    shell->AbortAfterPolls(0);
    bool completed = false;
    const platform::Surface aborted = PaintOnThreads(20, completed);
    shell->NeverAbort();
    EXPECT_TRUE(completed);
    for (const platform::Colour c : aborted.Pixels()) ASSERT_EQ(c, 0u);
    EXPECT_EQ(gUserAbort, 1);
    EXPECT_EQ(gDrawingSuspend, 0);
}

}  // namespace
