// The key state (the modifiers as the last input event saw them) and the
// pump of waiting key presses. A long computation asks
// whether a key press waits (Esc to abort) without taking it from the queue,
// and dispatches the first waiting event; GDK's own queue is read for that,
// since the toolkit offers no look at it.
#include <gdk/gdk.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/event.h>
#include <wx/eventfilter.h>
#include <wx/kbdstate.h>
#include <wx/utils.h>

#include <vector>

#include "platform/wx/wx_services.h"

namespace wxui {

namespace {

struct KeyPair {
    ui::Key key;
    wxKeyCode wx;
    guint gdk;
};

const KeyPair kKeys[] = {
    {ui::Key::Cancel, WXK_CANCEL, GDK_KEY_Break},
    {ui::Key::Back, WXK_BACK, GDK_KEY_BackSpace},
    {ui::Key::Tab, WXK_TAB, GDK_KEY_Tab},
    {ui::Key::Return, WXK_RETURN, GDK_KEY_Return},
    {ui::Key::Shift, WXK_SHIFT, GDK_KEY_Shift_L},
    {ui::Key::Control, WXK_CONTROL, GDK_KEY_Control_L},
    {ui::Key::Alt, WXK_ALT, GDK_KEY_Alt_L},
    {ui::Key::Escape, WXK_ESCAPE, GDK_KEY_Escape},
    {ui::Key::Space, WXK_SPACE, GDK_KEY_space},
    {ui::Key::PageUp, WXK_PAGEUP, GDK_KEY_Page_Up},
    {ui::Key::PageDown, WXK_PAGEDOWN, GDK_KEY_Page_Down},
    {ui::Key::End, WXK_END, GDK_KEY_End},
    {ui::Key::Home, WXK_HOME, GDK_KEY_Home},
    {ui::Key::Left, WXK_LEFT, GDK_KEY_Left},
    {ui::Key::Up, WXK_UP, GDK_KEY_Up},
    {ui::Key::Right, WXK_RIGHT, GDK_KEY_Right},
    {ui::Key::Down, WXK_DOWN, GDK_KEY_Down},
    {ui::Key::Insert, WXK_INSERT, GDK_KEY_Insert},
    {ui::Key::Delete, WXK_DELETE, GDK_KEY_Delete},
    {ui::Key::Add, WXK_NUMPAD_ADD, GDK_KEY_KP_Add},
    {ui::Key::Subtract, WXK_NUMPAD_SUBTRACT, GDK_KEY_KP_Subtract},
};

ui::Key KeyOfGdk(guint keyval) {
    switch (keyval) {
        case GDK_KEY_Shift_R:
            return ui::Key::Shift;
        case GDK_KEY_Control_R:
            return ui::Key::Control;
        case GDK_KEY_Alt_R:
            return ui::Key::Alt;
        case GDK_KEY_KP_Enter:
            return ui::Key::Return;
        case GDK_KEY_ISO_Left_Tab:
            return ui::Key::Tab;
        default:
            break;
    }
    for (const KeyPair& pair : kKeys) {
        if (pair.gdk == keyval) return pair.key;
    }
    if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F12) {
        return static_cast<ui::Key>(static_cast<int>(ui::Key::F1) +
                                    static_cast<int>(keyval - GDK_KEY_F1));
    }
    const guint upper = gdk_keyval_to_upper(keyval);
    if ((upper >= 'A' && upper <= 'Z') || (upper >= '0' && upper <= '9')) {
        return static_cast<ui::Key>(upper);
    }
    return ui::Key::None;
}

}  // namespace

ui::Key KeyOfWxCode(int code) {
    for (const KeyPair& pair : kKeys) {
        if (pair.wx == code) return pair.key;
    }
    if (code == WXK_NUMPAD_ENTER) return ui::Key::Return;
    if (code >= WXK_F1 && code <= WXK_F12) {
        return static_cast<ui::Key>(static_cast<int>(ui::Key::F1) + (code - WXK_F1));
    }
    if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9'))
        return static_cast<ui::Key>(code);
    if (code >= 'a' && code <= 'z') return static_cast<ui::Key>(code - 'a' + 'A');
    return ui::Key::None;
}

