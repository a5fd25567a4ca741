// The widgets of a dialog template laid out with sizers: rows and columns
// become box sizers, tables flex-grid sizers, group boxes static-box sizers,
// so that the controls take the sizes their texts need in the desktop's font.
#pragma once

#include <wx/window.h>

#include <map>

#include "platform/ui/dialog.h"
#include "platform/ui/resource_model.h"

namespace wxui {

// Creates a widget for every control of the template under content, paired
// with the dialog's controls in template order, and gives content a sizer
// holding them. Returns the widget of each control.
std::map<const ui::Window*, wxWindow*> BuildDialogLayout(const ui::DialogTemplate& dialogTemplate,
                                                         ui::Dialog& dialog, wxWindow* content);

}  // namespace wxui
