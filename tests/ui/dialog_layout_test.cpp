// The plain rectangles the headless backend gives a template's controls.
#include <gtest/gtest.h>

#include "platform/ui/dialog.h"
#include "platform/ui/layout.h"
#include "platform/ui/resources.h"
#include "tests/ui/headless_fixture.h"

namespace {

// Checks where the controls of dialogs end up, first on shipped templates and then on a small tree
// built by hand. The dialog tests create a window and read its children's rectangles, comparing
// them with each other, with the client area or with the template's nodes. The last test hands its
// tree straight to PlaceLayout and collects the rectangles by id. Overlap needs a shared area, so
// two rectangles that merely touch at an edge lie apart.
bool Overlap(const ui::Rect& a, const ui::Rect& b) {
    return a.x < b.Right() && b.x < a.Right() && a.y < b.Bottom() && b.y < a.Bottom();
}

// Shared edges count as inside: a control that ends exactly at the client's right edge passes.
bool Inside(const ui::Rect& inner, const ui::Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.Right() <= outer.Right() &&
           inner.Bottom() <= outer.Bottom();
}

class DialogLayoutTest : public testsupport::HeadlessTest {};

TEST_F(DialogLayoutTest, TheControlsOfTheShippedTemplatesLieApartInsideTheirDialog) {
    for (int id : {249, 449, 342, 280}) {
        SCOPED_TRACE(id);
        ui::Dialog dialog(id);
        ASSERT_TRUE(dialog.Create());
        // The children's rectangles are measured from the client area's top left corner, hence the
        // origin 0, 0.
        const ui::Rect client{0, 0, dialog.ClientWidth(), dialog.ClientHeight()};
        const auto& children = dialog.Children();
        for (std::size_t i = 0; i < children.size(); ++i) {
            const ui::Rect a = children[i]->GetRect();
            EXPECT_GT(a.width, 0);
            EXPECT_GT(a.height, 0);
            EXPECT_TRUE(Inside(a, client)) << children[i]->Id();
            // Starting at i + 1 compares each pair once. It also relies on a group box coming
            // before its radio buttons among the children; a box met as k would fail the plain
            // check below.
            for (std::size_t k = i + 1; k < children.size(); ++k) {
                // A group box holds its radio buttons; nothing else overlaps.
                if (children[i]->Kind() == ui::WindowKind::GroupBox) {
                    // Compares two booleans, so a radio button must overlap the box and anything
                    // else must not. The kind is tested first because the cast is valid only for a
                    // button.
                    EXPECT_EQ(Overlap(a, children[k]->GetRect()),
                              children[k]->Kind() == ui::WindowKind::Button &&
                                  static_cast<ui::Button&>(*children[k]).GetButtonKind() ==
                                      ui::ButtonKind::Radio);
                    continue;
                }
                EXPECT_FALSE(Overlap(a, children[k]->GetRect()))
                    << children[i]->Id() << " and " << children[k]->Id();
            }
        }
        // OK and Cancel side by side at the bottom right, OK first.
        const ui::Rect ok = dialog.ButtonItem(ui::IDOK).GetRect();
        const ui::Rect cancel = dialog.ButtonItem(ui::IDCANCEL).GetRect();
        EXPECT_EQ(ok.y, cancel.y);
        EXPECT_LT(ok.Right(), cancel.x);
        // Loose bounds instead of pixels: in a client 400 wide, Cancel must end beyond 300, and OK
        // must start in the lower half.
        EXPECT_GT(cancel.Right(), client.width * 3 / 4);
        EXPECT_GT(ok.y, client.height / 2);
        dialog.Destroy();
    }
}

TEST_F(DialogLayoutTest, ATableKeepsItsLabelsAndEditsInColumns) {
    ui::Dialog dialog(449);
    ASSERT_TRUE(dialog.Create());
    const ui::Rect xLabel = dialog.StaticItem(1010).GetRect();
    const ui::Rect x = dialog.EditItem(1011).GetRect();
    const ui::Rect yLabel = dialog.StaticItem(1012).GetRect();
    const ui::Rect y = dialog.EditItem(1013).GetRect();
    EXPECT_EQ(x.x, y.x);
    EXPECT_EQ(xLabel.x, yLabel.x);
    EXPECT_LT(xLabel.Right(), x.x);
    EXPECT_LT(x.Bottom(), y.y);
    // The edits are as wide as the template asks: 80 dialog units.
    EXPECT_EQ(x.width, ui::DialogUnitsToPixelsX(80));
    dialog.Destroy();
}

TEST_F(DialogLayoutTest, TheModelsChildrenFollowTheTemplatesControlNodes) {
    const ui::DialogTemplate* dialogTemplate = ui::Resources().FindDialog(342);
    ASSERT_NE(dialogTemplate, nullptr);
    ui::Dialog dialog(342);
    ASSERT_TRUE(dialog.Create());
    const std::vector<const ui::LayoutNode*> nodes = ui::ControlNodes(*dialogTemplate);
    // The loop indexes both lists with the same i, so differing sizes have to stop the test first.
    ASSERT_EQ(nodes.size(), dialog.Children().size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        EXPECT_EQ(nodes[i]->id, dialog.Children()[i]->Id());
        EXPECT_EQ(nodes[i]->text, dialog.Children()[i]->GetText());
    }
    dialog.Destroy();
}

TEST(LayoutTest, StretchAndAlignmentShareTheFreeRoomOfARow) {
    ui::LayoutNode row;
    row.kind = ui::NodeKind::Row;
    // The row has a fixed width, so the room left to share does not depend on the controls in it.
    row.width = 200;
    ui::LayoutNode button;
    button.kind = ui::NodeKind::Button;
    button.text = "OK";
    button.id = 1;
    ui::LayoutNode edit;
    edit.kind = ui::NodeKind::Edit;
    edit.id = 2;
    edit.stretch = true;
    row.children = {edit, button};
    ui::LayoutNode root;
    root.kind = ui::NodeKind::Column;
    // Assigning the children copies the nodes, so from here on the tree is changed through root;
    // editing the local row or edit would have no effect on it.
    root.children = {row};
    std::map<int, ui::Rect> rects;
    ui::PlaceLayout(
        root, [&](const ui::LayoutNode& node, const ui::Rect& rect) { rects[node.id] = rect; });
    // The edit takes what the button leaves of the 200 units.
    EXPECT_EQ(rects[2].width, ui::DialogUnitsToPixelsX(200 - 50 - 4));
    // The row starts 7 units from the left and is 200 wide, so the button ends at 207.
    EXPECT_EQ(rects[1].Right(), ui::DialogUnitsToPixelsX(7 + 200));

    root.children[0].children[0].stretch = false;
    root.children[0].align = ui::Align::End;
    // Drops the first layout's rectangles so that they cannot pass for results of the second.
    rects.clear();
    ui::PlaceLayout(
        root, [&](const ui::LayoutNode& node, const ui::Rect& rect) { rects[node.id] = rect; });
    // Without stretch the edit falls back to 50 units, and the alignment moves the free room to
    // the left of both controls.
    EXPECT_EQ(rects[2].width, ui::DialogUnitsToPixelsX(50));
    // Counted back from the row's end at 207: the button takes 157 to 207, a gap of 4 precedes it,
    // and the edit takes 103 to 153.
    EXPECT_EQ(rects[2].x, ui::DialogUnitsToPixelsX(7 + 200 - 50 - 4 - 50));
}

}  // namespace
