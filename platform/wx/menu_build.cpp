#include "platform/wx/menu_build.h"

#include <wx/app.h>
#include <wx/windowid.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/resources.h"
#include "platform/wx/wx_text.h"

namespace wxui {

namespace {

constexpr int kHighestWxItemId = 0x7ffe;

struct IdMap {
    std::map<int, int> wxOfCommand;
    std::map<int, int> commandOfWx;
};

IdMap& Ids() {
    static IdMap ids;
    return ids;
}

}  // namespace

int WxIdOfCommand(int commandId) {
    if (commandId >= 0 && commandId <= kHighestWxItemId) return commandId;
    IdMap& ids = Ids();
    auto it = ids.wxOfCommand.find(commandId);
    if (it != ids.wxOfCommand.end()) return it->second;
    const int wxId = wxIdManager::ReserveId(1);
    ids.wxOfCommand[commandId] = wxId;
    ids.commandOfWx[wxId] = commandId;
    return wxId;
}

int CommandOfWxId(int wxId) {
    const IdMap& ids = Ids();
    auto it = ids.commandOfWx.find(wxId);
    return it != ids.commandOfWx.end() ? it->second : wxId;
}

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
        wxMenuItem* added = target->Append(item.id != 0 ? WxIdOfCommand(item.id) : wxID_ANY,
                                           ToWx(item.text), ToWx(ui::CommandPrompt(item.id)), kind);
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
        if (item.submenu) {
            built->Append(BuildWxMenu(*item.submenu), ToWx(item.text));
            if (item.gray) built->EnableTop(built->GetMenuCount() - 1, false);
            continue;
        }
        if (item.separator || item.id == 0) continue;
        // A command of the bar itself: the toolkit's bars hold only menus, so
        // it gets a menu of its own (its title without the "...") that holds it.
        std::string title = item.text;
        if (title.size() > 3 && title.compare(title.size() - 3, 3, "...") == 0)
            title.resize(title.size() - 3);
        auto* single = new wxMenu;
        wxMenuItem* added = single->Append(WxIdOfCommand(item.id), ToWx(item.text),
                                           ToWx(ui::CommandPrompt(item.id)));
        if (item.gray) added->Enable(false);
        built->Append(single, ToWx(title));
    }
    return built;
}

namespace {

// The states and texts of the model's items put on the built items; false
// when the structure differs (an item is missing, or its check mark needs
// another kind of item).
bool ShowStates(const ui::Menu& menu, wxMenuBar* bar) {
    for (int i = 0; i < menu.Count(); ++i) {
        const ui::MenuItem& item = menu.At(i);
        if (item.submenu) {
            if (!ShowStates(*item.submenu, bar)) return false;
            continue;
        }
        if (item.separator || item.id == 0) continue;
        wxMenuItem* built = bar->FindItem(WxIdOfCommand(item.id));
        if (built == nullptr) return false;
        const bool checkable = built->IsCheckable();
        if (item.checked != checkable || (checkable && item.radio != built->IsRadio()))
            return false;
        if (built->IsEnabled() == item.gray) built->Enable(!item.gray);
        if (checkable && !built->IsChecked()) built->Check(true);
        const wxString text = ToWx(item.text);
        if (built->GetItemLabel() != text) built->SetItemLabel(text);
    }
    return true;
}

}  // namespace

// What the model's menus call: it forwards to the bar's peer while that
// lives. The model's menu may outlive the peer or go before it (a frame's
// members go before its peer), so the peer never reaches back into the
// model when it goes: it only turns its forwarder off.
class MenuBarPeer::Forwarder : public ui::MenuPeer {
  public:
    explicit Forwarder(MenuBarPeer* target) : target_(target) {}
    void MenuChanged(ui::Menu& menu) override {
        if (target_ != nullptr) target_->MenuChanged(menu);
    }
    void Forget() { target_ = nullptr; }

  private:
    MenuBarPeer* target_;
};

namespace {

// The forwarders live as long as the program: a menu may still name one.
std::vector<std::unique_ptr<MenuBarPeer::Forwarder>>& Forwarders() {
    static std::vector<std::unique_ptr<MenuBarPeer::Forwarder>> forwarders;
    return forwarders;
}

}  // namespace

MenuBarPeer::MenuBarPeer(ui::Menu& model, wxFrame* frame) : model_(model), frame_(frame) {
    Forwarders().push_back(std::make_unique<Forwarder>(this));
    forwarder_ = Forwarders().back().get();
    frame_->SetMenuBar(BuildWxMenuBar(model_));
    AttachTo(model_, forwarder_);
    const std::shared_ptr<bool> alive = alive_;
    frame_->Bind(wxEVT_MENU_OPEN, [this, alive](wxMenuEvent& event) {
        event.Skip();
        if (*alive) ++open_;
    });
    frame_->Bind(wxEVT_MENU_CLOSE, [this, alive](wxMenuEvent& event) {
        event.Skip();
        if (!*alive) return;
        if (open_ > 0) --open_;
        if (open_ == 0 && pending_) ScheduleRebuild();
    });
}

MenuBarPeer::~MenuBarPeer() {
    *alive_ = false;
    forwarder_->Forget();
}

void MenuBarPeer::AttachTo(ui::Menu& menu, ui::MenuPeer* peer) {
    menu.SetPeer(peer);
    for (int i = 0; i < menu.Count(); ++i) {
        if (ui::Menu* sub = menu.SubMenu(i)) AttachTo(*sub, peer);
    }
}

void MenuBarPeer::MenuChanged(ui::Menu&) {
    if (pending_) return;
    if (frame_->GetMenuBar() != nullptr && ShowStates(model_, frame_->GetMenuBar())) return;
    // A new structure: the bar is built again, never under an open menu.
    pending_ = true;
    if (open_ == 0) ScheduleRebuild();
}

void MenuBarPeer::ScheduleRebuild() {
    const std::shared_ptr<bool> alive = alive_;
    // A menu may have opened since (the items take their states, which may
    // change the structure, as it opens): its close schedules the rebuild.
    wxTheApp->CallAfter([this, alive] {
        if (*alive && open_ == 0) Rebuild();
    });
}

void MenuBarPeer::Rebuild() {
    pending_ = false;
    wxMenuBar* old = frame_->GetMenuBar();
    frame_->SetMenuBar(BuildWxMenuBar(model_));
    delete old;
    // Popups added since are watched too.
    AttachTo(model_, forwarder_);
}

}  // namespace wxui
