// Select > Chain: chains with and without branching from the cursor, the two
// failures, exact end matching, elements that share both ends, identical
// duplicates, full circles, loops, deselection and chains across layers.
#include "engine/paths/chain_search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/abort.h"
#include "engine/core/view_state.h"
#include "engine/job/apply_selection.h"
#include "engine/job/element_database.h"
#include "engine/job/layer_set.h"
#include "engine/job/staging_banks.h"
#include "engine/job/undo.h"
#include "tests/engine/job/apply_fixture.h"
#include "tests/engine/paths/chain_tool.h"

namespace chaintest {

using namespace engine;
using testsupport::TextKind;

class ChainSearchTest : public applytest::JobTest {
  protected:
    // Half circle of radius r about c, clockwise from (c.x + r, c.y) below the
    // centre when lower, else from (c.x - r, c.y) above it.
    static ArcRecord HalfCircle(const Point& c, int32_t r, bool lower) {
        ArcRecord arc;
        arc.centre = c;
        arc.start = {lower ? r : -r, 0};
        arc.end = {lower ? -r : r, 0};
        EXPECT_TRUE(arc.Fit(false, false));
        return arc;
    }

    // The four traces of X0Y0D02*X1000Y0D01*X2000Y0D01*X2000Y1000D01*X1000Y0D02*X1000Y1000D01 (2.4
    // inch).
    void AddForkedPath() {
        for (const Segment& s :
             {Segment{0, 0, 100000, 0}, Segment{100000, 0, 200000, 0},
              Segment{200000, 0, 200000, 100000}, Segment{100000, 0, 100000, 100000}}) {
            AddTrace(0, 1, slot10, s);
        }
    }

