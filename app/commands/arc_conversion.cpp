/*
 * Replaces arcs by smaller pieces, either arcs cut at the quadrants or straight traces.
 * ConvertArcs picks the callback, after the dialog has stored the chord settings in the globals,
 * and RunArcConversion walks the visible elements with it inside one undo bracket. For each arc
 * the callback collects all its pieces, passes them to InsertPieces and asks the walker to delete
 * the arc. The callbacks share the engine's current element and cursor with the walker, so
 * InsertPieces puts both back. New pieces wait in a staging bank until the walk has ended.
 */
#include "app/commands/arc_conversion.h"

#include <cmath>
#include <vector>

#include "app/commands/command_groups.h"
#include "app/dialogs/data_checks.h"
#include "app/document.h"
#include "engine/core/abort.h"
#include "engine/core/messages.h"
#include "engine/core/units.h"
#include "engine/geometry/arc.h"
#include "engine/job/apply_walker.h"
#include "engine/job/element_block.h"
#include "engine/job/element_database.h"
#include "engine/job/element_register.h"
#include "engine/job/layer_set.h"
#include "engine/job/staging_banks.h"
#include "engine/job/undo.h"
#include "platform/ui/data_exchange.h"

namespace app {

std::uint8_t gChordMethod = kChordByAngle;
std::int32_t gChordLength = 4000;
double gChordAngle = 10.0;
std::int32_t gArcPieceCount = 0;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Zero is excluded because an arc cannot be stepped by it; 90 itself is allowed. A value that is
// not a number fails both comparisons and is refused.
bool IsChordAngle(double degrees) { return degrees > 0.0 && degrees <= 90.0; }

void CheckChordAngle(ui::DataExchange& dx, int id, double degrees) {
    DdvCheckValue(dx, id, degrees, IsChordAngle(degrees), "%g is not a valid chord angle value",
                  "larger than 0 and smaller or equal to 90");
}

// The cast holds only while the walker stands on an arc, which RunArcConversion ensures by
// registering its callback for the arc kind alone.
const engine::ArcNode& CursorArc() {
    return *static_cast<const engine::ArcNode*>(engine::gCursor.node);
}

// Inserts the elements into the run's staging bank with the arc's layer and
// aperture, keeping the walker's element and cursor. They are all made before
// the first goes in, so that a piece that cannot be made leaves nothing behind.
void InsertPieces(const std::vector<engine::ElementRegister>& pieces) {
    const engine::ElementRegister saved = engine::gCurrentElement;
    const engine::ElementLocator cursor = engine::gCursor;
    for (const engine::ElementRegister& piece : pieces) {
        // InsertCurrentElement takes its input from the global register, so each piece has to be
        // loaded there, overwriting the walked arc's data until the loop is done.
        engine::gCurrentElement = piece;
        engine::InsertCurrentElement();
        ++gArcPieceCount;
    }
    engine::gCurrentElement = saved;
    engine::gCursor = cursor;
}

// The piece gets a fresh attribute word instead of the arc's own. Its geometry is left for the
// caller to fill in.
engine::ElementRegister PieceLike(const engine::ElementRegister& arc, std::uint8_t kind) {
    engine::ElementRegister piece;
    piece.layer = arc.layer;
    piece.aperture = arc.aperture;
    piece.attribute = engine::kNewAttributeWord;
    piece.kind = kind;
    return piece;
}

void RunConversionCommand(CommandId id) { ConvertArcs(id == kApproximateArcsByChordsCommand); }

}  // namespace

// The angle and the length each fill two fields, since the bounded method has its own edits for
// the same two settings.
CArcChordsDialog::CArcChordsDialog()
    : ui::Dialog(kTemplate),
      chordAngle(gChordAngle),
      desiredAngle(gChordAngle),
      chordLength(engine::InternalToUser(gChordLength)),
      minimumLength(engine::InternalToUser(gChordLength)),
      method(gChordMethod) {}

void CArcChordsDialog::DoDataExchange(ui::DataExchange& dx) {
    // The radio is exchanged first, so that on saving the switch below already sees the newly
    // chosen method.
    ui::DdxRadio(dx, kLengthRadio, method);
    if (!dx.IsSaving()) {
        ui::DdxText(dx, kLengthEdit, chordLength);
        ui::DdxText(dx, kAngleEdit, chordAngle);
        ui::DdxText(dx, kDesiredAngleEdit, desiredAngle);
        ui::DdxText(dx, kMinimumLengthEdit, minimumLength);
        return;
    }
    // Only the fields of the chosen method are read and checked.
    switch (method) {
        case kChordByLength:
            ui::DdxText(dx, kLengthEdit, chordLength);
            DdvLength(dx, kLengthEdit, chordLength);
            break;
        case kChordByAngle:
            ui::DdxText(dx, kAngleEdit, chordAngle);
            CheckChordAngle(dx, kAngleEdit, chordAngle);
            break;
        case kChordBoundedAngle:
            ui::DdxText(dx, kMinimumLengthEdit, minimumLength);
            DdvLength(dx, kMinimumLengthEdit, minimumLength);
            ui::DdxText(dx, kDesiredAngleEdit, desiredAngle);
            CheckChordAngle(dx, kDesiredAngleEdit, desiredAngle);
            break;
        default:
            FailExchange(dx, kLengthRadio, "Choose a method.");
    }
}

// A failed exchange returns before any setting changes. Only the settings of the chosen method are
// stored, so choosing a length keeps the earlier angle. The default case is the bounded method, as
// DoDataExchange has refused values outside the three.
void CArcChordsDialog::OnOK() {
    if (!UpdateData(true)) return;
    switch (method) {
        case kChordByLength:
            gChordLength = engine::UserToInternal(chordLength);
            break;
        case kChordByAngle:
            gChordAngle = chordAngle;
            break;
        default:
            gChordAngle = desiredAngle;
            gChordLength = engine::UserToInternal(minimumLength);
            break;
    }
    gChordMethod = static_cast<std::uint8_t>(method);
    EndDialog(ui::IDOK);
}

