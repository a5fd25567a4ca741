/*
 * Changes the shapes of marked D codes, moves elements from one D code to another and merges D
 * codes whose shapes match. RunDCodeOperation turns the table's selection into marks on the slots;
 * ApplyDCodeOperation then picks a function for gDCodeOperation and applies it to a copy of each
 * marked slot. Transcoding and merging share ReplaceElementAperture, which files elements under
 * gLastDefinedSlot while gReplaceSourceSlot notes where they came from, so both must be set before
 * a walk starts. The amounts and ranges are globals that the entry dialogs edit and that keep
 * their values for the next run.
 */
#include "app/dcodes/dcode_operations.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/commands/command_table.h"
#include "app/dcodes/dcode_shapes.h"
#include "app/dcodes/dcode_table.h"
#include "app/dcodes/tool_dialogs.h"
#include "app/dialogs/value_entry.h"
#include "app/document.h"
#include "engine/apertures/aperture_service.h"
#include "engine/apertures/aperture_table.h"
#include "engine/apertures/transcoding.h"
#include "engine/core/messages.h"
#include "engine/core/shell_services.h"
#include "engine/core/units.h"
#include "engine/core/view_state.h"
#include "engine/geometry/transform.h"
#include "engine/job/apply_selection.h"
#include "engine/job/apply_walker.h"
#include "engine/job/element_register.h"
#include "engine/job/layer_set.h"
#include "engine/job/staging_banks.h"
#include "engine/job/undo.h"
#include "formats/gerber/aperture_files.h"
#include "formats/load_driver.h"

namespace app {

// 0 means no change: Swell and Grow refuse it, and Transcode then leaves the shapes as they are.
int32_t gSwellAmount = 0;
double gScaleFactor = 1.0;
// Both ends belong to the range, so 200 to 250 offers 51 D codes.
engine::NumberRange gTranscodeRange{200, 250};
int32_t gUniqueShapeTolerance = 0;
// Tells whether the last TranscodeCurrentDCode moved elements. Its return value cannot, since it
// is true as well when there was nothing to move.
uint8_t gTranscodeMoved = 0;
// The slot the elements of the current walk came from: -1 before the first element, -2 once they
// came from more than one slot.
int32_t gReplaceSourceSlot = -1;

namespace {

using engine::ApertureShape;
using engine::ApertureSlot;

// The per-D-code operation of the current run, on a copy of the slot.
bool (*gDCodeOperation)(ApertureSlot* copy) = nullptr;
// True for Grow only; Swell and Transcode set it to false before they use GrowSlot.
bool gGrowHoles = false;

// Uses the transform in force, so the rotation must be set before the slots are walked.
bool RotateSlot(ApertureSlot* copy) { return copy->Transform(); }
bool GrowSlot(ApertureSlot* copy) { return copy->shape.GrowEvenly(gGrowHoles, gSwellAmount); }
bool ScaleSlot(ApertureSlot* copy) { return engine::ScaleApertureSlot(copy); }
// Only a result above 0 counts as success, so other shapes are not assigned back or counted.
bool RoundSlot(ApertureSlot* copy) { return engine::RoundShapeToStep(&copy->shape) > 0; }

// The operation on a copy; the slot takes the copy's shape when it succeeds.
bool ModifyMarkedShape(ApertureSlot* slot) {
    // Transcoding without a swell has no operation, and the unchanged shape is a success.
    if (gDCodeOperation == nullptr) return true;
    return slot->ModifyCopy([](ApertureSlot& copy, ApertureSlot& original) {
        // The original is assigned only after the operation succeeded on the copy, so a failure
        // leaves the slot's shape as it was.
        return gDCodeOperation(&copy) && original.AssignShape(copy.shape);
    });
}

// The label of the transcode report for the length of a run; the input
// file's name comes back afterwards.
class OperationLabel {
  public:
    explicit OperationLabel(const char* label) {
        // A null argument reads the name and any other sets it. The old name is copied into a
        // string because it has to outlive the call that replaces it.
        const char* name = formats::CurrentInputFileName(nullptr);
        saved_ = name != nullptr ? name : "";
        formats::CurrentInputFileName(label);
    }
    ~OperationLabel() { formats::CurrentInputFileName(saved_.c_str()); }
    OperationLabel(const OperationLabel&) = delete;
    OperationLabel& operator=(const OperationLabel&) = delete;

