// Combo boxes (drop-down, drop-list, and the composed simple one) and list
// boxes (plain and owner-drawn).
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/utils.h>

#include <vector>

#include "platform/wx/control_peers.h"
#include "platform/wx/owner_list.h"
#include "platform/wx/simple_combo.h"
#include "platform/wx/wx_services.h"
#include "platform/wx/wx_text.h"

namespace wxui {

namespace {

// The order of the model is kept, so index i in the returned array is item i of the model. The
// peers rely on this when they pass selection indexes across unchanged.
wxArrayString ItemTexts(const ui::ItemList& items) {
    wxArrayString texts;
    for (int i = 0; i < items.Count(); ++i) texts.Add(ToWx(items.TextAt(i)));
    return texts;
}

// The widgets of one combo box: its items, its edit part (none for a drop
// list), and where their events come from.
struct ComboParts {
    // Filled from a widget that CreateComboPeer has just cast, so it is set for each kind of
    // combo. The same object may stand behind several of these pointers, as with wxComboBox. The
    // struct owns none of them.
    wxItemContainer* items = nullptr;
    wxTextEntry* entry = nullptr;
    // Read only when entry is set, so a drop list may leave it null.
    wxEvtHandler* textSource = nullptr;
    wxEvtHandler* listSource = nullptr;
    wxEventType choiceEvent = wxEVT_NULL;  // an item was chosen
    bool dropEvents = false;               // the list tells when it opens and closes
};

// Changes run both ways between a combo model and its widget. Apply brings model changes to the
// widget with applying_ set, and the event handlers take user input back through WriteToModel. The
// handlers for text and choice return at once while applying_ is set or Writing() is true, so a
// change does not echo back to the side it came from.
class ComboPeer : public WxPeer {
  public:
    ComboPeer(ui::ComboBox& model, wxWindow* widget, ComboParts parts)
        : WxPeer(model, widget), model_(model), parts_(parts) {
        LoadItems();
        if (parts.entry != nullptr) {
            // With item 0 current, a pick of item 2 first raises a text event: sel is 2, its text
            // equals the typed text and 2 differs from 0, so the handler returns and OnChoice
            // reports the pick. Typed text that matches no selected item goes to NoteUserText.
            BindEvent<wxCommandEvent>(parts.textSource, wxEVT_TEXT, [this](wxCommandEvent& event) {
                event.Skip();
                if (applying_ || Writing()) return;
                const std::string typed = FromWx(parts_.entry->GetValue());
                // Choosing an item writes its text first; the choice follows.
                const int sel = parts_.items->GetSelection();
                if (sel != wxNOT_FOUND && model_.TextAt(sel) == typed && sel != model_.GetCurSel())
                    return;
                WriteToModel([&] { model_.NoteUserText(typed); });
            });
        }
        // The event type is known only at run time, because each widget reports a choice with its
        // own event. The tag gives it the static event class that BindEvent needs.
        BindEvent<wxCommandEvent>(parts.listSource,
                                  wxEventTypeTag<wxCommandEvent>(parts.choiceEvent),
                                  [this](wxCommandEvent&) { OnChoice(); });
        if (parts.dropEvents) {
            BindEvent<wxCommandEvent>(parts.listSource, wxEVT_COMBOBOX_DROPDOWN,
                                      [this](wxCommandEvent&) { OnListShown(true); });
            BindEvent<wxCommandEvent>(parts.listSource, wxEVT_COMBOBOX_CLOSEUP,
                                      [this](wxCommandEvent&) { OnListShown(false); });
        }
    }
    ~ComboPeer() override {
        // As for the list: an owner-drawn combo that stays draws nothing of the model.
        if (auto* owner = dynamic_cast<OwnerCombo*>(Widget())) owner->Detach();
    }

  private:
    // The index is read from the item container and not from the event, so one handler serves the
    // list box, the combo and the choice alike. An event that leaves nothing selected is dropped.
    void OnChoice() {
        if (applying_ || Writing()) return;
        const int sel = parts_.items->GetSelection();
        if (sel == wxNOT_FOUND) return;
        WriteToModel([&] { model_.NoteUserSelect(sel); });
    }