double ChordAngleForRadius(std::int32_t radius) {
    const double fixedAngle = gChordAngle * kPi / 180.0;
    if (gChordMethod == kChordByAngle) return fixedAngle;
    // A chord of the set length subtends 2 asin(length / 2r); lengths past the
    // diameter give half a turn, which the chord walk limits to a quarter.
    if (radius <= 0) return -1.0;
    // With length 4000 and radius 4000 the ratio is 0.5 and the angle 60 degrees. With radius 1000
    // the ratio would be 2, which asin cannot take, so it is capped at 1 and gives 180 degrees.
    double ratio = static_cast<double>(gChordLength) / (2.0 * static_cast<double>(radius));
    if (ratio > 1.0) ratio = 1.0;
    const double angle = 2.0 * std::asin(ratio);
    // The bounded method takes the larger of the two angles, so chords do not get shorter than the
    // minimum length on small arcs. At length 4000 and 10 degrees, radius 40000 gives about 5.7
    // and returns 10, while radius 4000 returns 60.
    if (gChordMethod == kChordBoundedAngle && angle < fixedAngle) return fixedAngle;
    return angle;
}

engine::ApplyAction SplitArcCallback() {
    const engine::ArcRecord arc = CursorArc().arc;
    // A reference to the walker's register, good as a source of layer and aperture only until
    // InsertPieces starts to overwrite it.
    const engine::ElementRegister& element = engine::gCurrentElement;
    std::vector<engine::ElementRegister> pieces;
    const bool crossed = engine::SplitArcAtQuadrants(
        arc, true, false, [&](const engine::Segment& ends, const engine::ArcRecord& whole) {
            engine::ElementRegister piece = PieceLike(element, engine::kArcKind);
            piece.arc.centre = whole.centre;
            piece.arc.radius = whole.radius;
            // The split reports absolute points, while an arc record keeps its ends relative to
            // the centre: with the centre at (1000, 500), the point (1400, 500) is stored as (400,
            // 0). The mask is computed after both ends are set.
            piece.arc.start = ends.Start() - whole.centre;
            piece.arc.end = ends.End() - whole.centre;
            piece.arc.quadrantMask = 0;
            piece.arc.ComputeQuadrantMask();
            pieces.push_back(piece);
        });
    // An arc that crosses no axis is kept as it is, with its own attribute.
    if (!crossed || pieces.empty()) return engine::ApplyAction::Keep;
    InsertPieces(pieces);
    return engine::ApplyAction::DeleteWithUndo;
}

engine::ApplyAction ChordArcCallback() {
    const engine::ArcRecord arc = CursorArc().arc;
    const double angle = ChordAngleForRadius(arc.radius);
    if (angle < 0.0) return engine::ApplyAction::Keep;  // a degenerate arc stays
    const engine::ElementRegister& element = engine::gCurrentElement;
    std::vector<engine::ElementRegister> chords;
    engine::ArcToChords(arc, true, angle, [&](const engine::Segment& chord) {
        engine::ElementRegister trace = PieceLike(element, engine::kTraceKind);
        trace.segment = chord;
        chords.push_back(trace);
    });
    if (chords.empty()) return engine::ApplyAction::Keep;
    InsertPieces(chords);
    return engine::ApplyAction::DeleteWithUndo;
}

// The message must hold two %d, first for the arcs and then for the pieces. gApplyCount is zeroed
// by ConvertArcs, not here. Failure does not return early, because the work and undo brackets must
// be closed on both outcomes.
bool RunArcConversion(engine::ElementCallback callback, const char* message) {
    engine::BeginWork();
    gArcPieceCount = 0;
    engine::BracketUndoStep(true);
    engine::UpdateApplyRange();
    engine::ElementCallbacks callbacks;
    callbacks.byKind[engine::kArcKind] = callback;
    const bool ok = engine::ApplyToVisibleElements(true, callbacks);
    if (ok) engine::ShowStatus(message, engine::gApplyCount, gArcPieceCount);
    // The pieces of the arcs already replaced join the selection also after a
    // walk that failed part way: the arcs they replace are gone from the banks.
    engine::MergeStagingBanks(true);
    engine::BracketUndoStep(false);
    engine::EndWork(engine::gApplyCount);
    NoteChangeIfRedrawPending();
    return ok;
}

void ConvertArcs(bool toChords) {
    engine::gApplyCount = 0;
    if (!toChords) {
        RunArcConversion(SplitArcCallback, "%d arc(s) broken into %d quadrant arcs");
        return;
    }
    CArcChordsDialog dialog;
    // Cancelling returns before any undo step is opened, with gApplyCount already 0.
    if (dialog.DoModal() != ui::IDOK) return;
    RunArcConversion(ChordArcCallback, "%d arc(s) converted to %d chords");
}

// These values repeat the initial ones at the top and must change together with them.
void ResetArcConversionState() {
    gChordMethod = kChordByAngle;
    gChordLength = 4000;
    gChordAngle = 10.0;
    gArcPieceCount = 0;
}

CommandRows ArcConversionCommandRows() {
    return {{kBreakArcsIntoQuadrantsCommand, kBreakArcsIntoQuadrantsCommand, RunConversionCommand,
             nullptr},
            {kApproximateArcsByChordsCommand, kApproximateArcsByChordsCommand, RunConversionCommand,
             nullptr}};
}

}  // namespace app
