// What the window model asks of a toolkit: peers for the windows it shows,
// modal loops, message boxes, choosers, popup menus, timers, posted
// commands, the key state, the pending-key pump and the event loop. One
// backend is installed at start-up (headless for tests and the batch driver,
// wx for the program).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/surface.h"
#include "platform/ui/printing.h"
#include "platform/ui/window.h"

namespace ui {

class Dialog;
class Menu;
class PropertySheet;

enum class BoxIcon { None, Information, Warning, Stop, Question };
enum class BoxButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };

const char* BoxIconName(BoxIcon icon);

struct MessageBoxRequest {
    std::string caption;  // empty: the program's name
    std::string text;
    BoxIcon icon = BoxIcon::None;
    BoxButtons buttons = BoxButtons::Ok;
    int defaultButton = 0;  // index of the default among the buttons
    Window* owner = nullptr;
};

// The button ids of a set, in their order on the box.
std::vector<int> BoxButtonIds(BoxButtons buttons);

// A file chooser. The filter is pairs of label and pattern separated by '|'
// ("Text Files (*.txt)|*.txt|All Files (*.*)|*.*|"); patterns hold one or more
// globs separated by ';'.
struct FileChooserRequest {
    bool save = false;
    bool multiple = false;         // several files may be chosen (open only)
    bool overwritePrompt = false;  // a save chooser asks before replacing a file
    std::string title;             // empty: the toolkit's own
    // The accept button's text, '&' before its mnemonic; empty: the toolkit's own.
    std::string acceptLabel;
    std::string folder;    // the folder it opens in; empty: the last one
    std::string fileName;  // the name it proposes
    std::string filter;
    int filterIndex = 0;     // the filter preselected, from 0
    std::string defaultExt;  // appended to a typed name without one ("txt")
    // Extra controls below the chooser's own: a dialog on a child template,
    // open while the chooser runs, its data taken with a choice
    // (ExtraControlsScope). Null for none.
    Dialog* extra = nullptr;
    Window* owner = nullptr;
};

struct FileChooserResult {
    bool ok = false;
    std::vector<std::string> paths;  // full paths, in the chooser's order
    int filterIndex = 0;
};

// What every backend's ChooseFiles does with a request's extra controls: the
// scope opens the extra dialog (if any) and closes it when it ends; Take
// exchanges its data when a choice was made (false: refused, the choice is
// cancelled).
class ExtraControlsScope {
  public:
    explicit ExtraControlsScope(const FileChooserRequest& request);
    ~ExtraControlsScope();
    ExtraControlsScope(const ExtraControlsScope&) = delete;
    ExtraControlsScope& operator=(const ExtraControlsScope&) = delete;

    // The open extra dialog; null when the request has none (or its template is missing).
    Dialog* Extra() const { return open_ ? extra_ : nullptr; }
    bool Take();

  private:
    Dialog* extra_;
    bool open_ = false;
};

struct FolderChooserRequest {
    std::string title;
    std::string folder;  // the folder shown first
    Window* owner = nullptr;
};

struct FolderChooserResult {
    bool ok = false;
    std::string folder;
};

struct ColourChooserRequest {
    platform::Colour colour = 0;  // shown first
    std::array<platform::Colour, 16> custom{};
    Window* owner = nullptr;
};

struct ColourChooserResult {
    bool ok = false;
    platform::Colour colour = 0;
    std::array<platform::Colour, 16> custom{};
};

enum class BeepKind { Default, Exclamation, Stop, Question, Information };

// A key pressed or released, as the event loop sees it before dispatch.
struct KeyEvent {
    Key key = Key::None;
    bool down = true;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

// The pixel density of the screen the program runs on.
struct ScreenDensity {
    double pixelsPerMmX = 96.0 / 25.4;
    double pixelsPerMmY = 96.0 / 25.4;
};

class Backend {
  public:
    virtual ~Backend() = default;

    // Default: 96 pixels per inch.
    virtual ScreenDensity GetScreenDensity() { return ScreenDensity{}; }
    // Moves the mouse pointer onto a client pixel of the window. Default: nothing.
    virtual void MovePointer(Window&, Point) {}
    // Where the mouse pointer is, in screen pixels. Default: the origin.
    virtual Point PointerScreenPosition() { return Point{}; }

