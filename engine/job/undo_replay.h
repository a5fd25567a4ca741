// The calls with which Edit > Undo replays the snapshots of layer moves and
// of shifts of all data. Their owners (element picking, the mouse tools, the
// layer commands) install them; the defaults do the data part with the
// database's own layer move.
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/hook.h"
#include "engine/geometry/point.h"

namespace engine {

// Payload of a layer-move snapshot: how far each layer moved, by layer number
// (index 0 unused, (0, 0) for layers left in place).
using DisplacementTable = std::array<Point, 100>;

// Moves every layer 1..99 whose entry is not (0, 0) by it (gTranslation = the
// entry, then MoveLayerByTranslation); returns how many layers moved.
// Default: exactly that.
extern Hook<uint32_t(const DisplacementTable& table)> MoveLayersByTableHook;
// Shows "One layer moved by %s%s" (gTranslation as a user-unit pair, then the
// suffix) for one layer, else "%d layers moved%s"; sets gRedrawPending when
// count > 0; returns count. A null suffix is the empty text. Default: exactly that.
extern Hook<int(int count, const char* suffix)> ReportLayersMovedHook;
// Moves all data by offset (gTranslation = offset, every layer moved); with
// undoing, no undo step is recorded. Default: the layers' data only, and a
// redraw requested; the view's positions stay where they are.
extern Hook<void(const Point& offset, bool undoing)> ShiftAllDataHook;

// The defaults, for owners that wrap them.
uint32_t MoveLayersByTableDefault(const DisplacementTable& table);
int ReportLayersMovedDefault(int count, const char* suffix);

}  // namespace engine
