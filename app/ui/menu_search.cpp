#include "app/ui/menu_search.h"

#include <string>

#include "app/commands/command_ids.h"
#include "app/ui/main_frame.h"
#include "platform/ui/frame_window.h"
#include "platform/ui/menu.h"

namespace app {

namespace {

// The Shape popup's place in the D Code Table's menu bar.
constexpr int kShapePopupIndex = 1;

}  // namespace

int FindMenuItem(const ui::Menu& menu, const char* name) {
    // Names may carry the '&' of the item text or not; both compare without it.
    return menu.FindItemByText(ui::MenuTextWithoutMarks(name), /*fromEnd=*/true);
}

ui::Menu* FindSubMenu(ui::Menu* menu, std::initializer_list<const char*> names) {
    if (menu == nullptr && gMainFrame != nullptr) menu = gMainFrame->MenuBar();
    if (menu == nullptr) return nullptr;
    for (const char* name : names) {
        const int index = FindMenuItem(*menu, name);
        if (ui::Menu* sub = index >= 0 ? menu->SubMenu(index) : nullptr) menu = sub;
    }
    return menu;
}

ui::Menu* LoadDCodeShapeMenu(std::unique_ptr<ui::Menu>& menu, bool withDimensions) {
    menu = ui::LoadMenu(kDCodeMenuId);
    ui::Menu* shape = menu != nullptr ? menu->SubMenu(kShapePopupIndex) : nullptr;
    if (shape == nullptr) return nullptr;
    if (withDimensions) {
        shape->AppendSeparator();
        shape->AppendItem(kShapeDimensionsCommand, "D&imensions...");
    }
    return shape;
}

}  // namespace app
