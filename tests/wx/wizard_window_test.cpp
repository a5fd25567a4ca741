// The aperture file wizard on the real windows: its five steps with the
// break ruler over the sample's columns and the previews and lists filled,
// Back and Next jumping over the step of the other layout, and Enter going on
// as Next does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/conversion_state.h"
#include "platform/ui/backend.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/resources.h"
#include "tests/platform/temp_folder.h"
#include "tests/wx/x_driver.h"
#include "wizard/template_sheet.h"

namespace {

// A report in columns: D code, shape word, size (a box as X by Y).
constexpr const char* kReport =
    "D10  ROUND     50\n"
    "D11  SQUARE    62\n"
    "D12  ROUND     25\n"
    "D13  RECT      80X40\n";

std::string Step(int n) { return "Aperture File Wizard - Step " + std::to_string(n) + " of 5"; }

// Notes every page the sheet shows, by its template, while it runs: the
// test's own window, ticking in the sheet's modal loop.
class PageLog : public ui::Window {
  public:
    explicit PageLog(const ui::PropertySheet& sheet)
        : ui::Window(ui::WindowKind::Window, 1, nullptr), sheet_(sheet) {
        ui::GetBackend().SetTimer(*this, 1, 40);
    }
    ~PageLog() override { ui::GetBackend().KillTimer(*this, 1); }
    void OnTimer(int) override {
        if (!sheet_.IsRunning()) return;
        const int shown = sheet_.Page(sheet_.ActivePage()).TemplateId() % 1000;
        if (pages.empty() || pages.back() != shown) pages.push_back(shown);
    }
    std::vector<int> pages;

  private:
    const ui::PropertySheet& sheet_;
};

class WizardWindowTest : public testing::Test {
  protected:
    void SetUp() override {
        ui::ResetResources();  // the shipped templates
        convert::SetDryRun(false);
        sheet.sourcePath = folder.Write("columns.rep", kReport);
        // The fields named, so that steps 4 and 5 have rows to show.
        sheet.page4.fields.dcodeField = 1;
        sheet.page4.fields.shapeField = 2;
        sheet.page4.fields.xField = 3;
        sheet.page4.fields.yField = 3;
    }

    testsupport::TempFolder folder;
    wizard::CTmplSheet sheet;
};

TEST_F(WizardWindowTest, ColumnsTheFiveStepsWithTheRulerAndTheJumps) {
    sheet.page2.layout = 1;  // aligned in columns
    sheet.page3b.breaks = {5, 15};
    PageLog log(sheet);
    // Enter on step 1 goes on, to the columns step; Back from there goes
    // straight to step 1 again.
    wxtest::XDriver driver(
        {"wait:" + Step(1), "shot:" + wxtest::ScreenshotPath("wizard_step1"), "key:Return",
         "wait:" + Step(2), "shot:" + wxtest::ScreenshotPath("wizard_step2_ruler"), "key:alt+b",
         "wait:" + Step(1), "key:alt+n", "wait:" + Step(2), "key:alt+n", "wait:" + Step(3),
         "shot:" + wxtest::ScreenshotPath("wizard_step3"), "key:alt+n", "wait:" + Step(4),
         "shot:" + wxtest::ScreenshotPath("wizard_step4"), "key:alt+n", "wait:" + Step(5),
         "shot:" + wxtest::ScreenshotPath("wizard_step5"), "key:Escape"});
    ASSERT_TRUE(driver.Started());
    EXPECT_EQ(sheet.DoModal(), ui::IDCANCEL);
    EXPECT_EQ(driver.Wait(), 0);
    EXPECT_EQ(log.pages, (std::vector<int>{107, 156, 107, 156, 164, 166, 167}));
    ASSERT_EQ(sheet.page6.rows.size(), 4u);
    EXPECT_EQ(sheet.page6.rows[3].dcode, "D13");
    EXPECT_EQ(sheet.page6.rows[3].record.x, "80");
    EXPECT_EQ(sheet.page6.rows[3].record.y, "40");
    EXPECT_EQ(sheet.page5.foundShapes, (std::vector<std::string>{"ROUND", "SQUARE", "RECT"}));
}

TEST_F(WizardWindowTest, SeparatedStepsSkipTheColumnsStepBothWays) {
    sheet.page2.layout = 0;  // separated by characters
    sheet.page3.space = 1;
    sheet.page3.separators = " ";
    PageLog log(sheet);
    // Step 2 goes on to step 3 over the columns step, and step 3 comes back
    // to the separators step.
    wxtest::XDriver driver({"wait:" + Step(1), "key:alt+n", "wait:" + Step(2),
                            "shot:" + wxtest::ScreenshotPath("wizard_step2_separated"), "key:alt+n",
                            "wait:" + Step(3), "key:alt+b", "wait:" + Step(2), "key:alt+n",
                            "wait:" + Step(3), "key:Escape"});
    ASSERT_TRUE(driver.Started());
    EXPECT_EQ(sheet.DoModal(), ui::IDCANCEL);
    EXPECT_EQ(driver.Wait(), 0);
    EXPECT_EQ(log.pages, (std::vector<int>{107, 155, 164, 155, 164}));
    ASSERT_FALSE(sheet.fieldColumns.cells.empty());
    EXPECT_EQ(sheet.fieldColumns.cells[3], (std::vector<std::string>{"D13", "RECT", "80X40"}));
}

}  // namespace
