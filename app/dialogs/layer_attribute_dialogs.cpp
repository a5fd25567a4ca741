/*
 * Runs two small dialogs that write one attribute straight into the layer they were opened for.
 * The write sits in the saving pass of DoDataExchange, so Cancel needs no undoing. The name
 * travels through a member and an edit, while the board layer number is read from the combo box
 * itself and has no member.
 */
#include "app/dialogs/layer_attribute_dialogs.h"

#include <cstdint>
#include <optional>

#include "app/dialogs/data_checks.h"
#include "app/dialogs/dialog_helpers.h"
#include "app/dialogs/file_dialogs.h"
#include "engine/core/shell_services.h"
#include "engine/job/element_database.h"
#include "engine/job/layer_operations.h"
#include "engine/job/layer_table.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"

namespace app {

namespace {

constexpr int kHighestBoardLayer = 99;

}  // namespace

CSetLayerName::CSetLayerName(int layer)
    : ui::Dialog(kSetLayerNameTemplate, nullptr), name(engine::LayerNameOf(layer)), layer_(layer) {}

void CSetLayerName::DoDataExchange(ui::DataExchange& dx) {
    ui::DdxText(dx, kLayerNameEdit, name);
    // Stored also when unchanged: the layer is marked as renamed all the same.
    if (dx.IsSaving()) engine::SetLayerNameAndRefresh(layer_, name.c_str());
}

void CSetLayerName::OnCommand(int id, ui::Notify code) {
    if (id == kLayerNameBrowse && code == ui::Notify::Clicked) {
        OnBrowse();
    } else {
        ui::Dialog::OnCommand(id, code);
    }
}

void CSetLayerName::OnBrowse() {
    const std::string title = "Layer " + std::to_string(layer_) + " Name";
    // The chooser starts from the layer's stored name, not from text typed in the edit since.
    CFileBrowse browse(title.c_str(), engine::LayerNameOf(layer_), nullptr, false);
    if (browse.DoModal() != ui::IDOK) return;
    name = browse.PathName();
    // The saving pass reads the edit, so setting the member alone would lose the chosen path on
    // OK.
    EditItem(kLayerNameEdit).SetText(name);
}

CBoardLayerNumber::CBoardLayerNumber(int layer)
    : ui::Dialog(kBoardLayerTemplate, nullptr), layer_(layer) {}

bool CBoardLayerNumber::OnInitDialog() {
    const bool focusLeft = ui::Dialog::OnInitDialog();
    ui::ComboBox& combo = ComboItem(kBoardLayerCombo);
    // Items are added from 0 upwards, so an item's index equals its number and the layer's board
    // number can be used as the selection.
    for (int n = 0; n <= kHighestBoardLayer; ++n) combo.AddString(std::to_string(n));
    combo.SetCurSel(engine::BoardLayerOf(layer_));
    return focusLeft;
}

void CBoardLayerNumber::DoDataExchange(ui::DataExchange& dx) {
    if (!dx.IsSaving()) return;
    const std::string text = ComboItem(kBoardLayerCombo).GetText();
    // Text that begins with no number counts as 0 and passes the range check.
    const std::int64_t number = LeadingInteger(text).value_or(0);
    if (number < 0 || number > kHighestBoardLayer) {
        // The store below relies on this call not returning: 300 would otherwise be cut to 44 by
        // the cast to eight bits.
        DdxFailFormat(dx, kBoardLayerCombo,
                      "'%s' is not a valid board layer number\nEnter a value between 0 and %d",
                      text.c_str(), kHighestBoardLayer);
    }
    engine::LayerRecordOf(layer_).boardLayer = static_cast<std::uint8_t>(number);
    engine::MarkDocumentModified();
}

}  // namespace app
