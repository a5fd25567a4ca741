/*
 * Implements the small dialogs that the wizard's pages open. Three of them are closed through OK
 * and leave their result in public members, which the caller fills beforehand and reads
 * afterwards. The error list instead works while it is open: choosing an entry selects the
 * matching row on the page that owns it.
 */
#include "wizard/wizard_dialogs.h"

#include "convert/library_messages.h"
#include "convert/option_strings.h"
#include "convert/units_keywords.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/standard_ids.h"
#include "wizard/library_resources.h"
#include "wizard/wizard_pages.h"
#include "wizard/wizard_template.h"

namespace wizard {

CDlgAddSeparator::CDlgAddSeparator() : ui::Dialog(LibraryResource(162)) {}

bool CDlgAddSeparator::OnInitDialog() {
    SetText(caption);
    // Matches CheckOtherSeparator, which accepts exactly one character.
    EditItem(1111).SetTextLimit(1);
    return ui::Dialog::OnInitDialog();
}

void CDlgAddSeparator::DoDataExchange(ui::DataExchange& dx) { ui::DdxText(dx, 1111, value); }

// A refused value leaves the dialog open for another try. An empty value passes and still ends
// with IDOK, so the caller has to expect it.
void CDlgAddSeparator::OnOK() {
    if (!UpdateData(true)) return;
    // A comma would not read back from the template; the Comma box covers it.
    if (!value.empty()) {
        if (const std::string problem = CheckOtherSeparator(value); !problem.empty()) {
            convert::ShowLibraryMessage(convert::MessageStyle::Information, problem);
            return;
        }
    }
    EndDialog(ui::IDOK);
}

CDlgRemoveSeparators::CDlgRemoveSeparators() : ui::Dialog(LibraryResource(163)) {}

bool CDlgRemoveSeparators::OnInitDialog() {
    SetText(caption);
    // The list belongs to the caller and must outlive this call; null leaves the box empty.
    if (items != nullptr)
        for (const std::string& item : *items) ListItem(1112).AddString(item);
    return ui::Dialog::OnInitDialog();
}

void CDlgRemoveSeparators::OnOK() {
    chosen.clear();
    ui::ListBox& list = ListItem(1112);
    // The texts are copied out here because the list box goes away with the dialog.
    for (const int row : list.GetSelItems()) chosen.push_back(list.TextAt(row));
    EndDialog(ui::IDOK);
}

CDlgThermalFields::CDlgThermalFields() : ui::Dialog(LibraryResource(165)) {}

bool CDlgThermalFields::OnInitDialog() {
    ui::ComboBox& inner = ComboItem(1229);
    inner.AddString("Outer Diameter - 2 * Cut Width");
    // The fixed 0.01 is shown in the list's units: with a scale of 0.001 the value is 10.
    inner.AddString("Outer Diameter - " + convert::FormatDoubleString(0.01 / convert::gUnitsScale));
    // The rows start at 0, so the row index that DoDataExchange stores is the number of cuts
    // itself.
    for (int cuts = 0; cuts <= 8; ++cuts) ComboItem(1230).AddString(std::to_string(cuts));
    // Here the stored value is the row, not the angle: 0 stands for 45 and 1 for 90.
    ComboItem(1232).AddString("45");
    ComboItem(1232).AddString("90");
    return ui::Dialog::OnInitDialog();
}

void CDlgThermalFields::DoDataExchange(ui::DataExchange& dx) {
    // Field numbers are those of step 3's preview, 0 when absent.
    const std::pair<int, int*> numbers[] = {{1133, &fields.angleField},
                                            {1130, &fields.innerField},
                                            {1132, &fields.cutWidthField},
                                            {1131, &fields.cutsField},
                                            {1129, &fields.outerField}};
    // Each range check directly follows the transfer of its own field, so that it tests the value
    // just read.
    for (const auto& [id, member] : numbers) {
        ui::DdxText(dx, id, *member);
        ui::DdvMinMaxInt(dx, *member, 0, 100);
    }
    ui::DdxCBIndex(dx, 1232, fields.angleDefault);
    ui::DdxCBIndex(dx, 1229, fields.innerDefault);
    ui::DdxCBIndex(dx, 1230, fields.cutsDefault);
    ui::DdxText(dx, 1231, fields.cutWidthDefault);
    ui::DdvMinMaxDouble(dx, fields.cutWidthDefault, 0.0, 1e9);
}

CDlgErrorsFound::CDlgErrorsFound(CPage6& owner) : ui::Dialog(LibraryResource(179)), owner_(owner) {}

// Entry i of the box belongs to rows_[i], so both are emptied and filled together. The window must
// already exist.
void CDlgErrorsFound::SetErrors(const std::vector<std::pair<std::string, int>>& errors) {
    ui::ListBox& list = ListItem(1200);
    list.ResetContent();
    rows_.clear();
    for (const auto& [text, row] : errors) {
        list.AddString(text);
        rows_.push_back(row);
    }
}

void CDlgErrorsFound::OnCommand(int id, ui::Notify code) {
    if (id == 1200 && code == ui::Notify::SelChange) {
        const int at = ListItem(1200).GetCurSel();
        // The current selection can be negative when nothing is chosen.
        if (at >= 0 && at < static_cast<int>(rows_.size()))
            owner_.SelectRow(rows_[static_cast<std::size_t>(at)]);
        return;
    }
    // The window is modeless, so it is destroyed here rather than ended with a result.
    if (id == ui::IDCANCEL) {
        Destroy();
        return;
    }
    ui::Dialog::OnCommand(id, code);
}

}  // namespace wizard
