// Menus found by the start of their item texts, and the aperture Shape menu.
#pragma once

#include <initializer_list>
#include <memory>

namespace ui {
class Menu;
}

namespace app {

// Index of the last item whose text begins with name, ignoring case and the
// '&' marks; -1 when none.
int FindMenuItem(const ui::Menu& menu, const char* name);

// Follows the names from menu (null: the main frame's menu bar) through the
// submenus of the items FindMenuItem finds; a name with no such submenu
// leaves the search where it is. Null only when there is no menu to start from.
ui::Menu* FindSubMenu(ui::Menu* menu, std::initializer_list<const char*> names);

// The resource id of the D Code Table's menu bar, whose second popup is the Shape menu.
inline constexpr int kDCodeMenuId = 282;

// Loads the D Code Table's menu into menu and returns its Shape submenu
// (owned by menu), with a separator and "D&imensions..." appended when
// withDimensions is set; null when the resource cannot be loaded.
ui::Menu* LoadDCodeShapeMenu(std::unique_ptr<ui::Menu>& menu, bool withDimensions);

}  // namespace app
