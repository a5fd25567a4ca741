/*
 * Two dialogs that edit D codes on a copy and write the caller's object only once OK has accepted
 * the input, so Cancel or a refused entry leaves it unchanged. CDCodeEntry passes its number
 * through the data exchange and DdvDCode, while CDCodeListEntry reads its edit directly and lets
 * the range list's parser judge it. Both browse buttons open a CDCodeChooser preset from what the
 * edit holds at that moment. The caller's objects must outlive the dialogs, which keep pointers to
 * them.
 */
#include "app/dialogs/dcode_entry.h"

#include <cstdint>
#include <optional>

#include "app/dialogs/data_checks.h"
#include "app/dialogs/dcode_chooser.h"
#include "app/dialogs/dialog_helpers.h"
#include "engine/job/dcode_range.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"

namespace app {

CDCodeEntry::CDCodeEntry(int* target, const char* caption, bool withBrowse)
    : ui::Dialog(kDCodeEntryTemplate, nullptr),
      value(*target),
      target_(target),
      caption_(caption),
      withBrowse_(withBrowse) {}

bool CDCodeEntry::OnInitDialog() {
    const bool focusLeft = ui::Dialog::OnInitDialog();
    if (caption_ != nullptr) SetText(caption_);
    if (!withBrowse_) DestroyDlgItems(*this, {kDCodeBrowseButton});
    return focusLeft;
}

void CDCodeEntry::DoDataExchange(ui::DataExchange& dx) {
    ui::DdxText(dx, kDCodeNumberEdit, value);
    if (dx.IsSaving()) DdvDCode(dx, kDCodeNumberEdit, value);
}

void CDCodeEntry::OnOK() {
    // A refused number ends here with the dialog still open; value may already hold it, but
    // *target_ does not.
    if (!UpdateData(true)) return;
    *target_ = value;
    EndDialog(ui::IDOK);
}

void CDCodeEntry::OnCommand(int id, ui::Notify code) {
    if (id != kDCodeBrowseButton || code != ui::Notify::Clicked) {
        ui::Dialog::OnCommand(id, code);
        return;
    }
    ui::Edit& edit = EditItem(kDCodeNumberEdit);
    // Text that begins with no digit, such as "D10", gives 0, which opens the chooser without a
    // preset.
    int dcode = static_cast<int>(LeadingInteger(edit.GetText()).value_or(0));
    if (!BrowseDCode(&dcode)) return;
    edit.SetText(std::to_string(dcode));
    // The edit must be filled before this call, because OnOK reads the number back from it. A
    // picked D code thus passes the same check as a typed one, and the entry closes without a
    // second OK.
    OnOK();
}

CDCodeListEntry::CDCodeListEntry(const char* caption, engine::CDCodeRangeList* list)
    : ui::Dialog(kDCodeListEntryTemplate, nullptr),
      text(list->ToText().text),
      list_(list),
      caption_(caption) {}

bool CDCodeListEntry::OnInitDialog() {
    const bool focusLeft = ui::Dialog::OnInitDialog();
    SetText(caption_ != nullptr ? caption_ : "");
    EditItem(kDCodeListEdit).SetText(text);
    return focusLeft;
}

void CDCodeListEntry::OnOK() {
    ui::Edit& edit = EditItem(kDCodeListEdit);
    text = edit.GetText();
    // Parsed into a local list, so that a failed parse cannot disturb *list_.
    engine::CDCodeRangeList parsed;
    if (!parsed.Parse(text)) {
        // No D code in the text: it stays, selected, for the user to mend.
        edit.SetFocus();
        edit.SelectAll();
        return;
    }
    *list_ = parsed;
    EndDialog(ui::IDOK);
}

void CDCodeListEntry::OnCommand(int id, ui::Notify code) {
    if (id != kDCodeListChooseButton || code != ui::Notify::Clicked) {
        ui::Dialog::OnCommand(id, code);
        return;
    }
    ui::Edit& edit = EditItem(kDCodeListEdit);
    std::string chosen = edit.GetText();
    CDCodeChooser chooser(kChooseDCodesTemplate, &chosen);
    // Unlike the single entry, this one stays open after a choice; *list_ changes only when OK
    // parses the edit.
    if (chooser.DoModal() == ui::IDOK) edit.SetText(chosen);
}

}  // namespace app
