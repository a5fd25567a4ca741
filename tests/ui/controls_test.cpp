// The content of list and combo boxes, list views and grids in the model.
#include "platform/ui/controls.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Texts(const ui::ItemList& list) {
    std::vector<std::string> texts;
    for (int i = 0; i < list.Count(); ++i) texts.push_back(list.TextAt(i));
    return texts;
}

TEST(ControlsTest, ASortedListInsertsInOrderAndKeepsItsSelectionOnItsItem) {
    ui::ListBox list(1, nullptr, ui::ListKind::Extended);
    list.SetSorted(true);
    for (const char* text : {"D20", "D10", "D30"}) list.AddString(text);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"D10", "D20", "D30"}));
    // Selects D30 and D10. D15 then goes in at index 1 and pushes D30 from 2 to 3, so the
    // selection reads 0 and 3.
    list.SetSel(2, true);
    list.SetSel(0, true);
    list.AddString("D15");
    EXPECT_EQ(list.GetSelItems(), (std::vector<int>{0, 3}));
    // Removing the unselected D15 moves D30 back to index 2. Three items remain, so index 5 is
    // refused.
    EXPECT_TRUE(list.DeleteString(1));
    EXPECT_EQ(list.GetSelItems(), (std::vector<int>{0, 2}));
    EXPECT_FALSE(list.DeleteString(5));
    // An explicit index is not sorted.
    EXPECT_EQ(list.InsertString(0, "Z"), 0);
    // Index -1 addresses all items at once, here to clear the selection.
    list.SetSel(-1, false);
    EXPECT_EQ(list.GetSelCount(), 0);
}

TEST(ControlsTest, ASingleSelectionListHasOneSelectedItemAtMost) {
    ui::ListBox list(1, nullptr);
    for (const char* text : {"a", "b", "c"}) list.AddString(text);
    list.SetSel(0, true);
    // In a list of the default kind the second selection replaces the first instead of adding to
    // it.
    list.SetSel(2, true);
    EXPECT_EQ(list.GetSelItems(), (std::vector<int>{2}));
    EXPECT_EQ(list.GetCurSel(), 2);
    list.SetCurSel(-1);
    EXPECT_EQ(list.GetCurSel(), -1);
}

TEST(ControlsTest, SearchingItemsFromAStartWrapsRound) {
    ui::ComboBox combo(1, nullptr, ui::ComboKind::Simple);
    for (const char* text : {"PW1", "PW2", "PW3", "X"}) combo.AddString(text);
    EXPECT_EQ(combo.FindPrefix(0, "pw"), 1);   // after the start, ignoring case
    // The search begins at index 3, where X does not match, and comes round to PW1.
    EXPECT_EQ(combo.FindPrefix(2, "pw"), 0);   // round past the end
    EXPECT_EQ(combo.FindPrefix(-1, "pw"), 0);  // from the first
    EXPECT_EQ(combo.FindPrefix(0, "q"), -1);
    // An exact search compares the whole text but ignores case too: "pw" matches no item, "pw2"
    // matches PW2.
    EXPECT_EQ(combo.FindExact(-1, "pw"), -1);
    EXPECT_EQ(combo.FindExact(-1, "pw2"), 1);
    ui::ComboBox empty(2, nullptr);
    EXPECT_EQ(empty.FindPrefix(0, ""), -1);
}

TEST(ControlsTest, AComboSelectionPutsItsTextInTheEditPart) {
    ui::ComboBox combo(1, nullptr, ui::ComboKind::DropDown);
    combo.AddString("Inch");
    combo.AddString("Mil");
    combo.SetCurSel(1);
    EXPECT_EQ(combo.GetText(), "Mil");
    // Typing gives up the selected item: the index becomes -1 and the typed text stays.
    combo.NoteUserText("mm");
    EXPECT_EQ(combo.GetCurSel(), -1);
    EXPECT_EQ(combo.GetText(), "mm");
    combo.SetCurSel(1);
    // With Inch gone from index 0, Mil moves from 1 to 0 and the selection follows it.
    EXPECT_TRUE(combo.DeleteString(0));
    EXPECT_EQ(combo.GetCurSel(), 0);
    // A reset empties the edit part along with the items.
    combo.ResetContent();
    EXPECT_EQ(combo.Count(), 0);
    EXPECT_EQ(combo.GetText(), "");
    // A drop-down list takes no typing.
    ui::ComboBox list(2, nullptr, ui::ComboKind::DropList);
    list.NoteUserText("typed");
    EXPECT_EQ(list.GetText(), "");
}

// A peer that notes the selection the combo box has when it is told of a new text.
class SelectionAtText : public ui::WindowPeer {
  public:
    // The selected index at each text change, in order; -1 stands for no item.
    std::vector<int> seen;
    void Changed(ui::Window& window, ui::Change what) override {
        // The cast relies on this peer being attached to combo boxes alone.
        if (what == ui::Change::Text)
            seen.push_back(static_cast<ui::ComboBox&>(window).GetCurSel());
    }
};

TEST(ControlsTest, TypingIntoAComboTellsThePeerOfTheTextWithNoItemSelected) {
    // A peer that still saw the old item would write its text back over the typing.
    ui::ComboBox combo(1, nullptr, ui::ComboKind::DropDown);
    combo.AddString(" 1) (SIG) top");
    combo.SetCurSel(0);
    auto peer = std::make_unique<SelectionAtText>();
    // The reference is taken before the move, as the combo box owns the peer from then on.
    SelectionAtText& seen = *peer;
    // Attached after the item is added and selected, so that those changes are not recorded.
    combo.AttachPeer(std::move(peer));
    combo.NoteUserText("1");
    // Comparing the whole vector also checks that typing reports the text exactly once.
    EXPECT_EQ(seen.seen, std::vector<int>{-1});
}