    // A peer for a window about to be shown (null: the window has none).
    virtual std::unique_ptr<WindowPeer> CreatePeer(Window& window) = 0;

    // Runs the dialog modally after its OnInitDialog; returns when EndDialog
    // was called, with its result.
    virtual int RunModal(Dialog& dialog) = 0;
    // Called by EndDialog, so that the loop of RunModal ends.
    virtual void EndModal(Dialog& dialog, int result) = 0;
    // A modeless dialog is shown, and taken away.
    virtual void ShowModeless(Dialog& dialog) = 0;
    virtual void HideModeless(Dialog& dialog) = 0;
    // A property sheet (wizard mode included) whose pages were created; returns its result.
    virtual int RunPropertySheet(PropertySheet& sheet) = 0;

    // Returns the id of the button pressed.
    virtual int ShowMessageBox(const MessageBoxRequest& request) = 0;
    virtual FileChooserResult ChooseFiles(const FileChooserRequest& request) = 0;
    virtual FolderChooserResult ChooseFolder(const FolderChooserRequest& request) = 0;
    virtual ColourChooserResult ChooseColour(const ColourChooserRequest& request) = 0;
    // The menu as a popup at the point (screen pixels) for the owner; the id
    // of the item chosen, 0 when none. The command is not run.
    virtual int TrackPopupMenu(const Menu& menu, Point at, Window* owner) = 0;

    // Timers: the window's OnTimer runs
    // every interval until killed. Setting an id again restarts it.
    virtual void SetTimer(Window& window, int timerId, int milliseconds) = 0;
    virtual void KillTimer(Window& window, int timerId) = 0;
    // A window going away: its timers end and its posted commands are dropped.
    virtual void ForgetWindow(Window& window) = 0;

    // Runs HandleCommand(id) of the target (null: the installed command
    // router) later, from the event loop.
    virtual void PostCommand(Window* target, int commandId) = 0;

    // The key is held now.
    virtual bool IsKeyDown(Key key) = 0;
    // The key of the first key-down event waiting in the queue, if any; nothing is removed.
    virtual std::optional<Key> PeekKeyDown() = 0;
    // Takes the first event of the queue, whatever its kind, and dispatches it.
    virtual void PumpOneEvent() = 0;

    virtual void SetWaitCursor(bool on) = 0;
    virtual void Beep(BeepKind kind) = 0;

    // The screens that exist, in pixels of the desktop; the first is the primary one.
    virtual std::vector<Rect> ScreenRects() = 0;

    // A print job (preview: the pages shown in a preview window) through the
    // backend's print loop; false when it was cancelled or failed. Default:
    // no printing, false.
    virtual bool RunPrintJob(Printout&, bool /*preview*/, Window* /*owner*/) { return false; }
    // The printer and page set-up. Default: nothing.
    virtual void RunPrintSetup(Window* /*owner*/) {}

    // Runs the event loop until Quit; returns its exit code.
    virtual int RunEventLoop() = 0;
    virtual void Quit(int exitCode) = 0;
};

// The installed backend. Until one is installed, a call to GetBackend is a
// programming error.
void InstallBackend(std::unique_ptr<Backend> backend);
Backend& GetBackend();
bool HasBackend();
// Takes the installed backend away (tests and shut-down).
std::unique_ptr<Backend> RemoveBackend();

// Gives the window and its descendants (parents first) peers of the installed backend.
void AttachPeers(Window& root);

// Key events pass this hook before they are dispatched; true when it used the
// event (it is then not dispatched). The frame uses it for its keys.
using PreDispatchHook = std::function<bool(const KeyEvent&)>;
void SetPreDispatchHook(PreDispatchHook hook);
// Called by backends; false when no hook is set or the hook let the event pass.
bool RunPreDispatchHook(const KeyEvent& event);

// Convenience over the installed backend.
int MessageBox(const std::string& text, const std::string& caption, BoxIcon icon,
               BoxButtons buttons = BoxButtons::Ok, Window* owner = nullptr);
bool IsShiftDown();
bool IsCtrlDown();
bool IsAltDown();

}  // namespace ui
