// The wxWidgets backend, as the program and the window tests start it. The
// program's own main calls StartWxBackend before it opens a window and
// StopWxBackend when it is done; no toolkit header is needed to call them.
#pragma once

#include <string>

namespace wxui {

// Starts the wx application on the display of the environment (GTK takes its
// own options out of argc/argv). programName captions the message boxes that
// name none and the print jobs. False, with the reason in error, when no
// display could be opened or the application failed to start.
bool StartWxBackend(int& argc, char** argv, const std::string& programName,
                    std::string* error = nullptr);

// True between a successful StartWxBackend and StopWxBackend.
bool WxBackendRunning();

// Closes every window left and ends the application.
void StopWxBackend();

}  // namespace wxui
