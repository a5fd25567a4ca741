/*
 * Moves whole layers by the shared displacement gTranslation. A command sets gTranslation first,
 * from the mark, a dialog or the centres of two boxes, and a loop then moves the layers one at a
 * time and enters each displacement in a table. The loops end in FinishLayerMove, which reports
 * the count and stores the table as one undo step. The apply range is global as well, so the
 * commands that work on it bring it up to date before they read it.
 */
#include "app/commands/move_layers.h"

#include "app/commands/move_copy_selection.h"
#include "app/dialogs/xy_entry.h"
#include "engine/core/messages.h"
#include "engine/core/shell_services.h"
#include "engine/core/view_state.h"
#include "engine/geometry/transform.h"
#include "engine/job/block_lists.h"
#include "engine/job/element_database.h"
#include "engine/job/extents.h"
#include "engine/job/layer_set.h"
#include "engine/job/layer_table.h"
#include "engine/job/undo.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog.h"

namespace app {

using engine::DisplacementTable;
using engine::Point;
using engine::Segment;

namespace {

inline constexpr int kCenterLayersTemplate = 197;
inline constexpr int kIndividuallyRadio = 1100;

class CCenterLayersInFrame : public ui::Dialog {
  public:
    // The radio group starts at the Individually button, so index 1, together, is preselected.
    CCenterLayersInFrame() : ui::Dialog(kCenterLayersTemplate, nullptr) {}
    int together = 1;

