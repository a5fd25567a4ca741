// The fill engine: mode 11 rows over the collected outlines, holes, the
// minimum span, the fill aperture check, hatch angles and clearances around
// circuit elements; modes 100 and 2 freeing the list.
#include "tests/engine/fill/fill_fixture.h"

namespace filltest {
namespace {

// Supplies D code 10, a round pen 10000 units wide, and a way to hand over outlines. Most tests
// collect outlines, call FillCollectedOutlines and read the finished traces from layer 1 of the
// unselected bank; some set the globals and run the engine directly. The arguments of
// FillCollectedOutlines are the D code, the row spacing, the two hatch angles and the minimum
// span.
class FillEngineTest : public FillTest {
  protected:
    void SetUp() override {
        FillTest::SetUp();
        DefineRound(10, 10000);
    }

    // The points as one outline of the polygon list, as the HPGL reader hands them over.
    static void CollectOutline(const std::vector<Point>& points) {
        // The points gather in a global list until FinishOutline closes them into one entry of
        // gPolygonList. Repeated calls add more outlines to the same fill, so a square inside
        // another acts as a hole.
        for (const Point& p : points) gOutlinePoints.push_back(p);
        FinishOutline();
    }

    static bool IsHorizontal(const Segment& s) { return s.y1 == s.y2; }
    static bool IsVertical(const Segment& s) { return s.x1 == s.x2; }
};

TEST_F(FillEngineTest, SolidRectangleGetsRowsAtThePitchFromTheBottomEdge) {
    // A 10-mil pen fills solid at its width less one mil.
    CollectOutline(Square(0, 0, 100000, 36000));
    FillCollectedOutlines(10, 9000, 0.0, 0.0, 0);
    const std::vector<Segment> traces = Traces(kUnselectedBank, 1);
    std::vector<Segment> expected;
    // The rows include both edges: 0, 9000, 18000, 27000 and 36000 make five.
    for (int32_t y = 0; y <= 36000; y += 9000) expected.push_back(Segment{0, y, 100000, y});
    std::vector<Segment> normalized = traces;
    // A row may be drawn in either direction, so the ends are put in a fixed order first. The list
    // itself is not sorted, so the rows must also come from the bottom up.
    for (Segment& s : normalized) CanonicalizeSegment(s);
    EXPECT_EQ(normalized, expected);
    EXPECT_EQ(gPolygonList, nullptr);  // mode 100 released the outlines
    // The rows are built in the staging bank and moved to the unselected bank at the end, so
    // nothing may be left behind here.
    EXPECT_EQ(gHighestLayer[kStagingBank], 0);
}

TEST_F(FillEngineTest, RowsAcrossAHoleGiveTwoSpans) {
    CollectOutline(Square(0, 0, 100000, 100000));
    CollectOutline(Square(35000, 35000, 65000, 65000));
    FillCollectedOutlines(10, 10000, 0.0, 0.0, 0);
    std::vector<int32_t> rowsWithTwoSpans;
    int rows = 0;
    for (int32_t y = 0; y <= 100000; y += 10000) {
        std::vector<Segment> row;
        for (Segment s : Traces(kUnselectedBank, 1)) {
            CanonicalizeSegment(s);
            if (s.y1 == y) row.push_back(s);
        }
        ++rows;
        // The hole spans 35000 to 65000, so of the rows at multiples of 10000 only 40000, 50000
        // and 60000 cross it; 30000 and 70000 pass clear.
        if (y >= 40000 && y <= 60000) {
            ASSERT_EQ(row.size(), 2u) << "row " << y;
            EXPECT_EQ(row[0], (Segment{0, y, 35000, y}));
            EXPECT_EQ(row[1], (Segment{65000, y, 100000, y}));
        } else {
            ASSERT_EQ(row.size(), 1u) << "row " << y;
            EXPECT_EQ(row[0], (Segment{0, y, 100000, y}));
        }
    }
    EXPECT_EQ(rows, 11);
}

TEST_F(FillEngineTest, SpansShorterThanTheMinimumAreNotDrawn) {
    CollectOutline(Square(0, 0, 500, 20000));        // 500 wide
    CollectOutline(Square(10000, 0, 30000, 20000));  // 20000 wide
    FillCollectedOutlines(10, 10000, 0.0, 0.0, 1000);
    const std::vector<Segment> traces = Traces(kUnselectedBank, 1);
    // The wide square gets rows at 0, 10000 and 20000. The narrow one would add three spans of
    // 500, all below the minimum of 1000.
    ASSERT_EQ(traces.size(), 3u);
    for (const Segment& s : traces) EXPECT_EQ(std::abs(s.x2 - s.x1), 20000);
}

TEST_F(FillEngineTest, AnApertureWithoutWidthCannotFill) {
    // A width of 1 is refused like 0, so the check is not merely for zero. D code 11 is defined
    // anew for each size.
    for (int32_t size : {0, 1}) {
        ApertureShape thin;
        thin.SetRound(size);
        ASSERT_TRUE(DefineDCodeShape(11, thin));
        CollectOutline(Square(0, 0, 10000, 10000));
        shell.ClearRecord();
        FillCollectedOutlines(11, 1000, 0.0, 0.0, 0);
        EXPECT_EQ(shell.LastErrorBox(), "Error 11: Can't fill with D Code 11") << size;
        EXPECT_EQ(CountNodes(kUnselectedBank, 1, kTraceKind), 0);
    }
}

TEST_F(FillEngineTest, EveryModeButElevenFreesTheList) {
    RunFillEngine(kFillModeFree, 0, 0);  // nothing to free
    EXPECT_EQ(gPolygonList, nullptr);
    CollectOutline(Square(0, 0, 10000, 10000));
    ASSERT_NE(gPolygonList, nullptr);
    RunFillEngine(kFillModeFree, 0, 0);
    EXPECT_EQ(gPolygonList, nullptr);
    CollectOutline(Square(0, 0, 10000, 10000));
    RunFillEngine(kFillModeSearch, 0, 0);  // no outline traces: the search finds nothing
    EXPECT_EQ(gPolygonList, nullptr);
    // The suspend count must be back at zero after every way out of the engine, or drawing would
    // stay off.
    EXPECT_EQ(gDrawingSuspend, 0);
}

TEST_F(FillEngineTest, HatchRunsAtTheAngleOfTheRead) {
    // Fill type 3 at 90 degrees with a spacing wider than the pen: vertical hatch lines.
    CollectOutline(Square(0, 0, 100000, 100000));
    FillCollectedOutlines(10, 20000, 90.0, 0.0, 0);
    std::vector<int32_t> xs;
    for (Segment s : Traces(kUnselectedBank, 1)) {
        ASSERT_TRUE(IsVertical(s));
        CanonicalizeSegment(s);
        EXPECT_EQ(s.y1, 0);
        EXPECT_EQ(s.y2, 100000);
        xs.push_back(s.x1);
    }
    // The order in which the hatch lines are made does not matter here, only their places: one
    // every 20000 units, both edges included.
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(xs, (std::vector<int32_t>{0, 20000, 40000, 60000, 80000, 100000}));
    EXPECT_EQ(gPointTransform, &IdentityTransform);  // the rotation is put back
}

TEST_F(FillEngineTest, HatchAtFortyFiveDegreesStaysInsideThePolygon) {
    CollectOutline(Square(0, 0, 100000, 100000));
    FillCollectedOutlines(10, 20000, 45.0, 0.0, 0);
    const std::vector<Segment> traces = Traces(kUnselectedBank, 1);
    ASSERT_GE(traces.size(), 5u);
    for (const Segment& s : traces) {
        // At 45 degrees a line goes as far up as across. The 2 units allow for rounding when the
        // rotated ends return to whole coordinates, and the edges below get the same margin.
        EXPECT_NEAR(s.x2 - s.x1, s.y2 - s.y1, 2)
            << s.x1 << "," << s.y1 << " " << s.x2 << "," << s.y2;
        for (const Point& p : {s.Start(), s.End()}) {
            EXPECT_GE(p.x, -2);
            EXPECT_LE(p.x, 100002);
            EXPECT_GE(p.y, -2);
            EXPECT_LE(p.y, 100002);
        }
    }
}

TEST_F(FillEngineTest, CrossHatchAddsAPassAtTheSecondAngleWithoutTouchingTheSettings) {
    // Both settings are read before the fill because the angles passed in must apply to this fill
    // only and leave the user's choice alone.
    const double settingFirst = gOptions.gFillFirstAngle();
    const double settingSecond = gOptions.gFillSecondAngle();
    CollectOutline(Square(0, 0, 100000, 100000));
    FillCollectedOutlines(10, 20000, 0.0, 90.0, 0);
    const std::vector<Segment> traces = Traces(kUnselectedBank, 1);
    const auto horizontal = std::count_if(traces.begin(), traces.end(), IsHorizontal);
    const auto vertical = std::count_if(traces.begin(), traces.end(), IsVertical);
    // A pass at spacing 20000 over 100000 units gives six lines with both edges, one such set for
    // each angle.
    EXPECT_EQ(horizontal, 6);
    EXPECT_EQ(vertical, 6);
    EXPECT_EQ(gOptions.gFillFirstAngle(), settingFirst);
    EXPECT_EQ(gOptions.gFillSecondAngle(), settingSecond);
}

TEST_F(FillEngineTest, SolidFillsMakeNoCrossHatchPass) {
    CollectOutline(Square(0, 0, 100000, 100000));
    // A spacing of 9000 is below the pen width of 10000, so the first pass already covers the area
    // and the second angle of 90 is ignored.
    FillCollectedOutlines(10, 9000, 0.0, 90.0, 0);
    for (const Segment& s : Traces(kUnselectedBank, 1)) EXPECT_TRUE(IsHorizontal(s));
}

TEST_F(FillEngineTest, RowsKeepClearOfPadsByHalfTheFillWidth) {
    const int pad = DefineRound(12, 20000);
    // The pad lies on layer 2 while the rows go to layer 1, so the clearance has to reach across
    // layers; the apply range set next covers them all.
    AddPad(kUnselectedBank, 2, pad, Point{50000, 50000});
    SetApplyRangeToAllLayers();
    CollectOutline(Square(0, 0, 100000, 100000));
    gTargetDCode = 10;
    gFillRowSpacing = 9000;
    RunFillEngine(kFillModeHpgl, 0, 0);  // flags without 16: clearances
    // Measured from the pad's centre to the centre line of a row: the pad's radius, half the pen
    // and the clearance from the options.
    const int32_t keepOut = 10000 + 5000 + gOptions.gFillObstacleClearance();
    int splitRows = 0;
    for (int32_t y = 0; y <= 100000; y += 9000) {
        std::vector<Segment> row;
        for (Segment s : Traces(kUnselectedBank, 1)) {
            CanonicalizeSegment(s);
            if (s.y1 == y) row.push_back(s);
        }
        const int64_t dy = std::abs(y - 50000);
        if (dy < keepOut) {
            ASSERT_EQ(row.size(), 2u) << "row " << y;
            // Half the chord that the row cuts through the keep-out circle. Without the extra
            // clearance the radius is 15000, and the row at 45000, 5000 off centre, gives
            // sqrt(225e6 - 25e6), about 14142 on each side.
            const double half = std::sqrt(double(keepOut) * keepOut - double(dy) * dy);
            EXPECT_LE(row[0].x2, 50000 - half);
            EXPECT_GE(row[1].x1, 50000 + half);
            // The bounds above would also hold for a row cut far too short, so this one demands
            // that it ends within 2 units of the circle.
            EXPECT_GT(row[0].x2, 50000 - half - 2);
            ++splitRows;
        } else {
            ASSERT_EQ(row.size(), 1u) << "row " << y;
            EXPECT_EQ(row[0], (Segment{0, y, 100000, y}));
        }
    }
    // Makes sure the split branch really ran, so that the test cannot pass on full rows alone.
    EXPECT_GT(splitRows, 0);
    EXPECT_EQ(CountNodes(kUnselectedBank, 2, kPadKind), 1);
}

TEST_F(FillEngineTest, ATinySpacingFromAFileIsRaisedToAHundredthOfThePenWidth) {
    CollectOutline(Square(0, 0, 10000, 10000));
    FillCollectedOutlines(10, 1, 0.0, 0.0, 0);  // rows of the 10000-unit pen every 100 units
    // The spacing of 1 becomes 100, and 10000 / 100 gives 100 steps, plus the bottom row.
    EXPECT_EQ(CountNodes(kUnselectedBank, 1, kTraceKind), 101);
}

TEST_F(FillEngineTest, AnAbortLeavesTheWorkSectionWithTheEngineStateRestored) {
    CollectOutline(Square(0, 0, 100000, 100000));
    gTargetDCode = 10;
    gFillRowSpacing = 20000;
    // An angle other than zero and the selected bank differ from what the engine uses while it
    // works, so the checks after the abort show that both were put back.
    gFillHatchAngle = 90.0;
    gInsertionBank = kSelectedBank;
    // The number depends on how often the engine polls. If that changes, the abort may fall before
    // the first row or after the last, and the bounds on the staged traces below will fail.
    shell.AbortAfterPolls(9);  // past the grouping, into the rows
    const int code = GuardWork([] { RunFillEngine(kFillModeHpgl, kFillNoObstacles, 0); });
    EXPECT_EQ(code, -1);
    EXPECT_EQ(gDrawingSuspend, 0);
    EXPECT_EQ(gInsertionBank, kSelectedBank);
    EXPECT_EQ(gPointTransform, &IdentityTransform);
    // What was filled waits in the staging bank for the guard's owner.
    EXPECT_GT(CountNodes(kStagingBank, 1, kTraceKind), 0);
    // The whole fill would be six lines, so fewer than that together with at least one proves that
    // the abort fell between rows.
    EXPECT_LT(CountNodes(kStagingBank, 1, kTraceKind), 6);
    EXPECT_EQ(CountNodes(kUnselectedBank, 1, kTraceKind), 0);
    // The guard does not empty the staging bank itself, so the partial rows are thrown away here.
    DiscardStagingBanks();
}

TEST_F(FillEngineTest, UnusedEngineOperations) {
    // The result is ten to the power of 4 minus the argument, so 2 decimals give 100; more than 4
    // decimals give 0, which a caller must not divide by.
    EXPECT_EQ(DecimalScale(4), 1);
    EXPECT_EQ(DecimalScale(2), 100);
    EXPECT_EQ(DecimalScale(0), 10000);
    EXPECT_EQ(DecimalScale(5), 0);
    EXPECT_TRUE(DefineRoundDCode(30, 2500));
    EXPECT_EQ(FindDCode(30)->shape.sizeX, 2500);
    EXPECT_EQ(FindDCode(30)->shape.type, kRoundShape);
}

}  // namespace
}  // namespace filltest
