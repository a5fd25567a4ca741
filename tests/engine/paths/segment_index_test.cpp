// The segment index: where items are filed, crossings and near ends, merging
// of collinear and nearly parallel pieces, and the output without repeats.
#include "engine/paths/segment_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <vector>

#include "engine/job/element_block.h"
#include "engine/job/element_register.h"

namespace {

using namespace engine;

class SegmentIndexTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetSegmentIndexState();
        const Segment box{0, 0, 10000, 10000};
        gSegmentIndex.Reset(&box);
    }
    void TearDown() override {
        ResetSegmentIndexState();
        gCursor = ElementLocator{};
    }

    // Indexes a trace as the enumerator would present it.
    void Index(const Segment& s, uint32_t reach = 0) {
        TraceNode& node = nodes_.emplace_back();
        node.segment = s;
        gCursor.block = &block_;
        gCursor.node = &node;
        gSegmentIndex.InsertCurrentTrace(reach);
    }

    std::vector<SegmentIndexItem*> Query(const Segment& q, uint32_t reach) {
        SegmentIndexItem** end = gSegmentIndex.Query(&out_, q, reach);
        auto** begin = reinterpret_cast<SegmentIndexItem**>(out_.data);
        return std::vector<SegmentIndexItem*>(begin, end);
    }

    // Every item filed in the tree.
    static void Collect(const SegmentIndexNode* node, std::vector<Segment>& out) {
        if (node == nullptr) return;
        for (const SegmentIndexItem* item = node->items; item != nullptr; item = item->next)
            out.push_back(item->segment);
        for (const SegmentIndexNode* child : node->children) Collect(child, out);
    }
    static std::vector<Segment> Filed() {
        std::vector<Segment> out;
        Collect(gSegmentIndex.Root(), out);
        return out;
    }

    ElementBlock block_{kTraceKind, 1};
    std::deque<TraceNode> nodes_;
    ByteBuffer out_;
};

TEST_F(SegmentIndexTest, ItemsStopAtTheFirstCentreLineTheyTouch) {
    Index(Segment{4990, 5000, 5010, 5000});  // on the root's horizontal centre line, short as it is
    Index(Segment{7000, 7000, 7100, 7100});  // well inside NE: goes down
    const SegmentIndexNode* root = gSegmentIndex.Root();
    ASSERT_NE(root->items, nullptr);
    EXPECT_EQ(root->items->segment, (Segment{4990, 5000, 5010, 5000}));
    EXPECT_EQ(root->items->next, nullptr);
    ASSERT_NE(root->children[0], nullptr);
    for (int q = 1; q < 4; ++q) EXPECT_EQ(root->children[q], nullptr);
}

TEST_F(SegmentIndexTest, IndexedTracesAreExtendedAndCanonical) {
    Index(Segment{3000, 1000, 1000, 1000}, 100);
    EXPECT_EQ(Filed(), (std::vector<Segment>{{900, 1000, 3100, 1000}}));
    EXPECT_EQ(gSegmentIndex.FindAndMerge(Segment{1000, 1000, 3000, 1000}, 99), nullptr);
    SegmentIndexItem* found = gSegmentIndex.FindAndMerge(Segment{1000, 1000, 3000, 1000}, 100);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->segment, (Segment{900, 1000, 3100, 1000}));
    EXPECT_NE(found->flags & SegmentIndexItem::kMerged, 0);
}

TEST_F(SegmentIndexTest, CollinearOverlappingPiecesComeBackAsOne) {
    Index(Segment{1000, 1000, 5000, 1000});
    Index(Segment{8000, 1000, 3000, 1000});
    const std::vector<SegmentIndexItem*> found = Query(Segment{4000, 0, 4000, 2000}, 0);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->segment, (Segment{1000, 1000, 8000, 1000}));
    EXPECT_EQ(Filed(), (std::vector<Segment>{{1000, 1000, 8000, 1000}}));
}

TEST_F(SegmentIndexTest, WithoutReachOnlyStraddlingItemsOffTheQueryStartAreFound) {
    struct Case {
        Segment item;
        bool found;
    };
    const Segment q{2000, 2000, 2000, 4000};
    for (const Case& c :
         {Case{{1000, 3000, 3000, 3000}, true},      // crosses
          Case{{2000, 3000, 3000, 3000}, true},      // one end on q's line: a different side
          Case{{2500, 3000, 3000, 3000}, false},     // beside q
          Case{{1000, 4500, 3000, 4500}, false},     // past q's far end
          Case{{1000, 1000, 3000, 3000}, false},     // its line runs through q's start
          Case{{2000, 1000, 2000, 5000}, false}}) {  // collinear: no straddle
        SetUp();
        Index(c.item);
        EXPECT_EQ(Query(q, 0).size(), c.found ? 1u : 0u) << c.item.x1 << "," << c.item.y1;
    }
}

TEST_F(SegmentIndexTest, NearEndsAndCrossingsWithAReachAppearOnce) {
    Index(Segment{1050, 30, 2000, 500});  // starts 58 units from q's far end
    Index(Segment{1030, -50, 1030, 50});  // crosses q extended by the reach, and ends near it too
    Index(Segment{5000, 5000, 6000, 5000});
    const Segment q{0, 0, 1000, 0};
    std::vector<SegmentIndexItem*> found = Query(q, 100);
    ASSERT_EQ(found.size(), 2u);
    std::vector<Segment> segments{found[0]->segment, found[1]->segment};
    std::sort(segments.begin(), segments.end(),
              [](const Segment& a, const Segment& b) { return CompareSegments(a, b) < 0; });
    EXPECT_EQ(segments, (std::vector<Segment>{{1030, -50, 1030, 50}, {1050, 30, 2000, 500}}));

    for (SegmentIndexItem* item : found) item->flags |= SegmentIndexItem::kLeftOut;
    EXPECT_TRUE(Query(q, 100).empty());
    EXPECT_EQ(Query(q, 0).size(), 0u);  // without a reach neither reaches q
}

TEST_F(SegmentIndexTest, CrossingPiecesFuseOnlyWhenNearlyParallel) {
    struct Case {
        Segment other;
        std::vector<Segment> result;
    };
    const Segment base{1000, 1000, 4000, 1000};
    for (const Case& c :
         {Case{{3000, 990, 6000, 1020}, {{1000, 1000, 6000, 1020}}},  // slight angle: fused
          Case{{3000, 500, 3500, 1500}, {{1000, 1000, 4000, 1000}, {3000, 500, 3500, 1500}}}}) {
        SetUp();
        Index(base);
        Index(c.other);
        Query(Segment{2000, 0, 2000, 2000},
              0);  // reaches the base only; merging takes in the other
        std::vector<Segment> filed = Filed();
        std::sort(filed.begin(), filed.end(),
                  [](const Segment& a, const Segment& b) { return CompareSegments(a, b) < 0; });
        EXPECT_EQ(filed, c.result) << c.other.x1;
    }
}

TEST_F(SegmentIndexTest, StraddleNeedsBothSegmentsToPartTheOtherEnds) {
    EXPECT_TRUE(SegmentEndsStraddle(Segment{0, 0, 10, 10}, Segment{0, 10, 10, 0}));
    EXPECT_TRUE(
        SegmentEndsStraddle(Segment{0, 0, 10, 0}, Segment{5, 0, 5, 10}));  // an end on the line
    EXPECT_FALSE(SegmentEndsStraddle(Segment{0, 0, 10, 0}, Segment{20, -5, 20, 5}));
    EXPECT_FALSE(SegmentEndsStraddle(Segment{0, 0, 10, 0}, Segment{20, 0, 30, 0}));
}

}  // namespace
