/*
 * Holds the installed backend and the pre-dispatch hook in two file-level variables and routes the
 * window model's free functions to them. Message boxes, key checks and peer creation go through
 * GetBackend, so a backend must be installed before any of them. The hook is kept apart from the
 * backend and stays set when the backend is replaced or removed.
 */
#include "platform/ui/backend.h"

#include "platform/ui/dialog.h"
#include "platform/ui/programming_error.h"

namespace ui {

namespace {

std::unique_ptr<Backend> gBackend;
PreDispatchHook gPreDispatch;

}  // namespace

const char* BoxIconName(BoxIcon icon) {
    switch (icon) {
        case BoxIcon::None:
            return "none";
        case BoxIcon::Information:
            return "information";
        case BoxIcon::Warning:
            return "warning";
        case BoxIcon::Stop:
            return "stop";
        case BoxIcon::Question:
            return "question";
    }
    return "none";
}

std::vector<int> BoxButtonIds(BoxButtons buttons) {
    switch (buttons) {
        case BoxButtons::Ok:
            return {IDOK};
        case BoxButtons::OkCancel:
            return {IDOK, IDCANCEL};
        case BoxButtons::YesNo:
            return {IDYES, IDNO};
        case BoxButtons::YesNoCancel:
            return {IDYES, IDNO, IDCANCEL};
        case BoxButtons::RetryCancel:
            return {IDRETRY, IDCANCEL};
        case BoxButtons::AbortRetryIgnore:
            return {IDABORT, IDRETRY, IDIGNORE};
    }
    return {IDOK};
}

ExtraControlsScope::ExtraControlsScope(const FileChooserRequest& request) : extra_(request.extra) {
    // Remembers whether Create succeeded, so that the destructor destroys only a dialog this scope
    // opened.
    open_ = extra_ != nullptr && extra_->Create();
}

ExtraControlsScope::~ExtraControlsScope() {
    if (open_) extra_->Destroy();
}

// With no extra dialog open there is nothing to refuse, so the choice stands; otherwise the
// dialog's own data exchange decides.
bool ExtraControlsScope::Take() { return !open_ || !extra_->IsOpen() || extra_->UpdateData(true); }

void InstallBackend(std::unique_ptr<Backend> backend) { gBackend = std::move(backend); }

Backend& GetBackend() {
    if (!gBackend) ProgrammingError("no window backend is installed");
    return *gBackend;
}

bool HasBackend() { return static_cast<bool>(gBackend); }

// Moving from the unique_ptr leaves it null, so HasBackend is false afterwards and the caller owns
// the backend.
std::unique_ptr<Backend> RemoveBackend() { return std::move(gBackend); }

void AttachPeers(Window& root) {
    Backend& backend = GetBackend();
    ForEachWindow(root, [&](Window& window) { window.AttachPeer(backend.CreatePeer(window)); });
}

void SetPreDispatchHook(PreDispatchHook hook) { gPreDispatch = std::move(hook); }

// An empty std::function throws when called, hence the test first.
bool RunPreDispatchHook(const KeyEvent& event) { return gPreDispatch && gPreDispatch(event); }

// The request's defaultButton stays 0, so the first id of BoxButtonIds is the default: IDYES for
// YesNo.
int MessageBox(const std::string& text, const std::string& caption, BoxIcon icon,
               BoxButtons buttons, Window* owner) {
    MessageBoxRequest request;
    request.text = text;
    request.caption = caption;
    request.icon = icon;
    request.buttons = buttons;
    request.owner = owner;
    return GetBackend().ShowMessageBox(request);
}

bool IsShiftDown() { return GetBackend().IsKeyDown(Key::Shift); }
bool IsCtrlDown() { return GetBackend().IsKeyDown(Key::Control); }
bool IsAltDown() { return GetBackend().IsKeyDown(Key::Alt); }

}  // namespace ui
