// The program's shell in the batch driver: the application object, its
// document and main frame on the headless backend, for the steps that drive
// the program as a user would (open, command, dialog answers, state ...).
//
// The shell is started before the first step when any step of the command
// line needs it, so the steps all act on the program's one job. Everything
// it shows (dialogs opened, message boxes, status texts, choosers) is kept
// in order with the driver's own messages for the dump.
#pragma once

#include <string>
#include <vector>

#include "engine/geometry/point.h"

namespace app {
class CQ4815App;
}

namespace cli {

// The size and density of the headless view (--view WxH, --pixels-per-mm F|X,Y).
struct ViewOptions {
    int width = 1024;
    int height = 768;
    engine::PointD pixelsPerMm{96.0 / 25.4, 96.0 / 25.4};
};
extern ViewOptions gViewOptions;

// Installs the headless backend and the window shell and starts the
// application with a new document. False when the application did not start.
bool StartProgramShell();
// True once StartProgramShell succeeded.
bool ProgramShellRunning();
// The application; null while the shell is not running.
app::CQ4815App* ProgramApp();
// Ends the application and takes the backend away.
void StopProgramShell();

// A message of the driver itself, in order with what the program showed.
void NoteShellMessage(const std::string& text);
// The dump's lines of everything the program showed and the driver noted:
// dialog ID "caption" for a dialog, message "text" for a box or a note,
// message status "text" for a status text, message followed by the record's
// line for a chooser or popup menu.
std::vector<std::string> ShellMessageLines();

}  // namespace cli
