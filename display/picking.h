// Picking: the shown element nearest a point, by a distance rule per kind,
// made active, selected or deselected, or handed to the drawing tool; the
// walk over the shown elements of Go > Active; and the per-layer offsets of
// Align. Distances are 64-bit.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/hook.h"
#include "engine/geometry/point.h"
#include "engine/job/element_register.h"
#include "engine/job/undo_replay.h"

namespace engine {
struct StepRepeatLevel;
}  // namespace engine

namespace display {

// ---- Module state ------------------------------------------------------------------

extern engine::Point gPickPoint;              // the point picked at
extern std::uint64_t gPickBest;               // best distance so far (kNoDistance: none)
extern engine::ElementLocator gFoundLocator;  // bank, block and node of the best element
extern std::uint32_t gFoundRepeatId;          // step-and-repeat level of the hit (0: none)
extern engine::Point gFoundOffset;            // step-and-repeat copy offset of the hit
extern std::uint8_t gPickOnBody;              // the drawing tool's best hit is on a body
extern std::int32_t gActiveIndex;             // position of the active element in the walk (-1)
extern std::uint32_t gWalkCount;              // elements passed in the current walk

// ---- What the program around the display decides -----------------------------------

// The element kinds the special selection lets a pick take (pads 1, traces and
// arcs 2, polygons 16). Default: every kind.
extern engine::Hook<int()> PickKindsHook;
// The special selection accepts gCurrentElement. Default: yes.
extern engine::Hook<bool()> PickFilterHook;
// A new active element was set; with showStatus its properties are shown.
// Default: nothing.
extern engine::Hook<void(const engine::ElementRegister& element, bool showStatus)>
    ActiveElementSetHook;

// ---- Picks ---------------------------------------------------------------------------

// Why nothing can be picked: no data, every layer with data hidden, or no
// element kind both shown and allowed. kPickable when a search can run.
enum class PickBlock { kPickable, kNoData, kAllLayersHidden, kNoKinds };
PickBlock WhyNothingToPick(int kinds);
// The status text for a blocked pick, with a warning beep; nothing else changes.
void ReportNothingToPick(PickBlock why);

// Resets the search at point; returns kinds AND the shown kinds.
int PrepareSearch(int kinds, const engine::Point& point);
// The nearest element at the cursor in bank 0 (bankMode 0), 1 (1) or both
// (other): out filled, optionally made active and the cursor put on its
// picked point. False when nothing was found; when there is nothing to
// search at all, that is said in the status pane and nothing changes.
bool FindNearestElement(engine::ElementRegister& out, int bankMode, bool activate, bool goTo);
// Selects (or deselects) the nearest element at point; true when one moved.
bool SelectAtPoint(bool deselect, const engine::Point* point, bool activate);
// The drawing tool's snap: the nearest trace or arc end, or body when strictly
// nearer, over the shown layers (all of them, or the current one).
bool PickTraceOrArc(bool allLayers, engine::ElementRegister& out, engine::Point* outPoint,
                    bool unfiltered);

// ---- The active element ------------------------------------------------------------------

void SetActiveElement(const engine::ElementRegister* element, bool showStatus);
// Pad: its point; trace: the selected end; arc: the centre (selector 255) or
// the selected absolute end; polygon: the vertex after the cursor.
engine::Point ActiveElementPoint(const engine::ElementRegister* element);
void GoToActivePoint();
// An active element that is shown; otherwise message 83 or 38 and false.
bool CheckActiveElement();
// Go > Active: 0 First, 1 Next, 2 Previous.
void GoActive(int which);

// ---- Selection and layers ---------------------------------------------------------------

// Select: the staged elements painted and bank 2 merged into bank 1; deselect:
// bank 3 into bank 0. The count is reported; returns it.
std::uint32_t ReportSelectionChange(bool select);
// "%d X %d. Step: %s" with the level's counts and step.
std::string FormatStepRepeat(const engine::StepRepeatLevel& level);
// Moves each layer 1..99 whose entry is not (0, 0) by it; the number moved.
std::uint32_t MoveLayersByTable(const engine::DisplacementTable& table);
// Edit > Move Layers > Align: every other visible layer moved so that its
// point nearest the active element's point (same aperture) lands on it.
void AlignLayers();
// The point projects onto the segment within limit of it.
bool IsPointNearSegment(const engine::Point* point, const engine::Segment* segment,
                        std::uint64_t limit);
void ClearFoundElement();

// Back to the start: nothing found, no active index.
void ResetPickingState();

}  // namespace display
