// The installed shell services, the console implementation used until the
// application installs its own, and the forwarders engine code calls.
#include "engine/core/shell_services.h"

#include <cstdio>
#include <string>

#include "engine/core/view_state.h"

namespace engine {

// Each thread has its own copy, so an abort raised by PollUserAbort is seen and cleared only on
// the thread that polled.
constinit thread_local uint8_t gUserAbort = 0;

namespace {

// Texts go to standard error; questions take their default button (Yes, OK);
// the rest is headless.
class ConsoleShellServices final : public HeadlessShellServices {
  public:
    void ShowMessageBox(MessageBoxKind kind, const std::string& text) override {
        const char* prefix = kind == MessageBoxKind::Stop ? "error: " : "";
        std::fprintf(stderr, "%s%s\n", prefix, text.c_str());
    }
    bool AskYesNo(const std::string& text) override {
        std::fprintf(stderr, "%s [yes]\n", text.c_str());
        return true;
    }
    bool AskOkCancel(const std::string& text) override {
        std::fprintf(stderr, "%s [ok]\n", text.c_str());
        return true;
    }
};

// Null selects the console shell, which Shell() resolves on each call. The pointer does not own
// its object, so an installed shell must outlive its installation.
ShellServices* gInstalled = nullptr;

}  // namespace

ShellServices& ConsoleShell() {
    static ConsoleShellServices console;
    return console;
}

ShellServices& Shell() { return gInstalled != nullptr ? *gInstalled : ConsoleShell(); }

ShellServices* SetShell(ShellServices* services) {
    // Taken through Shell() rather than gInstalled, so the result is never null and can be handed
    // back to SetShell to restore the earlier shell.
    ShellServices* previous = &Shell();
    gInstalled = services;
    return previous;
}

void ResetShellServicesState() { gUserAbort = 0; }

void ClearUserAbort() { gUserAbort = 0; }

bool PollUserAbort() {
    // The flag is only raised here, so after one abort later polls return true even with no key
    // waiting.
    if (Shell().PumpAbortKeys()) {
        gUserAbort = 1;
        Shell().SetStatusPaneText("Aborted...");
        Shell().SetWaitCursor(true);
    }
    return gUserAbort != 0;
}

void SetStatusPaneText(const char* text) { Shell().SetStatusPaneText(text); }
void ShowToolPrompt(int stringId) { Shell().ShowToolPrompt(stringId); }
bool IsShiftKeyDown() { return Shell().IsShiftKeyDown(); }
bool IsCtrlKeyDown() { return Shell().IsCtrlKeyDown(); }
bool IsAltKeyDown() { return Shell().IsAltKeyDown(); }
bool IsShiftCtrlDown() { return IsShiftKeyDown() && IsCtrlKeyDown(); }
void SendFrameCommand(int commandId) { Shell().SendFrameCommand(commandId); }
void PostFrameCommand(int commandId) { Shell().PostFrameCommand(commandId); }

bool NoteDocumentChange(bool changed, bool refreshLayers) {
    if (changed) {
        Shell().MarkDocumentModified();
        if (refreshLayers) Shell().RefreshLayerList();
        // Runs last, so the modified mark and the layer list are up to date before any redraw.
        RedrawViewIfPending();
    }
    return changed;
}

void NoteDataChange() {
    // Must be set first: NoteDocumentChange ends in RedrawViewIfPending, which depends on it.
    gRedrawPending = 1;
    NoteDocumentChange(true, true);
}

void MarkDocumentModified() { Shell().MarkDocumentModified(); }
void SelectCurrentLayerInBars(int refresh) { Shell().SelectCurrentLayerInBars(refresh); }

std::string DocumentNameWithExtension(const char* ext) {
    std::string document = Shell().DocumentPath();
    // The extension is the last dot of the file name part (after the last separator).
    const size_t name = document.find_last_of("/\\:");
    const size_t dot = document.rfind('.');
    // A dot in a directory name does not count: in "/a.b/board" the dot is at 2 and the last
    // separator at 4, so nothing is cut.
    if (dot != std::string::npos && (name == std::string::npos || dot > name)) {
        document.erase(dot);
    }
    // "gbr" and ".gbr" give the same result; with an empty path it is ".gbr" alone.
    if (ext != nullptr && *ext != '\0') {
        if (*ext != '.') document += '.';
        document += ext;
    }
    return document;
}

void SetAppBusy(bool busy) {
    if (busy) {
        Shell().EnableMainWindow(false);
        SuspendDrawing(true);
    } else {
        // Reverse of the busy order, so the window is enabled only after drawing resumes.
        SuspendDrawing(false);
        Shell().EnableMainWindow(true);
    }
}

void NotifyEvent(int) {}
void NotifyNetNamesCleared() {}

}  // namespace engine
