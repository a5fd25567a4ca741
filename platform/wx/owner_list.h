// List and combo boxes whose items the program draws: each item shown is
// painted by the model's item painter into a surface of the item's size and
// copied to the screen; an item without a painter shows its text. The peer
// detaches the model when it goes: the widget may still be drawn until the
// toolkit deletes it, and then shows nothing.
#pragma once

#include <wx/odcombo.h>
#include <wx/vlbox.h>
#include <wx/window.h>

#include <vector>

#include "platform/ui/controls.h"

namespace wxui {

// Also the list whose items are tab-separated fields: they are drawn in
// columns as wide as their widest field.
class OwnerList : public wxVListBox {
  public:
    OwnerList(wxWindow* parent, ui::ListBox& model);
    // The number of rows follows the model.
    void Reload();
    void Detach();

    // The left edges of the columns, measured once after the items (or the
    // heading) changed: each as wide as its widest field, heading included.
    const std::vector<int>& ColumnStarts(wxDC& dc) const;
    const ui::ListBox* Model() const { return model_; }

  protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const override;
    wxCoord OnMeasureItem(size_t n) const override;

  private:
    ui::ListBox* model_;
    mutable std::vector<int> columnStarts_;
    mutable bool columnsMeasured_ = false;
};

// A list with tab columns and the strip above it that draws the model's
// heading at the list's column edges (hidden while the heading is empty).
// The list takes the focus and the keys; its selection events reach the
// peer through this window.
class HeadedList : public wxWindow {
  public:
    HeadedList(wxWindow* parent, ui::ListBox& model);
    OwnerList* List() const { return list_; }
    // The heading strip shows the model's heading as it is now.
    void ShowHeading();
    void SetFocus() override;
    bool AcceptsFocus() const override { return false; }

  private:
    void PaintHeading();

    wxWindow* heading_ = nullptr;
    OwnerList* list_ = nullptr;
};

class OwnerCombo : public wxOwnerDrawnComboBox {
  public:
    OwnerCombo(wxWindow* parent, ui::ComboBox& model);
    void Detach() { model_ = nullptr; }

  protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override;
    wxCoord OnMeasureItem(size_t item) const override;

  private:
    ui::ComboBox* model_;
};

}  // namespace wxui
