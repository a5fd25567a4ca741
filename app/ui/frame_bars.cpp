/*
 * Ties the controls of the frame's dialog bars to the program's state in both directions. User
 * actions arrive in CFrameBar::OnCommand, which applies a field to the engine or hands a button's
 * click to the frame as a command. UpdateFrameBars runs the other way and brings the open bars in
 * line with the zoom, cursor, units, D-code and filter. The two paths meet in lastZoomShown,
 * gAttributeFilterChanged and the focus tests, which keep an update from overwriting text that is
 * being typed.
 */
#include "app/ui/frame_bars.h"

#include <cmath>
#include <string>

#include "app/ui/bar_readouts.h"
#include "app/ui/layer_list.h"
#include "app/ui/main_frame.h"
#include "app/ui/net_filter.h"
#include "app/ui/view_window.h"
#include "display/viewport.h"
#include "display/zoom.h"
#include "engine/apertures/aperture_table.h"
#include "engine/core/program_options.h"
#include "engine/core/shell_services.h"
#include "engine/core/units.h"
#include "engine/core/view_state.h"
#include "formats/job/unit_conversion.h"
#include "platform/core/numbers.h"
#include "platform/ui/command_ui.h"

namespace app {

std::uint8_t gBarEditBusy = 0;
std::uint8_t gNetComboFocused = 0;

namespace {

// The edit guard for the length of a scope; false from Enter when it is held already.
class BarEditScope {
  public:
    BarEditScope() : entered_(gBarEditBusy == 0) {
        if (entered_) gBarEditBusy = 1;
    }
    ~BarEditScope() {
        if (entered_) gBarEditBusy = 0;
    }
    bool Entered() const { return entered_; }

