// File > Print and File > Print Preview in the headless program: the print
// options dialog loaded from the options and written back on OK, its range
// check and its Setup button, the printer dialog answered with the pages'
// file, and the printer's facts shown when Shift and Ctrl are held on OK.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/commands/command_table.h"
#include "app/dialogs/print_options_dialog.h"
#include "display/print_job.h"
#include "engine/core/program_options.h"
#include "platform/core/paths.h"
#include "platform/core/surface.h"
#include "tests/app/program_fixture.h"

namespace {

using namespace app;

class PrintCommandsTest : public testsupport::ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        ASSERT_TRUE(Start());
    }

    // The options dialog's answer: the values, then the buttons.
    void AnswerOptions(std::vector<std::pair<int, std::string>> values, std::vector<int> presses) {
        headless::DialogAnswer answer;
        for (auto& [id, text] : values) answer.values.push_back({{id, ""}, text});
        for (int id : presses) answer.presses.push_back({id, ""});
        Script().AnswerDialog(std::move(answer));
    }

    static void SetOptions(std::uint8_t options, std::uint8_t range, double factor) {
        engine::gOptions.gPrintOptions() = options;
        engine::gOptions.gPrintRange() = range;
        engine::gOptions.gPrintScale() = factor;
    }

    std::vector<std::string> Lines() { return Record().Lines(); }
    bool HasLine(const std::string& line) {
        for (const std::string& l : Lines()) {
            if (l == line) return true;
        }
        return false;
    }
};

TEST_F(PrintCommandsTest, TheDialogShowsTheOptionsAndOkKeepsThem) {
    struct Case {
        std::uint8_t options;
        std::uint8_t range;
        double factor;
    };
    const Case cases[] = {
        {0x14, 0, 1.0},      // the defaults: black on white, fitted, with header
        {0x03, 2, 2.5},      // colours on white, by factor, no header
        {0x11, 1, 0.0001},   // white on black, all board layers, the smallest factor
        {0x06, 0, 10000.0},  // screen colours, fitted, the largest factor
    };
    for (const Case& c : cases) {
        SetOptions(c.options, c.range, c.factor);
        AnswerOptions({}, {ui::IDOK});
        ASSERT_EQ(DispatchCommand(kPrintOptionsCommand), CommandOutcome::kRan);
        EXPECT_EQ(engine::gOptions.gPrintOptions(), c.options) << int(c.options);
        EXPECT_EQ(engine::gOptions.gPrintRange(), c.range) << int(c.options);
        EXPECT_EQ(engine::gOptions.gPrintScale(), c.factor) << int(c.options);
    }
    // Each OK went on to the print job, whose printer dialog had no answer.
    int asked = 0;
    for (const std::string& line : Lines()) asked += line == "print \"Print\" -> cancelled" ? 1 : 0;
    EXPECT_EQ(asked, 4);
}

TEST_F(PrintCommandsTest, OkWritesTheChosenOptions) {
    SetOptions(0x14, 0, 1.0);
    AnswerOptions({{1546, "1"}, {1548, "1"}, {1549, "1"}, {1543, "2.5"}, {1093, "0"}}, {ui::IDOK});
    ASSERT_EQ(DispatchCommand(kPrintOptionsCommand), CommandOutcome::kRan);
    EXPECT_EQ(engine::gOptions.gPrintOptions(), display::kColoursOnWhite);
    EXPECT_EQ(engine::gOptions.gPrintRange(), display::kPrintCurrentBoardLayer);
    EXPECT_EQ(engine::gOptions.gPrintScale(), 2.5);
}

TEST_F(PrintCommandsTest, AFactorOutOfRangeKeepsTheDialogOpenAndCancelChangesNothing) {
    for (const char* factor : {"0", "0.00009", "10000.5", "x"}) {
        SetOptions(0x14, 0, 1.0);
        const std::size_t boxes = BoxTexts().size();
        AnswerOptions({{1549, "1"}, {1543, factor}, {1545, "1"}}, {ui::IDOK, ui::IDCANCEL});
        ASSERT_EQ(DispatchCommand(kPrintOptionsCommand), CommandOutcome::kRan);
        EXPECT_EQ(BoxTexts().size(), boxes + 1) << factor;
        EXPECT_EQ(engine::gOptions.gPrintOptions(), 0x14) << factor;
        EXPECT_EQ(engine::gOptions.gPrintScale(), 1.0) << factor;
    }
    EXPECT_FALSE(HasLine("print \"Print\" -> cancelled"));
}

TEST_F(PrintCommandsTest, PreviewNamesItselfAndWritesThePages) {
    SetOptions(0x14, 0, 1.0);
    AnswerOptions({}, {ui::IDOK});
    const std::string out = folder / "preview";
    Script().AnswerFiles({out});
    ASSERT_EQ(DispatchCommand(kPrintPreviewOptionsCommand), CommandOutcome::kRan);
    EXPECT_TRUE(HasLine("dialog 396 \"Print Preview\"")) << Record().Transcript();
    EXPECT_TRUE(HasLine("print \"Print Preview\" -> chosen")) << Record().Transcript();
    platform::Surface page;
    ASSERT_TRUE(platform::ReadPng(out + "-1.png", page));
    EXPECT_EQ(page.Width(), 2550);
    EXPECT_EQ(page.Height(), 3300);
    EXPECT_FALSE(platform::FileExists(out + "-2.png"));
}

TEST_F(PrintCommandsTest, SetupAsksForThePrinterAndLeavesTheDialogOpen) {
    AnswerOptions({}, {CPrintOptionsDialog::kSetupButton, ui::IDCANCEL});
    ASSERT_EQ(DispatchCommand(kPrintOptionsCommand), CommandOutcome::kRan);
    EXPECT_TRUE(HasLine("print-setup \"Print Setup\" -> chosen")) << Record().Transcript();
    EXPECT_FALSE(HasLine("print \"Print\" -> cancelled"));
}

TEST_F(PrintCommandsTest, ShiftAndCtrlOnOkShowThePrinterAndItsCancelPrintsBlankPages) {
    SetOptions(0x14, 0, 1.0);
    Script().SetKeyDown(ui::Key::Shift, true);
    Script().SetKeyDown(ui::Key::Control, true);
    AnswerOptions({}, {ui::IDOK});
    const std::string out = folder / "blank";
    Script().AnswerFiles({out});
    Script().AnswerBox(ui::IDCANCEL);
    ASSERT_EQ(DispatchCommand(kPrintOptionsCommand), CommandOutcome::kRan);
    Script().SetKeyDown(ui::Key::Shift, false);
    Script().SetKeyDown(ui::Key::Control, false);
    EXPECT_EQ(engine::gOptions.gPrintOptions(), 0x1C);
    ASSERT_FALSE(BoxTexts().empty());
    EXPECT_EQ(BoxTexts().back(),
              "Headless printer\npage files\n300 X 300 dpi\n2550 X 3300\ncolour\noptions=1C");
    platform::Surface page;
    ASSERT_TRUE(platform::ReadPng(out + "-1.png", page));
    for (const platform::Colour c : page.Pixels()) ASSERT_EQ(c, 0xFFFFFFu);
    // Without the keys the next OK clears the bit again.
    AnswerOptions({}, {ui::IDOK});
    ASSERT_EQ(DispatchCommand(kPrintOptionsCommand), CommandOutcome::kRan);
    EXPECT_EQ(engine::gOptions.gPrintOptions(), 0x14);
}

}  // namespace
