// The program's import chooser on the real windows: the toolkit's file
// chooser carries the Options button of the chooser's template, and the
// button opens the reader's option sheet over it; what the sheet takes on
// OK stays when the chooser is then cancelled.
#include <gtest/gtest.h>

#include <string>

#include "app/commands/command_ids.h"
#include "app/import/import_files.h"
#include "app/startup.h"
#include "engine/core/program_options.h"
#include "platform/ui/resources.h"
#include "tests/wx/app_window_test.h"
#include "tests/wx/x_driver.h"

namespace {

class ImportChooserWindowTest : public wxtest::AppWindowTest {
  protected:
    void SetUp() override {
        app::ResetAppModules();
        engine::gOptions.Reset();
    }
};

TEST_F(ImportChooserWindowTest, TheOptionsButtonOpensTheDrillSheetOverTheChooser) {
    // Options... is clicked where it sits, at the lower left of the chooser
    // that fills the test display (GTK gives the button no mnemonic); on the sheet Alt+W picks
    // Wessel and Enter takes it; Escape then leaves the chooser without a file.
    wxtest::XDriver driver({"wait:Import Drill Files", "sleep:1",
                            "shot:" + wxtest::ScreenshotPath("import_drill_chooser"),
                            "click:60,673", "wait:Drill Options", "key:alt+w",
                            "screen:" + wxtest::ScreenshotPath("import_drill_chooser_options"),
                            "key:Return", "wait:Import Drill Files", "key:Escape"});
    ASSERT_TRUE(driver.Started());
    app::CImportFiles chooser(app::kImportDrillCommand);
    EXPECT_FALSE(chooser.RunImport());
    EXPECT_EQ(driver.Wait(), 0);
    EXPECT_EQ(engine::gOptions.gDrillDialect(), 1);
}

}  // namespace
