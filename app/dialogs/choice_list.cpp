/*
 * Shows a caller's texts in a combo box and writes the chosen index back through the caller's
 * pointer. Caption, items and index are held as plain pointers and must outlive the dialog.
 */
#include "app/dialogs/choice_list.h"

#include "app/dialogs/dialog_helpers.h"
#include "platform/ui/controls.h"

namespace app {

CChoiceList::CChoiceList(const char* caption, const char* const* items, int* index,
                         ui::Window* parent)
    : ui::Dialog(kChoiceListTemplate, parent), caption_(caption), items_(items), index_(index) {}

bool CChoiceList::OnInitDialog() {
    const bool focusLeft = ui::Dialog::OnInitDialog();
    SetText(caption_ != nullptr ? caption_ : "");
    FillComboFromList(ComboItem(kChoiceCombo), items_, *index_);
    return focusLeft;
}

void CChoiceList::OnOK() {
    const int found = FindComboTextIndex(ComboItem(kChoiceCombo));
    // Text that matches no item still closes the dialog with IDOK.
    if (found >= 0) *index_ = found;
    EndDialog(ui::IDOK);
}

}  // namespace app
