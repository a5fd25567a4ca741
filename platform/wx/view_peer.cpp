// The view window: a plain widget that shows the surface the program paints
// (XOR drawing and every other raster operation happen in the surface, the
// widget only copies it), and passes size, scroll, mouse, key, focus and
// cursor events to the model.
#include "platform/wx/view_peer.h"

#include <wx/dcbuffer.h>
#include <wx/image.h>
#include <wx/window.h>

#include <map>

#include "platform/ui/resources.h"
#include "platform/wx/control_peers.h"
#include "platform/wx/surface_bitmap.h"
#include "platform/wx/wx_services.h"
#include "platform/wx/wx_text.h"

namespace wxui {

namespace {

int WxOrient(ui::ScrollBar bar) {
    return bar == ui::ScrollBar::Horizontal ? wxHORIZONTAL : wxVERTICAL;
}

ui::ScrollAction ActionOf(wxEventType type) {
    if (type == wxEVT_SCROLLWIN_LINEUP) return ui::ScrollAction::LineUp;
    if (type == wxEVT_SCROLLWIN_LINEDOWN) return ui::ScrollAction::LineDown;
    if (type == wxEVT_SCROLLWIN_PAGEUP) return ui::ScrollAction::PageUp;
    if (type == wxEVT_SCROLLWIN_PAGEDOWN) return ui::ScrollAction::PageDown;
    if (type == wxEVT_SCROLLWIN_TOP) return ui::ScrollAction::Top;
    if (type == wxEVT_SCROLLWIN_BOTTOM) return ui::ScrollAction::Bottom;
    if (type == wxEVT_SCROLLWIN_THUMBTRACK) return ui::ScrollAction::Track;
    if (type == wxEVT_SCROLLWIN_THUMBRELEASE) return ui::ScrollAction::ThumbPosition;
    return ui::ScrollAction::EndScroll;
}

// A cursor resource: its SVG drawn at 32 pixels with its hot spot.
wxCursor CursorNamed(const std::string& name) {
    static std::map<std::string, wxCursor> made;
    auto it = made.find(name);
    if (it != made.end()) return it->second;
    const ui::ResourceModel& resources = ui::Resources();
    wxCursor cursor = *wxSTANDARD_CURSOR;
    auto found = resources.cursors.find(name);
    if (found != resources.cursors.end()) {
        const wxBitmapBundle bundle = wxBitmapBundle::FromSVGFile(
            ToWx(resources.folder + "/" + found->second.file), wxSize(32, 32));
        wxImage image = bundle.GetBitmap(wxSize(32, 32)).ConvertToImage();
        if (image.IsOk()) {
            image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, found->second.hotX);
            image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, found->second.hotY);
            cursor = wxCursor(image);
        }
    }
    made.emplace(name, cursor);
    return cursor;
}

