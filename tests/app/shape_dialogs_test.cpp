// The dimension dialogs of the shape types on the headless backend: each
// shows the shape's values, stores what was typed only on OK, and refuses a
// value out of its range with the program's message, the dialog staying open.
#include "app/dcodes/shape_dialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/dcodes/dcode_shapes.h"
#include "engine/apertures/shape_types.h"
#include "engine/apertures/tool_table.h"
#include "engine/core/units.h"
#include "platform/ui/controls.h"
#include "tests/app/dialog_fixture.h"

namespace {

using namespace app;
using engine::ApertureShape;

// Each test loads a shape, queues a scripted answer and only then opens the dialog, because a
// modal dialog takes its typed texts and button presses from that script. The first two tests go
// through the global gShapeTemplate and EditShapeTemplate, then read the template and the recorded
// message boxes. The last one runs a dialog class directly on a local shape to see what its
// controls show.
class ShapeDialogsTest : public testsupport::DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        // The typed texts and the Mils() expectations both follow the current unit, so it is fixed
        // before a test body converts anything.
        UseUnits(0);  // mils
    }
    void TearDown() override {
        // The template is a global that outlives the test, so it is released here instead of
        // reaching the next one.
        ReleaseShapeTemplate();
        DialogTest::TearDown();
    }
    // The template of the type with its three values in mils.
    static void SetTemplate(int type, int32_t x, int32_t y, int32_t extra) {
        // What the previous case left is released before the fields are overwritten.
        ReleaseShapeTemplate();
        gShapeTemplate.SetUndefined();
        gShapeTemplate.type = static_cast<uint8_t>(type);
        gShapeTemplate.sizeX = x;
        gShapeTemplate.sizeY = y;
        gShapeTemplate.extra = extra;
    }
};

// Converts from the current user unit, so the result is in mils only after the fixture's
// UseUnits(0).
int32_t Mils(double n) { return engine::UserToInternal(n); }

