// wx menus from the model's menus: item ids are the command ids, texts keep
// their '&' mnemonics and '\t' key texts, gray and checked items and the
// radio mark show as in the model.
#pragma once

#include <wx/frame.h>
#include <wx/menu.h>

#include "platform/ui/menu.h"

namespace wxui {

wxMenu* BuildWxMenu(const ui::Menu& menu);
// The popups of the bar's items become the bar's menus.
wxMenuBar* BuildWxMenuBar(const ui::Menu& bar);

// Keeps a frame's menu bar in step with the model's bar: a change of the
// model rebuilds it once the toolkit is idle (never under an open menu's handler).
class MenuBarPeer : public ui::MenuPeer {
  public:
    MenuBarPeer(ui::Menu& model, wxFrame* frame);
    ~MenuBarPeer() override;
    void MenuChanged(ui::Menu& menu) override;

  private:
    void Rebuild();
    void AttachTo(ui::Menu& menu, ui::MenuPeer* peer);

    ui::Menu& model_;
    wxFrame* frame_;
    bool pending_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace wxui
