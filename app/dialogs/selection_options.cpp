/*
 * Gathers selection settings scattered over engine globals, program options and the main frame
 * into one dialog, and spreads them out again. The constructor reads them into members,
 * OnInitDialog fills the two lists, and a saving DoDataExchange ends in Store. The layer is
 * handled apart: it has no member and is read straight from its combo box.
 */
#include "app/dialogs/selection_options.h"

#include "app/ui/bar_readouts.h"
#include "app/ui/layer_list.h"
#include "app/ui/main_frame.h"
#include "app/ui/net_filter.h"
#include "engine/apertures/aperture_table.h"
#include "engine/core/program_options.h"
#include "engine/job/apply_walker.h"
#include "engine/job/element_database.h"
#include "engine/job/layer_operations.h"
#include "engine/job/layer_set.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"

namespace app {

namespace {

constexpr std::uint8_t kEndPointsOnlyBit = 0x02;

}  // namespace

// Some settings are kept in the opposite sense of their control: gAllLayersMode 0 ticks the
// current layer box, gNetFilterOff 0 ticks the current net box, and a nonzero gApplyInside selects
// radio index 0.
CSelectionOptions::CSelectionOptions()
    : ui::Dialog(kTemplate),
      currentLayerOnly(engine::gAllLayersMode == 0),
      dcode(engine::CurrentDCode()),
      frameSide(engine::gApplyInside != 0 ? 0 : 1),
      endPointsOnly((engine::gOptions.gToolOptions() & kEndPointsOnlyBit) != 0),
      net(FormatAttributeFilter(gAttributeFilter)),
      currentNetOnly(gNetFilterOff == 0) {
    const CMainFrame* frame = MainFrame();
    currentDCodeOnly = frame != nullptr && frame->onlyCurrentDCode != 0;
    special = gSpecialSelection;
}

bool CSelectionOptions::OnInitDialog() {
    ui::Dialog::OnInitDialog();
    CLayerComboBox(ComboItem(kLayerCombo)).Fill(false, engine::gCurrentLayer, 1);
    ui::ComboBox& specials = ComboItem(kSpecialCombo);
    specials.ResetContent();
    for (const std::string& item : SpecialSelectionItems()) specials.AddString(item);
    // Chosen after the refill, since emptying the list drops an earlier selection.
    specials.SetCurSel(gSpecialSelection);
    return true;
}

void CSelectionOptions::DoDataExchange(ui::DataExchange& dx) {
    ui::DdxCBIndex(dx, kSpecialCombo, special);
    ui::DdxCheck(dx, kCurrentLayerOnly, currentLayerOnly);
    ui::DdxText(dx, kDCodeEdit, dcode);
    ui::DdxCheck(dx, kCurrentDCodeOnly, currentDCodeOnly);
    ui::DdxRadio(dx, kInsideRadio, frameSide);
    ui::DdxCheck(dx, kEndPointsOnly, endPointsOnly);
    ui::DdxText(dx, kNetEdit, net);
    ui::DdxCheck(dx, kCurrentNetOnly, currentNetOnly);
    // Store reads the members, so it must follow the last transfer above.
    if (dx.IsSaving()) Store(dx);
}

void CSelectionOptions::Store(ui::DataExchange& dx) {
    // Row 0 is layer 1; a row of -1 would give 0, which is left to IsDataLayer to judge.
    const int layer = 1 + ComboItem(kLayerCombo).GetCurSel();
    if (engine::IsDataLayer(layer)) engine::MakeLayerCurrent(layer);
    // The layer stays current when the D code is refused: the dialog stays
    // open on the D code's edit, whose refusal the aperture table reported.
    if (dcode < 0 || !engine::SelectDCode(dcode)) {
        // The throw skips the stores below, so the remaining settings keep their old values.
        dx.PrepareControl(kDCodeEdit);
        throw ui::DataExchangeFailure(kDCodeEdit);
    }
    if (special >= 0) SetSpecialSelection(special);
    engine::gAllLayersMode = currentLayerOnly ? 0 : 1;
    if (CMainFrame* frame = MainFrame()) frame->onlyCurrentDCode = currentDCodeOnly ? 1 : 0;
    engine::gApplyInside = frameSide == 0 ? 1 : 0;
    std::uint8_t options = engine::gOptions.gToolOptions();
    // Changes this bit alone: 0x05 becomes 0x07 with the box ticked, and 0x07 goes back to 0x05
    // without it.
    options = static_cast<std::uint8_t>(endPointsOnly ? options | kEndPointsOnlyBit
                                                      : options & ~kEndPointsOnlyBit);
    engine::gOptions.gToolOptions() = options;
    gAttributeFilter = ParseAttributeFilter(net);
    gAttributeFilterChanged = 1;
    gNetFilterOff = currentNetOnly ? 0 : 1;
}

bool OnSelectionOptions() {
    CSelectionOptions dialog;
    return dialog.DoModal() == ui::IDOK;
}

}  // namespace app
