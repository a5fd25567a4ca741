// "Import Aperture Files" on the real windows: the report is picked in the
// toolkit's file control, Use Wizard ends the dialog as OK does with the
// file chosen, and a file opened in the control ends it as Open does.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/resources.h"
#include "tests/platform/temp_folder.h"
#include "tests/wx/x_driver.h"
#include "wizard/import_dialogs.h"

namespace {

// The dialog with its user's steps started once its controls are placed, so
// that a step may click a button where it is.
class DrivenImportDialog : public wizard::CDlgImportApertureFiles {
  public:
    // Steps may hold "@BUTTON", the centre of that control in the dialog.
    std::vector<std::string> steps;
    std::unique_ptr<wxtest::XDriver> driver;

  protected:
    bool OnInitDialog() override {
        const bool result = wizard::CDlgImportApertureFiles::OnInitDialog();
        const ui::Rect button = Item(1182).GetRect();
        const std::string centre = std::to_string(button.x + button.width / 2) + "," +
                                   std::to_string(button.y + button.height / 2);
        for (std::string& step : steps) {
            if (const auto at = step.find("@BUTTON"); at != std::string::npos)
                step.replace(at, 7, centre);
        }
        driver = std::make_unique<wxtest::XDriver>(steps);
        return result;
    }
};

class ImportFilesWindowTest : public testing::Test {
  protected:
    void SetUp() override {
        ui::ResetResources();  // the shipped templates
        report = folder.Write("report.rep", "D10 ROUND 50\n");
        other = folder.Write("other.rep", "D11 SQUARE 62\n");
    }
    testsupport::TempFolder folder;
    std::string report;
    std::string other;
};

TEST_F(ImportFilesWindowTest, UseWizardEndsTheDialogAsOkDoesWithTheFileChosen) {
    DrivenImportDialog dialog;
    dialog.path = report;
    dialog.steps = {"wait:Import Aperture Files", "sleep:1",
                    "shot:" + wxtest::ScreenshotPath("import_aperture_files"), "click:@BUTTON",
                    // The pointer leaves no tip open over the next test's windows.
                    "move:0,0"};
    EXPECT_EQ(dialog.DoModal(), ui::IDOK);
    ASSERT_NE(dialog.driver, nullptr);
    EXPECT_EQ(dialog.driver->Wait(), 0);
    EXPECT_TRUE(dialog.useWizard);
    EXPECT_EQ(dialog.path, report);
}

TEST_F(ImportFilesWindowTest, AFileOpenedInTheFileControlEndsTheDialogAsOpenDoes) {
    DrivenImportDialog dialog;
    dialog.path = folder.Path();  // the folder is browsed, no file chosen yet
    // The file control takes a typed name (Ctrl+L) and opens it with Enter.
    dialog.steps = {"wait:Import Aperture Files",
                    "sleep:1",
                    "key:ctrl+l",
                    "type:other.rep",
                    "sleep:0.5",
                    "shot:" + wxtest::ScreenshotPath("import_aperture_files_typed"),
                    "key:Return"};
    EXPECT_EQ(dialog.DoModal(), ui::IDOK);
    ASSERT_NE(dialog.driver, nullptr);
    EXPECT_EQ(dialog.driver->Wait(), 0);
    EXPECT_FALSE(dialog.useWizard);
    EXPECT_EQ(dialog.path, other);
}

}  // namespace
