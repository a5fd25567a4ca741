// The commands the view handles.
#include "app/commands/command_table.h"

namespace app {

const CommandTarget& ViewCommands() {
    static const CommandTarget target{"view", {}};
    return target;
}

}  // namespace app
