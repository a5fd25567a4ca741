// List and combo boxes whose items the program draws: each item shown is
// painted by the model's item painter into a surface of the item's size and
// copied to the screen; an item without a painter shows its text.
#pragma once

#include <wx/odcombo.h>
#include <wx/vlbox.h>
#include <wx/window.h>

#include "platform/ui/controls.h"

namespace wxui {

class OwnerList : public wxVListBox {
  public:
    OwnerList(wxWindow* parent, ui::ListBox& model);
    // The number of rows follows the model.
    void Reload();

  protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const override;
    wxCoord OnMeasureItem(size_t n) const override;

  private:
    ui::ListBox& model_;
};

class OwnerCombo : public wxOwnerDrawnComboBox {
  public:
    OwnerCombo(wxWindow* parent, ui::ComboBox& model);

  protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override;
    wxCoord OnMeasureItem(size_t item) const override;

  private:
    ui::ComboBox& model_;
};

}  // namespace wxui
