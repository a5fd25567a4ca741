// File > Print and File > Print Preview: the print options, then the print
// job or the preview through the backend's print loop.
#include "app/commands/command_groups.h"
#include "app/dialogs/print_options_dialog.h"
#include "app/ui/view_window.h"
#include "engine/core/shell_services.h"
#include "platform/ui/backend.h"

namespace app {

namespace {

void PrintOptions(CommandId id) {
    const bool preview = id == kPrintPreviewOptionsCommand;
    CPrintOptionsDialog dialog(preview);
    if (dialog.DoModal() != ui::IDOK) return;
    engine::SendFrameCommand(preview ? kFilePrintPreviewCommand : kFilePrintCommand);
}

void FilePrint(CommandId id) {
    if (gView == nullptr) return;
    ui::GetBackend().RunPrintJob(*gView, id == kFilePrintPreviewCommand, gView);
}

}  // namespace

CommandRows PrintCommandRows() {
    return {
        {kPrintOptionsCommand, kPrintPreviewOptionsCommand, PrintOptions, nullptr},
        {kFilePrintCommand, kFilePrintCommand, FilePrint, nullptr},
        {kFilePrintPreviewCommand, kFilePrintPreviewCommand, FilePrint, nullptr},
    };
}

}  // namespace app
