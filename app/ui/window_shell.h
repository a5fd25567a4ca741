// The shell services of the engine over the window model: the status pane
// of the main frame, message boxes and questions owned by it, beeps, the key
// state, the wait cursor, frame commands and the abort keys, all through the
// installed ui backend. The services of the document, the view and the
// layer bars stay those of a run without windows until the frame and the
// view override them.
#pragma once

#include "engine/core/shell_services.h"

namespace app {

class WindowShellServices : public engine::HeadlessShellServices {
  public:
    void SetStatusPaneText(const char* text) override;
    void ShowMessageBox(engine::MessageBoxKind kind, const std::string& text) override;
    bool AskYesNo(const std::string& text) override;
    bool AskOkCancel(const std::string& text) override;
    void MessageBeep(engine::BeepKind kind) override;
    // Dispatches the events waiting while a key press is among them; true
    // when such a key was Esc or Ctrl+Break. Commands of menus, keys and
    // toolbars are refused while it dispatches, so that none runs inside the
    // long operation that polls.
    bool PumpAbortKeys() override;
    bool IsShiftKeyDown() override;
    bool IsCtrlKeyDown() override;
    bool IsAltKeyDown() override;
    void SetWaitCursor(bool on) override;
    void InvalidateView() override;
    void EnableMainWindow(bool enable) override;
    // The document's modified flag and its path or title.
    void MarkDocumentModified() override;
    std::string DocumentPath() override;
    // The main frame's prompt pane.
    void ShowToolPrompt(int stringId) override;
    // The main frame's layer list and layer combo.
    void SelectCurrentLayerInBars(int refresh) override;
    void RefreshLayerList() override;
    void SendFrameCommand(int commandId) override;
    void PostFrameCommand(int commandId) override;
};

// The program's window shell, installed as the engine's services; a ui
// backend must be installed first. Returns the services installed before.
engine::ShellServices* InstallWindowShell();

}  // namespace app
