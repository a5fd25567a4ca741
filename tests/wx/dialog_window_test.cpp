// Dialogs from templates on the wx backend, driven as a user would: the
// value typed reaches the program through the model, a refused value keeps
// the dialog open with the stop box shown, message boxes return the button
// pressed. Screenshots of each window are kept in the build's screenshots folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "platform/core/surface.h"
#include "platform/ui/backend.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog.h"
#include "platform/ui/resources.h"
#include "tests/wx/x_driver.h"

namespace {

// Every kind of control of the templates, so that the screenshot shows them all.
constexpr const char* kTemplates = R"(
dialog 9001 "Window Smoke"
  table 2
    static - "&Value:"
    edit 1001 width 60
    static - "Units:"
    combo 1002 droplist
    static - "Colour:"
    combo 1010 droplist ownerdraw
  group - "Options"
    check 1003 "&Keep the origin"
    radio 1004 "&Inch" group
    radio 1005 "&Millimetre"
  row
    combo 1006 simple
    list 1007 extended
    picture 1009 icon probe
  listview 1008 width 200 height 50
  row align end
    button IDOK "OK" default
    button IDCANCEL "Cancel"

dialog 9002 "Menu Smoke" menu 9003
  static - "A dialog with a menu bar"
  row align end
    button IDOK "OK" default
    button IDCANCEL "Cancel"

menu 9003
  popup "&Table"
    item 9101 "&Sort"
    separator
    item 9102 "&Clear" gray

string 61700 "Enter a number."
icon probe "icons/probe.svg"
)";

// A small picture of our own for the picture control.
constexpr const char* kProbeIcon =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">)"
    R"(<circle cx="16" cy="16" r="12" fill="#2a7" stroke="#063" stroke-width="2"/>)"
    R"(<path d="M10 16h12M16 10v12" stroke="#fff" stroke-width="3"/></svg>)";

class WindowTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / "orbisect-window-test";
        std::filesystem::create_directories(folder / "icons");
        std::FILE* icon = std::fopen((folder / "icons" / "probe.svg").c_str(), "w");
        ASSERT_NE(icon, nullptr);
        std::fputs(kProbeIcon, icon);
        std::fclose(icon);
        ui::ResourceModel model;
        model.folder = folder.string();
        ASSERT_TRUE(ui::ParseResources(kTemplates, "window_test.res", model))
            << (model.errors.empty() ? std::string() : model.errors.front().Text());
        ui::SetResources(std::move(model));
    }
    static void TearDownTestSuite() { ui::ResetResources(); }
};

class SmokeDialog : public ui::Dialog {
  public:
    SmokeDialog() : ui::Dialog(9001) {}
    double value = 2.0;
    int changes = 0;

  protected:
    bool OnInitDialog() override {
        ComboItem(1002).AddString("inch");
        ComboItem(1002).AddString("mm");
        ComboItem(1002).SetCurSel(0);
        ButtonItem(1004).SetCheck(1);
        for (const char* name : {"D10", "D11", "D12"}) {
            ComboItem(1006).AddString(name);
            ListItem(1007).AddString(name);
        }
        // Colour swatches the program paints itself.
        ui::ComboBox& colours = ComboItem(1010);
        for (const char* name : {"red", "green", "blue"}) colours.AddString(name);
        colours.SetItemHeight(18);
        colours.SetItemPainter([](int index, bool, platform::Surface& surface) {
            const platform::Colour swatch[] = {platform::MakeColour(200, 40, 40),
                                               platform::MakeColour(40, 160, 40),
                                               platform::MakeColour(40, 40, 200)};
            surface.Fill(platform::MakeColour(255, 255, 255));
            for (int y = 3; y < surface.Height() - 3; ++y) {
                for (int x = 3; x < 40 && x < surface.Width(); ++x) {
                    surface.SetPixel(x, y, swatch[index % 3]);
                }
            }
        });
        colours.SetCurSel(2);
        ListViewItem(1008).InsertColumn(0, "Layer", 80);
        ListViewItem(1008).InsertColumn(1, "File", 110);
        ListViewItem(1008).InsertItem(0, "Top");
        ListViewItem(1008).SetItemText(0, 1, "top.gbr");
        return ui::Dialog::OnInitDialog();
    }
    void DoDataExchange(ui::DataExchange& dx) override { ui::DdxText(dx, 1001, value); }
    void OnCommand(int id, ui::Notify code) override {
        if (id == 1001 && code == ui::Notify::Change) ++changes;
    }
};

