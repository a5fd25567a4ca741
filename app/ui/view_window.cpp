/*
 * Shows the drawing in a window by way of a stored picture. InvalidateView marks the picture
 * stale, UpdateWindow has OnDraw paint it again, and OnPaint copies it to the surface; drawing
 * already done in the picture only needs NoteDrawn, which asks for the copy. Mouse and key events
 * go out through ViewMouseHook and ViewKeyHook, scroll events become pans or a new centre, and the
 * scroll bars are set from the workspace and the visible window. The display code reaches the view
 * through gView, by the hooks that InstallViewWindowHooks sets.
 */
#include "app/ui/view_window.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "app/ui/main_frame.h"
#include "app/ui/view_context_menu.h"
#include "display/drawing_area.h"
#include "display/drawing_lock.h"
#include "display/grid.h"
#include "display/layer_painter.h"
#include "display/pan.h"
#include "display/span_writers.h"
#include "display/stamp.h"
#include "display/view_dc.h"
#include "display/view_flags.h"
#include "display/view_hooks.h"
#include "display/view_overlays.h"
#include "display/view_picture.h"
#include "display/viewport.h"
#include "display/zoom.h"
#include "engine/core/program_options.h"
#include "engine/core/shell_services.h"
#include "engine/core/view_state.h"
#include "engine/job/element_database.h"
#include "platform/ui/backend.h"
#include "platform/ui/dialog.h"
#include "platform/ui/frame_window.h"

namespace app {

// The view made last; null before the first and after that view is destroyed.
CQ4815View* gView = nullptr;

engine::Hook<void(const ui::MouseEvent&)> ViewMouseHook(
    "ViewMouse", [](const ui::MouseEvent& event) {
        if (event.action != ui::MouseAction::Move || gView == nullptr || gView->DragCursor == 0 ||
            engine::gDrawingSuspend != 0)
            return;
        // A pointer on the cursor's own pixel leaves gCursorPos alone, so a world position finer
        // than a pixel is not lost.
        if (display::WorldToScreen(engine::gCursorPos) == engine::Point{event.at.x, event.at.y})
            return;
        display::MoveCursorToPixel(event.at.x, event.at.y);
    });

engine::Hook<void(const ui::KeyEvent&)> ViewKeyHook("ViewKey", [](const ui::KeyEvent&) {});

namespace {

// Fractions of the visible window that a page and a line of the scroll bars move.
constexpr double kScrollPageFraction = 0.9;
constexpr double kScrollLineFraction = 0.1;

enum PanDirection : std::uint8_t { kPanRight = 1, kPanUp = 2, kPanLeft = 4, kPanDown = 8 };

engine::Segment Workspace() {
    auto ws = engine::gOptions.gWorkspace();
    return engine::Segment{ws.X1(), ws.Y1(), ws.X2(), ws.Y2()};
}

// The window with the focus lies in the main frame or one of its bars, not
// in a dialog of its own.
bool IsInMainFrame(const ui::Window* window) {
    const ui::FrameWindow* frame = gMainFrame;
    for (const ui::Window* w = window; w != nullptr; w = w->Parent()) {
        if (w == frame) return true;
        // The first dialog on the way up decides: a field in one of the frame's bars gives true, a
        // button in another dialog gives false even if the frame is that dialog's parent.
        if (w->Kind() != ui::WindowKind::Dialog) continue;
        if (frame == nullptr) return false;
        return frame->BarOf(w) != nullptr;
    }
    return false;
}

void PanByScroll(ui::ScrollBar bar, ui::ScrollAction action) {
    const bool page = action == ui::ScrollAction::PageUp || action == ui::ScrollAction::PageDown;
    const bool back = action == ui::ScrollAction::LineUp || action == ui::ScrollAction::PageUp;
    // PageDown gives 0.9 forward, LineUp 0.1 back; on the vertical bar back means up.
    const double fraction = page ? kScrollPageFraction : kScrollLineFraction;
    const engine::Segment ws = Workspace();
    const engine::Segment& visible = engine::gVisibleWindow;
    // The vertical bar runs downwards while world y grows upwards.
    if (bar == ui::ScrollBar::Horizontal) {
        // Only the edge before the step is compared, so a view one unit short of the workspace's
        // edge still asks for the full fraction.
        if (back && visible.x1 > ws.x1) display::PanView(false, fraction, kPanLeft);
        if (!back && visible.x2 < ws.x2) display::PanView(false, fraction, kPanRight);
    } else {
        if (back && visible.y2 < ws.y2) display::PanView(false, fraction, kPanUp);
        if (!back && visible.y1 > ws.y1) display::PanView(false, fraction, kPanDown);
    }
}

void CentreAtThumb(ui::ScrollBar bar, int trackPos) {
    ui::ScrollInfo info = gView->GetScrollInfo(bar);
    info.pos = trackPos;
    gView->SetScrollInfo(bar, info);
    const engine::Segment ws = Workspace();
    const engine::Segment& visible = engine::gVisibleWindow;
    std::int64_t x = engine::gViewCentre.x;
    std::int64_t y = engine::gViewCentre.y;
    if (bar == ui::ScrollBar::Horizontal) {
        // trackPos is the wanted left edge, so half the visible width is added. With the workspace
        // starting at -1000, a thumb at 300 and 400 units visible, the centre is -1000 + 300 + 200
        // = -500.
        x = std::int64_t{ws.x1} + trackPos + (std::int64_t{visible.x2} - visible.x1) / 2;
    } else {
        // Counted from the top: with the workspace's top at 1000, a thumb at 300 and 400 units
        // visible, 1000 - 300 - 200 = 500.
        y = std::int64_t{ws.y2} - trackPos - (std::int64_t{visible.y2} - visible.y1) / 2;
    }
    const auto clamp32 = [](std::int64_t v) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
    };
    if (display::CentreViewAt(clamp32(x), clamp32(y))) engine::RedrawViewIfPending();
}

}  // namespace

