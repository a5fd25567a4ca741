// Rotate, Mirror and Scale of the selection through their dialogs and tool
// hooks: the elements, the apertures they end up with, and undo of both.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/commands/transform_selection.h"
#include "app/dialogs/transform_center_dialog.h"
#include "app/dialogs/value_entry.h"
#include "app/tools/tool_command_hooks.h"
#include "engine/apertures/aperture_table.h"
#include "engine/apertures/shape_types.h"
#include "engine/core/program_options.h"
#include "engine/polygons/outline.h"
#include "engine/polygons/polygon.h"
#include "tests/app/geometry_fixture.h"

namespace {

using engine::Point;
using engine::Segment;

// Each test queues the dialog's answer, runs a hook or command, and then reads the banks, the
// apertures and the status text. The two apertures are defined anew for each test, so one that
// resizes them does not affect the next.
class TransformTest : public testsupport::GeometryTest {
  protected:
    void SetUp() override {
        GeometryTest::SetUp();
        // The unequal sides make a quarter turn visible, as 20000 by 10000 becomes 10000 by 20000.
        rect10 = DefineShape(10, engine::kRectangleShape, 20000, 10000);
        round11 = DefineRound(11, 1000);
    }
    static const engine::ApertureShape& ShapeOf(int slot) { return *engine::ApertureShapeOf(slot); }
    // The aperture slot of the only pad block of the list.
    static int PadSlot(int bank, int layer) {
        const engine::ElementBlock* b = engine::gBanks[bank][layer];
        // An empty layer and one with several blocks both give -1, so a selection split over two
        // apertures does not pass for a single slot.
        return b != nullptr && b->next == nullptr ? b->aperture : -1;
    }
    // The dialog runs inside the hook, so its answer must be queued before the hook is called.
    void AnswerDegrees(const char* degrees) { AnswerTexts({{app::kValueEdit, degrees}}); }
    void AnswerScale(const char* x, const char* y, bool dcodes) {
        AnswerTexts({{app::kScaleXEdit, x},
                     {app::kScaleYEdit, y},
                     {app::kScaleDCodesCheck, dcodes ? "1" : "0"}});
    }
    int rect10 = 0;
    int round11 = 0;
};

TEST_F(TransformTest, ARotatedPadOfARectangleTakesANewDCodeUnlessEveryElementTurns) {
    AddPad(engine::kSelectedBank, 1, rect10, 0, 0);
    // This unselected pad shares D10 with the selected one. Turning D10 itself would turn both, so
    // the rotation has to create another D code.
    AddPad(engine::kUnselectedBank, 1, rect10, 50000, 0);
    AnswerDegrees("90");
    app::RotateSelectionHook();
    EXPECT_EQ(Status(), "One element rotated. 1 new D Code(s) created");
    const int turned = PadSlot(engine::kSelectedBank, 1);
    ASSERT_NE(turned, rect10);
    EXPECT_EQ(ShapeOf(turned).type, engine::kRectangleShape);
    EXPECT_EQ(ShapeOf(turned).sizeX, 10000);
    EXPECT_EQ(ShapeOf(turned).sizeY, 20000);
    // The old aperture keeps its width of 20000, and the unselected pad still refers to it.
    EXPECT_EQ(ShapeOf(rect10).sizeX, 20000);
    EXPECT_EQ(PadSlot(engine::kUnselectedBank, 1), rect10);
    // Undo gives the pad its former slot back, which also restores the starting state for the
    // second half of the test.
    engine::UndoLastStep();
    EXPECT_EQ(PadSlot(engine::kSelectedBank, 1), rect10);

    // With every element selected the D code itself turns, and undo turns it back.
    SelectAll();
    AnswerDegrees("90");
    app::RotateSelectionHook();
    EXPECT_EQ(Status(), "2 elements rotated");
    // No other element uses D10 now, so it can be turned in place: the slot stays the same while
    // its sizes change places.
    EXPECT_EQ(PadSlot(engine::kSelectedBank, 1), rect10);
    EXPECT_EQ(ShapeOf(rect10).sizeX, 10000);
    EXPECT_EQ(ShapeOf(rect10).sizeY, 20000);
    engine::UndoLastStep();
    EXPECT_EQ(ShapeOf(rect10).sizeX, 20000);
    EXPECT_EQ(ShapeOf(rect10).sizeY, 10000);
    // Both pads are in the selected bank because SelectAll moved the second one there, and undoing
    // the rotation does not undo that selection.
    std::vector<Point> pads = PadPoints(engine::kSelectedBank, 1);
    EXPECT_EQ(pads.size(), 2u);
}

TEST_F(TransformTest, WholeTurnsDoNothingAndRecordNoStep) {
    AddPad(engine::kSelectedBank, 1, rect10, 100, 0);
    // The three angles are multiples of 360, including zero and a negative one. An undo step for
    // any of them would be an empty one, so CanUndo has to stay false.
    for (const char* degrees : {"0", "360", "-720"}) {
        AnswerDegrees(degrees);
        app::RotateSelectionHook();
        EXPECT_FALSE(engine::CanUndo()) << degrees;
        EXPECT_EQ(PadPoints(engine::kSelectedBank, 1), std::vector<Point>{Point(100, 0)});
    }
}

// Two traces share the square aperture D12 on different layers, which shows that the question is
// asked once and not for each trace. The round trace lies on layer 3, so whether it turned tells
// if the walk went on after the answer.
TEST_F(TransformTest, TracesOfASquareApertureAskOnceBeforeAnAngleThatIsNoQuarterTurn) {
    const int square = DefineShape(12, engine::kSquareShape, 1000);
    AddTrace(engine::kSelectedBank, 1, square, Segment{0, 0, 1000, 0});
    AddTrace(engine::kSelectedBank, 2, square, Segment{0, 0, 0, 1000});
    AddTrace(engine::kSelectedBank, 3, round11, Segment{0, 0, 2000, 0});
    struct Case {
        bool yes;
        int roundTraceMoved;  // the round trace, walked last, turns only when the user goes on
    };
    for (const Case c : {Case{false, 0}, Case{true, 1}}) {
        // Clearing the record lets the count of questions below start at zero for each answer.
        shell->ClearRecord();
        shell->AnswerNext(c.yes);
        AnswerDegrees("30");
        app::RotateSelectionHook();
        EXPECT_EQ(shell->Count(testsupport::TextKind::Question), 1) << shell->Transcript();
        EXPECT_NE(shell->LastQuestion().find("Traces drawn with D12 cannot be rotated"),
                  std::string::npos);
        // A trace counts as moved when it equals none of the three original segments. The square
        // traces stay as they are with either answer, so the count can reach 1 but not 3.
        int moved = 0;
        for (int layer : {1, 2, 3}) {
            for (const Segment& s : TraceSegments(engine::kSelectedBank, layer))
                if (s != Segment{0, 0, 1000, 0} && s != Segment{0, 0, 0, 1000} &&
                    s != Segment{0, 0, 2000, 0})
                    ++moved;
        }
        EXPECT_EQ(moved, c.roundTraceMoved);
        if (c.yes) {
            EXPECT_EQ(Status(), "One element rotated");
        }
        // The next case compares against the original segments, so a rotation that was recorded
        // has to be taken back first.
        if (engine::CanUndo()) engine::UndoLastStep();
    }
}

// Every element of both banks as text, sorted: kind, layer, D code, geometry.
std::vector<std::string> SortedElements() {
    std::vector<std::string> out;
    for (int bank = 0; bank < 2; ++bank) {
        for (int layer = 1; layer <= engine::kHighestLayerNumber; ++layer) {
            for (const engine::ElementBlock* b = engine::gBanks[bank][layer]; b; b = b->next) {
                const int dcode =
                    b->aperture < 2000 ? engine::ApertureSlotOf(b->aperture)->dcode : 0;
                const std::string head = std::to_string(layer) + " D" + std::to_string(dcode) + " ";
                // The nodes are untyped pointers, so NextNode needs the block's kind to step on,
                // just as the switch needs it to choose the cast.
                for (void* n = b->first; n != nullptr; n = engine::NextNode(b->kind, n)) {
                    std::string text = head;
                    switch (b->kind) {
                        case engine::kPadKind: {
                            const auto* p = static_cast<const engine::PadNode*>(n);
                            text += "pad " + std::to_string(p->x) + "," + std::to_string(p->y);
                            break;
                        }
                        case engine::kTraceKind: {
                            const Segment& s = static_cast<const engine::TraceNode*>(n)->segment;
                            text += "trace " + std::to_string(s.x1) + "," + std::to_string(s.y1) +
                                    " " + std::to_string(s.x2) + "," + std::to_string(s.y2);
                            break;
                        }
                        case engine::kArcKind: {
                            const auto& a = static_cast<const engine::ArcNode*>(n)->arc;
                            text += "arc c" + std::to_string(a.centre.x) + "," +
                                    std::to_string(a.centre.y) + " s" + std::to_string(a.start.x) +
                                    "," + std::to_string(a.start.y) + " e" +
                                    std::to_string(a.end.x) + "," + std::to_string(a.end.y) + " r" +
                                    std::to_string(a.radius);
                            break;
                        }
                        case engine::kPolygonKind: {
                            const auto* poly = static_cast<const engine::Polygon*>(n);
                            text += "polygon";
                            for (const engine::Outline* o = poly->first; o; o = o->next) {
                                text += " |";
                                // The words are unsigned, and the cast to int32_t lets negative
                                // coordinates appear with their sign. Arc markers and the values
                                // after them are written like any other word, so a change in an
                                // arc shows as well.
                                for (uint32_t i = 0; i < o->WordCount(); ++i)
                                    text += " " + std::to_string(static_cast<int32_t>(o->Word(i)));
                            }
                            break;
                        }
                        default:
                            text += "group";
                            break;
                    }
                    out.push_back(text);
                    // For a step and repeat block a single entry is written and the rest of its
                    // list is not walked. The break stands after the switch, so it leaves the loop
                    // over the nodes.
                    if (b->kind == engine::kStepRepeatKind) break;
                }
            }
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(TransformTest, MirrorXTwiceRestoresEveryCoordinate) {
    // The uneven coordinates here and in the trace let a rounding error of one unit show up in the
    // text.
    AddPad(engine::kSelectedBank, 1, rect10, 1234, -567);
    AddTrace(engine::kSelectedBank, 1, round11, Segment{-100, 7, 3001, 999});
    engine::ArcRecord arc;
    // Start and end lie 1000 from both (0, 0) and (1000, 1000), the two centres that a radius of
    // 1000 allows. The centre written here is neither, so the record goes through Fit before it is
    // added.
    arc.centre = Point{5000, 5000};
    arc.start = Point{0, 1000};
    arc.end = Point{1000, 0};
    arc.radius = 1000;
    ASSERT_TRUE(arc.Fit(false, true));
    AddArc(engine::kSelectedBank, 2, round11, arc);
    // Thirteen words hold the four corners of a square of 10000. The marker between (10000, 0) and
    // (10000, 10000) begins an arc side with centre (10000, 5000) and radius 5000, which both
    // corners fit.
    const uint32_t words[] = {
        0, 0, 10000, 0, engine::kArcVertexMarker, 10000, 5000, 5000, 1, 10000, 10000, 0, 10000};
    auto* polygon = new engine::Polygon();
    polygon->first = new engine::Outline();
    polygon->first->SetWords(words, 13, 4);
    // The bounds are brought up to date once the words are in place and before the polygon joins
    // the bank.
    polygon->first->UpdateBounds();
    AddPolygon(engine::kSelectedBank, 3, polygon);
    const std::vector<std::string> before = SortedElements();
    // One mirroring changes the coordinates, so the snapshot is compared after the second, when
    // both have cancelled out.
    for (int i = 0; i < 2; ++i) {
        app::MirrorSelectionHook(true);
        EXPECT_EQ(Status(), "4 elements mirrored");
    }
    EXPECT_EQ(SortedElements(), before);
}

TEST_F(TransformTest, ScaleDoublesXDistancesFromTheCentreAndLeavesUnselectedApertures) {
    AddPad(engine::kSelectedBank, 1, round11, 0, 0);
    AddPad(engine::kSelectedBank, 1, round11, 10000, 4000);
    // This pad shares D11 but is not selected, so a scaled aperture has to become a new D code.
    AddPad(engine::kUnselectedBank, 1, round11, 90000, 0);
    AnswerScale("2", "1", true);
    ASSERT_TRUE(Run(app::kScaleSelectionCommand));
    EXPECT_EQ(Status(), "2 elements scaled");
    std::vector<Point> pads = PadPoints(engine::kSelectedBank, 1);
    std::sort(pads.begin(), pads.end(),
              [](const Point& a, const Point& b) { return engine::ComparePoints(a, b) < 0; });
    // The middle of the selection has x 5000, so 0 goes to 5000 - 2 * 5000 = -5000 and 10000 goes
    // to 15000. With a y factor of 1 the 4000 stays.
    EXPECT_EQ(pads, (std::vector<Point>{{-5000, 0}, {15000, 4000}}));
    // The smaller factor, 1, leaves the aperture as it was.
    EXPECT_EQ(PadSlot(engine::kSelectedBank, 1), round11);
    EXPECT_EQ(ShapeOf(round11).sizeX, 1000);

    // Factor 3 on both axes: the selected pads take a new D code of 3000, the
    // unselected pad keeps its 1000.
    AnswerScale("3", "3", true);
    ASSERT_TRUE(Run(app::kScaleSelectionCommand));
    const int scaled = PadSlot(engine::kSelectedBank, 1);
    ASSERT_NE(scaled, round11);
    EXPECT_EQ(ShapeOf(scaled).sizeX, 3000);
    EXPECT_EQ(ShapeOf(round11).sizeX, 1000);
    EXPECT_EQ(PadSlot(engine::kUnselectedBank, 1), round11);
    // One undo takes back the second scaling alone, and the pads return from the new D code to
    // D11.
    engine::UndoLastStep();
    EXPECT_EQ(PadSlot(engine::kSelectedBank, 1), round11);
}

TEST_F(TransformTest, ScaleDCodesWithEverythingSelectedIsUndoneWithTheApertures) {
    AddPad(engine::kSelectedBank, 1, round11, 0, 0);
    AddTrace(engine::kSelectedBank, 1, round11, Segment{0, 0, 1000, 0});
    AnswerScale("2", "2", true);
    ASSERT_TRUE(Run(app::kScaleSelectionCommand));
    // Nothing unselected uses D11, so it grows in place from 1000 to 2000 and no new D code is
    // needed. The undo must therefore restore the aperture's size as well as the trace's
    // coordinates.
    EXPECT_EQ(ShapeOf(round11).sizeX, 2000);
    engine::UndoLastStep();
    EXPECT_EQ(ShapeOf(round11).sizeX, 1000);
    EXPECT_EQ(TraceSegments(engine::kSelectedBank, 1), (std::vector<Segment>{{0, 0, 1000, 0}}));
}

TEST_F(TransformTest, ATraceScaledToAPointIsDeletedWithAWarningAndComesBackOnUndo) {
    AddTrace(engine::kSelectedBank, 1, round11, Segment{0, 0, 1, 0});
    // The ends are 1 apart and would be 0.1 apart after scaling, which whole coordinates cannot
    // hold, so both round to the same point.
    AnswerScale("0.1", "0.1", false);
    ASSERT_TRUE(Run(app::kScaleSelectionCommand));
    EXPECT_TRUE(TraceSegments(engine::kSelectedBank, 1).empty());
    EXPECT_NE(shell->LastWarningBox().find("1 trace(s) became a single point"), std::string::npos)
        << shell->Transcript();
    engine::UndoLastStep();
    EXPECT_EQ(TraceSegments(engine::kSelectedBank, 1), (std::vector<Segment>{{0, 0, 1, 0}}));
}

TEST_F(TransformTest, RefusedScaleFactorsKeepTheDialogOpenOrChangeNothing) {
    AddPad(engine::kSelectedBank, 1, round11, 400000000, 0);
    AddPad(engine::kSelectedBank, 1, round11, 600000000, 0);
    // A result past the coordinate range is refused before anything moves.
    AnswerScale("20", "1", false);
    // Run returns true although nothing is scaled, so the refusal has to be read from the error
    // box and the missing undo step.
    ASSERT_TRUE(Run(app::kScaleSelectionCommand));
    // Searching backwards from position 0 can match just at the start, which makes this a test for
    // a prefix.
    EXPECT_EQ(shell->LastErrorBox().rfind("Error 4: Plotting area exceeded", 0), 0u)
        << shell->Transcript();
    std::vector<Point> pads = PadPoints(engine::kSelectedBank, 1);
    EXPECT_EQ(pads.size(), 2u);
    EXPECT_FALSE(engine::CanUndo());
    // 0 is refused by the dialog, which stays open (and is then cancelled).
    AnswerScale("0", "1", false);
    ASSERT_TRUE(Run(app::kScaleSelectionCommand));
    const std::vector<std::string> boxes = BoxTexts();
    // The list is searched and not compared as a whole, because the record was not cleared after
    // the first refusal.
    EXPECT_NE(std::find(boxes.begin(), boxes.end(),
                        "0 is not a valid scale factor.\nEnter a value larger than 0"),
              boxes.end())
        << ::testing::PrintToString(boxes);
    EXPECT_EQ(PadPoints(engine::kSelectedBank, 1).size(), 2u);
    EXPECT_FALSE(engine::CanUndo());
}

TEST_F(TransformTest, TheCentreDialogNamesTheVerbAndKeepsTheChoice) {
    struct Case {
        const char* verb;
        const char* caption;
    };
    for (const Case c : {Case{"Rotate", "Rotate Selected Elements "},
                         Case{"Mirror", "Mirror Selected Elements "}}) {
        // The second radio button is the one after kCentreOfSelectionRadio; choosing it and
        // pressing OK sets bit 0 of the transform options.
        AnswerTexts({{app::kCentreOfSelectionRadio + 1, "1"}});
        EXPECT_EQ(app::AskTransformCenterHook(c.verb), ui::IDOK);
        EXPECT_EQ(engine::gOptions.gTransformOptions() & 1, 1);
        // The record grows with each dialog of the loop, so the latest one is at the back.
        const auto dialogs = Record().Of(headless::Shown::Dialog);
        ASSERT_FALSE(dialogs.empty());
        EXPECT_EQ(dialogs.back().caption, c.caption);
        AnswerTexts({}, ui::IDCANCEL);
        EXPECT_EQ(app::AskTransformCenterHook(c.verb), ui::IDCANCEL);
    }
    // About the cursor: the pad turns around it.
    AddPad(engine::kSelectedBank, 1, round11, 1000, 0);
    // The choice made in the dialogs above still holds, so the cursor is the centre. A quarter
    // turn about (0, 0) takes (1000, 0) to (0, 1000), whereas a single pad turned about its own
    // middle would not move.
    engine::gCursorPos = Point{0, 0};
    AnswerDegrees("90");
    app::RotateSelectionHook();
    EXPECT_EQ(PadPoints(engine::kSelectedBank, 1), std::vector<Point>{Point(0, 1000)});
}

}  // namespace
