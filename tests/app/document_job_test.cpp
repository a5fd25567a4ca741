// The document's commands on the job and its layers: the Job properties
// text, the layer move dialog, Only Visible, the save option flips, and the
// text editor started for a report.
#include "app/commands/document_job.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/ui/layer_list.h"
#include "engine/core/program_options.h"
#include "engine/job/element_block.h"
#include "engine/job/element_database.h"
#include "engine/job/layer_set.h"
#include "engine/job/layer_table.h"
#include "tests/app/edit_fixture.h"

namespace {

using engine::kSelectedBank;
using engine::kUnselectedBank;
using engine::Point;

// Builds small jobs in the engine's banks, runs the document commands on them as the menus would,
// and reads the result from the banks, the options and the texts the shell recorded. A command
// that opens a dialog needs its answer queued before it runs, because the dialog is modal and
// takes the answer while the command is under way. The properties text and the text viewer are
// called directly. The elements share one aperture, defined anew for each test after the base
// fixture has set the units.
class DocumentJobTest : public testsupport::EditCommandTest {
  protected:
    void SetUp() override {
        EditCommandTest::SetUp();
        slot_ = DefineRound(10, 1000);
    }
    int slot_ = 0;
};

TEST_F(DocumentJobTest, JobPropertiesCountTheLayersAndSizeTheShownData) {
    const std::string empty = app::JobPropertiesText();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // what follows "uses" is left open.
    EXPECT_EQ(empty.rfind("0 traces (0 arcs), 0 pads, 0 polygons in 0 layer(s)\nSize: 0 by 0 mil"
                          "\nInternal database uses ",
                          0),
              0u)
        << empty;

    AddPad(kUnselectedBank, 1, slot_, 0, 0);
    AddPad(kSelectedBank, 1, slot_, 10000, 0);
    // With the 1000 unit round the job spans -500 to 10500 across and -500 to 20500 up, which is
    // 11 by 21 mil. Layer 1 holds just the two pads, 10000 apart on one line, and so measures 11
    // by 1.
    AddTrace(kUnselectedBank, 2, slot_, {0, 0, 0, 20000});
    const std::string text = app::JobPropertiesText();
    // The pads are 1 mil round: the boxes grow by half a mil each way.
    EXPECT_EQ(text.rfind("1 traces (0 arcs), 2 pads, 0 polygons in 2 layer(s)\nSize: 11 by 21 "
                         "mil\nLayer 1 size: 11 by 1 mil\nInternal database uses ",
                         0),
              0u)
        << text;
}

TEST_F(DocumentJobTest, TheLayerMoveDialogSwapsTheChosenLayers) {
    // The two pads lie at different x positions, 0 and 5000, so that an exchange can be told from
    // a job left as it was.
    AddPad(kUnselectedBank, 1, slot_, 0, 0);
    AddPad(kUnselectedBank, 4, slot_, 5000, 0);
    headless::DialogAnswer answer;
    // The combo is answered with the item text the program itself builds for the layer, so the
    // test does not depend on its wording.
    answer.values.push_back(
        {{app::CLayerMoveDialog::kSourceCombo, ""}, app::LayerComboItemText(1)});
    answer.values.push_back(
        {{app::CLayerMoveDialog::kDestinationCombo, ""}, app::LayerComboItemText(4)});
    answer.presses.push_back({ui::IDOK, ""});
    Script().AnswerDialog(std::move(answer));
    ASSERT_TRUE(Run(app::kSwapLayersCommand));
    EXPECT_EQ(Record().Of(headless::Shown::Dialog).back().caption, "Swap Layers");
    EXPECT_EQ(PadPoints(kUnselectedBank, 1), (std::vector<Point>{{5000, 0}}));
    EXPECT_EQ(PadPoints(kUnselectedBank, 4), (std::vector<Point>{{0, 0}}));
    // The chosen destination stays in the engine's global after the dialog has closed.
    EXPECT_EQ(engine::gDestinationLayer, 4);
}

TEST_F(DocumentJobTest, OnlyVisibleShowsTheSetAndHidesTheRest) {
    // The fixture made layers 1 to 99 visible, so the hidden ones in the loop below were hidden by
    // this command. The status line writes the same set with a space after the comma.
    AnswerTexts({{1299, "2,5-6"}});
    ASSERT_TRUE(Run(app::kOnlyVisibleLayersCommand));
    for (int layer = 1; layer <= 8; ++layer) {
        SCOPED_TRACE(layer);
        EXPECT_EQ(engine::IsLayerVisible(layer), layer == 2 || layer == 5 || layer == 6);
    }
    EXPECT_EQ(Shell().LastStatus().rfind("Layer(s) 2, 5-6 visible", 0), 0u) << Shell().LastStatus();
}

TEST_F(DocumentJobTest, SaveOptionsFlipTheirBits) {
    for (auto [id, bit] : {std::pair{33166, 0x01}, {33168, 0x02}, {33192, 0x08}}) {
        SCOPED_TRACE(id);
        const std::uint8_t before = engine::gOptions.gSaveOptions();
        ASSERT_TRUE(Run(id));
        // Comparing the whole byte with before ^ bit requires the command's own bit to flip and
        // the other seven to stay. The menu's check mark must then follow the new value.
        EXPECT_EQ(engine::gOptions.gSaveOptions(), before ^ bit);
        EXPECT_EQ(app::UpdateCommand(id).checked, (engine::gOptions.gSaveOptions() & bit) != 0);
    }
}

TEST_F(DocumentJobTest, AnEditorThatCannotStartIsReportedWithThePath) {
    const char* old = std::getenv("VISUAL");
    // The value is copied because setenv may invalidate the pointer from getenv; afterwards old is
    // only compared with null, to choose between restoring the variable and removing it.
    const std::string saved = old != nullptr ? old : "";
    ::setenv("VISUAL", "/nonexistent/editor", 1);
    // The spaces and the semicolon belong to the file name and must reach the message unchanged.
    EXPECT_FALSE(app::ViewTextFile("/tmp/a report; rm -rf x.txt"));
    EXPECT_EQ(Shell().LastErrorBox(),
              "Cannot start a text editor for '/tmp/a report; rm -rf x.txt'");
    if (old != nullptr) {
        ::setenv("VISUAL", saved.c_str(), 1);
    } else {
        ::unsetenv("VISUAL");
    }
}

// One selected pad on a visible layer is enough to enable all three commands: the state depends on
// a shown selection, not on whether it holds traces or polygons.
TEST_F(DocumentJobTest, PolygonCommandsWaitForAShownSelection) {
    for (app::CommandId id :
         {app::kTracesToPolygonsCommand, app::kPolygonsToTracesCommand, app::kSwellPolygonsCommand})
        EXPECT_FALSE(Enabled(id));
    AddPad(kSelectedBank, 1, slot_, 0, 0);
    for (app::CommandId id :
         {app::kTracesToPolygonsCommand, app::kPolygonsToTracesCommand, app::kSwellPolygonsCommand})
        EXPECT_TRUE(Enabled(id));
}

}  // namespace
