/*
 * Draws list and combo rows straight from the model: the widgets keep only a row count or item
 * texts, and ask the model for painting, text and height as each row is needed. A row the program
 * does not paint falls back to text, split at tabs into columns where the list has them. Column
 * positions are measured once, kept until Reload, and shared with the heading above the list so
 * that both line up. The model pointer is cleared when the peer lets go, so drawing and measuring
 * check it first.
 */
#include "platform/wx/owner_list.h"

#include <wx/dc.h>
#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/surface.h"
#include "platform/wx/surface_bitmap.h"
#include "platform/wx/wx_text.h"

namespace wxui {

namespace {

// The item as the program paints it, or its text when it paints none.
void DrawModelItem(const ui::ItemList& items, wxDC& dc, const wxRect& rect, int index,
                   bool selected, int textX) {
    // The surface is as wide as the row and as high as the model's item height, and is copied to
    // the row's top left corner. When DrawItem returns false the surface is thrown away and the
    // text is drawn in the system's list colours instead.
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

// The fields of a text separated by tabs.
std::vector<std::string> TabFields(const std::string& text) {
    // Starting with one field means an empty text gives one empty field, and neighbouring tabs
    // give empty fields between them: "a\t\tb" becomes "a", "" and "b".
    std::vector<std::string> fields(1);
    for (char c : text) {
        if (c == '\t') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

}  // namespace

OwnerList::OwnerList(wxWindow* parent, ui::ListBox& model)
    : wxVListBox(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                 model.GetListKind() == ui::ListKind::Extended ? wxLB_MULTIPLE : 0),
      model_(&model) {
    Reload();
}

// The count drops to 0 after the pointer is cleared, so no row is left to ask the model for.
void OwnerList::Detach() {
    model_ = nullptr;
    SetItemCount(0);
}

void OwnerList::Reload() {
    SetItemCount(model_ != nullptr ? static_cast<size_t>(model_->Count()) : 0);
    // New items may have wider fields, so the stored column starts are dropped and measured again
    // at the next use. The heading is refreshed as well, since it stands on the same columns.
    columnsMeasured_ = false;
    Refresh();
    if (auto* headed = dynamic_cast<HeadedList*>(GetParent())) headed->ShowHeading();
}

// Each column is as wide as its widest field, heading included, plus a gap of two characters. With
// widths 50 and 30 and a character width of 8, the columns start at 2 and at 2 + 50 + 16 = 68. The
// result is kept, so the dc of the first caller must already have the list's font.
const std::vector<int>& OwnerList::ColumnStarts(wxDC& dc) const {
    if (columnsMeasured_ || model_ == nullptr) return columnStarts_;
    std::vector<int> widths;
    const auto measure = [&](const std::string& text) {
        const std::vector<std::string> fields = TabFields(text);
        if (widths.size() < fields.size()) widths.resize(fields.size(), 0);
        for (std::size_t f = 0; f < fields.size(); ++f) {
            widths[f] = std::max(widths[f], dc.GetTextExtent(ToWx(fields[f])).x);
        }
    };
    if (!model_->Heading().empty()) measure(model_->Heading());
    for (int i = 0; i < model_->Count(); ++i) measure(model_->TextAt(i));
    const int gap = dc.GetCharWidth() * 2;
    columnStarts_.clear();
    int x = 2;
    for (int width : widths) {
        columnStarts_.push_back(x);
        x += width + gap;
    }
    columnsMeasured_ = true;
    return columnStarts_;
}

void OwnerList::OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const {
    if (model_ == nullptr) return;
    const int index = static_cast<int>(n);
    // For a list with tab columns, DrawItem is first tried on a throwaway surface of one pixel,
    // only to learn whether the program paints this row. If it does, DrawModelItem calls it again
    // at full size, so one redraw may call DrawItem twice.
    platform::Surface probe(1, 1);
    if (!model_->HasTabColumns() || model_->DrawItem(index, IsSelected(n), probe)) {
        DrawModelItem(*model_, dc, rect, index, IsSelected(n), 2);
        return;
    }
    const std::vector<int>& starts = ColumnStarts(dc);
    dc.SetTextForeground(wxSystemSettings::GetColour(IsSelected(n) ? wxSYS_COLOUR_HIGHLIGHTTEXT
                                                                   : wxSYS_COLOUR_LISTBOXTEXT));
    const std::vector<std::string> fields = TabFields(model_->TextAt(index));
    for (std::size_t f = 0; f < fields.size() && f < starts.size(); ++f) {
        dc.DrawText(ToWx(fields[f]), rect.x + starts[f], rect.y + 1);
    }
}

wxCoord OwnerList::OnMeasureItem(size_t) const {
    if (model_ == nullptr) return 1;
    // Rows of text are as high as the font needs.
    if (model_->HasTabColumns()) return std::max(model_->ItemHeight(), GetCharHeight() + 4);
    return model_->ItemHeight();
}

HeadedList::HeadedList(wxWindow* parent, ui::ListBox& model) : wxWindow(parent, wxID_ANY) {
    heading_ = new wxWindow(this, wxID_ANY);
    // This style leaves the whole background to the paint handler, which is why PaintHeading
    // clears the window before anything else.
    heading_->SetBackgroundStyle(wxBG_STYLE_PAINT);
    heading_->Bind(wxEVT_PAINT, [this](wxPaintEvent&) { PaintHeading(); });
    list_ = new OwnerList(this, model);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(heading_, 0, wxEXPAND);
    sizer->Add(list_, 1, wxEXPAND);
    SetSizer(sizer);
    // Creating the list already led to ShowHeading through Reload, but too early to have any
    // effect; this call shows or hides the heading for the first time.
    ShowHeading();
}

void HeadedList::ShowHeading() {
    if (list_ == nullptr) return;  // the list is still being made
    const bool shown = list_->Model() != nullptr && !list_->Model()->Heading().empty();
    heading_->SetMinSize(wxSize(-1, GetCharHeight() + 6));
    // A hidden window takes no room in the sizer, so the layout is redone only when the heading
    // appears or goes.
    if (heading_->IsShown() != shown) {
        heading_->Show(shown);
        Layout();
    }
    heading_->Refresh();
}

// The outer window has no keys of its own; focus given to it goes to the rows.
void HeadedList::SetFocus() { list_->SetFocus(); }

void HeadedList::PaintHeading() {
    // The paint dc is created before any early return, as a paint handler must always make one.
    wxPaintDC dc(heading_);
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.Clear();
    const ui::ListBox* model = list_->Model();
    if (model == nullptr) return;
    dc.SetFont(list_->GetFont());
    dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT));
    // The list's own measure of its columns, so that every field stands
    // over its column; the list's border shifts its rows by its client origin.
    wxClientDC listDc(list_);
    listDc.SetFont(list_->GetFont());
    const std::vector<int>& starts = list_->ColumnStarts(listDc);
    // If the list's client area starts at screen x 102 and the heading's at 100, the offset is 2
    // and a column starting at 68 is drawn at 70.
    const int offset =
        list_->ClientToScreen(wxPoint(0, 0)).x - heading_->ClientToScreen(wxPoint(0, 0)).x;
    const std::vector<std::string> fields = TabFields(model->Heading());
    for (std::size_t f = 0; f < fields.size() && f < starts.size(); ++f) {
        dc.DrawText(ToWx(fields[f]), offset + starts[f], 3);
    }
    const wxSize size = heading_->GetClientSize();
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
    dc.DrawLine(0, size.y - 1, size.x, size.y - 1);
}

// The items are not passed here; ComboPeer fills them in afterwards. A drop list is made read-only
// so that the user can choose but not type.
OwnerCombo::OwnerCombo(wxWindow* parent, ui::ComboBox& model)
    : wxOwnerDrawnComboBox(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                           nullptr,
                           model.GetComboKind() == ui::ComboKind::DropList ? wxCB_READONLY : 0),
      model_(&model) {}

void OwnerCombo::OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const {
    // The closed control is drawn through here too, and passes wxNOT_FOUND when nothing is
    // selected.
    if (item == wxNOT_FOUND || model_ == nullptr) return;
    DrawModelItem(*model_, dc, rect, item, (flags & wxODCB_PAINTING_SELECTED) != 0, 3);
}

wxCoord OwnerCombo::OnMeasureItem(size_t) const {
    return model_ != nullptr ? model_->ItemHeight() : 1;
}

}  // namespace wxui
