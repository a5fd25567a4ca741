/*
 * Implements the window tree, the program-wide keyboard focus and the routing of changes and
 * notifications. Setters store the new state first and then call the peer, so the peer can read it
 * from the model. Notifications and unhandled commands climb the parent chain until an override
 * stops them. Focus is held as raw pointers, so the destruction paths here must clear them.
 */
#include "platform/ui/window.h"

#include <algorithm>
#include <vector>

namespace ui {

namespace {

// Not owned; the destructor and DestroyChild reset it before it could dangle.
Window* gFocused = nullptr;
// The focus returns kept while modal runs last, innermost last.
std::vector<FocusReturn*> gFocusReturns;

}  // namespace

const char* WindowKindName(WindowKind kind) {
    switch (kind) {
        case WindowKind::Window:
            return "window";
        case WindowKind::Frame:
            return "frame";
        case WindowKind::Dialog:
            return "dialog";
        case WindowKind::View:
            return "view";
        case WindowKind::Static:
            return "static";
        case WindowKind::Edit:
            return "edit";
        case WindowKind::Button:
            return "button";
        case WindowKind::GroupBox:
            return "group";
        case WindowKind::ComboBox:
            return "combo";
        case WindowKind::ListBox:
            return "list";
        case WindowKind::ListView:
            return "listview";
        case WindowKind::Picture:
            return "picture";
        case WindowKind::Grid:
            return "grid";
        case WindowKind::ToolBar:
            return "toolbar";
        case WindowKind::StatusBar:
            return "statusbar";
    }
    return "window";
}

const char* NotifyName(Notify code) {
    switch (code) {
        case Notify::Clicked:
            return "clicked";
        case Notify::DoubleClicked:
            return "double-clicked";
        case Notify::Change:
            return "change";
        case Notify::SelChange:
            return "selchange";
        case Notify::SelEndOk:
            return "selendok";
        case Notify::SelEndCancel:
            return "selendcancel";
        case Notify::DropDown:
            return "dropdown";
        case Notify::CloseUp:
            return "closeup";
        case Notify::SetFocus:
            return "setfocus";
        case Notify::KillFocus:
            return "killfocus";
        case Notify::ColumnClick:
            return "columnclick";
        case Notify::ItemChanged:
            return "itemchanged";
        case Notify::CellChanged:
            return "cellchanged";
        case Notify::ContextMenu:
            return "contextmenu";
    }
    return "notify";
}

Window::Window(WindowKind kind, int id, Window* parent) : kind_(kind), id_(id), parent_(parent) {}

Window::~Window() {
    // Destroys the children while this window's peer and handlers still exist; left to member
    // destruction, they would go after those, since members die in reverse order of declaration.
    children_.clear();
    if (gFocused == this) gFocused = nullptr;
    for (FocusReturn* keep : gFocusReturns) {
        // Without this, a later Restore would call SetFocus on a destroyed window.
        if (keep->window_ == this) keep->window_ = nullptr;
    }
}

FocusReturn::FocusReturn() : window_(gFocused) { gFocusReturns.push_back(this); }

FocusReturn::~FocusReturn() {
    // Removes this entry by value, so the list stays right even if the objects are not destroyed
    // in reverse order.
    gFocusReturns.erase(std::remove(gFocusReturns.begin(), gFocusReturns.end(), this),
                        gFocusReturns.end());
}

void FocusReturn::Restore() const {
    // A focus that another window has taken in the meantime is left alone.
    if (window_ != nullptr && gFocused == nullptr) window_->SetFocus();
}

void Window::SetText(std::string_view text) {
    // Setting an equal text stops here, so the peer is not called for it. A real change reaches
    // the peer only; no Notify::Change is raised to the parent.
    if (text_ == text) return;
    text_ = text;
    NotifyPeer(Change::Text);
}

void Window::Enable(bool enable) {
    if (enabled_ == enable) return;
    enabled_ = enable;
    NotifyPeer(Change::Enabled);
}

void Window::Show(bool show) {
    if (visible_ == show) return;
    visible_ = show;
    NotifyPeer(Change::Visible);
}

Window* Window::Focused() { return gFocused; }

void Window::SetFocus() {
    Window* previous = gFocused;
    if (previous == this) return;
    // Switched before the notifications, so a KillFocus handler that asks Focused() already sees
    // the new window. The order is then KillFocus from the old window, the peer's change, SetFocus
    // from the new one.
    gFocused = this;
    if (previous != nullptr) previous->Raise(Notify::KillFocus);
    NotifyPeer(Change::Focus);
    Raise(Notify::SetFocus);
}

void Window::MoveWindow(const Rect& rect) {
    if (rect_ == rect) return;
    rect_ = rect;
    NotifyPeer(Change::Rect);
}

void Window::Invalidate() { NotifyPeer(Change::Content); }

Window* Window::FindChild(int id) const {
    // A first pass over the direct children makes a shallow match win: if the first child contains
    // an id 5 and the second child itself has id 5, the second child is returned.
    for (const auto& child : children_) {
        if (child->Id() == id) return child.get();
    }
    for (const auto& child : children_) {
        if (Window* found = child->FindChild(id)) return found;
    }
    return nullptr;
}

void Window::DestroyChild(Window& child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [&](const std::unique_ptr<Window>& c) { return c.get() == &child; });
    if (it == children_.end()) return;
    // Ownership moves to a local, so the child has left Children() before its destructor runs, yet
    // it stays alive until the function returns. The walk below needs that, as it follows parent
    // pointers through the child's subtree.
    std::unique_ptr<Window> gone = std::move(*it);
    children_.erase(it);
    if (gFocused != nullptr) {
        // Climbs from the focused window, so the focus is dropped when it lies in the child or
        // anywhere below it. No KillFocus is raised.
        for (Window* w = gFocused; w != nullptr; w = w->Parent()) {
            if (w == gone.get()) {
                gFocused = nullptr;
                break;
            }
        }
    }
}

