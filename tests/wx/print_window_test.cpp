// Printing on the real windows: the print options dialog, the toolkit's
// preview of a job's page (painted as the page files are) and its printer
// dialog, each shown, photographed and closed from the keyboard.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/dialogs/print_options_dialog.h"
#include "app/startup.h"
#include "display/drawing_area.h"
#include "display/print_job.h"
#include "display/viewport.h"
#include "display/zoom.h"
#include "engine/core/program_options.h"
#include "engine/core/view_state.h"
#include "engine/job/layer_table.h"
#include "formats/load_driver.h"
#include "platform/ui/backend.h"
#include "platform/ui/printing.h"
#include "platform/ui/resources.h"
#include "tests/wx/app_window_test.h"
#include "tests/wx/x_driver.h"

namespace {

namespace fs = std::filesystem;

// The print loop's steps over the display's print job, as the view takes them.
class JobPrintout : public ui::Printout {
  public:
    // The job is made here, before the toolkit asks for a page, because its page count becomes the
    // last page of the print range. The tests compare prepared with ended, so each job made must
    // also be closed.
    bool OnPreparePrinting(ui::PrintInfo& info) override {
        job_ = display::PreparePrintJob();
        info.maxPage = job_->pageCount;
        ++prepared;
        return true;
    }
    // Uses the job from OnPreparePrinting, which must have run first. The printer's facts are
    // copied into a member so that a test can still read them once the job is over.
    void OnBeginPrinting(platform::PrintPage& device, ui::PrintInfo&) override {
        display::BeginPrintJob(*job_, device, {});
        facts = device.Facts();
    }
    // The count goes up before the page is drawn, so it tells how often a page was asked for,
    // whether or not drawing it succeeded.
    bool OnPrint(platform::PrintPage& page, ui::PrintInfo& info) override {
        ++printed;
        return display::PrintJobPage(*job_, page, info.currentPage);
    }
    void OnEndPrinting(ui::PrintInfo&) override {
        // The job's state is passed by reference and must still exist here, so it is released only
        // afterwards.
        display::EndPrintJob(*job_);
        job_.reset();
        ++ended;
    }

    // These counters and the facts are public because the tests read them after RunPrintJob has
    // returned.
    int prepared = 0;
    int printed = 0;
    int ended = 0;
    platform::PrinterFacts facts;

  private:
    // Owned from OnPreparePrinting to OnEndPrinting and null outside that span; the steps between
    // use it without a null check.
    std::unique_ptr<display::PrintJobState> job_;
};

class PrintWindowTest : public wxtest::AppWindowTest {
  protected:
    void SetUp() override { app::ResetAppModules(); }

    // A small board of pads and traces in two colours, fitted into a view of 400 x 300.
    static void LoadBoard() {
        const fs::path file = fs::temp_directory_path() / "orbisect-print-window.gbr";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the loader reads it. Coordinates are inches with four decimals: X20000
        // is 2.0 and Y12000 is 1.2, which makes an outline of 2.0 by 1.2 inches.
        std::ofstream(file) << "%FSLAX24Y24*%%MOIN*%%ADD10C,0.0500*%%ADD11R,0.1200X0.0800*%"
                               "D10*X0Y0D02*X20000Y0D01*X20000Y12000D01*X0Y12000D01*X0Y0D01*"
                               "D11*X5000Y6000D03*X15000Y6000D03*X10000Y3000D03*M02*";
        // The name has to stand in the table's first row before the load, which is asked for row 0
        // alone.
        engine::gLayerTable[0].name = file.string();
        ASSERT_TRUE(formats::LoadFilesIntoLayers(0, 0));
        ASSERT_TRUE(display::AllocateScreenMasks());
        // 96 dots per inch over 25.4 mm is about 3.78 pixels per mm, so the 400 x 300 view covers
        // about 106 x 79 mm. Density and size are set before the base scale is updated, and the
        // zoom to the whole board comes last.
        engine::gPixelsPerMm = engine::PointD{96.0 / 25.4, 96.0 / 25.4};
        display::ResizeDrawingArea(400, 300, 0);
        display::UpdateBaseScale();
        display::ZoomToShowAll();
    }
};

TEST_F(PrintWindowTest, TheOptionsDialogShowsTheOptionsAndOkKeepsThem) {
    // The options are set before the dialog is built, and Return changes nothing, so the same
    // three values must come back. 2.5 has an exact binary form, which lets the scale be compared
    // with plain equality.
    engine::gOptions.gPrintOptions() = 0x13;
    engine::gOptions.gPrintRange() = 1;
    engine::gOptions.gPrintScale() = 2.5;
    app::CPrintOptionsDialog dialog(false);
    wxtest::XDriver driver(
        {"wait:Print", "shot:" + wxtest::ScreenshotPath("print_options_dialog"), "key:Return"});
    // DoModal blocks until the driver's key closes the dialog. Without a running driver the test
    // would hang, so it stops here first.
    ASSERT_TRUE(driver.Started());
    EXPECT_EQ(dialog.DoModal(), ui::IDOK);
    EXPECT_EQ(driver.Wait(), 0);
    EXPECT_EQ(engine::gOptions.gPrintOptions(), 0x13);
    EXPECT_EQ(engine::gOptions.gPrintRange(), 1);
    EXPECT_EQ(engine::gOptions.gPrintScale(), 2.5);
}

TEST_F(PrintWindowTest, ThePreviewShowsThePageAndEndsTheJobWhenClosed) {
    LoadBoard();
    engine::gOptions.gPrintOptions() =
        display::kColoursOnWhite | display::kPrintFitToPage | display::kPrintPageHeader;
    engine::gOptions.gPrintRange() = display::kPrintCurrentScreen;
    // Makes sure the board really was loaded and zoomed; a failed assertion inside LoadBoard ends
    // only that function, not this test.
    ASSERT_GT(engine::gVisibleWindow.x2 - engine::gVisibleWindow.x1, 2000000);
    // Copies taken before the job, to show at the end that drawing a page leaves the client size
    // and visible window as they were.
    const engine::Point client = engine::gClientSize;
    const engine::Segment visible = engine::gVisibleWindow;
    JobPrintout printout;
    wxtest::XDriver driver({"wait:Print Preview", "sleep:2",
                            "shot:" + wxtest::ScreenshotPath("print_preview"), "key:alt+F4"});
    ASSERT_TRUE(driver.Started());
    EXPECT_TRUE(ui::GetBackend().RunPrintJob(printout, true, nullptr));
    EXPECT_EQ(driver.Wait(), 0);
    // The preview may prepare the job and draw its page more than once, so these are lower bounds;
    // what must match exactly is the number of jobs prepared and ended.
    EXPECT_GE(printout.printed, 1);
    EXPECT_GE(printout.prepared, 1);
    EXPECT_EQ(printout.ended, printout.prepared);
    EXPECT_GT(printout.facts.dpiX, 0);
    EXPECT_GT(printout.facts.width, 0);
    EXPECT_EQ(engine::gClientSize, client);
    EXPECT_EQ(engine::gVisibleWindow, visible);
    EXPECT_EQ(engine::gDrawingSuspend, 0);
}

TEST_F(PrintWindowTest, ThePrinterDialogIsTheToolkitsAndEscapeCancelsTheJob) {
    LoadBoard();
    JobPrintout printout;
    wxtest::XDriver driver({"wait:Print", "sleep:1",
                            "screen:" + wxtest::ScreenshotPath("print_dialog"), "key:Escape"});
    ASSERT_TRUE(driver.Started());
    EXPECT_FALSE(ui::GetBackend().RunPrintJob(printout, false, nullptr));
    EXPECT_EQ(driver.Wait(), 0);
    // Escape comes before any page is asked for. The next check holds whether the job was prepared
    // before the dialog (1 and 1) or not at all (0 and 0).
    EXPECT_EQ(printout.printed, 0);
    EXPECT_EQ(printout.ended, printout.prepared);
    EXPECT_EQ(engine::gDrawingSuspend, 0);
}

}  // namespace

