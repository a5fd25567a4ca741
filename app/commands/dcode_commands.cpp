// Setup > D Codes and Tool Codes: the aperture editor's dialogs; View >
// Visibility > Blank D Codes and Edit Selection > Transcode.
#include "app/commands/command_groups.h"
#include "app/commands/document_job.h"
#include "app/commands/selection_rule.h"
#include "app/dcodes/dcode_operations.h"
#include "app/dcodes/dcode_table.h"
#include "app/dcodes/tool_dialogs.h"
#include "app/dialogs/blank_dcodes.h"
#include "app/document.h"
#include "app/ui/main_frame.h"
#include "engine/apertures/aperture_table.h"

namespace app {

namespace {

// One row sends the whole range from kDCodeTableCommand to kToolCodesCommand here, so an id other
// than the first opens the tool codes.
void RunDCodeEditorCommand(CommandId id) {
    if (id == kDCodeTableCommand) {
        RunDCodeTable(gMainFrame);
    } else {
        RunToolCodes();
    }
}

void RunBlankDCodes(CommandId) {
    CBlankDCodes dialog;
    dialog.DoModal();
    NoteChangeIfRedrawPending();
}

void TranscodeSelection(CommandId) {
    // The dialog opens on the current D code. The transcoding runs only after OK and once the
    // chosen D code has been defined; cancelling runs nothing.
    ChooseDCodeAndRun(engine::CurrentDCode(), TranscodeSelectedElements, "Transcode to D Code");
}

// DispatchCommand asks for this state too, so TranscodeSelection is not reached through it without
// a shown selection and makes no check of its own.
void UpdateShownSelection(CommandId, CommandState& state) { state.enabled = HasShownSelection(); }

}  // namespace

CommandRows DCodeCommandRows() {
    return {
        {kDCodeTableCommand, kToolCodesCommand, RunDCodeEditorCommand, nullptr},
        {kBlankDCodesCommand, kBlankDCodesCommand, RunBlankDCodes, nullptr},
        {kTranscodeSelectionCommand, kTranscodeSelectionCommand, TranscodeSelection,
         UpdateShownSelection},
    };
}

}  // namespace app
