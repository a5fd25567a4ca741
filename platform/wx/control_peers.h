// Widgets and peers for the controls of the model, one kind per file:
// text_peers.cpp (labels, group boxes, edits, pictures), file_control_peer.cpp, button_peers.cpp,
// list_peers.cpp (combo and list boxes), table_peers.cpp (list views), grid_peer.cpp.
#pragma once

#include <wx/bmpbndl.h>
#include <wx/window.h>

#include <memory>
#include <string>

#include "platform/ui/controls.h"
#include "platform/wx/peer.h"

namespace wxui {

// A widget for the control as a child of parent; null for a kind that is not a control.
wxWindow* CreateControlWidget(ui::Window& model, wxWindow* parent);
// The peer that keeps the widget and the control in step, with the widget
// showing the control's state now.
std::unique_ptr<WxPeer> CreateControlPeer(ui::Window& model, wxWindow* widget);

// Per kind (the dispatchers above call these).
wxWindow* CreateStaticWidget(ui::Static& model, wxWindow* parent);
wxWindow* CreateGroupWidget(ui::GroupBox& model, wxWindow* parent);
wxWindow* CreateEditWidget(ui::Edit& model, wxWindow* parent);
// An edit that names a file or a folder (file_control_peer.cpp).
wxWindow* CreateFileControlWidget(ui::Edit& model, wxWindow* parent);
wxWindow* CreateFolderControlWidget(ui::Edit& model, wxWindow* parent);
wxWindow* CreatePictureWidget(ui::Picture& model, wxWindow* parent);
wxWindow* CreateButtonWidget(ui::Button& model, wxWindow* parent);
wxWindow* CreateComboWidget(ui::ComboBox& model, wxWindow* parent);
wxWindow* CreateListWidget(ui::ListBox& model, wxWindow* parent);
wxWindow* CreateListViewWidget(ui::ListView& model, wxWindow* parent);
wxWindow* CreateGridWidget(ui::Grid& model, wxWindow* parent);

std::unique_ptr<WxPeer> CreateStaticPeer(ui::Static& model, wxWindow* widget);
std::unique_ptr<WxPeer> CreateGroupPeer(ui::GroupBox& model, wxWindow* widget);
std::unique_ptr<WxPeer> CreateEditPeer(ui::Edit& model, wxWindow* widget);
std::unique_ptr<WxPeer> CreateFileControlPeer(ui::Edit& model, wxWindow* widget);
std::unique_ptr<WxPeer> CreateFolderControlPeer(ui::Edit& model, wxWindow* widget);
std::unique_ptr<WxPeer> CreatePicturePeer(ui::Picture& model, wxWindow* widget);
std::unique_ptr<WxPeer> CreateButtonPeer(ui::Button& model, wxWindow* widget);
std::unique_ptr<WxPeer> CreateComboPeer(ui::ComboBox& model, wxWindow* widget);
std::unique_ptr<WxPeer> CreateListPeer(ui::ListBox& model, wxWindow* widget);
std::unique_ptr<WxPeer> CreateListViewPeer(ui::ListView& model, wxWindow* widget);
std::unique_ptr<WxPeer> CreateGridPeer(ui::Grid& model, wxWindow* widget);

// The picture of an icon resource, from its SVG file, at size pixels; an
// empty bundle when there is no such icon.
wxBitmapBundle IconBundle(const std::string& name, int size);

}  // namespace wxui
