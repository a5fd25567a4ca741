#include "platform/wx/owner_list.h"

#include <wx/dc.h>
#include <wx/settings.h>

#include "platform/wx/wx_text.h"

namespace wxui {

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
    const bool selected = IsSelected(n);
    dc.SetTextForeground(wxSystemSettings::GetColour(selected ? wxSYS_COLOUR_HIGHLIGHTTEXT
                                                              : wxSYS_COLOUR_LISTBOXTEXT));
    dc.DrawText(ToWx(model_.TextAt(static_cast<int>(n))), rect.x + 2, rect.y + 1);
}

wxCoord OwnerList::OnMeasureItem(size_t) const { return GetCharHeight() + 4; }

}  // namespace wxui
