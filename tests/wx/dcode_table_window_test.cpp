// The D Code Table and a shape dimension dialog on the real windows: the
// table of a public board with its heading over the columns, moved through
// with the keyboard and closed with OK; a shape letter typed on a row; the
// rounded rectangle dialog filled in and accepted with Enter.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/dcodes/dcode_shapes.h"
#include "app/dcodes/dcode_table.h"
#include "app/dcodes/shape_dialogs.h"
#include "app/startup.h"
#include "engine/apertures/aperture_table.h"
#include "engine/apertures/shape_types.h"
#include "engine/core/units.h"
#include "engine/job/layer_table.h"
#include "formats/load_driver.h"
#include "platform/ui/resources.h"
#include "tests/wx/app_window_test.h"
#include "tests/wx/x_driver.h"

namespace {

namespace fs = std::filesystem;

const fs::path kBoard = fs::path(ORBISECT_SHARED_DIR) / "corpus" / "public-boards" / "boards" /
                        "clockblock" / "clockblock-F_Cu.gbr";

class DCodeTableWindowTest : public wxtest::AppWindowTest {
  protected:
    static void SetUpTestSuite() {
        AppWindowTest::SetUpTestSuite();
        ASSERT_NE(ui::Resources().FindDialog(app::kDCodeTableTemplate), nullptr);
    }
    void SetUp() override { app::ResetAppModules(); }

    // The board's top copper on layer 1; false when the corpus is absent.
    static bool LoadBoard() {
        if (!fs::exists(kBoard)) return false;
        engine::gLayerTable[0].name = kBoard.lexically_normal().string();
        return formats::LoadFilesIntoLayers(0, 0);
    }
};

TEST_F(DCodeTableWindowTest, BoardsTableShowsItsRowsUnderTheHeadingAndOkTakesTheCaretRow) {
    if (!fs::exists(kBoard)) GTEST_SKIP() << "no public boards at " << kBoard;
    ASSERT_TRUE(LoadBoard());
    ASSERT_GT(engine::gDCodeCount, 20);
    engine::gCurrentDCodeEntry = 2;
    // Three rows down from the current D code, then OK by Enter.
    wxtest::XDriver driver(
        {"wait:D Code Table", "shot:" + wxtest::ScreenshotPath("dcode_table_clockblock"),
         "key:Down", "key:Down", "key:Down",
         "shot:" + wxtest::ScreenshotPath("dcode_table_clockblock_down"), "key:Return"});
    ASSERT_TRUE(driver.Started());
    app::RunDCodeTable(nullptr);
    EXPECT_EQ(driver.Wait(), 0);
    EXPECT_EQ(engine::gCurrentDCodeEntry, 5);
}

TEST_F(DCodeTableWindowTest, EscapeLeavesTheCurrentDCode) {
    if (!fs::exists(kBoard)) GTEST_SKIP() << "no public boards at " << kBoard;
    ASSERT_TRUE(LoadBoard());
    engine::gCurrentDCodeEntry = 1;
    wxtest::XDriver driver({"wait:D Code Table", "key:Down", "key:Escape"});
    ASSERT_TRUE(driver.Started());
    app::RunDCodeTable(nullptr);
    EXPECT_EQ(driver.Wait(), 0);
    EXPECT_EQ(engine::gCurrentDCodeEntry, 1);
}

TEST_F(DCodeTableWindowTest, ShapeLetterOnARowChangesItsShapeAndOpensItsDimensions) {
    engine::ApertureShape round;
    round.SetRound(10000);
    ASSERT_TRUE(engine::DefineDCodeShape(10, round));
    ASSERT_TRUE(engine::DefineDCodeShape(11, round));
    engine::gCurrentDCodeEntry = 1;
    // R on D11's row makes it a rectangle and opens the rectangle's
    // dimensions, cancelled; Escape then closes the table.
    wxtest::XDriver driver({"wait:D Code Table", "key:r", "wait:Rectangle Dimensions",
                            "shot:" + wxtest::ScreenshotPath("dcode_table_rectangle_dimensions"),
                            "key:Escape", "wait:D Code Table",
                            "shot:" + wxtest::ScreenshotPath("dcode_table_rectangle_row"),
                            "key:Escape"});
    ASSERT_TRUE(driver.Started());
    app::RunDCodeTable(nullptr);
    EXPECT_EQ(driver.Wait(), 0);
    EXPECT_EQ(engine::FindDCode(11)->shape.type, engine::kRectangleShape);
    EXPECT_EQ(engine::FindDCode(11)->shape.sizeY, 10000);
    EXPECT_EQ(engine::FindDCode(10)->shape.type, engine::kRoundShape);
}

TEST_F(DCodeTableWindowTest, RoundedRectangleDialogStoresTheTypedDimensions) {
    app::ReleaseShapeTemplate();
    app::gShapeTemplate.SetUndefined();
    app::gShapeTemplate.type = engine::kRoundedRectangleShape;
    app::gShapeTemplate.sizeX = engine::UserToInternal(50);
    app::gShapeTemplate.sizeY = engine::UserToInternal(30);
    app::gShapeTemplate.extra = engine::UserToInternal(5);
    // The X dimension has the focus: its text replaced by 60, then Enter.
    wxtest::XDriver driver({"wait:Rounded Rectangle", "key:ctrl+a", "type:60",
                            "shot:" + wxtest::ScreenshotPath("rounded_rectangle_dialog"),
                            "key:Return"});
    ASSERT_TRUE(driver.Started());
    const bool accepted = app::EditShapeTemplate(true);
    EXPECT_EQ(driver.Wait(), 0);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(app::gShapeTemplate.sizeX, engine::UserToInternal(60));
    EXPECT_EQ(app::gShapeTemplate.sizeY, engine::UserToInternal(30));
    EXPECT_EQ(app::gShapeTemplate.extra, engine::UserToInternal(5));
    app::ReleaseShapeTemplate();
}

}  // namespace
