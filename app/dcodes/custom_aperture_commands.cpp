// The D Code Table's Custom Apertures menu: each command runs its operation
// on the selected rows.
#include <string>
#include <vector>

#include "app/commands/command_table.h"
#include "app/dcodes/custom_aperture_unbuild.h"
#include "app/dcodes/dcode_shapes.h"
#include "app/dcodes/dcode_table.h"
#include "app/document.h"
#include "engine/apertures/aperture_service.h"
#include "engine/apertures/aperture_table.h"
#include "engine/core/abort.h"
#include "engine/core/messages.h"
#include "engine/core/shell_services.h"
#include "engine/job/rectangle_fill.h"
#include "engine/job/undo.h"
#include "formats/gerber/aperture_files.h"
#include "platform/core/paths.h"
#include "platform/ui/controls.h"

namespace app {

namespace {

// One row: its operation, and for Replace With Subfigures the row's line of
// the report ("\nD%d: %d", the D code and its count of flashes replaced).
bool RunCustomApertureAction(int, void* arg) {
    // The operation runs first because the edited aperture and the work count read below describe
    // the row just handled.
    const bool ok = RunCustomApertureOperation(true, true);
    if (gCustomApertureAction == kReplaceWithSubfigures && formats::gEditedAperture != nullptr) {
        *static_cast<std::string*>(arg) += engine::FormatText(
            "\nD%d: %u", static_cast<int>(formats::gEditedAperture->dcode), engine::gLastWorkCount);
    }
    return ok;
}

// The folder that aperture files named in the job are resolved against.
std::string JobFolder() {
    // With no document, or one that has no path yet, the folder is an empty string.
    return gDocument != nullptr && !gDocument->GetPathName().empty()
               ? platform::FolderOf(platform::AbsolutePath(gDocument->GetPathName()))
               : std::string();
}

CustomApertureAction ActionOf(CommandId id) {
    switch (id) {
        case kDCodeImportCommand:
            return kImportFromFile;
        case kDCodeExportCommand:
            return kExportToFile;
        case kDCodeSubfiguresCommand:
            return kReplaceWithSubfigures;
        default:
            // Replace With Primitives has no case of its own and arrives here, as would an id
            // added to the rows without a case.
            return kReplaceWithPrimitives;
    }
}

void RunCustomCommand(CommandId id) {
    CDCodeTable* table = gDCodeTable;
    // Handled before the table is checked, since this option is a plain flag and needs no open
    // table or selected rows.
    if (id == kDCodeRoundedEndsCommand) {
        gRoundedEndsOK = gRoundedEndsOK ? 0 : 1;
        return;
    }
    if (table == nullptr) return;
    const CustomApertureAction action = ActionOf(id);
    // The row callback receives only a row and the report, so the action and the folder reach it
    // through globals that must be set before the walk.
    gCustomApertureAction = action;
    formats::gApertureFileFolder = JobFolder();
    // Import gives the D codes new shapes from their files; the others change
    // the job (elements, or the exported aperture's name): one undo step.
    const bool undoable = action != kImportFromFile;
    if (action == kReplaceWithPrimitives) engine::gNewDCodeCount = 0;
    // Opens the undo step that is closed right after the walk. Do not return between the two
    // calls, or the step stays open.
    if (undoable) engine::BracketUndoStep(true);
    std::string report;
    const bool ok = table->ForEachSelectedRow(RunCustomApertureAction, &report);
    // Separate from ok: any tells that at least one row was processed, even if the walk as a whole
    // returned false.
    const bool any = table->processed > 0;
    if (undoable) engine::BracketUndoStep(false);
    switch (action) {
        case kImportFromFile:
            if (any) {
                RefreshDCodeTable(false);
                MarkDocumentModified();
            }
            return;
        case kExportToFile:
            if (any) RefreshDCodeTable(false);
            return;
        case kReplaceWithPrimitives:
            if (any) {
                RefreshDCodeTable(true);
                engine::ReportNewDCodes();
                engine::NoteDocumentChange(true, true);
            }
            return;
        case kReplaceWithSubfigures:
            // The table is refreshed whatever the outcome. The report appears only when the walk
            // succeeded, while the document change depends on any.
            RefreshDCodeTable(true);
            if (ok) engine::ShowResult("Replaced:\n%s", report.c_str());
            if (any) engine::NoteDocumentChange(true, true);
            return;
    }
}

void UpdateCustomCommand(CommandId id, CommandState& state) {
    if (id == kDCodeRoundedEndsCommand) {
        state.checked = gRoundedEndsOK != 0;
        return;
    }
    // Disabled until proven otherwise: each early return below leaves it so, and one unsuitable
    // row is enough to disable the command for the whole selection.
    state.enabled = false;
    if (gDCodeTable == nullptr) return;
    const std::vector<int> rows = gDCodeTable->List().GetSelItems();
    if (rows.empty()) return;
    for (int row : rows) {
        // A row is an index into the D code directory, not an aperture slot, so it is checked
        // against the count before the slot is looked up.
        if (row >= engine::gDCodeCount) return;
        const int slot = engine::gDCodeDirectory[static_cast<std::size_t>(row)].slot;
        // The slot is tested first, so ApertureSlotOf is dereferenced only for a valid aperture
        // slot.
        if (!engine::IsApertureSlot(slot) ||
            engine::ApertureSlotOf(slot)->shape.type != engine::kCustomShape)
            return;
    }
    state.enabled = true;
}

}  // namespace

// Export is handled by RunCustomCommand but has no row of its own, so it depends on its id lying
// between Import and Primitives.
CommandRows CustomApertureRows() {
    return {
        {kDCodeImportCommand, kDCodePrimitivesCommand, RunCustomCommand, UpdateCustomCommand},
        {kDCodeRoundedEndsCommand, kDCodeRoundedEndsCommand, RunCustomCommand, UpdateCustomCommand},
        {kDCodeSubfiguresCommand, kDCodeSubfiguresCommand, RunCustomCommand, UpdateCustomCommand},
    };
}

}  // namespace app
