// Resizable dialogs: anchored controls stay, stretch, move or keep their
// proportion as the dialog grows, the dialog never gets smaller than it
// opened, and the scan results keep their lists filling the room.
#include "wizard/resizable_dialog.h"

#include <gtest/gtest.h>

#include "convert/file_info.h"
#include "platform/ui/resources.h"
#include "tests/wizard/wizard_fixture.h"
#include "wizard/scan_results.h"

namespace {

using wizard::AnchoredRect;
using wizard::ControlAnchor;

TEST(AnchoredRectTest, EachModeOnEachAxis) {
    struct Case {
        int horizontal, vertical;
        ui::Rect expected;
    };
    // A control at (100, 40), 50 x 20, in a dialog that grows by 60 x 30 to 460 x 230.
    const Case cases[] = {
        {wizard::kAnchorFixed, wizard::kAnchorFixed, {100, 40, 50, 20}},
        {wizard::kAnchorStretch, wizard::kAnchorFixed, {100, 40, 110, 20}},
        {wizard::kAnchorFixed, wizard::kAnchorStretch, {100, 40, 50, 50}},
        {wizard::kAnchorMove, wizard::kAnchorMove, {160, 70, 50, 20}},
        {wizard::kAnchorStretch, wizard::kAnchorMove, {100, 70, 110, 20}},
        // 100 of 400 is a quarter: a quarter of 460 is 115; 40 of 200 is a fifth: 46.
        {wizard::kAnchorProportional, wizard::kAnchorProportional, {115, 46, 50, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.horizontal << "/" << c.vertical);
        ControlAnchor anchor;
        anchor.horizontal = c.horizontal;
        anchor.vertical = c.vertical;
        anchor.rect = {100, 40, 50, 20};
        anchor.ratioX = 100.0 / 300.0;
        anchor.ratioY = 40.0 / 160.0;
        EXPECT_EQ(AnchoredRect(anchor, 460, 230, 60, 30), c.expected);
    }
}

// A quick dialog of the test's own, opened without a window.
constexpr const char* kTemplate = R"(
dialog 9601 "Anchors" resizable
  row
    listview 1001 width 100 height 60
    button 1002 "Half"
  row align end
    button IDOK "OK" default
)";

class AnchoredDialog : public wizard::CResizableDialog {
  public:
    AnchoredDialog() : wizard::CResizableDialog(9601) {}
    int half = 0;  // where the proportional button's left edge was