class ViewPeer : public WxPeer {
  public:
    ViewPeer(ui::ViewWindow& model, wxWindow* canvas)
        : WxPeer(model, canvas), model_(model), canvas_(canvas) {
        canvas->SetBackgroundStyle(wxBG_STYLE_PAINT);
        BindEvent<wxPaintEvent>(canvas, wxEVT_PAINT, [this](wxPaintEvent&) { Paint(); });
        BindEvent<wxSizeEvent>(canvas, wxEVT_SIZE, [this](wxSizeEvent& event) {
            event.Skip();
            const wxSize size = canvas_->GetClientSize();
            const ui::Rect rect = model_.GetRect();
            // GTK sends sizes again when scroll bars are set to what they
            // were; only a real change reaches the view.
            if (sized_ && size == lastSize_) return;
            sized_ = true;
            lastSize_ = size;
            WriteToModel([&] {
                model_.MoveWindow(ui::Rect{rect.x, rect.y, size.x, size.y});
                model_.OnSize(size.x, size.y);
            });
            canvas_->Refresh(false);
        });
        for (wxEventType type :
             {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP,
              wxEVT_RIGHT_DCLICK, wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_UP, wxEVT_MIDDLE_DCLICK,
              wxEVT_MOTION, wxEVT_MOUSEWHEEL}) {
            BindEvent<wxMouseEvent>(canvas, wxEventTypeTag<wxMouseEvent>(type),
                                    [this](wxMouseEvent& event) { Mouse(event); });
        }
        BindEvent<wxKeyEvent>(canvas, wxEVT_KEY_DOWN,
                              [this](wxKeyEvent& event) { Key(event, true); });
        BindEvent<wxKeyEvent>(canvas, wxEVT_KEY_UP,
                              [this](wxKeyEvent& event) { Key(event, false); });
        BindEvent<wxFocusEvent>(canvas, wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
            event.Skip();
            WriteToModel([&] { model_.OnFocus(true); });
        });
        BindEvent<wxFocusEvent>(canvas, wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
            event.Skip();
            // Told once the window that took the focus is the model's focus,
            // so that the view can see where the focus went.
            canvas_->CallAfter([this, alive = AliveToken()] {
                if (*alive) WriteToModel([&] { model_.OnFocus(false); });
            });
        });
        BindEvent<wxSetCursorEvent>(canvas, wxEVT_SET_CURSOR, [this](wxSetCursorEvent& event) {
            const std::string name = model_.CursorAt(ui::Point{event.GetX(), event.GetY()});
            event.SetCursor(name.empty() ? *wxSTANDARD_CURSOR : CursorNamed(name));
        });
        for (wxEventType type :
             {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP,
              wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN,
              wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE}) {
            BindEvent<wxScrollWinEvent>(canvas, wxEventTypeTag<wxScrollWinEvent>(type),
                                        [this](wxScrollWinEvent& event) { Scroll(event); });
        }
        ShowScrollBars();
    }

    // The model's rectangle is the widget's client area, which classic
    // scroll bars make smaller than the widget: the size the toolkit gave is
    // never sent back as a new size, which would shrink the view bar by bar.
    void Changed(ui::Window& window, ui::Change what) override {
        if (what == ui::Change::Rect && Writing()) return;
        WxPeer::Changed(window, what);
    }

  protected:
    void Apply(ui::Change what) override {
        if (what == ui::Change::Content) {
            ShowScrollBars();
            canvas_->Refresh(false);
        }
    }

  private:
    void Paint() {
        wxAutoBufferedPaintDC dc(canvas_);
        const wxSize size = canvas_->GetClientSize();
        if (surface_.Width() != size.x || surface_.Height() != size.y)
            surface_.Resize(size.x, size.y);
        WriteToModel([&] { model_.OnPaint(surface_); });
        const wxBitmap bitmap = BitmapFromSurface(surface_);
        if (bitmap.IsOk()) dc.DrawBitmap(bitmap, 0, 0);
    }

    void Mouse(wxMouseEvent& event) {
        event.Skip();
        ui::MouseEvent mouse;
        const wxEventType type = event.GetEventType();
        if (type == wxEVT_MOTION) {
            mouse.action = ui::MouseAction::Move;
        } else if (type == wxEVT_MOUSEWHEEL) {
            mouse.action = ui::MouseAction::Wheel;
            // One notch is 120, positive away from the user, as the model counts it.
            mouse.wheelDelta = event.GetWheelDelta() > 0
                                   ? event.GetWheelRotation() * 120 / event.GetWheelDelta()
                                   : 0;
        } else if (event.ButtonDClick()) {
            mouse.action = ui::MouseAction::DoubleClick;
        } else if (event.ButtonDown()) {
            mouse.action = ui::MouseAction::Down;
            canvas_->SetFocus();
        } else {
            mouse.action = ui::MouseAction::Up;
        }
        if (event.GetButton() == wxMOUSE_BTN_LEFT) mouse.button = ui::MouseButton::Left;
        if (event.GetButton() == wxMOUSE_BTN_RIGHT) mouse.button = ui::MouseButton::Right;
        if (event.GetButton() == wxMOUSE_BTN_MIDDLE) mouse.button = ui::MouseButton::Middle;
        mouse.at = ui::Point{event.GetX(), event.GetY()};
        mouse.shift = event.ShiftDown();
        mouse.ctrl = event.ControlDown();
        WriteToModel([&] { model_.OnMouse(mouse); });
    }

    void Key(wxKeyEvent& event, bool down) {
        ui::KeyEvent key;
        key.key = KeyOfWxCode(event.GetKeyCode());
        key.down = down;
        key.shift = event.ShiftDown();
        key.ctrl = event.ControlDown();
        key.alt = event.AltDown();
        // Alt keys are the menu bar's mnemonics: the view leaves them to it.
        if (key.key == ui::Key::None || key.alt) {
            event.Skip();
            return;
        }
        WriteToModel([&] { model_.OnKey(key); });
    }

    void Scroll(wxScrollWinEvent& event) {
        const ui::ScrollBar bar = event.GetOrientation() == wxHORIZONTAL ? ui::ScrollBar::Horizontal
                                                                         : ui::ScrollBar::Vertical;
        const ui::ScrollAction action = ActionOf(event.GetEventType());
        const int position = event.GetPosition();
        WriteToModel([&] { model_.OnScroll(bar, action, position); });
    }

    // Scroll bars are set only when they change: setting one makes GTK lay
    // the window out again, which would size and paint the view in a loop.
    void ShowScrollBars() {
        for (ui::ScrollBar bar : {ui::ScrollBar::Horizontal, ui::ScrollBar::Vertical}) {
            const ui::ScrollInfo& info = model_.GetScrollInfo(bar);
            BarState wanted{0, 0, 0};
            if (model_.ScrollBarsShown() && info.max > info.min)
                wanted =
                    BarState{info.pos - info.min, std::max(1, info.page), info.max - info.min + 1};
            BarState& shown = bar == ui::ScrollBar::Horizontal ? horizontal_ : vertical_;
            if (shown.set && shown.pos == wanted.pos && shown.page == wanted.page &&
                shown.range == wanted.range)
                continue;
            canvas_->SetScrollbar(WxOrient(bar), wanted.pos, wanted.page, wanted.range);
            shown = wanted;
            shown.set = true;
        }
    }

    struct BarState {
        int pos = 0;
        int page = 0;
        int range = 0;
        bool set = false;
    };
    BarState horizontal_;
    BarState vertical_;
    bool sized_ = false;
    wxSize lastSize_;

    ui::ViewWindow& model_;
    wxWindow* canvas_;
    platform::Surface surface_;
};

}  // namespace

wxWindow* CreateViewWidget(ui::ViewWindow&, wxWindow* parent) {
    return new wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                        wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE | wxHSCROLL | wxVSCROLL);
}

std::unique_ptr<WxPeer> CreateViewPeer(ui::ViewWindow& model, wxWindow* widget) {
    return widget != nullptr ? std::make_unique<ViewPeer>(model, widget) : nullptr;
}

}  // namespace wxui
