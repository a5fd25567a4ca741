// The program's one view: the window the job's layers are painted in, with
// the cross cursor, grid and frame outline drawn over them, its drawing lock,
// its two cross pens by focus and its scroll bars over the workspace.
//
// The view keeps the picture it shows in a surface of its own: a paint fills
// it through the display's paint path, and the overlays are drawn straight
// into it between paints; the backend only copies it to the screen.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "display/print_job.h"
#include "engine/core/hook.h"
#include "platform/core/drawing_context.h"
#include "platform/core/surface.h"
#include "platform/ui/printing.h"
#include "platform/ui/view_window.h"

namespace app {

class CQ4815View : public ui::ViewWindow, public ui::Printout {
  public:
    CQ4815View(int id, ui::Window* parent);
    ~CQ4815View() override;

    // After the window has its size: the screen's masks (when they cannot be
    // had the program is asked to quit), the base scale, the drawing context
    // and the scroll ranges.
    void OnInitialUpdate();
    // The paint sequence into the view's picture: nothing but gRedrawPending
    // while the drawing lock is held; else, under the lock and the wait
    // cursor, the layers through the display's paint path and then the
    // overlays (grid, frame outline, cross, scroll positions).
    void OnDraw();
    // The whole picture to be painted again (a paint follows).
    void InvalidateView();
    // Paints now when the view was invalidated, as a waiting paint would.
    void UpdateWindow();

    // The picture as it is on the screen now, overlays included.
    const platform::Surface& Picture() const { return picture_; }
    // The context that draws into the picture outside a paint.
    platform::DrawingContext* Context();
    // The picture changed outside a paint: the backend is asked to show it.
    void NoteDrawn();
    // The mouse pointer onto the cursor's pixel when the cross follows the
    // mouse, the drawing lock is free and the view has the focus.
    void MovePointerToCursor();

    // ---- Events of the window ----
    void OnPaint(platform::Surface& surface) override;
    void OnSize(int cx, int cy) override;
    void OnScroll(ui::ScrollBar bar, ui::ScrollAction action, int trackPos) override;
    void OnMouse(const ui::MouseEvent& event) override;
    void OnKey(const ui::KeyEvent& event) override;
    void OnFocus(bool gained) override;
    std::string CursorAt(ui::Point at) override;

    // ---- Printing (view_printing.cpp): the print loop's four steps ----
    // The job's state for the options as they are, and its page count.
    bool OnPreparePrinting(ui::PrintInfo& info) override;
    // Colours, header, area, scales and masks for the device; with Shift and
    // Ctrl held on the options' OK, the device's facts in a box first.
    void OnBeginPrinting(platform::PrintPage& device, ui::PrintInfo& info) override;
    bool OnPrint(platform::PrintPage& page, ui::PrintInfo& info) override;
    // Everything back as it was before the job, and the view repainted.
    void OnEndPrinting(ui::PrintInfo& info) override;

    // The cursor resource shown over the client area (empty: the arrow).
    std::string ToolCursor;
    // 1: the cross cursor follows the mouse pointer.
    std::uint8_t DragCursor = 1;

  private:
    platform::Surface picture_;
    platform::DrawingContext context_{picture_};
    bool invalid_ = true;
    bool painting_ = false;
    std::unique_ptr<display::PrintJobState> printJob_;
};

// The one view; null while there is none.
extern CQ4815View* gView;

// Mouse actions and keys of the view, handed on by its window. Defaults: a
// move drags the cursor to the pointer's pixel while the cross follows the
// mouse and the lock is free (a cursor already on that pixel stays where it
// is); clicks and keys do nothing.
extern engine::Hook<void(const ui::MouseEvent& event)> ViewMouseHook;
extern engine::Hook<void(const ui::KeyEvent& event)> ViewKeyHook;

// The view gets the keyboard focus, when there is one.
void FocusView();
// Both scroll bars over the workspace, then their pages and positions.
void UpdateScrollBars();
void UpdateScrollRanges();
void UpdateScrollPositions();
// The cross pen by focus: 0 while the view has it, else 1.
void SelectCrossPenByFocus();
// The element database tells the view that all data were cleared: nothing to do.
void NoteDataCleared();
// Invalidates the view when there is one.
void InvalidateViewWindow();

// Points the display's and the engine's view hooks at the view window and its
// overlays. Safe before a view exists: without one nothing is drawn.
void InstallViewWindowHooks();

}  // namespace app
