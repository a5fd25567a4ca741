// The editing commands' dialogs on the real windows: the frame corners, the
// layer move, step and repeat, the transform centre, scale, the selection
// options and the selection's D codes each open with what the job holds,
// are photographed, and are left with Escape.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/commands/document_job.h"
#include "app/commands/document_selection.h"
#include "app/dialogs/frame_corners.h"
#include "app/dialogs/selection_options.h"
#include "app/dialogs/step_repeat_dialog.h"
#include "app/dialogs/transform_center_dialog.h"
#include "app/document.h"
#include "app/startup.h"
#include "engine/job/layer_set.h"
#include "engine/job/staging_banks.h"
#include "platform/ui/resources.h"
#include "platform/ui/standard_ids.h"
#include "tests/platform/temp_folder.h"
#include "tests/wx/app_window_test.h"
#include "tests/wx/x_driver.h"

namespace {

// A fixture and one table-driven test run modal dialogs against a small job. Before the test body,
// the fixture resets the modules, imports two Gerber files and selects their elements, so each
// dialog finds layers and a selection to work on. The test then walks its rows, starting a driver
// with the scripted keys before it calls the row's function, which blocks until its dialog ends.
class EditDialogsWindowTest : public wxtest::AppWindowTest {
  protected:
    void SetUp() override {
        app::ResetAppModules();
        // Two layers of pads and traces of three apertures, all selected.
        const std::string top = folder.Write(
            "top.gbr",
            "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.010*%\n%ADD11R,0.060X0.030*%\n%ADD12O,0.080X0.040*%"
            "\n"
            "D10*\nX0Y0D02*\nX10000Y0D01*\nD11*\nX2000Y3000D03*\nD12*\nX8000Y3000D03*\nM02*\n");
        // With four decimals in inches, Y5000 is 0.5 and X10000 is 1.0, so this trace runs one
        // inch across, parallel to the top file's trace at Y 0.
        const std::string bottom =
            folder.Write("bottom.gbr",
                         "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.020*%\nD10*\nX0Y5000D02*\n"
                         "X10000Y5000D01*\nM02*\n");
        ASSERT_TRUE(app::ImportOneFile(top.c_str(), 1));
        // Made current before the second import, so that the bottom file does not join the top one
        // on layer 1.
        engine::SetCurrentLayer(2);
        ASSERT_TRUE(app::ImportOneFile(bottom.c_str(), 1));
        engine::SetCurrentLayer(1);
        // Selecting comes after both imports, since elements read later would not be covered.
        engine::SelectAllElements(true);
    }
    testsupport::TempFolder folder;
};

TEST_F(EditDialogsWindowTest, EachEditingDialogOpensAndEscapeCancelsIt) {
    struct Row {
        const char* title;
        const char* shot;
        // Builds its dialog only when called, so that no window exists before the row's driver has
        // started.
        std::function<int()> run;
    };
    const Row rows[] = {
        {"Frame", "frame_corners",
         [] {
             app::CFrameCorners dialog(false);
             return dialog.DoModal();
         }},
        {"Workspace", "workspace_corners",
         [] {
             app::CFrameCorners dialog(true);
             return dialog.DoModal();
         }},
        {"Transfer Layer", "layer_move",
         [] {
             app::CLayerMoveDialog dialog(app::kTransferLayerCommand);
             return dialog.DoModal();
         }},
        {"Step And Repeat Selected Elements", "step_repeat",
         [] {
             app::CStepRepeatDialog dialog(app::StepRepeatEntry{}, false);
             return dialog.DoModal();
         }},
        {"Rotate Selected Elements ", "transform_centre",
         [] {
             app::CTransformCenter dialog("Rotate");
             return dialog.DoModal();
         }},
        {"Scale Dimensions of Selected Elements ", "scale_dimensions",
         [] {
             app::CScaleDimensions dialog(1.5, 2.0);
             return dialog.DoModal();
         }},
        {"Selection Options", "selection_options",
         [] {
             app::CSelectionOptions dialog;
             return dialog.DoModal();
         }},
        {"D Codes Sorted By Size", "selection_dcodes",
         [] {
             app::OnSelectionDCodes(false);
             // The command's own outcome is not passed on, so this row rests on the driver's exit
             // code alone.
             return ui::IDCANCEL;
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.title);
        wxtest::XDriver driver({std::string("wait:") + row.title,
                                "shot:" + wxtest::ScreenshotPath(row.shot), "key:Escape"});
        // Ends the test before the dialog opens, because without a driver no Escape would come and
        // the modal loop would hang.
        ASSERT_TRUE(driver.Started());
        EXPECT_EQ(row.run(), ui::IDCANCEL);
        EXPECT_EQ(driver.Wait(), 0);
    }
}

}  // namespace
