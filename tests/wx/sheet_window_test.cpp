// Property sheets, wizards and popup menus on the real windows, driven with
// the keyboard: the pages' data comes back through the model as in a
// headless run, a refused page stays (or comes to the front) with the stop
// box shown, and a popup menu returns the item chosen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/backend.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog.h"
#include "platform/ui/menu.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/resources.h"
#include "tests/wx/x_driver.h"

namespace {

constexpr const char* kTemplates = R"(
dialog 9201 "Units"
  row
    static - "&Scale:"
    edit 1001 width 60

dialog 9202 "Layers"
  check 1002 "&Keep empty layers"
  row
    static - "&First layer:"
    edit 1003 width 40

dialog 9203 "Popup Test"
  static - "Enter opens the popup menu"
  row align end
    button 1004 "&Menu" default
    button IDCANCEL "Cancel"

string 61700 "Enter a number."
string 61702 "Enter a whole number between %1 and %2."
)";

class SheetWindowTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        ui::ResourceModel model;
        ASSERT_TRUE(ui::ParseResources(kTemplates, "sheet_test.res", model))
            << (model.errors.empty() ? std::string() : model.errors.front().Text());
        ui::SetResources(std::move(model));
    }
    static void TearDownTestSuite() { ui::ResetResources(); }
};

class ScalePage : public ui::Dialog {
  public:
    ScalePage() : ui::Dialog(9201) {}
    double scale = 1.0;

  protected:
    void DoDataExchange(ui::DataExchange& dx) override { ui::DdxText(dx, 1001, scale); }
};

class LayersPage : public ui::Dialog {
  public:
    LayersPage() : ui::Dialog(9202) {}
    bool keepEmpty = false;
    int firstLayer = 1;

  protected:
    void DoDataExchange(ui::DataExchange& dx) override {
        ui::DdxCheck(dx, 1002, keepEmpty);
        ui::DdxText(dx, 1003, firstLayer);
        ui::DdvMinMaxInt(dx, firstLayer, 1, 99);
    }
};

TEST_F(SheetWindowTest, TabbedSheetTakesEveryPagesDataOnOk) {
    ScalePage scale;
    LayersPage layers;
    ui::PropertySheet sheet("Sheet Test", nullptr);
    sheet.AddPage(scale);
    sheet.AddPage(layers);
    // The first page's edit has the focus; Ctrl+Page_Down turns to the next
    // tab, whose check box Alt+K toggles.
    wxtest::XDriver driver({"wait:Sheet Test", "shot:" + wxtest::ScreenshotPath("sheet_units"),
                            "key:ctrl+a", "type:2.5", "key:ctrl+Page_Down", "sleep:0.3",
                            "key:alt+k", "shot:" + wxtest::ScreenshotPath("sheet_layers"),
                            "key:Return"});
    ASSERT_TRUE(driver.Started());
    EXPECT_EQ(sheet.DoModal(), ui::IDOK);
    EXPECT_EQ(driver.Wait(), 0);
    EXPECT_DOUBLE_EQ(scale.scale, 2.5);
    EXPECT_TRUE(layers.keepEmpty);
    EXPECT_EQ(layers.firstLayer, 1);
}

TEST_F(SheetWindowTest, ARefusedPageComesToTheFrontAndTheSheetStaysOpen) {
    ScalePage scale;
    LayersPage layers;
    ui::PropertySheet sheet("Sheet Refusal", nullptr);
    sheet.AddPage(scale);
    sheet.AddPage(layers);
    // 150 on the second page is refused while the first page is shown: OK
    // brings the second page forward with the box; its edit is selected, so
    // typing 7 replaces the refused number.
    wxtest::XDriver driver({"wait:Sheet Refusal", "key:ctrl+Page_Down", "sleep:0.3", "key:alt+f",
                            "key:ctrl+a", "type:150", "key:ctrl+Page_Up", "sleep:0.3", "key:Return",
                            "wait:Orbisect", "shot:" + wxtest::ScreenshotPath("sheet_refused"),
                            "key:Return", "wait:Sheet Refusal", "type:7", "key:Return"});
    ASSERT_TRUE(driver.Started());
    EXPECT_EQ(sheet.DoModal(), ui::IDOK);
    EXPECT_EQ(driver.Wait(), 0);
    EXPECT_EQ(layers.firstLayer, 7);
}

TEST_F(SheetWindowTest, WizardGoesOnWithEnterAndKeepsARefusedPage) {
    ScalePage scale;
    LayersPage layers;
    ui::PropertySheet wizard("Wizard Test", nullptr);
    wizard.SetWizardMode(true);
    wizard.SetWizardButtons(ui::kWizardBack | ui::kWizardNext);
    wizard.AddPage(scale);
    wizard.AddPage(layers);
    // "x" is no number: Next shows the box and the first page stays; 4 then
    // goes on; on the last page Enter finishes.
    wxtest::XDriver driver({"wait:Wizard Test", "shot:" + wxtest::ScreenshotPath("wizard_first"),
                            "key:ctrl+a", "type:x", "key:Return", "wait:Orbisect", "key:Return",
                            "wait:Wizard Test", "key:ctrl+a", "type:4", "key:Return", "sleep:0.5",
                            "shot:" + wxtest::ScreenshotPath("wizard_last"), "key:alt+k",
                            "key:Return"});
    ASSERT_TRUE(driver.Started());
    EXPECT_EQ(wizard.DoModal(), ui::IDOK);
    EXPECT_EQ(driver.Wait(), 0);
    EXPECT_DOUBLE_EQ(scale.scale, 4.0);
    EXPECT_TRUE(layers.keepEmpty);
    EXPECT_EQ(wizard.ActivePage(), 1);
}

// A dialog whose Menu button opens a popup menu and ends with the item chosen.
class PopupDialog : public ui::Dialog {
  public:
    PopupDialog() : ui::Dialog(9203) {}
    int chosen = -1;

  protected:
    void OnCommand(int id, ui::Notify code) override {
        if (id != 1004 || code != ui::Notify::Clicked) {
            ui::Dialog::OnCommand(id, code);
            return;
        }
        ui::Menu menu;
        menu.AppendItem(9301, "&Transfer...");
        menu.AppendItem(9302, "&Replicate...");
        menu.AppendSeparator();
        menu.AppendItem(9303, "&Swap...");
        const ui::Rect rect = GetRect();
        chosen = ui::GetBackend().TrackPopupMenu(menu, {rect.x + 20, rect.y + 20}, this);
        EndDialog(ui::IDOK);
    }
};

TEST_F(SheetWindowTest, PopupMenuReturnsTheItemChosenWithTheKeyboard) {
    PopupDialog dialog;
    // The open menu is a window of its own: the whole screen is taken.
    wxtest::XDriver driver({"wait:Popup Test", "key:Return", "sleep:0.5", "key:Down", "key:Down",
                            "screen:" + wxtest::ScreenshotPath("popup_menu"), "key:Return"});
    ASSERT_TRUE(driver.Started());
    EXPECT_EQ(dialog.DoModal(), ui::IDOK);
    EXPECT_EQ(driver.Wait(), 0);
    EXPECT_EQ(dialog.chosen, 9302);

    // Escape closes the menu with nothing chosen.
    PopupDialog dismissed;
    wxtest::XDriver escape({"wait:Popup Test", "key:Return", "sleep:0.5", "key:Escape"});
    EXPECT_EQ(dismissed.DoModal(), ui::IDOK);
    EXPECT_EQ(escape.Wait(), 0);
    EXPECT_EQ(dismissed.chosen, 0);
}

}  // namespace
