/*
 * Replays recorded displacements through the database's per-layer move, which takes its offset
 * from the global gTranslation rather than from an argument. The offset is therefore stored before
 * MoveLayerByTranslation is called, and the last one stays behind, where the status text for a
 * single layer reads it.
 */
#include "engine/job/undo_replay.h"

#include "engine/core/messages.h"
#include "engine/core/units.h"
#include "engine/core/view_state.h"
#include "engine/geometry/transform.h"
#include "engine/job/block_lists.h"
#include "engine/job/element_database.h"

namespace engine {

uint32_t MoveLayersByTableDefault(const DisplacementTable& table) {
    uint32_t moved = 0;
    for (int layer = 1; layer <= kHighestLayerNumber; ++layer) {
        if (table[layer] == Point{}) continue;
        gTranslation = table[layer];
        // A layer whose move returns 0 is not counted, so the result can be lower than the number
        // of non-zero entries in the table.
        if (MoveLayerByTranslation(layer) != 0) ++moved;
    }
    return moved;
}

int ReportLayersMovedDefault(int count, const char* suffix) {
    const char* tail = suffix != nullptr ? suffix : "";
    if (count == 1) {
        ShowStatus("One layer moved by %s%s",
                   FormatUserPair(gTranslation.x, gTranslation.y).c_str(), tail);
    } else {
        ShowStatus("%d layers moved%s", count, tail);
    }
    if (count > 0) gRedrawPending = 1;
    return count;
}

Hook<uint32_t(const DisplacementTable&)> MoveLayersByTableHook("MoveLayersByTable",
                                                               MoveLayersByTableDefault);

Hook<int(int, const char*)> ReportLayersMovedHook("ReportLayersMoved", ReportLayersMovedDefault);

Hook<void(const Point&, bool)> ShiftAllDataHook("ShiftAllData", [](const Point& offset, bool) {
    gTranslation = offset;
    for (int layer = 1; layer <= kHighestLayerNumber; ++layer) MoveLayerByTranslation(layer);
    gRedrawPending = 1;
});

}  // namespace engine
