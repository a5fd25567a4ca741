// The main frame on the headless backend: its menu, keys, toolbars, status
// panes and dialog bars, the bars' commands and idle update, and the saved
// bar layout.
#include "app/ui/main_frame.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <set>
#include <string>

#include "app/application.h"
#include "app/commands/command_table.h"
#include "app/ui/bar_readouts.h"
#include "app/ui/frame_bars.h"
#include "app/ui/net_filter.h"
#include "app/ui/splash.h"
#include "app/ui/view_context_menu.h"
#include "display/viewport.h"
#include "engine/core/view_state.h"
#include "engine/job/apply_walker.h"
#include "engine/job/layer_set.h"
#include "platform/ui/command_ui.h"
#include "platform/ui/menu.h"
#include "platform/ui/resources.h"
#include "tests/app/dialog_fixture.h"
#include "tests/platform/temp_folder.h"

namespace {

using namespace app;

constexpr ui::Key kAltF7 = static_cast<ui::Key>(static_cast<int>(ui::Key::F1) + 6);

void CollectIds(const ui::Menu& menu, std::set<int>& ids) {
    for (int i = 0; i < menu.Count(); ++i) {
        const ui::MenuItem& item = menu.At(i);
        if (item.submenu) CollectIds(*item.submenu, ids);
        if (item.id != 0) ids.insert(item.id);
    }
}

class MainFrameTest : public testsupport::DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        const char* old = std::getenv("XDG_CONFIG_HOME");
        if (old != nullptr) oldConfig_ = old;
        hadConfig_ = old != nullptr;
        ::setenv("XDG_CONFIG_HOME", settings_.Path().c_str(), 1);
        InitVersionPrefix();
    }
    void TearDown() override {
        if (hadConfig_)
            ::setenv("XDG_CONFIG_HOME", oldConfig_.c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        DialogTest::TearDown();
    }

    // A frame with its peers, as the application makes it.
    std::unique_ptr<CMainFrame> MakeFrame() {
        auto frame = std::make_unique<CMainFrame>();
        EXPECT_TRUE(frame->Create());
        ui::AttachPeers(*frame);
        return frame;
    }

    static ui::Button& BarButton(CMainFrame& frame, int barId, int id) {
        return frame.DialogBar(barId)->ButtonItem(id);
    }

    testsupport::TempFolder settings_;
    std::string oldConfig_;
    bool hadConfig_ = false;
};

TEST_F(MainFrameTest, MenuHoldsEveryCommandOfTheTablesAndLeavesOutTheNetlistOnes) {
    auto frame = MakeFrame();
    ASSERT_NE(frame->MenuBar(), nullptr);
    std::set<int> menuIds;
    CollectIds(*frame->MenuBar(), menuIds);
    // Every command a table answers is reachable from the menu, a toolbar, a
    // bar, the frame's keys or the view's context menu (with its Shape popup).
    std::set<int> reachable = menuIds;
    for (const ui::AcceleratorTemplate& key : frame->GetAccelerators().Keys())
        reachable.insert(key.command);
    CollectIds(*BuildViewContextMenu(), reachable);
    for (const ui::FrameBar& bar : frame->Bars()) {
        if (bar.window->Kind() == ui::WindowKind::ToolBar) {
            for (const ui::ToolButton& button : static_cast<ui::ToolBar*>(bar.window)->Buttons())
                reachable.insert(button.command);
        } else {
            for (const auto& control : bar.window->Children()) reachable.insert(control->Id());
        }
    }
    for (const CommandTarget* target : MainCommandRoute()) {
        for (const CommandEntry& entry : target->entries) {
            for (CommandId id = entry.first; id <= entry.last; ++id) {
                // Alt+F7 has no item; the frame's keys reach it. The recent
                // files take as many items as there are files (none yet). The
                // Gerber Options sheet (33022) is asked for by the Layers
                // Table's button and the Gerber import's Options button. The
                // print job, its preview and Print Setup (57607, 57609, 57606)
                // are sent by the print options dialog.
                if (id == 33139 || id == 33022 || (id > 57616 && id <= 57620)) continue;
                if (id == 57606 || id == 57607 || id == 57609) continue;
                EXPECT_TRUE(reachable.count(id) != 0) << target->name << " command " << id;
            }
        }
    }
    for (int id : {57600, 57601, 57603, 57665, 57643, 32811, 33231, 33239, 57664, 33039})
        EXPECT_TRUE(menuIds.count(id) != 0) << id;
    for (int id : {32779, 33002, 32774, 33180}) EXPECT_EQ(menuIds.count(id), 0u) << id;
    EXPECT_LT(frame->MenuBar()->FindItemByText("Macro"), 0);
}

