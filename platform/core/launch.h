// Starting other programs: the desktop's handler for an address or a file,
// and the user's text editor. Programs are started with an argument vector,
// never through a shell, and are not waited for.
#pragma once

#include <string>
#include <vector>

namespace platform {

// Starts argv[0] (looked up on PATH) with the arguments; false when it could
// not be started.
bool StartProgram(const std::vector<std::string>& argv);
// xdg-open with the address or path.
bool OpenWithDesktop(const std::string& target);
// $VISUAL, else $EDITOR, else xdg-open, with the file. The variable's words
// are split at blanks ("emacs -nw"); no shell reads them.
bool OpenInTextEditor(const std::string& path);
// The argument vector OpenInTextEditor starts.
std::vector<std::string> TextEditorCommand(const std::string& path);

}  // namespace platform
