// The commands the view handles.
#include "app/commands/command_groups.h"

namespace app {

// Joins five groups of command rows into one target, built on the first call and shared by later
// calls.
const CommandTarget& ViewCommands() {
    static const CommandTarget target =
        MakeCommandTarget("view", {ViewVisibilityCommandRows(), ViewNavigationCommandRows(),
                                   ViewShapeCommandRows(), DCodeCommandRows(), PrintCommandRows()});
    return target;
}

}  // namespace app
