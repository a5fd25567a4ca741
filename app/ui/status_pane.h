// The message pane of the main frame's status bar.
#pragma once

#include <cstdint>

namespace app {

// The status bar pane that shows the program's messages.
inline constexpr int kMessagePane = 1;

// Set while the pane shows its empty text, so that clearing it again costs nothing.
extern std::uint8_t gStatusPaneCleared;

// Shows text in the message pane at once; null or "" empties the pane
// unless it is empty already. Without a main frame (or its status bar) only
// the flag follows.
void ShowStatusPaneText(const char* text);

}  // namespace app
