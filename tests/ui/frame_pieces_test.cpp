// Accelerators, toolbars with their tips, the frame's command routing, and a
// dialog with a menu bar, on resources of the test's own.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/command_ui.h"
#include "platform/ui/dialog.h"
#include "platform/ui/frame_window.h"
#include "platform/ui/resources.h"
#include "tests/ui/headless_fixture.h"

namespace {

// Supplies accelerators, a toolbar, strings, a menu and a dialog as resource text, which SetUp
// parses and installs for each test. Router answers with fixed states and logs the ids it is asked
// to run. The tests load the pieces by id, pull the router's states into toolbar and menu, and
// send commands. Its log then shows which commands reached the router and which were stopped or
// went to a dialog.
constexpr const char* kResources =
    "accelerators 128\n"
    "  key Ctrl+O 57601\n"
    "  key Shift+F5 32800\n"
    "  key Esc 57602\n"
    "toolbar 128\n"
    "  button 57601 icon open\n"
    "  separator\n"
    "  button 32800 icon grid check\n"
    "string 57601 \"Open an existing job\\nOpen\"\n"
    "string 32800 \"Show the grid\"\n"
    "menu 300\n"
    "  popup \"&Edit\"\n"
    "    item 57601 \"&Open\"\n"
    "    item 32800 \"&Grid\"\n"
    "dialog 300 \"Table\" menu 300 resizable\n"
    "  list 1200 extended\n"
    "  button IDOK \"OK\" default\n";

// Fixed answers make the source of a state recognizable: 57601 is disabled, 32800 is checked, and
// other ids are enabled and unchecked.
class Router : public ui::CommandRouter {
  public:
    ui::CommandUI Update(int id) const override {
        ui::CommandUI state;
        state.enabled = id != 57601;
        state.checked = id == 32800;
        return state;
    }
    bool Run(int id) const override {
        ran.push_back(id);
        return true;
    }
    // Run is const in the interface, so the log it appends to has to be mutable.
    mutable std::vector<int> ran;
};

class FramePiecesTest : public testsupport::HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        ui::ResourceModel model;
        // The streamed message is evaluated only when the assertion fails, so errors[0] is not
        // touched after a good parse.
        ASSERT_TRUE(ui::ParseResources(kResources, "frame.res", model)) << model.errors[0].Text();
        ui::SetResources(std::move(model));
        // The router is a member of the fixture; the base TearDown uninstalls it before the
        // fixture object is destroyed, so no dangling pointer remains.
        ui::InstallCommandRouter(&router_);
    }
    void TearDown() override {
        // Takes the test's own model away so that it does not outlive the test.
        ui::ResetResources();
        HeadlessTest::TearDown();
    }
    Router router_;
};

TEST_F(FramePiecesTest, AcceleratorsMatchTheKeyWithItsModifiersExactly) {
    const ui::Accelerators keys = ui::LoadAccelerators(128);
    // After the key come the flags for down, Shift and Ctrl. A result of 0 means that no command
    // matches.
    EXPECT_EQ(keys.CommandFor({ui::LetterKey('O'), true, false, true, false}), 57601);
    EXPECT_EQ(keys.CommandFor({ui::LetterKey('O'), true, true, true, false}), 0);    // Shift too
    EXPECT_EQ(keys.CommandFor({ui::LetterKey('O'), false, false, true, false}), 0);  // key up
    // The function keys follow one another in Key, so F1 plus 4 is F5.
    const ui::Key f5 = static_cast<ui::Key>(static_cast<int>(ui::Key::F1) + 4);
    EXPECT_EQ(keys.CommandFor({f5, true, true, false, false}), 32800);
    EXPECT_EQ(keys.CommandFor({ui::Key::Escape, true}), 57602);
    // An id without a table gives an empty set of keys instead of a failure.
    EXPECT_TRUE(ui::LoadAccelerators(7).Keys().empty());
}

TEST_F(FramePiecesTest, AToolBarTakesItsStatesFromTheRouterAndItsTipsFromTheStrings) {
    ui::FrameWindow frame(1);
    ui::ToolBar& bar = frame.AddChild<ui::ToolBar>(59392);
    ASSERT_TRUE(bar.Load(128));
    // The separator counts as an entry, so the grid button has index 2.
    ASSERT_EQ(bar.Buttons().size(), 3u);
    ui::UpdateToolBarCommands(bar);
    EXPECT_FALSE(bar.Buttons()[0].enabled);
    EXPECT_TRUE(bar.Buttons()[2].enabled);
    EXPECT_TRUE(bar.Buttons()[2].checked);
    // A newline splits the string: the prompt stands before it, the tip after it. The string of
    // 32800 has no newline and therefore no tip.
    EXPECT_EQ(ui::ToolBar::TipOf(57601), "Open");
    EXPECT_EQ(ui::ToolBar::PromptOf(57601), "Open an existing job");
    EXPECT_EQ(ui::ToolBar::TipOf(32800), "");
    // A press of a disabled button does nothing; the frame routes the others.
    bar.NoteUserPress(57601);
    bar.NoteUserPress(32800);
    EXPECT_EQ(router_.ran, (std::vector<int>{32800}));
}

TEST_F(FramePiecesTest, WithoutARouterEveryCommandIsDisabledAndNothingRuns) {
    ui::InstallCommandRouter(nullptr);
    EXPECT_FALSE(ui::UpdateCommandUI(32800).enabled);
    EXPECT_FALSE(ui::RunCommand(32800));
    EXPECT_TRUE(router_.ran.empty());
}

TEST_F(FramePiecesTest, ADialogWithAMenuBarGetsItsCommands) {
    class Table : public ui::Dialog {
      public:
        Table() : ui::Dialog(300) {}
        std::vector<int> commands;

      protected:
        void OnCommand(int id, ui::Notify code) override {
            // Other notifications, such as focus changes, arrive here too and would mix with the
            // commands.
            if (code == ui::Notify::Clicked) commands.push_back(id);
        }
    } table;
    ASSERT_TRUE(table.Create());
    ASSERT_NE(table.MenuBar(), nullptr);
    // The popup reads "&Edit", so the search ignores both the ampersand and the case. The result
    // is a position, and 0 is the first.
    EXPECT_EQ(table.MenuBar()->FindItemByText("edit"), 0);
    EXPECT_EQ(table.ListItem(1200).GetListKind(), ui::ListKind::Extended);
    ui::UpdateMenuCommands(*table.MenuBar());
    // Item 0 is 57601, which the router disables.
    EXPECT_TRUE(table.MenuBar()->SubMenu(0)->At(0).gray);
    // A menu command of the dialog goes to its OnCommand, not to the router.
    Backend().PostCommand(&table, 32800);
    // Posting only queues the command; it runs here.
    Backend().RunPostedCommands();
    EXPECT_EQ(table.commands, (std::vector<int>{32800}));
    EXPECT_TRUE(router_.ran.empty());
    table.Destroy();
    EXPECT_EQ(table.MenuBar(), nullptr);
}

}  // namespace