    // Opening and closing change no state of the model here; they are only passed to its parent as
    // a notification. A model without a parent has nobody to tell.
    void OnListShown(bool shown) {
        if (model_.Parent() == nullptr) return;
        WriteToModel([&] {
            model_.Parent()->ChildNotify(model_,
                                         shown ? ui::Notify::DropDown : ui::Notify::CloseUp);
        });
    }

  protected:
    // Selection and text share one path because ShowSelection compares both with the widget and
    // writes only what differs.
    void Apply(ui::Change what) override {
        applying_ = true;
        switch (what) {
            case ui::Change::Items:
                LoadItems();
                break;
            case ui::Change::Selection:
            case ui::Change::Text:
                ShowSelection();
                break;
            default:
                break;
        }
        applying_ = false;
    }

  private:
    void LoadItems() {
        applying_ = true;
        // Set replaces all the items and with them the widget's selection, so ShowSelection must
        // follow to put the model's selection and text back.
        parts_.items->Set(ItemTexts(model_));
        ShowSelection();
        applying_ = false;
    }

    // The selection goes first because selecting an item can also write its text into the edit
    // part; the model's own text then has the last word. With no current item and the text "abc",
    // the selection is cleared and the entry still ends up showing "abc".
    void ShowSelection() {
        const int sel = model_.GetCurSel();
        if (parts_.items->GetSelection() != (sel < 0 ? wxNOT_FOUND : sel)) {
            parts_.items->SetSelection(sel < 0 ? wxNOT_FOUND : sel);
        }
        // The entry is left alone while Writing() is true, so text the user is just typing is not
        // replaced under the caret. ChangeValue is used because, unlike SetValue, it sends no
        // wxEVT_TEXT.
        if (parts_.entry != nullptr && !Writing() &&
            FromWx(parts_.entry->GetValue()) != model_.GetText()) {
            parts_.entry->ChangeValue(ToWx(model_.GetText()));
        }
    }

    ui::ComboBox& model_;
    ComboParts parts_;
    bool applying_ = false;
};

// One peer serves three widgets: a plain wxListBox, an OwnerList, and a HeadedList with an
// OwnerList inside. Exactly one of list_ and owner_ is set, and code that finds list_ null uses
// owner_ without a further test. CreateListPeer keeps this rule.
class ListPeer : public WxPeer {
  public:
    ListPeer(ui::ListBox& model, wxWindow* widget, wxListBox* list, OwnerList* owner)
        : WxPeer(model, widget), model_(model), list_(list), owner_(owner) {
        LoadItems();
        const auto selected = [this](wxCommandEvent& event) { OnSelect(event.GetSelection()); };
        const auto activated = [this](wxCommandEvent& event) {
            if (applying_ || Writing() || event.GetSelection() < 0) return;
            // GTK activates a row on Enter too, after selecting the row under
            // the cursor alone; Enter belongs to the dialog's default button
            // and must not change the selection.
            if (!wxGetMouseState().LeftIsDown()) return;
            const int index = event.GetSelection();
            // The x position is taken relative to the window that draws the rows. In a headed list
            // that is the inner list, not the outer widget that receives the event.
            wxWindow* rows = owner_ != nullptr ? static_cast<wxWindow*>(owner_) : Widget();
            const int x = rows->ScreenToClient(wxGetMousePosition()).x;
            WriteToModel([&] { model_.NoteUserDoubleClick(index, x); });
        };
        // Both events are bound on the outer widget. Command events travel up from child to
        // parent, so those of a headed list's inner list arrive here too.
        BindEvent<wxCommandEvent>(widget, wxEVT_LISTBOX, selected);
        BindEvent<wxCommandEvent>(widget, wxEVT_LISTBOX_DCLICK, activated);
        // A headed list: the inner list has the focus and the keys.
        wxWindow* keys = widget;
        // True only for a headed list, where the outer widget and the row list are different
        // windows. Focus and key events do not travel up to the parent as command events do, so
        // they must be bound on the inner list itself.
        if (owner != nullptr && owner != widget) {
            keys = owner;
            BindEvent<wxFocusEvent>(owner, wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
                event.Skip();
                // The model is told of the focus only when it does not have it yet, so focus that
                // the model itself gave to the list is not reported back.
                if (!model_.HasFocus()) WriteToModel([&] { model_.SetFocus(); });
            });
        }
        // The program's key handler sees the keys first; what it leaves goes on.
        BindEvent<wxKeyEvent>(keys, wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
            const ui::Key key = KeyOfWxCode(event.GetKeyCode());
            bool used = false;
            // Alt with a letter belongs to the menus, not to the list's keys.
            if (key != ui::Key::None && !event.AltDown()) {
                // The lambda sets used by reference, and the answer is read right after the call.
                // A key the model used is not skipped, which keeps the widget from moving its
                // selection a second time.
                WriteToModel([&] {
                    used = model_.NoteUserKey(key, event.ControlDown(), event.ShiftDown());
                });
            }
            if (!used) event.Skip();
        });
    }

