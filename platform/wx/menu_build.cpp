#include "platform/wx/menu_build.h"

#include <wx/app.h>

#include "platform/wx/wx_text.h"

namespace wxui {

namespace {

void AppendItems(wxMenu* target, const ui::Menu& menu) {
    for (int i = 0; i < menu.Count(); ++i) {
        const ui::MenuItem& item = menu.At(i);
        if (item.separator) {
            target->AppendSeparator();
            continue;
        }
        if (item.submenu) {
            wxMenuItem* popup = target->AppendSubMenu(BuildWxMenu(*item.submenu), ToWx(item.text));
            popup->Enable(!item.gray);
            continue;
        }
        // A radio mark shows only on the checked item; the others are plain items.
        const wxItemKind kind =
            item.checked ? (item.radio ? wxITEM_RADIO : wxITEM_CHECK) : wxITEM_NORMAL;
        wxMenuItem* added =
            target->Append(item.id != 0 ? item.id : wxID_ANY, ToWx(item.text), wxString(), kind);
        if (item.checked) added->Check(true);
        if (item.gray) added->Enable(false);
    }
}

}  // namespace

wxMenu* BuildWxMenu(const ui::Menu& menu) {
    auto* built = new wxMenu;
    AppendItems(built, menu);
    return built;
}

wxMenuBar* BuildWxMenuBar(const ui::Menu& bar) {
    auto* built = new wxMenuBar;
    for (int i = 0; i < bar.Count(); ++i) {
        const ui::MenuItem& item = bar.At(i);
        if (!item.submenu) continue;
        built->Append(BuildWxMenu(*item.submenu), ToWx(item.text));
        if (item.gray) built->EnableTop(built->GetMenuCount() - 1, false);
    }
    return built;
}

MenuBarPeer::MenuBarPeer(ui::Menu& model, wxFrame* frame) : model_(model), frame_(frame) {
    frame_->SetMenuBar(BuildWxMenuBar(model_));
    AttachTo(model_, this);
}

MenuBarPeer::~MenuBarPeer() {
    *alive_ = false;
    AttachTo(model_, nullptr);
}

void MenuBarPeer::AttachTo(ui::Menu& menu, ui::MenuPeer* peer) {
    menu.SetPeer(peer);
    for (int i = 0; i < menu.Count(); ++i) {
        if (ui::Menu* sub = menu.SubMenu(i)) AttachTo(*sub, peer);
    }
}

void MenuBarPeer::MenuChanged(ui::Menu&) {
    if (pending_) return;
    pending_ = true;
    const std::shared_ptr<bool> alive = alive_;
    wxTheApp->CallAfter([this, alive] {
        if (*alive) Rebuild();
    });
}

void MenuBarPeer::Rebuild() {
    pending_ = false;
    wxMenuBar* old = frame_->GetMenuBar();
    frame_->SetMenuBar(BuildWxMenuBar(model_));
    delete old;
    // Popups added since are watched too.
    AttachTo(model_, this);
}

}  // namespace wxui
