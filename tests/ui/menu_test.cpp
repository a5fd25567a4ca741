// Menus: finding items by their text, deleting, rewriting and marking them.
#include "platform/ui/menu.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/resources.h"

namespace {

// Builds a small menu and puts ui::Menu through searching, editing, cloning and notifying its
// peer. SampleMenu makes a new menu at each call, so a test may change its own freely. The bare
// numbers in the tests rest on its order: 0 Open, 1 the separator, 2 the popup with items 20 and
// 21, 3 Save As, 4 Save. At, SubMenu and DeleteAt take such a position, while SetTextOf,
// EnableItem and MenuHolding take an id and reach into popups too. The last test reads a menu from
// the resources instead.
std::unique_ptr<ui::Menu> SampleMenu() {
    auto menu = std::make_unique<ui::Menu>();
    menu->AppendItem(10, "&Open...\tCtrl+O");
    menu->AppendSeparator();
    auto recent = std::make_unique<ui::Menu>();
    recent->AppendItem(20, "&1 a.gbr");
    recent->AppendItem(21, "&2 b.gbr");
    menu->AppendPopup("&Recent Files", std::move(recent));
    menu->AppendItem(11, "Save &As...");
    menu->AppendItem(12, "&Save");
    return menu;
}

TEST(MenuTest, FindingAnItemByTheStartOfItsText) {
    std::unique_ptr<ui::Menu> menu = SampleMenu();
    // The index is a position in the top menu, with -1 for no match; fromEnd asks for the last
    // match instead of the first.
    struct Case {
        const char* start;
        bool fromEnd;
        int index;
    };
    const Case cases[] = {
        {"open", false, 0},           // case and '&' marks do not count
        {"&Open", false, 0},          // marks in the name do not count either
        {"recent", false, 2},         // a popup is found like an item
        {"sa", false, 3},             // the first of two
        {"sa", true, 4},              // the last of two
        {"Save As...", false, 3},     // the whole text
        {"Open...\tCtrl", false, 0},  // the key text is part of the text
        {"Open...Ctrl", false, -1},
        {"close", false, -1},
        {"", false, 0},  // every text begins with nothing; separators are skipped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        EXPECT_EQ(menu->FindItemByText(c.start, c.fromEnd), c.index);
    }
}

TEST(MenuTest, DeletingItemsAndPopups) {
    std::unique_ptr<ui::Menu> menu = SampleMenu();
    EXPECT_NE(menu->MenuHolding(21), nullptr);
    ASSERT_TRUE(menu->DeleteAt(2));  // the popup goes with its items
    EXPECT_EQ(menu->MenuHolding(21), nullptr);
    EXPECT_EQ(menu->Count(), 4);
    // Later entries move up after a deletion: Save As was at 3 and is now at 2.
    EXPECT_EQ(menu->At(2).id, 11);
    // Four entries are left, so 4 is one past the last; a position out of range is refused with
    // false.
    EXPECT_FALSE(menu->DeleteAt(4));
    EXPECT_FALSE(menu->DeleteAt(-1));
    // The menu made here dies at the end of this statement, so the detached popup must own its two
    // items by itself.
    std::unique_ptr<ui::Menu> detached = SampleMenu()->DetachPopup(2);
    ASSERT_NE(detached, nullptr);
    EXPECT_EQ(detached->Count(), 2);
    EXPECT_EQ(SampleMenu()->DetachPopup(0), nullptr);  // not a popup
}

TEST(MenuTest, RewritingGrayingAndMarkingItemsById) {
    std::unique_ptr<ui::Menu> menu = SampleMenu();
    // Id 21 sits inside the popup, so the search by id has to go down a level; SetText below takes
    // a position.
    EXPECT_TRUE(menu->SetTextOf(21, "&2 c.gbr"));
    EXPECT_EQ(menu->SubMenu(2)->At(1).text, "&2 c.gbr");
    EXPECT_TRUE(menu->SetText(0, "&Open"));
    EXPECT_EQ(menu->At(0).text, "&Open");
    EXPECT_TRUE(menu->EnableItem(20, false));
    EXPECT_TRUE(menu->SubMenu(2)->At(0).gray);
    EXPECT_TRUE(menu->CheckItem(12, true));
    EXPECT_TRUE(menu->At(4).checked);
    EXPECT_FALSE(menu->At(4).radio);
    // The first two arguments bound the group of ids and the third is the one to mark.
    EXPECT_TRUE(menu->CheckRadioItem(20, 21, 21));
    EXPECT_FALSE(menu->SubMenu(2)->At(0).checked);
    EXPECT_TRUE(menu->SubMenu(2)->At(1).checked && menu->SubMenu(2)->At(1).radio);
    // Marking 20 must clear 21, since one item of the group holds the mark at a time.
    EXPECT_TRUE(menu->CheckRadioItem(20, 21, 20));
    EXPECT_FALSE(menu->SubMenu(2)->At(1).checked);
    EXPECT_FALSE(menu->EnableItem(99, false));
    EXPECT_FALSE(menu->SetTextOf(99, "x"));
}

TEST(MenuTest, ACloneIsIndependentOfItsOriginal) {
    std::unique_ptr<ui::Menu> menu = SampleMenu();
    std::unique_ptr<ui::Menu> copy = menu->Clone();
    // The change is made inside the popup because a copy that shared its popups with the original
    // would show up there.
    copy->SubMenu(2)->DeleteAt(0);
    copy->SetTextOf(10, "changed");
    EXPECT_EQ(menu->SubMenu(2)->Count(), 2);
    EXPECT_EQ(menu->At(0).text, "&Open...\tCtrl+O");
    EXPECT_EQ(copy->SubMenu(2)->Count(), 1);
}

TEST(MenuTest, TextsWithoutTheirMarks) {
    // The key text after the tab goes as well as the mark.
    EXPECT_EQ(ui::MenuTextWithoutMarks("&Open...\tCtrl+O"), "Open...");
    EXPECT_EQ(ui::MenuTextWithoutMarks("Fish && &Chips"), "Fish & Chips");
    EXPECT_EQ(ui::MenuTextWithoutMarks("&Undefined (?)"), "Undefined (?)");
}

class MenuPeerCount : public ui::MenuPeer {
  public:
    void MenuChanged(ui::Menu&) override { ++changes; }
    int changes = 0;
};

TEST(MenuTest, APeerHearsOfEveryChange) {
    std::unique_ptr<ui::Menu> menu = SampleMenu();
    MenuPeerCount peer;
    // The peer is set after the sample is built, so those appends are not counted; the append,
    // rewrite and deletion below make 3.
    menu->SetPeer(&peer);
    menu->AppendItem(13, "&Close");
    menu->SetTextOf(13, "&Close All");
    menu->DeleteAt(menu->IndexOf(13));
    EXPECT_EQ(peer.changes, 3);
    menu->SetTextOf(10, menu->At(0).text);  // the same text again is no change
    EXPECT_EQ(peer.changes, 3);
}

TEST(MenuTest, TheShapeMenuOfTheDCodeTable) {
    std::unique_ptr<ui::Menu> bar = ui::LoadMenu(282);
    ASSERT_NE(bar, nullptr);
    const ui::Menu* shapes = bar->SubMenu(1);
    ASSERT_NE(shapes, nullptr);
    // The loop below reads positions 0 to 15 of the menu and of both arrays, so a different count
    // must stop the test here.
    ASSERT_EQ(shapes->Count(), 16);
    const char* const texts[] = {
        "Round (&C)",         "&Square",  "&Rectangle", "Rounded Rectangle (&Q)", "&Obround",
        "Drawn Obround (&X)", "T&hermal", "&Target",    "Drawn Target (&Y)",      "&Diamond",
        "Octagon (&E)",       "&NC Tool", "Custo&m",    "Polygon Outline (&F)",   "&Undefined (?)",
        "&Blank/Unblank"};
    // Ids pair with texts by position and do not follow the menu's order: the fourth entry has
    // 32961, the fifth 32956.
    const int ids[] = {32953, 32954, 32955, 32961, 32956, 32957, 32958, 32959,
                       32965, 32960, 32962, 32963, 32964, 32968, 32966, 32967};
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(shapes->At(i).text, texts[i]) << i;
        EXPECT_EQ(shapes->At(i).id, ids[i]) << i;
    }
    EXPECT_EQ(ui::LoadMenu(99999), nullptr);
}

}  // namespace
