/*
 * Stacks an edit field above a list box in one panel, both as wide as it.
 */
#include "platform/wx/simple_combo.h"

#include <wx/sizer.h>

namespace wxui {

SimpleCombo::SimpleCombo(wxWindow* parent) : wxPanel(parent, wxID_ANY) {
    edit_ = new wxTextCtrl(this, wxID_ANY);
    list_ = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                          wxLB_SINGLE | wxLB_NEEDED_SB);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(edit_, 0, wxEXPAND);
    // Proportion 1 gives the list all height the edit leaves.
    sizer->Add(list_, 1, wxEXPAND);
    SetSizer(sizer);
}

}  // namespace wxui
