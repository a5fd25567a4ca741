/*
 * Lets the user sort the D codes in use into a visible and a blanked list and applies the result
 * on OK. Moving items only changes the two list boxes; the aperture table is touched in OnOK,
 * where the item texts are parsed back into D code numbers.
 */
#include "app/dialogs/blank_dcodes.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/dialogs/dialog_helpers.h"
#include "engine/apertures/aperture_table.h"
#include "engine/apertures/shape_types.h"
#include "engine/core/messages.h"
#include "engine/core/view_state.h"
#include "platform/ui/backend.h"
#include "platform/ui/controls.h"

namespace app {

namespace {

// Blanks (mode 1) or unblanks (0) each D code of the list, last item first;
// the number that changed.
int SetListBlanked(const ui::ListBox& list, int mode) {
    int changed = 0;
    for (int i = list.Count() - 1; i >= 0; --i) {
        // The item text is the only record of the number, so an item without a leading number is
        // skipped.
        const std::optional<std::int64_t> dcode = LeadingInteger(list.TextAt(i));
        if (dcode && SetDCodeBlanked(mode, static_cast<int>(*dcode))) ++changed;
    }
    return changed;
}

}  // namespace

bool SetDCodeBlanked(int mode, int dcode) {
    engine::ApertureSlot* slot = engine::FindDCode(dcode);
    if (slot == nullptr) return false;
    // Skips a D code already in the wanted state: with mode 1 and a blanked shape both sides are
    // true. Without this the toggle below would reverse it.
    if (mode >= 0 && (slot->shape.type == engine::kBlankedShape) == (mode != 0)) return false;
    const int before = slot->shape.type;
    slot->ToggleBlank();
    // For modes 0 and 1 the type is compared again, so a toggle that had no effect is not counted
    // as a change.
    return mode < 0 || slot->shape.type != before;
}

void MoveSelectedListItems(ui::ListBox& from, ui::ListBox& to) {
    const std::vector<int> selected = from.GetSelItems();
    if (selected.empty()) {
        ui::GetBackend().Beep(ui::BeepKind::Exclamation);
        return;
    }
    // Going from the end keeps the remaining indices right: with items 1 and 3 selected, deleting
    // 3 first leaves 1 in place.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        to.AddString(from.TextAt(*it));
        from.DeleteString(*it);
    }
}

CBlankDCodes::CBlankDCodes() : ui::Dialog(kBlankDCodesTemplate, nullptr) {}

bool CBlankDCodes::OnInitDialog() {
    const bool focusLeft = ui::Dialog::OnInitDialog();
    ui::ListBox& visible = ListItem(kVisibleDCodesList);
    ui::ListBox& blank = ListItem(kBlankDCodesList);
    for (int entry = 0; entry < engine::gDCodeCount; ++entry) {
        const int index = engine::gDCodeDirectory[static_cast<std::size_t>(entry)].slot;
        if (!engine::IsApertureSlot(index)) continue;
        const engine::ApertureSlot* slot = engine::ApertureSlotOf(index);
        // D codes that no element uses are left out of both lists, so OK does not alter them.
        if (slot->UseCount() == 0) continue;
        char text[16];
        std::snprintf(text, sizeof text, "%4d", slot->dcode);
        (slot->shape.type == engine::kBlankedShape ? blank : visible).AddString(text);
    }
    return focusLeft;
}

void CBlankDCodes::OnOK() {
    // Items still in their original list are already in the wanted state and add nothing, so OK
    // without a move reports 0 and asks for no redraw.
    const int changed = SetListBlanked(ListItem(kBlankDCodesList), 1) +
                        SetListBlanked(ListItem(kVisibleDCodesList), 0);
    engine::ShowResult("%d D Codes changed", changed);
    if (changed != 0) engine::gRedrawPending = 1;
    EndDialog(ui::IDOK);
}

void CBlankDCodes::OnCommand(int id, ui::Notify code) {
    ui::ListBox& visible = ListItem(kVisibleDCodesList);
    ui::ListBox& blank = ListItem(kBlankDCodesList);
    if ((id == kBlankButton && code == ui::Notify::Clicked) ||
        (id == kVisibleDCodesList && code == ui::Notify::DoubleClicked)) {
        MoveSelectedListItems(visible, blank);
    } else if ((id == kUnblankButton && code == ui::Notify::Clicked) ||
               (id == kBlankDCodesList && code == ui::Notify::DoubleClicked)) {
        MoveSelectedListItems(blank, visible);
    } else {
        ui::Dialog::OnCommand(id, code);
    }
}

}  // namespace app
