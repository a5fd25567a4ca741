// Setup > D Codes and Tool Codes: the aperture editor's dialogs.
#include "app/commands/command_groups.h"
#include "app/dcodes/dcode_table.h"
#include "app/dcodes/tool_dialogs.h"
#include "app/ui/main_frame.h"

namespace app {

namespace {

void RunDCodeEditorCommand(CommandId id) {
    if (id == kDCodeTableCommand) {
        RunDCodeTable(gMainFrame);
    } else {
        RunToolCodes();
    }
}

}  // namespace

CommandRows DCodeCommandRows() {
    return {{kDCodeTableCommand, kToolCodesCommand, RunDCodeEditorCommand, nullptr}};
}

}  // namespace app
