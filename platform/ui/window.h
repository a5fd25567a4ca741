// The toolkit-free model of a window. Every window and control keeps its
// state here (text, enabled, visible, focus, rectangle, and the content of
// the controls in controls.h); the program reads and writes only the model.
//
// A backend attaches a peer to a window that it shows: the model calls the
// peer on every change, and the peer writes what the user does back into the
// model through the Note... calls of the controls, which raise the owning
// dialog's handlers. Headless peers only record.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/standard_ids.h"

namespace ui {

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

// Left, top, width and height, in the parent's client coordinates (pixels).
struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int Right() const { return x + width; }
    int Bottom() const { return y + height; }
    bool operator==(const Rect&) const = default;
};

enum class WindowKind {
    Window,
    Frame,
    Dialog,
    View,
    Static,
    Edit,
    Button,
    GroupBox,
    ComboBox,
    ListBox,
    ListView,
    Picture,
    Grid,
    ToolBar,
    StatusBar,
};

const char* WindowKindName(WindowKind kind);

// What changed in a window, for its peer.
enum class Change {
    Text,
    Enabled,
    Visible,
    Rect,
    Focus,          // the window received the focus
    TextSelection,  // an edit's selected range
    Check,          // a button's check state
    Items,          // the items of a list or combo box, the rows of a list view or grid
    Selection,      // the selected item or items
    Image,          // the icon or bitmap of a picture
    Content,        // anything else of the window's own content (repaint)
    CurrentCell,    // a grid's current cell or its colour
    Editing,        // a grid's cell editor opened or closed
    Scroll,         // the first row a grid shows
};

class Window;

class WindowPeer {
  public:
    virtual ~WindowPeer() = default;
    virtual void Changed(Window& window, Change what) = 0;
};

class Window {
  public:
    Window(WindowKind kind, int id, Window* parent);
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    WindowKind Kind() const { return kind_; }
    int Id() const { return id_; }
    Window* Parent() const { return parent_; }

    const std::string& GetText() const { return text_; }
    void SetText(std::string_view text);

    bool IsEnabled() const { return enabled_; }
    void Enable(bool enable = true);
    bool IsVisible() const { return visible_; }
    void Show(bool show = true);

    // The window with the keyboard focus (one in the program), or null.
    static Window* Focused();
    bool HasFocus() const { return Focused() == this; }
    void SetFocus();

    Rect GetRect() const { return rect_; }
    void MoveWindow(const Rect& rect);
    // Asks the peer to repaint the window.
    void Invalidate();

    // Children, in creation order; the window owns them. T is built as
    // T(id, this, args...).
    template <typename T, typename... Args>
    T& AddChild(int id, Args&&... args) {
        auto child = std::make_unique<T>(id, this, std::forward<Args>(args)...);
        T& ref = *child;
        Adopt(std::move(child));
        return ref;
    }
    const std::vector<std::unique_ptr<Window>>& Children() const { return children_; }
    // The first descendant with the id, searching children before their children; null when none.
    Window* FindChild(int id) const;
    // Destroys the child (and its children).
    void DestroyChild(Window& child);
    void DestroyChildren();

    // The label that scripts address a control by: its own text, or for a
    // control without one (an edit, a combo box) the text of the label before it.
    const std::string& Label() const { return label_.empty() ? text_ : label_; }
    void SetLabel(std::string_view label) { label_ = label; }

    WindowPeer* Peer() const { return peer_.get(); }
    void AttachPeer(std::unique_ptr<WindowPeer> peer) { peer_ = std::move(peer); }
    void DetachPeer() { peer_.reset(); }

    // A command (menu, accelerator, toolbar, posted) offered to the window;
    // true when it handled it. The default offers it to the parent.
    virtual bool HandleCommand(int commandId);
    // A notification of a child control; the default passes it to the parent.
    virtual void ChildNotify(Window& child, Notify code);
    // A timer of the window (Backend::SetTimer) elapsed.
    virtual void OnTimer(int timerId);

    // Files may be dropped on a window that accepts them.
    bool AcceptsFiles() const { return acceptsFiles_; }
    void SetAcceptsFiles(bool accepts);
    // Files dropped at a point of the client area, in drop order; ignored by
    // a window that does not accept them.
    void NoteDropFiles(const std::vector<std::string>& paths, Point at = {});
    // Code that takes the window's dropped files in place of OnDropFiles
    // (a control of a template, whose class the program does not choose).
    using DropHandler = std::function<void(const std::vector<std::string>& paths, Point at)>;
    void SetDropHandler(DropHandler handler) { dropHandler_ = std::move(handler); }

    // Code that sees the keys pressed while the control has the focus, before
    // the control's own handling; it returns true for a key it handled.
    using KeyHandler = std::function<bool(Key key, bool ctrl, bool shift)>;
    void SetKeyHandler(KeyHandler handler) { keyHandler_ = std::move(handler); }
    // A key pressed on the focused control; true when the key handler took it.
    bool NoteUserKey(Key key, bool ctrl, bool shift);

  protected:
    virtual void OnDropFiles(const std::vector<std::string>& paths, Point at);
    void NotifyPeer(Change what);
    // Raises a notification of this control to its parent chain.
    void Raise(Notify code);

  private:
    void Adopt(std::unique_ptr<Window> child);

    WindowKind kind_;
    int id_;
    Window* parent_;
    std::string text_;
    std::string label_;
    bool enabled_ = true;
    bool visible_ = true;
    bool acceptsFiles_ = false;
    Rect rect_;
    std::vector<std::unique_ptr<Window>> children_;
    std::unique_ptr<WindowPeer> peer_;
    DropHandler dropHandler_;
    KeyHandler keyHandler_;
};

// Keeps the window that has the focus when a modal run starts, so that
// Restore gives it the focus back once the run's own windows are gone (as a
// desktop gives it back to the owner's focused control). A window destroyed
// in the meantime is forgotten.
class FocusReturn {
  public:
    FocusReturn();
    ~FocusReturn();
    FocusReturn(const FocusReturn&) = delete;
    FocusReturn& operator=(const FocusReturn&) = delete;

    // The kept window takes the focus when no window has it.
    void Restore() const;

  private:
    friend class Window;
    Window* window_;
};

// Walks a window and its descendants, parents first.
template <typename F>
void ForEachWindow(Window& window, F&& fn) {
    fn(window);
    for (const auto& child : window.Children()) ForEachWindow(*child, fn);
}

}  // namespace ui
