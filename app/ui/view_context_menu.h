// The view's context menu and the menu helpers it shares with the shell:
// popups tracked at a screen point, the aperture Shape popup, and copies of
// menus and submenus into a new popup.
#pragma once

#include <memory>

#include "platform/ui/backend.h"

namespace ui {
class Menu;
class Window;
}  // namespace ui

namespace app {

// The screen position of the mouse pointer.
ui::Point GetMessageCursorPos();
// A copy of the menu whose items show the states the command table gives
// them, as the menu bar's items do when it opens, for a popup of the main
// frame (owner null or the frame); other owners' popups keep their states.
std::unique_ptr<ui::Menu> MenuWithCommandStates(const ui::Menu& menu, const ui::Window* owner);
// Tracks the menu, with MenuWithCommandStates, at the screen point (null: the pointer's position)
// for the owner (null: the main frame); the chosen command goes to the owner (the main route for
// the frame). Returns the id chosen, 0 for none.
int TrackPopupMenuAt(const ui::Menu& menu, const ui::Point* at, ui::Window* owner);
// The Shape submenu of menu 282 with "D&imensions..." appended, owned by the
// caller; null when the resource is missing.
std::unique_ptr<ui::Menu> LoadShapePopupMenu();

// Copies into a new popup of destination: index < 0, every item of source
// straight into destination; index >= 0 with a caption, every item of source
// under that caption; without a caption, the submenu at index under its own
// text. The popup is appended when position < 1, else inserted there.
void AppendMenuCopy(ui::Menu& destination, int position, const ui::Menu& source, int index,
                    const char* caption);
void AppendSubMenuCopy(ui::Menu& destination, const ui::Menu& source, int index,
                       const char* caption);
// The menu resource's first submenu appended flat (after a separator) or as a
// popup; false when the resource cannot be loaded.
bool AppendMenuResource(ui::Menu& destination, int position, int menuId, bool flat);

// The context menu of the view as the program's state makes it (the items'
// states are given as it is tracked).
std::unique_ptr<ui::Menu> BuildViewContextMenu();
// The context menu tracked at the screen point; the command chosen runs.
void ShowViewContextMenu(const ui::Point& at);

}  // namespace app