  protected:
    void DoDataExchange(ui::DataExchange& dx) override {
        ui::DdxRadio(dx, kIndividuallyRadio, together);
    }
};

// An empty layer's box comes back as all zeros.
bool HoldsBox(const Segment& box) { return box != Segment{} && box.IsNormalized(); }

}  // namespace

int ReportLayersMoved(int count, const char* suffix) {
    return engine::ReportLayersMovedDefault(count, suffix);
}

// Call this after the layers have moved. The table is indexed by layer number, and a layer that
// stayed put keeps its (0, 0) entry. With a count of 0 only the report is made, so no empty undo
// step appears.
bool FinishLayerMove(int count, const DisplacementTable& table) {
    ReportLayersMoved(count, nullptr);
    if (count == 0) return false;
    engine::BracketUndoStep(true);
    engine::SaveUndoSnapshot(engine::kUndoSnapshotLayerMove, table.data());
    engine::BracketUndoStep(false);
    engine::NoteDocumentChange(engine::gRedrawPending != 0, true);
    return true;
}

bool MoveLayerSet(const engine::LayerSet& layers) {
    engine::WaitCursorScope wait;
    DisplacementTable table{};
    int count = 0;
    for (int layer = 1; layer <= engine::kHighestLayerNumber; ++layer) {
        if (!layers.Contains(layer)) continue;
        // A layer whose move returns 0 is neither counted nor entered in the table.
        if (engine::MoveLayerByTranslation(layer) == 0) continue;
        table[layer] = engine::gTranslation;
        ++count;
    }
    return FinishLayerMove(count, table);
}

void MoveChosenLayers(const engine::LayerSet& layers) {
    SetTranslationFromMark();
    MoveLayerSet(layers);
}

bool MoveVisibleLayerRange(int first, int last) {
    DisplacementTable table{};
    int count = 0;
    // Layer numbers index the table, so the range is clamped first: 0 to 5 becomes 1 to 5.
    if (first < 1) first = 1;
    if (last > engine::kHighestLayerNumber) last = engine::kHighestLayerNumber;
    for (int layer = first; layer <= last; ++layer) {
        if (!engine::IsLayerVisible(layer)) continue;
        if (engine::MoveLayerByTranslation(layer) == 0) continue;
        table[layer] = engine::gTranslation;
        ++count;
    }
    return FinishLayerMove(count, table);
}

bool MoveActiveLayers() {
    if (engine::gTranslation == Point{}) {
        engine::ReportError(86);
        return false;
    }
    engine::UpdateApplyRange();
    const bool moved = MoveVisibleLayerRange(engine::gApplyFirstLayer, engine::gApplyLastLayer);
    FollowMarkAfterMove(moved);
    return moved;
}

void MoveVisibleLayers() {
    // The result can be ignored here, because MoveActiveLayers rejects a displacement of (0, 0)
    // itself.
    SetTranslationFromMark();
    MoveActiveLayers();
}

void MoveLayersByDisplacement() {
    // Cleared before the dialog opens, so that cancelling leaves no displacement from an earlier
    // command behind.
    engine::gTranslation = Point{};
    Point offset{};
    CPointEntry ask("Move Active Layer(s) By", &offset, nullptr, nullptr);
    if (ask.DoModal() != ui::IDOK) return;
    engine::gTranslation = offset;
    MoveActiveLayers();
}

// Falling back to the frame makes centring harmless without data: both centres are then equal, the
// displacement is (0, 0), and CenterLayersInFrame returns false before moving anything.
Segment ActiveLayersExtent(bool growByAperture) {
    Segment box;
    engine::LayersExtent(box, engine::LayerIsSelected, growByAperture, false, true);
    return HoldsBox(box) ? box : engine::gFrame;
}

// A skipped layer leaves box untouched. A caller that starts from EmptyBox can therefore test
// IsNormalized afterwards to learn whether any layer contributed.
void AddLayerExtentUnlessScratch(Segment& box, int layer) {
    if (!engine::IsLayerVisible(layer) || engine::IsLayerScratch(layer) ||
        !engine::LayerHasElements(layer))
        return;
    Segment layerBox;
    engine::LayerExtent(layerBox, layer, true, true);
    if (!HoldsBox(layerBox)) return;
    box.Include(layerBox.Start());
    box.Include(layerBox.End());
}

bool CenterLayersInFrame(int first, int last, bool together) {
    if (together) {
        // One displacement serves all the layers, which keeps their positions relative to each
        // other. With the frame's centre at (500, 500) and the data's at (200, 300), it is (300,
        // 200).
        if (!SetTranslationBetweenCentres(engine::gFrame, ActiveLayersExtent(true))) return false;
        return MoveVisibleLayerRange(first, last);
    }
    DisplacementTable table{};
    int count = 0;
    for (int layer = first < 1 ? 1 : first; layer <= last && layer <= engine::kHighestLayerNumber;
         ++layer) {
        if (!engine::LayerIsVisibleWithElements(layer)) continue;
        Segment box;
        engine::LayerExtent(box, layer, true, true);
        if (!box.HasLength()) continue;
        // gTranslation is set anew for each layer, which is why the table keeps one displacement
        // per layer. A layer already centred is passed over.
        if (!SetTranslationBetweenCentres(engine::gFrame, box)) continue;
        if (engine::MoveLayerByTranslation(layer) == 0) continue;
        table[layer] = engine::gTranslation;
        ++count;
    }
    return FinishLayerMove(count, table);
}

int AskCenterLayersMode() {
    CCenterLayersInFrame ask;
    if (ask.DoModal() != ui::IDOK) return -1;
    return ask.together;
}

void CenterLayersInFrameCommand() {
    engine::UpdateApplyRange();
    // With a single layer in the range both modes give the same result, so the question is
    // skipped.
    bool together = engine::gApplyFirstLayer == engine::gApplyLastLayer;
    if (!together) {
        const int mode = AskCenterLayersMode();
        if (mode < 0) return;
        together = mode == 1;
    }
    CenterLayersInFrame(engine::gApplyFirstLayer, engine::gApplyLastLayer, together);
}

void CenterCurrentLayerToLayers() {
    const int current = engine::gCurrentLayer;
    Segment mine = engine::EmptyBox();
    AddLayerExtentUnlessScratch(mine, current);
    engine::gTranslation = Point{};
    if (mine.IsNormalized()) {
        engine::SetApplyRangeToVisibleLayers();
        Segment others = engine::EmptyBox();
        for (int layer = engine::gApplyFirstLayer; layer <= engine::gApplyLastLayer; ++layer) {
            if (layer != current) AddLayerExtentUnlessScratch(others, layer);
        }
        // The others' centre is the target and only the current layer moves. The warning beep
        // below covers the remaining cases: the current layer or the others give no box, or the
        // centres already agree.
        if (others.IsNormalized() && SetTranslationBetweenCentres(others, mine)) {
            MoveVisibleLayerRange(current, current);
            return;
        }
    }
    engine::BeepWarning();
}

}  // namespace app
