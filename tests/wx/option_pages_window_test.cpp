// The reader option sheets on the real windows: the Gerber Options sheet
// shows its three pages as tabs, a choice made with the keyboard comes back
// into the options record on OK, and Escape leaves the record as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/import/import_files.h"
#include "app/import/option_pages.h"
#include "app/startup.h"
#include "engine/core/program_options.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/resources.h"
#include "tests/wx/app_window_test.h"
#include "tests/wx/x_driver.h"

namespace {

class OptionPagesWindowTest : public wxtest::AppWindowTest {
  protected:
    void SetUp() override {
        app::ResetAppModules();
        engine::gOptions.Reset();
    }
};

TEST_F(OptionPagesWindowTest, TheGerberOptionsSheetTakesAKeyboardChoiceOnOk) {
    // Alt+M chooses Metric on the first page; the other two tabs are shown
    // before Enter ends the sheet with OK.
    wxtest::XDriver driver(
        {"wait:Gerber Options", "shot:" + wxtest::ScreenshotPath("gerber_options_format"),
         "key:alt+m", "key:ctrl+Page_Down", "sleep:0.3",
         "shot:" + wxtest::ScreenshotPath("gerber_options_interpretation"), "key:ctrl+Page_Down",
         "sleep:0.3", "shot:" + wxtest::ScreenshotPath("gerber_options_auto_features"),
         "key:Return"});
    ASSERT_TRUE(driver.Started());
    EXPECT_TRUE(app::RunGerberOptionsSheet());
    EXPECT_EQ(driver.Wait(), 0);
    EXPECT_EQ(engine::gOptions.gGerberInputFormat().Flags() & 0x04, 0x04);
}

TEST_F(OptionPagesWindowTest, EscapeLeavesTheDrillOptionsAsTheyWere) {
    wxtest::XDriver driver({"wait:Drill Options",
                            "shot:" + wxtest::ScreenshotPath("drill_options_format"), "key:alt+w",
                            "key:Escape"});
    ASSERT_TRUE(driver.Started());
    EXPECT_FALSE(app::RunDrillOptionsSheet());
    EXPECT_EQ(driver.Wait(), 0);
    EXPECT_EQ(engine::gOptions.gDrillDialect(), 0);
}

// Every other page and the Import Job Options dialog, shown and left with
// Escape: nothing of the options changes.
TEST_F(OptionPagesWindowTest, TheOtherPagesShowAndEscapeChangesNothing) {
    struct Row {
        const char* caption;
        const char* shot;
        bool (*run)();
    };
    const Row rows[] = {
        {"HPGL Options", "hpgl_options", app::RunHpglOptionsSheet},
        {"Import Job Options", "import_job_options", app::AskJobImportOptions},
        {"Export Pages", "export_option_pages",
         [] {
             app::CExportDrillOptions drill;
             app::CExtendedOptions extended;
             app::CMdaOptions mda;
             ui::PropertySheet sheet("Export Pages", nullptr);
             sheet.AddPage(drill);
             sheet.AddPage(extended);
             sheet.AddPage(mda);
             return sheet.DoModal() == ui::IDOK;
         }},
    };
    const auto before = engine::gOptions.Bytes();
    const std::vector<std::uint8_t> image(before.begin(), before.end());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.caption);
        wxtest::XDriver driver({std::string("wait:") + row.caption,
                                "shot:" + wxtest::ScreenshotPath(row.shot), "key:Escape"});
        ASSERT_TRUE(driver.Started());
        EXPECT_FALSE(row.run());
        EXPECT_EQ(driver.Wait(), 0);
    }
    const auto after = engine::gOptions.Bytes();
    EXPECT_EQ(std::vector<std::uint8_t>(after.begin(), after.end()), image);
}

}  // namespace
