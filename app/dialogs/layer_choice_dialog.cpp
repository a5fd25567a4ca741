/*
 * Offers the layers in a combo box and turns the answer back into a layer number.
 * FillLayerChoiceCombo and ReadLayerChoice share one rule, that item i stands for layer i + 1, and
 * take the combo box or exchange as a parameter, so other dialogs can use them too.
 * CLayerChoiceDialog fills the box when it opens and, on OK, uses its command id to decide whether
 * the layer becomes the destination or is acted on at once.
 */
#include "app/dialogs/layer_choice_dialog.h"

#include <cstdio>
#include <optional>
#include <string>

#include "app/dialogs/dialog_helpers.h"
#include "engine/job/element_database.h"
#include "engine/job/layer_operations.h"
#include "engine/job/layer_set.h"
#include "engine/job/layer_table.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"

namespace app {

namespace {

// The file name of the layer's path, "<Unnamed>" for a layer without one.
std::string ShortLayerName(int layer) {
    const std::string name = engine::LayerNameOf(layer);
    if (name.empty()) return "<Unnamed>";
    // "C:\jobs\top.gbr" and "C:top.gbr" both give "top.gbr"; a name with no separator is kept
    // whole.
    const std::size_t cut = name.find_last_of("\\/:");
    return cut == std::string::npos ? name : name.substr(cut + 1);
}

}  // namespace

void FillLayerChoiceCombo(ui::ComboBox& combo, int layer) {
    for (int n = 1; n <= engine::kHighestLayerNumber; ++n) {
        char number[8];
        // Padded to two places, so layer 7 reads " 7" and the numbers line up.
        std::snprintf(number, sizeof number, "%2d", n);
        combo.AddString(std::string(number) + ") (" + engine::LayerTypeCodeOf(n) + ") " +
                        ShortLayerName(n));
    }
    combo.SetCurSel(layer - 1);
}

int ReadLayerChoice(ui::DataExchange& dx, int controlId) {
    const ui::ComboBox& combo = dx.GetDialog().ComboItem(controlId);
    // A selected item wins over the text; the text is parsed when nothing is selected, as after
    // typing a number.
    if (combo.GetCurSel() >= 0) return combo.GetCurSel() + 1;
    const std::string text = combo.GetText();
    const std::optional<std::int64_t> typed = LeadingInteger(text);
    // Checked while still 64 bits wide, so a huge number can't wrap into a legal layer in the cast
    // below. That line also relies on the failure not returning, as typed may be empty.
    if (!typed || !engine::IsDataLayer(*typed)) {
        ui::FailExchange(dx, controlId, text + " is not a legal layer");
    }
    return static_cast<int>(*typed);
}

CLayerChoiceDialog::CLayerChoiceDialog(int commandId, const char* caption)
    : ui::Dialog(kLayerChoiceTemplate, nullptr), commandId_(commandId), caption_(caption) {}

bool CLayerChoiceDialog::OnInitDialog() {
    const bool focusLeft = ui::Dialog::OnInitDialog();
    // The two selection commands open on the last destination, the others on the current layer.
    const bool destination =
        commandId_ == kTransferSelectionCommand || commandId_ == kReplicateSelectionCommand;
    FillLayerChoiceCombo(ComboItem(kLayerChoiceCombo),
                         destination ? engine::gDestinationLayer : engine::gCurrentLayer);
    SetText(std::string(caption_ != nullptr ? caption_ : "") + " Layer");
    return focusLeft;
}

void CLayerChoiceDialog::DoDataExchange(ui::DataExchange& dx) {
    if (!dx.IsSaving()) return;
    const int layer = ReadLayerChoice(dx, kLayerChoiceCombo);
    switch (commandId_) {
        case kTransferSelectionCommand:
        case kReplicateSelectionCommand:
            engine::gDestinationLayer = layer;
            break;
        case kMakeLayerActiveCommand:
            engine::ApplyLayerAction(layer, 0);
            break;
        case kToggleVisibilityCommand:
            engine::ApplyLayerAction(layer, 1);
            break;
        default:
            engine::ApplyLayerAction(layer, 2);
            break;
    }
}

}  // namespace app