TEST_F(ShapeDialogsTest, EachDialogStoresItsFieldsIntoTheShapeOnOk) {
    // The drill case types only code 3 and expects this size back in sizeX, with the code itself
    // in sizeY.
    engine::ToolSizes[3] = 35000;
    // The three values change meaning with the type: a target keeps its type index in sizeY, a
    // polygon outline its id in sizeX and its polarity in sizeY, a drill tool its size in sizeX
    // and its code in sizeY.
    struct Case {
        const char* name;
        int type;
        int32_t x, y, extra;
        // Control id and text. A field not listed keeps the value it opened with: the target of no
        // type gets no diameter and must still store 100 mils.
        std::vector<std::pair<int, std::string>> typed;
        int32_t wantX, wantY, wantExtra;
    };
    // Dimensions are scaled by the unit but ids and codes are not: "60" is stored as Mils(60),
    // while the outline id "7" is stored as plain 7.
    const std::vector<Case> cases = {
        {"rounded rectangle",
         engine::kRoundedRectangleShape,
         Mils(50),
         Mils(30),
         Mils(5),
         {{kRrX, "60"}, {kRrY, "40"}, {kRrRadius, "8"}},
         Mils(60),
         Mils(40),
         Mils(8)},
        // The type list is a simple combo box: a typed item counts as chosen,
        // an unknown text as none (-1).
        {"target",
         engine::kTargetShape,
         Mils(100),
         2,
         0,
         {{kTargetDiameter, "150"}, {kTargetType, "6    Crosshair"}},
         Mils(150),
         6,
         0},
        {"target of no type",
         engine::kTargetShape,
         Mils(100),
         2,
         0,
         {{kTargetType, "spiral"}},
         Mils(100),
         -1,
         0},
        {"polygon outline",
         engine::kPolygonOutlineShape,
         1000,
         0,
         0,
         {{kOutlineId, "7"}, {kOutlinePolarity, "POIN"}},
         7,
         2,
         0},
        // The tool code picks the tool; its size comes with it.
        {"drill tool", engine::kNcToolShape, 0, 1, 0, {{kToolCodeEdit, "3"}}, 35000, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetTemplate(c.type, c.x, c.y, c.extra);
        AnswerTexts(c.typed);
        // The result is true when OK closed the dialog and false when Cancel did.
        EXPECT_TRUE(EditShapeTemplate(true)) << Record().Transcript();
        EXPECT_EQ(gShapeTemplate.sizeX, c.wantX);
        EXPECT_EQ(gShapeTemplate.sizeY, c.wantY);
        EXPECT_EQ(gShapeTemplate.extra, c.wantExtra);
        EXPECT_TRUE(BoxTexts().empty()) << Record().Transcript();
    }
}

TEST_F(ShapeDialogsTest, ValuesOutOfRangeAreRefusedAndCancelKeepsTheShape) {
    struct Case {
        const char* name;
        int type;
        std::pair<int, std::string> typed;
        // Null where only the number of boxes is checked, not the wording.
        const char* message;  // the start of the stop box's text
    };
    // The message repeats the parsed number, not the typed text, so "2e9" comes back as
    // 2000000000.
    const Case cases[] = {
        {"negative corner radius",
         engine::kRoundedRectangleShape,
         {kRrRadius, "-1"},
         "-1 is not a valid dimension."},
        {"diameter beyond the limit",
         engine::kTargetShape,
         {kTargetDiameter, "2e9"},
         "2000000000 is not a valid dimension."},
        {"tool code 0", engine::kNcToolShape, {kToolCodeEdit, "0"}, nullptr},
        {"a word for a number", engine::kPolygonOutlineShape, {kOutlineId, "seven"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Exactly one box is expected per case, so the boxes of earlier cases must not be counted.
        Record().Clear();
        // For a drill tool sizeY is the tool code, which starts at 1, so that case opens with a
        // code in range.
        SetTemplate(c.type, Mils(50), c.type == engine::kNcToolShape ? 1 : 0, Mils(5));
        const ApertureShape before = gShapeTemplate;
        // OK is refused: the dialog stays open and Cancel ends it.
        headless::DialogAnswer answer;
        answer.values.push_back({{c.typed.first, ""}, c.typed.second});
        answer.presses = {{ui::IDOK, ""}, {ui::IDCANCEL, ""}};
        Script().AnswerDialog(std::move(answer));
        EXPECT_FALSE(EditShapeTemplate(true));
        const std::vector<std::string> boxes = BoxTexts();
        // An assertion that stops the test, because boxes[0] is read next.
        ASSERT_EQ(boxes.size(), 1u) << Record().Transcript();
        if (c.message != nullptr) {
            // rfind with position 0 can match only at the start of the text, which makes this a
            // prefix test.
            EXPECT_EQ(boxes[0].rfind(c.message, 0), 0u) << boxes[0];
        }
        EXPECT_EQ(gShapeTemplate.sizeX, before.sizeX);
        EXPECT_EQ(gShapeTemplate.sizeY, before.sizeY);
        EXPECT_EQ(gShapeTemplate.extra, before.extra);
    }
    // The tool code's refusal names the framework's limits.
    Record().Clear();
    SetTemplate(engine::kNcToolShape, 0, 1, 0);
    headless::DialogAnswer answer;
    // 256 is one past the highest code, 255; the message must name both ends of the range.
    answer.values.push_back({{kToolCodeEdit, ""}, "256"});
    answer.presses = {{ui::IDOK, ""}, {ui::IDCANCEL, ""}};
    Script().AnswerDialog(std::move(answer));
    EXPECT_FALSE(EditShapeTemplate(true));
    ASSERT_EQ(BoxTexts().size(), 1u);
    EXPECT_NE(BoxTexts()[0].find("1"), std::string::npos) << BoxTexts()[0];
    EXPECT_NE(BoxTexts()[0].find("255"), std::string::npos) << BoxTexts()[0];
}

TEST_F(ShapeDialogsTest, DialogsOpenShowingTheShapesValues) {
    // Copies what the controls show while the dialog is being set up, so the values can still be
    // checked after DoModal has returned.
    struct Probe : CTargetDialog {
        using CTargetDialog::CTargetDialog;
        bool OnInitDialog() override {
            // The base class fills the controls, so it has to run before they are read.
            const bool focus = CTargetDialog::OnInitDialog();
            diameter = EditItem(kTargetDiameter).GetText();
            type = ComboItem(kTargetType).GetCurSel();
            items = ComboItem(kTargetType).Count();
            return focus;
        }
        std::string diameter;
        // Neither a list index nor the -1 of no choice, so the check also fails if OnInitDialog
        // never ran.
        int type = -2;
        int items = 0;
    };
    ApertureShape target;
    target.SetUndefined();
    target.type = engine::kTargetShape;
    target.sizeX = Mils(125);
    // Shown as list index 9; with 15 items the indexes run from 0 to 14.
    target.sizeY = 9;
    Probe dialog(&target);
    Script().AnswerDialog({{}, {{ui::IDCANCEL, ""}}});
    EXPECT_EQ(dialog.DoModal(), ui::IDCANCEL);
    EXPECT_EQ(dialog.diameter, "125");
    EXPECT_EQ(dialog.type, 9);
    EXPECT_EQ(dialog.items, 15);
    // Cancel wrote nothing back.
    EXPECT_EQ(target.sizeX, Mils(125));
    EXPECT_EQ(target.sizeY, 9);
}

}  // namespace
