/*
 * Builds popup menus as fresh copies and runs the command picked from them. BuildViewContextMenu
 * assembles the view's menu from fixed items, the aperture shapes and submenus found by name,
 * depending on the current tool, the coordinate display and the selection. TrackPopupMenuAt then
 * clones the menu, gives a clone meant for the main frame its command states, and hands the chosen
 * id to the target window. The copying passes on ids and texts only, so the states have to be
 * filled in at tracking time.
 */
#include "app/ui/view_context_menu.h"

#include <string>

#include "app/commands/command_ids.h"
#include "app/commands/selection_rule.h"
#include "app/tools/tool_state.h"
#include "app/ui/main_frame.h"
#include "app/ui/menu_search.h"
#include "engine/apertures/aperture_table.h"
#include "engine/core/messages.h"
#include "engine/job/element_database.h"
#include "platform/ui/command_ui.h"
#include "platform/ui/menu.h"

namespace app {

namespace {

constexpr int kDragCursorCommand = 32933;
constexpr int kXYDisplayCommand = 32911;
constexpr int kPolarDisplayCommand = 32912;
constexpr int kZoomUpCommand = 32808;
constexpr int kZoomDownCommand = 32809;
constexpr int kCancelCommand = 33011;
constexpr int kSelectionPropertiesCommand = 33102;
constexpr int kUndoCommand = 57643;
constexpr int kCloseMenuCommand = 2;

// Submenus are cloned, so the two menus share no popup and either can be destroyed first.
void CopyItems(ui::Menu& into, const ui::Menu& from) {
    for (int i = 0; i < from.Count(); ++i) {
        const ui::MenuItem& item = from.At(i);
        if (item.separator) {
            into.AppendSeparator();
        } else if (item.submenu) {
            into.AppendPopup(item.text, item.submenu->Clone());
        } else {
            into.AppendItem(item.id, item.text);
        }
    }
}

}  // namespace

ui::Point GetMessageCursorPos() {
    return ui::HasBackend() ? ui::GetBackend().PointerScreenPosition() : ui::Point{};
}

std::unique_ptr<ui::Menu> MenuWithCommandStates(const ui::Menu& menu, const ui::Window* owner) {
    std::unique_ptr<ui::Menu> shown = menu.Clone();
    // The clone is updated rather than the caller's menu, which is const and may be tracked again.
    if (owner == nullptr || owner == gMainFrame) ui::UpdateMenuCommands(*shown);
    return shown;
}

int TrackPopupMenuAt(const ui::Menu& menu, const ui::Point* at, ui::Window* owner) {
    if (!ui::HasBackend()) return 0;
    const ui::Point where = at != nullptr ? *at : GetMessageCursorPos();
    ui::Window* target = owner != nullptr ? owner : gMainFrame;
    const std::unique_ptr<ui::Menu> shown = MenuWithCommandStates(menu, target);
    const int chosen = ui::GetBackend().TrackPopupMenu(*shown, where, target);
    if (chosen == 0) return 0;
    // With neither an owner nor a main frame, target is null and the id is only returned, not run.
    if (target == gMainFrame && gMainFrame != nullptr) {
        gMainFrame->HandleCommand(chosen);
    } else if (target != nullptr) {
        target->HandleCommand(chosen);
    }
    return chosen;
}

std::unique_ptr<ui::Menu> LoadShapePopupMenu() {
    std::unique_ptr<ui::Menu> owner;
    ui::Menu* shapes = LoadDCodeShapeMenu(owner, true);
    if (shapes == nullptr) return nullptr;
    // DetachPopup wants a position while the loader gives a pointer into owner, so the position is
    // searched for. Detaching lets the popup outlive owner, which is destroyed on return.
    const int index = [&] {
        for (int i = 0; i < owner->Count(); ++i) {
            if (owner->SubMenu(i) == shapes) return i;
        }
        return -1;
    }();
    return index < 0 ? nullptr : owner->DetachPopup(index);
}

void AppendMenuCopy(ui::Menu& destination, int position, const ui::Menu& source, int index,
                    const char* caption) {
    // Position and caption play no part here, and no popup is made.
    if (index < 0) {
        CopyItems(destination, source);
        return;
    }
    auto popup = std::make_unique<ui::Menu>();
    std::string text;
    // With a caption only the sign of index counts: index 0 and index 5 both copy the whole
    // source.
    if (caption != nullptr) {
        CopyItems(*popup, source);
        text = caption;
    } else {
        const ui::Menu* sub = source.SubMenu(index);
        if (sub == nullptr) return;
        CopyItems(*popup, *sub);
        text = source.At(index).text;
    }
    // Positions of 0 and below append; 2 is passed on to InsertPopup.
    if (position < 1) {
        destination.AppendPopup(text, std::move(popup));
    } else {
        destination.InsertPopup(position, text, std::move(popup));
    }
}

void AppendSubMenuCopy(ui::Menu& destination, const ui::Menu& source, int index,
                       const char* caption) {
    AppendMenuCopy(destination, -1, source, index, caption);
}

bool AppendMenuResource(ui::Menu& destination, int position, int menuId, bool flat) {
    const std::unique_ptr<ui::Menu> menu = ui::LoadMenu(menuId);
    if (menu == nullptr || menu->SubMenu(0) == nullptr) return false;
    // The flat form goes to the end and ignores position.
    if (flat) {
        destination.AppendSeparator();
        CopyItems(destination, *menu->SubMenu(0));
    } else {
        AppendMenuCopy(destination, position, *menu, 0, nullptr);
    }
    return true;
}

std::unique_ptr<ui::Menu> BuildViewContextMenu() {
    auto menu = std::make_unique<ui::Menu>();
    menu->AppendItem(kDragCursorCommand, "Drag &Crosshair\tSpace");
    // The item offers the display that is not in use.
    if (IsPolarDisplay()) {
        menu->AppendItem(kXYDisplayCommand, "(&X,Y)");
    } else {
        menu->AppendItem(kPolarDisplayCommand, "&Polar");
    }
    menu->AppendSeparator();
    menu->AppendItem(kZoomUpCommand, "Zoom &Up\tPgUp");
    menu->AppendItem(kZoomDownCommand, "Zoom &Down\tPgDn");
    menu->AppendSeparator();
    if (CurrentTool() != 0) menu->AppendItem(kCancelCommand, "Cancel\tEsc");
    // The popup's caption is the current D-code, so code 10 gives "D10".
    if (std::unique_ptr<ui::Menu> shapes = LoadShapePopupMenu())
        menu->AppendPopup(engine::FormatText("D%d", engine::CurrentDCode()), std::move(shapes));
    if (engine::gHighestLayerShown != 0) {
        if (HasShownSelection()) {
            menu->AppendItem(kSelectionPropertiesCommand, "Selection Properties");
            // A look-up that fails at either level leaves this entry out, and the rest of the menu
            // is still built.
            if (ui::Menu* edit = FindSubMenu(nullptr, {"Edit"})) {
                const int at = FindMenuItem(*edit, "Edit Selection");
                if (at >= 0 && edit->SubMenu(at) != nullptr)
                    AppendMenuCopy(*menu, -1, *edit, at, nullptr);
            }
        }
        if (ui::Menu* visibility = FindSubMenu(nullptr, {"View", "Visibility"})) {
            const int at = FindMenuItem(*visibility, "Element");
            // The index 0 only says that a popup is wanted; the caption makes the copy take all of
            // the Element submenu.
            if (at >= 0 && visibility->SubMenu(at) != nullptr)
                AppendMenuCopy(*menu, -1, *visibility->SubMenu(at), 0, "Visibility");
        }
    }
    menu->AppendItem(kUndoCommand, "&Undo\tCtrl+Z");
    menu->AppendItem(kCloseMenuCommand, "Close Menu");
    return menu;
}

void ShowViewContextMenu(const ui::Point& at) {
    const std::unique_ptr<ui::Menu> menu = BuildViewContextMenu();
    TrackPopupMenuAt(*menu, &at, nullptr);
}

}  // namespace app
