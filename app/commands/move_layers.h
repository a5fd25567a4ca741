// Moving whole layers by gTranslation: Move Layers > Move, Move Chosen, Move
// By Displacement, Center To Frame and Center To Layers. Each move changes
// the layers first and then records one undo step holding how far each layer
// went, and only when some layer moved.
#pragma once

#include "engine/geometry/segment.h"
#include "engine/job/undo_replay.h"

namespace engine {
struct LayerSet;
}

namespace app {

// "One layer moved by X, Y" or "%d layers moved", with the suffix; a redraw
// asked for when any moved. Returns count. (Also the undo replay's report.)
int ReportLayersMoved(int count, const char* suffix);
// The report, then, when any layer moved, the undo step with the table and
// the change noted. False when none moved.
bool FinishLayerMove(int count, const engine::DisplacementTable& table);
// Every member layer holding data (hidden ones too) moves by gTranslation.
bool MoveLayerSet(const engine::LayerSet& layers);
// The Move Chosen tool's click: from the mark to the cursor.
void MoveChosenLayers(const engine::LayerSet& layers);
// The visible layers of first..last move by gTranslation.
bool MoveVisibleLayerRange(int first, int last);
// The visible layers of the apply range; a move by (0, 0) is error 86.
bool MoveActiveLayers();
// The Move Layers tool's click: from the mark to the cursor.
void MoveVisibleLayers();
// Move By Displacement...: the offset entered, then MoveActiveLayers.
void MoveLayersByDisplacement();

// The box of the visible layers of the apply range (scratch layers skipped),
// grown by the apertures when asked; the frame when there is no data.
engine::Segment ActiveLayersExtent(bool growByAperture);
// Adds the layer's box, grown by its apertures, unless it is hidden or scratch.
void AddLayerExtentUnlessScratch(engine::Segment& box, int layer);
// The layers first..last centred on the frame, together or each on its own.
bool CenterLayersInFrame(int first, int last, bool together);
// The Center Layers In Frame dialog: 0 individually, 1 together, -1 cancelled.
int AskCenterLayersMode();
// Move Layers > Center To Frame.
void CenterLayersInFrameCommand();
// Move Layers > Center To Layers: the current layer onto the centre of the
// other visible layers.
void CenterCurrentLayerToLayers();

}  // namespace app
