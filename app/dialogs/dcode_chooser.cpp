/*
 * Shows the job's D code directory as list rows and turns the chosen rows back into text. The row
 * number links the two: FillDCodeRows adds one row per directory entry, OnInitDialog looks up the
 * rows of the preset's D codes, and OnOK reads the D codes back by the same positions, so the
 * directory must not change while a chooser is open. The template id decides between one D code
 * and several, and BrowseDCode wraps the single form for callers that hold a number.
 */
#include "app/dialogs/dcode_chooser.h"

#include <vector>

#include "app/dialogs/dialog_helpers.h"
#include "engine/apertures/aperture_service.h"
#include "engine/apertures/aperture_table.h"
#include "engine/apertures/shape_types.h"
#include "engine/job/dcode_range.h"
#include "platform/ui/controls.h"

namespace app {

namespace {

std::string CountText(std::uint32_t count) { return count != 0 ? std::to_string(count) : ""; }

}  // namespace

std::string FormatDCodeRow(const engine::ApertureSlot& slot) {
    const engine::ApertureSizeTexts sizes = engine::DescribeApertureSizes(slot.shape);
    std::string row(1, slot.UseCount() != 0 ? '*' : ' ');
    row += "D" + std::to_string(slot.dcode) + "\t";
    row += engine::ShapeLetterOf(slot.shape.type);
    row += "\t" + sizes.x + "\t" + sizes.y;
    // Arcs count as traces too: 3 traces, 2 arcs and no pads give "5", "(2)" and an empty column.
    row += "\t" + CountText(slot.traceUses + slot.arcUses);
    row += "\t" + (slot.arcUses != 0 ? "(" + std::to_string(slot.arcUses) + ")" : std::string());
    row += "\t" + CountText(slot.padUses);
    return row;
}

void FillDCodeRows(ui::ListBox& list) {
    list.ResetContent();
    for (int entry = 0; entry < engine::gDCodeCount; ++entry) {
        const int slot = engine::gDCodeDirectory[static_cast<std::size_t>(entry)].slot;
        // Every entry gets its row, so that row and entry numbers agree.
        list.AddString(engine::IsApertureSlot(slot) ? FormatDCodeRow(*engine::ApertureSlotOf(slot))
                                                    : std::string());
    }
}

CDCodeChooser::CDCodeChooser(int templateId, std::string* text)
    : ui::Dialog(templateId, nullptr), text_(text) {}

bool CDCodeChooser::OnInitDialog() {
    const bool focusLeft = ui::Dialog::OnInitDialog();
    ui::ListBox& list = ListItem(kDCodeChooserList);
    FillDCodeRows(list);
    engine::CDCodeRangeList preset;
    if (!text_->empty() && preset.Parse(*text_)) {
        bool first = true;
        preset.ForEach([&](int dcode) {
            const int row = engine::DCodeDirectoryPosition(dcode);
            // A D code of the preset that the directory lacks has no row and is passed over.
            if (row >= engine::gDCodeCount) return true;
            if (!Several()) {
                // A single choice takes the first preset D code that has a row; later ones must
                // not move the selection.
                if (first) list.SetCurSel(row);
                first = false;
                return true;
            }
            list.SetSel(row, true);
            return true;
        });
    }
    return focusLeft;
}

void CDCodeChooser::OnOK() {
    const ui::ListBox& list = ListItem(kDCodeChooserList);
    // Cleared first, so that OK in the single form with no row selected leaves empty text, which
    // BrowseDCode reports as no choice.
    text_->clear();
    if (Several()) {
        const std::vector<int> rows = list.GetSelItems();
        engine::CDCodeRangeList chosen;
        chosen.FromDirectoryPositions(rows.data(), static_cast<int>(rows.size()));
        *text_ = chosen.ToText().text;
    } else if (const int row = list.GetCurSel(); row >= 0 && row < engine::gDCodeCount) {
        *text_ = std::to_string(engine::gDCodeDirectory[static_cast<std::size_t>(row)].dcode);
    }
    EndDialog(ui::IDOK);
}

void CDCodeChooser::OnCommand(int id, ui::Notify code) {
    if (id == kDCodeChooserList && code == ui::Notify::DoubleClicked) {
        OnOK();
    } else {
        ui::Dialog::OnCommand(id, code);
    }
}

// *dcode keeps its old value on each path that returns false.
bool BrowseDCode(int* dcode) {
    std::string text = *dcode != 0 ? std::to_string(*dcode) : "";
    CDCodeChooser chooser(kBrowseDCodeTemplate, &text);
    if (chooser.DoModal() != ui::IDOK || text.empty()) return false;
    const std::optional<std::int64_t> chosen = LeadingInteger(text);
    if (!chosen) return false;
    *dcode = static_cast<int>(*chosen);
    return true;
}

}  // namespace app
