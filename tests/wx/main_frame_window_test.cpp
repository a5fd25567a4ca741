// The main frame on the wx backend: its toolbars and five dialog bars are
// panes of the frame's own window, a hidden bar changes the layout, and a
// Ctrl key of the frame's accelerators runs its command; the frame with its
// owner-drawn layer list shown closes cleanly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/startup.h"
#include "app/ui/frame_bars.h"
#include "app/ui/layer_list.h"
#include "app/ui/main_frame.h"
#include "platform/ui/backend.h"
#include "platform/ui/command_ui.h"
#include "platform/ui/resources.h"
#include "tests/wx/app_window_test.h"
#include "tests/wx/x_driver.h"

namespace {

// Every command enabled; the ones run are kept, and Exit ends the loop.
class RecordingRouter : public ui::CommandRouter {
  public:
    ui::CommandUI Update(int) const override { return ui::CommandUI{}; }
    bool Run(int commandId) const override {
        run.push_back(commandId);
        if (commandId == 57665) ui::GetBackend().Quit(0);
        return true;
    }
    mutable std::vector<int> run;
};

class MainFrameWindowTest : public wxtest::AppWindowTest {
  protected:
};

// The toolkit's own layout text holds a pane of the bar's name.
bool HasPane(const std::string& layout, const char* name) {
    return layout.find(std::string("name=") + name + ";") != std::string::npos;
}

TEST_F(MainFrameWindowTest, BarsDockInTheFrameAndItsCtrlKeysRunTheirCommands) {
    const ui::CommandRouter* before = ui::InstalledCommandRouter();
    RecordingRouter router;
    ui::InstallCommandRouter(&router);
    {
        app::CMainFrame frame;
        ASSERT_TRUE(frame.Create());
        ui::AttachPeers(frame);
        // Each bar is a pane the toolkit lays out in the frame.
        const std::string layout = frame.ReadBarLayout();
        for (const char* name : {"Screen", "Visibility", "Layers", "Current", "Selection", "Main",
                                 "Editing", "Insert"})
            EXPECT_TRUE(HasPane(layout, name)) << name << " in " << layout;
        frame.ShowBar(app::kVisibilityBarId, false);

        // Ctrl+N from the view, then File > Exit by its mnemonics.
        wxtest::XDriver driver({"wait:Orbisect", "sleep:0.5",
                                "shot:" + wxtest::ScreenshotPath("main_frame"), "key:ctrl+n",
                                "sleep:0.3", "key:alt+f", "sleep:0.5", "key:x"});
        EXPECT_EQ(ui::GetBackend().RunEventLoop(), 0);
        EXPECT_EQ(driver.Wait(), 0);
        // The hidden bar stays hidden in the layout the toolkit reports.
        EXPECT_NE(frame.ReadBarLayout(), layout);
        EXPECT_FALSE(frame.IsBarShown(app::kVisibilityBarId));
    }
    ui::InstallCommandRouter(before);
    const std::vector<int> expected = {57600, 57665};
    std::vector<int> commands;
    for (int id : router.run) {
        if (id == 57600 || id == 57665) commands.push_back(id);
    }
    EXPECT_EQ(commands, expected);
}

// The bars' dialogs go before the frame's toolbars, whose removal lays the
// frame out again: the layer list, drawn by the program, must not be drawn
// from a model that is gone.
TEST_F(MainFrameWindowTest, TheLayerListIsShownAndTheFrameClosesCleanly) {
    const ui::CommandRouter* before = ui::InstalledCommandRouter();
    RecordingRouter router;
    ui::InstallCommandRouter(&router);
    {
        app::CMainFrame frame;
        ASSERT_TRUE(frame.Create());
        app::AttachLayerList(frame);
        ui::AttachPeers(frame);
        ASSERT_NE(app::gLayerList, nullptr);
        EXPECT_EQ(app::gLayerList->List().Count(), app::kLayerRows);
        wxtest::XDriver driver({"wait:Orbisect", "sleep:0.5",
                                "shot:" + wxtest::ScreenshotPath("main_frame_layers"), "key:alt+f",
                                "sleep:0.5", "key:x"});
        EXPECT_EQ(ui::GetBackend().RunEventLoop(), 0);
        EXPECT_EQ(driver.Wait(), 0);
    }
    EXPECT_EQ(app::gLayerList, nullptr);
    ui::InstallCommandRouter(before);
}

}  // namespace
