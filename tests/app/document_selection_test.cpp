// The document's commands on the selection and on step-and-repeat groups:
// delete what is shown, describe the selection, list its D codes, and
// Ungroup and One-up within the job's limits.
#include "app/commands/document_selection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/commands/document_step_repeat.h"
#include "engine/apertures/aperture_table.h"
#include "engine/core/program_options.h"
#include "engine/job/element_block.h"
#include "engine/job/element_database.h"
#include "engine/job/layer_table.h"
#include "engine/job/staging_banks.h"
#include "engine/job/step_repeat.h"
#include "engine/job/undo.h"
#include "tests/app/edit_fixture.h"

namespace {

using engine::kSelectedBank;
using engine::kUnselectedBank;
using engine::Point;

// Puts elements and step-and-repeat groups into the selected and unselected banks, runs the
// selection commands, and compares the banks, the status texts and the undo result. A group is
// made by pushing one or more repeat levels, adding the elements that belong to it, and clearing
// the stack; elements added after that stand alone. Hiding a layer separates what is selected from
// what is selected and shown, a difference that deletion and the properties text depend on.
class DocumentSelectionTest : public testsupport::EditCommandTest {
  protected:
    void SetUp() override {
        EditCommandTest::SetUp();
        round_ = DefineRound(10, 1000);
        square_ = DefineShape(11, 1, 2000);
    }

    // Walks the chain of blocks of one layer in one bank and counts those that hold a group. A
    // nested group is reached through its outer block and is not counted again.
    static int Groups(int bank, int layer) {
        int n = 0;
        for (const engine::ElementBlock* b = engine::gBanks[bank][layer]; b; b = b->next)
            n += b->IsStepRepeat() ? 1 : 0;
        return n;
    }