  protected:
    bool OnInitDialog() override {
        CResizableDialog::OnInitDialog();
        // The button is put at half the width, as a proportional anchor keeps it.
        ui::Rect rect = Item(1002).GetRect();
        half = ClientWidth() / 2;
        rect.x = half;
        Item(1002).MoveWindow(rect);
        AddAnchor(1001, wizard::kAnchorStretch, wizard::kAnchorStretch, true);
        AddAnchor(1002, wizard::kAnchorProportional, wizard::kAnchorFixed, true);
        AddAnchor(ui::IDOK, wizard::kAnchorMove, wizard::kAnchorMove, true);
        return true;
    }
};

class ResizableDialogTest : public wizardtest::WizardFixture {
  protected:
    void SetUp() override {
        WizardFixture::SetUp();
        ui::ResourceModel model;
        ASSERT_TRUE(ui::ParseResources(kTemplate, "anchors.res", model))
            << (model.errors.empty() ? std::string() : model.errors.front().Text());
        ui::SetResources(std::move(model));
    }
    void TearDown() override {
        ui::ResetResources();
        WizardFixture::TearDown();
    }
};

TEST_F(ResizableDialogTest, ControlsFollowTheirAnchorsAndTheDialogKeepsItsOpeningSize) {
    AnchoredDialog dialog;
    ASSERT_TRUE(dialog.Create());
    const int width = dialog.ClientWidth();
    const int height = dialog.ClientHeight();
    const ui::Rect list = dialog.Item(1001).GetRect();
    const ui::Rect button = dialog.Item(1002).GetRect();
    const ui::Rect ok = dialog.Item(ui::IDOK).GetRect();
    const ui::Rect grip = dialog.Item(wizard::kSizeGripId).GetRect();
    EXPECT_EQ(grip.Right(), width);
    EXPECT_EQ(grip.Bottom(), height);

    dialog.NoteUserSize(width * 2, height + 40);
    EXPECT_EQ(dialog.Item(1001).GetRect(),
              (ui::Rect{list.x, list.y, list.width + width, list.height + 40}));
    // Half the width before, half the width after, and as wide as it was.
    EXPECT_EQ(dialog.Item(1002).GetRect().x, 2 * dialog.half);
    EXPECT_EQ(dialog.Item(1002).GetRect().width, button.width);
    EXPECT_EQ(dialog.Item(ui::IDOK).GetRect(),
              (ui::Rect{ok.x + width, ok.y + 40, ok.width, ok.height}));
    EXPECT_EQ(dialog.Item(wizard::kSizeGripId).GetRect().Right(), width * 2);

    // Smaller than it opened it does not get; back at that size every
    // control is where it began.
    dialog.NoteUserSize(width / 2, height / 2);
    EXPECT_EQ(dialog.ClientWidth(), width);
    EXPECT_EQ(dialog.ClientHeight(), height);
    EXPECT_EQ(dialog.Item(1001).GetRect(), list);
    EXPECT_EQ(dialog.Item(ui::IDOK).GetRect(), ok);
    dialog.Destroy();
}

TEST_F(ResizableDialogTest, AnAxisThatIsNotResizableKeepsItsSize) {
    AnchoredDialog dialog;
    ASSERT_TRUE(dialog.Create());
    const int width = dialog.ClientWidth();
    const int height = dialog.ClientHeight();
    dialog.SetResizable(false, true);
    EXPECT_EQ(dialog.GetSizeLimits(), (ui::SizeLimits{width, height, width, 0}));
    dialog.NoteUserSize(width + 80, height + 80);
    EXPECT_EQ(dialog.ClientWidth(), width);
    EXPECT_EQ(dialog.ClientHeight(), height + 80);
    dialog.Destroy();
}

TEST_F(ResizableDialogTest, ScanResultsListsFillTheRoomWithTheirColumnsInParts) {
    ui::ResetResources();
    convert::CFileInfo info;
    convert::FileRecord near, far;
    near.name = "/boards/top.gbr";
    near.kind = 3;
    far.name = "/boards/huge.gbr";
    far.kind = 3;
    far.sizePlausible = 0;
    info.records = {near, far};
    wizard::CDlgScanResults dialog(info);
    ASSERT_TRUE(dialog.Create());
    // The note and the rows of an implausible board are red.
    ASSERT_TRUE(dialog.StaticItem(1257).TextColour());
    EXPECT_EQ(*dialog.StaticItem(1257).TextColour(), platform::MakeColour(255, 0, 0));
    const ui::ListView& import = dialog.ListViewItem(1018);
    EXPECT_EQ(import.RowTextColour(0), std::nullopt);
    EXPECT_EQ(import.RowTextColour(1), platform::MakeColour(255, 0, 0));

    const ui::Rect list = import.GetRect();
    const ui::Rect skipped = dialog.ListViewItem(1250).GetRect();
    const ui::Rect ok = dialog.Item(ui::IDOK).GetRect();
    dialog.NoteUserSize(dialog.ClientWidth() + 270, dialog.ClientHeight() + 50);
    EXPECT_EQ(import.GetRect().width, list.width + 270);
    EXPECT_EQ(import.GetRect().height, list.height);
    EXPECT_EQ(dialog.ListViewItem(1250).GetRect().height, skipped.height + 50);
    EXPECT_EQ(dialog.ListViewItem(1250).GetRect().width, skipped.width);
    EXPECT_EQ(dialog.Item(ui::IDOK).GetRect(),
              (ui::Rect{ok.x + 270, ok.y + 50, ok.width, ok.height}));
    // The Import list's columns in 27 parts of its width less 10.
    const int a = (list.width + 270 - 10) / 27;
    const int parts[] = {5, 3, 6, 3, 1, 1, 3, 3, 3};
    for (int c = 0; c < 9; ++c) EXPECT_EQ(import.ColumnAt(c).width, parts[c] * a) << c;
    dialog.Destroy();
}

}  // namespace
