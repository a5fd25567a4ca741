// The peer of a view window (view_peer.cpp).
#pragma once

#include <wx/window.h>

#include <memory>

#include "platform/ui/view_window.h"
#include "platform/wx/peer.h"

namespace wxui {

wxWindow* CreateViewWidget(ui::ViewWindow& model, wxWindow* parent);
std::unique_ptr<WxPeer> CreateViewPeer(ui::ViewWindow& model, wxWindow* widget);

}  // namespace wxui
