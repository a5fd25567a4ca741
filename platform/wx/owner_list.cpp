#include "platform/wx/owner_list.h"

#include <wx/dc.h>
#include <wx/settings.h>

#include "platform/core/surface.h"
#include "platform/wx/surface_bitmap.h"
#include "platform/wx/wx_text.h"

namespace wxui {

namespace {

// The item as the program paints it, or its text when it paints none.
void DrawModelItem(const ui::ItemList& items, wxDC& dc, const wxRect& rect, int index,
                   bool selected, int textX) {
    platform::Surface surface(rect.width, items.ItemHeight());
    if (items.DrawItem(index, selected, surface)) {
        dc.DrawBitmap(BitmapFromSurface(surface), rect.x, rect.y);
        if (!items.TextOverPainting()) return;
        dc.SetTextForeground(*wxBLACK);
        dc.DrawText(ToWx(items.TextAt(index)), rect.x + textX, rect.y + 1);
        return;
    }
    dc.SetTextForeground(wxSystemSettings::GetColour(selected ? wxSYS_COLOUR_HIGHLIGHTTEXT
                                                              : wxSYS_COLOUR_LISTBOXTEXT));
    dc.DrawText(ToWx(items.TextAt(index)), rect.x + textX, rect.y + 1);
}

}  // namespace

OwnerList::OwnerList(wxWindow* parent, ui::ListBox& model)
    : wxVListBox(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                 model.GetListKind() == ui::ListKind::Extended ? wxLB_MULTIPLE : 0),
      model_(model) {
    Reload();
}

void OwnerList::Reload() {
    SetItemCount(static_cast<size_t>(model_.Count()));
    Refresh();
}

void OwnerList::OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const {
    DrawModelItem(model_, dc, rect, static_cast<int>(n), IsSelected(n), 2);
}

wxCoord OwnerList::OnMeasureItem(size_t) const { return model_.ItemHeight(); }

OwnerCombo::OwnerCombo(wxWindow* parent, ui::ComboBox& model)
    : wxOwnerDrawnComboBox(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                           nullptr,
                           model.GetComboKind() == ui::ComboKind::DropList ? wxCB_READONLY : 0),
      model_(model) {}

void OwnerCombo::OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const {
    if (item == wxNOT_FOUND) return;
    DrawModelItem(model_, dc, rect, item, (flags & wxODCB_PAINTING_SELECTED) != 0, 3);
}

wxCoord OwnerCombo::OnMeasureItem(size_t) const { return model_.ItemHeight(); }

}  // namespace wxui