    ~ListPeer() override {
        // The widget may outlive the model; it draws no row of it from now on.
        if (owner_ != nullptr && Widget() != nullptr) owner_->Detach();
    }

  protected:
    void Apply(ui::Change what) override {
        applying_ = true;
        switch (what) {
            case ui::Change::Items:
                LoadItems();
                break;
            case ui::Change::Selection:
            case ui::Change::Content:
                ShowSelection();
                break;
            default:
                break;
        }
        applying_ = false;
    }

  private:
    // The index must not be negative, as the cast to size_t would turn it into a huge row number.
    // The callers count from 0 to the model's Count().
    bool IsShownSelected(int index) const {
        return list_ != nullptr ? list_->IsSelected(index)
                                : owner_->IsSelected(static_cast<size_t>(index));
    }
    void ShowSelected(int index, bool selected) {
        if (list_ != nullptr) {
            list_->SetSelection(index, selected);
        } else {
            owner_->Select(static_cast<size_t>(index), selected);
        }
    }

    void LoadItems() {
        applying_ = true;
        // An OwnerList holds no texts of its own; Reload gives it the new row count and it asks
        // the model for each row as it draws.
        if (list_ != nullptr) {
            list_->Set(ItemTexts(model_));
        } else {
            owner_->Reload();
        }
        ShowSelection();
        applying_ = false;
    }

    void ShowSelection() {
        const bool extended = model_.GetListKind() == ui::ListKind::Extended;
        if (!extended) {
            const int sel = model_.GetCurSel();
            if (list_ != nullptr) {
                if (sel < 0) {
                    list_->SetSelection(wxNOT_FOUND);
                } else if (!list_->IsSelected(sel)) {
                    list_->SetSelection(sel);
                }
            } else {
                owner_->SetSelection(sel);
            }
        } else {
            // Only rows that differ are touched. If the model has rows 1 and 3 selected and the
            // widget 1 and 2, row 2 is cleared, row 3 is set and row 1 stays as it is.
            for (int i = 0; i < model_.Count(); ++i) {
                if (IsShownSelected(i) != model_.GetSel(i)) ShowSelected(i, model_.GetSel(i));
            }
        }
        // A top index of 0 leaves the scroll position alone, and one past the last item is
        // ignored. Owner lists are not scrolled here.
        if (list_ != nullptr && model_.GetTopIndex() > 0 && model_.GetTopIndex() < model_.Count()) {
            list_->SetFirstItem(model_.GetTopIndex());
        }
    }

    void OnSelect(int index) {
        if (applying_ || Writing()) return;
        if (model_.GetListKind() != ui::ListKind::Extended) {
            if (index >= 0) WriteToModel([&] { model_.NoteUserSelect(index); });
            return;
        }
        // Several items may be selected (shift and control clicks): the model
        // takes the widget's whole selection, then hears of the change.
        WriteToModel([&] {
            for (int i = 0; i < model_.Count(); ++i) {
                if (model_.GetSel(i) != IsShownSelected(i)) model_.SetSel(i, IsShownSelected(i));
            }
            if (index >= 0) model_.SetCaretIndex(index);
            if (model_.Parent() != nullptr)
                model_.Parent()->ChildNotify(model_, ui::Notify::SelChange);
        });
    }