    static int Elements(int bank, int layer) { return CountNodes(bank, layer); }
};

TEST_F(ChainSearchTest, ForkedPathWithAndWithoutBranching) {
    struct Case {
        bool branching;
        const char* status;
        int selected;
    };
    for (const Case& c : {Case{false, "Chain length = 0.1 inch (1 traces)", 1},
                          Case{true, "Chain length = 0.4 inch (4 traces)", 4}}) {
        engine::ResetEngineModules();
        slot10 = DefineRound(10, 10000);
        AddForkedPath();
        shell.ClearRecord();
        gCursorPos = {0, 0};
        RunChainTool(0, c.branching);
        EXPECT_EQ(shell.LastStatus(), c.status) << c.branching;
        EXPECT_EQ(Elements(1, 1), c.selected) << c.branching;
        EXPECT_EQ(Elements(0, 1), 4 - c.selected) << c.branching;
        EXPECT_TRUE(gChainEnds.empty());
        EXPECT_TRUE(StagingEmpty());
    }
    // The first trace is the one selected without branching.
    ASSERT_NE(gBanks[1][1], nullptr);
}

TEST_F(ChainSearchTest, NoChainAtTheCursorChangesNothing) {
    AddForkedPath();
    gCursorPos = {50000, 0};
    RunChainTool(0, true);
    EXPECT_EQ(shell.LastErrorBox(), "There is no chain starting at cursor");
    EXPECT_FALSE(shell.Beeps().empty());
    EXPECT_EQ(Elements(0, 1), 4);
    EXPECT_EQ(Elements(1, 1), 0);
    EXPECT_TRUE(gChainEnds.empty());
    EXPECT_FALSE(CanUndo());
}

TEST_F(ChainSearchTest, NothingToSearchIsErrorTwentyOne) {
    AddPad(0, 1, slot10, 0, 0);
    gCursorPos = {0, 0};
    RunChainTool(0, false);
    EXPECT_EQ(shell.LastErrorBox(), "Error 21: Nothing selected by frame");
    RunChainTool(1, false);  // nothing selected either
    EXPECT_EQ(shell.Count(TextKind::ErrorBox), 2);
}

TEST_F(ChainSearchTest, EndsMustCoincideExactly) {
    AddTrace(0, 1, slot10, Segment{0, 0, 1000, 0});
    AddTrace(0, 1, slot10, Segment{1001, 0, 2000, 0});  // one unit off
    gCursorPos = {0, 0};
    RunChainTool(0, true);
    EXPECT_EQ(shell.LastStatus(), "Chain length = 0.001 inch (1 traces)");
    EXPECT_EQ(Elements(1, 1), 1);
}

TEST_F(ChainSearchTest, ATJunctionEndsTheWalkWithoutBranching) {
    // (0,0)-(10,0)-(20,0)-(30,0), a branch up at (20,0).
    for (const Segment& s : {Segment{0, 0, 10000, 0}, Segment{10000, 0, 20000, 0},
                             Segment{20000, 0, 30000, 0}, Segment{20000, 0, 20000, 5000}}) {
        AddTrace(0, 1, slot10, s);
    }
    gCursorPos = {0, 0};
    RunChainTool(0, false);
    EXPECT_EQ(shell.LastStatus(), "Chain length = 0.02 inch (2 traces)");
    EXPECT_EQ(Elements(0, 1), 2);
}

TEST_F(ChainSearchTest, BranchingTakesLoopsAndBranchesOnce) {
    // A square loop with a tail at the start and two spurs at one corner.
    for (const Segment& s :
         {Segment{-1000, 0, 0, 0}, Segment{0, 0, 1000, 0}, Segment{1000, 0, 1000, 1000},
          Segment{1000, 1000, 0, 1000}, Segment{0, 1000, 0, 0}, Segment{1000, 1000, 2000, 1000},
          Segment{1000, 1000, 1000, 2000}, Segment{5000, 5000, 6000, 5000}}) {
        AddTrace(0, 1, slot10, s);
    }
    gCursorPos = {-1000, 0};
    RunChainTool(0, true);
    EXPECT_EQ(shell.LastStatus(), "Chain length = 0.007 inch (7 traces)");
    EXPECT_EQ(Elements(0, 1), 1);  // the separate trace stays
}

TEST_F(ChainSearchTest, AClosedLoopIsWalkedBackToItsStart) {
    for (const Segment& s :
         {Segment{0, 0, 1000, 0}, Segment{1000, 0, 1000, 1000}, Segment{1000, 1000, 0, 0}}) {
        AddTrace(0, 1, slot10, s);
    }
    gCursorPos = {1000, 1000};
    RunChainTool(0, false);
    EXPECT_EQ(shell.LastStatus(), "Chain length = 0.003414 inch (3 traces)");
}

TEST_F(ChainSearchTest, ElementsThatShareBothEndsAreBothTaken) {
    // A D shape: a trace and a half circle between the same two points.
    AddTrace(0, 1, slot10, Segment{-10000, 0, 10000, 0});
    AddArc(0, 1, slot10, HalfCircle({0, 0}, 10000, true));
    // A circle made of two half circles further right.
    AddArc(0, 1, slot10, HalfCircle({50000, 0}, 10000, true));
    AddArc(0, 1, slot10, HalfCircle({50000, 0}, 10000, false));
    gCursorPos = {-10000, 0};
    RunChainTool(0, true);
    EXPECT_EQ(shell.LastStatus(), "Chain length = 0.051416 inch (2 traces)");
    gCursorPos = {40000, 0};
    RunChainTool(0, false);
    EXPECT_EQ(shell.LastStatus(), "Chain length = 0.062832 inch (2 traces)");
    EXPECT_EQ(Elements(0, 1), 0);
}

TEST_F(ChainSearchTest, IdenticalTracesCountOnceAndTheHigherNodeIsSelected) {
    AddTrace(0, 1, slot10, Segment{0, 0, 1000, 0});
    AddTrace(0, 1, slot10, Segment{1000, 0, 0, 0});  // the same trace drawn back
    AddTrace(0, 1, slot10, Segment{1000, 0, 2000, 0});
    const ElementBlock* block = gBanks[0][1];
    const TraceNode* drawnBack = block->First<TraceNode>()->next;
    const TraceNode* first = drawnBack->next;
    const TraceNode* lower = first < drawnBack ? first : drawnBack;
    gCursorPos = {0, 0};
    RunChainTool(0, false);
    EXPECT_EQ(shell.LastStatus(), "Chain length = 0.002 inch (2 traces)");
    ASSERT_EQ(Elements(0, 1), 1);
    const TraceNode* left = gBanks[0][1]->First<TraceNode>();
    EXPECT_EQ(left, lower);
}

TEST_F(ChainSearchTest, AFullCircleIsNeverPartOfAChain) {
    ArcRecord circle;
    circle.SetCircle({10000, 0}, 10000);
    AddArc(0, 1, slot10, circle);
    AddTrace(0, 1, slot10, Segment{0, 0, 20000, 0});
    gCursorPos = {20000, 0};
    RunChainTool(0, true);
    EXPECT_EQ(shell.LastStatus(), "Chain length = 0.02 inch (1 traces)");
    EXPECT_EQ(Elements(0, 1), 1);
}

TEST_F(ChainSearchTest, DeselectingMovesTheChainBackToTheUnselectedBank) {
    AddForkedPath();
    gCursorPos = {0, 0};
    RunChainTool(0, true);
    ASSERT_EQ(Elements(1, 1), 4);
    gCursorPos = {200000, 100000};
    RunChainTool(1, false);
    EXPECT_EQ(shell.LastStatus(), "Chain length = 0.2 inch (2 traces)");
    EXPECT_EQ(Elements(1, 1), 2);
    EXPECT_EQ(Elements(0, 1), 2);
}

TEST_F(ChainSearchTest, TheRecordOfTheOtherEndBelongsToTheSameElement) {
    // The same segment on two layers; on layer 2 it goes on to (2000,0).
    AddTrace(0, 1, slot10, Segment{0, 0, 1000, 0});
    AddTrace(0, 2, slot10, Segment{0, 0, 1000, 0});
    AddTrace(0, 2, slot10, Segment{1000, 0, 2000, 0});
    AddTrace(0, 1, slot10, Segment{5000, 5000, 6000, 5000});  // apart; moves the binary searches
    gAllLayersMode = 1;
    gCursorPos = {0, 0};
    RunChainTool(0, false);
    // One of the two copies; at (1000,0) two ends remain, so the walk stops there.
    EXPECT_EQ(shell.LastStatus(), "Chain length = 0.001 inch (1 traces)");
    EXPECT_EQ(Elements(1, 1) + Elements(1, 2), 1);

    RunChainTool(0, true);  // from (0,0) again: the other copy and the continuation
    EXPECT_EQ(shell.LastStatus(), "Chain length = 0.002 inch (2 traces)");
    EXPECT_EQ(Elements(1, 1) + Elements(1, 2), 3);
}

TEST_F(ChainSearchTest, AUserAbortChangesNothing) {
    AddForkedPath();
    gCursorPos = {0, 0};
    shell.AbortAfterPolls(0);
    RunChainTool(0, true);
    EXPECT_EQ(Elements(0, 1), 4);
    EXPECT_EQ(Elements(1, 1), 0);
    EXPECT_TRUE(gChainEnds.empty());
}

// Guards against undo deleting what a selection moved: the chain's elements
// change banks, and undo moves them back where they were, both ways.
TEST_F(ChainSearchTest, UndoMovesTheChainBackInsteadOfDeletingIt) {
    AddForkedPath();
    gCursorPos = {0, 0};
    for (int bank : {0, 1}) {
        RunChainTool(bank, true);
        ASSERT_EQ(Elements(1 - bank, 1), 4) << bank;
        ASSERT_TRUE(CanUndo());
        UndoLastStep();
        EXPECT_EQ(Elements(bank, 1), 4) << bank;
        EXPECT_EQ(Elements(1 - bank, 1), 0) << bank;
        EXPECT_EQ(gElementCounts[1][kTraceKind], 4u) << bank;
        EXPECT_TRUE(StagingEmpty());
        EXPECT_EQ(shell.LastStatus(), "4 elements moved back") << bank;
        if (bank == 0) RunChainTool(0, true);  // selected again, then deselected by the chain
    }
}

}  // namespace chaintest