TEST(ControlsTest, AnEditsLimitCutsTypingByCharactersButNotTheProgramsText) {
    ui::Edit edit(1, nullptr);
    edit.SetTextLimit(5);
    edit.NoteUserText("1-2000");
    // Six characters are cut to five, and the caret stands after the last one kept.
    EXPECT_EQ(edit.GetText(), "1-200");
    EXPECT_EQ(edit.SelStart(), 5);
    // Characters, not bytes: five letters of two bytes each fit.
    edit.NoteUserText("\xC3\xA4\xC3\xB6\xC3\xBC\xC3\xA4\xC3\xB6\xC3\xBC");
    // The sixth letter is dropped whole: ten of the twelve bytes remain.
    EXPECT_EQ(edit.GetText(), "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\xA4\xC3\xB6");
    edit.SetText("longer than five");
    EXPECT_EQ(edit.GetText(), "longer than five");
    // Zero lifts the limit, so all twelve characters below are kept.
    edit.SetTextLimit(0);
    edit.NoteUserText("no limit now");
    EXPECT_EQ(edit.GetText(), "no limit now");
}

TEST(ControlsTest, AListViewSortsItsRowsByTheirDataAndKeepsTheSelectedRow) {
    ui::ListView view(1, nullptr);
    view.InsertColumn(0, "DCode", 50);
    view.InsertColumn(1, "Shape", 40);
    const int values[] = {30, 10, 20};
    for (int value : values) {
        const int row = view.InsertItem(view.RowCount(), "D" + std::to_string(value));
        view.SetItemText(row, 1, "C");
        view.SetItemData(row, value);
    }
    view.SetSelectedRow(0);  // D30
    // The comparison receives the rows' data, not their indexes or texts, and answers "less than".
    // The values 30, 10, 20 become 10, 20, 30, so the selected D30 goes from row 0 to row 2 and
    // takes its second column along.
    view.SortItems([](std::intptr_t a, std::intptr_t b) { return a < b; });
    EXPECT_EQ(view.GetItemText(0, 0), "D10");
    EXPECT_EQ(view.GetItemText(2, 0), "D30");
    EXPECT_EQ(view.GetItemText(2, 1), "C");
    EXPECT_EQ(view.GetSelectedRow(), 2);
    // Out of range, a write is refused with false and a read gives an empty text.
    EXPECT_FALSE(view.SetItemText(5, 0, "x"));
    EXPECT_EQ(view.GetItemText(0, 7), "");
}

TEST(ControlsTest, AGridKeepsItsCellsWhenItsSizeChanges) {
    ui::Grid grid(1, nullptr);
    grid.SetSize(2, 3);
    EXPECT_TRUE(grid.SetCell(1, 2, "top"));
    // Two rows end at index 1, so row 2 is refused.
    EXPECT_FALSE(grid.SetCell(2, 0, "out"));
    grid.SetSize(3, 4);
    EXPECT_EQ(grid.Cell(1, 2), "top");
    // Shrinking drops the cells outside the new size, and reading such a cell gives an empty text.
    grid.SetSize(1, 1);
    EXPECT_EQ(grid.Cell(1, 2), "");
    EXPECT_EQ(grid.Rows(), 1);
}

TEST(ControlsTest, AnOwnerDrawnListDrawsItsItemsWithTheProgramsPainter) {
    ui::ListBox list(1, nullptr);
    list.SetOwnerDrawn(true);
    list.AddString("D10");
    list.AddString("D11");
    platform::Surface item(4, list.ItemHeight());
    EXPECT_FALSE(list.DrawItem(0, false, item));  // no painter yet
    std::vector<int> drawn;
    list.SetItemPainter([&](int index, bool selected, platform::Surface& surface) {
        drawn.push_back(index);
        surface.Fill(selected ? 0xFFFFFF : 0x000000);
    });
    // The white pixel checked below shows that the selected flag reached the painter.
    EXPECT_TRUE(list.DrawItem(1, true, item));
    // Index 2 is past the two items and is refused before the painter is called, so drawn holds
    // just the 1.
    EXPECT_FALSE(list.DrawItem(2, false, item));
    EXPECT_EQ(drawn, (std::vector<int>{1}));
    EXPECT_EQ(item.Pixel(3, 0), 0xFFFFFFu);
}

TEST(ControlsTest, AnEditsSelectionStaysWithinItsText) {
    ui::Edit edit(1, nullptr);
    edit.SetText("25.0004");
    // An end of -1 means the end of the text.
    edit.SetSel(3, -1);
    EXPECT_EQ(edit.SelectedText(), "0004");
    // Ends given in reverse are put in order: characters 2 up to 5 of "25.0004" are ".00".
    edit.SetSel(5, 2);
    EXPECT_EQ(edit.SelectedText(), ".00");
    // Both ends are clamped to the text, here to 0 and 7.
    edit.SetSel(-4, 100);
    EXPECT_EQ(edit.SelectedText(), "25.0004");
    // Typing replaces the old range with a caret after the new text, so both ends are 1.
    edit.NoteUserText("1");
    EXPECT_EQ(edit.SelStart(), 1);
    EXPECT_EQ(edit.SelEnd(), 1);
}

}  // namespace