  private:
    // True only in the scope that took the flag, so the destructor of a nested scope leaves
    // gBarEditBusy set for the outer one.
    bool entered_;
};

// Ids listed here are skipped by UpdateCommandButtons and never reach HandleCommand.
// kGridUnitsButton is not among them, so it is enabled and clicked like any command button,
// although UpdateVisibilityBar writes its text.
bool IsFieldControl(int id) {
    switch (id) {
        case kUnitsCombo:
        case kCursorXReadout:
        case kCursorYReadout:
        case kZoomEdit:
        case kLayerList:
        case kLayerCombo:
        case kDCodeEdit:
        case kShapeLabel:
        case kNetCombo:
        case kSpecialSelectionCombo:
            return true;
        default:
            return false;
    }
}

void SetTextIfChanged(ui::Window& window, const std::string& text) {
    if (window.GetText() != text) window.SetText(text);
}

// The typed text is parsed into the filter and then formatted back, so the combo shows the filter
// as it was understood, not as it was typed.
void ApplyNetText(ui::ComboBox& combo) {
    BarEditScope guard;
    if (!guard.Entered()) return;
    const std::string typed = combo.GetText();
    gAttributeFilter = ParseAttributeFilter(typed);
    gAttributeFilterChanged = 1;
    const std::string shown = FormatAttributeFilter(gAttributeFilter);
    combo.SetText(shown);
    // A filter text enters the drop-down list once: a negative FindExact result means it is not
    // there yet. An empty text is not added.
    if (!shown.empty() && combo.FindExact(-1, shown) < 0) combo.AddString(shown);
}

void ApplyDCodeText(ui::Edit& edit) {
    BarEditScope guard;
    if (!guard.Entered()) return;
    std::int32_t dcode = 0;
    // Text that is no number, zero or a negative number leaves the current D-code as it is.
    // UpdateCurrentBar then puts the current code back once the edit has lost the focus.
    if (platform::ParseInt(edit.GetText(), dcode) && dcode > 0) engine::SelectDCode(dcode);
}

// Buttons take the state of their commands; a button that stays down while
// its command is on is a check button of the template.
void UpdateCommandButtons(CFrameBar& bar) {
    for (const auto& child : bar.Children()) {
        if (child->Kind() != ui::WindowKind::Button || IsFieldControl(child->Id())) continue;
        auto& button = static_cast<ui::Button&>(*child);
        const ui::CommandUI state = ui::UpdateCommandUI(button.Id());
        if (button.IsEnabled() != state.enabled) button.Enable(state.enabled);
        const int check = state.checked ? 1 : 0;
        if (button.GetButtonKind() == ui::ButtonKind::Check && button.GetCheck() != check)
            button.SetCheck(check);
    }
}

void UpdateScreenBar(CMainFrame& frame, CFrameBar& bar) {
    ui::Edit& zoom = bar.EditItem(kZoomEdit);
    // lastZoomShown moves on only when the field is written. A zoom that changes while the user
    // types therefore stays outstanding and is shown after the focus has left the field.
    if (engine::gZoom != frame.lastZoomShown && !zoom.HasFocus()) {
        frame.lastZoomShown = engine::gZoom;
        SetTextIfChanged(zoom, FormatZoomText(engine::gZoom));
    }
    // Relative display and polar read-outs come with the coordinate tools;
    // until then the read-outs are absolute X and Y.
    const CoordinateReadouts readouts = FormatCoordinateReadouts(engine::gCursorPos, false);
    SetTextIfChanged(bar.Item(kCursorXReadout), readouts.first);
    SetTextIfChanged(bar.Item(kCursorYReadout), readouts.second);
    ui::ComboBox& units = bar.ComboItem(kUnitsCombo);
    const int unit = engine::CurrentUnitIndex();
    if (units.GetCurSel() != unit) units.SetCurSel(unit);
}

void UpdateVisibilityBar(CFrameBar& bar) {
    SetTextIfChanged(bar.Item(kGridUnitsButton), engine::FormatUserValue(engine::gGridStep.x));
}

void UpdateCurrentBar(CFrameBar& bar) {
    ui::Edit& dcode = bar.EditItem(kDCodeEdit);
    if (!dcode.HasFocus()) SetTextIfChanged(dcode, std::to_string(engine::CurrentDCode()));
    const engine::ApertureSlot* slot = engine::CurrentApertureSlot();
    // The label is emptied when there is no aperture slot or the current D-code is 0.
    SetTextIfChanged(bar.Item(kShapeLabel), slot != nullptr && engine::CurrentDCode() != 0
                                                ? ApertureLabel(&slot->shape)
                                                : std::string());
    // Clearing the flag here makes the combo's text follow each filter change once. Without the
    // flag, every update would replace what the user is typing.
    if (gAttributeFilterChanged != 0) {
        gAttributeFilterChanged = 0;
        bar.ComboItem(kNetCombo).SetText(FormatAttributeFilter(gAttributeFilter));
    }
}

void UpdateSelectionBar(CFrameBar& bar) {
    ui::ComboBox& combo = bar.ComboItem(kSpecialSelectionCombo);
    if (combo.GetCurSel() != gSpecialSelection) combo.SetCurSel(gSpecialSelection);
}

}  // namespace

CFrameBar::CFrameBar(int templateId, int barId, CMainFrame& frame)
    : ui::Dialog(templateId, &frame), barId_(barId), frame_(frame) {}

// One class serves all the bar templates, so each control is looked up first and filled only when
// this bar has it.
bool CFrameBar::OnInitDialog() {
    if (ui::Window* units = FindItem(kUnitsCombo)) {
        auto& combo = static_cast<ui::ComboBox&>(*units);
        // Names are added in the order of UnitNames because the item's position is used directly
        // as the unit index, here and in OnCommand.
        for (const char* name : engine::UnitNames) combo.AddString(name);
        combo.SetCurSel(engine::CurrentUnitIndex());
    }
    if (ui::Window* special = FindItem(kSpecialSelectionCombo)) {
        auto& combo = static_cast<ui::ComboBox&>(*special);
        for (const std::string& item : SpecialSelectionItems()) combo.AddString(item);
        combo.SetCurSel(gSpecialSelection);
    }
    // Raising the flag makes the next UpdateCurrentBar write the present filter into the new
    // combo.
    if (FindItem(kNetCombo) != nullptr) gAttributeFilterChanged = 1;
    // The bar leaves the focus where it is.
    return false;
}

bool CFrameBar::ApplyField(int controlId) {
    ui::Window* control = FindItem(controlId);
    if (control == nullptr) return false;
    switch (controlId) {
        case kZoomEdit:
            // The field shows the zoom in use: the typed one, or the old one
            // again when the typed text was refused.
            ApplyZoomText(control->GetText());
            // Recording the zoom here tells UpdateScreenBar that the field is already up to date.
            frame_.lastZoomShown = engine::gZoom;
            control->SetText(FormatZoomText(engine::gZoom));
            // The D-code and net fields do not move the focus, since OnCommand also applies them
            // on KillFocus, when it is leaving anyway.
            FocusView();
            return true;
        case kDCodeEdit:
            ApplyDCodeText(static_cast<ui::Edit&>(*control));
            return true;
        case kNetCombo:
            ApplyNetText(static_cast<ui::ComboBox&>(*control));
            return true;
        default:
            return false;
    }
}

void CFrameBar::OnCommand(int id, ui::Notify code) {
    switch (id) {
        case kLayerList:
            if (gLayerList != nullptr && code == ui::Notify::SelChange) gLayerList->OnSelChange();
            if (gLayerList != nullptr && code == ui::Notify::DoubleClicked)
                gLayerList->OnDoubleClick();
            return;
        case kUnitsCombo:
            if (code == ui::Notify::SelChange) {
                const int chosen = ComboItem(kUnitsCombo).GetCurSel();
                // A negative index means nothing is selected. Choosing the unit already in use
                // must not convert the data again.
                if (chosen >= 0 && chosen != engine::CurrentUnitIndex()) {
                    // The new index is stored in the options before the conversion starts, as
                    // ConvertExistingData is given no unit of its own.
                    engine::gOptions.gUnitIndex() = static_cast<std::int8_t>(chosen);
                    formats::ConvertExistingData(true);
                    engine::SetStatusPaneText("Done");
                }
                FocusView();
            }
            return;
        case kLayerCombo:
            if (code == ui::Notify::SelChange) OnCurrentLayerComboChange();
            return;
        case kSpecialSelectionCombo:
            if (code == ui::Notify::SelChange) {
                SetSpecialSelection(ComboItem(kSpecialSelectionCombo).GetCurSel());
                FocusView();
            }
            return;
        case kNetCombo:
            if (code == ui::Notify::SetFocus) gNetComboFocused = 1;
            if (code == ui::Notify::KillFocus) {
                gNetComboFocused = 0;
                ApplyField(kNetCombo);
            }
            return;
        case kDCodeEdit:
            if (code == ui::Notify::KillFocus) ApplyField(kDCodeEdit);
            return;
        default:
            break;
    }
    // Notifications of the zoom edit, the read-outs and the shape label end here. The zoom is
    // therefore not applied on leaving its field, only through a call of ApplyField.
    if (IsFieldControl(id)) return;
    // Every other control of a bar is a button of a command.
    if (code == ui::Notify::Clicked) frame_.HandleCommand(id);
}

void UpdateFrameBars(CMainFrame& frame) {
    // The layer list is refreshed ahead of the loop, which is why the Layers bar needs no case of
    // its own below.
    if (gLayerList != nullptr) gLayerList->Refresh();
    for (const ui::FrameBar& place : frame.Bars()) {
        CFrameBar* bar = frame.DialogBar(place.id);
        // An entry of Bars() need not have a dialog bar behind it, and a closed bar is not
        // updated.
        if (bar == nullptr || !bar->IsOpen()) continue;
        UpdateCommandButtons(*bar);
        switch (bar->TemplateId()) {
            case kScreenBarTemplate:
                UpdateScreenBar(frame, *bar);
                break;
            case kVisibilityBarTemplate:
                UpdateVisibilityBar(*bar);
                break;
            case kCurrentBarTemplate:
                UpdateCurrentBar(*bar);
                break;
            case kSelectionBarTemplate:
                UpdateSelectionBar(*bar);
                break;
            default:
                break;
        }
    }
}

bool ApplyZoomText(const std::string& text) {
    double zoom = 0.0;
    // The finite test is needed besides the sign test: a NaN compares false with 0 and would pass,
    // and so would infinity.
    if (!platform::ParseDouble(text, zoom) || !std::isfinite(zoom) || zoom <= 0.0) return false;
    if (!display::IsZoomAllowed(zoom)) return false;
    return display::SetZoomAtCursor(zoom);
}

}  // namespace app
