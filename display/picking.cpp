/*
 * Finds the element nearest a point and acts on it: makes it active, goes to it, selects or
 * deselects it, steps through the shown elements and aligns layers to the active one.
 * PrepareSearch resets the shared search globals, the enumerator then calls one callback per
 * element, and each candidate distance from gPickPoint passes through Consider, which records the
 * best hit. CopyFoundElement turns that record into an element register and must run before the
 * next PrepareSearch. Because the state is global, searches cannot be nested; aligning also reuses
 * gPickPoint and gPickBest.
 */
#include "display/picking.h"

#include <functional>
#include <vector>

#include "display/pan.h"
#include "display/pick_distance.h"
#include "engine/apertures/aperture_table.h"
#include "engine/core/messages.h"
#include "engine/core/program_options.h"
#include "engine/core/units.h"
#include "engine/core/view_state.h"
#include "engine/job/apply_walker.h"
#include "engine/job/element_block.h"
#include "engine/job/element_callbacks.h"
#include "engine/job/element_database.h"
#include "engine/job/element_enumerator.h"
#include "engine/job/layer_set.h"
#include "engine/job/layer_table.h"
#include "engine/job/staging_banks.h"
#include "engine/job/step_repeat.h"
#include "engine/job/undo.h"
#include "engine/job/undo_replay.h"

