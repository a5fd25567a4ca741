// The grids over large blocks: a walk that uses them visits exactly the
// elements, in exactly the order, of a walk that tests every node; they offer
// a small window far fewer nodes than the block holds; every change to the
// nodes leaves them unused until they are built again, at the second refresh
// of the same elements.
#include "engine/job/block_index.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/job/block_lists.h"
#include "engine/job/element_edits.h"
#include "tests/engine/job/database_fixture.h"

namespace dbtest {
namespace {

struct Visit {
    uint8_t kind;
    Segment segment;
    Point centre;
    Point offset;
    bool operator==(const Visit&) const = default;
};

std::vector<Visit> gVisits;

void Record() {
    const ElementRegister& e = gCurrentElement;
    gVisits.push_back({e.kind, e.segment, e.kind == kArcKind ? e.arc.centre : Point{},
                       Point{gRepeatCopy.offsetX, gRepeatCopy.offsetY}});
}
ElementHandler StartBlock() { return Record; }

// A repeatable sequence of coordinates in 0 .. range - 1.
class Sequence {
  public:
    int32_t Next(int32_t range) {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<int32_t>((state_ >> 33) % static_cast<uint64_t>(range));
    }

  private:
    uint64_t state_ = 4815;
};

constexpr int32_t kSide = 1000000;

class BlockIndexTest : public DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        gVisits.clear();
    }

    // Pads, short and long traces, arcs on layer 1, and pads in a 3 x 2
    // step-and-repeat group on layer 2: every block large enough for a grid.
    void AddBoard() {
        Sequence s;
        for (int i = 0; i < 1200; ++i)
            AddPad(kUnselectedBank, 1, slot10, s.Next(kSide), s.Next(kSide));
        for (int i = 0; i < 900; ++i) {
            const int32_t x = s.Next(kSide);
            const int32_t y = s.Next(kSide);
            // One trace in thirty runs across most of the board.
            const int32_t reach = i % 30 == 0 ? kSide : 20000;
            AddTrace(kUnselectedBank, 1, slot11,
                     Segment{x, y, x + s.Next(reach) - reach / 2, y + s.Next(reach) - reach / 2});
        }
        for (int i = 0; i < 400; ++i)
            AddArc(kUnselectedBank, 1, slot10,
                   QuarterArc(s.Next(kSide), s.Next(kSide), 1000 + s.Next(30000)));
        ASSERT_TRUE(BeginStepRepeat(Level(3, 2, kSide, kSide)));
        for (int i = 0; i < 600; ++i)
            AddPad(kUnselectedBank, 2, slot11, s.Next(kSide), s.Next(kSide));
        ClearStepRepeatStack();
    }

    // A refresh notes the elements, the next one builds their grids.
    static void BuildGrids() {
        RefreshBlockIndexes();
        RefreshBlockIndexes();
    }

    static std::vector<Visit> Walk(int layer, uint8_t kind) {
        gVisits.clear();
        EnumerateElements(kUnselectedBank, layer, kind, StartBlock);
        return gVisits;
    }
};

TEST_F(BlockIndexTest, AWalkWithGridsVisitsWhatAWalkOfEveryNodeVisits) {
    AddBoard();
    const std::vector<Segment> windows = {
        {400000, 400000, 460000, 450000},      // a small window inside the board
        {-50000, -50000, 20000, 30000},        // over the board's corner
        {990000, 0, 1200000, 1000000},         // a strip along an edge
        {2400000, 1300000, 2500000, 1400000},  // inside one of the repeated copies
        {0, 0, 1000000, 300000},               // a band of rows
        {-900000, -900000, -800000, -800000},  // beside the board
        {-10, -10, 3000000, 2000000},          // everything
    };
    for (const Segment& window : windows) {
        gVisibleWindow = window;
        for (const auto& [layer, kind] : {std::pair{1, kPadKind}, std::pair{1, kTraceKind},
                                          std::pair{1, kArcKind}, std::pair{2, kPadKind}}) {
            ResetBlockIndexState();
            const std::vector<Visit> plain = Walk(layer, kind);
            BuildGrids();
            ASSERT_EQ(CurrentBlockIndexCount(), 4u);
            const std::vector<Visit> gridded = Walk(layer, kind);
            EXPECT_EQ(gridded, plain) << "layer " << layer << " kind " << int{kind} << " window "
                                      << window.x1 << "," << window.y1;
        }
    }
}

