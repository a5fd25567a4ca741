// What the engine, the readers and the view need of the application shell:
// status pane, message boxes, beeps, abort keys, key state, the wait cursor,
// redraw requests, the document's modified flag and name and the layer bars.
// The dialogs that engine code opens are hooks (dialog_hooks.h).
//
// The application installs its implementation at start-up (SetShell); until
// then a console implementation runs (texts to standard error, questions
// answered with their default, no abort key). Tests install a recording fake.
// Engine code calls the free functions below, never Shell() members directly,
// except where a free function does not exist for a service.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

enum class MessageBoxKind : uint8_t {
    Information,  // result texts (ShowResult, ShowMessage to a box)
    Stop,         // error boxes with the stop icon (ShowErrorBox)
    Warning,      // exclamation icon (ShowWarning)
};

enum class BeepKind : uint8_t {
    Default,      // Beep
    Exclamation,  // BeepWarning
    Stop,         // the stop sound of an error box
};

class ShellServices {
  public:
    virtual ~ShellServices() = default;

    // Text of the status bar's pane 1; null or "" brings back its idle text.
    // Repeating the text already shown is a no-op.
    virtual void SetStatusPaneText(const char* text) = 0;
    // Shows a string-table prompt in place of the idle text; 0 restores the idle text.
    virtual void ShowToolPrompt(int stringId) = 0;

    // Message boxes. The texts arrive fully formatted.
    virtual void ShowMessageBox(MessageBoxKind kind, const std::string& text) = 0;
    // Yes/No box with the question icon: true for Yes.
    virtual bool AskYesNo(const std::string& text) = 0;
    // OK/Cancel box with the information icon: true for OK.
    virtual bool AskOkCancel(const std::string& text) = 0;
    virtual void MessageBeep(BeepKind kind) = 0;

    // Pumps the queued key-down messages, each dispatched as usual; true when one
    // of them was Esc or Ctrl+Break. Returns false at once when none is queued.
    virtual bool PumpAbortKeys() = 0;
    virtual bool IsShiftKeyDown() = 0;
    virtual bool IsCtrlKeyDown() = 0;
    virtual bool IsAltKeyDown() = 0;
    virtual void SetWaitCursor(bool on) = 0;

    // Invalidates the whole view (a paint follows).
    virtual void InvalidateView() = 0;
    virtual void MarkDocumentModified() = 0;
    // Refreshes the main frame's layer list and the Layers Table.
    virtual void RefreshLayerList() = 0;
    // Shows the current layer in the main frame's layer list and refreshes the layer bar.
    virtual void SelectCurrentLayerInBars(int refresh) = 0;
    // Enables (and focuses) or disables the main window.
    virtual void EnableMainWindow(bool enable) = 0;
    // The document's path, or its title when it was never saved; empty without a document.
    virtual std::string DocumentPath() = 0;

    // Commands to the main frame: Send has run when it returns, Post runs later.
    virtual void SendFrameCommand(int commandId) = 0;
    virtual void PostFrameCommand(int commandId) = 0;
};

// Services with no window behind them, the base of the console and of the
// batch driver: nothing is shown, questions take their default button (Yes,
// OK), no key is down and no abort key is pressed. Implementations override
// what they show or answer otherwise.
class HeadlessShellServices : public ShellServices {
  public:
    void SetStatusPaneText(const char*) override {}
    void ShowToolPrompt(int) override {}
    void ShowMessageBox(MessageBoxKind, const std::string&) override {}
    bool AskYesNo(const std::string&) override { return true; }
    bool AskOkCancel(const std::string&) override { return true; }
    void MessageBeep(BeepKind) override {}
    bool PumpAbortKeys() override { return false; }
    bool IsShiftKeyDown() override { return false; }
    bool IsCtrlKeyDown() override { return false; }
    bool IsAltKeyDown() override { return false; }
    void SetWaitCursor(bool) override {}
    void InvalidateView() override {}
    void MarkDocumentModified() override {}
    void RefreshLayerList() override {}
    void SelectCurrentLayerInBars(int) override {}
    void EnableMainWindow(bool) override {}
    std::string DocumentPath() override { return std::string(); }
    void SendFrameCommand(int) override {}
    void PostFrameCommand(int) override {}
};

// The installed services (never null).
ShellServices& Shell();
// Installs services; null installs the console implementation. Returns the
// services that were installed before.
ShellServices* SetShell(ShellServices* services);
// The console implementation installed at start.
ShellServices& ConsoleShell();

// The wait cursor for the length of a scope.
class WaitCursorScope {
  public:
    WaitCursorScope() { Shell().SetWaitCursor(true); }
    ~WaitCursorScope() { Shell().SetWaitCursor(false); }
    WaitCursorScope(const WaitCursorScope&) = delete;
    WaitCursorScope& operator=(const WaitCursorScope&) = delete;
};

// Raised by PollUserAbort and lowered by ClearUserAbort; nothing else writes it.
extern thread_local uint8_t gUserAbort;

// Resets gUserAbort and the shared document-name text (the installed shell stays).
void ResetShellServicesState();

// Forwarders with the names engine code uses.
void ClearUserAbort();
// True when the user asked to stop. With keys waiting, processes them; Esc or
// Ctrl+Break raises gUserAbort, puts "Aborted..." in the status pane and brings
// back the wait cursor. The flag sticks until ClearUserAbort.
bool PollUserAbort();
void SetStatusPaneText(const char* text);
void ShowToolPrompt(int stringId);
bool IsShiftKeyDown();
bool IsCtrlKeyDown();
bool IsAltKeyDown();
bool IsShiftCtrlDown();
void SendFrameCommand(int commandId);
void PostFrameCommand(int commandId);

// Passes changed through. If set, flags the document as modified, updates the
// layer list and Layers Table (with refreshLayers) and runs a pending redraw.
bool NoteDocumentChange(bool changed, bool refreshLayers);
// gRedrawPending set, then NoteDocumentChange(true, true).
void NoteDataChange();
void MarkDocumentModified();
void SelectCurrentLayerInBars(int refresh);
// The document path with ext ("ext" or ".ext") as its extension, or with no
// extension for a null ext.
std::string DocumentNameWithExtension(const char* ext);
// Busy: the main window is disabled and drawing suspended; not busy: drawing
// resumed, the window enabled again and focused. Calls must pair.
void SetAppBusy(bool busy);

// Event notifications with no effect (callers pass events 42, a drawn element,
// and 147, an environment export).
void NotifyEvent(int event);
void NotifyNetNamesCleared();

}  // namespace engine
