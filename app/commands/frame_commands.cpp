// The commands the main frame handles itself.
#include "app/commands/command_table.h"

namespace app {

const CommandTarget& FrameCommands() {
    static const CommandTarget target{"frame", {}};
    return target;
}

}  // namespace app
