// The common ending of a selection edit: what a run staged goes back to its
// bank whether the run succeeded or failed, with undo on or off.
#include "engine/job/apply_selection.h"

#include <gtest/gtest.h>

#include "tests/engine/job/apply_fixture.h"

namespace {

using namespace engine;
using applytest::JobTest;

int gVisited = 0;

// Moves the first pad it sees by (100, 0), then stops the walk.
ApplyAction MoveOneThenStop() {
    if (gVisited++ > 0) return ApplyAction::Stop;
    SaveElementForUndo();
    static_cast<PadNode*>(gCursor.node)->x += 100;
    return ApplyAction::Refile;
}

ApplyAction MoveEveryPad() {
    SaveElementForUndo();
    static_cast<PadNode*>(gCursor.node)->x += 100;
    return ApplyAction::Refile;
}

class ApplySelectionTest : public JobTest {};

TEST_F(ApplySelectionTest, AFailedRunMergesWhatItStagedWithUndoOnOrOff) {
    for (const int undoLimit : {0, 100000}) {
        SCOPED_TRACE(undoLimit);
        ClearDatabase();
        gOptions.gUndoLimit() = undoLimit;
        AddPad(kSelectedBank, 1, slot10, 0, 0);
        AddPad(kSelectedBank, 1, slot10, 10, 0);
        AddPad(kSelectedBank, 1, slot10, 20, 0);
        gVisited = 0;
        BracketUndoStep(true);
        const ElementCallbacks callbacks{{MoveOneThenStop, nullptr, nullptr, nullptr}};
        const bool ok = ApplyToVisibleSelection(&callbacks);
        EXPECT_FALSE(ok);
        EXPECT_FALSE(FinishMoveRun(ok));
        BracketUndoStep(false);
        EXPECT_TRUE(StagingEmpty());
        EXPECT_EQ(CountNodes(kSelectedBank, 1, kPadKind), 3);
        EXPECT_EQ(gElementCounts[1][kPadKind], 3u);
        // No count phrase for a failed run.
        EXPECT_EQ(shell.LastStatus().find("moved"), std::string::npos) << shell.Transcript();
        if (undoLimit != 0) {
            UndoLastStep();
            std::vector<Point> pads = PadPoints(kSelectedBank, 1);
            std::sort(pads.begin(), pads.end(),
                      [](const Point& a, const Point& b) { return ComparePoints(a, b) < 0; });
            EXPECT_EQ(pads, (std::vector<Point>{{0, 0}, {10, 0}, {20, 0}}));
        }
    }
}

TEST_F(ApplySelectionTest, ASuccessfulRunReportsTheCountWithTheVerb) {
    AddPad(kSelectedBank, 2, slot10, 0, 0);
    AddPad(kSelectedBank, 2, slot10, 10, 0);
    const ElementCallbacks callbacks{{MoveEveryPad, nullptr, nullptr, nullptr}};
    EXPECT_TRUE(FinishApplyRun(ApplyToVisibleSelection(&callbacks), "nudged"));
    EXPECT_EQ(shell.LastStatus(), "2 elements nudged");
    EXPECT_TRUE(StagingEmpty());
    EXPECT_EQ(CountNodes(kSelectedBank, 2, kPadKind), 2);
}

}  // namespace
