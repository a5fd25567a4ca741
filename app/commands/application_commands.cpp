// The commands the application handles.
#include "app/commands/command_table.h"

namespace app {

const CommandTarget& ApplicationCommands() {
    static const CommandTarget target{"application", {}};
    return target;
}

}  // namespace app
