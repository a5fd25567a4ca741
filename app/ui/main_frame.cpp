#include "app/ui/main_frame.h"

#include "app/application.h"
#include "app/document.h"
#include "app/ui/status_pane.h"
#include "platform/ui/backend.h"
#include "platform/ui/tool_bar.h"
#include "platform/ui/view_window.h"

namespace app {

ui::FrameWindow* gMainFrame = nullptr;

CMainFrame::CMainFrame() : ui::FrameWindow(kMainFrameId) {
    SetText(kApplicationName);
    gMainFrame = this;
}

CMainFrame::~CMainFrame() {
    if (gMainFrame == this) gMainFrame = nullptr;
}

bool CMainFrame::Create() {
    ui::StatusBar& status = AddChild<ui::StatusBar>(kStatusBarId);
    status.SetPanes({{0, 0, "Ready"}, {kMessagePane, 0, ""}});
    SetStatusBar(&status);
    MoveWindow(WindowPlacement{}.normal);
    return true;
}

WindowPlacement CMainFrame::GetPlacement() const {
    WindowPlacement placement;
    placement.flags = placementFlags_;
    placement.showCmd = IsMaximized() ? 3 : showCmd_ == 3 ? 1 : showCmd_;
    placement.normal = GetRect();
    return placement;
}

void CMainFrame::SetPlacement(const WindowPlacement& placement) {
    placementFlags_ = placement.flags;
    showCmd_ = placement.showCmd;
    MoveWindow(placement.normal);
    SetMaximized(placement.showCmd == 3);
}

void CMainFrame::OnClose() {
    if (gDocument != nullptr && !gDocument->SaveModified()) return;
    if (gApp != nullptr) gApp->TransferPersistence(false, false);
    ui::GetBackend().Quit(0);
}

bool CMainFrame::OnFrameCommand(int commandId) {
    if (commandId == ui::IDCLOSE) {
        OnClose();
        return true;
    }
    return false;
}

}  // namespace app