// Removes the newest child first, and goes through DestroyChild so that the focus is cleared for
// each.
void Window::DestroyChildren() {
    while (!children_.empty()) DestroyChild(*children_.back());
}

bool Window::HandleCommand(int commandId) {
    // At the top of the chain there is no parent, so a command nobody took comes back as false.
    return parent_ != nullptr && parent_->HandleCommand(commandId);
}

void Window::ChildNotify(Window& child, Notify code) {
    // Passes on the original child, so an ancestor several levels up still learns which control
    // raised the code.
    if (parent_ != nullptr) parent_->ChildNotify(child, code);
}

void Window::OnTimer(int) {}

void Window::SetAcceptsFiles(bool accepts) {
    if (acceptsFiles_ == accepts) return;
    acceptsFiles_ = accepts;
    NotifyPeer(Change::Content);
}

void Window::NoteDropFiles(const std::vector<std::string>& paths, Point at) {
    if (!acceptsFiles_) return;
    if (dropHandler_) {
        dropHandler_(paths, at);
    } else {
        OnDropFiles(paths, at);
    }
}

void Window::OnDropFiles(const std::vector<std::string>&, Point) {}

void Window::NotifyPeer(Change what) {
    if (peer_) peer_->Changed(*this, what);
}

void Window::Raise(Notify code) {
    // Starts at the parent, so a window's own ChildNotify does not see what it raises itself.
    if (parent_ != nullptr) parent_->ChildNotify(*this, code);
}

void Window::Adopt(std::unique_ptr<Window> child) { children_.push_back(std::move(child)); }

bool Window::NoteUserKey(Key key, bool ctrl, bool shift) {
    // With no handler installed the key counts as not taken.
    return keyHandler_ ? keyHandler_(key, ctrl, shift) : false;
}

}  // namespace ui
