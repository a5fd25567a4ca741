// The main frame's commands on the whole selection and the view (the rows
// are in frame_view_commands.cpp).
#pragma once

#include <cstdint>

#include "app/commands/command_table.h"

namespace app {

inline constexpr CommandId kInvertSelectionCommand = 1106;

// Every visible element of both banks changes sides: selected ones leave the
// selection, the others join it. No undo step; returns the count inverted.
std::uint32_t InvertSelection();

}  // namespace app