TEST_F(BlockIndexTest, ASmallWindowIsOfferedFewNodes) {
    AddBoard();
    BuildGrids();
    std::vector<void*> offered;
    for (ElementBlock* block = gBanks[kUnselectedBank][1]; block; block = block->next) {
        const uint32_t count = CountBlockElements(block);
        ASSERT_TRUE(CollectIndexedNodes(block, Segment{500000, 500000, 560000, 560000}, offered))
            << int{block->kind};
        EXPECT_LT(offered.size() * 10, count) << int{block->kind};
        // A window over the whole block is walked node by node.
        EXPECT_FALSE(CollectIndexedNodes(block, block->box, offered));
    }
}

TEST_F(BlockIndexTest, EveryChangeToTheNodesLeavesTheGridsUnused) {
    const auto firstPad = [] {
        for (ElementBlock* b = gBanks[kUnselectedBank][1]; b; b = b->next)
            if (b->kind == kPadKind) return std::pair{b, b->First<PadNode>()};
        return std::pair<ElementBlock*, PadNode*>{nullptr, nullptr};
    };
    const std::vector<std::pair<std::string, std::function<void()>>> edits = {
        {"insert", [&] { AddPad(kUnselectedBank, 1, slot10, 5, 5); }},
        {"delete",
         [&] {
             auto [block, pad] = firstPad();
             FreeElementNode(FindLinkInBlock(block, pad).Unlink(), kPadKind);
         }},
        {"unlink", [&] { FindLinkInBlock(firstPad().first, firstPad().second->next).Unlink(); }},
        {"write in place",
         [&] {
             ElementRegister reg;
             reg.kind = kPadKind;
             reg.segment = Segment{7, 7, 7, 7};
             WriteElementToNode(firstPad().second, reg);
         }},
        {"translate",
         [&] {
             gTranslation = Point{100, 100};
             TranslateBlockList(gBanks[kUnselectedBank][1]);
         }},
        {"refit the box", [&] { RecomputeBlockBox(firstPad().first); }},
        {"save for undo",
         [&] {
             BracketUndoStep(true);
             gCursor.bank = kUnselectedBank;
             gCursor.block = firstPad().first;
             gCursor.node = firstPad().second;
             gCurrentElement.layer = 1;
             gCurrentElement.kind = kPadKind;
             gCurrentElement.aperture = static_cast<uint32_t>(slot10);
             SaveElementForUndo();
             BracketUndoStep(false);
         }},
        {"free the layer", [&] { DeleteLayerElements(kUnselectedBank, 1, false); }},
    };
    AddBoard();
    for (const auto& [name, edit] : edits) {
        BuildGrids();
        ASSERT_GT(CurrentBlockIndexCount(), 0u) << name;
        edit();
        EXPECT_EQ(CurrentBlockIndexCount(), 0u) << name;
    }
}

TEST_F(BlockIndexTest, GridsAreBuiltAtTheSecondRefreshOfTheSameElements) {
    AddBoard();
    RefreshBlockIndexes();
    EXPECT_EQ(CurrentBlockIndexCount(), 0u);
    RefreshBlockIndexes();
    EXPECT_EQ(CurrentBlockIndexCount(), 4u);
    AddPad(kUnselectedBank, 1, slot10, 5, 5);
    RefreshBlockIndexes();
    EXPECT_EQ(CurrentBlockIndexCount(), 0u);
    RefreshBlockIndexes();
    EXPECT_EQ(CurrentBlockIndexCount(), 4u);
    RefreshBlockIndexes();
    EXPECT_EQ(CurrentBlockIndexCount(), 4u);
}

}  // namespace
}  // namespace dbtest
