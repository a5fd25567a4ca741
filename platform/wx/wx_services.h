// The backend's services that are not peers: message boxes, choosers,
// popup menus, the key state and the pending-key pump, property sheets.
#pragma once

#include <optional>

#include "platform/ui/backend.h"
#include "platform/ui/property_sheet.h"

namespace wxui {

int ShowMessageBoxWindow(const ui::MessageBoxRequest& request);
ui::FileChooserResult RunFileChooser(const ui::FileChooserRequest& request);
ui::FolderChooserResult RunFolderChooser(const ui::FolderChooserRequest& request);
ui::ColourChooserResult RunColourChooser(const ui::ColourChooserRequest& request);
int RunPopupMenu(const ui::Menu& menu, ui::Point at, ui::Window* owner);

// Shift, Ctrl and Alt as the input event handled last carried them (the
// keyboard's present state before any event); other keys as they are now.
bool KeyIsDown(ui::Key key);
// The model's key for a wx key code; None for a key the model has no code for.
ui::Key KeyOfWxCode(int code);
std::optional<ui::Key> FirstWaitingKeyDown();
void DispatchOneEvent();
// Sends what the toolkit queued for the display (a window closed is gone from
// the screen when this returns).
void FlushDisplay();
// Key events pass the model's pre-dispatch hook before any window sees them.
void InstallKeyFilter();
void RemoveKeyFilter();

int RunSheet(ui::PropertySheet& sheet);
// A sheet in wizard mode: Back and Next go where the pages send them.
int RunWizardSheet(ui::PropertySheet& sheet);

}  // namespace wxui
