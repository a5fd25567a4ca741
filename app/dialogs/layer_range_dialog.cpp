/*
 * Asks for a range of layers and, when opened for a move, publishes the layer being moved through
 * the engine's apply range while the dialog is up. OnInitDialog saves the old apply range before
 * setting its own, and OnCancel restores it; after OK the new one stays in force. The range typed
 * takes another path: the saving pass parses it into gLayerRangeEntry, from which
 * RunLayerRangeDialog copies it for its caller.
 */
#include "app/dialogs/layer_range_dialog.h"

#include "app/dialogs/data_checks.h"
#include "engine/job/element_database.h"
#include "engine/job/layer_operations.h"
#include "engine/job/layer_set.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"

namespace app {

namespace {

// "12-34" is the longest range of layers 1..99.
constexpr int kLayerRangeTextLimit = 5;

}  // namespace

platform::Hook<std::vector<int>()> LayersTableSelectedRowsHook("LayersTableSelectedRows",
                                                               [] { return std::vector<int>(); });

int LayersTableSelectionCount() { return static_cast<int>(LayersTableSelectedRowsHook().size()); }

CLayerRangeDialog::CLayerRangeDialog(const char* firstWord, const char* secondWord, int source,
                                     int initialDestination)
    : ui::Dialog(kLayerRangeTemplate, nullptr),
      text(std::to_string(initialDestination)),
      firstWord_(firstWord),
      secondWord_(secondWord),
      source_(source) {}

bool CLayerRangeDialog::OnInitDialog() {
    EditItem(kLayerTextEdit).SetTextLimit(kLayerRangeTextLimit);
    const bool focusLeft = ui::Dialog::OnInitDialog();
    int layer = 0;
    if (secondWord_ != nullptr) {
        savedFirst_ = engine::gApplyFirstLayer;
        savedLast_ = engine::gApplyLastLayer;
        // Tells OnCancel that the saved values are real; without a second word they are still the
        // initial zeros and must not be restored.
        rangeSet_ = true;
        layer = source_;
        if (layer == 0) {
            const std::vector<int> rows = LayersTableSelectedRowsHook();
            // Rows count from 0, so a single selected row 4 means layer 5. With no row or several,
            // layer stays 0.
            if (rows.size() == 1) layer = rows.front() + 1;
        }
        if (layer != 0) {
            engine::gApplyFirstLayer = layer;
            engine::gApplyLastLayer = layer;
        } else {
            // First above last makes a range that holds no layer.
            engine::gApplyFirstLayer = 0;
            engine::gApplyLastLayer = -1;
        }
    }
    SetText(engine::LayerRangeCaption(firstWord_, secondWord_, layer));
    return focusLeft;
}

void CLayerRangeDialog::DoDataExchange(ui::DataExchange& dx) {
    ui::DdxText(dx, kLayerTextEdit, text);
    if (!dx.IsSaving()) return;
    // Parsed into a local first, so a bad text leaves the previous gLayerRangeEntry in place.
    engine::NumberRange range;
    if (!range.ParseLayerRange(text.c_str())) {
        DdxFailFormat(dx, kLayerTextEdit,
                      "%s is not a valid layer range.\nEnter a range (l or l-m)\nWhere l and m are "
                      "numbers between 1 and %d",
                      text.c_str(), engine::kHighestLayerNumber);
    }
    engine::gLayerRangeEntry = range;
}

void CLayerRangeDialog::OnCancel() {
    if (rangeSet_) {
        engine::gApplyFirstLayer = savedFirst_;
        engine::gApplyLastLayer = savedLast_;
    }
    ui::Dialog::OnCancel();
}

bool RunLayerRangeDialog(const char* verb, const char* preposition, int source,
                         const std::string& initialText, engine::NumberRange& entry) {
    CLayerRangeDialog dialog(verb, preposition, source, 0);
    // Replaces the "0" that the constructor made from its last argument, before the dialog opens
    // and shows it.
    dialog.text = initialText;
    // On Cancel, entry is left as the caller passed it.
    if (dialog.DoModal() != ui::IDOK) return false;
    entry = engine::gLayerRangeEntry;
    return true;
}

}  // namespace app