namespace display {

using engine::ElementRegister;
using engine::Point;
using engine::Segment;

engine::Point gPickPoint;
std::uint64_t gPickBest = kNoDistance;
// A null node means that the search found nothing; CopyFoundElement decides by it.
engine::ElementLocator gFoundLocator;
// Zero means the hit was not inside a step-and-repeat copy. Otherwise it is the id of the repeat
// level, and gFoundOffset is the shift of the copy that was hit.
std::uint32_t gFoundRepeatId = 0;
engine::Point gFoundOffset;
std::uint8_t gPickOnBody = 0;
// The active element's position in the walk of WalkShownElements, or -1 when it is not known and
// GoActive has to look for it.
std::int32_t gActiveIndex = -1;
// Counts the elements that passed the filter and did not stop the walk, so after a stop it is the
// zero-based position of the element stopped at, and after a full walk their total.
std::uint32_t gWalkCount = 0;

engine::Hook<int()> PickKindsHook("PickKinds", [] { return 31; });
engine::Hook<bool()> PickFilterHook("PickFilter", [] { return true; });
engine::Hook<void(const ElementRegister&, bool)> ActiveElementSetHook("ActiveElementSet",
                                                                      [](const ElementRegister&,
                                                                         bool) {});

namespace {

constexpr int kPickableKinds = engine::kShowPads | engine::kShowTraces | engine::kShowPolygons;
constexpr int kMessageInspectFirst = 83;
constexpr int kMessageNotVisible = 38;

// Thrown out of the enumerator at a hit at distance 0: nothing can be nearer.
struct ExactHit {};

// The searched kinds of the running search and the tie-break value of the
// best element under the endpoint rules.
int gSearchKinds = 0;
std::uint64_t gBestTieBreak = kNoDistance;
// Where the active element lives, for Go > Active's walk.
engine::ElementLocator gActiveLocator;

bool EndpointsOnly() { return (engine::gOptions.gToolOptions() & 0x02) != 0; }

// Reads gCurrentElement, which must hold the element under test before this is called. With the
// all-apertures setting off and no current aperture, nothing passes.
bool PassesApertureFilter() {
    if (engine::gApplyAllApertures != 0) return true;
    const engine::ApertureSlot* current = engine::CurrentApertureSlot();
    return current != nullptr && engine::gCurrentElement.aperture ==
                                     static_cast<std::uint32_t>(engine::ApertureSlotIndex(current));
}

bool PassesFilter() { return PassesApertureFilter() && PickFilterHook(); }

bool Consider(std::uint64_t d, std::uint64_t tieBreak = kNoDistance) {
    // A smaller distance wins outright; an equal one wins only with a strictly smaller tie-break.
    // Against a best of 5 with tie-break 3, the pair 5 and 2 replaces it and 5 and 3 does not.
    // With the default tie-break an equal distance cannot win.
    if (d > gPickBest || (d == gPickBest && tieBreak >= gBestTieBreak)) return false;
    gFoundLocator = engine::gCursor;
    gFoundRepeatId = engine::gRepeatCopy.id;
    gFoundOffset = Point{engine::gRepeatCopy.offsetX, engine::gRepeatCopy.offsetY};
    gPickBest = d;
    gBestTieBreak = tieBreak;
    // Thrown after the hit is stored, because SearchLayer's catch reports just that the search is
    // over and the callers read the result from the globals.
    if (d == 0) throw ExactHit{};
    return true;
}

// A strictly nearer element replaces the best one; equal ones keep it.
void ConsiderStrict(std::uint64_t d) {
    if (d < gPickBest) Consider(d);
}

bool InCullWindow(std::int32_t x, std::int32_t y) {
    const Segment& w = engine::gCullWindow;
    return x >= w.x1 && x <= w.x2 && y >= w.y1 && y <= w.y2;
}

// The element's stored ends (before the copy offset) against the culling window.
bool TraceEndInWindow() {
    const auto* node = static_cast<const engine::TraceNode*>(engine::gCursor.node);
    return InCullWindow(node->segment.x1, node->segment.y1) ||
           InCullWindow(node->segment.x2, node->segment.y2);
}

bool ArcEndInWindow() {
    const Segment ends =
        engine::ArcEndpoints(static_cast<const engine::ArcNode*>(engine::gCursor.node)->arc);
    return InCullWindow(ends.x1, ends.y1) || InCullWindow(ends.x2, ends.y2);
}

engine::ApplyAction PickPad() {
    if ((gSearchKinds & engine::kShowPads) != 0 && PassesFilter()) {
        const Segment& s = engine::gCurrentElement.segment;
        ConsiderStrict(Manhattan(Point{s.x1, s.y1}, gPickPoint));
    }
    return engine::ApplyAction::Keep;
}

engine::ApplyAction PickPolygon() {
    if ((gSearchKinds & engine::kShowPolygons) == 0 || !PassesFilter())
        return engine::ApplyAction::Keep;
    const auto* node = static_cast<const engine::Polygon*>(engine::gCursor.node);
    const Segment* box = node->Bounds();
    const Segment& w = engine::gCullWindow;
    // Skips polygons whose box lies wholly beside the culling window; boxes that merely touch it
    // are still measured. A polygon without bounds is left out.
    if (box == nullptr || box->x2 < w.x1 || box->x1 > w.x2 || box->y2 < w.y1 || box->y1 > w.y2)
        return engine::ApplyAction::Keep;
    if (engine::gCurrentElement.polygon != nullptr)
        ConsiderStrict(PolygonVertexDistance(*engine::gCurrentElement.polygon, gPickPoint));
    return engine::ApplyAction::Keep;
}

engine::ApplyAction PickTrace() {
    if ((gSearchKinds & engine::kShowTraces) == 0 || !PassesFilter())
        return engine::ApplyAction::Keep;
    const Segment& s = engine::gCurrentElement.segment;
    if (!EndpointsOnly()) {
        ConsiderStrict(TraceBodyDistance(s, gPickPoint));
    } else if (TraceEndInWindow()) {
        const SegmentProjection p = ProjectOntoSegment(gPickPoint, s);
        // The nearer end decides, and the perpendicular distance breaks ties between traces that
        // share an end. For (0,0)-(10,0) and (0,0)-(0,10) picked at (3,1), both ends are 4 away,
        // but the bodies are 1 and 3 away, so the first trace wins in either order of visiting.
        Consider(TraceEndDistance(s, gPickPoint), p.projects ? p.perpendicular : kNoDistance);
    }
    return engine::ApplyAction::Keep;
}

engine::ApplyAction PickArc() {
    if ((gSearchKinds & engine::kShowTraces) == 0 || !PassesFilter())
        return engine::ApplyAction::Keep;
    const engine::ArcRecord& arc = engine::gCurrentElement.arc;
    if (!EndpointsOnly()) {
        ConsiderStrict(ArcBodyDistance(arc, gPickPoint));
    } else if (ArcEndInWindow()) {
        const std::uint64_t radial =
            IsInArcSweep(arc, gPickPoint) ? RadialDistance(arc, gPickPoint) : gPickBest;
        Consider(ArcPointsDistance(arc, gPickPoint), radial);
    }
    return engine::ApplyAction::Keep;
}

// The drawing tool's two passes: ends first, bodies after.
bool gBodyPass = false;
// Lets the body pass take elements that fail the aperture and hook filters. The pass over the ends
// applies the filters regardless.
bool gUnfiltered = false;

engine::ApplyAction SnapTrace() {
    const Segment& s = engine::gCurrentElement.segment;
    if (!gBodyPass) {
        // The distance is compared before gPickOnBody is touched, so that the flag keeps
        // describing the stored best hit when this trace is not taken.
        if (PassesFilter() && TraceEndInWindow() && TraceEndDistance(s, gPickPoint) < gPickBest) {
            gPickOnBody = 0;
            ConsiderStrict(TraceEndDistance(s, gPickPoint));
        }
    } else if (gUnfiltered || PassesFilter()) {
        const SegmentProjection p = ProjectOntoSegment(gPickPoint, s);
        if (p.projects && p.perpendicular < gPickBest) {
            // Must be set before ConsiderStrict: a hit at distance 0 throws from there and nothing
            // after the call would run.
            gPickOnBody = 1;
            ConsiderStrict(p.perpendicular);
        }
    }
    return engine::ApplyAction::Keep;
}

engine::ApplyAction SnapArc() {
    const engine::ArcRecord& arc = engine::gCurrentElement.arc;
    if (!gBodyPass) {
        if (PassesFilter() && ArcEndInWindow() && ArcPointsDistance(arc, gPickPoint) < gPickBest) {
            gPickOnBody = 0;
            ConsiderStrict(ArcPointsDistance(arc, gPickPoint));
        }
    } else if (gUnfiltered || PassesFilter()) {
        // The sweep is tested first because the radial distance alone would also match points
        // beside the missing part of the circle.
        if (IsInArcSweep(arc, gPickPoint) && RadialDistance(arc, gPickPoint) < gPickBest) {
            gPickOnBody = 1;
            ConsiderStrict(RadialDistance(arc, gPickPoint));
        }
    }
    return engine::ApplyAction::Keep;
}

// One layer of one bank with the callbacks; true on an exact hit.
bool SearchLayer(int bank, int layer, const engine::ElementCallbacks& callbacks) {
    try {
        engine::EnumerateElementsByKind(bank, layer, callbacks);
    } catch (const ExactHit&) {
        return true;
    }
    return false;
}

// True means an exact hit that ends the search, not merely that something was found. After false
// there may still be a best element, so callers go on to CopyFoundElement.
bool SearchBank(int bank) {
    if (!engine::IsBankShown(bank)) return false;
    static const engine::ElementCallbacks callbacks{{PickPad, PickTrace, PickArc, PickPolygon}};
    engine::LayerIterator layers;
    layers.StartSelected(bank);
    while (layers.Next()) {
        if (!engine::LayerIsVisibleWithElements(layers.current)) continue;
        if (SearchLayer(bank, layers.current, callbacks)) return true;
    }
    return false;
}

void MoveSegment(Segment& s, const Point& d) {
    s = Segment{s.x1 + d.x, s.y1 + d.y, s.x2 + d.x, s.y2 + d.y};
}

// The found element into out, at the position of the copy it was found in.
bool CopyFoundElement(ElementRegister& out) {
    if (gFoundLocator.node == nullptr) {
        out.Reset();
        return false;
    }
    // The locator names the stored element, so the register starts at the stored position and the
    // copy's offset has to be added below.
    engine::MakeElementFromLocator(out, gFoundLocator);
    const Point offset = gFoundOffset;
    switch (out.kind) {
        case engine::kArcKind:
            out.arc.centre = out.arc.centre + offset;
            // Runs after the centre has moved, since the ends written to the segment are compared
            // with the pick point further down.
            out.ArcEndsToSegment();
            break;
        case engine::kPolygonKind:
            if (out.polygon != nullptr) {
                out.polygon->Translate(offset);
                Point v;
                out.polygon->ClosestVertex(v, gPickPoint.x, gPickPoint.y);
                // A polygon has no two ends, so the vertex nearest the pick is stored as both. The
                // comparison below is then a tie and selects the first end.
                out.segment = Segment{v.x, v.y, v.x, v.y};
            }
            break;
        default:
            MoveSegment(out.segment, offset);
            break;
    }
    // The walk position of the new element is unknown. The locator is remembered so that GoActive
    // can find that position later, and this happens even when the caller does not activate the
    // element.
    gActiveIndex = -1;
    gActiveLocator = gFoundLocator;
    const Segment& s = out.segment;
    out.pointSelector =
        Manhattan(Point{s.x2, s.y2}, gPickPoint) < Manhattan(Point{s.x1, s.y1}, gPickPoint)
            ? engine::kSecondEndPoint
            : engine::kFirstEndPoint;
    return true;
}

// The chosen end, or with exact off the point of the body towards the pick.
Point PickedPoint(const ElementRegister& e, bool exact) {
    if (!exact && e.kind == engine::kTraceKind) {
        const SegmentProjection p = ProjectOntoSegment(gPickPoint, e.segment);
        if (p.projects) return TraceFoot(e.segment, p);
    }
    if (!exact && e.kind == engine::kArcKind && IsInArcSweep(e.arc, gPickPoint))
        return ArcPointTowards(e.arc, gPickPoint);
    return ActiveElementPoint(&e);
}

// The levels from the layer's top-level list down to the one with id.
bool FindLevelPath(engine::ElementBlock* list, std::uint32_t id,
                   std::vector<const engine::StepRepeatLevel*>& path) {
    for (engine::ElementBlock* b = list; b != nullptr; b = b->next) {
        if (!b->IsStepRepeat()) continue;
        path.push_back(&b->Repeat()->level);
        if (b->Repeat()->level.id == id || FindLevelPath(b->Repeat()->nested, id, path))
            return true;
        path.pop_back();
    }
    return false;
}

void ShowRepeatOfHit(const ElementRegister& e) {
    // Hits outside a repeat show no message, and the bank and layer are checked because they index
    // gBanks below.
    if (gFoundRepeatId == 0 || !engine::IsBankNumber(gFoundLocator.bank) ||
        !engine::IsDataLayer(e.layer))
        return;
    std::vector<const engine::StepRepeatLevel*> path;
    FindLevelPath(engine::gBanks[gFoundLocator.bank][e.layer], gFoundRepeatId, path);
    std::string text = "Step and Repeat:";
    for (const engine::StepRepeatLevel* level : path) text += " " + FormatStepRepeat(*level);
    engine::ShowMessage(false, text.c_str());
}

void GoToPickedPoint(const ElementRegister& e) {
    const Point p = PickedPoint(e, EndpointsOnly());
    GoToCoordinates(p.x, p.y);
    ShowRepeatOfHit(e);
}

// The top-level step-and-repeat block of the layer's list holding the level id.
engine::ElementBlock* TopRepeatBlockWith(int bank, int layer, std::uint32_t id) {
    for (engine::ElementBlock* b = engine::gBanks[bank][layer]; b != nullptr; b = b->next) {
        if (!b->IsStepRepeat()) continue;
        std::vector<const engine::StepRepeatLevel*> path;
        if (FindLevelPath(b, id, path)) return b;
    }
    return nullptr;
}

// Every top-level step-and-repeat block of the top level's id, in every layer,
// from the found bank to the head of the insertion bank's lists.
void MoveRepeatBlocksToInsertionBank(int bank, int layer) {
    const engine::ElementBlock* top = TopRepeatBlockWith(bank, layer, gFoundRepeatId);
    if (top == nullptr) return;
    const std::uint32_t id = top->Repeat()->level.id;
    const int into = engine::gInsertionBank;
    for (int l = engine::gHighestLayer[bank]; l >= 1; --l) {
        // Holds the address of the pointer that leads to the current block, so the head of the
        // list is unlinked in the same way as a block further down.
        engine::ElementBlock** link = &engine::gBanks[bank][l];
        while (*link != nullptr) {
            engine::ElementBlock* b = *link;
            if (b->IsStepRepeat() && b->Repeat()->level.id == id) {
                *link = b->next;
                b->next = engine::gBanks[into][l];
                engine::gBanks[into][l] = b;
            } else {
                // Advances only past a block that stays. After an unlink *link already names the
                // following block, and advancing then would skip it.
                link = &b->next;
            }
        }
    }
    // Blocks have moved between the lists directly, so the highest layers of both banks are worked
    // out again.
    engine::RescanHighestLayers({bank, into, -1});
}

// The walk of Go > Active: every shown element once, at its own position.
// visit returns true to stop; the result says whether it stopped.
using WalkVisit = std::function<bool(const engine::ElementLocator& at)>;

bool WalkList(int bank, engine::ElementBlock* list, const WalkVisit& visit) {
    for (engine::ElementBlock* block = list; block != nullptr; block = block->next) {
        if (block->IsStepRepeat()) {
            // The nested list is walked once, whatever the number of copies: a 3 X 4 repeat adds
            // its elements once, not twelve times.
            if (WalkList(bank, block->Repeat()->nested, visit)) return true;
            continue;
        }
        if (!block->IsShown()) continue;
        for (void* node = block->first; node != nullptr;
             node = engine::NextNode(block->kind, node)) {
            const engine::ElementLocator at{bank, block, node};
            // Loaded before the filter, which reads the aperture from gCurrentElement. The walk
            // therefore overwrites that register, and callers must not keep anything in it across
            // a walk.
            engine::MakeElementFromLocator(engine::gCurrentElement, at);
            if (!PassesFilter()) continue;
            if (visit(at)) return true;
            // Counted after visit, so an element that stops the walk is not included and
            // gWalkCount equals its position.
            ++gWalkCount;
        }
    }
    return false;
}

bool WalkShownElements(const WalkVisit& visit) {
    gWalkCount = 0;
    // Brings the apply range up to date before the layer loop reads its first and last layer.
    engine::UpdateApplyRange();
    for (int bank = 0; bank < 2; ++bank) {
        if (!engine::IsBankShown(bank)) continue;
        for (int layer = engine::gApplyFirstLayer; layer <= engine::gApplyLastLayer; ++layer) {
            if (!engine::IsDataLayer(layer) || !engine::IsLayerVisible(layer)) continue;
            if (WalkList(bank, engine::gBanks[bank][layer], visit)) return true;
        }
    }
    return false;
}

// Activates the element at the walk position; false when the walk is shorter.
bool ActivateAtPosition(std::uint32_t position) {
    ElementRegister found;
    engine::ElementLocator where;
    const bool reached = WalkShownElements([&](const engine::ElementLocator& at) {
        // For position 2, the elements at counts 0 and 1 are passed over and the third one stops
        // the walk. If the walk ends before that, nothing is activated and the active element
        // stays as it was.
        if (gWalkCount != position) return false;
        engine::MakeElementFromLocator(found, at);
        where = at;
        return true;
    });
    if (!reached) return false;
    if (found.kind == engine::kArcKind) found.ArcEndsToSegment();
    found.pointSelector = engine::kFirstEndPoint;
    SetActiveElement(&found, true);
    // SetActiveElement stores just the register, so the locator and walk position are set here to
    // match it; the next GoActive continues from them without searching.
    gActiveLocator = where;
    gActiveIndex = static_cast<std::int32_t>(position);
    GoToActivePoint();
    return true;
}

void GoActiveFirst() {
    // With nothing to walk, the request ends in a beep and the active element is unchanged.
    if (!ActivateAtPosition(0)) engine::BeepWarning();
}

// Align's state: the active element's aperture and layer, the nearest point
// of the layer being walked and the offsets found.
std::uint32_t gAlignAperture = 0;
std::uint32_t gAlignLayer = 0;
Point gAlignNearest;
engine::DisplacementTable* gAlignOffsets = nullptr;

void AlignPoint(Point& p) {
    const std::uint64_t d = Manhattan(p, gPickPoint);
    // A strict comparison, so the first of several equally near points on a layer is kept.
    if (d < gPickBest) {
        gPickBest = d;
        gAlignNearest = p;
    }
}

engine::ApplyAction AlignPad() {
    // The register is refreshed from the cursor before its coordinates are read; the trace and arc
    // callbacks do the same.
    engine::LoadCurrentElementFromCursor();
    Point p{engine::gCurrentElement.segment.x1, engine::gCurrentElement.segment.y1};
    AlignPoint(p);
    return engine::ApplyAction::Keep;
}

engine::ApplyAction AlignTrace() {
    engine::LoadCurrentElementFromCursor();
    const Segment& s = engine::gCurrentElement.segment;
    Point a{s.x1, s.y1};
    Point b{s.x2, s.y2};
    AlignPoint(a);
    AlignPoint(b);
    return engine::ApplyAction::Keep;
}

engine::ApplyAction AlignArc() {
    engine::LoadCurrentElementFromCursor();
    const Segment s = engine::ArcEndpoints(engine::gCurrentElement.arc);
    Point a{s.x1, s.y1};
    Point b{s.x2, s.y2};
    AlignPoint(a);
    AlignPoint(b);
    return engine::ApplyAction::Keep;
}

// Restricts the walk to blocks with the active element's aperture, so points are compared between
// like elements.
bool AlignBlockFilter(engine::ElementBlock* block) { return block->aperture == gAlignAperture; }

// Called around each layer. Phase 0 clears the best distance so that layers do not influence each
// other, and the later phase writes the layer's offset. The active element's own layer gets false
// at phase 0 and no offset, as it is the reference the others move to.
bool AlignLayerHook(std::int32_t layer, int phase) {
    if (static_cast<std::uint32_t>(layer) == gAlignLayer) return phase != 0;
    if (phase == 0) {
        gPickBest = kNoDistance;
        return true;
    }
    // A best distance still at kNoDistance means no point matched on this layer, and its table
    // entry is left alone. Otherwise the offset leads from the nearest point to the target: target
    // (100,200) and nearest (90,205) give (10,-5).
    if (gPickBest != kNoDistance && gAlignOffsets != nullptr && engine::IsDataLayer(layer)) {
        const Point target = ActiveElementPoint(&engine::gActiveElement);
        (*gAlignOffsets)[static_cast<std::size_t>(layer)] =
            Point{target.x - gAlignNearest.x, target.y - gAlignNearest.y};
    }
    return true;
}

// The layer move's report and its undo step.
void FinishLayerMove(std::uint32_t count, const engine::DisplacementTable& offsets) {
    // A move that touched nothing leaves no undo step, but its count of zero is still reported.
    if (count > 0) {
        engine::BracketUndoStep(true);
        engine::SaveUndoSnapshot(engine::kUndoSnapshotLayerMove, offsets.data());
        engine::BracketUndoStep(false);
    }
    engine::ReportLayersMovedHook(static_cast<int>(count), "");
}

}  // namespace

// Tests the reasons from the most basic on, so an empty job is reported as having no data rather
// than as having hidden layers. Having both banks hidden counts as no kinds shown.
PickBlock WhyNothingToPick(int kinds) {
    bool anyData = false;
    bool anyVisible = false;
    for (int layer = 1; layer <= engine::gHighestLayerShown; ++layer) {
        if (!engine::LayerHasElements(layer)) continue;
        anyData = true;
        if (engine::IsLayerVisible(layer)) anyVisible = true;
    }
    if (!anyData) return PickBlock::kNoData;
    if (!anyVisible) return PickBlock::kAllLayersHidden;
    if ((kinds & engine::gVisibilityMask & kPickableKinds) == 0 ||
        (!engine::IsBankShown(0) && !engine::IsBankShown(1)))
        return PickBlock::kNoKinds;
    return PickBlock::kPickable;
}

void ReportNothingToPick(PickBlock why) {
    switch (why) {
        case PickBlock::kNoData:
            engine::ShowMessage(false, "\x07Nothing to pick: the job holds no data");
            break;
        case PickBlock::kAllLayersHidden:
            engine::ShowMessage(false, "\x07Nothing to pick: every layer is hidden");
            break;
        case PickBlock::kNoKinds:
            engine::ShowMessage(false, "\x07Nothing to pick: no element kind is shown");
            break;
        case PickBlock::kPickable:
            break;
    }
}

// Returns the kinds that are asked for, visible and pickable; zero means there is nothing to
// search. The previous result is cleared even then, which SelectAtPoint relies on when it skips
// the search and calls CopyFoundElement anyway.
int PrepareSearch(int kinds, const Point& point) {
    gPickBest = kNoDistance;
    gBestTieBreak = kNoDistance;
    gFoundLocator = engine::ElementLocator{};
    gFoundRepeatId = 0;
    gFoundOffset = Point{};
    gPickPoint = point;
    gSearchKinds = kinds & engine::gVisibilityMask & kPickableKinds;
    return gSearchKinds;
}

bool FindNearestElement(ElementRegister& out, int bankMode, bool activate, bool goTo) {
    const int kinds = PickKindsHook();
    const PickBlock why = WhyNothingToPick(kinds);
    if (why != PickBlock::kPickable) {
        ReportNothingToPick(why);
        return false;
    }
    if (PrepareSearch(kinds, engine::gCursorPos) == 0) return false;
    if (bankMode == 0) {
        SearchBank(engine::kUnselectedBank);
    } else if (bankMode == 1) {
        // In the remaining mode the selected bank goes first and an exact hit there ends the
        // search. Otherwise the unselected bank is searched against the same best distance, so its
        // elements have to beat the selected ones rather than merely match them.
        SearchBank(engine::kSelectedBank);
    } else if (!SearchBank(engine::kSelectedBank)) {
        SearchBank(engine::kUnselectedBank);
    }
    if (!CopyFoundElement(out)) return false;
    if (activate) SetActiveElement(&out, true);
    if (goTo) GoToPickedPoint(out);
    return true;
}

bool SelectAtPoint(bool deselect, const Point* point, bool activate) {
    const int kinds = PickKindsHook();
    const PickBlock why = WhyNothingToPick(kinds);
    if (why != PickBlock::kPickable) {
        ReportNothingToPick(why);
        return false;
    }
    const Point at = point != nullptr ? *point : engine::gCursorPos;
    const int bank = deselect ? engine::kSelectedBank : engine::kUnselectedBank;
    // Selecting searches the unselected bank and deselecting the selected one, so the hit always
    // comes from the bank that the element is to leave.
    if (PrepareSearch(kinds, at) != 0) SearchBank(bank);
    ElementRegister& element = engine::gCurrentElement;
    if (!CopyFoundElement(element)) {
        engine::ShowMessagePrintf(false, "\x07Nothing %s", deselect ? "deselected" : "selected");
        return false;
    }
    GoToPickedPoint(element);
    // Set before either branch below: MoveRepeatBlocksToInsertionBank reads it as the destination,
    // and ReportSelectionChange afterwards merges the staging banks.
    engine::gInsertionBank =
        static_cast<std::int8_t>(deselect ? engine::kSelectedStagingBank : engine::kStagingBank);
    // A single copy has no element of its own to move, so a hit inside a repeat moves the blocks
    // of the repeat, and no element is made active.
    if (gFoundRepeatId != 0) {
        MoveRepeatBlocksToInsertionBank(bank, static_cast<int>(element.layer));
    } else {
        SetActiveElement(&element, activate);
        // element refers to the global gCurrentElement, so the old state is copied to keep it
        // independent of later changes to that register.
        const ElementRegister old = element;
        engine::ReplaceElement(old, bank);
    }
    ReportSelectionChange(!deselect);
    return true;
}

bool PickTraceOrArc(bool allLayers, ElementRegister& out, Point* outPoint, bool unfiltered) {
    if (PrepareSearch(engine::kShowTraces, engine::gCursorPos) == 0) return false;
    static const engine::ElementCallbacks callbacks{{nullptr, SnapTrace, SnapArc, nullptr}};
    // The callbacks take no arguments, so the options of this search reach SnapTrace and SnapArc
    // through globals.
    gUnfiltered = unfiltered;
    gPickOnBody = 0;
    const engine::LayerTest test = engine::LayerSelectionTest(allLayers);
    bool exact = false;
    for (int layer = 1; layer <= engine::gHighestLayerShown && !exact; ++layer) {
        if (!test(layer)) continue;
        for (int bank : {engine::kSelectedBank, engine::kUnselectedBank}) {
            if (exact || !engine::IsBankShown(bank)) continue;
            // Ends are tried before bodies on each bank and layer. The best distance carries over
            // between passes, so a body must be strictly nearer than the best end found so far,
            // and an end wins a tie with a body of the same layer and bank.
            for (bool body : {false, true}) {
                gBodyPass = body;
                if (!exact) exact = SearchLayer(bank, layer, callbacks);
            }
        }
    }
    if (!CopyFoundElement(out)) return false;
    // An end hit gives that end, a body hit the foot on the trace or the point on the arc.
    // outPoint is not written when nothing is found.
    if (outPoint != nullptr) *outPoint = PickedPoint(out, gPickOnBody == 0);
    return true;
}

void SetActiveElement(const ElementRegister* element, bool showStatus) {
    if (element == nullptr) return;
    engine::gActiveElement = *element;
    // The hook runs after the copy, so it sees the new element already in place.
    ActiveElementSetHook(engine::gActiveElement, showStatus);
}

Point ActiveElementPoint(const ElementRegister* e) {
    if (e == nullptr) return engine::gCursorPos;
    const Segment& s = e->segment;
    switch (e->kind) {
        case engine::kTraceKind:
            return e->pointSelector == engine::kSecondEndPoint ? Point{s.x2, s.y2}
                                                               : Point{s.x1, s.y1};
        case engine::kArcKind: {
            if (e->pointSelector == engine::kArcCentrePoint) return e->arc.centre;
            // Takes the ends from the arc record itself, so the answer does not depend on the
            // segment having been filled by ArcEndsToSegment.
            const Segment ends = engine::ArcEndpoints(e->arc);
            return e->pointSelector == engine::kSecondEndPoint ? Point{ends.x2, ends.y2}
                                                               : Point{ends.x1, ends.y1};
        }
        case engine::kPolygonKind: {
            // Starts from the cursor position, which is also what a polygon element without a
            // polygon returns.
            Point v = engine::gCursorPos;
            if (e->polygon != nullptr) e->polygon->VertexAfter(v, &engine::gCursorPos);
            return v;
        }
        default:
            return Point{s.x1, s.y1};
    }
}

void GoToActivePoint() {
    const Point p = ActiveElementPoint(&engine::gActiveElement);
    GoToCoordinates(p.x, p.y);
}

bool CheckActiveElement() {
    const ElementRegister& e = engine::gActiveElement;
    if (e.kind >= engine::kStepRepeatKind) return engine::ReportError(kMessageInspectFirst);
    if (!engine::IsLayerVisible(static_cast<std::int32_t>(e.layer)) ||
        !engine::IsKindVisible(e.kind) ||
        (e.kind != engine::kPolygonKind && engine::IsApertureBlanked(static_cast<int>(e.aperture))))
        return engine::ReportError(kMessageNotVisible);
    return true;
}

// Zero goes to the first element, 1 to the next, and other values step back. Both directions wrap
// around with a beep, and the wrap to the last element applies to 2.
void GoActive(int which) {
    if (which == 0) {
        GoActiveFirst();
        return;
    }
    // The position is unknown after a pick, so the walk looks for the remembered node. If it is
    // not among the shown elements the index stays -1, and stepping forward then starts at
    // position 0.
    if (gActiveIndex < 0) {
        const engine::ElementLocator active = gActiveLocator;
        if (active.node != nullptr && WalkShownElements([&](const engine::ElementLocator& at) {
                return at.node == active.node;
            }))
            gActiveIndex = static_cast<std::int32_t>(gWalkCount);
    }
    std::int64_t position = std::int64_t{gActiveIndex} + (which == 1 ? 1 : -1);
    if (which == 2 && position < 0) {
        engine::BeepWarning();
        // A visitor that does not stop makes the walk count everything: with 5 elements gWalkCount
        // becomes 5 and the last position is 4. With none the position is -1 and the test below
        // handles it.
        WalkShownElements([](const engine::ElementLocator&) { return false; });
        position = std::int64_t{gWalkCount} - 1;
    }
    // Running past the end shows up as a failed activation, which is how stepping forward from the
    // last element returns to the first.
    if (position < 0 || !ActivateAtPosition(static_cast<std::uint32_t>(position))) {
        engine::BeepWarning();
        GoActiveFirst();
    }
}

std::uint32_t ReportSelectionChange(bool select) {
    // Bank 2 joins the selection, bank 3 leaves it; an open undo step files
    // the move so that undo moves the elements back.
    const std::uint32_t count = engine::PaintAndMergeStagingBanks(true, true);
    if (!select && count != 0) engine::gRedrawPending = 1;
    return engine::ReportElementCount(select ? "selected" : "deselected", count);
}

std::string FormatStepRepeat(const engine::StepRepeatLevel& level) {
    return engine::FormatText("%u X %u. Step: %s", level.countX, level.countY,
                              engine::FormatPointXY(Point{level.stepX, level.stepY}).c_str());
}

std::uint32_t MoveLayersByTable(const engine::DisplacementTable& table) {
    return engine::MoveLayersByTableHook(table);
}

void AlignLayers() {
    if (!CheckActiveElement()) return;
    engine::DisplacementTable offsets{};
    const ElementRegister& active = engine::gActiveElement;
    gPickPoint = ActiveElementPoint(&active);
    gAlignAperture = active.aperture;
    gAlignLayer = active.layer;
    // Points at a local table for the duration of the walk, so it has to be cleared again before
    // this function returns, on failure too.
    gAlignOffsets = &offsets;
    engine::ElementCallbacks callbacks;
    // Just the active element's kind gets a callback, so pads align to pads and traces to traces.
    // Other kinds, polygons among them, register none and no offset is found.
    switch (active.kind) {
        case engine::kPadKind:
            callbacks.byKind[engine::kPadKind] = AlignPad;
            break;
        case engine::kTraceKind:
            callbacks.byKind[engine::kTraceKind] = AlignTrace;
            break;
        case engine::kArcKind:
            callbacks.byKind[engine::kArcKind] = AlignArc;
            break;
        default:
            break;
    }
    // Align moves the other layers: the walk covers every visible layer, also
    // outside All mode (where the range would be the active element's layer).
    engine::SetApplyRangeToVisibleLayers();
    engine::gApplyLayerHook = AlignLayerHook;
    const bool ok = engine::ApplyToVisibleElementsFiltered(false, callbacks, AlignBlockFilter);
    gAlignOffsets = nullptr;
    if (!ok) return;
    // The layers are moved first, because the count of moved elements decides whether an undo step
    // is recorded with the same offsets.
    FinishLayerMove(MoveLayersByTable(offsets), offsets);
}

bool IsPointNearSegment(const Point* point, const Segment* segment, std::uint64_t limit) {
    if (point == nullptr || segment == nullptr) return false;
    const SegmentProjection p = ProjectOntoSegment(*point, *segment);
    // The limit is inclusive, and points beyond the ends do not count however close they are. For
    // (0,0)-(10,0) and limit 5, the point (3,5) is near and (12,0) is not.
    return p.projects && p.perpendicular <= limit;
}

// Clearing the locator alone is enough, since CopyFoundElement tests its node before reading the
// other results.
void ClearFoundElement() { gFoundLocator = engine::ElementLocator{}; }

void ResetPickingState() {
    gPickPoint = Point{};
    gPickBest = kNoDistance;
    gBestTieBreak = kNoDistance;
    gFoundLocator = engine::ElementLocator{};
    // Both locators hold node pointers, so a reset has to drop this one as well as the found one;
    // otherwise GoActive would still search for the old node. gActiveElement itself is not changed
    // here.
    gActiveLocator = engine::ElementLocator{};
    gFoundRepeatId = 0;
    gFoundOffset = Point{};
    gPickOnBody = 0;
    gActiveIndex = -1;
    gWalkCount = 0;
    gSearchKinds = 0;
}

}  // namespace display
