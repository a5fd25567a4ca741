// HPGL fills: rectangles, wedges and polygon mode through the fill engine,
// with the fill types' spacings and angles, and the outlines of the polygon
// buffer.
#include <algorithm>
#include <set>

#include "tests/formats/hpgl/hpgl_fixture.h"

namespace hpgltest {
namespace {

// Every trace lies inside the box (x1, y1)-(x2, y2).
void ExpectInside(const std::vector<Segment>& traces, const Segment& box) {
    for (const Segment& s : traces) {
        EXPECT_GE(std::min(s.x1, s.x2), box.x1);
        EXPECT_LE(std::max(s.x1, s.x2), box.x2);
        EXPECT_GE(std::min(s.y1, s.y2), box.y1);
        EXPECT_LE(std::max(s.y1, s.y2), box.y2);
    }
}

// The distinct rows of horizontal traces, lowest first.
std::vector<int32_t> Rows(const std::vector<Segment>& traces) {
    std::set<int32_t> rows;
    for (const Segment& s : traces) rows.insert(s.y1);
    return {rows.begin(), rows.end()};
}

TEST_F(HpglTest, FilledRectangleIsHorizontalTracesOfThePen) {
    ASSERT_TRUE(LoadHpgl("IN;SP1;PU0,0;RA400,200;"));
    const LayerContents c = Contents(1);
    ASSERT_FALSE(c.traces.empty()) << Transcript();
    for (std::size_t i = 0; i < c.traces.size(); ++i) {
        EXPECT_TRUE(IsHorizontal(c.traces[i]));
        EXPECT_EQ(DCodeOfSlot(c.traceSlots[i]), 101);
    }
    ExpectInside(c.traces, Segment{0, 0, 1000000, 500000});
    // Solid: rows no farther apart than the pen width less 1 mil.
    const std::vector<int32_t> rows = Rows(c.traces);
    ASSERT_GE(rows.size(), 2u);
    for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_LE(rows[i] - rows[i - 1], 30000 - 2540);
    EXPECT_GE(rows.size(), 500000u / 27460u);
    EXPECT_TRUE(Messages().empty()) << Transcript();
}

TEST_F(HpglTest, RelativeRectangleKeepsThePosition) {
    ASSERT_TRUE(LoadHpgl("IN;SP1;PU100,100;RR-40,-40;PD100,140;"));
    const LayerContents c = Contents(1);
    ASSERT_GE(c.traces.size(), 2u);
    ExpectInside(std::vector<Segment>(c.traces.begin(), c.traces.end() - 1),
                 Segment{150000, 150000, 250000, 250000});
    EXPECT_EQ(c.traces.back(), (Segment{250000, 250000, 250000, 350000}));
}

TEST_F(HpglTest, FillsAreLeftOutWithTheOption) {
    SetOption(kHpglIgnoreFills, true);
    ASSERT_TRUE(LoadHpgl("IN;SP1;PU0,0;RA400,200;PM0;PD400,0,400,400;PM2;FP;WG100,0,90;"));
    EXPECT_EQ(Contents(1).Count(), 0u) << Transcript();
}

TEST_F(HpglTest, HatchFillRunsAtTheFillAngleAndSpacing) {
    // FT 3: spacing 40 plotter units (100,000), 45 degrees.
    ASSERT_TRUE(LoadHpgl("IN;SP1;FT3,40,45;PU0,0;RA400,400;"));
    const LayerContents c = Contents(1);
    ASSERT_GE(c.traces.size(), 5u) << Transcript();
    for (const Segment& s : c.traces) EXPECT_NEAR(SegmentAngle(s), 45.0, 0.01);
    ExpectInside(c.traces, Segment{-1, -1, 1000001, 1000001});
    // Neighbouring hatch lines are 100,000 apart across the hatch.
    std::set<int64_t> offsets;
    for (const Segment& s : c.traces)
        offsets.insert(llround((double(s.y1) - s.x1) / 1.4142135623730951 / 1000.0));
    std::vector<int64_t> sorted(offsets.begin(), offsets.end());
    for (std::size_t i = 1; i < sorted.size(); ++i)
        EXPECT_NEAR(double(sorted[i] - sorted[i - 1]), 100.0, 1.0);
}

TEST_F(HpglTest, CrossHatchAddsAPassAtRightAngles) {
    ASSERT_TRUE(LoadHpgl("IN;SP1;FT4,40,0;PU0,0;RA400,400;"));
    const LayerContents c = Contents(1);
    std::size_t horizontal = 0;
    std::size_t vertical = 0;
    for (const Segment& s : c.traces) {
        if (IsHorizontal(s)) ++horizontal;
        if (IsVertical(s)) ++vertical;
    }
    EXPECT_EQ(horizontal + vertical, c.traces.size());
    EXPECT_GE(horizontal, 9u) << Transcript();
    EXPECT_GE(vertical, 9u);
    ExpectInside(c.traces, Segment{0, 0, 1000000, 1000000});
}

TEST_F(HpglTest, FillAnglesAreStateOfTheReadNotSettings) {
    const double first = gOptions.gFillFirstAngle();
    const double second = gOptions.gFillSecondAngle();
    ASSERT_TRUE(LoadHpgl("IN;SP1;FT4,40,30;PU0,0;RA400,400;"));
    EXPECT_EQ(gOptions.gFillFirstAngle(), first);
    EXPECT_EQ(gOptions.gFillSecondAngle(), second);
}

TEST_F(HpglTest, PolygonModeRecordsThenFillsAndOutlines) {
    // A square; the position and the pen are back where PM0 found them.
    ASSERT_TRUE(LoadHpgl("IN;SP1;PU0,0;PM0;PD400,0,400,400,0,400;PM2;PU;EP;FP;PD40,0;"));
    const LayerContents c = Contents(1);
    ASSERT_GE(c.traces.size(), 6u) << Transcript();
    const std::vector<Segment> outline(c.traces.begin(), c.traces.begin() + 4);
    const std::vector<Segment> expected = {{0, 0, 1000000, 0},
                                           {1000000, 0, 1000000, 1000000},
                                           {1000000, 1000000, 0, 1000000},
                                           {0, 1000000, 0, 0}};
    EXPECT_EQ(outline, expected);
    const std::vector<Segment> fill(c.traces.begin() + 4, c.traces.end() - 1);
    ASSERT_FALSE(fill.empty());
    for (const Segment& s : fill) EXPECT_TRUE(IsHorizontal(s));
    ExpectInside(fill, Segment{0, 0, 1000000, 1000000});
    // PU left the pen up, PD moved it down at (0,0) again.
    EXPECT_EQ(c.traces.back(), (Segment{0, 0, 100000, 0}));
}

TEST_F(HpglTest, SubPolygonsAfterPm1AreHolesOfTheFill) {
    // A 400 square with a 200 square hole in its middle.
    ASSERT_TRUE(
        LoadHpgl("IN;SP1;PU0,0;PM0;PD400,0,400,400,0,400,0,0;PM1;PU100,100;PD300,100,300,300,100,"
                 "300;PM2;FP;"));
    const LayerContents c = Contents(1);
    ASSERT_FALSE(c.traces.empty()) << Transcript();
    for (const Segment& s : c.traces) {
        ASSERT_TRUE(IsHorizontal(s));
        if (s.y1 > 260000 && s.y1 < 740000) {
            // Rows through the hole stop at it.
            const int32_t lo = std::min(s.x1, s.x2);
            const int32_t hi = std::max(s.x1, s.x2);
            EXPECT_TRUE(hi <= 250000 || lo >= 750000) << s.x1 << " " << s.x2 << " at " << s.y1;
        }
    }
}

TEST_F(HpglTest, ArcsAndCirclesInPolygonModeBecomeChordsOfTheFill) {
    // A circle of radius 100 about (200, 200) recorded in polygon mode.
    ASSERT_TRUE(LoadHpgl("IN;SP1;PU200,200;PM0;CI100;PM2;FP;"));
    const LayerContents c = Contents(1);
    ASSERT_FALSE(c.traces.empty()) << Transcript();
    EXPECT_TRUE(c.arcs.empty());
    for (const Segment& s : c.traces) {
        EXPECT_TRUE(IsHorizontal(s));
        for (const Point& p : {Point{s.x1, s.y1}, Point{s.x2, s.y2}}) {
            EXPECT_LE(std::hypot(double(p.x) - 500000, double(p.y) - 500000), 250000.5);
        }
    }
}

TEST_F(HpglTest, FilledWedgeStaysInsideItsQuarter) {
    ASSERT_TRUE(LoadHpgl("IN;SP1;PU0,0;WG400,0,90;PD0,40;"));
    const LayerContents c = Contents(1);
    ASSERT_GE(c.traces.size(), 2u) << Transcript();
    const std::vector<Segment> fill(c.traces.begin(), c.traces.end() - 1);
    for (const Segment& s : fill) {
        EXPECT_TRUE(IsHorizontal(s));
        EXPECT_GE(std::min(s.x1, s.x2), 0);
        EXPECT_GE(s.y1, 0);
        EXPECT_LE(std::hypot(double(std::max(s.x1, s.x2)), double(s.y1)), 1000000.5);
    }
    EXPECT_EQ(c.traces.back(), (Segment{0, 0, 0, 100000}));
}

TEST_F(HpglTest, OutlineOfThePolygonBufferDrawsPenDownEdgesOnly) {
    // The PU edge of the buffer is not drawn by EP; the closing edge is.
    ASSERT_TRUE(LoadHpgl("IN;SP1;PU0,0;PM0;PD400,0;PU400,400;PD0,400;PM2;EP;"));
    const std::vector<Segment> expected = {
        {0, 0, 1000000, 0}, {1000000, 1000000, 0, 1000000}, {0, 1000000, 0, 0}};
    EXPECT_EQ(Contents(1).traces, expected) << Transcript();
}

TEST_F(HpglTest, CommandsOtherThanPlottingAreSkippedInPolygonMode) {
    ASSERT_TRUE(LoadHpgl("IN;SP1;PU0,0;PM0;PD400,0;SP2;EA10,10;RA10,10;PD400,400,0,400;PM2;EP;"));
    const LayerContents c = Contents(1);
    ASSERT_EQ(c.traces.size(), 4u) << Transcript();
    for (int slot : c.traceSlots) EXPECT_EQ(DCodeOfSlot(slot), 101);
}

TEST_F(HpglTest, InitialiseLeavesPolygonMode) {
    ASSERT_TRUE(LoadHpgl("IN;SP1;PU0,0;PM0;PD400,0,400,400;IN;SP1;PU0,0;PD40,0;FP;"));
    const std::vector<Segment> expected = {{0, 0, 100000, 0}};
    EXPECT_EQ(Contents(1).traces, expected) << Transcript();
}

// Eight strips 600,000 plotter units tall hatched a unit apart: 600,000 rows
// each, more than one read may fill.
std::string TallStrips(const char* end) {
    std::string text = "IN;SP1;FT3,1,0;PU0,-300000;PM0;";
    for (int i = 0; i < 8; ++i) {
        const std::string x = std::to_string(i * 10);
        if (i > 0) text += "PM1;PU" + x + ",-300000;";
        text += "PD" + x + "4,-300000," + x + "4,300000," + x + ",300000," + x + ",-300000;";
    }
    return text + "PM2;" + end;
}

TEST_F(HpglTest, AFillBeyondTheReadsBudgetIsRefusedBeforeItsRowsAreMade) {
    ASSERT_TRUE(LoadHpgl(TallStrips("FP;PU0,0;PD40,0;")));
    EXPECT_EQ(shell->LastQuestion(), "Bad data 'FP'. Ignore?");
    // Ignore: the fill is dropped whole and the read goes on.
    EXPECT_EQ(Contents(1).traces, (std::vector<Segment>{{0, 0, 100000, 0}})) << Transcript();

    // No ends the read with the line's error.
    ResetModules();
    shell->ClearRecord();
    shell->AnswerNext(false);
    ASSERT_TRUE(LoadHpgl(TallStrips("FP;PU0,0;PD40,0;"), "refused.plt"));
    EXPECT_EQ(shell->LastErrorBox().rfind("Error in line 1 col", 0), 0u) << Transcript();
    EXPECT_TRUE(Contents(1).traces.empty()) << Transcript();
}

TEST_F(HpglTest, FillsShareOneBudgetPerRead) {
    // Each strip alone is well within the budget; their total is not. The
    // strips are filled one by one, each a fill of its own (RA).
    std::string text = "IN;SP1;FT3,1,0;";
    for (int i = 0; i < 8; ++i) {
        const std::string x = std::to_string(i * 10);
        text += "PU" + x + ",-300000;RA" + x + "4,300000;";
    }
    ASSERT_TRUE(LoadHpgl(text));
    // One strip is filled; the second would pass the budget.
    EXPECT_EQ(shell->LastQuestion(), "Bad data 'RA104,300000'. Ignore?") << Transcript();
    const std::size_t traces = Contents(1).traces.size();
    EXPECT_LE(traces, static_cast<std::size_t>(kMaxHpglFillTraces));
    EXPECT_GE(traces, 600000u);
}

}  // namespace
}  // namespace hpgltest
