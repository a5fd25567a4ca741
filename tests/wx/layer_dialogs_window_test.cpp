// The layer dialogs on the real windows: the colour dialog's swatches are
// drawn by the program and chosen with the keyboard; the layer chooser lists
// the 99 layers with the set's members selected; a layer typed in the layer
// choice is refused with the same box as in the headless run.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/dialogs/blank_dcodes.h"
#include "app/dialogs/dcode_chooser.h"
#include "app/dialogs/layer_choice_dialog.h"
#include "app/dialogs/layer_color_dialog.h"
#include "app/dialogs/layer_set_entry.h"
#include "app/startup.h"
#include "engine/apertures/aperture_table.h"
#include "engine/apertures/shape_types.h"
#include "engine/job/layer_set.h"
#include "engine/job/layer_table.h"
#include "platform/headless/headless_backend.h"
#include "platform/ui/backend.h"
#include "platform/ui/resources.h"
#include "tests/wx/app_window_test.h"
#include "tests/wx/x_driver.h"

namespace {

class LayerDialogsWindowTest : public wxtest::AppWindowTest {
  protected:
    static void SetUpTestSuite() {
        AppWindowTest::SetUpTestSuite();
        ASSERT_NE(ui::Resources().FindDialog(app::kLayerColorTemplate), nullptr);
        ASSERT_NE(ui::Resources().FindDialog(app::kLayerChooserTemplate), nullptr);
    }
    void SetUp() override { app::ResetAppModules(); }
};

// The colour index layer 3 gets from its dialog, run on the installed backend.
int RunColourDialog() {
    engine::LayerRecordOf(3).colour = 4;
    app::CLayerColorDialog dialog(3, nullptr, false);
    if (dialog.DoModal() != ui::IDOK) return 0;
    return engine::LayerRecordOf(3).colour;
}

TEST_F(LayerDialogsWindowTest, ColourDialogShowsTheSwatchesAndTakesTheKeyboardsChoice) {
    // Two steps down from the layer's colour 4, then Enter.
    wxtest::XDriver driver({"wait:Set Layer 3 Color",
                            "shot:" + wxtest::ScreenshotPath("layer_color_dialog"), "key:Down",
                            "key:Down", "shot:" + wxtest::ScreenshotPath("layer_color_dialog_down"),
                            "key:Return"});
    ASSERT_TRUE(driver.Started());
    const int onScreen = RunColourDialog();
    EXPECT_EQ(driver.Wait(), 0);

    std::unique_ptr<ui::Backend> wx = ui::RemoveBackend();
    headless::HeadlessBackend& backend = headless::Install();
    backend.GetScript().AnswerDialog({{{{app::kColorSwatchListId, ""}, "6"}}, {{ui::IDOK, ""}}});
    const int headless = RunColourDialog();
    ui::RemoveBackend();
    ui::InstallBackend(std::move(wx));

    EXPECT_EQ(onScreen, 6);
    EXPECT_EQ(onScreen, headless);
}

TEST_F(LayerDialogsWindowTest, LayerChooserListsTheLayersWithTheSetSelected) {
    engine::LayerRecordOf(1).name = "/boards/demo/top_copper.gbr";
    engine::LayerRecordOf(2).name = "/boards/demo/bottom_copper.gbr";
    engine::LayerSet set;
    set.Add(2);
    set.Add(4);
    app::CLayerChooser chooser(&set);
    wxtest::XDriver driver(
        {"wait:Layers", "shot:" + wxtest::ScreenshotPath("layer_chooser"), "key:Return"});
    ASSERT_TRUE(driver.Started());
    EXPECT_EQ(chooser.DoModal(), ui::IDOK);
    EXPECT_EQ(driver.Wait(), 0);
    EXPECT_EQ(set.ToText().text, "2, 4");
}

TEST_F(LayerDialogsWindowTest, LayerChoiceRefusesATypedLayerWithTheStopBox) {
    app::CLayerChoiceDialog dialog(app::kMakeLayerActiveCommand, "Make Active");
    // The typed text replaces the preset, which opens all selected; the box
    // is closed with Enter, and Escape then cancels the dialog left open.
    wxtest::XDriver driver({"wait:Make Active Layer", "type:100",
                            "shot:" + wxtest::ScreenshotPath("layer_choice_typed"), "key:Return",
                            "sleep:1", "screen:" + wxtest::ScreenshotPath("layer_choice_refused"),
                            "key:Return", "wait:Make Active Layer", "key:Escape"});
    ASSERT_TRUE(driver.Started());
    EXPECT_EQ(dialog.DoModal(), ui::IDCANCEL);
    EXPECT_EQ(driver.Wait(), 0);
    EXPECT_EQ(engine::gCurrentLayer, 1);
}

// D10 .. D13 round, D20 square, D10 and D20 in use.
void DefineDCodes() {
    engine::ApertureShape round;
    round.type = engine::kRoundShape;
    round.sizeX = 10000;
    for (int dcode : {10, 11, 12, 13}) ASSERT_TRUE(engine::DefineDCodeShape(dcode, round));
    engine::ApertureShape square = round;
    square.type = engine::kSquareShape;
    square.sizeX = 25400;
    ASSERT_TRUE(engine::DefineDCodeShape(20, square));
    engine::FindDCode(10)->padUses = 12;
    engine::FindDCode(20)->traceUses = 3;
    engine::FindDCode(20)->arcUses = 1;
}

TEST_F(LayerDialogsWindowTest, DCodeChooserShowsTheRowsAndHandsBackThePresetChoice) {
    DefineDCodes();
    std::string text = "10-12, 20";
    app::CDCodeChooser chooser(app::kChooseDCodesTemplate, &text);
    wxtest::XDriver driver(
        {"wait:Choose D Codes", "shot:" + wxtest::ScreenshotPath("dcode_chooser"), "key:Return"});
    ASSERT_TRUE(driver.Started());
    EXPECT_EQ(chooser.DoModal(), ui::IDOK);
    EXPECT_EQ(driver.Wait(), 0);
    EXPECT_EQ(text, "10-12, 20");
}

TEST_F(LayerDialogsWindowTest, BlankDCodesListsTheUsedCodesOnTheirSides) {
    DefineDCodes();
    engine::FindDCode(20)->ToggleBlank();
    app::CBlankDCodes dialog;
    wxtest::XDriver driver(
        {"wait:Blank D Codes", "shot:" + wxtest::ScreenshotPath("blank_dcodes"), "key:Escape"});
    ASSERT_TRUE(driver.Started());
    EXPECT_EQ(dialog.DoModal(), ui::IDCANCEL);
    EXPECT_EQ(driver.Wait(), 0);
    EXPECT_EQ(engine::FindDCode(20)->shape.type, engine::kBlankedShape);
}

}  // namespace
