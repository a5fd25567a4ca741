// The commands the application handles.
#include "app/application.h"
#include "app/commands/command_table.h"
#include "app/dialogs/about_box.h"
#include "app/dialogs/undo_memory.h"
#include "platform/ui/backend.h"

namespace app {

namespace {

// Turns a command id into the call that carries it out. It serves all the rows of
// ApplicationCommands, so a new command here needs both a row there and a case in this switch; an
// id without a case does nothing.
void Run(CommandId id) {
    switch (id) {
        case kFileNewCommand:
            OnFileNew();
            break;
        case kFileOpenCommand:
            OnFileOpen();
            break;
        case kAppExitCommand:
            OnAppExit();
            break;
        case kHomePageCommand:
            OnHomePage();
            break;
        case kRestoreDefaultsCommand:
            OnRestoreDefaults();
            break;
        case kMaxUndoMemoryCommand:
            AskUndoMemoryLimit(false);
            break;
        case kAppAboutCommand:
            OnAppAbout();
            break;
        case kPrintSetupCommand:
            ui::GetBackend().RunPrintSetup(nullptr);
            break;
        default:
            break;
    }
}

}  // namespace

// Built on the first call and shared by later ones, so the returned reference stays valid. Each
// row gives the first and last id it covers: the first row takes New and Open together, while the
// others name a single id twice.
const CommandTarget& ApplicationCommands() {
    static const CommandTarget target{
        "application",
        {
            {kFileNewCommand, kFileOpenCommand, Run, nullptr},
            {kAppExitCommand, kAppExitCommand, Run, nullptr},
            {kHomePageCommand, kHomePageCommand, Run, nullptr},
            {kRestoreDefaultsCommand, kRestoreDefaultsCommand, Run, nullptr},
            {kMaxUndoMemoryCommand, kMaxUndoMemoryCommand, Run, nullptr},
            {kAppAboutCommand, kAppAboutCommand, Run, nullptr},
            {kPrintSetupCommand, kPrintSetupCommand, Run, nullptr},
        }};
    return target;
}

}  // namespace app
