// Tools > Convert Arcs through its commands and the chord method dialog: the
// pieces made for the Part's cases, the refused angles, undo, and the arcs of
// a walk the user stopped.
#include "app/commands/arc_conversion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/program_options.h"
#include "engine/core/view_state.h"
#include "engine/geometry/arc.h"
#include "engine/job/element_block.h"
#include "engine/job/element_database.h"
#include "engine/job/undo.h"
#include "tests/app/edit_fixture.h"

namespace {

using engine::kSelectedBank;
using engine::kUnselectedBank;

// Runs the arc commands on small hand-made jobs and judges them by the nodes left in the two
// banks, the status line and the message boxes. A test places arcs on a layer, queues the dialog's
// answers when the command asks for them, runs the command and then counts. The banks, the chord
// settings and the undo limit are shared state, so the loops clear the elements before each case.
// The chord table also resets the conversion settings, because its cases fill in only some of the
// fields.
class ArcConversionTest : public testsupport::EditCommandTest {
  protected:
    void SetUp() override {
        EditCommandTest::SetUp();
        // The slot is defined once per test and used again after ClearElements, so that call has
        // to leave the apertures in place.
        slot_ = DefineRound(10, 1000);
        // The conversions take the arcs inside the frame.
        engine::gFrame = {-5000000, -5000000, 5000000, 5000000};
    }

    // A clockwise arc about the origin from the start to the end (both relative).
    static engine::ArcRecord Arc(engine::Point start, engine::Point end) {
        // Only the centre and the two ends are given; Fit must accept them and complete the arc. A
        // failed Fit marks the test as failed, but the arc is still returned.
        engine::ArcRecord arc;
        arc.centre = {0, 0};
        arc.start = start;
        arc.end = end;
        EXPECT_TRUE(arc.Fit(false, false));
        return arc;
    }
    // The upper half of a circle of 1000 mils.
    static engine::ArcRecord HalfCircle() { return Arc({-1000000, 0}, {1000000, 0}); }

    // The chord dialog answered with the method's radio and the fields.
    void AnswerChords(int radio, std::vector<std::pair<int, std::string>> fields,
                      int button = ui::IDOK) {
        headless::DialogAnswer answer;
        // The radio comes before the fields, so the method is already chosen when its values are
        // entered.
        answer.values.push_back({{radio, ""}, "1"});
        for (auto& [id, text] : fields) answer.values.push_back({{id, ""}, text});
        answer.presses.push_back({button, ""});
        // A refused value keeps the dialog open after OK. The Cancel queued behind it then closes
        // the dialog, so that Run can return.
        if (button == ui::IDOK) answer.presses.push_back({ui::IDCANCEL, ""});
        Script().AnswerDialog(std::move(answer));
    }

    // Looks at layer 1 only; tests with a second layer call CountNodes themselves.
    static int Count(int bank, int kind) { return CountNodes(bank, 1, kind); }

