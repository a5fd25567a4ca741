// The view's display commands: which element kinds and banks are shown, the
// colours of the selection, the cursor, the grid and its units, the
// coordinate display, the scroll bars and the Element Viewing Options.
#include "app/commands/command_groups.h"
#include "app/commands/selection_rule.h"
#include "app/dialogs/check_messages.h"
#include "app/dialogs/data_checks.h"
#include "app/dialogs/xy_entry.h"
#include "app/tools/tool_state.h"
#include "app/ui/view_window.h"
#include "display/grid.h"
#include "display/layer_painter.h"
#include "display/mask_blit.h"
#include "display/view_flags.h"
#include "display/view_hooks.h"
#include "engine/core/program_options.h"
#include "engine/core/view_state.h"
#include "engine/job/staging_banks.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog.h"

namespace app {

namespace {

// Switches display settings and reports their state back to the menu. Most commands come as a pair
// of functions: one flips a bit or flag in a global, the other reads the same bit to set the check
// or radio mark, so both must agree on the bit. Commands that form a radio pair share one bit and
// change it only when the chosen side is not already active. The Element Viewing Options dialog
// edits several option bits at once. After a change the handlers repaint, refresh the grid or
// redraw the cursor as the setting requires.
constexpr CommandId kShowPadsCommand = 32802;
constexpr CommandId kShowTracesCommand = 32803;
constexpr CommandId kShowSelectedCommand = 32804;
constexpr CommandId kShowUnselectedCommand = 32805;
constexpr CommandId kElementOptionsCommand = 32806;
constexpr CommandId kShowPolygonsCommand = 33221;
constexpr CommandId kSelectedInWhiteCommand = 33081;
constexpr CommandId kSelectedInContrastCommand = 33082;
constexpr CommandId kFullScreenCursorCommand = 32792;
constexpr CommandId kDragCursorCommand = 32933;
constexpr CommandId kPanAtMarginsCommand = 33086;
constexpr CommandId kDisplayGridCommand = 32789;
constexpr CommandId kGridUnitsCommand = 32790;
constexpr CommandId kGridAnchoredCommand = 32914;
constexpr CommandId kGridDraggedCommand = 32915;
constexpr CommandId kGridFixedCommand = 32916;
constexpr CommandId kGridVariableCommand = 32917;
constexpr CommandId kXYDisplayCommand = 32911;
constexpr CommandId kPolarDisplayCommand = 32912;
constexpr CommandId kScrollBarsCommand = 33178;
constexpr CommandId kXorLayerColorsCommand = 33226;
constexpr CommandId kRefreshCommand = 33004;

// The gVisibilityMask bit of a visibility command.
std::uint8_t VisibilityBitOf(CommandId id) {
    switch (id) {
        case kShowPadsCommand:
            return engine::kShowPads;
        case kShowTracesCommand:
            return engine::kShowTraces;
        case kShowPolygonsCommand:
            return engine::kShowPolygons;
        case kShowSelectedCommand:
            return engine::kShowSelected;
        case kShowUnselectedCommand:
            return engine::kShowUnselected;
        default:
            // Zero is harmless to both callers: the toggle leaves the mask as it was, and the
            // state shows unchecked.
            return 0;
    }
}

void ToggleVisibility(CommandId id) {
    // Exclusive or flips this one bit and keeps the others, so running the command twice restores
    // the mask.
    engine::gVisibilityMask ^= VisibilityBitOf(id);
    engine::RequestViewRedraw();
    FocusView();
}

void VisibilityState(CommandId id, CommandState& state) {
    state.checked = (engine::gVisibilityMask & VisibilityBitOf(id)) != 0;
}

// Template 190 over the option bytes: each member is loaded from its bit and
// written back on OK.
class CElementViewOptions : public ui::Dialog {
  public:
    static constexpr int kTemplate = 190;
    static constexpr int kPadOutlinesRadio = 1191;
    static constexpr int kTracesRadio = 1189;
    static constexpr int kContrastCheck = 1336;
    static constexpr int kContrastRadio = 1337;

    CElementViewOptions() : ui::Dialog(kTemplate, nullptr) {
        // Three settings come from the display options byte, while pad outlines come from bit 0x10
        // of the tool options. The two outline radios are inverted: a set bit gives index 0. A
        // display byte of 0x14 therefore loads traces_ as 0, contrast_ as true and byIntensity_ as
        // 0.
        const std::uint8_t view = engine::gOptions.gDisplayOptions();
        padOutlines_ = (engine::gOptions.gToolOptions() & 0x10) != 0 ? 0 : 1;
        traces_ = (view & 0x10) != 0 ? 0 : 1;
        contrast_ = (view & 0x04) != 0;
        byIntensity_ = (view & 0x08) != 0 ? 1 : 0;
    }

