// Whole-layer moves from the Layers Table: Swap, Replicate and Transfer of
// the selected rows, Order by B Layer and the renumbering of board layers.
// Each button press or ordering is one undo step.
#include <vector>

#include "app/layers_table/layers_table.h"
#include "engine/core/messages.h"
#include "engine/core/shell_services.h"
#include "engine/core/view_state.h"
#include "engine/job/apply_walker.h"
#include "engine/job/dcode_range.h"
#include "engine/job/element_database.h"
#include "engine/job/layer_set.h"
#include "engine/job/layer_table.h"
#include "engine/job/undo.h"
#include "platform/ui/controls.h"

namespace app {

namespace {

// Layers count from 1 and grid rows from 0, so row 4 stands for layer 5 throughout.
constexpr int kLayers = engine::kHighestLayerNumber;

bool IsSelectedRow(int row) {
    return gLayersTableGrid != nullptr && gLayersTableGrid->IsRowSelected(row);
}

// Opens an undo step for the scope; on leaving it the step closes and the
// document change is noted.
class TableUndoStep {
  public:
    TableUndoStep() { engine::BracketUndoStep(true); }
    ~TableUndoStep() {
        // The step closes before the change is noted, and gRedrawPending is read only here, so a
        // redraw requested during the moves is passed on.
        engine::BracketUndoStep(false);
        engine::NoteDocumentChange(engine::gRedrawPending != 0, true);
    }
    // A copy would close the same undo step a second time when it is destroyed.
    TableUndoStep(const TableUndoStep&) = delete;
    TableUndoStep& operator=(const TableUndoStep&) = delete;
};

}  // namespace

// Moves one row to the first unselected layer at or after gLayerRangeEntry.first, which then
// advances past it so the next call continues from there. With first at 3 and layers 3 and 4
// selected, the destination is 5 and first becomes 6. False means the move failed or no
// destination was left.
bool MoveTableLayer(engine::LayerMoveMode mode, int row) {
    // Indexed by the mode, so the order must match the values of LayerMoveMode.
    static const char* const kVerbs[] = {"transfer", "replicate", "swap"};
    for (int destination = std::max(engine::gLayerRangeEntry.first, 1); destination <= kLayers;
         ++destination) {
        if (IsSelectedRow(destination - 1)) continue;
        const bool moved = engine::MoveLayerContents(mode, row + 1, destination);
        engine::gLayerRangeEntry.first = destination + 1;
        RefreshLayerRow(destination);
        RefreshLayerRow(row + 1);
        return moved;
    }
    engine::ShowFormattedError("Cannot %s %d %s %d", kVerbs[mode], row + 1,
                               mode == engine::kSwapLayer ? "with" : "to", kLayers + 1);
    return false;
}

void MoveSelectedTableLayers(engine::LayerMoveMode mode) {
    if (gLayersTableGrid == nullptr) return;
    const std::vector<int> rows = gLayersTableGrid->SelectedRows();
    if (rows.empty()) {
        engine::ShowFormattedError("You need to select one or more layers first");
        return;
    }
    // The proposed destination is the layer after the last selected row: row 3 is layer 4, so 5 is
    // offered, capped at kLayers.
    const int initial = std::min(rows.back() + 2, kLayers);
    engine::NumberRange* range = engine::AskLayerRange(mode, 0, initial);
    if (range == nullptr) return;
    if (range->last < range->first) range->last = range->first;
    bool overlaps = false;
    for (int row : rows) overlaps = overlaps || range->Contains(row + 1);
    if (overlaps &&
        !engine::AskContinue("Destination layers will be different from selected layers"))
        return;
    // Opened only after the questions are answered, so cancelling leaves no undo step; it stays
    // open until the function returns.
    TableUndoStep step;
    // One replicated row fills the whole range: layers 4 to 6 take three calls, until first is 7.
    // In the other cases each row gets one destination and the end of the range is not consulted.
    if (mode == engine::kReplicateLayer && rows.size() == 1) {
        const int last = range->last;
        while (engine::gLayerRangeEntry.first <= last) {
            if (!MoveTableLayer(mode, rows.front())) break;
        }
        return;
    }
    for (int row : rows) {
        if (!MoveTableLayer(mode, row)) break;
    }
}

int OrderLayersByBoardLayer() {
    if (gLayersTableGrid != nullptr) gLayersTableGrid->EndEdit();
    const int highest = std::clamp(engine::gHighestLayerShown, 1, kLayers);
    int moves = 0;
    {
        TableUndoStep step;
        // A selection sort that also closes gaps, since empty layers are never chosen. It relies
        // on SwapLayers carrying the board number along. Board numbers 3, 1, 2 on layers 1 to 3
        // become 1, 3, 2 and then 1, 2, 3, which counts as two moves.
        for (int position = 1; position <= highest; ++position) {
            int chosen = 0;
            for (int layer = position; layer <= highest; ++layer) {
                if (!engine::LayerHasElements(layer)) continue;
                if (chosen == 0 || BoardLayerSortKey(layer) < BoardLayerSortKey(chosen)) {
                    chosen = layer;
                }
            }
            // No loaded layer remains from this position up, so the order is complete.
            if (chosen == 0) break;
            if (chosen == position) continue;
            // The colours stay with the positions, as every layer swap leaves them.
            if (!engine::SwapLayers(position, chosen)) break;
            ++moves;
        }
        if (moves != 0) {
            engine::RescanSelectionBanks();
            engine::MarkDocumentModified();
        }
    }
    RefreshLayersTable();
    engine::ShowResult("%s", engine::FormatCountPhrase("transferred", moves, "layer").c_str());
    return moves;
}

void RenumberBoardLayers() {
    if (gLayersTableGrid != nullptr) gLayersTableGrid->EndEdit();
    for (int layer = kLayers; layer >= 1; --layer) {
        engine::LayerRecord& record = engine::LayerRecordOf(layer);
        // Layers already carrying their own number are not flagged as changed or redrawn.
        if (record.boardLayer == layer) continue;
        record.boardLayer = static_cast<std::uint8_t>(layer);
        record.flags |= engine::kLayerChanged;
        RefreshLayerRow(layer);
    }
}

}  // namespace app
