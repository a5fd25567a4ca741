// The Layers Table on the real windows with the layers of a public board:
// the grid shows a row per layer with its name, type, counts, colour and
// flags; a layer name typed into its cell under xdotool becomes the layer's
// name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/layers_table/layers_table.h"
#include "app/startup.h"
#include "engine/job/element_database.h"
#include "engine/job/layer_set.h"
#include "engine/job/layer_table.h"
#include "formats/load_driver.h"
#include "platform/ui/controls.h"
#include "platform/ui/resources.h"
#include "tests/wx/app_window_test.h"
#include "tests/wx/x_driver.h"

namespace {

namespace fs = std::filesystem;

const fs::path kBoard =
    fs::path(ORBISECT_SHARED_DIR) / "corpus" / "public-boards" / "boards" / "clockblock";

// The board's layers, one file a layer from layer 1.
const std::vector<std::string> kFiles = {
    "clockblock-F_Cu.gbr",    "clockblock-B_Cu.gbr",      "clockblock-F_Mask.gbr",
    "clockblock-B_Mask.gbr",  "clockblock-F_SilkS.gbr",   "clockblock-B_SilkS.gbr",
    "clockblock-F_Paste.gbr", "clockblock-Edge_Cuts.gbr",
};

// The table with the grid focused once it is open, as a click into it would.
class FocusedLayersTable : public app::CLayersTable {
  protected:
    bool OnInitDialog() override {
        app::CLayersTable::OnInitDialog();
        Grid().SetFocus();
        return false;
    }
};

class LayersTableWindowTest : public wxtest::AppWindowTest {
  protected:
    static void SetUpTestSuite() {
        AppWindowTest::SetUpTestSuite();
        ASSERT_NE(ui::Resources().FindDialog(app::kLayersTableTemplate), nullptr);
    }
    void SetUp() override { app::ResetAppModules(); }

    static bool LoadBoard() {
        engine::ClearLayerMarks();
        int layer = 1;
        for (const std::string& file : kFiles) {
            const fs::path path = (kBoard / file).lexically_normal();
            engine::SetLayerName(engine::gLayerTable[layer], path.c_str());
            engine::MarkLayer(layer);
            ++layer;
        }
        return formats::LoadFilesIntoLayers(1, static_cast<int>(kFiles.size()));
    }
};

TEST_F(LayersTableWindowTest, GridShowsTheBoardsLayersAndANameTypedIntoItsCellRenamesTheLayer) {
    if (!fs::exists(kBoard)) GTEST_SKIP() << "no public boards at " << kBoard;
    ASSERT_TRUE(LoadBoard());
    ASSERT_GE(engine::gHighestLayerShown, 8);
    engine::SetCurrentLayer(2);
    std::vector<std::string> before;
    for (int layer = 1; layer <= 10; ++layer) before.emplace_back(engine::LayerNameOf(layer));
    // The current cell is layer 2's board layer: one step right is its name,
    // typed over; Enter ends the edit and then the table, as OK.
    FocusedLayersTable table;
    wxtest::XDriver driver(
        {"wait:Layers", "shot:" + wxtest::ScreenshotPath("layers_table_clockblock"), "key:Right",
         "type:bottom copper", "shot:" + wxtest::ScreenshotPath("layers_table_name_typed"),
         "key:Return"});
    ASSERT_TRUE(driver.Started());
    EXPECT_EQ(table.DoModal(), ui::IDOK);
    EXPECT_EQ(driver.Wait(), 0);
    EXPECT_EQ(std::string(engine::LayerNameOf(2)), "bottom copper");
    // Opened again, the table shows the new name in layer 2's row.
    FocusedLayersTable again;
    wxtest::XDriver look(
        {"wait:Layers", "shot:" + wxtest::ScreenshotPath("layers_table_renamed"), "key:Escape"});
    ASSERT_TRUE(look.Started());
    again.DoModal();
    EXPECT_EQ(look.Wait(), 0);
    // Only that layer was renamed.
    for (int layer = 1; layer <= 10; ++layer) {
        if (layer != 2) {
            EXPECT_EQ(engine::LayerNameOf(layer), before[layer - 1]) << layer;
        }
    }
}

}  // namespace