  protected:
    void DoDataExchange(ui::DataExchange& dx) override {
        ui::DdxRadio(dx, kPadOutlinesRadio, padOutlines_);
        ui::DdxRadio(dx, kTracesRadio, traces_);
        ui::DdxCheck(dx, kContrastCheck, contrast_);
        ui::DdxRadio(dx, kContrastRadio, byIntensity_);
        // The exchange runs in both directions. When the controls are being filled it stops here,
        // so the option bytes change only on saving.
        if (!dx.IsSaving()) return;
        // Mirrors the constructor: index 0 sets the 0x10 bits, whereas contrast and intensity set
        // their bits directly. Change a mapping in both places or the dialog will show the
        // opposite of what it stored.
        SetBit(engine::gOptions.gToolOptions(), 0x10, padOutlines_ == 0);
        SetBit(engine::gOptions.gDisplayOptions(), 0x10, traces_ == 0);
        SetBit(engine::gOptions.gDisplayOptions(), 0x04, contrast_);
        SetBit(engine::gOptions.gDisplayOptions(), 0x08, byIntensity_ == 1);
        engine::RequestViewRedraw();
    }

  private:
    // Ref is taken by value, so the option accessors must return an object whose |= and &= write
    // through to the option. A plain byte would be deduced as a copy and the change lost.
    template <typename Ref>
    static void SetBit(Ref ref, std::uint8_t bit, bool on) {
        if (on) {
            ref |= bit;
        } else {
            // Clears the one bit and keeps the rest: clearing 0x04 in 0x1C leaves 0x18. The cast
            // is there because ~ widens the byte to int.
            ref &= static_cast<std::uint8_t>(~bit);
        }
    }

