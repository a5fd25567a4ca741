// Report-mode list views (grids are in grid_peer.cpp).
#include <wx/listctrl.h>

#include "platform/wx/control_peers.h"
#include "platform/wx/wx_services.h"
#include "platform/wx/wx_text.h"

namespace wxui {

namespace {

// Keeps a report list and its model in step. Model changes arrive through Apply and are copied
// into the widget; the handlers bound in the constructor write clicks, selections and keys back
// through WriteToModel. Filling or selecting rows from code raises the same toolkit events as the
// user does, so applying_ marks those stretches and the handlers ignore what arrives meanwhile.
class ListViewPeer : public WxPeer {
  public:
    ListViewPeer(ui::ListView& model, wxListCtrl* list)
        : WxPeer(model, list), model_(model), list_(list) {
        Load();
        BindEvent<wxListEvent>(list, wxEVT_LIST_COL_CLICK, [this](wxListEvent& event) {
            if (applying_) return;
            const int column = event.GetColumn();
            WriteToModel([&] { model_.NoteUserColumnClick(column); });
        });
        // Several rows may be selected: the model takes the widget's selection.
        const auto selection = [this](wxListEvent& event) {
            if (applying_ || Writing()) return;
            const int focus = static_cast<int>(event.GetIndex());
            WriteToModel([&] {
                // One click can change several rows, so every row is compared, not just the
                // event's. If the widget shows 2 and 5 selected and the model has only 2, only row
                // 5 is written.
                for (int r = 0; r < model_.RowCount(); ++r) {
                    const bool shown = list_->GetItemState(r, wxLIST_STATE_SELECTED) != 0;
                    if (shown != model_.IsRowSelected(r)) model_.SetRowSelected(r, shown);
                }
                // A deselection leaves its row unselected in the model, so it goes unreported
                // here.
                if (model_.IsRowSelected(focus)) model_.NoteUserAddSelect(focus);
            });
        };
        BindEvent<wxListEvent>(list, wxEVT_LIST_ITEM_SELECTED, selection);
        BindEvent<wxListEvent>(list, wxEVT_LIST_ITEM_DESELECTED, selection);
        BindEvent<wxListEvent>(list, wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent& event) {
            if (applying_ || Writing()) return;
            const int row = static_cast<int>(event.GetIndex());
            WriteToModel([&] { model_.NoteUserDoubleClick(row); });
        });
        BindEvent<wxKeyEvent>(list, wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
            const ui::Key key = KeyOfWxCode(event.GetKeyCode());
            bool used = false;
            // Alt with a letter belongs to the menus, not to the list's keys.
            if (key != ui::Key::None && !event.AltDown()) {
                WriteToModel([&] {
                    used = model_.NoteUserKey(key, event.ControlDown(), event.ShiftDown());
                });
            }
            // A key the model did not use goes on to the list's own handling. The flag is a local,
            // so it can still be read if the key closed the window and destroyed this peer.
            if (!used) event.Skip();
        });
    }

  protected:
    void Apply(ui::Change what) override {
        if (what == ui::Change::Items) Load();
        if (what == ui::Change::Selection) ShowSelection();
        if (what == ui::Change::Content) ShowLook();
    }

  private:
    void Load() {
        applying_ = true;
        list_->Freeze();
        // ClearAll drops the columns along with the rows, so it runs only when the number of
        // columns differs; otherwise the existing columns stay and just the rows are refilled.
        if (list_->GetColumnCount() != model_.ColumnCount()) {
            list_->ClearAll();
            for (int c = 0; c < model_.ColumnCount(); ++c) {
                const ui::ListView::Column& column = model_.ColumnAt(c);
                list_->InsertColumn(c, ToWx(column.heading), wxLIST_FORMAT_LEFT,
                                    column.width > 0 ? column.width : wxLIST_AUTOSIZE_USEHEADER);
            }
        }
        list_->DeleteAllItems();
        for (int r = 0; r < model_.RowCount(); ++r) {
            // Inserting creates the row with its first column's text; SetItem can fill the other
            // columns only once the row exists.
            list_->InsertItem(r, ToWx(model_.GetItemText(r, 0)));
            for (int c = 1; c < model_.ColumnCount(); ++c) {
                list_->SetItem(r, c, ToWx(model_.GetItemText(r, c)));
            }
        }
        list_->Thaw();
        applying_ = false;
        // Both need the rows in place. ShowSelection sets and clears applying_ itself, and the
        // flag is not a counter, so calling it inside the guarded stretch above would end that
        // stretch early.
        ShowLook();
        ShowSelection();
    }

    // The widths the program gave the columns and the rows' own text colours.
    void ShowLook() {
        // Until Load has rebuilt the columns, the model's column indexes need not match the
        // widget's.
        if (list_->GetColumnCount() != model_.ColumnCount()) return;
        for (int c = 0; c < model_.ColumnCount(); ++c) {
            const int width = model_.ColumnAt(c).width;
            // A width of 0 or less leaves the column as the toolkit sized it.
            if (width > 0 && list_->GetColumnWidth(c) != width) list_->SetColumnWidth(c, width);
        }
        // Stops at the shorter of the two, as the model's row count may differ from the widget's
        // before a reload.
        for (int r = 0; r < model_.RowCount() && r < list_->GetItemCount(); ++r) {
            const std::optional<platform::Colour> colour = model_.RowTextColour(r);
            // A row without a colour of its own is set back to the list's, which clears any colour
            // it had earlier.
            list_->SetItemTextColour(
                r, colour ? wxColour(platform::RedOf(*colour), platform::GreenOf(*colour),
                                     platform::BlueOf(*colour))
                          : list_->GetTextColour());
        }
    }

    void ShowSelection() {
        applying_ = true;
        const int row = model_.GetSelectedRow();
        for (int r = 0; r < list_->GetItemCount(); ++r) {
            const bool shown = list_->GetItemState(r, wxLIST_STATE_SELECTED) != 0;
            // Only rows that differ are touched, so a selection the widget already shows causes no
            // further events.
            if (shown != model_.IsRowSelected(r))
                list_->SetItemState(r, model_.IsRowSelected(r) ? wxLIST_STATE_SELECTED : 0,
                                    wxLIST_STATE_SELECTED);
        }
        // The selected row also takes the focus mark and is scrolled into view; a negative or
        // outdated index is passed over.
        if (row >= 0 && row < list_->GetItemCount()) {
            list_->SetItemState(row, wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
            list_->EnsureVisible(row);
        }
        applying_ = false;
    }

    ui::ListView& model_;
    wxListCtrl* list_;
    bool applying_ = false;
};

}  // namespace

wxWindow* CreateListViewWidget(ui::ListView&, wxWindow* parent) {
    return new wxListCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                          wxLC_REPORT | wxBORDER_THEME);
}

// Gives null when the widget is not a wxListCtrl.
std::unique_ptr<WxPeer> CreateListViewPeer(ui::ListView& model, wxWindow* widget) {
    auto* list = dynamic_cast<wxListCtrl*>(widget);
    return list ? std::make_unique<ListViewPeer>(model, list) : nullptr;
}

}  // namespace wxui
