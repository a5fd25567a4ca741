#include "engine/job/rectangle_fill.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/apertures/aperture_service.h"
#include "tests/engine/job/apply_fixture.h"

namespace {

using namespace engine;

class RectangleFillTest : public applytest::JobTest {
  protected:
    static std::vector<Segment> Traces(int layer) {
        std::vector<Segment> traces = TraceSegments(kUnselectedBank, layer);
        std::sort(traces.begin(), traces.end(), [](const Segment& a, const Segment& b) {
            return std::tie(a.x1, a.y1, a.x2, a.y2) < std::tie(b.x1, b.y1, b.x2, b.y2);
        });
        return traces;
    }

    static void PaintOne(const FillRectangle& r, int32_t width) {
        gInsertionBank = kUnselectedBank;
        gCurrentElement.Reset();
        gCurrentElement.layer = 1;
        gCurrentElement.aperture = 0;
        PaintRectangleWithTraces(r, width);
    }

    static void Queue(int layer, int32_t x, int32_t y, int32_t w, int32_t h) {
        gCurrentLayer = layer;
        QueueFillRectangle({x, y}, {w, h});
    }

    // The D code and size X of every square aperture, in D code order.
    static std::vector<std::pair<int, int32_t>> Squares() {
        std::vector<std::pair<int, int32_t>> squares;
        DCodeIterator it = DCodeIterator::StartAt(0);
        while (it.Next()) {
            if (it.current->shape.type == kSquareShape)
                squares.emplace_back(it.current->dcode, it.current->shape.sizeX);
        }
        return squares;
    }
};

struct CoverCase {
    FillRectangle rectangle;
    int32_t width;
    std::vector<Segment> traces;
};

TEST_F(RectangleFillTest, PassesStepByTheWidthLessOneMilAndEndFlushWithTheFarEdge) {
    const std::vector<CoverCase> cases = {
        // Horizontal passes (wider than high): the last pass is moved back flush.
        {{0, 0, 10000, 3000},
         1000,
         {{500, 500, 9500, 500},
          {500, 1499, 9500, 1499},
          {500, 2498, 9500, 2498},
          {500, 2500, 9500, 2500}}},
        // Vertical passes, the remaining width reaching exactly 0 on the far edge.
        {{100, 200, 3000, 9000}, 2000, {{1100, 1200, 1100, 8200}, {2100, 1200, 2100, 8200}}},
        // As wide as the aperture: a single pass, never twice the same trace.
        {{0, 0, 1000, 8000}, 1000, {{500, 500, 500, 7500}}},
        // A width of one mil or less steps by width - 1.
        {{0, 0, 2000, 900}, 600, {{300, 300, 1700, 300}, {300, 600, 1700, 600}}},
    };
    for (const CoverCase& c : cases) {
        ResetElementDatabaseState();
        PaintOne(c.rectangle, c.width);
        EXPECT_EQ(Traces(1), c.traces)
            << "rectangle " << c.rectangle.width << " x " << c.rectangle.height;
        EXPECT_EQ(gElementCounts[1][kPadKind], 0u);
    }
}

TEST_F(RectangleFillTest, ARectangleAsSmallAsTheWidthBecomesOnePadAtItsCentre) {
    PaintOne({1000, 2000, 4000, 4000}, 4000);
    EXPECT_EQ(PadPoints(kUnselectedBank, 1), (std::vector<Point>{{3000, 4000}}));
    EXPECT_TRUE(Traces(1).empty());
}

TEST_F(RectangleFillTest, RectanglesOfOneSizeShareOneSquareAperture) {
    Queue(1, 0, 0, 20000, 50000);
    Queue(1, 100000, 0, 60000, 20000);
    Queue(2, 0, 0, 20000, 20000);
    PaintQueuedRectangles();
    EXPECT_EQ(Squares(), (std::vector<std::pair<int, int32_t>>{{500, 20000}}));
    const int square = DCodeSlotIndex(500);
    EXPECT_EQ(ApertureSlotOf(square)->flags & kSlotGenerated, kSlotGenerated);
    // 20000 wide: one vertical pass; 20000 high: one horizontal pass; the square is a pad.
    EXPECT_EQ(Traces(1),
              (std::vector<Segment>{{10000, 10000, 10000, 40000}, {110000, 10000, 150000, 10000}}));
    EXPECT_EQ(PadPoints(kUnselectedBank, 2), (std::vector<Point>{{10000, 10000}}));
    EXPECT_EQ(ApertureSlotOf(square)->traceUses, 2u);
    EXPECT_EQ(ApertureSlotOf(square)->padUses, 1u);
    EXPECT_TRUE(gRectangleQueue.empty());
}

TEST_F(RectangleFillTest, AWideRangeOfSizesGetsFiveClassesAndEachRectangleTheLargestThatFits) {
    // Smaller sides 10000 and 100000: half of the largest is 50000, five
    // classes 8000 apart, each class above the first two mils wider, in thousands.
    Queue(3, 0, 0, 10000, 10000);
    Queue(3, 0, 0, 100000, 100000);
    Queue(3, 0, 0, 30000, 90000);
    PaintQueuedRectangles();
    EXPECT_EQ(Squares(),
              (std::vector<std::pair<int, int32_t>>{
                  {500, 10000}, {501, 20000}, {502, 28000}, {503, 36000}, {504, 44000}}));
    EXPECT_EQ(gNewDCodeCount, 5u);
    // 10000: one pad of the smallest class; 30000 wide: class 28000.
    EXPECT_EQ(ApertureSlotOf(DCodeSlotIndex(500))->padUses, 1u);
    EXPECT_GT(ApertureSlotOf(DCodeSlotIndex(504))->traceUses, 0u);
    EXPECT_EQ(ApertureSlotOf(DCodeSlotIndex(502))->traceUses,
              2u);  // 30000 - 28000 < one step: two passes
    EXPECT_EQ(ApertureSlotOf(DCodeSlotIndex(501))->UseCount(), 0u);
}

TEST_F(RectangleFillTest, TheQueueStartsABlockWheneverTheLayerChanges) {
    Queue(1, 0, 0, 5000, 5000);
    Queue(1, 0, 0, 6000, 6000);
    Queue(2, 0, 0, 7000, 7000);
    Queue(1, 0, 0, 8000, 8000);
    ASSERT_EQ(gRectangleQueue.size(), 3u);
    EXPECT_EQ(gRectangleQueue[0].layer, 1);
    EXPECT_EQ(gRectangleQueue[0].rectangles.size(), 2u);
    EXPECT_EQ(gRectangleQueue[1].layer, 2);
    EXPECT_EQ(gRectangleQueue[2].layer, 1);
    EXPECT_EQ(gRectangleQueue[2].rectangles[0].width, 8000);
    EXPECT_EQ(gRectangleQueue[2].rectangles[0].attribute, kNewAttributeWord);
}

TEST_F(RectangleFillTest, AFailedLoadOrRectanglesWithoutAreaPaintNothing) {
    Queue(1, 0, 0, 5000, 5000);
    gLastError = 2;
    PaintQueuedRectangles();
    EXPECT_TRUE(gRectangleQueue.empty());
    EXPECT_EQ(gHighestLayerShown, 0);

    gLastError = 0;
    Queue(1, 0, 0, 0, 5000);
    Queue(1, 0, 0, -3000, 5000);
    PaintQueuedRectangles();
    EXPECT_TRUE(gRectangleQueue.empty());
    EXPECT_EQ(gHighestLayerShown, 0);
    EXPECT_TRUE(Squares().empty());
}

TEST_F(RectangleFillTest, NoApertureToBeHadEndsSilentlyAndFreesTheQueue) {
    // Every D code from the first one tried up is taken by used apertures.
    Queue(1, 0, 0, 5000, 5000);
    for (int d = 500; d < 10000 && HasRoomForDCode(); ++d) DefineRound(d, 1000 + d);
    PaintQueuedRectangles();
    EXPECT_TRUE(gRectangleQueue.empty());
    EXPECT_EQ(gHighestLayerShown, 0);
    EXPECT_EQ(shell.Count(testsupport::TextKind::ErrorBox), 0) << shell.Transcript();
}

TEST_F(RectangleFillTest, RoundingDownToThousandsLeavesSmallValues) {
    const std::vector<std::pair<uint32_t, uint32_t>> cases = {
        {999, 999}, {1000, 1000}, {1999, 1000}, {25678, 25000}};
    for (auto [in, out] : cases) {
        uint32_t v = in;
        RoundDownToThousand(v);
        EXPECT_EQ(v, out) << in;
    }
    EXPECT_EQ(RectangleMinSide({0, 0, 7, -3}), -3);
}

}  // namespace