namespace {

// Reads what the display sent into GDK's queue and returns the queue's
// events in order; the caller puts them back (gdk_display_put_event appends,
// so taking all and putting all back keeps the order).
std::vector<GdkEvent*> TakeQueue(GdkDisplay* display) {
    std::vector<GdkEvent*> events;
    while (GdkEvent* event = gdk_display_get_event(display)) events.push_back(event);
    return events;
}

void PutBack(GdkDisplay* display, std::vector<GdkEvent*>& events) {
    for (GdkEvent* event : events) {
        gdk_display_put_event(display, event);
        gdk_event_free(event);
    }
    events.clear();
}

// The modifier keys as the input event handled last saw them. A handler that
// asks whether Shift or Ctrl is held means "held with this key or click";
// the keyboard's state of the moment may already be past it (a quick typist,
// or a script that presses and releases the keys at once).
struct EventModifiers {
    bool known = false;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

EventModifiers gEventModifiers;

void NoteEventModifiers(const wxEvent& event) {
    const auto* state = dynamic_cast<const wxKeyboardState*>(&event);
    if (state == nullptr) return;
    EventModifiers now{true, state->ShiftDown(), state->ControlDown(), state->AltDown()};
    // A modifier's own press or release is not in the state its event carries.
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_KEY_DOWN || type == wxEVT_KEY_UP || type == wxEVT_CHAR_HOOK) {
        const bool down = type != wxEVT_KEY_UP;
        switch (static_cast<const wxKeyEvent&>(event).GetKeyCode()) {
            case WXK_SHIFT:
                now.shift = down;
                break;
            case WXK_CONTROL:
                now.ctrl = down;
                break;
            case WXK_ALT:
                now.alt = down;
                break;
            default:
                break;
        }
    }
    gEventModifiers = now;
}

class KeyFilter : public wxEventFilter {
  public:
    int FilterEvent(wxEvent& event) override {
        NoteEventModifiers(event);
        // A press reaches the top window first as a char hook (a key-down
        // event follows only when nothing took it): the hook sees that one.
        const wxEventType type = event.GetEventType();
        // A mouse button pressed passes the hook as its key (a splash takes it).
        if (type == wxEVT_LEFT_DOWN || type == wxEVT_RIGHT_DOWN || type == wxEVT_MIDDLE_DOWN) {
            ui::KeyEvent button;
            button.key = type == wxEVT_LEFT_DOWN    ? ui::Key::LButton
                         : type == wxEVT_RIGHT_DOWN ? ui::Key::RButton
                                                    : ui::Key::MButton;
            return ui::RunPreDispatchHook(button) ? Event_Processed : Event_Skip;
        }
        if (type != wxEVT_CHAR_HOOK && type != wxEVT_KEY_UP) return Event_Skip;
        const auto& key = static_cast<const wxKeyEvent&>(event);
        ui::KeyEvent model;
        model.key = KeyOfWxCode(key.GetKeyCode());
        model.down = type == wxEVT_CHAR_HOOK;
        model.shift = key.ShiftDown();
        model.ctrl = key.ControlDown();
        model.alt = key.AltDown();
        if (model.key == ui::Key::None) return Event_Skip;
        return ui::RunPreDispatchHook(model) ? Event_Processed : Event_Skip;
    }
};

KeyFilter* gKeyFilter = nullptr;

}  // namespace

bool KeyIsDown(ui::Key key) {
    if (gEventModifiers.known) {
        if (key == ui::Key::Shift) return gEventModifiers.shift;
        if (key == ui::Key::Control) return gEventModifiers.ctrl;
        if (key == ui::Key::Alt) return gEventModifiers.alt;
    }
    for (const KeyPair& pair : kKeys) {
        if (pair.key == key) return wxGetKeyState(pair.wx);
    }
    const int code = static_cast<int>(key);
    if (code >= static_cast<int>(ui::Key::F1) && code <= static_cast<int>(ui::Key::F12)) {
        return wxGetKeyState(
            static_cast<wxKeyCode>(WXK_F1 + (code - static_cast<int>(ui::Key::F1))));
    }
    if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9')) {
        return wxGetKeyState(static_cast<wxKeyCode>(code));
    }
    return false;
}

std::optional<ui::Key> FirstWaitingKeyDown() {
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr) return std::nullopt;
    std::vector<GdkEvent*> events = TakeQueue(display);
    std::optional<ui::Key> found;
    for (GdkEvent* event : events) {
        if (event->type != GDK_KEY_PRESS) continue;
        const ui::Key key = KeyOfGdk(event->key.keyval);
        if (key != ui::Key::None) {
            found = key;
            break;
        }
    }
    PutBack(display, events);
    return found;
}

void DispatchOneEvent() {
    GdkDisplay* display = gdk_display_get_default();
    if (display != nullptr) {
        if (GdkEvent* event = gdk_display_get_event(display)) {
            gtk_main_do_event(event);
            gdk_event_free(event);
        }
    }
    // What the event caused (queued wx events) runs now.
    if (wxTheApp != nullptr) wxTheApp->ProcessPendingEvents();
}

void FlushDisplay() {
    if (GdkDisplay* display = gdk_display_get_default()) gdk_display_flush(display);
}

void InstallKeyFilter() {
    if (gKeyFilter != nullptr) return;
    gKeyFilter = new KeyFilter;
    wxEvtHandler::AddFilter(gKeyFilter);
}

void RemoveKeyFilter() {
    gEventModifiers = EventModifiers{};
    if (gKeyFilter == nullptr) return;
    wxEvtHandler::RemoveFilter(gKeyFilter);
    delete gKeyFilter;
    gKeyFilter = nullptr;
}

}  // namespace wxui
