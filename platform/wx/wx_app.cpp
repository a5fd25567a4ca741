/*
 * Starts and stops wx by hand around the backend object. StartWxBackend creates the application
 * object, initialises wx, runs OnInit through CallOnInit and only then installs a WxBackend;
 * StopWxBackend removes the backend before it takes wx down. gRunning is set once a start has
 * fully succeeded, so a repeated start returns true at once and a stop without a start does
 * nothing.
 */
#include "platform/wx/wx_app.h"

#include <wx/image.h>
#include <wx/log.h>
#include <wx/toplevel.h>

#include <cstdio>
#include <exception>

#include "platform/ui/backend.h"
#include "platform/wx/wx_backend.h"
#include "platform/wx/wx_backend_impl.h"

namespace wxui {
namespace {

bool gRunning = false;

// Rethrows the current exception to learn its type, so it may be called only while one is being
// handled; otherwise the bare throw ends the program.
void ReportCurrentException(const char* where) {
    try {
        throw;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orbisect: exception in %s: %s\n", where, e.what());
    } catch (...) {
        std::fprintf(stderr, "orbisect: unknown exception in %s\n", where);
    }
}

}  // namespace

bool WxApp::OnInit() {
    // Command-line options are the program's; wx's own parser stays out.
    wxInitAllImageHandlers();
    // Messages wx would show in boxes of its own go to standard error.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    // Closing the last frame does not end the event loop; WxBackend::Quit does.
    SetExitOnFrameDelete(false);
    return true;
}

int WxApp::OnExit() { return wxApp::OnExit(); }

bool WxApp::OnExceptionInMainLoop() {
    ReportCurrentException("an event handler");
    return true;
}

void WxApp::OnUnhandledException() { ReportCurrentException("the event loop"); }

// Starts the application and installs the backend.
bool StartWxBackend(int& argc, char** argv, const std::string& programName, std::string* error) {
    if (gRunning) return true;
    wxApp::SetInstance(new WxApp);
    if (!wxEntryStart(argc, argv)) {
        if (error) *error = "the display could not be opened (is DISPLAY set?)";
        // wxEntryStart deleted the application object on failure.
        return false;
    }
    if (!wxTheApp || !wxTheApp->CallOnInit()) {
        if (error) *error = "the window application did not start";
        wxEntryCleanup();
        return false;
    }
    wxTheApp->SetAppDisplayName(wxString::FromUTF8(programName));
    ui::InstallBackend(std::make_unique<WxBackend>());
    gRunning = true;
    return true;
}

bool WxBackendRunning() { return gRunning; }

void StopWxBackend() {
    if (!gRunning) return;
    gRunning = false;
    if (ui::HasBackend() && dynamic_cast<WxBackend*>(&ui::GetBackend()) != nullptr)
        ui::RemoveBackend();
    for (wxWindow* top : wxTopLevelWindows) top->Destroy();
    // Destroy only queues a top-level window for deletion; the queue is emptied here, while wx is
    // still up.
    wxTheApp->ProcessPendingEvents();
    wxTheApp->OnExit();
    wxEntryCleanup();
}

}  // namespace wxui