TEST_F(MainFrameTest, CommandsWithoutAHandlerAreGrayAndBarsFollowTheirCommands) {
    auto frame = MakeFrame();
    ui::UpdateMenuCommands(*frame->MenuBar());
    // The Screen bar's buttons are enabled exactly when a table handles their command.
    const auto handled = [](int id) {
        for (const CommandTarget* target : MainCommandRoute()) {
            if (target->Handler(id) != nullptr) return true;
        }
        return false;
    };
    frame->OnIdle();
    for (int id : {32811, 32901, 32903, 32894, 32896, 32899, 32898, 32816, 32930, 32931, 32810}) {
        EXPECT_EQ(ui::UpdateCommandUI(id).enabled, handled(id)) << id;
        EXPECT_EQ(BarButton(*frame, kScreenBarId, id).IsEnabled(), handled(id)) << id;
    }
    // The view's zoom to show all is one of those handled.
    EXPECT_TRUE(BarButton(*frame, kScreenBarId, 32811).IsEnabled());
    // The bar's own commands run and show their state.
    EXPECT_TRUE(ui::UpdateCommandUI(kScreenBarId).checked);
    EXPECT_TRUE(ui::UpdateCommandUI(kScreenBarId).enabled);
}

TEST_F(MainFrameTest, ToolbarsStatusPanesAndBarsAreBuilt) {
    auto frame = MakeFrame();
    const int toolBars[] = {kMainToolBarId, kEditingToolBarId, kInsertToolBarId};
    const std::size_t buttons[] = {12, 14, 13};
    for (int i = 0; i < 3; ++i) {
        const ui::FrameBar* bar = frame->FindBar(toolBars[i]);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(static_cast<ui::ToolBar*>(bar->window)->Buttons().size(), buttons[i]);
    }
    EXPECT_EQ(frame->FindBar(kEditingToolBarId)->side, ui::DockSide::Right);
    ASSERT_NE(frame->GetStatusBar(), nullptr);
    EXPECT_EQ(frame->GetStatusBar()->PaneCount(), 2);
    EXPECT_EQ(frame->GetStatusBar()->PaneText(kPromptPane), "Ready");
    struct BarCase {
        int id;
        int templateId;
        const char* name;
        ui::DockSide side;
    };
    const BarCase bars[] = {
        {kScreenBarId, kScreenBarTemplate, "Screen", ui::DockSide::Bottom},
        {kVisibilityBarId, kVisibilityBarTemplate, "Visibility", ui::DockSide::Bottom},
        {kLayersBarId, kLayersBarTemplate, "Layers", ui::DockSide::Left},
        {kCurrentBarId, kCurrentBarTemplate, "Current", ui::DockSide::Top},
        {kSelectionBarId, kSelectionBarTemplate, "Selection", ui::DockSide::Top},
    };
    for (const BarCase& c : bars) {
        CFrameBar* bar = frame->DialogBar(c.id);
        ASSERT_NE(bar, nullptr) << c.name;
        EXPECT_TRUE(bar->IsOpen());
        EXPECT_EQ(bar->TemplateId(), c.templateId);
        EXPECT_EQ(frame->FindBar(c.id)->name, c.name);
        EXPECT_EQ(frame->FindBar(c.id)->side, c.side);
    }
    EXPECT_EQ(frame->FindBar(kCurrentBarId)->rightOf, "Main");
    // The bars' icons are resources.
    EXPECT_EQ(BarButton(*frame, kScreenBarId, 1738).Icon(), "polar");
    EXPECT_NE(ui::Resources().icons.count("polar"), 0u);
}

