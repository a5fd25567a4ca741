// The information box of the shell.
#pragma once

namespace app {

// Formats the text (printf rules) and shows it in a box owned by the main
// frame with the information icon and an OK button; a null caption is the
// program's name.
void InfoMessageBox(const char* caption, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

}  // namespace app