CQ4815View::CQ4815View(int id, ui::Window* parent) : ui::ViewWindow(id, parent) {
    gView = this;
    // The cross is on the screen once the first paint has drawn it.
    display::gOverlaysShown = 1;
}

CQ4815View::~CQ4815View() {
    display::ReleaseViewDC();
    display::ResetMaskState();
    // A view made later may have taken gView over, and then it must stay.
    if (gView == this) gView = nullptr;
}

void CQ4815View::OnInitialUpdate() {
    if (!display::AllocateScreenMasks()) {
        ui::GetBackend().Quit(1);
        return;
    }
    display::UpdateBaseScale();
    display::EnsureViewDC();
    UpdateScrollRanges();
}

void CQ4815View::OnDraw() {
    // A suspended draw is only recorded, and the picture keeps its old size and content.
    if (engine::gDrawingSuspend != 0) {
        engine::gRedrawPending = 1;
        return;
    }
    const int w = ClientWidth();
    const int h = ClientHeight();
    if (picture_.Width() != w || picture_.Height() != h) picture_.Resize(w, h);
    // The paint path takes the drawing lock itself.
    engine::WaitCursorScope wait;
    // While this is set NoteDrawn asks for no repaint, so painting does not trigger itself again.
    painting_ = true;
    display::PaintViewPicture(context_, [] {
        display::UseDirectSpans();
        // The paint wiped the cross.
        display::gCursorCrossShown = 0;
        if (display::IsGridDisplayed()) display::DrawGrid(false);
        display::DrawFrameOutline();
        display::ShowCursorCross(true);
        if (display::gViewFlags != 0) UpdateScrollPositions();
    });
    painting_ = false;
}

void CQ4815View::InvalidateView() {
    invalid_ = true;
    Invalidate();
}