    int slot_ = 0;
};

struct ChordCase {
    const char* name;
    int radio;
    // Fields left out here keep the values the dialog opens with.
    std::vector<std::pair<int, std::string>> fields;
    int chords;
};

TEST_F(ArcConversionTest, ChordsOfAHalfCircleFollowTheChosenMethod) {
    using D = app::CArcChordsDialog;
    // The half circle spans 180 degrees at a radius of 1000 mils, so 10 degrees gives 180 / 10 =
    // 18 chords. A chord c spans 2 * asin(c / 2r): 1000 mils gives 60 degrees and 3 chords. 5000
    // mils exceeds the diameter of 2000, and the expected 2 chords are 90 degrees each. In the
    // bounded method the larger angle counts: 1 mil spans about 0.06 degrees, so 10 wins, while
    // 1000 mils spans 60 and beats it.
    const ChordCase cases[] = {
        {"the default angle of 10 degrees", D::kLengthRadio + 1, {}, 18},
        {"an angle of 90 degrees", D::kLengthRadio + 1, {{D::kAngleEdit, "90"}}, 2},
        {"a chord longer than the diameter", D::kLengthRadio, {{D::kLengthEdit, "5000"}}, 2},
        {"a chord of 1000 mils: 60 degrees", D::kLengthRadio, {{D::kLengthEdit, "1000"}}, 3},
        {"bounded: the desired angle wins over a short chord",
         D::kLengthRadio + 2,
         {{D::kDesiredAngleEdit, "10"}, {D::kMinimumLengthEdit, "1"}},
         18},
        {"bounded: a long minimum chord wins over the angle",
         D::kLengthRadio + 2,
         {{D::kDesiredAngleEdit, "10"}, {D::kMinimumLengthEdit, "1000"}},
         3},
    };
    for (const ChordCase& c : cases) {
        SCOPED_TRACE(c.name);
        ClearElements();
        // Without this, a case that leaves a field out would see what an earlier case entered.
        app::ResetArcConversionState();
        AddArc(kSelectedBank, 1, slot_, HalfCircle());
        AnswerChords(c.radio, c.fields);
        ASSERT_TRUE(Run(app::kApproximateArcsByChordsCommand));
        EXPECT_EQ(Count(kSelectedBank, engine::kTraceKind), c.chords);
        // Both banks are added up, so the source arc cannot go unnoticed by merely changing its
        // bank.
        EXPECT_EQ(Count(kSelectedBank, engine::kArcKind) + Count(kUnselectedBank, engine::kArcKind),
                  0);
        EXPECT_EQ(Shell().LastStatus(),
                  "1 arc(s) converted to " + std::to_string(c.chords) + " chords");
        // The chords run from the arc's start to its end.
        const std::vector<engine::Segment> chords = TraceSegments(kSelectedBank, 1);
        ASSERT_FALSE(chords.empty());
        // The chords' order in the bank is not assumed, so the whole list is searched. Comparing
        // Start with the arc's start and End with its end also checks the direction.
        bool hasStart = false, hasEnd = false;
        for (const engine::Segment& s : chords) {
            hasStart |= s.Start() == engine::Point{-1000000, 0};
            hasEnd |= s.End() == engine::Point{1000000, 0};
        }
        EXPECT_TRUE(hasStart && hasEnd);
    }
}

TEST_F(ArcConversionTest, ChordAnglesOutsideZeroToNinetyAreRefusedAndKeepTheDialogOpen) {
    using D = app::CArcChordsDialog;
    // 0 and 91 lie just outside the range on either side; 90 itself is accepted in the chord
    // table.
    for (const char* angle : {"0", "91", "-5"}) {
        SCOPED_TRACE(angle);
        ClearElements();
        AddArc(kSelectedBank, 1, slot_, HalfCircle());
        AnswerChords(D::kLengthRadio + 1, {{D::kAngleEdit, angle}});
        // The command counts as run even though the value was refused and the dialog cancelled.
        ASSERT_TRUE(Run(app::kApproximateArcsByChordsCommand));
        const std::vector<std::string> boxes = BoxTexts();
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes.back(), std::string(angle) +
                                    " is not a valid chord angle value.\nEnter a value larger "
                                    "than 0 and smaller or equal to 90");
        EXPECT_EQ(Count(kSelectedBank, engine::kArcKind), 1);
        // The refused number must not reach the stored angle, which stays at its default.
        EXPECT_DOUBLE_EQ(app::gChordAngle, 10.0);
    }
}

