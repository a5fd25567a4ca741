/*
 * Finds commands in tables of id ranges and runs them. A dispatch looks for the handler along the
 * route, then asks for the command's state, and calls the handler only when that state is enabled,
 * so a key or the batch driver can't run what a menu shows as disabled. Targets are searched in
 * route order and rows in table order; the first match wins.
 */
#include "app/commands/command_table.h"

namespace app {

namespace {

bool Holds(const CommandEntry& entry, CommandId id) {
    return id >= entry.first && id <= entry.last;
}

}  // namespace

CommandTarget MakeCommandTarget(const char* name, std::initializer_list<CommandRows> groups) {
    CommandTarget target{name, {}};
    for (const CommandRows& rows : groups)
        target.entries.insert(target.entries.end(), rows.begin(), rows.end());
    return target;
}

const CommandEntry* CommandTarget::Handler(CommandId id) const {
    for (const CommandEntry& entry : entries) {
        // A row that gives only a state is passed over here, so it doesn't hide a later row that
        // runs the same id.
        if (entry.run != nullptr && Holds(entry, id)) return &entry;
    }
    return nullptr;
}

const CommandEntry* CommandTarget::Updater(CommandId id) const {
    for (const CommandEntry& entry : entries) {
        if (entry.update != nullptr && Holds(entry, id)) return &entry;
    }
    return nullptr;
}

const CommandRoute& MainCommandRoute() {
    static const CommandRoute route{&ViewCommands(), &DocumentCommands(), &FrameCommands(),
                                    &ApplicationCommands()};
    return route;
}

namespace {

const CommandEntry* FirstHandler(CommandId id, const CommandRoute& route) {
    for (const CommandTarget* target : route) {
        if (const CommandEntry* entry = target->Handler(id)) return entry;
    }
    return nullptr;
}

}  // namespace

CommandState UpdateCommand(CommandId id, const CommandRoute& route) {
    CommandState state;
    for (const CommandTarget* target : route) {
        if (const CommandEntry* entry = target->Updater(id)) {
            entry->update(id, state);
            return state;
        }
        // A target that handles the id without an update row ends the search. Otherwise an update
        // row of a later target could disable a command that this one runs.
        if (target->Handler(id) != nullptr) return state;
    }
    state.enabled = false;
    return state;
}

CommandOutcome DispatchCommand(CommandId id, const CommandRoute& route) {
    const CommandEntry* handler = FirstHandler(id, route);
    // Tested before the state, because UpdateCommand also reports an unhandled id as disabled and
    // the two outcomes could not be told apart.
    if (handler == nullptr) return CommandOutcome::kUnknown;
    if (!UpdateCommand(id, route).enabled) return CommandOutcome::kDisabled;
    handler->run(id);
    return CommandOutcome::kRan;
}

}  // namespace app
