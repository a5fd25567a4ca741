// Drill tools and the elements of the NC drill reader: holes (pads), slots
// (traces) and drilled circles (arcs), each with the NC-tool aperture of the
// selected tool.
#include "engine/apertures/tool_table.h"
#include "engine/apertures/transcoding.h"
#include "engine/core/shell_services.h"
#include "engine/geometry/arc.h"
#include "engine/geometry/segment.h"
#include "engine/job/element_database.h"
#include "engine/job/layer_set.h"
#include "formats/drill/drill_frame.h"
#include "formats/load_driver.h"
#include "formats/reader_abort.h"

namespace formats {

namespace {

// A tool above 255 was selected: the holes that follow go to the previous tool.
bool gToolRejected = false;

// The elements the read made.
int64_t gHolesMade = 0;

// DrillRow polls when i % 4096 is 4095, so rows shorter than 4096 holes do not poll.
constexpr int32_t kHolesPerAbortPoll = 4096;

void CheckDrillArea(const engine::Point& p) {
    if (!engine::IsCoordinateInRange(p.x) || !engine::IsCoordinateInRange(p.y))
        AbortDrillRead(kDrillAreaError);
}

// Selects the insertion block of the kind for the tool's aperture (moving to
// the next layer first after an end of program).
void PrepareDrillBlock(int kind) {
    // Without a selected tool, tool 1 is taken, because the lines below dereference
    // gDrillToolAperture.
    if (gDrillToolAperture == nullptr) SelectDrillTool(1);
    // This has to come before gCurrentLayer is read below; otherwise the element would still go to
    // the old layer.
    AdvanceLoadLayerIfPending();
    const int index = engine::ApertureSlotIndex(gDrillToolAperture);
    engine::gCurrentElement.aperture = static_cast<uint32_t>(index);
    engine::gCurrentElement.layer = static_cast<uint32_t>(engine::gCurrentLayer);
    engine::gCurrentElement.kind = static_cast<uint8_t>(kind);
    engine::SelectInsertionBlock(engine::gCurrentLayer, kind, static_cast<uint32_t>(index));
    gDrillToolAperture->flags |= engine::kSlotMarked;
}

// Before each element: the budget.
void CountHole() {
    // The check comes before the increment, so gHolesMade stays within kMaxDrillHoles.
    CheckDrillHoleBudget(1);
    ++gHolesMade;
    if (gToolRejected) ++gHolesAfterRejectedTool;
}

}  // namespace

// ---- Tools ---------------------------------------------------------------------------------

int SelectDrillTool(int tool) {
    // Tool 0 leaves the current tool and gToolRejected as they are; the zero result tells
    // ReadToolSelection that the line is done.
    if (tool == 0) return 0;
    if (!engine::IsValidToolNumber(tool)) {
        DrillWarning(kToolRangeWarning, kDrillLineError);
        // gDrillToolAperture is deliberately not touched on this path, so later holes still have
        // an aperture, and CountHole tallies them until a valid tool is selected.
        gDrillTool = 0;
        gToolRejected = true;
        return 0;
    }
    gDrillToolAperture = engine::ResolveDrillToolAperture(nullptr, tool);
    gDrillTool = tool;
    // The next hole must select a block for the new aperture instead of joining the old one.
    gDrillNewBlock = true;
    gToolRejected = false;
    return tool;
}

// The size may resolve to another aperture slot, and then the next hole needs a new block. The
// flag set at the end makes canned text derive its dot pitch from this diameter.
void SetCurrentToolDiameter(int32_t size) {
    if (gDrillToolAperture == nullptr) return;
    engine::ApertureSlot* slot = engine::ResolveDrillToolAperture(gDrillToolAperture, size);
    if (slot != gDrillToolAperture) gDrillNewBlock = true;
    gDrillToolAperture = slot;
    slot->flags |= kSlotDiameterGiven;
}

// Without a tool the result is 0, so G84 then subtracts nothing from the circle's diameter.
int32_t CurrentToolDiameter() {
    return gDrillToolAperture != nullptr ? gDrillToolAperture->shape.sizeX : 0;
}

int64_t DrillHolesMade() { return gHolesMade; }

// Comparing with the remainder avoids the sum gHolesMade + more, which could overflow. With 3
// elements left, 3 pass and 4 abort. Nothing is reserved: CountHole still counts each element.
void CheckDrillHoleBudget(int64_t more) {
    if (more > kMaxDrillHoles - gHolesMade) AbortDrillRead(kDrillNestingError);
}

void ResetDrillToolState() {
    gToolRejected = false;
    gHolesMade = 0;
}

// ---- Elements
// ------------------------------------------------------------------------------------

void DrillHole() { DrillHoleAt(gDrillPosition); }

// The position moves first, since repeated holes and incremental coordinates continue from the
// last hole.
void DrillHoleAt(const engine::Point& p) {
    gDrillPosition = p;
    CheckDrillArea(p);
    CountHole();
    // Consecutive holes of one tool share a pad block. Slots, circles and arcs select blocks of
    // their own kind and set the flag again.
    if (gDrillNewBlock) {
        PrepareDrillBlock(engine::kPadKind);
        gDrillNewBlock = false;
    }
    // When the pad is not accepted, the block is selected anew and the pad is added once more.
    if (!engine::AddPadNode(p)) {
        PrepareDrillBlock(engine::kPadKind);
        engine::AddPadNode(p);
    }
}

// Pass from as a value of its own, not as a reference to gDrillPosition, which is overwritten
// before from is read.
void DrillSlot(const engine::Point& from, const engine::Point& to) {
    gDrillPosition = to;
    CheckDrillArea(from);
    CheckDrillArea(to);
    CountHole();
    PrepareDrillBlock(engine::kTraceKind);
    engine::Segment s;
    s.x1 = from.x;
    s.y1 = from.y;
    s.x2 = to.x;
    s.y2 = to.y;
    engine::AddTraceNode(s);
    // The insertion block is now one for traces, so the next hole must go back to a pad block.
    gDrillNewBlock = true;
}

// The radius is that of the tool's centre path. ReadPosition halves the drilled diameter less the
// tool's: 5000 with a 1000 tool gives 2000.
void DrillCircle(const engine::Point& centre, int32_t radius) {
    gDrillPosition = centre;
    CheckDrillArea(centre);
    CountHole();
    PrepareDrillBlock(engine::kArcKind);
    engine::ArcRecord arc;
    arc.SetCircle(centre, radius);
    engine::AddArcNode(arc);
    gDrillNewBlock = true;
}

bool DrillArc(const engine::Point& from, const engine::Point& to, const engine::Point& centre,
              bool counterClockwise) {
    gDrillPosition = to;
    CheckDrillArea(from);
    CheckDrillArea(to);
    CheckDrillArea(centre);
    engine::ArcRecord arc;
    arc.centre = centre;
    // Start and end are stored relative to the centre, not as board positions.
    arc.start = from - centre;
    arc.end = to - centre;
    // An arc that does not fit adds no element and is not counted, but gDrillPosition has already
    // moved to its end.
    if (!arc.Fit(counterClockwise, false)) return false;
    PrepareDrillBlock(engine::kArcKind);
    engine::AddArcNode(arc);
    gDrillNewBlock = true;
    CountHole();
    return true;
}

// Delta is start minus end, so holes lie at start - delta * f. With count 5, start.x 1000 and
// delta.x -400 they fall at 1000, 1100, 1200, 1300 and 1400.
void DrillRow(int32_t count, const engine::Point& start, const engine::Point& delta) {
    if (count <= 0) return;
    // Checking the whole row first stops an excessive count before any hole is made.
    CheckDrillHoleBudget(count);
    // A single hole would make steps 0 and the fraction below 0 / 0.
    if (count == 1) {
        DrillHoleAt(start);
        return;
    }
    const double steps = static_cast<double>(count - 1);
    for (int32_t i = 0; i < count; ++i) {
        if (i % kHolesPerAbortPoll == kHolesPerAbortPoll - 1 && engine::PollUserAbort())
            AbortOperationQuietly();
        // Each hole is computed from the start, so rounding errors do not add up along the row.
        const double f = static_cast<double>(i) / steps;
        DrillHoleAt(engine::Point{engine::RoundToInt32(start.x - delta.x * f),
                                  engine::RoundToInt32(start.y - delta.y * f)});
    }
}

// Both rows start at the same end. Along Y with start (0,0), delta (-300,-400) and count 5, the
// rows stand at x 0 and x 300, each with y from 0 to 400 in steps of 100.
void DrillTwoRows(int32_t count, const engine::Point& start, const engine::Point& delta,
                  bool alongY) {
    CheckDrillHoleBudget(2 * int64_t{count});
    if (alongY) {
        DrillRow(count, start, engine::Point{0, delta.y});
        DrillRow(count, AddDrillPoints(start, engine::Point{engine::NegateInt32(delta.x), 0}),
                 engine::Point{0, delta.y});
    } else {
        DrillRow(count, start, engine::Point{delta.x, 0});
        DrillRow(count, AddDrillPoints(start, engine::Point{0, engine::NegateInt32(delta.y)}),
                 engine::Point{delta.x, 0});
    }
}

}  // namespace formats
