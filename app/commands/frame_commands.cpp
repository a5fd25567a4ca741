// The commands the main frame handles itself: its bars, the bars' filters
// and the popups it opens.
#include <memory>

#include "app/commands/command_groups.h"
#include "app/commands/command_table.h"
#include "app/ui/main_frame.h"
#include "app/ui/menu_search.h"
#include "app/ui/net_filter.h"
#include "app/ui/view_window.h"
#include "engine/job/apply_walker.h"
#include "engine/job/layer_set.h"
#include "platform/ui/backend.h"
#include "platform/ui/menu.h"

namespace app {

namespace {

constexpr CommandId kInsideCommand = 1110;
constexpr CommandId kOnlyCurrentLayerCommand = 1251;
constexpr CommandId kOnlyCurrentDCodeCommand = 1252;
constexpr CommandId kOnlyCurrentNetCommand = 1253;
constexpr CommandId kShapePopupCommand = 1604;
constexpr CommandId kToolsPopupCommand = 33139;
constexpr CommandId kAllBarsOffCommand = 33047;
constexpr CommandId kAllBarsOnCommand = 33048;

// The command id doubles as the id of the bar, so one handler serves the whole range of bars.
void ToggleBar(CommandId id) {
    if (gMainFrame != nullptr) gMainFrame->ShowBar(id, !gMainFrame->IsBarShown(id));
}

void BarShown(CommandId id, CommandState& state) {
    // Set first because the tick depends on it: a missing frame or bar leaves the item disabled
    // and unticked, and the frame is not asked about a bar it lacks.
    state.enabled = gMainFrame != nullptr && gMainFrame->FindBar(id) != nullptr;
    state.checked = state.enabled && gMainFrame->IsBarShown(id);
}

void ShowAll(CommandId id) {
    if (CMainFrame* frame = MainFrame()) frame->ShowAllBars(id == kAllBarsOnCommand);
}

// Flips one filter setting. The layer and net settings are stored the other way round from their
// commands, so FilterState must read them with the same sense.
void FlipFilter(CommandId id) {
    switch (id) {
        case kInsideCommand:
            engine::gApplyInside ^= 1;
            break;
        case kOnlyCurrentLayerCommand:
            // Any non-zero mode goes to 0, whereas an exclusive-or with 1 would turn 2 into 3.
            engine::gAllLayersMode = engine::gAllLayersMode != 0 ? 0 : 1;
            break;
        case kOnlyCurrentDCodeCommand:
            if (CMainFrame* frame = MainFrame()) frame->onlyCurrentDCode ^= 1;
            break;
        case kOnlyCurrentNetCommand:
            gNetFilterOff ^= 1;
            break;
        default:
            break;
    }
    // Runs after every flip, so the keyboard focus goes back to the view.
    FocusView();
}

void FilterState(CommandId id, CommandState& state) {
    switch (id) {
        case kInsideCommand:
            state.checked = engine::gApplyInside != 0;
            break;
        case kOnlyCurrentLayerCommand:
            // "Only current layer" is ticked while the all-layers mode is 0.
            state.checked = engine::gAllLayersMode == 0;
            break;
        case kOnlyCurrentDCodeCommand: {
            const CMainFrame* frame = MainFrame();
            // Without a frame there is no flag to read, and the item shows unticked.
            state.checked = frame != nullptr && frame->onlyCurrentDCode != 0;
            break;
        }
        case kOnlyCurrentNetCommand:
            // The variable says the filter is off, so 0 means it is active and the item is ticked.
            state.checked = gNetFilterOff == 0;
            break;
        default:
            break;
    }
}

// The menu as a popup over the frame; the command chosen runs as from the menu bar.
void TrackAndRun(const ui::Menu& menu) {
    if (gMainFrame == nullptr) return;
    // The popup is placed at the middle of the frame: a left edge of 100 and a width of 800 put it
    // at x = 500.
    const ui::Rect rect = gMainFrame->GetRect();
    const int chosen = ui::GetBackend().TrackPopupMenu(
        menu, ui::Point{rect.x + rect.width / 2, rect.y + rect.height / 2}, gMainFrame);
    // Zero means the popup was closed without a choice, so no command is sent.
    if (chosen != 0) gMainFrame->HandleCommand(chosen);
}

void PopupMenu(CommandId id) {
    if (id == kToolsPopupCommand) {
        if (ui::Menu* tools = FindSubMenu(nullptr, {"Tools"})) {
            // If the search gives back the menu bar itself, no popup is shown, since the whole bar
            // is not the Tools menu.
            if (tools != gMainFrame->MenuBar()) TrackAndRun(*tools);
        }
        return;
    }
    // Declared outside the condition so that a menu handed over by the loader lives until the
    // popup has closed and its command has run.
    std::unique_ptr<ui::Menu> owner;
    if (ui::Menu* shapes = LoadDCodeShapeMenu(owner, true)) TrackAndRun(*shapes);
}

// The rows of the bars' commands above.
CommandRows FrameBarCommandRows() {
    // Each row covers an inclusive range of ids: 1251 to 1253 serve the three "only current"
    // filters, while 1110 lies apart and needs its own row. A new id inside a range also needs a
    // case in the handler's switch.
    return {
        {kScreenBarId, kInsertToolBarId, ToggleBar, BarShown},
        {kAllBarsOffCommand, kAllBarsOnCommand, ShowAll, nullptr},
        {kInsideCommand, kInsideCommand, FlipFilter, FilterState},
        {kOnlyCurrentLayerCommand, kOnlyCurrentNetCommand, FlipFilter, FilterState},
        {kShapePopupCommand, kShapePopupCommand, PopupMenu, nullptr},
        {kToolsPopupCommand, kToolsPopupCommand, PopupMenu, nullptr},
    };
}

}  // namespace

const CommandTarget& FrameCommands() {
    // Built on the first call from the row groups and kept for the life of the program, so callers
    // may hold on to the reference.
    static const CommandTarget target = MakeCommandTarget("frame", {
                                                                       FrameBarCommandRows(),
                                                                       FrameOptionCommandRows(),
                                                                       ToolCommandRows(),
                                                                       FrameViewCommandRows(),
                                                                       LayerListCommandRows(),
                                                                   });
    return target;
}

}  // namespace app