    // Aperture slots, not D codes: round_ belongs to D10 with size 1000, square_ to D11 with size
    // 2000.
    int round_ = 0;
    int square_ = 0;
};

TEST_F(DocumentSelectionTest, DeleteTakesOnlyTheShownPartAndUndoBringsItBack) {
    AddPad(kSelectedBank, 1, round_, 0, 0);
    AddPad(kSelectedBank, 1, round_, 5000, 0);
    AddPad(kSelectedBank, 2, round_, 0, 0);
    AddPad(kUnselectedBank, 1, round_, 9000, 0);
    // Layer 2 is hidden by clearing its flag, so its pad stays selected but must survive the
    // deletion. The cast is there because ~ yields an int.
    engine::LayerRecordOf(2).flags &= static_cast<std::uint8_t>(~engine::kLayerVisible);

    ASSERT_TRUE(Run(app::kDeleteSelectionCommand));
    // Of the four pads only the two on layer 1 are both selected and shown, hence the count of 2.
    EXPECT_EQ(Shell().LastStatus(), "2 elements deleted");
    EXPECT_TRUE(PadPoints(kSelectedBank, 1).empty());
    EXPECT_EQ(PadPoints(kSelectedBank, 2), (std::vector<Point>{{0, 0}}));
    EXPECT_EQ(PadPoints(kUnselectedBank, 1), (std::vector<Point>{{9000, 0}}));
    EXPECT_TRUE(Shell().DocumentModified());

    engine::UndoLastStep();
    EXPECT_EQ(PadPoints(kSelectedBank, 1).size(), 2u);

    // Nothing shown selected: the command is disabled.
    engine::SelectAllElements(false);
    EXPECT_FALSE(Enabled(app::kDeleteSelectionCommand));
}

TEST_F(DocumentSelectionTest, PropertiesDescribeOneElementOrSumUpSeveral) {
    AddPad(kSelectedBank, 3, round_, 10000, 20000);
    const std::string one = app::SelectionPropertiesText();
    EXPECT_EQ(one.rfind("One element selected and visible\n\nLayer: 3 Board layer: ", 0), 0u)
        << one;
    EXPECT_NE(one.find("\nD Code: 10   ( "), std::string::npos) << one;
    // Positions are stored in thousandths of a mil, so 10000 and 20000 read as 10 and 20.
    EXPECT_NE(one.find("\n**Pad**\nCenter: 10 20"), std::string::npos) << one;
    EXPECT_NE(one.find("\n\nLimits: "), std::string::npos) << one;

    AddTrace(kSelectedBank, 4, square_, {0, 0, 3000, 4000});
    AddPad(kSelectedBank, 5, round_, 0, 0);
    engine::LayerRecordOf(5).flags &= static_cast<std::uint8_t>(~engine::kLayerVisible);
    // The pad on hidden layer 5 adds the line about the part not visible but is not counted: one
    // trace and one pad remain. They differ in layer and in D code, so both lines say "several".
    const std::string several = app::SelectionPropertiesText();
    EXPECT_EQ(several.rfind("2 elements selected and visible\nPart of the selection is not "
                            "visible\n(1 traces (0 arcs), 0 polygons, 1 pads)\n\nLayer: "
                            "several\nD Code: several\n",
                            0),
              0u)
        << several;
    // The section headed by a kind, such as **Pad**, belongs to a single element and must be
    // missing here.
    EXPECT_EQ(several.find("**"), std::string::npos);
}

TEST_F(DocumentSelectionTest, SelectionDCodesListsTheShownAperturesAndMakesTheChoiceCurrent) {
    AddPad(kSelectedBank, 1, round_, 0, 0);
    AddTrace(kSelectedBank, 2, square_, {0, 0, 1000, 0});
    // D12 lies on the same layer as the selected pad but in the other bank, so only the selection
    // can keep it out of the list.
    AddPad(kUnselectedBank, 1, DefineRound(12, 500), 0, 0);
    headless::DialogAnswer answer;
    // The rows are sorted by size: D10, then D11.
    answer.values.push_back({{app::CSelectionDCodes::kList, ""}, "1"});
    // Row "1" counts from zero: size 1000 comes before 2000, so it is D11, which must be the
    // current D code after OK.
    answer.presses.push_back({ui::IDOK, ""});
    Script().AnswerDialog(std::move(answer));
    ASSERT_TRUE(Run(app::kSelectionDCodesCommand));
    // D10 and D11 are marked; D12, only unselected, is not.
    EXPECT_NE(engine::gApertureSlots[round_].flags & 0x20, 0);
    EXPECT_NE(engine::gApertureSlots[square_].flags & 0x20, 0);
    EXPECT_EQ(engine::gApertureSlots[engine::DCodeSlotIndex(12)].flags & 0x20, 0);
    EXPECT_EQ(engine::CurrentDCode(), 11);
}

TEST_F(DocumentSelectionTest, UngroupLaysOutEveryCopyOfNestedGroupsAndUndoRestoresThem) {
    // A level holds the counts across and up, the two steps and the group's id. This outer level
    // makes 2 copies 10000 apart and the next one makes 3 copies 1000 apart, so a single pad
    // becomes 2 * 3 = 6.
    ASSERT_TRUE(engine::PushStepRepeatLevel({2, 1, 10000, 0, 7}));
    ASSERT_TRUE(engine::PushStepRepeatLevel({1, 3, 0, 1000, 8}));
    AddPad(kSelectedBank, 1, round_, 0, 0);
    // The stack has to be emptied once the pad is in, or later elements would join the same group.
    engine::ClearStepRepeatStack();
    // For nested groups the id reported is that of the outer one, 7, not the inner 8.
    ASSERT_EQ(app::SelectedStepRepeatId(), 7u);

    ASSERT_TRUE(Run(33174));  // Edit > All Step And Repeats > Ungroup
    EXPECT_EQ(Groups(kSelectedBank, 1), 0);
    EXPECT_EQ(CountNodes(kSelectedBank, 1, engine::kPadKind), 6);
    EXPECT_EQ(Shell().LastStatus(), "Done");

    engine::UndoLastStep();
    EXPECT_EQ(CountNodes(kSelectedBank, 1, engine::kPadKind), 0);
    // The groups of both banks are added up, so the test accepts the restored group in either one.
    EXPECT_GE(Groups(kSelectedBank, 1) + Groups(kUnselectedBank, 1), 1);
}

TEST_F(DocumentSelectionTest, OneUpKeepsTheFirstCopyOfTheSelectionsGroupOnly) {
    // A 3 by 2 group with id 5. One-up must reduce its six copies to the pad at the place where it
    // was stored, (100, 200).
    ASSERT_TRUE(engine::PushStepRepeatLevel({3, 2, 10000, 10000, 5}));
    AddPad(kSelectedBank, 1, round_, 100, 200);
    engine::ClearStepRepeatStack();
    ASSERT_TRUE(engine::PushStepRepeatLevel({2, 2, 10000, 10000, 6}));
    AddPad(kUnselectedBank, 2, round_, 0, 0);
    engine::ClearStepRepeatStack();

    EXPECT_TRUE(Enabled(33173));
    ASSERT_TRUE(Run(33173));  // Edit Selection > Step And Repeat > One-up
    EXPECT_EQ(Groups(kSelectedBank, 1), 0);
    EXPECT_EQ(PadPoints(kSelectedBank, 1), (std::vector<Point>{{100, 200}}));
    EXPECT_EQ(Groups(kUnselectedBank, 2), 1);  // another id: untouched
    // The selection holds no group any more, so there is nothing left for the command to do.
    EXPECT_FALSE(Enabled(33173));
}

// A group stored within the copy and span limits whose data lies so far out
// that its copies would pass the coordinate limit: refused with error 4, and
// the group stays as it was.
TEST_F(DocumentSelectionTest, UngroupRefusesCopiesPastTheCoordinateLimit) {
    // The third copy would lie at 900000000 + 2 * 400000000 = 1700000000. That still fits a 32-bit
    // integer, so the refusal comes from the coordinate limit and not from a wrapped sum.
    ASSERT_TRUE(engine::PushStepRepeatLevel({3, 1, 400000000, 0, 9}));
    AddPad(kUnselectedBank, 1, round_, 900000000, 0);
    engine::ClearStepRepeatStack();
    EXPECT_FALSE(app::UngroupStepRepeat(0));
    EXPECT_EQ(Groups(kUnselectedBank, 1), 1);
    // Pads inside a group are not counted as nodes of the layer, so 0 shows that no copy was laid
    // out before the refusal.
    EXPECT_EQ(CountNodes(kUnselectedBank, 1, engine::kPadKind), 0);
    EXPECT_NE(Shell().LastErrorBox().find("SR 3x1"), std::string::npos) << Shell().Transcript();
}

}  // namespace
