// The window of a view: it receives paint, size, scroll, mouse, key, focus,
// cursor and timer events. Painting fills a drawing surface that the backend
// then shows, so every picture is the program's own, pixel for pixel.
#pragma once

#include <string>

#include "platform/core/surface.h"
#include "platform/ui/backend.h"
#include "platform/ui/window.h"

namespace ui {

enum class MouseAction { Down, Up, Move, DoubleClick, Wheel };
enum class MouseButton { None, Left, Right, Middle };

struct MouseEvent {
    MouseAction action = MouseAction::Move;
    MouseButton button = MouseButton::None;
    Point at;  // client pixels
    bool shift = false;
    bool ctrl = false;
    int wheelDelta = 0;  // multiples of 120 per notch, positive away from the user
};

enum class ScrollBar { Horizontal, Vertical };
// Track: the thumb is being dragged; ThumbPosition: it was let go at trackPos.
enum class ScrollAction {
    LineUp,
    LineDown,
    PageUp,
    PageDown,
    Track,
    Top,
    Bottom,
    EndScroll,
    ThumbPosition
};

struct ScrollInfo {
    int min = 0;
    int max = 0;
    int page = 0;
    int pos = 0;
};

class ViewWindow : public Window {
  public:
    ViewWindow(int id, Window* parent) : Window(WindowKind::View, id, parent) {}

    // Paints the whole client area into surface (sized to it by the backend).
    virtual void OnPaint(platform::Surface& surface);
    virtual void OnSize(int cx, int cy);
    virtual void OnScroll(ScrollBar bar, ScrollAction action, int trackPos);
    virtual void OnMouse(const MouseEvent& event);
    virtual void OnKey(const KeyEvent& event);
    virtual void OnFocus(bool gained);
    // The cursor for a point of the client area (the name of a cursor resource;
    // empty for the arrow).
    virtual std::string CursorAt(Point at);

    const ScrollInfo& GetScrollInfo(ScrollBar bar) const;
    void SetScrollInfo(ScrollBar bar, const ScrollInfo& info);
    // Both scroll bars shown (at start) or hidden.
    bool ScrollBarsShown() const { return scrollBarsShown_; }
    void ShowScrollBars(bool show);

    int ClientWidth() const { return GetRect().width; }
    int ClientHeight() const { return GetRect().height; }

  private:
    ScrollInfo scroll_[2];
    bool scrollBarsShown_ = true;
};

}  // namespace ui
