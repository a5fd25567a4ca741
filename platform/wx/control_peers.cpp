/*
 * Turns a control of the model into a native widget and then into the peer that ties the two
 * together, by choosing the per-kind function from the model's Kind. The widget must come first,
 * because the peer is built around it. The dialog layout makes the widgets through this dispatcher
 * and returns them by model, which is the pairing a peer needs. Both switches have to cover the
 * same kinds, or a control would get a widget without a peer.
 */
#include "platform/wx/control_peers.h"

namespace wxui {

// The casts are unchecked and rely on Kind naming the model's real class. A kind outside the list
// gives null, which the layout takes as nothing to place.
wxWindow* CreateControlWidget(ui::Window& model, wxWindow* parent) {
    switch (model.Kind()) {
        case ui::WindowKind::Static:
            return CreateStaticWidget(static_cast<ui::Static&>(model), parent);
        case ui::WindowKind::GroupBox:
            return CreateGroupWidget(static_cast<ui::GroupBox&>(model), parent);
        case ui::WindowKind::Edit:
            return CreateEditWidget(static_cast<ui::Edit&>(model), parent);
        case ui::WindowKind::Picture:
            return CreatePictureWidget(static_cast<ui::Picture&>(model), parent);
        case ui::WindowKind::Button:
            return CreateButtonWidget(static_cast<ui::Button&>(model), parent);
        case ui::WindowKind::ComboBox:
            return CreateComboWidget(static_cast<ui::ComboBox&>(model), parent);
        case ui::WindowKind::ListBox:
            return CreateListWidget(static_cast<ui::ListBox&>(model), parent);
        case ui::WindowKind::ListView:
            return CreateListViewWidget(static_cast<ui::ListView&>(model), parent);
        case ui::WindowKind::Grid:
            return CreateGridWidget(static_cast<ui::Grid&>(model), parent);
        default:
            return nullptr;
    }
}

std::unique_ptr<WxPeer> CreateControlPeer(ui::Window& model, wxWindow* widget) {
    // A control that got no widget gets no peer, so callers may pass on a null from
    // CreateControlWidget.
    if (widget == nullptr) return nullptr;
    std::unique_ptr<WxPeer> peer;
    switch (model.Kind()) {
        case ui::WindowKind::Static:
            peer = CreateStaticPeer(static_cast<ui::Static&>(model), widget);
            break;
        case ui::WindowKind::GroupBox:
            peer = CreateGroupPeer(static_cast<ui::GroupBox&>(model), widget);
            break;
        case ui::WindowKind::Edit:
            peer = CreateEditPeer(static_cast<ui::Edit&>(model), widget);
            break;
        case ui::WindowKind::Picture:
            peer = CreatePicturePeer(static_cast<ui::Picture&>(model), widget);
            break;
        case ui::WindowKind::Button:
            peer = CreateButtonPeer(static_cast<ui::Button&>(model), widget);
            break;
        case ui::WindowKind::ComboBox:
            peer = CreateComboPeer(static_cast<ui::ComboBox&>(model), widget);
            break;
        case ui::WindowKind::ListBox:
            peer = CreateListPeer(static_cast<ui::ListBox&>(model), widget);
            break;
        case ui::WindowKind::ListView:
            peer = CreateListViewPeer(static_cast<ui::ListView&>(model), widget);
            break;
        case ui::WindowKind::Grid:
            peer = CreateGridPeer(static_cast<ui::Grid&>(model), widget);
            break;
        default:
            return nullptr;
    }
    // Enabled state and visibility are set here for every kind listed above, so the per-kind
    // functions need not do it.
    widget->Enable(model.IsEnabled());
    // This only hides. New child widgets start out shown, and one the layout has hidden, such as a
    // browse button, is not brought back.
    if (!model.IsVisible()) widget->Hide();
    return peer;
}

}  // namespace wxui
