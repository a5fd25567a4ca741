/*
 * Turns key events into commands or view actions. The hook set by InstallViewKeyHooks passes each
 * event without Alt to OnViewKeyDown or OnViewKeyUp. A press is tried as an arrow, then as a digit
 * from 1 to 9, and last in the table, where the modifiers held at that moment choose one of four
 * cells and RunCell carries it out. InstallViewKeyHooks has to run before keys arrive, since the
 * default key hook does nothing; it also connects picking to the special selection.
 */
#include "app/ui/view_keys.h"

#include <array>
#include <memory>

#include "app/tools/rubber_band.h"
#include "app/tools/tool_state.h"
#include "app/ui/bar_readouts.h"
#include "app/ui/frame_bars.h"
#include "app/ui/main_frame.h"
#include "app/ui/menu_search.h"
#include "app/ui/view_context_menu.h"
#include "app/ui/view_window.h"
#include "display/pan.h"
#include "display/picking.h"
#include "engine/core/messages.h"
#include "engine/core/shell_services.h"
#include "engine/core/view_state.h"
#include "engine/job/layer_operations.h"
#include "engine/job/layer_stepping.h"
#include "platform/ui/menu.h"

namespace app {

namespace {

// What one cell of the key map does.
enum class Act : std::uint8_t {
    kNone,  // nothing, the key is still taken
    kPost,  // the command posted to the main frame
    kSend,  // the command sent to the main frame at once
    kCall,  // an action of the view's own
};

// A cell uses either id or call, as act says; a default cell does nothing.
struct KeyCell {
    Act act = Act::kNone;
    int id = 0;
    void (*call)() = nullptr;
};

// The four cells of a key: no modifier, Shift, Ctrl, Ctrl+Shift.
struct KeyRow {
    ui::Key key;
    // Indexed by ModifierState, so the order of the cells must follow its values 0 to 3.
    std::array<KeyCell, 4> cells;
};

constexpr KeyCell Post(int id) { return KeyCell{Act::kPost, id, nullptr}; }
constexpr KeyCell Send(int id) { return KeyCell{Act::kSend, id, nullptr}; }
constexpr KeyCell Call(void (*fn)()) { return KeyCell{Act::kCall, 0, fn}; }
constexpr KeyCell kNothing{};

constexpr std::array<KeyCell, 4> Same(KeyCell c) { return {c, c, c, c}; }

constexpr ui::Key L(char c) { return ui::LetterKey(c); }

constexpr int kLayerListControl = 1256;
constexpr int kNetComboControl = 1250;
constexpr int kZoomEditControl = 1739;

void LayerDown() { engine::StepCurrentLayer(-1); }
void LayerUp() { engine::StepCurrentLayer(1); }
void SpecialPads() { SetSpecialSelection(1); }
void SpecialTraces() { SetSpecialSelection(2); }
void SpecialAny() { SetSpecialSelection(0); }
void FocusLayerList() { FocusFrameControl(kLayerListControl); }
void FocusNetCombo() { FocusFrameControl(kNetComboControl); }
void FocusZoomEdit() { FocusFrameControl(kZoomEditControl); }

// Tab works in two steps: while no frame is spanned it sets the band at the cursor, and once one
// is, it does what Return does.
void TabKey() {
    if (!IsFrameTool()) {
        engine::ShowFormattedError("An operation that needs a frame must be active");
        return;
    }
    if (IsFrameBandSpanned()) {
        PerformCurrentToolClick();
    } else {
        SetFrameBand(true, engine::gCursorPos);
    }
}

void InsertPopup() {
    ui::Menu* insert = FindSubMenu(nullptr, {"Edit", "Insert"});
    // The menu bar itself is refused as a result, so that it is not tracked as a popup.
    if (insert == nullptr || (gMainFrame != nullptr && insert == gMainFrame->MenuBar())) return;
    TrackPopupMenuAt(*insert, nullptr, nullptr);
}

// The keys the view handles, with what each modifier state does.
const std::array<KeyRow, 44>& KeyMap() {
    static const std::array<KeyRow, 44> rows{{
        {ui::Key::Back, {Call(LayerDown), Post(32798), Post(32798), kNothing}},
        {ui::Key::Tab, Same(Call(TabKey))},
        {ui::Key::Return, Same(Call(PerformCurrentToolClick))},
        {ui::Key::Space, Same(Send(32933))},
        {ui::Key::PageUp, Same(Send(32808))},
        {ui::Key::PageDown, Same(Send(32809))},
        {ui::Key::End, {Post(33097), Post(33004), kNothing, kNothing}},
        {ui::Key::Home, {Post(32811), Post(32810), Post(32901), kNothing}},
        {ui::Key::Insert, Same(Call(InsertPopup))},
        {ui::Key::Delete, Same(Send(32829))},
        {static_cast<ui::Key>('0'), {Post(1251), Post(1257), Post(1142), Post(33009)}},
        {L('A'), {Post(32938), Post(32939), Post(57642), kNothing}},
        {L('B'), {Post(33018), Post(32935), Post(32837), kNothing}},
        {L('C'), {Post(32903), Post(32928), kNothing, kNothing}},
        {L('D'), {Post(33030), Post(33012), Post(1252), kNothing}},
        {L('E'), {Post(32998), Post(32999), Post(33148), kNothing}},
        {L('F'), {Post(33016), Post(32930), Post(1253), kNothing}},
        {L('G'), {Post(32789), Post(1287), Post(1288), kNothing}},
        {L('H'), {Post(32997), Post(32807), kNothing, kNothing}},
        {L('I'), {Post(1110), Post(33221), Post(1106), kNothing}},
        {L('J'), {Post(32833), Post(32843), Post(32839), kNothing}},
        {L('K'), {Post(57634), Post(32864), Post(57634), kNothing}},
        {L('L'), {Post(33035), Post(33036), Post(33037), Call(FocusLayerList)}},
        {L('M'), {Post(32990), Post(32831), Post(32866), Post(33031)}},
        {L('N'), {Post(33017), Post(32931), kNothing, Call(FocusNetCombo)}},
        {L('O'), {Post(32878), Post(32879), kNothing, Post(1335)}},
        {L('P'), {Call(SpecialPads), Post(32802), kNothing, Post(33065)}},
        {L('Q'), {Post(32840), Post(32842), Post(32841), kNothing}},
        {L('R'), {Post(1271), Post(1740), Post(32863), kNothing}},
        {L('S'), {Post(32814), Post(32804), kNothing, kNothing}},
        {L('T'), {Call(SpecialTraces), Post(32803), Post(32835), kNothing}},
        {L('U'), {Call(SpecialAny), Post(32805), Post(1232), kNothing}},
        {L('V'), {Post(1107), Post(33150), kNothing, Post(33151)}},
        {L('W'), {Post(33059), Post(32815), Post(32816), Post(33095)}},
        {L('X'), {Post(1278), Post(32892), kNothing, kNothing}},
        {L('Y'), {Post(1279), Post(32893), kNothing, kNothing}},
        {L('Z'), {Post(1336), Post(32812), kNothing, Call(FocusZoomEdit)}},
        {ui::Key::Subtract, {Post(33034), Post(33033), kNothing, kNothing}},
        {ui::Key::OemMinus, {Post(33034), Post(33033), kNothing, kNothing}},
        {ui::Key::OemPlus, {Call(LayerUp), Post(32797), Post(32797), kNothing}},
        // The arrows and the digits 1-9 are handled apart (their cells need the key).
        {ui::Key::Left, Same(kNothing)},
        {ui::Key::Up, Same(kNothing)},
        {ui::Key::Right, Same(kNothing)},
        {ui::Key::Down, Same(kNothing)},
    }};
    return rows;
}

void RunCell(const KeyCell& cell) {
    switch (cell.act) {
        case Act::kPost:
            engine::PostFrameCommand(cell.id);
            break;
        case Act::kSend:
            engine::SendFrameCommand(cell.id);
            break;
        case Act::kCall:
            if (cell.call != nullptr) cell.call();
            break;
        case Act::kNone:
            break;
    }
}

// The 0 for other keys is what OnViewKeyDown tests, so a direction must not be 0.
int ArrowDirection(ui::Key key) {
    switch (key) {
        case ui::Key::Left:
            return display::kPanLeft;
        case ui::Key::Up:
            return display::kPanUp;
        case ui::Key::Right:
            return display::kPanRight;
        case ui::Key::Down:
            return display::kPanDown;
        default:
            return 0;
    }
}

}  // namespace

// Shift counts 1 and Ctrl 2, so both together give 1 | 2 = 3, the last index of a four-entry
// array.
int ModifierState() {
    return (engine::IsShiftKeyDown() ? 1 : 0) | (engine::IsCtrlKeyDown() ? 2 : 0);
}

int PostKeyCommand(int none, int shift, int ctrl, int ctrlShift) {
    const int state = ModifierState();
    const int ids[4] = {none, shift, ctrl, ctrlShift};
    // With ids 10, 0, 20, 0, Ctrl gives state 2 and posts 20; Shift finds 0, posts nothing and
    // still returns 1.
    if (ids[state] != 0) engine::PostFrameCommand(ids[state]);
    return state;
}

bool OnViewKeyDown(ui::Key key) {
    // While drawing is suspended the key is refused before anything else, modifiers included.
    if (engine::gDrawingSuspend != 0) return false;
    const int code = static_cast<int>(key);
    if (code < 8 || code > 189) return false;
    // A modifier alone can change the tool's cursor, but the key stays unhandled.
    if (key == ui::Key::Shift || key == ui::Key::Control) {
        RefreshToolCursor();
        return false;
    }
    // Arrows leave here whatever the modifiers, since PanKey reads Shift and Ctrl itself.
    if (const int direction = ArrowDirection(key); direction != 0) {
        PanKey(direction);
        return true;
    }
    // The key code less that of '0' is the digit: '7' gives 55 - 48 = 7. The 0 key falls through
    // to the table.
    if (code >= '1' && code <= '9') {
        engine::ApplyLayerAction(code - '0', ModifierState());
        return true;
    }
    for (const KeyRow& row : KeyMap()) {
        if (row.key != key) continue;
        // Ctrl+B gives state 2 and posts 32837. An empty cell, as for Ctrl+C, does nothing, yet
        // the key counts as handled.
        RunCell(row.cells[static_cast<std::size_t>(ModifierState())]);
        return true;
    }
    return false;
}

void OnViewKeyUp(ui::Key key) {
    // Unlike a press, a release is not held back by gDrawingSuspend.
    if (key == ui::Key::Shift || key == ui::Key::Control) RefreshToolCursor();
}

void PanKey(int direction) {
    // The modifiers are read separately, so Ctrl+Shift passes the fine flag together with 0.9.
    display::PanView(engine::IsShiftKeyDown(), engine::IsCtrlKeyDown() ? 0.9 : 0.0,
                     static_cast<std::uint8_t>(direction));
}

void FocusFrameControl(int controlId) {
    CMainFrame* frame = MainFrame();
    if (frame == nullptr) return;
    // The bar ids are taken as consecutive; a number without a bar is skipped, and the first bar
    // that holds the control wins.
    for (int bar = kScreenBarId; bar <= kInsertToolBarId; ++bar) {
        CFrameBar* dialog = frame->DialogBar(bar);
        if (dialog == nullptr) continue;
        if (ui::Window* control = dialog->FindItem(controlId)) {
            control->SetFocus();
            return;
        }
    }
}

void InstallViewKeyHooks() {
    ViewKeyHook.Set([](const ui::KeyEvent& event) {
        // Alt combinations are left out, so Alt+F does not run the command of F.
        if (event.alt) return;
        if (event.down) {
            OnViewKeyDown(event.key);
        } else {
            OnViewKeyUp(event.key);
        }
    });
    // The special selection is read at each call, so a change takes effect without setting the
    // hooks again.
    display::PickKindsHook.Set([] { return SpecialSelectionKindMask(); });
    display::PickFilterHook.Set([] { return SpecialSelectionAccepts(); });
    // An element set without showStatus leaves the status as it is.
    display::ActiveElementSetHook.Set([](const engine::ElementRegister& element, bool showStatus) {
        if (showStatus) ShowElementStatus(&element);
    });
}

}  // namespace app
