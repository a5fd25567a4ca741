/*
 * Shows a model menu as a popup over the owner's top-level window and returns the chosen command,
 * or 0 when nothing was chosen.
 */
#include <wx/menu.h>
#include <wx/window.h>

#include <memory>

#include "platform/wx/menu_build.h"
#include "platform/wx/peer.h"
#include "platform/wx/wx_services.h"

namespace wxui {

int RunPopupMenu(const ui::Menu& menu, ui::Point at, ui::Window* owner) {
    wxWindow* window = OwnerWindow(owner);
    if (window == nullptr) return 0;
    std::unique_ptr<wxMenu> popup(BuildWxMenu(menu));
    // The point comes in screen pixels, but the popup call takes client coordinates.
    const wxPoint client = window->ScreenToClient(wxPoint(at.x, at.y));
    const int chosen = window->GetPopupMenuSelectionFromUser(*popup, client);
    if (chosen == wxID_NONE) return 0;
    const int command = CommandOfWxId(chosen);
    return command < 0 ? 0 : command;
}

}  // namespace wxui
