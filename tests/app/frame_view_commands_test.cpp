// The main frame's commands on the whole selection and the layers'
// visibility, and the Selection Options dialog: what each changes and what it
// leaves alone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/commands/frame_view.h"
#include "app/dialogs/frame_corners.h"
#include "app/dialogs/selection_options.h"
#include "app/tools/measuring.h"
#include "app/tools/tool_state.h"
#include "app/ui/bar_readouts.h"
#include "app/ui/layer_list.h"
#include "app/ui/net_filter.h"
#include "engine/apertures/aperture_table.h"
#include "engine/apertures/shape_types.h"
#include "engine/core/program_options.h"
#include "engine/core/view_state.h"
#include "engine/job/apply_walker.h"
#include "engine/job/element_database.h"
#include "engine/job/layer_set.h"
#include "engine/job/layer_table.h"
#include "engine/job/undo.h"
#include "tests/app/edit_fixture.h"

namespace {

using engine::kSelectedBank;
using engine::kUnselectedBank;
using engine::Point;

// Gives each test one round aperture to place pads with. Tests put pads straight into the selected
// or the unselected bank, run a command by its id and then look at the banks, the layer flags or
// the shell's status text.
class FrameViewCommandsTest : public testsupport::EditCommandTest {
  protected:
    void SetUp() override {
        EditCommandTest::SetUp();
        // The size is in engine units, where 1000 make 1 mil. AddPad takes the slot returned here,
        // not the D-code 10.
        slot_ = DefineRound(10, 1000);
    }
    static void Hide(int layer) {
        // Only the visible bit is cleared. The cast is needed because ~ widens its operand to int.
        engine::LayerRecordOf(layer).flags &= static_cast<std::uint8_t>(~engine::kLayerVisible);
    }
    int slot_ = 0;
};

// Each pad has its own x, so the checks can tell which pad moved to which bank and not just how
// many did.
TEST_F(FrameViewCommandsTest, InvertSelectionSwapsTheVisibleElementsWithoutAnUndoStep) {
    AddPad(kSelectedBank, 1, slot_, 0, 0);
    AddPad(kUnselectedBank, 1, slot_, 1000, 0);
    AddPad(kUnselectedBank, 2, slot_, 2000, 0);
    AddPad(kSelectedBank, 3, slot_, 3000, 0);
    Hide(3);
    // Read after the pads are added, so that only a step made by the command itself could change
    // it.
    const size_t steps = engine::gUndoStack.size();

    ASSERT_TRUE(Run(app::kInvertSelectionCommand));
    // Two pads on layer 1 and one on layer 2. The pad on hidden layer 3 is not counted.
    EXPECT_EQ(Shell().LastStatus(), "3 elements inverted");
    EXPECT_EQ(PadPoints(kSelectedBank, 1), (std::vector<Point>{{1000, 0}}));
    EXPECT_EQ(PadPoints(kUnselectedBank, 1), (std::vector<Point>{{0, 0}}));
    EXPECT_EQ(PadPoints(kSelectedBank, 2), (std::vector<Point>{{2000, 0}}));
    EXPECT_EQ(PadPoints(kSelectedBank, 3), (std::vector<Point>{{3000, 0}}));  // hidden: kept
    EXPECT_EQ(engine::gUndoStack.size(), steps);
}

TEST_F(FrameViewCommandsTest, SelectAllAndClearReportTheirCountAndNeedData) {
    // The job is still empty here, and without data none of the three commands is enabled.
    EXPECT_FALSE(Enabled(57642));
    EXPECT_FALSE(Enabled(1232));
    EXPECT_FALSE(Enabled(app::kInvertSelectionCommand));
    AddPad(kUnselectedBank, 1, slot_, 0, 0);
    AddPad(kUnselectedBank, 2, slot_, 0, 0);
    ASSERT_TRUE(Run(57642));
    EXPECT_EQ(Shell().LastStatus(), "2 elements selected");
    EXPECT_EQ(CountNodes(kSelectedBank, 1) + CountNodes(kSelectedBank, 2), 2);
    ASSERT_TRUE(Run(1232));
    EXPECT_EQ(Shell().LastStatus(), "2 elements deselected");
    EXPECT_EQ(CountNodes(kUnselectedBank, 1) + CountNodes(kUnselectedBank, 2), 2);
}

TEST_F(FrameViewCommandsTest, LayersWithSelectionAreTheOnlyOnesLeftVisible) {
    // Disabled as long as nothing is selected.
    EXPECT_FALSE(Enabled(33223));
    AddPad(kSelectedBank, 2, slot_, 0, 0);
    AddPad(kSelectedBank, 7, slot_, 0, 0);
    AddPad(kUnselectedBank, 3, slot_, 0, 0);
    ASSERT_TRUE(Run(33223));
    // The range takes in layers with selected pads (2 and 7), one with only an unselected pad (3)
    // and empty ones. The last two kinds must both end up hidden.
    for (int layer = 1; layer <= 9; ++layer) {
        SCOPED_TRACE(layer);
        EXPECT_EQ(engine::IsLayerVisible(layer), layer == 2 || layer == 7);
    }
}

// Adds scripted dialog answers to the pads and apertures of the base class, for the commands that
// open a dialog.
class SelectionOptionsTest : public FrameViewCommandsTest {
  protected:
    // Queues the answer for one dialog: the values go to the controls by id, and the buttons are
    // pressed in the order given. Call it before the command that opens the dialog.
    void Answer(std::vector<std::pair<int, std::string>> values, std::vector<int> presses) {
        headless::DialogAnswer answer;
        for (auto& [id, value] : values) answer.values.push_back({{id, ""}, value});
        for (int id : presses) answer.presses.push_back({id, ""});
        Script().AnswerDialog(std::move(answer));
    }
};

TEST_F(SelectionOptionsTest, OkWithoutChangesLeavesEverySetting) {
    // A defined D-code is made current first, so the dialog has a valid one to show and to store
    // again.
    engine::SetCurrentDCode(10);
    const std::uint8_t tools = engine::gOptions.gToolOptions();
    const std::uint8_t allLayers = engine::gAllLayersMode;
    const std::uint8_t inside = engine::gApplyInside;
    const std::uint8_t netOff = app::gNetFilterOff;
    // No values are given, so OK stores just what the dialog loaded. A setting that is loaded and
    // stored differently would show up as a change.
    Answer({}, {ui::IDOK});
    ASSERT_TRUE(Run(32996));
    EXPECT_EQ(engine::gOptions.gToolOptions(), tools);
    EXPECT_EQ(engine::gAllLayersMode, allLayers);
    EXPECT_EQ(engine::gApplyInside, inside);
    EXPECT_EQ(app::gNetFilterOff, netOff);
    EXPECT_EQ(engine::CurrentDCode(), 10);
    EXPECT_EQ(engine::gCurrentLayer, 1);
}

TEST_F(SelectionOptionsTest, OkStoresEachSetting) {
    using D = app::CSelectionOptions;
    // Combo boxes are answered with the text of an item. The texts come from the program's own
    // functions, so the test does not repeat their wording, and item 2 of the special list must
    // come back as index 2.
    Answer({{D::kCurrentLayerOnly, "1"},
            {D::kCurrentDCodeOnly, "0"},
            {D::kInsideRadio + 0, "0"},
            {1111, "1"},
            {D::kEndPointsOnly, "1"},
            {D::kDCodeEdit, "12"},
            {D::kLayerCombo, app::LayerComboItemText(4)},
            {D::kSpecialCombo, app::SpecialSelectionItems()[2]}},
           {ui::IDOK});
    ASSERT_TRUE(Run(32996));
    EXPECT_EQ(engine::gAllLayersMode, 0);
    EXPECT_EQ(engine::gApplyInside, 0);
    EXPECT_NE(engine::gOptions.gToolOptions() & 0x02, 0);
    EXPECT_EQ(engine::CurrentDCode(), 12);  // defined as it was made current
    EXPECT_EQ(engine::gCurrentLayer, 4);
    EXPECT_EQ(app::gSpecialSelection, 2);
}

TEST_F(SelectionOptionsTest, ARefusedDCodeKeepsTheDialogOpenWithTheLayerAlreadyCurrent) {
    using D = app::CSelectionOptions;
    // OK is refused because of D-code 3, so Cancel is needed to close the dialog. Layer 6 stays
    // current even so, as it was stored before the D-code was checked and Cancel does not undo it.
    Answer({{D::kDCodeEdit, "3"}, {D::kLayerCombo, app::LayerComboItemText(6)}},
           {ui::IDOK, ui::IDCANCEL});
    ASSERT_TRUE(Run(32996));
    EXPECT_EQ(engine::gCurrentLayer, 6);
    EXPECT_NE(engine::CurrentDCode(), 3);
    // Fails only when both are empty: the message may come as a box or through the shell.
    EXPECT_FALSE(BoxTexts().empty() && Shell().LastErrorBox().empty());
}

TEST_F(SelectionOptionsTest, TheFrameKeepsItsWidthWhenBothXCornersAreEqual) {
    engine::gFrame = {0, 0, 20000000, 16000000};
    // Typed values are mils, 1000 units each. Both X corners are 5000, so the old width of
    // 20000000 is kept: X runs from 5000000 to 5000000 + 20000000 = 25000000. The Y corners differ
    // and are taken as typed, 0 to 8000000.
    Answer({{1283, "5000"}, {1284, "0"}, {1285, "5000"}, {1286, "8000"}}, {ui::IDOK});
    ASSERT_TRUE(Run(33106));
    EXPECT_EQ(engine::gFrame, (engine::Segment{5000000, 0, 25000000, 8000000}));
}

TEST_F(SelectionOptionsTest, TheWorkspaceTakesTheDefaultRectangle) {
    // The default button fills in the corners and OK then stores them, so the order of the presses
    // matters.
    Answer({}, {app::CFrameCorners::kDefaultButton, ui::IDOK});
    ASSERT_TRUE(Run(33177));
    EXPECT_EQ(Record().Of(headless::Shown::Dialog).back().caption, "Workspace");
    const auto ws = engine::gOptions.gWorkspace();
    EXPECT_EQ((engine::Segment{ws.X1(), ws.Y1(), ws.X2(), ws.Y2()}),
              (engine::Segment{0, 0, 26000000, 20000000}));
}

TEST_F(SelectionOptionsTest, AroundAllDataFramesTheShownElements) {
    // One pad is unselected and the other selected, on different layers, and both count. Half a
    // pad is 500 units, so X runs from 10000 - 500 = 9500 to 30000 + 500 = 30500.
    AddPad(kUnselectedBank, 1, slot_, 10000, 20000);
    AddPad(kSelectedBank, 2, slot_, 30000, 50000);
    Answer({}, {app::CFrameCorners::kAroundDataButton, ui::IDOK});
    ASSERT_TRUE(Run(33106));
    // Grown by half of the 1 mil pads.
    EXPECT_EQ(engine::gFrame, (engine::Segment{9500, 19500, 30500, 50500}));
}

TEST_F(SelectionOptionsTest, AFrameSizedPadTakesTheChosenDCodeAtTheFramesCentre) {
    // The centre is (20000 / 2, 10000 / 2) = (10000, 5000), where the pad is expected.
    engine::gFrame = {0, 0, 20000, 10000};
    AnswerTexts({{1320, "20"}});
    ASSERT_TRUE(Run(32876));
    // Both banks are searched, so the test holds whether the new pad arrives selected or not.
    std::vector<Point> pads = PadPoints(kUnselectedBank, 1);
    for (const Point& p : PadPoints(kSelectedBank, 1)) pads.push_back(p);
    ASSERT_EQ(pads, (std::vector<Point>{{10000, 5000}})) << Shell().Transcript();
    // The test never defined D-code 20. The command has to give it a rectangle of the frame's
    // width and height.
    const engine::ApertureSlot& slot = engine::gApertureSlots[engine::DCodeSlotIndex(20)];
    EXPECT_EQ(slot.shape.type, engine::kRectangleShape);
    EXPECT_EQ(slot.shape.sizeX, 20000);
    EXPECT_EQ(slot.shape.sizeY, 10000);
}

TEST_F(SelectionOptionsTest, GoCoordinatesTakesThePairFromTheOriginTheCursorOrTheRelativeOrigin) {
    struct Case {
        const char* name;
        const char* method;  // the radio of the position method
        bool relative;
        bool polar;
        Point expected;
    } cases[] = {
        {"absolute", "1020", false, false, {5000, 7000}},
        {"incremental", "1021", false, false, {6000, 8000}},
        {"absolute from the relative origin", "1020", true, false, {105000, 7000}},
        {"polar: 5 mils at 90 degrees", "1020", false, true, {0, 5000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set again for each case, because every run moves the cursor. Typing 5 and 7 gives (5000,
        // 7000) as absolute, (6000, 8000) when added to this cursor, and (105000, 7000) from the
        // relative origin at x = 100000.
        engine::gCursorPos = {1000, 1000};
        app::gRelativeOn = c.relative ? 1 : 0;
        app::gRelativeOrigin = c.relative ? Point{100000, 0} : Point{0, 0};
        // The display can only be toggled, so it is flipped just when it differs from what the
        // case wants.
        if (app::IsPolarDisplay() != c.polar) app::TogglePolarDisplay();
        // With the polar display on, the second field is an angle: 5 mils at 90 degrees lies
        // straight up, at (0, 5000).
        Answer({{1011, "5"}, {1013, c.polar ? "90" : "7"}, {std::atoi(c.method), "1"}}, {ui::IDOK});
        ASSERT_TRUE(Run(1278));
        EXPECT_EQ(engine::gCursorPos, c.expected);
    }
}

}  // namespace
