/*
 * Turns the selected elements of the visible layers into nested step-and-repeat blocks, and gives
 * an existing group new counts and steps. The dialog's answer goes into gStepRepeatParams and the
 * option byte first, because the functions that work out the steps read both from there rather
 * than from arguments. ComputeStepDistances makes a level of them, which is then checked against
 * the limits before an id is drawn or a block is touched. Grouping builds its blocks in the
 * selected staging bank and merges them afterwards, and each edit runs between the two
 * BracketUndoStep calls of its caller.
 */
#include "app/commands/step_repeat_commands.h"

#include <cstdint>

#include "app/dialogs/step_repeat_dialog.h"
#include "engine/core/messages.h"
#include "engine/core/program_options.h"
#include "engine/core/shell_services.h"
#include "engine/core/view_state.h"
#include "engine/job/apply_walker.h"
#include "engine/job/element_database.h"
#include "engine/job/extents.h"
#include "engine/job/layer_table.h"
#include "engine/job/staging_banks.h"
#include "engine/job/step_repeat_edit.h"
#include "engine/job/undo.h"
#include "platform/ui/dialog.h"

namespace app {

using engine::ElementBlock;
using engine::Segment;
using engine::StepRepeatBlock;
using engine::StepRepeatLevel;

// The last two are full distances from copy to copy only in mode 0; in modes 1 and 2 they are
// gaps, to which the size of the box is added.
int32_t gStepRepeatParams[4] = {2, 2, 1000000, 1000000};

namespace {

// The two low bits hold the step mode and the next one the block choice, so a byte of 7 means mode
// 2 with blocks kept.
inline constexpr uint8_t kStepModeBits = 0x03;
inline constexpr uint8_t kUseBlocksBit = 0x04;
inline constexpr int64_t kCoordinateLimit = 1000000000;

bool UseBlocks() { return (engine::gOptions.gStepRepeatOptions() & kUseBlocksBit) != 0; }

void SetUseBlocks(bool on) {
    const uint8_t bits = engine::gOptions.gStepRepeatOptions();
    engine::gOptions.gStepRepeatOptions() =
        static_cast<uint8_t>(on ? bits | kUseBlocksBit : bits & ~kUseBlocksBit);
}

// The first step-and-repeat block with the id in banks 0 and 1.
StepRepeatBlock* FindStepRepeatById(uint32_t id) {
    // A group has a block on each of its layers with the same id and level, so the first one met
    // is enough to read the level from.
    for (int bank = engine::kUnselectedBank; bank <= engine::kSelectedBank; ++bank) {
        for (int layer = 1; layer <= engine::kHighestLayerNumber; ++layer) {
            for (ElementBlock* b = engine::gBanks[bank][layer]; b != nullptr; b = b->next) {
                if (engine::IsStepRepeatBlockWithId(id, b)) return b->Repeat();
            }
        }
    }
    return nullptr;
}

// The copies of the group must keep every coordinate of the data inside the
// coordinate range and their number inside the job's limits.
bool GroupFitsLimits(const StepRepeatLevel& level) {
    // The box is not grown by the apertures: the limit concerns the coordinates themselves, and
    // only the visible layers will be grouped.
    Segment box = engine::EmptyBox();
    BankExtent(box, engine::kSelectedBank, false, true);
    for (int layer = 1; layer <= engine::gHighestLayer[engine::kSelectedBank]; ++layer) {
        const ElementBlock* list = engine::gBanks[engine::kSelectedBank][layer];
        if (list == nullptr || !engine::IsLayerVisible(layer)) continue;
        if (!engine::CheckStepRepeatLevel(level, engine::NestedStepRepeatReach(list))) return false;
    }
    // With no coordinates in the box there is nothing that could leave the range.
    if (!box.IsNormalized()) return true;
    // The span widens the box only on the side it points to. With x from 0 to 5000000, a span of
    // 20000000 gives 0 to 25000000, and a span of -20000000 gives -20000000 to 5000000. The sums
    // are 64-bit, so they cannot wrap before the comparison.
    const int64_t spanX = level.SpanX();
    const int64_t spanY = level.SpanY();
    const int64_t lowX = box.x1 + (spanX < 0 ? spanX : 0);
    const int64_t highX = box.x2 + (spanX > 0 ? spanX : 0);
    const int64_t lowY = box.y1 + (spanY < 0 ? spanY : 0);
    const int64_t highY = box.y2 + (spanY > 0 ? spanY : 0);
    if (lowX < -kCoordinateLimit || highX > kCoordinateLimit || lowY < -kCoordinateLimit ||
        highY > kCoordinateLimit) {
        engine::ReportStepRepeatLimit(level);
        return false;
    }
    return true;
}

}  // namespace

// Mode 2 is stored as 3, not 2; a stored 2 reads as mode 0.
int StepRepeatModeFromOptions() {
    const uint8_t bits = engine::gOptions.gStepRepeatOptions() & kStepModeBits;
    return bits == 3 ? 2 : bits == 1 ? 1 : 0;
}

void StoreStepRepeatMode(int mode) {
    const uint8_t bits = mode == 2 ? 3 : mode == 1 ? 1 : 0;
    engine::gOptions.gStepRepeatOptions() =
        static_cast<uint8_t>((engine::gOptions.gStepRepeatOptions() & ~kStepModeBits) | bits);
}

Segment& BankExtent(Segment& out, int bank, bool grow, bool visibleOnly) {
    // The box is extended, not reset, so the caller starts with EmptyBox or with a box it wants to
    // enlarge.
    for (int layer = engine::gHighestLayer[bank]; layer >= 1; --layer) {
        if (visibleOnly && !engine::IsLayerVisible(layer)) continue;
        engine::ExtendBoxByBlockList(out, engine::gBanks[bank][layer], grow, visibleOnly);
    }
    return out;
}

// Hidden layers count too: one plain block or a second id anywhere in the selected bank gives
// null. The extent may have grown by then, so it means something only when a group is returned.
StepRepeatBlock* FindSelectedStepRepeat(Segment* extent) {
    StepRepeatBlock* found = nullptr;
    const bool grow = StepRepeatModeFromOptions() != 2;
    for (int layer = engine::gHighestLayer[engine::kSelectedBank]; layer >= 1; --layer) {
        for (ElementBlock* b = engine::gBanks[engine::kSelectedBank][layer]; b != nullptr;
             b = b->next) {
            if (!b->IsStepRepeat()) return nullptr;
            if (found != nullptr && found->level.id != b->Repeat()->level.id) return nullptr;
            found = b->Repeat();
            if (extent != nullptr)
                engine::ExtendBoxByBlockList(*extent, found->nested, grow, false);
        }
    }
    return found;
}

// Fills counts and steps but not the id, which the caller sets. In mode 1 a gap of 1000000 and a
// box 4000000 wide give a step of 5000000.
bool ComputeStepDistances(StepRepeatLevel& out, const Segment* extent) {
    out.countX = static_cast<uint32_t>(gStepRepeatParams[0]);
    out.countY = static_cast<uint32_t>(gStepRepeatParams[1]);
    int64_t stepX = gStepRepeatParams[2];
    int64_t stepY = gStepRepeatParams[3];
    const int mode = StepRepeatModeFromOptions();
    if (mode != 0) {
        Segment box = engine::EmptyBox();
        if (extent != nullptr) {
            box = *extent;
        } else {
            BankExtent(box, engine::kSelectedBank, mode != 2, false);
        }
        // An empty box adds nothing, and the gap itself becomes the step.
        if (box.IsNormalized()) {
            stepX += int64_t{box.x2} - box.x1;
            stepY += int64_t{box.y2} - box.y1;
        }
    }
    out.stepX = static_cast<int32_t>(stepX);
    out.stepY = static_cast<int32_t>(stepY);
    if (stepX < -kCoordinateLimit || stepX > kCoordinateLimit || stepY < -kCoordinateLimit ||
        stepY > kCoordinateLimit) {
        // The casts above can wrap, so a step beyond 32 bits is clamped for the message:
        // 3000000000 is reported as 2147483647.
        out.stepX = stepX < INT32_MIN ? INT32_MIN : stepX > INT32_MAX ? INT32_MAX : out.stepX;
        out.stepY = stepY < INT32_MIN ? INT32_MIN : stepY > INT32_MAX ? INT32_MAX : out.stepY;
        engine::ReportStepRepeatLimit(out);
        return false;
    }
    return true;
}

void MergeStagedGroups(bool swap) {
    engine::RescanAllHighestLayers();
    engine::PaintAndMergeStagingBanks(swap, false);
    engine::RescanAllHighestLayers();
}

uint32_t GroupSelectionAsStepRepeat() {
    StepRepeatLevel level;
    // Both refusals come before the id is drawn and the snapshot is saved, so a refused group
    // leaves the job as it was.
    if (!ComputeStepDistances(level, nullptr)) return 0;
    if (!GroupFitsLimits(level)) return 0;
    level.id = engine::NextStepRepeatId();
    engine::SaveUndoSnapshot(engine::kUndoSnapshotStepRepeatCreated, &level.id);
    uint32_t n = 0;
    for (int layer = engine::gHighestLayer[engine::kSelectedBank]; layer >= 1; --layer) {
        // A reference to the bank's own list head, so that clearing it below really empties the
        // layer.
        ElementBlock*& list = engine::gBanks[engine::kSelectedBank][layer];
        if (list == nullptr || !engine::IsLayerVisible(layer)) continue;
        n += engine::UncountBlockList(list, false);
        StepRepeatBlock* group = engine::CreateStepRepeatBlock(
            &engine::gBanks[engine::kSelectedStagingBank][layer], level, layer);
        // The list passes from the bank to the group. The head must be cleared, or the same
        // elements would hang in the selected bank and in the group at once.
        group->nested = list;
        list = nullptr;
        engine::AdjustBlockCounters(engine::gBanks[engine::kSelectedStagingBank][layer], false);
    }
    if (n != 0) MergeStagedGroups(false);
    engine::RescanAllHighestLayers();
    engine::ReportElementCount("step-and-repeated", n);
    return level.id;
}

uint32_t CreateStepAndRepeat(const int32_t params[4], int mode, bool explode) {
    for (int i = 0; i < 4; ++i) gStepRepeatParams[i] = params[i];
    StoreStepRepeatMode(mode);
    engine::BracketUndoStep(true);
    const uint32_t id = GroupSelectionAsStepRepeat();
    // Expanded before the undo step is closed, so that one undo takes back the grouping and the
    // expansion together.
    if (id != 0 && explode) engine::ExpandStepRepeatBlocks(id, nullptr, nullptr);
    engine::BracketUndoStep(false);
    engine::NoteDocumentChange(engine::gRedrawPending != 0, true);
    return id;
}

bool ChangeStepAndRepeat(StepRepeatLevel level) {
    StepRepeatBlock* group = nullptr;
    if (level.id == static_cast<uint32_t>(-1)) {
        group = FindSelectedStepRepeat(nullptr);
    } else if (level.id != 0) {
        group = FindStepRepeatById(level.id);
    }
    if (group == nullptr) return false;
    // Copied before the change, since the blocks themselves are altered and undo needs the former
    // counts and steps. The real id then replaces a -1 in the request.
    const StepRepeatLevel old = group->level;
    level.id = old.id;
    engine::BracketUndoStep(true);
    // A level refused by the limits (error 4) changes nothing and leaves no step.
    const bool changed = engine::ChangeStepAndRepeatBlocks(&level);
    if (changed) engine::SaveUndoSnapshot(engine::kUndoSnapshotStepRepeatChanged, &old);
    engine::BracketUndoStep(false);
    engine::NoteDocumentChange(engine::gRedrawPending != 0, true);
    if (changed) engine::ShowDoneStatus();
    return changed;
}

void StepAndRepeatCommand(bool change) {
    Segment box = engine::EmptyBox();
    StepRepeatBlock* group = nullptr;
    if (change) {
        group = FindSelectedStepRepeat(&box);
        if (group == nullptr) return;
        const StepRepeatLevel& level = group->level;
        gStepRepeatParams[0] = static_cast<int32_t>(level.countX);
        gStepRepeatParams[1] = static_cast<int32_t>(level.countY);
        int64_t stepX = level.stepX;
        int64_t stepY = level.stepY;
        // The reverse of ComputeStepDistances: a step of 5000000 over a box 4000000 wide is
        // offered as a gap of 1000000.
        if (StepRepeatModeFromOptions() != 0 && box.IsNormalized()) {
            stepX -= int64_t{box.x2} - box.x1;
            stepY -= int64_t{box.y2} - box.y1;
        }
        gStepRepeatParams[2] = static_cast<int32_t>(stepX);
        gStepRepeatParams[3] = static_cast<int32_t>(stepY);
    }
    StepRepeatEntry start;
    for (int i = 0; i < 2; ++i) {
        start.counts[i] = gStepRepeatParams[i];
        start.steps[i] = gStepRepeatParams[2 + i];
    }
    start.mode = StepRepeatModeFromOptions();
    start.useBlocks = UseBlocks();
    CStepRepeatDialog ask(start, change);
    if (ask.DoModal() != ui::IDOK) return;
    const StepRepeatEntry& e = ask.entry;
    const int32_t params[4] = {e.counts[0], e.counts[1], e.steps[0], e.steps[1]};
    SetUseBlocks(e.useBlocks);
    if (!change) {
        CreateStepAndRepeat(params, e.mode, !e.useBlocks);
        return;
    }
    for (int i = 0; i < 4; ++i) gStepRepeatParams[i] = params[i];
    // Must precede the new measurement: the mode decides whether the box is grown by the
    // apertures, and the user may have just changed it in the dialog.
    StoreStepRepeatMode(e.mode);
    // The box of the group as it is now (its nested list), as the dialog's gaps assumed.
    Segment now = engine::EmptyBox();
    FindSelectedStepRepeat(&now);
    StepRepeatLevel level;
    if (!ComputeStepDistances(level, &now)) return;
    level.id = static_cast<uint32_t>(-1);
    ChangeStepAndRepeat(level);
}

void ResetStepRepeatCommandState() {
    gStepRepeatParams[0] = 2;
    gStepRepeatParams[1] = 2;
    gStepRepeatParams[2] = 1000000;
    gStepRepeatParams[3] = 1000000;
}

}  // namespace app
