// wx menus from the model's menus: item ids are the command ids (or their
// stand-ins, WxIdOfCommand), texts keep
// their '&' mnemonics and '\t' key texts, gray and checked items and the
// radio mark show as in the model.
#pragma once

#include <wx/frame.h>
#include <wx/menu.h>

#include "platform/ui/menu.h"

namespace wxui {

// The toolkit takes item ids below 0x7fff only: a command id from there up
// stands for an id of the toolkit's own range, the same one every time.
int WxIdOfCommand(int commandId);
// The command of an item id (the id itself when it is not a stand-in).
int CommandOfWxId(int wxId);

wxMenu* BuildWxMenu(const ui::Menu& menu);
// The popups of the bar's items become the bar's menus.
wxMenuBar* BuildWxMenuBar(const ui::Menu& bar);

// Keeps a frame's menu bar in step with the model's bar: states and texts
// change in place; a change of structure rebuilds the bar once the toolkit
// is idle and no menu is open.
class MenuBarPeer {
  public:
    MenuBarPeer(ui::Menu& model, wxFrame* frame);
    ~MenuBarPeer();
    MenuBarPeer(const MenuBarPeer&) = delete;
    MenuBarPeer& operator=(const MenuBarPeer&) = delete;
    void MenuChanged(ui::Menu& menu);

    class Forwarder;

  private:
    void ScheduleRebuild();
    void Rebuild();
    void AttachTo(ui::Menu& menu, ui::MenuPeer* peer);

    ui::Menu& model_;
    wxFrame* frame_;
    Forwarder* forwarder_ = nullptr;
    bool pending_ = false;
    int open_ = 0;  // menus open now
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace wxui