TEST_F(WindowTest, TypedValueComesBackThroughTheModel) {
    SmokeDialog dialog;
    wxtest::XDriver driver({"wait:Window Smoke", "shot:" + wxtest::ScreenshotPath("smoke_dialog"),
                            "key:ctrl+a", "type:12.5",
                            "shot:" + wxtest::ScreenshotPath("smoke_typed"), "key:Return"});
    ASSERT_TRUE(driver.Started());
    EXPECT_EQ(dialog.DoModal(), ui::IDOK);
    EXPECT_EQ(driver.Wait(), 0);
    EXPECT_DOUBLE_EQ(dialog.value, 12.5);
    // Each typed character changed the edit once; the first replaced the selected text.
    EXPECT_EQ(dialog.changes, 4);
    EXPECT_TRUE(std::filesystem::exists(wxtest::ScreenshotPath("smoke_dialog")));
}

TEST_F(WindowTest, RefusedValueShowsTheStopBoxAndKeepsTheDialogOpen) {
    SmokeDialog dialog;
    // The box's caption is the program's name.
    wxtest::XDriver driver({"wait:Window Smoke", "key:ctrl+a", "type:abc", "key:Return",
                            "wait:Orbisect", "shot:" + wxtest::ScreenshotPath("smoke_refused"),
                            "key:Return", "wait:Window Smoke",
                            // The refused text is selected: typing replaces it.
                            "type:7", "key:Return"});
    ASSERT_TRUE(driver.Started());
    EXPECT_EQ(dialog.DoModal(), ui::IDOK);
    EXPECT_EQ(driver.Wait(), 0);
    EXPECT_DOUBLE_EQ(dialog.value, 7.0);
}

TEST_F(WindowTest, EscapeCancelsAndKeepsTheMember) {
    SmokeDialog dialog;
    wxtest::XDriver driver({"wait:Window Smoke", "type:99", "key:Escape"});
    EXPECT_EQ(dialog.DoModal(), ui::IDCANCEL);
    EXPECT_EQ(driver.Wait(), 0);
    EXPECT_DOUBLE_EQ(dialog.value, 2.0);
}

TEST_F(WindowTest, MessageBoxReturnsTheButtonPressed) {
    struct Case {
        ui::BoxButtons buttons;
        int defaultButton;
        const char* keys;
        int expected;
    };
    const Case cases[] = {
        {ui::BoxButtons::YesNo, 1, "Return", ui::IDNO},
        {ui::BoxButtons::YesNoCancel, 0, "Return", ui::IDYES},
        {ui::BoxButtons::YesNoCancel, 0, "Escape", ui::IDCANCEL},
        {ui::BoxButtons::RetryCancel, 0, "Tab Return", ui::IDCANCEL},
        {ui::BoxButtons::Ok, 0, "Escape", ui::IDOK},
    };
    int n = 0;
    for (const Case& c : cases) {
        ui::MessageBoxRequest request;
        request.caption = "Question " + std::to_string(++n);
        request.text = "Keep the changes made to the layer?";
        request.icon = ui::BoxIcon::Question;
        request.buttons = c.buttons;
        request.defaultButton = c.defaultButton;
        std::vector<std::string> steps{"wait:" + request.caption};
        if (n == 1) steps.push_back("shot:" + wxtest::ScreenshotPath("smoke_question"));
        steps.push_back(std::string("key:") + c.keys);
        wxtest::XDriver driver(steps);
        EXPECT_EQ(ui::GetBackend().ShowMessageBox(request), c.expected) << request.caption;
        EXPECT_EQ(driver.Wait(), 0) << request.caption;
    }
}

class MenuDialog : public ui::Dialog {
  public:
    MenuDialog() : ui::Dialog(9002) {}
    std::vector<int> commands;

  protected:
    void OnCommand(int id, ui::Notify code) override {
        if (code == ui::Notify::Clicked) commands.push_back(id);
    }
};

TEST_F(WindowTest, DialogWithMenuBarRunsModallyAndTakesMenuCommands) {
    MenuDialog dialog;
    // Alt+T opens the Table menu, S chooses Sort; the open menu is a window
    // of its own, so the whole screen is taken.
    wxtest::XDriver driver({"wait:Menu Smoke",
                            "shot:" + wxtest::ScreenshotPath("smoke_menu_dialog"), "key:alt+t",
                            "sleep:0.5", "screen:" + wxtest::ScreenshotPath("smoke_menu_open"),
                            "key:s", "sleep:0.5", "key:Escape"});
    EXPECT_EQ(dialog.DoModal(), ui::IDCANCEL);
    EXPECT_EQ(driver.Wait(), 0);
    EXPECT_EQ(dialog.commands, std::vector<int>{9101});
}

}  // namespace
