// Moving, copying, replicating and transferring the selection, stretching
// traces, and whole-layer moves, run as the tools and commands run them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/commands/move_copy_selection.h"
#include "app/commands/move_layers.h"
#include "app/dialogs/layer_choice_dialog.h"
#include "app/tools/rubber_band.h"
#include "app/tools/tool_command_hooks.h"
#include "engine/core/program_options.h"
#include "engine/geometry/arc.h"
#include "engine/geometry/transform.h"
#include "engine/job/layer_set.h"
#include "engine/job/layer_table.h"
#include "tests/app/geometry_fixture.h"

namespace {

using engine::Point;
using engine::Segment;

// Places pads, traces and arcs directly in the banks of the database, runs the move, copy, stretch
// and layer commands, and then reads back positions, counts, status texts and message boxes. For
// the cursor-driven tools the offset is the cursor position minus the marked position, so both
// globals are set before each hook runs. Selected and unselected elements live in separate banks,
// and which bank a result lands in is part of what is checked. Several tests also undo the command
// and expect the original coordinates again.
class MoveCopyTest : public testsupport::GeometryTest {
  protected:
    void SetUp() override {
        GeometryTest::SetUp();
        // The aperture can be defined only once the base fixture is set up. The tests hand on the
        // returned value, not the literal 10, when they add elements.
        d10 = DefineRound(10, 10000);
    }
    int d10 = 0;
};

TEST_F(MoveCopyTest, ReplicateAndTransferFillConsecutiveLayersFromTheDestination) {
    struct Case {
        app::CommandId command;
        int keptOnSources;  // elements left on layers 3 and 5
        const char* status;
    };
    // Three elements lie on two source layers, 3 and 5. With destination 10 they go to layers 10
    // and 11: the sources are packed in order and the gap between them isn't kept.
    const Case cases[] = {
        {app::kReplicateSelectionCommand, 3, "3 elements replicated"},
        {app::kTransferSelectionCommand, 0, "3 elements transferred"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // Starts each case with no elements from the one before; d10 stays usable afterwards.
        engine::ClearDatabase();
        AddPad(engine::kSelectedBank, 3, d10, 0, 0);
        AddPad(engine::kSelectedBank, 3, d10, 1000, 0);
        AddTrace(engine::kSelectedBank, 5, d10, Segment{0, 0, 5000, 0});
        // The answer for control 1212 must be in place before the command runs, as the command
        // asks for the destination layer while it runs.
        AnswerTexts({{1212, "10"}});
        ASSERT_TRUE(Run(c.command));
        EXPECT_EQ(Status(), c.status);
        // Adds up both banks, so the check holds whether the originals stay selected or not: 2
        // pads and 1 trace after replicating, nothing after transferring.
        EXPECT_EQ(CountNodes(engine::kSelectedBank, 3) + CountNodes(engine::kSelectedBank, 5) +
                      CountNodes(engine::kUnselectedBank, 3) +
                      CountNodes(engine::kUnselectedBank, 5),
                  c.keptOnSources);
        // Replicas land unselected; transferred elements stay selected.
        const int bank = c.command == app::kReplicateSelectionCommand ? engine::kUnselectedBank
                                                                      : engine::kSelectedBank;
        EXPECT_EQ(CountNodes(bank, 10, engine::kPadKind), 2);
        EXPECT_EQ(CountNodes(bank, 11, engine::kTraceKind), 1);
        // The element counts are kept apart from the nodes and have to agree with them, both after
        // the command and after undo.
        EXPECT_EQ(engine::gElementCounts[10][engine::kPadKind], 2u);
        EXPECT_EQ(engine::gElementCounts[11][engine::kTraceKind], 1u);

        // One undo step covers all source layers, and for both commands the originals end up in
        // the selected bank.
        engine::UndoLastStep();
        EXPECT_EQ(CountNodes(engine::kSelectedBank, 3), 2);
        EXPECT_EQ(CountNodes(engine::kSelectedBank, 5), 1);
        EXPECT_EQ(CountNodes(engine::kUnselectedBank, 10) + CountNodes(engine::kSelectedBank, 10),
                  0);
        EXPECT_EQ(engine::gElementCounts[10][engine::kPadKind], 0u);
    }
}

TEST_F(MoveCopyTest, DestinationsOutsideTheLayersOrOntoTheSourceAreRefusedBeforeAnythingMoves) {
    struct Case {
        app::SelectionCopyMode mode;
        int destination;
        const char* error;
    };
    // Layers 3, 5 and 7 need three consecutive destinations. From 98 they would be 98, 99 and 100,
    // so the last is invalid; from 99 the second already is. From 3, layer 3 would land on itself.
    // From 4, layer 3 goes to 4 but layer 5 would land on 5, so a clash on a later source is
    // refused too.
    const Case cases[] = {
        {app::SelectionCopyMode::kTransfer, 99, "Error 98: Invalid layer number: 100"},
        {app::SelectionCopyMode::kReplicate, 98, "Error 98: Invalid layer number: 100"},
        {app::SelectionCopyMode::kTransfer, 0, "Error 98: Invalid layer number: 0"},
        {app::SelectionCopyMode::kTransfer, 3, "Error 19: Null operation"},
        {app::SelectionCopyMode::kReplicate, 4, "Error 19: Null operation"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        engine::ClearDatabase();
        AddPad(engine::kSelectedBank, 3, d10, 0, 0);
        AddPad(engine::kSelectedBank, 5, d10, 0, 0);
        AddPad(engine::kSelectedBank, 7, d10, 0, 0);
        shell->ClearRecord();
        EXPECT_EQ(app::CopyOrMoveSelection(c.mode, c.destination), 0u);
        EXPECT_EQ(shell->LastErrorBox(), c.error);
        EXPECT_EQ(CountNodes(engine::kSelectedBank, 3), 1);
        EXPECT_EQ(CountNodes(engine::kSelectedBank, 5), 1);
        EXPECT_EQ(CountNodes(engine::kSelectedBank, 7), 1);
        // The highest layer of the selected bank stays 7 and the staging bank stays empty, so the
        // refusal came before any element was staged. No undo step is left either.
        EXPECT_EQ(engine::gHighestLayer[engine::kSelectedBank], 7);
        EXPECT_EQ(engine::gHighestLayer[engine::kStagingBank], 0);
        EXPECT_FALSE(engine::CanUndo());
    }
}

TEST_F(MoveCopyTest, TheCopyToolCopiesTheSameSelectionAgainOnEveryClick) {
    AddPad(engine::kSelectedBank, 1, d10, 1000, 2000);
    engine::gMarkedPos = Point{1000, 2000};
    // The mark stays at (1000, 2000), so the offsets are (3000, 0) and then (0, 7000), both
    // measured from the original. Copies land unselected; if they were selected, the second click
    // would copy two elements and the status would differ.
    for (const Point cursor : {Point{4000, 2000}, Point{1000, 9000}}) {
        engine::gCursorPos = cursor;
        app::MoveOrCopySelectionToCursorHook(false);
        EXPECT_EQ(Status(), "One element copied");
    }
    EXPECT_EQ(PadPoints(engine::kSelectedBank, 1), std::vector<Point>{Point(1000, 2000)});
    std::vector<Point> copies = PadPoints(engine::kUnselectedBank, 1);
    // Sorted so that the check doesn't depend on the order of the nodes in the bank.
    std::sort(copies.begin(), copies.end(),
              [](const Point& a, const Point& b) { return engine::ComparePoints(a, b) < 0; });
    EXPECT_EQ(copies, (std::vector<Point>{Point(1000, 9000), Point(4000, 2000)}));
}

TEST_F(MoveCopyTest, TheMoveToolMovesTheMarkAlongAndUndoPutsTheSelectionBack) {
    AddPad(engine::kSelectedBank, 1, d10, 1000, 2000);
    AddTrace(engine::kSelectedBank, 2, d10, Segment{0, 0, 100, 100});
    engine::gMarkedPos = Point{1000, 2000};
    engine::gCursorPos = Point{1500, 2000};
    app::MoveOrCopySelectionToCursorHook(true);
    EXPECT_EQ(Status(), "2 elements moved");
    EXPECT_EQ(PadPoints(engine::kSelectedBank, 1), std::vector<Point>{Point(1500, 2000)});
    EXPECT_EQ(TraceSegments(engine::kSelectedBank, 2), (std::vector<Segment>{{500, 0, 600, 100}}));
    // The mark ends at the cursor, so a further move would be measured from the new place. The
    // offset here is (500, 0), which takes the trace from 0,0,100,100 to 500,0,600,100.
    EXPECT_EQ(engine::gMarkedPos, (Point{1500, 2000}));
    engine::UndoLastStep();
    EXPECT_EQ(PadPoints(engine::kSelectedBank, 1), std::vector<Point>{Point(1000, 2000)});
    EXPECT_EQ(TraceSegments(engine::kSelectedBank, 2), (std::vector<Segment>{{0, 0, 100, 100}}));
}

TEST_F(MoveCopyTest, StretchMovesTheEndsInsideTheRectangleAndKeepsArcsThatCannotFollow) {
    AddTrace(engine::kSelectedBank, 1, d10, Segment{0, 0, 10000, 0});        // one end inside
    AddTrace(engine::kSelectedBank, 1, d10, Segment{9000, 500, 9500, 500});  // wholly inside
    AddPad(engine::kSelectedBank, 1, d10, 0, 5000);                          // outside
    engine::ArcRecord arc;
    arc.SetCircle(Point{0, 0}, 10000);
    arc.start = Point{10000, 0};
    arc.end = Point{-10000, 0};
    arc.Fit(false, true);
    // A half circle whose start is dragged onto its end: no arc fits.
    AddArc(engine::kSelectedBank, 2, d10, arc);
    // The corners are given from right to left and top to bottom, so the tool can't rely on start
    // being the smaller one. The rectangle spans x 8000 to 12000 and y -1000 to 1000.
    app::gRubberBand.start = Point{12000, 1000};
    app::gRubberBand.end = Point{8000, -1000};
    // The offset is (-20000, 0). The first trace keeps its end at 0,0 and the other goes from
    // 10000 to -10000; the second trace moves whole, from 9000 and 9500 to -11000 and -10500.
    engine::gMarkedPos = Point{10000, 0};
    engine::gCursorPos = Point{-10000, 0};
    app::StretchSelectedTracesHook();
    std::vector<Segment> traces = TraceSegments(engine::kSelectedBank, 1);
    std::sort(traces.begin(), traces.end(),
              [](const Segment& a, const Segment& b) { return engine::CompareSegments(a, b) < 0; });
    EXPECT_EQ(traces, (std::vector<Segment>{{-11000, 500, -10500, 500}, {0, 0, -10000, 0}}));
    EXPECT_EQ(PadPoints(engine::kSelectedBank, 1), std::vector<Point>{Point(0, 5000)});
    // The arc that can't be refitted stays in the database and is counted in a warning, while the
    // traces of the same stretch still move.
    EXPECT_EQ(CountNodes(engine::kSelectedBank, 2, engine::kArcKind), 1);
    EXPECT_NE(shell->LastWarningBox().find("1 arc(s) could not follow"), std::string::npos)
        << shell->Transcript();
}

TEST_F(MoveCopyTest, LayerMovesReportTheirLayersAndUndoMovesThemBack) {
    AddPad(engine::kUnselectedBank, 1, d10, 0, 0);
    AddPad(engine::kSelectedBank, 2, d10, 100, 0);
    AddPad(engine::kUnselectedBank, 3, d10, 200, 0);
    // Hiding layer 3 leaves layers 1 and 2 for the visible-layer move, which is why the status
    // says two and the pad on layer 3 stays at (200, 0).
    engine::SetLayerFlags(3, false, engine::kLayerVisible);
    engine::gAllLayersMode = 1;
    engine::gMarkedPos = Point{0, 0};
    engine::gCursorPos = Point{1000, 0};
    app::MoveVisibleLayersHook();
    EXPECT_EQ(Status(), "2 layers moved");
    EXPECT_EQ(PadPoints(engine::kUnselectedBank, 1), std::vector<Point>{Point(1000, 0)});
    EXPECT_EQ(PadPoints(engine::kUnselectedBank, 3), std::vector<Point>{Point(200, 0)});

    // Move Chosen takes a hidden layer when it is chosen.
    engine::LayerSet set;
    set.Add(3);
    // The mark is still at (0, 0), because a layer move doesn't carry it along as the selection
    // move does. The offset is therefore (0, 500), shown as 0.0005 in user units; a single moved
    // layer reports its offset, while the two layers above gave only their count.
    engine::gCursorPos = Point{0, 500};
    app::MoveChosenLayersHook(set);
    EXPECT_EQ(Status(), "One layer moved by 0 0.0005");
    EXPECT_EQ(PadPoints(engine::kUnselectedBank, 3), std::vector<Point>{Point(200, 500)});

    // Clears the earlier statuses so that the texts found below come from the undo calls. The
    // chosen-layer move is undone first, with its offset negated, then the visible-layer move.
    shell->ClearRecord();
    engine::UndoLastStep();
    engine::UndoLastStep();
    const std::vector<std::string> shown = shell->Texts(testsupport::TextKind::Status);
    EXPECT_NE(std::find(shown.begin(), shown.end(), "One layer moved by 0 -0.0005 back"),
              shown.end())
        << shell->Transcript();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "2 layers moved back"), shown.end());
    EXPECT_EQ(PadPoints(engine::kUnselectedBank, 1), std::vector<Point>{Point(0, 0)});
    EXPECT_EQ(PadPoints(engine::kSelectedBank, 2), std::vector<Point>{Point(100, 0)});
    EXPECT_EQ(PadPoints(engine::kUnselectedBank, 3), std::vector<Point>{Point(200, 0)});

    // MoveActiveLayers takes its offset from this global, not from the mark and cursor, and
    // refuses a zero offset with an error box and a false result.
    engine::gTranslation = Point{};
    EXPECT_FALSE(app::MoveActiveLayers());
    EXPECT_EQ(shell->LastErrorBox(), "Error 86: Move by 0");
}

}  // namespace
