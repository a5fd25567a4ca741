/*
 * Turns key-down events into command ids by searching a table copied from the resources; the first
 * entry with the same key and exactly the same modifiers wins, so Ctrl+Shift+S does not match
 * Ctrl+S.
 */
#include "platform/ui/accelerators.h"

#include "platform/ui/resources.h"

namespace ui {

int Accelerators::CommandFor(const KeyEvent& event) const {
    if (!event.down) return 0;
    for (const AcceleratorTemplate& key : keys_) {
        if (key.key == event.key && key.ctrl == event.ctrl && key.shift == event.shift &&
            key.alt == event.alt)
            return key.command;
    }
    return 0;
}

Accelerators LoadAccelerators(int id) {
    const AcceleratorTable* table = Resources().FindAccelerators(id);
    return table ? Accelerators(table->keys) : Accelerators();
}

}  // namespace ui