namespace {

TEST_F(PrintWindowTest, PrintSetupIsTheToolkitsPageSetupAndEscapeClosesIt) {
    wxtest::XDriver driver({"wait:Page Setup", "sleep:1",
                            "screen:" + wxtest::ScreenshotPath("print_setup"), "key:Escape"});
    ASSERT_TRUE(driver.Started());
    // Blocks until Escape closes the window. The driver's status of 0 then tells that its steps,
    // the wait for the window among them, went through.
    ui::GetBackend().RunPrintSetup(nullptr);
    EXPECT_EQ(driver.Wait(), 0);
}

}  // namespace

namespace {

// The toolkit's own printer "Print to File" writes the pages as a PDF
// document named output.pdf in the current folder, which the test makes a
// folder of its own while the dialog runs.
TEST_F(PrintWindowTest, PrintingToTheToolkitsFilePrinterWritesAPdf) {
    const fs::path folder = fs::temp_directory_path() / "orbisect-print-to-file";
    // A PDF left by an earlier run would satisfy the check for the output file, so the folder
    // starts empty.
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path output = folder / "output.pdf";
    // The member is initialised before the constructor's body runs, so it holds the old folder.
    // The destructor goes back to it even when an assertion leaves the test early.
    struct CurrentFolder {
        fs::path before = fs::current_path();
        explicit CurrentFolder(const fs::path& to) { fs::current_path(to); }
        ~CurrentFolder() { fs::current_path(before); }
    } inFolder(folder);
    LoadBoard();
    engine::gOptions.gPrintOptions() = display::kColoursOnWhite | display::kPrintFitToPage;
    engine::gOptions.gPrintRange() = display::kPrintCurrentScreen;
    JobPrintout printout;
    // The printer's row chosen, then Return presses Print; a last Escape
    // closes the dialog should it still be open.
    wxtest::XDriver driver({"wait:Print", "click:82,105", "sleep:1",
                            "shot:" + wxtest::ScreenshotPath("print_dialog_file"), "key:Return",
                            "sleep:3", "key:Escape"});
    ASSERT_TRUE(driver.Started());
    const bool printed = ui::GetBackend().RunPrintJob(printout, false, nullptr);
    EXPECT_EQ(driver.Wait(), 0);
    EXPECT_TRUE(printed);
    // The range is the current screen, which makes one page, and a real print draws it once,
    // unlike the preview.
    EXPECT_EQ(printout.printed, 1);
    EXPECT_EQ(printout.ended, printout.prepared);
    EXPECT_TRUE(fs::exists(output)) << output;
    // What the toolkit told of its printer.
    EXPECT_FALSE(printout.facts.deviceName.empty());
    EXPECT_EQ(printout.facts.driverName, "wxWidgets printing");
    EXPECT_GT(printout.facts.dpiY, 0);
    // Taller than wide: the printer's page is upright.
    EXPECT_GT(printout.facts.height, printout.facts.width);
}

}  // namespace
