// The frame pieces on the wx backend: a frame with its menu bar, a toolbar,
// a status pane and a painted view; a menu command chosen with the keyboard
// reaches the frame's handler.
#include "platform/ui/frame_window.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "platform/core/surface.h"
#include "platform/ui/backend.h"
#include "platform/ui/command_ui.h"
#include "platform/ui/menu.h"
#include "platform/ui/resources.h"
#include "platform/ui/tool_bar.h"
#include "platform/ui/view_window.h"
#include "tests/wx/x_driver.h"

namespace {

constexpr const char* kResources = R"(
menu 9501
  popup "&File"
    item 9601 "&Stop"
    item 9602 "&Keep" checked
icon tool "icons/tool.svg"
)";

constexpr const char* kToolIcon =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">)"
    R"(<rect x="2" y="2" width="12" height="12" fill="#36c"/></svg>)";

class GreenView : public ui::ViewWindow {
  public:
    using ui::ViewWindow::ViewWindow;
    void OnPaint(platform::Surface& surface) override {
        surface.Fill(platform::MakeColour(20, 120, 60));
    }
};

class SmokeFrame : public ui::FrameWindow {
  public:
    SmokeFrame() : ui::FrameWindow(1) {}
    std::vector<int> commands;
    // A command that never comes ends the loop as a failure, not a hang.
    void OnTimer(int) override { ui::GetBackend().Quit(-1); }

  protected:
    bool OnFrameCommand(int commandId) override {
        commands.push_back(commandId);
        if (commandId == 9601) ui::GetBackend().Quit(5);
        return true;
    }
};

TEST(WindowFrame, ShowsItsPiecesAndTakesMenuCommands) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "orbisect-frame-test";
    std::filesystem::create_directories(folder / "icons");
    std::FILE* icon = std::fopen((folder / "icons" / "tool.svg").c_str(), "w");
    ASSERT_NE(icon, nullptr);
    std::fputs(kToolIcon, icon);
    std::fclose(icon);
    ui::ResourceModel model;
    model.folder = folder.string();
    ASSERT_TRUE(ui::ParseResources(kResources, "frame.res", model));
    ui::SetResources(std::move(model));

    // Without a command router the items keep the states the model gives them
    // (the program's router would gray these test commands).
    const ui::CommandRouter* router = ui::InstalledCommandRouter();
    ui::InstallCommandRouter(nullptr);
    SmokeFrame frame;
    frame.SetText("Frame Smoke");
    frame.SetMenuBar(ui::LoadMenu(9501));
    ui::ToolBar& tools = frame.AddChild<ui::ToolBar>(100);
    tools.AddButton(ui::ToolButton{9601, "tool"});
    ui::StatusBar& status = frame.AddChild<ui::StatusBar>(101);
    status.SetPanes({{0, 0, "Ready"}, {1, 80, "X 0.000"}});
    frame.SetStatusBar(&status);
    GreenView& view = frame.AddChild<GreenView>(102);
    frame.SetView(&view);
    ui::AttachPeers(frame);
    status.SetPaneText(1, "X 1.250");
    ui::GetBackend().SetTimer(frame, 1, 20000);

    wxtest::XDriver driver(
        {"wait:Frame Smoke", "sleep:0.5", "shot:" + wxtest::ScreenshotPath("frame_smoke"),
         "key:alt+f", "sleep:0.5", "screen:" + wxtest::ScreenshotPath("frame_menu"), "key:s"});
    EXPECT_EQ(ui::GetBackend().RunEventLoop(), 5);
    EXPECT_EQ(driver.Wait(), 0);
    EXPECT_EQ(frame.commands, std::vector<int>{9601});
    ui::GetBackend().KillTimer(frame, 1);
    ui::InstallCommandRouter(router);
    ui::ResetResources();
}

}  // namespace