void CQ4815View::UpdateWindow() {
    if (!invalid_ && picture_.Width() == ClientWidth() && picture_.Height() == ClientHeight())
        return;
    // Cleared before drawing, so an InvalidateView made during the draw is kept for the next
    // paint.
    invalid_ = false;
    OnDraw();
}

platform::DrawingContext* CQ4815View::Context() {
    // The picture is brought to the client size before anyone draws in it, and a resized one is
    // marked for a full redraw.
    if (picture_.Width() != ClientWidth() || picture_.Height() != ClientHeight()) {
        picture_.Resize(ClientWidth(), ClientHeight());
        invalid_ = true;
    }
    return &context_;
}

// The picture already holds the new drawing, so invalid_ stays as it is and the next paint can
// just copy.
void CQ4815View::NoteDrawn() {
    if (!painting_) Invalidate();
}

void CQ4815View::MovePointerToCursor() {
    // Without the focus the pointer is left alone, so it is not pulled away from another window.
    if (DragCursor == 0 || engine::gDrawingSuspend != 0 || !HasFocus()) return;
    ui::GetBackend().MovePointer(*this,
                                 ui::Point{display::gCursorPixel.x, display::gCursorPixel.y});
}

void CQ4815View::OnPaint(platform::Surface& surface) {
    UpdateWindow();
    // The surface follows the picture, not the client area, because a suspended draw can leave the
    // picture at its old size; the row copy needs both equal.
    if (surface.Width() != picture_.Width() || surface.Height() != picture_.Height())
        surface.Resize(picture_.Width(), picture_.Height());
    for (int y = 0; y < picture_.Height(); ++y)
        std::copy(picture_.Row(y), picture_.Row(y) + picture_.Width(), surface.Row(y));
}

void CQ4815View::OnSize(int, int) {
    // The drawing area follows at once, so that a zoom to fit before the next
    // paint measures the new size.
    if (engine::gDrawingSuspend == 0) {
        display::ReleaseViewDC();
        display::EnsureViewDC();
    }
    InvalidateView();
}

void CQ4815View::OnScroll(ui::ScrollBar bar, ui::ScrollAction action, int trackPos) {
    if (engine::gDrawingSuspend != 0) return;
    display::DrawingLock lock;
    const std::uint8_t drag = DragCursor;
    // With DragCursor at 0 the default mouse hook ignores moves and MovePointerToCursor does
    // nothing, so the pointer stays on the scroll bar while the view moves. The old value comes
    // back at the end.
    DragCursor = 0;
    switch (action) {
        case ui::ScrollAction::LineUp:
        case ui::ScrollAction::LineDown:
        case ui::ScrollAction::PageUp:
        case ui::ScrollAction::PageDown:
            PanByScroll(bar, action);
            break;
        case ui::ScrollAction::ThumbPosition:
            CentreAtThumb(bar, trackPos);
            break;
        default:
            break;
    }
    DragCursor = drag;
}

void CQ4815View::OnMouse(const ui::MouseEvent& event) {
    // The right button's release opens the context menu where the pointer is.
    if (event.button == ui::MouseButton::Right && event.action == ui::MouseAction::Up) {
        ShowViewContextMenu(GetMessageCursorPos());
        return;
    }
    ViewMouseHook(event);
}

void CQ4815View::OnKey(const ui::KeyEvent& event) { ViewKeyHook(event); }

void CQ4815View::OnFocus(bool gained) {
    if (gained) {
        display::SelectCrossPen(0);
        return;
    }
    // Told after the focus moved: Focused() is where it went, or still this
    // view when it left for another program.
    const ui::Window* to = ui::Window::Focused();
    // When the focus goes to a separate dialog the pen is left as it was.
    if (to == this || to == nullptr || IsInMainFrame(to)) display::SelectCrossPen(1);
}

std::string CQ4815View::CursorAt(ui::Point) { return ToolCursor; }

void FocusView() {
    if (gView != nullptr) gView->SetFocus();
}

