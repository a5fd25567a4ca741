/*
 * Feeds scripted keys, mouse actions and dropped files to the program's view on the headless
 * backend, and writes the view's picture to a file. An input step checks its words, delivers its
 * input and then calls SettleProgram, so posted commands and painting are done before the next
 * step looks at the program. The view's size and density travel through gViewOptions, which
 * ParseViewOption fills and ApplyViewOptions hands to the backend, the engine and the view.
 */
#include "tools/cli/cli_view_steps.h"

#include <charconv>
#include <cstdio>
#include <string_view>

#include "app/ui/layer_list.h"
#include "app/ui/view_window.h"
#include "display/view_hooks.h"
#include "display/viewport.h"
#include "engine/core/view_state.h"
#include "platform/core/numbers.h"
#include "platform/core/text_scanner.h"
#include "platform/headless/headless_backend.h"
#include "platform/ui/key_names.h"
#include "tools/cli/cli_program.h"
#include "tools/cli/cli_render.h"

namespace cli {

namespace {

// Returns false in every case, so a caller can report and fail in one statement. fmt is used as a
// printf format and must hold exactly one %s; a fixed message is passed as the text for a plain
// "%s".
bool Fail(const char* step, const char* fmt, const std::string& what) {
    std::fprintf(stderr, "%s: ", step);
    std::fprintf(stderr, fmt, what.c_str());
    std::fprintf(stderr, "\n");
    return false;
}

bool HasFlag(const StepArgs& args, const char* flag) { return args.Option(flag) != nullptr; }

// The modifier keys held while fn runs, as the program's key-state calls see them.
template <typename F>
void WithModifiers(bool shift, bool ctrl, bool alt, F&& fn) {
    // Program code that asks for the key state, instead of reading the event, sees the same
    // modifiers this way. Afterwards the three keys are set to up, not back to an earlier state,
    // so no step leaves a modifier held for the next.
    headless::Script& script = headless::GetScript();
    script.SetKeyDown(ui::Key::Shift, shift);
    script.SetKeyDown(ui::Key::Control, ctrl);
    script.SetKeyDown(ui::Key::Alt, alt);
    fn();
    script.SetKeyDown(ui::Key::Shift, false);
    script.SetKeyDown(ui::Key::Control, false);
    script.SetKeyDown(ui::Key::Alt, false);
}

// "X,Y": two integers.
bool ParsePoint(const std::string& text, engine::Point& out) {
    // "10,20" gives the point 10, 20, while "10" or "10,20,30" fails on the count of parts. When
    // only the second number is bad, out.x has already been written, so out is of use only after
    // true.
    const auto parts = platform::SplitAt(text);
    if (parts.size() != 2) return false;
    return platform::ParseInt(parts[0], out.x) && platform::ParseInt(parts[1], out.y);
}

}  // namespace

bool ParseViewOption(const std::string& option, const std::string& value) {
    if (option == "--view") {
        long w = 0;
        long h = 0;
        if (!ParseSize(value, w, h))
            return Fail("orbisect-cli", "--view takes WxH, not '%s'", value);
        gViewOptions.width = static_cast<int>(w);
        gViewOptions.height = static_cast<int>(h);
        return true;
    }
    // Any option other than --view is read as the density; the command-line parser passes only
    // these two names.
    if (!ParseDensity(value, gViewOptions.pixelsPerMm))
        return Fail("orbisect-cli", "--pixels-per-mm takes a positive number or X,Y, not '%s'",
                    value);
    return true;
}

void ApplyViewOptions() {
    const ViewOptions& view = gViewOptions;
    // The backend and the engine each keep a density, and both must get the same one. This happens
    // even without a view, where the function then stops.
    headless::Installed().SetScreenDensity(
        ui::ScreenDensity{view.pixelsPerMm.x, view.pixelsPerMm.y});
    engine::gPixelsPerMm = view.pixelsPerMm;
    if (app::gView == nullptr) return;
    // The view gets its new size before the base scale is worked out again, and the paint comes
    // last, so the picture is drawn with the final size and scale.
    app::gView->MoveWindow(ui::Rect{0, 0, view.width, view.height});
    app::gView->OnSize(view.width, view.height);
    display::UpdateBaseScale();
    app::gView->SetFocus();
    app::gView->UpdateWindow();
}

void SettleProgram() {
    if (!ui::HasBackend()) return;
    // Commands run before the paint, so what they change is already in the picture.
    headless::Installed().RunPostedCommands();
    if (app::gView != nullptr) app::gView->UpdateWindow();
}

// key NAME [--shift] [--ctrl] [--alt] [--up]
bool RunKey(const StepArgs& args, StepContext&) {
    ui::KeyEvent event;
    if (!ui::KeyFromName(args.operands.front(), event.key))
        return Fail("key", "unknown key '%s'", args.operands.front());
    // One step is one event: a press is not followed by its release, which takes a second step
    // with --up.
    event.down = !HasFlag(args, "--up");
    event.shift = HasFlag(args, "--shift");
    event.ctrl = HasFlag(args, "--ctrl");
    event.alt = HasFlag(args, "--alt");
    WithModifiers(event.shift, event.ctrl, event.alt, [&] {
        // Queued and pumped inside the call, so the event is handled while the modifiers still
        // read as down.
        headless::GetScript().QueueKey(event);
        headless::Installed().PumpOneEvent();
    });
    SettleProgram();
    return true;
}

// mouse down|up|move|dblclk X,Y [--right] [--shift] [--ctrl]
bool RunMouse(const StepArgs& args, StepContext&) {
    if (args.operands.size() != 2) return Fail("mouse", "usage: %s", "mouse ACTION X,Y");
    const std::string& action = args.operands[0];
    ui::MouseEvent event;
    if (action == "down") {
        event.action = ui::MouseAction::Down;
    } else if (action == "up") {
        event.action = ui::MouseAction::Up;
    } else if (action == "move") {
        event.action = ui::MouseAction::Move;
    } else if (action == "dblclk") {
        event.action = ui::MouseAction::DoubleClick;
    } else {
        return Fail("mouse", "takes down, up, move or dblclk, not '%s'", action);
    }
    engine::Point at;
    if (!ParsePoint(args.operands[1], at))
        return Fail("mouse", "takes a world point X,Y, not '%s'", args.operands[1]);
    if (app::gView == nullptr) return Fail("mouse", "%s", "there is no view");
    // A move carries no button, so --right makes no difference to it.
    if (event.action != ui::MouseAction::Move)
        event.button = HasFlag(args, "--right") ? ui::MouseButton::Right : ui::MouseButton::Left;
    event.shift = HasFlag(args, "--shift");
    event.ctrl = HasFlag(args, "--ctrl");
    // The exact point first, so that points finer than a pixel can be scripted.
    display::MoveCursorTo(at.x, at.y);
    const engine::Point pixel = display::WorldToScreen(at);
    event.at = ui::Point{pixel.x, pixel.y};
    // The view has the focus before it handles the press, and keeps it for key steps that follow
    // unless something takes it away.
    if (event.action == ui::MouseAction::Down) app::gView->SetFocus();
    // The event goes straight to the view and not through the backend's queue as keys do. Alt is
    // passed as up because this step has no flag for it.
    WithModifiers(event.shift, event.ctrl, false, [&] { app::gView->OnMouse(event); });
    SettleProgram();
    return true;
}

// drop ROW PATH...
bool RunDrop(const StepArgs& args, StepContext&) {
    long row = 0;
    if (!ParseInteger(args.operands.front(), 1, 99, row))
        return Fail("drop", "takes a row 1..99, not '%s'", args.operands.front());
    // The first operand is the row and the rest are files; the table asks for at least two
    // operands, so there is at least one path.
    const std::vector<std::string> paths(args.operands.begin() + 1, args.operands.end());
    const bool ok = app::DropFilesOnLayerRow(static_cast<int>(row), paths);
    // Runs after a failed drop too, so commands posted on the way do not linger into the next
    // step.
    SettleProgram();
    return ok;
}

// screenshot OUT.png
bool RunScreenshot(const StepArgs& args, StepContext&) {
    if (app::gView == nullptr) return Fail("screenshot", "%s", "there is no view");
    // Paints what is still pending, so the file shows the current state and not the last painted
    // one.
    app::gView->UpdateWindow();
    if (!app::gView->Picture().WritePng(args.operands.front()))
        return Fail("screenshot", "cannot write '%s'", args.operands.front());
    return true;
}

}  // namespace cli
