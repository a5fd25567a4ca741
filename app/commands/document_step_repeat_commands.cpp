// Ungroup and One-up of step-and-repeat groups: the selection's group or
// every group of the job.
#include "app/commands/command_groups.h"
#include "app/commands/document_step_repeat.h"
#include "app/document.h"
#include "engine/core/messages.h"
#include "engine/core/shell_services.h"
#include "engine/job/element_block.h"
#include "engine/job/element_database.h"
#include "engine/job/step_repeat.h"
#include "engine/job/step_repeat_edit.h"
#include "engine/job/undo.h"

namespace app {

namespace {

constexpr CommandId kOneUpSelectionCommand = 33173;
constexpr CommandId kOneUpAllCommand = 33175;
constexpr CommandId kUngroupSelectionCommand = 33171;
constexpr CommandId kUngroupAllCommand = 33174;

// Turns the menu id into the id convention of UngroupStepRepeat, where 0 asks for every group.
void RunUngroup(CommandId id) {
    UngroupStepRepeat(id == kUngroupAllCommand ? 0 : kSelectionStepRepeat);
}

void RunOneUp(CommandId id) { OneUpStepRepeat(id == kOneUpAllCommand ? 0 : kSelectionStepRepeat); }

void UpdateNeedsSelectedGroup(CommandId, CommandState& state) {
    state.enabled = SelectedStepRepeatId() != 0;
}

// -1 stands for the selection's group; 0 when there is none.
std::int64_t ResolveId(std::int64_t id) {
    // The unsigned id widens to 64 bits, so even the largest group id stays positive and cannot be
    // mistaken for -1.
    return id == kSelectionStepRepeat ? SelectedStepRepeatId() : id;
}

}  // namespace

// Searches from layer 1 upwards and looks only at the top-level blocks of each layer, not inside
// groups. The first group found decides the id, even when the selection holds several.
std::uint32_t SelectedStepRepeatId() {
    for (int layer = 1; layer <= engine::gHighestLayer[engine::kSelectedBank]; ++layer) {
        for (const engine::ElementBlock* block = engine::gBanks[engine::kSelectedBank][layer];
             block; block = block->next) {
            if (block->IsStepRepeat()) return block->Repeat()->level.id;
        }
    }
    return 0;
}

bool UngroupStepRepeat(std::int64_t id) {
    const std::int64_t resolved = ResolveId(id);
    // The test needs the original id as well: an explicit 0 means every group, but a 0 resolved
    // from the selection means none was found. Without this return, ungrouping an empty selection
    // would flatten the whole job.
    if (id == kSelectionStepRepeat && resolved == 0) return false;
    const auto groupId = static_cast<std::uint32_t>(resolved);
    engine::BracketUndoStep(true);
    // The engine call is repeated until it finds nothing more to expand, which brings nested
    // groups up level by level. One success is enough to mark the document as modified.
    bool any = false;
    while (engine::ExpandStepRepeatBlocks(groupId, nullptr, nullptr)) any = true;
    engine::BracketUndoStep(false);
    engine::ShowStatus("Done");
    if (any) MarkDocumentModified();
    return any;
}

// Makes a single engine call, without the loop of UngroupStepRepeat. The result tells only whether
// there was a group id to work with.
bool OneUpStepRepeat(std::int64_t id) {
    const std::int64_t resolved = ResolveId(id);
    if (id == kSelectionStepRepeat && resolved == 0) return false;
    engine::BracketUndoStep(true);
    engine::UndoStepAndRepeat(static_cast<std::uint32_t>(resolved));
    engine::BracketUndoStep(false);
    MarkDocumentModified();
    return true;
}

CommandRows DocumentStepRepeatCommandRows() {
    return {
        {kOneUpSelectionCommand, kOneUpSelectionCommand, RunOneUp, UpdateNeedsSelectedGroup},
        {kOneUpAllCommand, kOneUpAllCommand, RunOneUp, nullptr},
        {kUngroupSelectionCommand, kUngroupSelectionCommand, RunUngroup, UpdateNeedsSelectedGroup},
        {kUngroupAllCommand, kUngroupAllCommand, RunUngroup, nullptr},
    };
}

}  // namespace app
