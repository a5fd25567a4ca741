// A list box whose items the program draws: a virtual list over the model's
// items; each row shows the item's text until the program draws it itself.
#pragma once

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

}  // namespace wxui
