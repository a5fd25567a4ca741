// A combo box whose list is always shown under its edit field. GTK has none,
// so it is composed of an edit and a list box.
#pragma once

#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/textctrl.h>

namespace wxui {

class SimpleCombo : public wxPanel {
  public:
    explicit SimpleCombo(wxWindow* parent);
    wxTextCtrl* Edit() const { return edit_; }
    wxListBox* List() const { return list_; }

  private:
    wxTextCtrl* edit_;
    wxListBox* list_;
};

}  // namespace wxui