TEST_F(ArcConversionTest, QuadrantsAreCutWhereTheArcCrossesAnAxis) {
    struct QuadrantCase {
        const char* name;
        engine::ArcRecord arc;
        int pieces;
    } cases[] = {
        {"half circle", HalfCircle(), 2},
        {"three quarters", Arc({0, 1000000}, {-1000000, 0}), 3},
        {"a quarter", Arc({-1000000, 0}, {0, 1000000}), 0},
        {"within one quadrant", Arc({0, 1000000}, {707107, 707107}), 0},
    };
    // Only crossings between the ends cut. The half circle passes (0, 1000000) and makes 2 pieces;
    // the three quarters pass the right and the bottom and make 3. The quarter merely starts and
    // ends on an axis, so it counts as not converted.
    for (const QuadrantCase& c : cases) {
        SCOPED_TRACE(c.name);
        ClearElements();
        AddArc(kSelectedBank, 1, slot_, c.arc);
        ASSERT_TRUE(Run(app::kBreakArcsIntoQuadrantsCommand));
        const int converted = c.pieces > 0 ? 1 : 0;
        EXPECT_EQ(Shell().LastStatus(), std::to_string(converted) + " arc(s) broken into " +
                                            std::to_string(c.pieces) + " quadrant arcs");
        // An arc that needs no cut stays as it was, which leaves one arc.
        EXPECT_EQ(Count(kSelectedBank, engine::kArcKind), c.pieces > 0 ? c.pieces : 1);
    }
}

TEST_F(ArcConversionTest, AFullCircleBecomesFourQuartersAndUndoBringsItBack) {
    engine::ArcRecord circle;
    circle.SetCircle({5000, 5000}, 100000);
    // The circle starts unselected, yet its quarters end up in the selected bank.
    AddArc(kUnselectedBank, 1, slot_, circle);
    ASSERT_TRUE(Run(app::kBreakArcsIntoQuadrantsCommand));
    EXPECT_EQ(Shell().LastStatus(), "1 arc(s) broken into 4 quadrant arcs");
    EXPECT_EQ(Count(kSelectedBank, engine::kArcKind), 4);
    EXPECT_EQ(Count(kUnselectedBank, engine::kArcKind), 0);

    // Undo brings the circle back, selected, and takes the quarters away.
    engine::UndoLastStep();
    EXPECT_EQ(Count(kUnselectedBank, engine::kArcKind), 0);
    ASSERT_EQ(Count(kSelectedBank, engine::kArcKind), 1);
    // The count asserted above guarantees that there is a first node to read.
    const auto* node = static_cast<engine::ArcNode*>(engine::gBanks[kSelectedBank][1]->first);
    EXPECT_TRUE(node->arc.Equals(circle));
}

TEST_F(ArcConversionTest, AnArcWithoutARadiusHasNoChordAngleByLength) {
    app::gChordMethod = app::kChordByLength;
    // A negative result stands for "no angle". The methods that use a length need a positive
    // radius, while the plain angle method ignores the radius and returns its 10 degrees in
    // radians.
    EXPECT_LT(app::ChordAngleForRadius(0), 0.0);
    app::gChordMethod = app::kChordBoundedAngle;
    EXPECT_LT(app::ChordAngleForRadius(-3), 0.0);
    app::gChordMethod = app::kChordByAngle;
    EXPECT_NEAR(app::ChordAngleForRadius(0), 10.0 * 3.14159265358979 / 180.0, 1e-12);
}

// Esc after the first layer, undo on and off: the arc already converted is
// there as its pieces, the other arc as it was.
TEST_F(ArcConversionTest, AStoppedConversionKeepsThePiecesOfTheArcsItReplaced) {
    // The large limit keeps undo on and 0 turns it off; the result must be the same both ways.
    for (int undoLimit : {1 << 20, 0}) {
        SCOPED_TRACE(undoLimit);
        ClearElements();
        engine::gOptions.gUndoLimit() = undoLimit;
        AddArc(kUnselectedBank, 1, slot_, HalfCircle());
        AddArc(kUnselectedBank, 2, slot_, HalfCircle());
        Shell().AbortAfterPolls(1);
        ASSERT_TRUE(Run(app::kBreakArcsIntoQuadrantsCommand));
        // The abort is lifted at once so that it does not reach later commands.
        Shell().NeverAbort();
        EXPECT_EQ(CountNodes(kSelectedBank, 1, engine::kArcKind), 2);
        EXPECT_EQ(CountNodes(kUnselectedBank, 1, engine::kArcKind), 0);
        EXPECT_EQ(CountNodes(kUnselectedBank, 2, engine::kArcKind), 1);
    }
}

}  // namespace
