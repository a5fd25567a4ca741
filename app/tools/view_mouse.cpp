/*
 * Turns the view's mouse events into cursor moves, frame-band updates and tool clicks.
 * HandleViewMouse records the pixel first, then passes the event on by action. gViewClickState
 * ties a press to its release: a plain tool acts on the press, a frame tool on the release, so
 * that its band can be dragged in between.
 */
#include "app/tools/view_mouse.h"

#include "app/tools/rubber_band.h"
#include "app/tools/tool_selection.h"
#include "app/tools/tool_state.h"
#include "app/ui/view_window.h"
#include "display/pan.h"
#include "display/viewport.h"
#include "engine/core/view_state.h"
#include "platform/ui/view_window.h"

namespace app {

std::int8_t gViewClickState = 0;
std::uint8_t gIgnoreNextMouseMove = 0;

namespace {

bool gHaveMousePoint = false;
engine::Point gMousePixel;

void OnMove(const ui::MouseEvent& event) {
    // The flag swallows one move, yet HandleViewMouse has already recorded that move's pixel.
    if (gIgnoreNextMouseMove != 0) {
        gIgnoreNextMouseMove = 0;
        return;
    }
    if (engine::gDrawingSuspend != 0) return;
    if (gView != nullptr && gView->DragCursor != 0 &&
        display::WorldToScreen(engine::gCursorPos) != engine::Point{event.at.x, event.at.y})
        display::MoveCursorToPixel(event.at.x, event.at.y);
    if (gViewClickState > 0 && IsFrameTool()) FrameBandAtPixel(false, event.at.x, event.at.y);
}

void OnLeftDown(const ui::MouseEvent& event) {
    // The release that follows finds state 0 and performs no click either.
    if (gViewClickState < 0) {
        gViewClickState = 0;
        return;
    }
    if (!IsFrameTool()) {
        gViewClickState = 0;
        PerformCurrentToolClick();
        return;
    }
    gViewClickState = 1;
    FrameBandAtPixel(true, event.at.x, event.at.y);
}

void OnLeftUp() {
    if (gViewClickState > 0) PerformCurrentToolClick();
    gViewClickState = 0;
}

void OnDoubleClick(const ui::MouseEvent& event) {
    if (gCurrentTool != 0) return;
    SelectAtClick(event.ctrl ? -1 : event.shift ? 1 : 0, true, true);
}

}  // namespace

engine::Point MouseWorldPoint() {
    if (!gHaveMousePoint) return engine::gCursorPos;
    // Converted at each call from the stored pixel, so after a pan or zoom the result is the world
    // point now under that pixel.
    return display::ScreenToWorld(gMousePixel.x, gMousePixel.y);
}

void HandleViewMouse(const ui::MouseEvent& event) {
    gHaveMousePoint = true;
    gMousePixel = engine::Point{event.at.x, event.at.y};
    const bool left = event.button == ui::MouseButton::Left;
    switch (event.action) {
        case ui::MouseAction::Move:
            OnMove(event);
            break;
        case ui::MouseAction::Down:
            if (left) OnLeftDown(event);
            break;
        case ui::MouseAction::Up:
            if (left) OnLeftUp();
            break;
        case ui::MouseAction::DoubleClick:
            if (left) OnDoubleClick(event);
            break;
        default:
            break;
    }
}

void ResetViewMouseState() {
    gViewClickState = 0;
    gIgnoreNextMouseMove = 0;
    gHaveMousePoint = false;
    gMousePixel = engine::Point{};
}

}  // namespace app
