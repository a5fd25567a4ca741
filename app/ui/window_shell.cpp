/*
 * Forwards what the engine asks of its user interface to the ui backend, the main frame and the
 * app's document and layer functions. The shell object keeps no state; what it works on is global,
 * namely gMainFrame, gApp, the installed backend and the installed command router. Calls reach it
 * through the engine's services pointer once InstallWindowShell has set that. A long operation in
 * the engine typically turns the wait cursor on and polls PumpAbortKeys, which swaps the command
 * router out while it dispatches events.
 */
#include "app/ui/window_shell.h"

#include <optional>

#include "app/application.h"
#include "app/document.h"
#include "app/layers_table/layers_table.h"
#include "app/ui/main_frame.h"
#include "app/ui/status_pane.h"
#include "app/ui/view_window.h"
#include "platform/ui/backend.h"
#include "platform/ui/command_ui.h"
#include "platform/ui/frame_window.h"

namespace app {

namespace {

// The switch has no default, so a value outside the three kinds falls through to the last return
// and gives a box without an icon.
ui::BoxIcon IconOf(engine::MessageBoxKind kind) {
    switch (kind) {
        case engine::MessageBoxKind::Information:
            return ui::BoxIcon::Information;
        case engine::MessageBoxKind::Stop:
            return ui::BoxIcon::Stop;
        case engine::MessageBoxKind::Warning:
            return ui::BoxIcon::Warning;
    }
    return ui::BoxIcon::None;
}

bool IsAbortKey(ui::Key key) { return key == ui::Key::Escape || key == ui::Key::Cancel; }

// No command router while the guard lives; the one before comes back after.
class CommandsRefused {
  public:
    // The initialiser reads the installed router before the body replaces it; the other way round
    // the guard would save null. Guards may nest: an inner one saves null and puts null back, and
    // the outermost restores the real router.
    CommandsRefused() : router_(ui::InstalledCommandRouter()) { ui::InstallCommandRouter(nullptr); }
    ~CommandsRefused() { ui::InstallCommandRouter(router_); }
    // A copy would restore the router a second time, at the end of its own life.
    CommandsRefused(const CommandsRefused&) = delete;
    CommandsRefused& operator=(const CommandsRefused&) = delete;

  private:
    const ui::CommandRouter* router_;
};

}  // namespace

void WindowShellServices::InvalidateView() { InvalidateViewWindow(); }

void WindowShellServices::SetStatusPaneText(const char* text) { ShowStatusPaneText(text); }

void WindowShellServices::ShowMessageBox(engine::MessageBoxKind kind, const std::string& text) {
    ui::MessageBox(text, "", IconOf(kind), ui::BoxButtons::Ok, gMainFrame);
}

bool WindowShellServices::AskYesNo(const std::string& text) {
    return ui::MessageBox(text, "", ui::BoxIcon::Question, ui::BoxButtons::YesNo, gMainFrame) ==
           ui::IDYES;
}

bool WindowShellServices::AskOkCancel(const std::string& text) {
    return ui::MessageBox(text, "", ui::BoxIcon::Information, ui::BoxButtons::OkCancel,
                          gMainFrame) == ui::IDOK;
}

void WindowShellServices::MessageBeep(engine::BeepKind kind) {
    switch (kind) {
        case engine::BeepKind::Default:
            ui::GetBackend().Beep(ui::BeepKind::Default);
            break;
        case engine::BeepKind::Exclamation:
            ui::GetBackend().Beep(ui::BeepKind::Exclamation);
            break;
        case engine::BeepKind::Stop:
            ui::GetBackend().Beep(ui::BeepKind::Stop);
            break;
    }
}

// Without a waiting key press this returns at once and leaves other events queued. With a paint
// queued before an A press, the first round dispatches the paint, the next peek sees the A again
// and dispatches it, and the loop ends when no press is left.
bool WindowShellServices::PumpAbortKeys() {
    ui::Backend& backend = ui::GetBackend();
    std::optional<ui::Key> key = backend.PeekKeyDown();
    if (!key) return false;
    {
        CommandsRefused refused;
        // Each round dispatches the first event of the queue, which need not
        // be the key press seen: events queued before it go first.
        do {
            backend.PumpOneEvent();
            // Tests the key peeked before the dispatch. Leaving here still runs the guard's
            // destructor, so the router comes back on this path too.
            if (IsAbortKey(*key)) return true;
            key = backend.PeekKeyDown();
        } while (key);
    }
    // Dispatched events may have changed the cursor, so it is set again for the operation that
    // goes on.
    backend.SetWaitCursor(true);
    return false;
}

bool WindowShellServices::IsShiftKeyDown() { return ui::IsShiftDown(); }
bool WindowShellServices::IsCtrlKeyDown() { return ui::IsCtrlDown(); }
bool WindowShellServices::IsAltKeyDown() { return ui::IsAltDown(); }
void WindowShellServices::SetWaitCursor(bool on) { ui::GetBackend().SetWaitCursor(on); }

// The flag must be set before Enable is called, or the frame would still refuse. It is kept up to
// date even when there is no frame yet.
void WindowShellServices::EnableMainWindow(bool enable) {
    // Busy mode: the frame refuses to be enabled while the flag is 0.
    if (gApp != nullptr) gApp->mainWindowEnabled = enable ? 1 : 0;
    if (gMainFrame == nullptr) return;
    gMainFrame->Enable(enable);
    if (enable) gMainFrame->SetFocus();
}

// The app:: prefix is needed: the bare name would find this method and call itself without end.
void WindowShellServices::MarkDocumentModified() { app::MarkDocumentModified(); }

std::string WindowShellServices::DocumentPath() { return DocumentPathOrTitle(); }

void WindowShellServices::ShowToolPrompt(int stringId) { app::ShowToolPrompt(stringId); }

void WindowShellServices::SelectCurrentLayerInBars(int refresh) {
    // The meaning is turned round here: refresh 0 passes true, another value passes false.
    app::SelectCurrentLayerInBars(refresh == 0);
}

void WindowShellServices::RefreshLayerList() {
    RefreshFrameLayerBars();
    RefreshLayersTable();
}

void WindowShellServices::SendFrameCommand(int commandId) {
    if (gMainFrame != nullptr) {
        gMainFrame->HandleCommand(commandId);
    } else {
        ui::RunCommand(commandId);
    }
}

void WindowShellServices::PostFrameCommand(int commandId) {
    ui::GetBackend().PostCommand(gMainFrame, commandId);
}

engine::ShellServices* InstallWindowShell() {
    // Being static, the object outlives this call, so the pointer the engine keeps stays valid.
    static WindowShellServices shell;
    return engine::SetShell(&shell);
}

}  // namespace app
