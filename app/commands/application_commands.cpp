// The commands the application handles.
#include "app/application.h"
#include "app/commands/command_table.h"

namespace app {

namespace {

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
        default:
            break;
    }
}

}  // namespace

const CommandTarget& ApplicationCommands() {
    static const CommandTarget target{
        "application",
        {
            {kFileNewCommand, kFileOpenCommand, Run, nullptr},
            {kAppExitCommand, kAppExitCommand, Run, nullptr},
            {kHomePageCommand, kHomePageCommand, Run, nullptr},
            {kRestoreDefaultsCommand, kRestoreDefaultsCommand, Run, nullptr},
        }};
    return target;
}

}  // namespace app