    ui::ListBox& model_;
    wxListBox* list_;
    OwnerList* owner_;
    bool applying_ = false;
};

}  // namespace

// The widget made here decides which branch CreateComboPeer takes later. The simple kind is a
// SimpleCombo even when the model is owner-drawn.
wxWindow* CreateComboWidget(ui::ComboBox& model, wxWindow* parent) {
    if (model.IsOwnerDrawn() && model.GetComboKind() != ui::ComboKind::Simple) {
        return new OwnerCombo(parent, model);
    }
    switch (model.GetComboKind()) {
        case ui::ComboKind::Simple:
            return new SimpleCombo(parent);
        case ui::ComboKind::DropList:
            return new wxChoice(parent, wxID_ANY);
        case ui::ComboKind::DropDown:
            break;
    }
    return new wxComboBox(parent, wxID_ANY, ToWx(model.GetText()), wxDefaultPosition, wxDefaultSize,
                          0, nullptr, wxCB_DROPDOWN);
}

// The peer is chosen by the widget's real class. wxComboBox is tested before wxChoice because it
// derives from wxChoice on some platforms, and would otherwise be taken for a drop list without an
// entry. A widget of another class gives null.
std::unique_ptr<WxPeer> CreateComboPeer(ui::ComboBox& model, wxWindow* widget) {
    if (auto* simple = dynamic_cast<SimpleCombo*>(widget)) {
        return std::make_unique<ComboPeer>(
            model, widget,
            ComboParts{simple->List(), simple->Edit(), simple->Edit(), simple->List(),
                       wxEVT_LISTBOX, false});
    }
    if (auto* owner = dynamic_cast<OwnerCombo*>(widget)) {
        // A read-only owner-drawn combo is still a text entry by type, so the model's kind decides
        // whether its text is followed.
        wxTextEntry* entry = model.GetComboKind() == ui::ComboKind::DropList ? nullptr : owner;
        return std::make_unique<ComboPeer>(
            model, widget, ComboParts{owner, entry, owner, owner, wxEVT_COMBOBOX, true});
    }
    if (auto* combo = dynamic_cast<wxComboBox*>(widget)) {
        return std::make_unique<ComboPeer>(
            model, widget, ComboParts{combo, combo, combo, combo, wxEVT_COMBOBOX, true});
    }
    if (auto* choice = dynamic_cast<wxChoice*>(widget)) {
        return std::make_unique<ComboPeer>(
            model, widget, ComboParts{choice, nullptr, nullptr, choice, wxEVT_CHOICE, false});
    }
    return nullptr;
}

// Tab columns without owner drawing get the list with a heading. An owner-drawn list gets the bare
// OwnerList, with or without tab columns.
wxWindow* CreateListWidget(ui::ListBox& model, wxWindow* parent) {
    if (model.HasTabColumns() && !model.IsOwnerDrawn()) return new HeadedList(parent, model);
    if (model.IsOwnerDrawn() || model.HasTabColumns()) return new OwnerList(parent, model);
    const long style =
        (model.GetListKind() == ui::ListKind::Extended ? wxLB_EXTENDED : wxLB_SINGLE) |
        wxLB_NEEDED_SB;
    return new wxListBox(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, style);
}

// For a headed list the outer widget and the inner list are both passed on; their being different
// is how ListPeer knows to bind keys and focus on the inner one.
std::unique_ptr<WxPeer> CreateListPeer(ui::ListBox& model, wxWindow* widget) {
    if (auto* headed = dynamic_cast<HeadedList*>(widget)) {
        return std::make_unique<ListPeer>(model, widget, nullptr, headed->List());
    }
    if (auto* owner = dynamic_cast<OwnerList*>(widget)) {
        return std::make_unique<ListPeer>(model, widget, nullptr, owner);
    }
    if (auto* list = dynamic_cast<wxListBox*>(widget)) {
        return std::make_unique<ListPeer>(model, widget, list, nullptr);
    }
    return nullptr;
}

}  // namespace wxui
