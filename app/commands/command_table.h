// Command routing: every menu item, toolbar button, key and the batch
// driver's command step reach their handler through these tables.
//
// A command target (the view, the document, the main frame, the application,
// or a dialog with a menu of its own) is a table of rows: the ids a row
// answers (one id or a range), the handler that runs the command, and the
// update handler that gives its menu item or button its state. A new command
// is one row in its target's table (view_commands.cpp, document_commands.cpp,
// frame_commands.cpp, application_commands.cpp) and its two functions.
//
// A route is the list of targets a command is offered to, in order. The main
// route is view, document, frame, application. A dialog or popup whose
// commands go elsewhere dispatches along a route of its own, its table first:
// so the shape commands of the D Code Table's menu can work on its selected
// rows while the same ids from the view's aperture popup take the main route
// and work on the current aperture.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "app/commands/command_ids.h"

namespace app {

// What an update handler sets for a menu item or a toolbar button.
struct CommandState {
    bool enabled = true;
    bool checked = false;             // a check mark
    bool radio = false;               // a radio mark
    std::optional<std::string> text;  // a new item text; none keeps the text it has
};

// Runs the command; id tells the commands of one range apart.
using CommandHandler = void (*)(CommandId id);
// Sets the state of the command's item; it starts enabled and unmarked.
using CommandUpdate = void (*)(CommandId id, CommandState& state);

struct CommandEntry {
    CommandId first;
    CommandId last;        // first for a single id
    CommandHandler run;    // null: the row gives only the state
    CommandUpdate update;  // null: enabled whenever a handler is found
};

struct CommandTarget {
    const char* name;
    std::vector<CommandEntry> entries;

    // The row that holds id with a handler (or an update handler); null when none.
    const CommandEntry* Handler(CommandId id) const;
    const CommandEntry* Updater(CommandId id) const;
};

using CommandRoute = std::vector<const CommandTarget*>;

// The rows of one group of commands. A target's function lists its groups, each
// defined in the file of the commands it holds (command_groups.h names them).
using CommandRows = std::vector<CommandEntry>;
CommandTarget MakeCommandTarget(const char* name, std::initializer_list<CommandRows> groups);

// The targets of the main route, and the route itself.
const CommandTarget& ViewCommands();
const CommandTarget& DocumentCommands();
const CommandTarget& FrameCommands();
const CommandTarget& ApplicationCommands();
const CommandRoute& MainCommandRoute();

// The state of the command's item, from the targets along the route up to the
// first one that handles it: the first update handler among them decides;
// without one, the command is enabled when a handler was found. An id that
// no target handles is disabled unless an update handler says otherwise.
CommandState UpdateCommand(CommandId id, const CommandRoute& route = MainCommandRoute());

enum class CommandOutcome {
    kRan,       // the first handler along the route ran
    kDisabled,  // the update handler disabled it; nothing ran
    kUnknown,   // no target on the route handles the id
};

// Runs the command with the first handler along the route, unless its state
// (UpdateCommand) is disabled.
CommandOutcome DispatchCommand(CommandId id, const CommandRoute& route = MainCommandRoute());

}  // namespace app
