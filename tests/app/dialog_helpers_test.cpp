// Combo box helpers, the choice dialog and the resizer of resizable dialogs.
#include "app/dialogs/dialog_helpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/dialogs/choice_list.h"
#include "app/dialogs/dialog_resizer.h"
#include "platform/ui/controls.h"
#include "tests/app/dialog_fixture.h"

namespace {

using namespace app;

// Runs the choice dialog with scripted answers, and calls the combo, item and resizer helpers on
// windows built in memory. Each choice case queues one answer, runs the dialog modally and reads
// the index whose address the dialog was given. The helper and resizer cases need no fixture and
// read selections, enabled states and rectangles straight from the controls. The item lists end in
// a null pointer and the resizer's id lists end in 0, since neither is passed with a length.
const char* const kPowerLayers[] = {"GND", "PW1", "PW2", "PW3", "PW4", "PW5", nullptr};
const char* const kNumbers[] = {"2", "20", "3", nullptr};

// One run of the dialog: before is the zero-based item preset through the index, after the item
// the index must hold once OK closes it.
struct ChoiceCase {
    const char* name;
    const char* const* items;
    int before;
    std::string typed;  // "" picks nothing: OK with the preset item
    int after;
};

class ChoiceListTest : public testsupport::DialogTest {};

// A typed text is compared without regard to case, and a whole name goes before the start of a
// name. With kNumbers and item 2 preset, "2" gives index 0 although it also begins "20", while
// "pw" from item 0 gives index 1, the first name it begins.
TEST_F(ChoiceListTest, OkTakesTheItemTheTextNamesAndKeepsTheIndexOtherwise) {
    const ChoiceCase cases[] = {
        {"preset kept", kPowerLayers, 3, "", 3},
        {"start of a name, searched from the second item", kPowerLayers, 0, "pw", 1},
        {"a whole name in another case", kPowerLayers, 0, "pw4", 4},
        {"search wraps to the first item", kPowerLayers, 5, "gn", 0},
        {"text that begins no item", kPowerLayers, 2, "zz", 2},
        {"a chosen item that begins a later one", kNumbers, 0, "", 0},
        {"a typed name that begins a later one", kNumbers, 2, "2", 0},
        {"the start of one name", kNumbers, 0, "20", 1},
    };
    for (const ChoiceCase& c : cases) {
        // Dropping the earlier entries makes entry 0 below the dialog of this pass.
        Record().Clear();
        int index = c.before;
        CChoiceList dialog("Set Layer 3 Type", c.items, &index, nullptr);
        if (c.typed.empty()) {
            // The answer holds a button press and no value, so the combo keeps its preset text;
            // AnswerTexts would write an empty text into it.
            Script().AnswerDialog({{}, {{ui::IDOK, ""}}});
        } else {
            AnswerTexts({{kChoiceCombo, c.typed}});
        }
        EXPECT_EQ(dialog.DoModal(), ui::IDOK) << c.name;
        EXPECT_EQ(index, c.after) << c.name;
        EXPECT_EQ(Record().Of(headless::Shown::Dialog).at(0).caption, "Set Layer 3 Type");
    }
}

TEST_F(ChoiceListTest, CancelLeavesTheIndexAlone) {
    int index = 1;
    CChoiceList dialog("Env File Version", kNumbers, &index, nullptr);
    // With OK the text "3" would move the index to 2, so the 1 expected below shows that Cancel
    // drops the typed choice.
    AnswerTexts({{kChoiceCombo, "3"}}, ui::IDCANCEL);
    EXPECT_EQ(dialog.DoModal(), ui::IDCANCEL);
    EXPECT_EQ(index, 1);
}

TEST(ComboHelpersTest, FillAddsItemsOnlyToAnEmptyComboAndSelects) {
    ui::Window dialog(ui::WindowKind::Dialog, 1, nullptr);
    ui::ComboBox& combo = dialog.AddChild<ui::ComboBox>(10, ui::ComboKind::Simple);
    FillComboFromList(combo, kNumbers, 1);
    EXPECT_EQ(combo.Count(), 3);
    EXPECT_EQ(combo.GetCurSel(), 1);
    EXPECT_EQ(combo.GetText(), "20");
    // The combo already holds three items, so the second list is not added and only the selection
    // moves: item 2 is still "3" and not "PW2".
    FillComboFromList(combo, kPowerLayers, 2);
    EXPECT_EQ(combo.Count(), 3);
    EXPECT_EQ(combo.TextAt(2), "3");
    EXPECT_EQ(combo.GetCurSel(), 2);
    // An index of -1 clears the selection.
    FillComboFromList(combo, kPowerLayers, -1);
    EXPECT_EQ(combo.GetCurSel(), -1);
}

TEST(DialogItemsTest, DisableAndDestroyTheListedControls) {
    ui::Window dialog(ui::WindowKind::Dialog, 1, nullptr);
    dialog.AddChild<ui::Edit>(10);
    dialog.AddChild<ui::Button>(11);
    dialog.AddChild<ui::Button>(12);
    // No child has the id 99, so this also requires both helpers to pass over ids that are not in
    // the dialog.
    DisableDlgItems(dialog, {10, 12, 99});
    EXPECT_FALSE(dialog.FindChild(10)->IsEnabled());
    EXPECT_TRUE(dialog.FindChild(11)->IsEnabled());
    EXPECT_FALSE(dialog.FindChild(12)->IsEnabled());
    DestroyDlgItems(dialog, {11, 99});
    EXPECT_EQ(dialog.FindChild(11), nullptr);
    EXPECT_NE(dialog.FindChild(12), nullptr);
}

struct ResizeStep {
    int cy;
    int buttonY;     // the moving control's top
    int listBottom;  // the stretching control's bottom
};

// The first height seen, 230, becomes the reference, and a new height counts once it differs by at
// least 4 from the last one applied. So 233 is ignored, but 235 is 5 away from 230 and moves the
// button from 200 to 205. A height of 100 is held at 230, which is why 232 afterwards changes
// nothing and 234 gives 204.
TEST(DialogResizerTest, ControlsFollowTheBottomInStepsOfFourOrMoreAndNeverRiseAboveTheTemplate) {
    ui::Window dialog(ui::WindowKind::Dialog, 1, nullptr);
    ui::Button& ok = dialog.AddChild<ui::Button>(ui::IDOK);
    ui::ListBox& list = dialog.AddChild<ui::ListBox>(20);
    ok.MoveWindow({10, 200, 60, 20});
    list.MoveWindow({10, 10, 200, 180});
    static const int kMoving[] = {ui::IDOK, 0};
    static const int kStretching[] = {20, 0};
    DialogResizer resizer{-1, 0, kMoving, kStretching};

    const ResizeStep steps[] = {
        {230, 200, 190},  // the first size is the template's
        {233, 200, 190},  // 3 more: too small a step
        {235, 205, 195},  // 2 more: both steps at once
        {236, 205, 195},
        {300, 270, 260},
        {297, 270, 260},
        {240, 210, 200},
        {100, 200, 190},  // below the first size: back to the
                          // template places
        {228, 200, 190},
        {232, 200, 190},
        {234, 204, 194},
    };
    for (const ResizeStep& s : steps) {
        resizer.Resize(dialog, 400, s.cy, true);
        EXPECT_EQ(ok.GetRect(), (ui::Rect{10, s.buttonY, 60, 20})) << s.cy;
        // The table gives the bottom edge while the rectangle holds a height, so the fixed top of
        // 10 is taken off: a bottom of 205 is a height of 195.
        EXPECT_EQ(list.GetRect(), (ui::Rect{10, 10, 200, s.listBottom - 10})) << s.cy;
    }
    EXPECT_EQ(resizer.initialHeight, 230);
}

TEST(DialogResizerTest, MoveOrStretchByBothOffsets) {
    ui::Window dialog(ui::WindowKind::Dialog, 1, nullptr);
    ui::Edit& edit = dialog.AddChild<ui::Edit>(30);
    edit.MoveWindow({5, 6, 70, 12});
    static const int kIds[] = {30, 31, 0};
    // With the first flag true the offsets go to the position: 5 + 3 = 8 and 6 - 2 = 4. With it
    // false, in the next call, they go to the size: 70 + 10 = 80 and 12 + 8 = 20. Id 31 has no
    // control and is passed over.
    MoveDialogControls(dialog, true, false, 3, -2, kIds);
    EXPECT_EQ(edit.GetRect(), (ui::Rect{8, 4, 70, 12}));
    MoveDialogControls(dialog, false, false, 10, 8, kIds);
    EXPECT_EQ(edit.GetRect(), (ui::Rect{8, 4, 80, 20}));
}

}  // namespace
