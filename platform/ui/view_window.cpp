/*
 * Supplies the default behaviour of a view: painting fills the surface with 0, input events are
 * ignored, and scroll state is stored for both bars. Derived views override the handlers they
 * need.
 */
#include "platform/ui/view_window.h"

namespace ui {

void ViewWindow::OnPaint(platform::Surface& surface) { surface.Fill(0); }
void ViewWindow::OnSize(int, int) {}
void ViewWindow::OnScroll(ScrollBar, ScrollAction, int) {}
void ViewWindow::OnMouse(const MouseEvent&) {}
void ViewWindow::OnKey(const KeyEvent&) {}
void ViewWindow::OnFocus(bool) {}
std::string ViewWindow::CursorAt(Point) { return std::string(); }

const ScrollInfo& ViewWindow::GetScrollInfo(ScrollBar bar) const {
    // Slot 0 is the horizontal bar, slot 1 the vertical; SetScrollInfo uses the same mapping.
    return scroll_[bar == ScrollBar::Horizontal ? 0 : 1];
}

void ViewWindow::SetScrollInfo(ScrollBar bar, const ScrollInfo& info) {
    scroll_[bar == ScrollBar::Horizontal ? 0 : 1] = info;
    NotifyPeer(Change::Content);
}

void ViewWindow::ShowScrollBars(bool show) {
    if (show == scrollBarsShown_) return;
    scrollBarsShown_ = show;
    NotifyPeer(Change::Content);
}

}  // namespace ui
