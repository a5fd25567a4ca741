// orbisect: the program. It starts the wx backend on the desktop's display,
// then the application object, runs the event loop until the main frame
// closes, and writes the options file on the way out.
//
//   orbisect [--nosplash] [FILE]     FILE: a job file (.bin) or an environment file (.env)
#include <cstdio>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/ui/splash.h"
#include "app/ui/window_shell.h"
#include "platform/ui/backend.h"
#include "platform/wx/wx_backend.h"

int main(int argc, char** argv) {
    std::string error;
    if (!wxui::StartWxBackend(argc, argv, app::kApplicationName, &error)) {
        std::fprintf(stderr, "orbisect: %s\n", error.c_str());
        return 1;
    }
    std::vector<std::string> args(argv + 1, argv + argc);
    // The splash shows unless the command line asks for none.
    app::EnableSplash(1);
    for (auto it = args.begin(); it != args.end();) {
        if (*it == "-nosplash" || *it == "--nosplash") {
            app::EnableSplash(0);
            it = args.erase(it);
        } else {
            ++it;
        }
    }
    int status = 1;
    {
        app::InstallWindowShell();
        app::CQ4815App application;
        if (application.InitInstance(args)) {
            ui::GetBackend().RunEventLoop();
            status = application.ExitInstance();
        }
    }
    wxui::StopWxBackend();
    return status;
}
