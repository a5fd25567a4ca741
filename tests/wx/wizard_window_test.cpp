// The aperture file wizard on the real windows: its five steps with the
// break ruler over the sample's columns, the previews and lists filled, and
// Back and Next jumping over the step of the other layout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/conversion_state.h"
#include "convert/text_input.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/resources.h"
#include "tests/platform/temp_folder.h"
#include "tests/wx/x_driver.h"
#include "wizard/template_sheet.h"

namespace {

// A report in columns: D code, shape word, size (a box as X by Y).
constexpr const char* kColumns =
    "D10  ROUND     50\n"
    "D11  SQUARE    62\n"
    "D12  ROUND     25\n"
    "D13  RECT      80X40\n";

std::string Step(int n) { return "Aperture File Wizard - Step " + std::to_string(n) + " of 5"; }

TEST(WizardWindowTest, TheFiveStepsWithTheRulerAndBackAndNextJumps) {
    ui::ResetResources();  // the shipped templates
    testsupport::TempFolder folder;
    wizard::CTmplSheet sheet;
    sheet.sourcePath = folder.Write("columns.rep", kColumns);
    convert::SetDryRun(false);
    // Aligned in columns, the breaks set, the fields named: every step has
    // something to show.
    sheet.page2.layout = 1;
    sheet.page3b.breaks = {5, 15};
    sheet.page4.fields.dcodeField = 1;
    sheet.page4.fields.shapeField = 2;
    sheet.page4.fields.xField = 3;
    sheet.page4.fields.yField = 3;
    wxtest::XDriver driver({"wait:" + Step(1),
                            "shot:" + wxtest::ScreenshotPath("wizard_step1"),
                            "key:alt+n",
                            "wait:" + Step(2),
                            "shot:" + wxtest::ScreenshotPath("wizard_step2_ruler"),
                            "key:alt+n",
                            "wait:" + Step(3),
                            "shot:" + wxtest::ScreenshotPath("wizard_step3"),
                            "key:alt+b",
                            "wait:" + Step(2),
                            "shot:" + wxtest::ScreenshotPath("wizard_step3_back"),
                            "key:alt+n",
                            "wait:" + Step(3),
                            "key:alt+n",
                            "wait:" + Step(4),
                            "shot:" + wxtest::ScreenshotPath("wizard_step4"),
                            "key:alt+n",
                            "wait:" + Step(5),
                            "shot:" + wxtest::ScreenshotPath("wizard_step5"),
                            "key:alt+c"});
    ASSERT_TRUE(driver.Started());
    EXPECT_EQ(sheet.DoModal(), ui::IDCANCEL);
    EXPECT_EQ(driver.Wait(), 0);
    EXPECT_EQ(sheet.ActivePage(), 5);
    ASSERT_EQ(sheet.page6.rows.size(), 4u);
    EXPECT_EQ(sheet.page6.rows[3].dcode, "D13");
    EXPECT_EQ(sheet.page6.rows[3].record.x, "80");
    EXPECT_EQ(sheet.page6.rows[3].record.y, "40");
    EXPECT_EQ(sheet.page5.foundShapes, (std::vector<std::string>{"ROUND", "SQUARE", "RECT"}));
}

}  // namespace
