/*
 * Copies command state from a router into menus and toolbars and forwards commands to it, through
 * one unowned file-wide pointer that stands in whenever the caller passes no router of its own.
 */
#include "platform/ui/command_ui.h"

#include "platform/ui/menu.h"
#include "platform/ui/tool_bar.h"

namespace ui {

namespace {

const CommandRouter* gRouter = nullptr;

void UpdateItems(Menu& menu, const CommandRouter& router) {
    for (int i = 0; i < menu.Count(); ++i) {
        const MenuItem& item = menu.At(i);
        if (item.separator) continue;
        // An item that opens a submenu gets no state itself; only the items below it do.
        if (Menu* submenu = menu.SubMenu(i)) {
            UpdateItems(*submenu, router);
            continue;
        }
        const int id = item.id;
        const CommandUI state = router.Update(id);
        menu.EnableItem(id, state.enabled);
        // The radio mark wins: with radio set, checked is not read.
        if (state.radio) {
            menu.CheckRadioItem(id, id, id);
        } else {
            menu.CheckItem(id, state.checked);
        }
        if (state.text) menu.SetText(i, *state.text);
    }
}

}  // namespace

void InstallCommandRouter(const CommandRouter* router) { gRouter = router; }

const CommandRouter* InstalledCommandRouter() { return gRouter; }

CommandUI UpdateCommandUI(int commandId) {
    if (gRouter == nullptr) {
        // CommandUI starts out enabled, so the state without a router must clear that flag.
        CommandUI none;
        none.enabled = false;
        return none;
    }
    return gRouter->Update(commandId);
}

bool RunCommand(int commandId) { return gRouter != nullptr && gRouter->Run(commandId); }

void UpdateMenuCommands(Menu& menu, const CommandRouter* router) {
    if (router == nullptr) router = gRouter;
    if (router != nullptr) UpdateItems(menu, *router);
}

void UpdateToolBarCommands(ToolBar& toolBar, const CommandRouter* router) {
    if (router == nullptr) router = gRouter;
    if (router == nullptr) return;
    // Walks a copy of the button list, so changes made through SetButtonState cannot invalidate
    // the loop.
    for (const ToolButton& button : std::vector<ToolButton>(toolBar.Buttons())) {
        if (button.command == 0) continue;
        const CommandUI state = router->Update(button.command);
        toolBar.SetButtonState(button.command, state.enabled, state.checked || state.radio);
    }
}

}  // namespace ui