    int padOutlines_ = 0;
    int traces_ = 0;
    bool contrast_ = false;
    int byIntensity_ = 0;
};

void ElementOptions(CommandId) {
    CElementViewOptions dialog;
    // The result is not needed, since DoDataExchange has already stored the options and asked for
    // the redraw when the dialog saves.
    dialog.DoModal();
}

void SelectedColours(CommandId id) {
    const std::uint8_t bit = id == kSelectedInContrastCommand ? 1 : 0;
    // Choosing the colour already in use stops here and avoids a repaint.
    if ((display::gSelectedInContrast & 1) == bit) return;
    // Only bit 0 holds the choice, and the other bits are carried over: 0x06 becomes 0x07 for
    // contrast.
    display::gSelectedInContrast =
        static_cast<std::uint8_t>((display::gSelectedInContrast & ~1u) | bit);
    // The colour affects selected elements only, so the window is repainted just when some of them
    // are shown.
    if (HasShownSelection()) InvalidateViewWindow();
}

void SelectedColoursState(CommandId id, CommandState& state) {
    const bool contrast = (display::gSelectedInContrast & 1) != 0;
    state.radio = (id == kSelectedInContrastCommand) == contrast;
}

// Returns a copy of the byte. Writers must assign through engine::gOptions.gGridOptions() to
// change the option.
std::uint8_t GridOptions() { return engine::gOptions.gGridOptions(); }

void FullScreenCursor(CommandId) {
    // The cross is taken off under the old setting and put back under the new one, so the change
    // of the bit must stay between the two calls.
    display::ShowCursorCross(false);
    engine::gOptions.gGridOptions() =
        static_cast<std::uint8_t>(GridOptions() ^ display::kFullScreenCursor);
    display::ShowCursorCross(true);
    FocusView();
}

void DragCursor(CommandId) {
    // The flag is a member of the view, so without a view there is nothing to toggle, and
    // CursorState shows it unchecked.
    if (gView == nullptr) return;
    gView->DragCursor = gView->DragCursor != 0 ? 0 : 1;
    display::MoveCursorAndPointer(engine::gCursorPos.x, engine::gCursorPos.y);
}

void PanAtMargins(CommandId) {
    engine::gOptions.gGridOptions() =
        static_cast<std::uint8_t>(GridOptions() ^ display::kPanAtViewMargins);
}

void CursorState(CommandId id, CommandState& state) {
    switch (id) {
        case kFullScreenCursorCommand:
            state.checked = (GridOptions() & display::kFullScreenCursor) != 0;
            break;
        case kDragCursorCommand:
            state.checked = gView != nullptr && gView->DragCursor != 0;
            break;
        case kPanAtMarginsCommand:
            state.checked = (GridOptions() & display::kPanAtViewMargins) != 0;
            break;
        default:
            break;
    }
}

void GridCommand(CommandId id) {
    const std::uint8_t options = GridOptions();
    switch (id) {
        case kDisplayGridCommand:
            display::ToggleGridOption(0);
            break;
        case kGridAnchoredCommand:
        case kGridDraggedCommand:
            // ToggleGridOption flips, so it is called only when the bit differs from the choice.
            // With the dragged bit set, Anchored compares true with false and toggles; Dragged
            // compares true with true and leaves it alone.
            if (((options & display::kGridDraggedBit) != 0) != (id == kGridDraggedCommand))
                display::ToggleGridOption(2);
            break;
        case kGridFixedCommand:
        case kGridVariableCommand:
            // Same rule for the other pair: Variable wants the bit set, Fixed wants it clear.
            if (((options & display::kGridVariable) != 0) != (id == kGridVariableCommand))
                display::ToggleGridOption(1);
            break;
        default:
            break;
    }
    FocusView();
}

void GridState(CommandId id, CommandState& state) {
    const std::uint8_t options = GridOptions();
    switch (id) {
        case kDisplayGridCommand:
            state.checked = (options & display::kGridDisplayed) != 0;
            break;
        case kGridAnchoredCommand:
        case kGridDraggedCommand:
            // Both sides of the pair use this test, so exactly one of them is marked for a given
            // bit.
            state.radio =
                ((options & display::kGridDraggedBit) != 0) == (id == kGridDraggedCommand);
            break;
        case kGridFixedCommand:
        case kGridVariableCommand:
            state.radio = ((options & display::kGridVariable) != 0) == (id == kGridVariableCommand);
            break;
        default:
            break;
    }
}

void GridUnits(CommandId) {
    // The dialog gets the address of gGridUnits, and the grid is refreshed only after OK. The
    // focus returns to the view either way.
    CPointEntry entry("Grid units", &engine::gGridUnits, IsLengthValue, nullptr, FormatLengthLimit);
    if (entry.DoModal() == ui::IDOK) display::RefreshGrid();
    FocusView();
}

void CoordinateDisplay(CommandId id) {
    // The only operation is a toggle, so picking the display already active must do nothing.
    if (IsPolarDisplay() != (id == kPolarDisplayCommand)) TogglePolarDisplay();
}

void CoordinateDisplayState(CommandId id, CommandState& state) {
    state.radio = IsPolarDisplay() == (id == kPolarDisplayCommand);
}

void ScrollBars(CommandId) {
    // The whole flag byte is passed on with one bit flipped, which keeps the other view flags.
    display::SetViewFlags(
        true, static_cast<std::uint8_t>(display::gViewFlags ^ display::kViewScrollBars));
}

void ScrollBarsState(CommandId, CommandState& state) {
    state.checked = (display::gViewFlags & display::kViewScrollBars) != 0;
}

void XorLayerColors(CommandId) {
    // Normalises the flag: any nonzero value becomes 0, and 0 becomes 1.
    display::gXorLayerColors = display::gXorLayerColors != 0 ? 0 : 1;
    InvalidateViewWindow();
}

void XorLayerColorsState(CommandId, CommandState& state) {
    state.checked = display::gXorLayerColors != 0;
}

void Refresh(CommandId) { InvalidateViewWindow(); }

}  // namespace

// Ranges rely on neighbouring ids: 32914 to 32917 covers both grid pairs in one row. Show
// Polygons, at 33221, lies far from the other visibility ids and needs its own row. A handler and
// its state function must accept the same ids.
CommandRows ViewVisibilityCommandRows() {
    return {
        {kShowPadsCommand, kShowTracesCommand, ToggleVisibility, VisibilityState},
        {kShowSelectedCommand, kShowUnselectedCommand, ToggleVisibility, VisibilityState},
        {kShowPolygonsCommand, kShowPolygonsCommand, ToggleVisibility, VisibilityState},
        {kElementOptionsCommand, kElementOptionsCommand, ElementOptions, nullptr},
        {kSelectedInWhiteCommand, kSelectedInContrastCommand, SelectedColours,
         SelectedColoursState},
        {kFullScreenCursorCommand, kFullScreenCursorCommand, FullScreenCursor, CursorState},
        {kDragCursorCommand, kDragCursorCommand, DragCursor, CursorState},
        {kPanAtMarginsCommand, kPanAtMarginsCommand, PanAtMargins, CursorState},
        {kDisplayGridCommand, kDisplayGridCommand, GridCommand, GridState},
        {kGridAnchoredCommand, kGridVariableCommand, GridCommand, GridState},
        {kGridUnitsCommand, kGridUnitsCommand, GridUnits, nullptr},
        {kXYDisplayCommand, kPolarDisplayCommand, CoordinateDisplay, CoordinateDisplayState},
        {kScrollBarsCommand, kScrollBarsCommand, ScrollBars, ScrollBarsState},
        {kXorLayerColorsCommand, kXorLayerColorsCommand, XorLayerColors, XorLayerColorsState},
        {kRefreshCommand, kRefreshCommand, Refresh, nullptr},
    };
}

}  // namespace app
