// Menus found by the start of their texts, and the aperture Shape menu.
#include "app/ui/menu_search.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/commands/command_ids.h"
#include "app/ui/main_frame.h"
#include "platform/ui/frame_window.h"
#include "platform/ui/menu.h"
#include "tests/app/dialog_fixture.h"

namespace {

using namespace app;

// Checks the menu lookups on a small menu bar built by hand, and the Shape popup by its command
// ids. MenuBar gives a fresh tree to each caller, and the indexes expected below are positions in
// it: File is 0 and View is 1 on the bar, and Open, Save, Save As and Recent Macros are 0 to 3 in
// File. Adding or moving an item here therefore shifts those expectations.
std::unique_ptr<ui::Menu> MenuBar() {
    auto bar = std::make_unique<ui::Menu>();
    auto file = std::make_unique<ui::Menu>();
    file->AppendItem(57601, "&Open...\tCtrl+O");
    file->AppendItem(57603, "&Save");
    file->AppendItem(57604, "Save &As...");
    auto recent = std::make_unique<ui::Menu>();
    recent->AppendItem(40001, "&1 top.gbr");
    file->AppendPopup("Recent &Macros", std::move(recent));
    bar->AppendPopup("&File", std::move(file));
    auto view = std::make_unique<ui::Menu>();
    view->AppendItem(59392, "&Toolbar");
    bar->AppendPopup("&View", std::move(view));
    return bar;
}

struct ItemCase {
    const char* name;
    int index;
};

TEST(MenuSearchTest, FindMenuItemGivesTheLastItemThatBeginsWithTheName) {
    const std::unique_ptr<ui::Menu> bar = MenuBar();
    ui::Menu& file = *bar->SubMenu(0);
    // "Save" begins both item 1 and item 2, and the later one wins. Case and ampersands don't
    // count on either side. The empty name begins every text, so it gives the last item, 3.
    const ItemCase cases[] = {
        {"Save", 2},   {"save &as", 2}, {"&Save", 2}, {"OPEN", 0},
        {"Recent", 3}, {"Print", -1},   {"", 3},
    };
    for (const ItemCase& c : cases) EXPECT_EQ(FindMenuItem(file, c.name), c.index) << c.name;
}

TEST(MenuSearchTest, FindSubMenuFollowsTheNamesAndStaysWhereANameIsMissing) {
    const std::unique_ptr<ui::Menu> bar = MenuBar();
    ui::Menu* file = bar->SubMenu(0);
    ui::Menu* recent = file->SubMenu(3);
    EXPECT_EQ(FindSubMenu(bar.get(), {"file"}), file);
    EXPECT_EQ(FindSubMenu(bar.get(), {"&File", "Recent"}), recent);
    // "Edit" is not on the bar, so the search stays there and still finds "file" with the next
    // name.
    EXPECT_EQ(FindSubMenu(bar.get(), {"Edit", "file", "recent m"}), recent);
    EXPECT_EQ(FindSubMenu(bar.get(), {"file", "Save"}),
              file);  // an item without a submenu
    EXPECT_EQ(FindSubMenu(bar.get(), {}), bar.get());

    gMainFrame = nullptr;
    EXPECT_EQ(FindSubMenu(nullptr, {"View"}), nullptr);
    ui::FrameWindow frame(1);
    frame.SetMenuBar(MenuBar());
    gMainFrame = &frame;
    EXPECT_EQ(FindSubMenu(nullptr, {"View"}), frame.MenuBar()->SubMenu(1));
    // The frame is a local, so the global pointer must be cleared before it goes out of scope.
    gMainFrame = nullptr;
}

class ShapeMenuTest : public testsupport::DialogTest {};

TEST_F(ShapeMenuTest, TheShapeMenuOfTheDCodeTableWithOrWithoutDimensions) {
    std::unique_ptr<ui::Menu> owner;
    ui::Menu* shape = LoadDCodeShapeMenu(owner, false);
    ASSERT_NE(shape, nullptr);
    ASSERT_EQ(shape->Count(), 16);
    EXPECT_EQ(shape->At(0).id, kShapeRoundCommand);
    EXPECT_EQ(shape->At(3).id, kShapeRoundedRectangleCommand);
    EXPECT_EQ(shape->At(15).id, kShapeBlankUnblankCommand);
    EXPECT_EQ(shape->IndexOf(kShapeDimensionsCommand), -1);

    shape = LoadDCodeShapeMenu(owner, true);
    ASSERT_NE(shape, nullptr);
    ASSERT_EQ(shape->Count(), 18);
    // Asking for dimensions adds two rows, a separator at 16 and the command at 17, hence 18
    // instead of 16.
    EXPECT_TRUE(shape->At(16).separator);
    EXPECT_EQ(shape->At(17).id, kShapeDimensionsCommand);
    EXPECT_EQ(shape->At(17).text, "D&imensions...");
}

}  // namespace
