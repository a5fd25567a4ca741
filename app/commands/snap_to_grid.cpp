/*
 * Snaps the selected pads, traces and arcs to the grid within a tolerance. OnSnapToGrid asks for
 * the tolerance and stores it in the options, and SnapSelectionToGrid installs the grid as the
 * point transform and applies one callback per element kind inside a single undo bracket. Each
 * callback works on a copy of the geometry and returns whether the element is kept, re-filed or
 * deleted. The elements staged on the way are merged back at the end.
 */
#include "app/commands/snap_to_grid.h"

#include "app/commands/command_groups.h"
#include "app/commands/selection_rule.h"
#include "app/dialogs/value_entry.h"
#include "display/grid.h"
#include "engine/core/program_options.h"
#include "engine/core/shell_services.h"
#include "engine/core/view_state.h"
#include "engine/geometry/arc.h"
#include "engine/geometry/transform.h"
#include "engine/job/apply_selection.h"
#include "engine/job/element_block.h"
#include "engine/job/element_register.h"
#include "engine/job/staging_banks.h"
#include "engine/job/undo.h"

namespace app {

namespace {

using engine::ApplyAction;

// The last slot is null: there is no snap callback for the fourth kind.
const engine::ElementCallbacks kSnapCallbacks{{SnapPad, SnapTrace, SnapArc, nullptr}};

void RunSnapToGrid(CommandId) { OnSnapToGrid(); }

void UpdateSnapToGrid(CommandId, CommandState& state) {
    state.enabled = HasShownSelection() && display::IsGridDisplayed();
}

}  // namespace

// Needs the grid installed as gPointTransform beforehand. Returns true only when p changed.
bool SnapPointWithinTolerance(engine::Point* p) {
    engine::Point q = *p;
    engine::gPointTransform(q);
    if (q == *p) return false;
    const auto tolerance = static_cast<uint32_t>(engine::gOptions.gSnapTolerance());
    // A tolerance of 0 means no limit. With 50, a point 60 from its grid node stays where it is.
    if (tolerance != 0 && static_cast<uint32_t>(engine::Distance(*p, q)) > tolerance) return false;
    *p = q;
    return true;
}

bool SnapSegmentEnds(engine::Segment* s) {
    engine::Point end = s->End();
    engine::Point start = s->Start();
    // Both calls are made before the results are combined; joined directly by ||, a moved end
    // would leave the start unsnapped.
    const bool endMoved = SnapPointWithinTolerance(&end);
    const bool startMoved = SnapPointWithinTolerance(&start);
    s->SetEnd(end);
    s->SetStart(start);
    return endMoved || startMoved;
}

ApplyAction SnapPad() {
    auto* pad = static_cast<engine::PadNode*>(engine::gCursor.node);
    engine::Point p{pad->x, pad->y};
    if (!SnapPointWithinTolerance(&p)) return ApplyAction::Keep;
    // Saved before the node is written, so that undo records the old position.
    engine::SaveElementForUndo();
    pad->x = p.x;
    pad->y = p.y;
    return ApplyAction::Refile;
}

ApplyAction SnapTrace() {
    auto* trace = static_cast<engine::TraceNode*>(engine::gCursor.node);
    engine::Segment s = trace->segment;
    if (!SnapSegmentEnds(&s)) return ApplyAction::Keep;
    // Both ends on one node: the trace goes, and undo brings it back.
    if (!s.HasLength()) return ApplyAction::DeleteWithUndo;
    engine::SaveElementForUndo();
    trace->segment = s;
    return ApplyAction::Refile;
}

ApplyAction SnapArc() {
    auto* node = static_cast<engine::ArcNode*>(engine::gCursor.node);
    engine::ArcRecord absolute = node->arc;
    absolute.ToAbsolute();
    engine::Segment ends{absolute.start.x, absolute.start.y, absolute.end.x, absolute.end.y};
    if (!SnapSegmentEnds(&ends)) return ApplyAction::Keep;
    // The shifts are measured in absolute coordinates: a start at (103, 98) snapped to (100, 100)
    // gives (-3, 2), and an end out of tolerance gives (0, 0).
    const engine::Point startShift = ends.Start() - absolute.start;
    const engine::Point endShift = ends.End() - absolute.end;

    // The start is dragged onto its node with the end held, then the end onto
    // its own; a full circle moves whole with its start.
    engine::ArcRecord arc = node->arc;
    engine::gTranslation = startShift;
    // The stretching is done on the copy, so when either step fails the node is unchanged and
    // nothing has been saved for undo.
    if (!engine::StretchArcEnd(arc, true)) return ApplyAction::Keep;
    if (arc.quadrantMask != engine::kArcMaskFullCircle) {
        engine::gTranslation = endShift;
        if (!engine::StretchArcEnd(arc, false)) return ApplyAction::Keep;
    }
    engine::SaveElementForUndo();
    node->arc = arc;
    return ApplyAction::Refile;
}

bool NoteApplyCountRedraw() {
    if (engine::gApplyCount == 0) return false;
    engine::gRedrawPending = 1;
    return true;
}

bool SnapSelectionToGrid() {
    // Must come before the walk, because the callbacks snap through this transform.
    engine::SetPointTransform(display::SnapToGrid);
    engine::BracketUndoStep(true);
    if (engine::ApplyToVisibleSelection(&kSnapCallbacks)) {
        engine::ReportApplyCount("snapped");
        engine::SelectAllElements(false);
    }
    // Whatever the walk re-filed comes back, also from a walk that failed part
    // way: the elements left the selection when they were staged.
    engine::MergeStagingBanksAndRedraw();
    // Closed only after the merge, which keeps the whole snap in one undo step.
    engine::BracketUndoStep(false);
    return engine::NoteDocumentChange(NoteApplyCountRedraw(), true);
}

void OnSnapToGrid() {
    int tolerance = engine::gOptions.gSnapTolerance();
    CDimensionEntry ask("Tolerance", &tolerance);
    if (ask.DoModal() != ui::IDOK) return;
    // Stored before the walk, since SnapPointWithinTolerance reads the tolerance from the options;
    // it is also the value offered next time.
    engine::gOptions.gSnapTolerance() = tolerance;
    SnapSelectionToGrid();
}

CommandRows SnapToGridCommandRows() {
    return {{kSnapToGridCommand, kSnapToGridCommand, RunSnapToGrid, UpdateSnapToGrid}};
}

}  // namespace app