TEST_F(MainFrameTest, BarsAreShownAndHiddenByTheirCommands) {
    auto frame = MakeFrame();
    EXPECT_EQ(DispatchCommand(kScreenBarId), CommandOutcome::kRan);
    EXPECT_FALSE(frame->IsBarShown(kScreenBarId));
    EXPECT_FALSE(ui::UpdateCommandUI(kScreenBarId).checked);
    DispatchCommand(kScreenBarId);
    EXPECT_TRUE(frame->IsBarShown(kScreenBarId));

    DispatchCommand(33047);  // All Off
    for (const ui::FrameBar& bar : frame->Bars())
        EXPECT_EQ(bar.visible, bar.id == kMainToolBarId) << bar.name;
    DispatchCommand(33048);  // All On
    for (const ui::FrameBar& bar : frame->Bars()) EXPECT_TRUE(bar.visible) << bar.name;
}

TEST_F(MainFrameTest, AcceleratorsRunBeforeTheViewAndNotInsideAModalDialog) {
    auto frame = MakeFrame();
    EXPECT_EQ(frame->GetAccelerators().CommandFor({ui::Key('Z'), true, false, true, false}), 57643);
    EXPECT_EQ(frame->GetAccelerators().CommandFor({ui::Key::Return, true, true, false, true}),
              33102);
    EXPECT_EQ(frame->GetAccelerators().CommandFor({ui::Key::PageUp, true, false, true, false}),
              1726);
    // Alt+F7 pops up the Tools menu; the item chosen runs.
    headless::PopupAnswer answer;
    answer.id = 112;
    Script().AnswerPopup(answer);
    EXPECT_TRUE(ui::RunPreDispatchHook({kAltF7, true, false, false, true}));
    EXPECT_EQ(Record().Of(headless::Shown::Popup).size(), 1u);
    // A key the table lacks goes on to the view.
    EXPECT_FALSE(ui::RunPreDispatchHook({ui::Key('Q'), true, false, false, false}));
    // Key releases are the view's.
    EXPECT_FALSE(ui::RunPreDispatchHook({kAltF7, false, false, false, true}));
}

TEST_F(MainFrameTest, EnterInTheZoomFieldAppliesTheZoomAndTheViewFollows) {
    auto frame = MakeFrame();
    frame->OnIdle();
    ui::Edit& zoom = frame->DialogBar(kScreenBarId)->EditItem(kZoomEdit);
    EXPECT_EQ(zoom.GetText(), "1.");
    // A zoom changed elsewhere shows at the next update.
    engine::gZoom = 2.5;
    frame->OnIdle();
    EXPECT_EQ(zoom.GetText(), "2.5");
    // A typed text that is no zoom is refused and the zoom in use shows again.
    zoom.SetFocus();
    zoom.NoteUserText("abc");
    EXPECT_TRUE(ui::RunPreDispatchHook({ui::Key::Return, true, false, false, false}));
    EXPECT_EQ(engine::gZoom, 2.5);
    frame->OnIdle();
    EXPECT_EQ(zoom.GetText(), "2.5");
    // An allowed zoom is applied (the view, when there is one, gives the zoom its limit).
    display::UpdateBaseScale();
    zoom.SetFocus();
    zoom.NoteUserText("4");
    EXPECT_TRUE(ui::RunPreDispatchHook({ui::Key::Return, true, false, false, false}));
    EXPECT_DOUBLE_EQ(engine::gZoom, 4.0);
    EXPECT_EQ(zoom.GetText(), "4.");
}

TEST_F(MainFrameTest, NetComboParsesWhenLeftAndShowsTheFilter) {
    auto frame = MakeFrame();
    CFrameBar& bar = *frame->DialogBar(kCurrentBarId);
    ui::ComboBox& net = bar.ComboItem(kNetCombo);
    net.SetFocus();
    EXPECT_EQ(gNetComboFocused, 1);
    net.NoteUserText("17 S/C");
    bar.EditItem(kDCodeEdit).SetFocus();  // leaving the combo applies it
    EXPECT_EQ(gNetComboFocused, 0);
    EXPECT_EQ(gAttributeFilter, (17 << 6) | 0x10);
    EXPECT_EQ(net.GetText(), "17 S/C");
    EXPECT_GE(net.FindExact(-1, "17 S/C"), 0);
    // A filter set elsewhere shows at the next update.
    gAttributeFilter = (-2 << 6) | 0x20;
    gAttributeFilterChanged = 1;
    frame->OnIdle();
    EXPECT_EQ(net.GetText(), "N/C");
}

