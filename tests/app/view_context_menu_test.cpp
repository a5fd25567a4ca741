// The view's context menu as it is tracked: its items show the states the
// command table gives them (gray, checked), as the menu bar's items do, and
// a gray item cannot be chosen.
#include "app/ui/view_context_menu.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/commands/command_table.h"
#include "app/ui/view_window.h"
#include "engine/apertures/aperture_table.h"
#include "engine/apertures/shape_types.h"
#include "engine/job/element_database.h"
#include "platform/ui/menu.h"
#include "tests/app/program_fixture.h"
#include "tests/support/job_builder.h"

namespace {

constexpr int kDragCursorCommand = 32933;
constexpr int kUndoCommand = 57643;
constexpr int kCloseMenuCommand = 2;
constexpr int kPadsVisibleCommand = 32802;
constexpr int kDeleteSelectionCommand = 32829;

class ViewContextMenuTest : public testsupport::ProgramTest, protected testsupport::JobBuilder {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        ASSERT_TRUE(Start());
    }
    // The context menu with the states it is shown with.
    static std::unique_ptr<ui::Menu> Shown() {
        return app::MenuWithCommandStates(*app::BuildViewContextMenu(), nullptr);
    }
    // The item of the command in the menu or its submenus (the test fails without one).
    static const ui::MenuItem& Item(ui::Menu& menu, int id) {
        ui::Menu* holder = menu.MenuHolding(id);
        if (holder == nullptr) {
            ADD_FAILURE() << "no item " << id;
            static const ui::MenuItem none;
            return none;
        }
        return holder->At(holder->IndexOf(id));
    }
    // A round D10 flashed once and a square D11, D10 current.
    static void OnePad(int bank) {
        const int round = DefineRound(10, 10000);
        DefineShape(11, engine::kSquareShape, 20000);
        AddPad(bank, 1, round, 0, 0);
        engine::RescanAllHighestLayers();
        ASSERT_TRUE(engine::SelectDCode(10));
    }
};

TEST_F(ViewContextMenuTest, ItemsTakeTheirStatesFromTheCommandTable) {
    OnePad(engine::kSelectedBank);
    std::unique_ptr<ui::Menu> menu = Shown();
    // Nothing to undo yet; Close Menu has a row of its own and is never gray.
    EXPECT_TRUE(Item(*menu, kUndoCommand).gray);
    EXPECT_FALSE(Item(*menu, kCloseMenuCommand).gray);
    ASSERT_NE(app::gView, nullptr);
    const bool dragged = app::gView->DragCursor != 0;
    EXPECT_EQ(Item(*menu, kDragCursorCommand).checked, dragged);
    // The copies of the Edit Selection and Visibility submenus, and the Shape
    // popup of the current D code.
    EXPECT_FALSE(Item(*menu, kDeleteSelectionCommand).gray);
    EXPECT_TRUE(Item(*menu, kPadsVisibleCommand).checked);
    EXPECT_TRUE(Item(*menu, app::kShapeRoundCommand).checked);
    EXPECT_FALSE(Item(*menu, app::kShapeSquareCommand).checked);

    // The states follow the program: the crosshair's dragging flipped, pads hidden, D11
    // current, and a deletion to undo.
    ASSERT_EQ(app::DispatchCommand(kDragCursorCommand), app::CommandOutcome::kRan);
    ASSERT_EQ(app::DispatchCommand(kPadsVisibleCommand), app::CommandOutcome::kRan);
    ASSERT_TRUE(engine::SelectDCode(11));
    menu = Shown();
    EXPECT_EQ(Item(*menu, kDragCursorCommand).checked, !dragged);
    EXPECT_FALSE(Item(*menu, kPadsVisibleCommand).checked);
    EXPECT_FALSE(Item(*menu, app::kShapeRoundCommand).checked);
    EXPECT_TRUE(Item(*menu, app::kShapeSquareCommand).checked);
    ASSERT_EQ(app::DispatchCommand(kDragCursorCommand), app::CommandOutcome::kRan);
    ASSERT_EQ(app::DispatchCommand(kPadsVisibleCommand), app::CommandOutcome::kRan);
    ASSERT_EQ(app::DispatchCommand(kDeleteSelectionCommand), app::CommandOutcome::kRan);
    EXPECT_FALSE(Item(*Shown(), kUndoCommand).gray);
}

TEST_F(ViewContextMenuTest, AGrayItemCannotBeChosenAndAnEnabledOneRuns) {
    OnePad(engine::kUnselectedBank);
    Script().AnswerPopup(headless::PopupAnswer{kUndoCommand, ""});
    EXPECT_EQ(app::TrackPopupMenuAt(*app::BuildViewContextMenu(), nullptr, nullptr), 0);
    ASSERT_NE(app::gView, nullptr);
    const bool dragged = app::gView->DragCursor != 0;
    Script().AnswerPopup(headless::PopupAnswer{kDragCursorCommand, ""});
    EXPECT_EQ(app::TrackPopupMenuAt(*app::BuildViewContextMenu(), nullptr, nullptr),
              kDragCursorCommand);
    EXPECT_EQ(app::gView->DragCursor != 0, !dragged);
    EXPECT_EQ(Item(*Shown(), kDragCursorCommand).checked, !dragged);
    // The menu as built carries no states of its own: they are given as it is tracked.
    const std::unique_ptr<ui::Menu> built = app::BuildViewContextMenu();
    EXPECT_FALSE(Item(*built, kDragCursorCommand).checked);
    EXPECT_FALSE(Item(*built, kUndoCommand).gray);
}

}  // namespace