void UpdateScrollRanges() {
    if (gView == nullptr) return;
    const engine::Segment ws = Workspace();
    for (ui::ScrollBar bar : {ui::ScrollBar::Horizontal, ui::ScrollBar::Vertical}) {
        ui::ScrollInfo info = gView->GetScrollInfo(bar);
        info.min = 0;
        // The range runs from 0 to the workspace's extent. From -2000000000 to 2000000000 the
        // extent is 4000000000, which is clamped to 2147483647.
        const std::int64_t extent = bar == ui::ScrollBar::Horizontal ? std::int64_t{ws.x2} - ws.x1
                                                                     : std::int64_t{ws.y2} - ws.y1;
        info.max = static_cast<int>(std::clamp<std::int64_t>(extent, 0, INT32_MAX));
        gView->SetScrollInfo(bar, info);
    }
}

void UpdateScrollPositions() {
    if (gView == nullptr) return;
    const engine::Segment ws = Workspace();
    const engine::Segment& visible = engine::gVisibleWindow;
    const auto fit = [](std::int64_t v) {
        return static_cast<int>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
    };
    ui::ScrollInfo h = gView->GetScrollInfo(ui::ScrollBar::Horizontal);
    h.page = fit(std::int64_t{visible.x2} - visible.x1);
    // The left edge is counted from the workspace's: a workspace from -1000 and a view from 0 give
    // position 1000. It turns negative when the view reaches beyond the workspace on the left.
    h.pos = fit(std::int64_t{visible.x1} - ws.x1);
    gView->SetScrollInfo(ui::ScrollBar::Horizontal, h);
    ui::ScrollInfo v = gView->GetScrollInfo(ui::ScrollBar::Vertical);
    v.page = fit(std::int64_t{visible.y2} - visible.y1);
    // Counted downwards from the workspace's top, the inverse of what CentreAtThumb does with
    // trackPos.
    v.pos = fit(std::int64_t{ws.y2} - visible.y2);
    gView->SetScrollInfo(ui::ScrollBar::Vertical, v);
}

void UpdateScrollBars() {
    UpdateScrollRanges();
    UpdateScrollPositions();
}

void SelectCrossPenByFocus() {
    display::SelectCrossPen(gView != nullptr && gView->HasFocus() ? 0 : 1);
}

void NoteDataCleared() {}

void InvalidateViewWindow() {
    if (gView != nullptr) gView->InvalidateView();
}

// The hooks that use the view look gView up at each call and test it, so they can be set before a
// view exists and stay set after it is gone.
void InstallViewWindowHooks() {
    display::InstallViewOverlayHooks();
    display::ViewContextHook.Set([]() -> platform::DrawingContext* {
        return gView != nullptr ? gView->Context() : nullptr;
    });
    display::ViewDrawnHook.Set([] {
        if (gView != nullptr) gView->NoteDrawn();
    });
    display::ScreenPixelSizeHook.Set([] {
        // The primary screen; the masks grow when a larger area is painted.
        const std::vector<ui::Rect> screens =
            ui::HasBackend() ? ui::GetBackend().ScreenRects() : std::vector<ui::Rect>{};
        // Without a backend or a listed screen, 1024 by 768 is assumed.
        if (screens.empty()) return engine::Point{1024, 768};
        return engine::Point{screens.front().width, screens.front().height};
    });
    display::ShowScrollBarsHook.Set([](bool show) {
        if (gView != nullptr) gView->ShowScrollBars(show);
    });
    display::MovePointerToCursorHook.Set([] {
        if (gView != nullptr) gView->MovePointerToCursor();
    });
    engine::DrawingLockReleasedHook.Set([] {
        // The stamps are released even without a view; only the pen needs one.
        display::ReleaseStampObjects();
        if (gView != nullptr) SelectCrossPenByFocus();
    });
    engine::NoteDataClearedHook.Set([] { NoteDataCleared(); });
}

}  // namespace app