TEST_F(MainFrameTest, FilterButtonsFlipTheirStateAndShowIt) {
    auto frame = MakeFrame();
    const std::uint8_t inside = engine::gApplyInside;
    BarButton(*frame, kSelectionBarId, 1110).NoteUserClick();
    EXPECT_NE(engine::gApplyInside, inside);
    frame->OnIdle();
    EXPECT_EQ(BarButton(*frame, kSelectionBarId, 1110).GetCheck(), engine::gApplyInside);

    const std::uint8_t netOff = gNetFilterOff;
    BarButton(*frame, kCurrentBarId, 1253).NoteUserClick();
    EXPECT_NE(gNetFilterOff, netOff);
    frame->OnIdle();
    EXPECT_EQ(BarButton(*frame, kCurrentBarId, 1253).GetCheck(), gNetFilterOff == 0 ? 1 : 0);

    ui::ComboBox& special = frame->DialogBar(kSelectionBarId)->ComboItem(kSpecialSelectionCombo);
    EXPECT_EQ(special.Count(), 23);
    special.NoteUserSelect(4);
    EXPECT_EQ(SpecialSelectionKindMask(), 16);
}

TEST_F(MainFrameTest, BarLayoutAndVisibilitySurviveARestart) {
    {
        auto frame = MakeFrame();
        frame->ShowBar(kVisibilityBarId, false);
        frame->SetBarLayout("layout of the toolkit");
        frame->SaveBarState();
    }
    auto frame = MakeFrame();
    EXPECT_FALSE(frame->IsBarShown(kVisibilityBarId));
    EXPECT_TRUE(frame->IsBarShown(kScreenBarId));
    EXPECT_EQ(frame->BarLayout(), "layout of the toolkit");
}

TEST_F(MainFrameTest, ToolPromptReplacesTheIdlePrompt) {
    auto frame = MakeFrame();
    ShowToolPrompt(32814);
    EXPECT_EQ(frame->GetStatusBar()->PaneText(kPromptPane),
              "Select elements by clicking or framing them");
    ShowToolPrompt(0);
    EXPECT_EQ(frame->GetStatusBar()->PaneText(kPromptPane), "Ready");
    std::string tip;
    EXPECT_TRUE(ShowControlPromptAndTip(1739, &tip));
    EXPECT_EQ(tip, "Zoom Level (Ctrl+Shift+Z)");
    EXPECT_FALSE(ShowControlPromptAndTip(1272 + 5000, &tip));
}

TEST_F(MainFrameTest, SplashShowsWhenEnabledAndAnyKeyHidesIt) {
    EnableSplash(0);
    {
        auto frame = MakeFrame();
        EXPECT_FALSE(IsSplashShown());
    }
    EnableSplash(1);
    auto frame = MakeFrame();
    EXPECT_TRUE(IsSplashShown());
    // The key that hides it is used up.
    EXPECT_TRUE(ui::RunPreDispatchHook({ui::Key('Q'), true, false, false, false}));
    EXPECT_FALSE(IsSplashShown());
    EXPECT_FALSE(ui::RunPreDispatchHook({ui::Key('Q'), true, false, false, false}));
    EnableSplash(0);
}

}  // namespace

namespace {

using namespace app;

TEST_F(MainFrameTest, TheCurrentLayerIsSelectedInTheLayerListAndCombo) {
    auto frame = MakeFrame();
    ui::ListBox& list = frame->DialogBar(kLayersBarId)->ListItem(kLayerList);
    ui::ComboBox& combo = frame->DialogBar(kCurrentBarId)->ComboItem(kLayerCombo);
    for (int i = 1; i <= 5; ++i) {
        list.AddString("Layer " + std::to_string(i));
        combo.AddString("Layer " + std::to_string(i));
    }
    engine::gCurrentLayer = 3;
    SelectCurrentLayerInBars(true);
    EXPECT_EQ(list.GetCurSel(), 2);
    EXPECT_EQ(combo.GetCurSel(), 2);
    // A layer past the rows the controls hold selects nothing new.
    engine::gCurrentLayer = 9;
    RefreshFrameLayerBars();
    EXPECT_EQ(list.GetCurSel(), 2);
    engine::gCurrentLayer = 1;
}

}  // namespace