  private:
    std::string saved_;
};

// One undo step for the length of a scope.
struct UndoStepScope {
    UndoStepScope() { engine::BracketUndoStep(true); }
    ~UndoStepScope() { engine::BracketUndoStep(false); }
};

// Relies on the table having made the row's slot the edited aperture before the call, since
// neither argument is used.
bool MarkRowSlot(int, void*) {
    formats::gEditedAperture->flags |= engine::kSlotMarked;
    return true;
}

int Transcode() {
    const engine::NumberRange range = gTranscodeRange;
    // One used D code in the range refuses the whole run before anything has changed; defined but
    // unused ones are allowed. The 64-bit counter lets the loop end even when the range ends at
    // the largest int.
    for (int64_t n = range.first; n <= range.last; ++n) {
        const ApertureSlot* slot = engine::FindDCode(static_cast<int>(n));
        if (slot != nullptr && slot->UseCount() > 0) {
            engine::ReportError(47, range.first, range.last);
            return 0;
        }
    }
    gGrowHoles = false;
    // TranscodeCurrentDCode applies this to the new D code, so the old one keeps its shape.
    gDCodeOperation = gSwellAmount != 0 ? GrowSlot : nullptr;
    int next = range.first;
    OperationLabel label("F5 Modify");
    UndoStepScope step;
    bool changed = false;
    // The marked slots first: the new D codes take entries of the directory.
    std::vector<ApertureSlot*> marked;
    for (int i = 0; i < engine::gDCodeCount; ++i) {
        const int index = engine::gDCodeDirectory[static_cast<std::size_t>(i)].slot;
        if (engine::IsApertureSlot(index) &&
            (engine::ApertureSlotOf(index)->flags & engine::kSlotMarked))
            marked.push_back(engine::ApertureSlotOf(index));
    }
    for (ApertureSlot* slot : marked) {
        const int d = slot->dcode;
        engine::SetCurrentDCode(d);
        // An unused D code takes no number: with 10 and 12 used and 11 unused, all marked, 10 goes
        // to 200 and 12 to 201.
        if (slot->UseCount() == 0) continue;
        // When the range is used up the error names the first D code that found no place. The
        // moves made so far stay.
        if (next > range.last) {
            engine::ReportError(63, range.first, range.last, d);
            break;
        }
        // Used D codes in the range were refused above, so a marked one met here was filled
        // earlier in this run. With 10 and an unused 200 marked, 10 moves to 200, and the loop
        // stops at 200 instead of moving the same elements again.
        if (range.Contains(d)) break;
        if (!TranscodeCurrentDCode(next)) break;
        // The next number is used up only when elements were moved.
        if (gTranscodeMoved) {
            changed = true;
            engine::ReportTranscodedDCode(d, next);
            ++next;
        }
    }
    const int count = engine::EndTranscodeReport();
    if (count > 0) MarkApertureRedraw();
    if (changed) MarkDocumentModified();
    return count;
}

}  // namespace

// ---- Running an operation ----------------------------------------------------------------

int ApplyDCodeOperation(int code) {
    // Transcoding moves elements to other D codes, while the operations below change shapes in
    // place, so it takes a path of its own.
    if (code == kTranscodeOperation) return Transcode();
    const char* verb = "";
    engine::ScaleRatio savedScale = engine::gUnitScale;
    // The scale operations overwrite gUnitScale. The destructor puts the old ratio back on each
    // return, including the early ones.
    struct RestoreScale {
        engine::ScaleRatio& target;
        engine::ScaleRatio saved;
        ~RestoreScale() { target = saved; }
    } restore{engine::gUnitScale, savedScale};
    switch (code) {
        case kRotate90Operation:
            engine::SetRotation90();
            gDCodeOperation = RotateSlot;
            verb = "rotat";
            break;
        case kSwellOperation:
        case kGrowOperation:
            if (gSwellAmount == 0) {
                engine::ReportError(19);
                return 0;
            }
            gGrowHoles = code == kGrowOperation;
            gDCodeOperation = GrowSlot;
            verb = "swell";
            break;
        case kScaleDimOperation:
        case kScaleAreaOperation:
            if (gScaleFactor == 1.0) {
                engine::ReportError(19);
                return 0;
            }
            engine::gUnitScale = engine::ScaleRatio{};
            // An area factor is turned into a factor for the sides: 4 times the area is 2 times
            // each dimension.
            engine::gUnitScale.SetFactor(code == kScaleDimOperation ? gScaleFactor
                                                                    : std::sqrt(gScaleFactor));
            gDCodeOperation = ScaleSlot;
            verb = "scal";
            break;
        case kRoundOperation:
            engine::gApertureRoundStep = 1000;
            gDCodeOperation = RoundSlot;
            verb = "round";
            break;
        default:
            return 0;
    }
    int count = 0;
    for (int i = 0; i < engine::gDCodeCount; ++i) {
        const int index = engine::gDCodeDirectory[static_cast<std::size_t>(i)].slot;
        if (!engine::IsApertureSlot(index)) continue;
        ApertureSlot* slot = engine::ApertureSlotOf(index);
        // Only marked slots whose operation succeeded are counted, so the count can be lower than
        // the number of selected rows.
        if ((slot->flags & engine::kSlotMarked) && ModifyMarkedShape(slot)) ++count;
    }
    // TranscodeCurrentDCode also reads this pointer, so it must not keep an operation that is
    // over.
    gDCodeOperation = nullptr;
    // The verbs are stems that take "ed": "rotat" gives "3 D Codes rotated".
    engine::ShowResult("\x06%d D Codes %sed", count, verb);
    if (count > 0) {
        MarkApertureRedraw();
        MarkDocumentModified();
    }
    return count;
}

void RunDCodeOperation(CDCodeTable* table, int code) {
    engine::WaitCursorScope wait;
    // Old flags go first, so that only the selected rows are marked. Without a table nothing is
    // marked and no shape changes.
    engine::ClearAllApertureFlags();
    if (table != nullptr) table->ForEachSelectedRow(MarkRowSlot, nullptr);
    const int count = ApplyDCodeOperation(code);
    engine::ClearApertureFlags(engine::kSlotMarked);
    // A pending redraw refreshes the table even when the count is 0. The argument is true for a
    // transcode, which can define new D codes.
    if (count > 0 || engine::gRedrawPending) RefreshDCodeTable(code == kTranscodeOperation);
}

// ---- Moving elements between apertures ------------------------------------------------------

bool PrepareReplace(bool anyAperture) {
    // Moving elements onto the D code they are already on is refused with an error, unless
    // elements of all apertures are to be taken.
    if (!anyAperture &&
        engine::gLastDefinedSlot == engine::ApertureSlotIndex(engine::CurrentApertureSlot())) {
        engine::ReportError(19);
        return false;
    }
    engine::gApplyAllApertures = anyAperture ? 1 : 0;
    gReplaceSourceSlot = -1;
    return true;
}

// The element is saved for undo before its aperture changes. Refile tells the walker that it now
// belongs under another aperture.
engine::ApplyAction ReplaceElementAperture() {
    engine::SaveElementForUndo();
    const int32_t from = static_cast<int32_t>(engine::gCurrentElement.aperture);
    // Follows the sources: after slots 5 and 5 the value is 5, and a later element from slot 8
    // turns it into -2, where it stays.
    if (gReplaceSourceSlot == -1) {
        gReplaceSourceSlot = from;
    } else if (gReplaceSourceSlot != from) {
        gReplaceSourceSlot = -2;
    }
    engine::gCurrentElement.aperture = static_cast<uint32_t>(engine::gLastDefinedSlot);
    return engine::ApplyAction::Refile;
}

bool FinishReplace() {
    // With no element moved, or with elements from several slots, there is no single shape to hand
    // on, so the target is left alone and the result is still true.
    if (gReplaceSourceSlot < 0 || !engine::IsApertureSlot(gReplaceSourceSlot) ||
        !engine::IsApertureSlot(engine::gLastDefinedSlot))
        return true;
    ApertureSlot* target = engine::ApertureSlotOf(engine::gLastDefinedSlot);
    const ApertureSlot* source = engine::ApertureSlotOf(gReplaceSourceSlot);
    // A target that already has a shape keeps it.
    if (target->shape.type != engine::kUndefinedShape) return true;
    // Compared before the assignment, because afterwards the two shapes would be equal.
    const bool differ = !target->shape.Equals(source->shape);
    const bool ok = target->AssignShape(source->shape);
    if (differ) engine::gRedrawPending = 1;
    return ok;
}

// Moves elements of the current D code to gLastDefinedSlot, which the caller must have set. The
// frame selection switched on here is switched off again on success and failure alike.
bool MoveElementsToLastDefined() {
    const bool useWindow = ApplyFrameSelection(true);
    engine::UpdateApplyRange();
    bool ok = PrepareReplace(false);
    if (ok) {
        engine::ElementCallbacks callbacks =
            engine::ElementCallbacks::AllKinds(ReplaceElementAperture);
        ok = engine::ApplyToVisibleElements(useWindow, callbacks) && FinishReplace();
    }
    ApplyFrameSelection(false);
    return ok;
}

// Defines the new D code, moves the current D code's elements to it and, if it was unused, gives
// it the old shape with the pending operation applied.
bool TranscodeCurrentDCode(int newDCode) {
    gTranscodeMoved = 0;
    if (!engine::DefineDCodeChecked(newDCode)) return false;
    const int newSlot = engine::gLastDefinedSlot;
    // Read before the move, since afterwards the new D code is in use by the moved elements.
    const bool wasUnused = engine::ApertureUseCount(newSlot) == 0;
    ApertureSlot* old = engine::CurrentApertureSlot();
    if (!MoveElementsToLastDefined()) {
        // What the walk re-filed before it failed stays in the job.
        engine::MergeStagingBanksAndRedraw();
        return false;
    }
    // Having nothing to move is a success, with gTranscodeMoved left at 0.
    if (engine::gApplyCount == 0) return true;
    gTranscodeMoved = 1;
    engine::MergeStagingBanksAndRedraw();
    MarkApertureRedraw();
    // A target that already had elements keeps its own shape, because changing it would change
    // those elements too.
    if (!wasUnused || old == nullptr) return true;
    if (!engine::DefineDCodeShape(newDCode, old->shape)) return false;
    if (gDCodeOperation == nullptr) return true;
    return ModifyMarkedShape(engine::ApertureSlotOf(newSlot));
}

void MoveElementsBetweenDCodes(int keepSlot, int fromSlot) {
    // The walk takes its source from the current D code and its target from gLastDefinedSlot.
    // FinishReplace is not needed, as the D code that is kept already has its shape.
    engine::SetCurrentDCode(engine::ApertureSlotOf(fromSlot)->dcode);
    engine::gLastDefinedSlot = keepSlot;
    engine::SetApplyRangeToAllLayers();
    engine::gApplyAllApertures = 0;
    gReplaceSourceSlot = -1;
    engine::ApplyToAllKinds(ReplaceElementAperture, nullptr);
}

void TranscodeSelectedElements() {
    UndoStepScope step;
    gReplaceSourceSlot = -1;
    // The fourth kind of element has no callback and stays as it is.
    engine::ElementCallbacks callbacks{
        {ReplaceElementAperture, ReplaceElementAperture, ReplaceElementAperture, nullptr}};
    engine::ApplyToVisibleSelection(&callbacks);
    // If the selection came from several D codes, this leaves the target's shape alone.
    FinishReplace();
    engine::MergeStagingBanksAndRedraw();
    engine::ReportApplyCount("transcoded");
    engine::NoteDocumentChange(engine::gApplyCount > 0, false);
}

// ---- Unique shapes ---------------------------------------------------------------------------

bool ShapesMatch(const ApertureShape* a, const ApertureShape* b) {
    // Shapes of different types never match. The kinds listed next need full equality, whatever
    // the tolerance; the others are compared by size.
    if (a->type != b->type) return false;
    switch (a->type) {
        case engine::kThermalShape:
        case engine::kPolygonOutlineShape:
        case engine::kCustomShape:
        case engine::kNcToolShape:
            return a->Equals(*b);
        case engine::kRoundedRectangleShape:
            if (std::llabs(static_cast<long long>(a->extra) - b->extra) > gUniqueShapeTolerance)
                return false;
            break;
        default:
            break;
    }
    // The limit is inclusive: with a tolerance of 10, sizes 500 and 510 match and 511 does not.
    // The wider type keeps the difference from overflowing 32 bits.
    return std::llabs(static_cast<long long>(a->sizeX) - b->sizeX) <= gUniqueShapeTolerance &&
           std::llabs(static_cast<long long>(a->sizeY) - b->sizeY) <= gUniqueShapeTolerance;
}

// Compares each D code with the ones after it in the directory. Elements of a match move to the
// earlier one, and emptied or unused duplicates are marked, then deleted together after the loops,
// so the directory is not shortened while it is walked.
void MergeDuplicateShapes() {
    engine::ShowWorkingStatus();
    engine::ClearAllApertureFlags();
    OperationLabel label("Unique shapes");
    bool moved = false;
    int deleted = 0;
    {
        UndoStepScope step;
        for (int i = 0; i < engine::gDCodeCount; ++i) {
            const int aIndex = engine::gDCodeDirectory[static_cast<std::size_t>(i)].slot;
            if (!engine::IsApertureSlot(aIndex)) continue;
            ApertureSlot* a = engine::ApertureSlotOf(aIndex);
            for (int j = i + 1; j < engine::gDCodeCount; ++j) {
                // Tested inside the inner loop because a can be marked partway through it, as well
                // as before it started.
                if (a->flags & engine::kSlotDeleteMark) break;
                const int bIndex = engine::gDCodeDirectory[static_cast<std::size_t>(j)].slot;
                if (!engine::IsApertureSlot(bIndex)) continue;
                ApertureSlot* b = engine::ApertureSlotOf(bIndex);
                if ((b->flags & engine::kSlotDeleteMark) || !ShapesMatch(&a->shape, &b->shape))
                    continue;
                // When a is unused it gives way and b stays, even if b is unused too, so one D
                // code of the shape is left.
                if (a->UseCount() == 0) {
                    a->flags |= engine::kSlotDeleteMark;
                } else if (b->UseCount() != 0) {
                    engine::ReportTranscodedDCode(b->dcode, a->dcode);
                    MoveElementsBetweenDCodes(aIndex, bIndex);
                    moved = true;
                    // The elements are counted again: b is deleted only if the move left none on
                    // it.
                    if (b->UseCount() == 0) b->flags |= engine::kSlotDeleteMark;
                } else {
                    b->flags |= engine::kSlotDeleteMark;
                }
            }
        }
        // The step keeps the D codes it deletes, so that undo has them to put
        // the moved elements back on.
        for (int i = 0; i < engine::gDCodeCount; ++i) {
            const int index = engine::gDCodeDirectory[static_cast<std::size_t>(i)].slot;
            if (engine::IsApertureSlot(index) &&
                (engine::ApertureSlotOf(index)->flags & engine::kSlotDeleteMark))
                engine::SaveDeletedDCodeForUndo(index);
        }
        // Deleted while the undo step is still open, so that the moves and the deletions are
        // undone together.
        deleted = engine::DeleteDCodesByFlags(engine::kSlotDeleteMark, engine::kSlotDeleteMark);
    }
    engine::ClearApertureFlags(engine::kSlotDeleteMark);
    if (deleted > 0 || moved) {
        RefreshDCodeTableIfOpen();
        MarkDocumentModified();
    }
    engine::EndTranscodeReport();
    engine::ShowDoneStatus();
}

// gGrowHoles is left out, because the operations that grow a shape set it first.
void ResetDCodeOperationsState() {
    gSwellAmount = 0;
    gScaleFactor = 1.0;
    gTranscodeRange = engine::NumberRange{200, 250};
    gUniqueShapeTolerance = 0;
    gTranscodeMoved = 0;
    gReplaceSourceSlot = -1;
    gDCodeOperation = nullptr;
}

// ---- The Operations menu of the table ----------------------------------------------------------

namespace {

// Keeps a factor of 0 from shrinking shapes to nothing, and a negative one from reaching the
// square root of the area scale.
bool AboveZero(double value) { return value > 0; }

void RunOperationCommand(CommandId id) {
    CDCodeTable* table = gDCodeTable;
    switch (id) {
        case kDCodeRotate90Command:
            RunDCodeOperation(table, kRotate90Operation);
            return;
        case kDCodeRoundCommand:
            RunDCodeOperation(table, kRoundOperation);
            return;
        case kDCodeSwellCommand:
        case kDCodeGrowCommand: {
            // The entry dialogs write straight to the globals the operation reads, so an accepted
            // value is in place before RunDCodeOperation starts and is offered again next time.
            CDistanceEntry ask(id == kDCodeSwellCommand ? "Swell" : "Grow", &gSwellAmount);
            if (ask.DoModal() == ui::IDOK)
                RunDCodeOperation(table,
                                  id == kDCodeSwellCommand ? kSwellOperation : kGrowOperation);
            return;
        }
        case kDCodeScaleDimCommand:
        case kDCodeScaleAreaCommand: {
            CRealEntry ask("Scale Factor", &gScaleFactor, AboveZero, "larger than 0");
            if (ask.DoModal() == ui::IDOK)
                RunDCodeOperation(
                    table, id == kDCodeScaleDimCommand ? kScaleDimOperation : kScaleAreaOperation);
            return;
        }
        case kDCodeTranscodeCommand: {
            CTranscodeDialog ask(&gTranscodeRange, &gSwellAmount);
            if (ask.DoModal() == ui::IDOK) RunDCodeOperation(table, kTranscodeOperation);
            return;
        }
        case kDCodeUniqueShapesCommand:
            if (AskDimension("Tolerance", &gUniqueShapeTolerance)) {
                MergeDuplicateShapes();
                RefreshDCodeTableIfOpen();
            }
            return;
        default:
            return;
    }
}

void UpdateOperationCommand(CommandId id, CommandState& state) {
    if (id == kDCodeRoundCommand)
        state.text = std::string("R&ound To Closest ") + (engine::gMetricUnits ? "0.01mm" : "Mil");
    // Unique Shapes goes through the whole directory and needs no selection, so it leaves before
    // the test below. The other commands need an open table with at least one selected row.
    if (id == kDCodeUniqueShapesCommand) return;
    state.enabled = gDCodeTable != nullptr && gDCodeTable->List().GetSelCount() > 0;
}

}  // namespace

// Each row covers the command ids from its first to its last, so a new operation must lie inside
// one of these ranges to reach the two handlers.
CommandRows DCodeOperationRows() {
    return {
        {kDCodeTranscodeCommand, kDCodeRotate90Command, RunOperationCommand,
         UpdateOperationCommand},
        {kDCodeUniqueShapesCommand, kDCodeUniqueShapesCommand, RunOperationCommand,
         UpdateOperationCommand},
        {kDCodeGrowCommand, kDCodeScaleAreaCommand, RunOperationCommand, UpdateOperationCommand},
        {kDCodeRoundCommand, kDCodeRoundCommand, RunOperationCommand, UpdateOperationCommand},
    };
}

}  // namespace app
