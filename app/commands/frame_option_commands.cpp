/*
 * Handles the commands that change program options and gathers them, with the handlers that light
 * or grey their items, into the rows FrameOptionCommandRows returns. Commands that pick one value
 * of several sit on consecutive ids, so a handler stores the id's distance from the first one and
 * the state handler compares against that same distance. AutoSave runs through the main frame:
 * ToggleAutoSave starts or stops the timer and keeps its id in autoSaveTimer, and OnFrameTimer
 * checks that field when a tick arrives before it posts File > Save.
 */
#include <string>

#include "app/application.h"
#include "app/commands/command_groups.h"
#include "app/commands/frame_options.h"
#include "app/commands/option_bit_commands.h"
#include "app/dialogs/file_dialogs.h"
#include "app/dialogs/value_entry.h"
#include "app/document.h"
#include "app/ui/main_frame.h"
#include "engine/core/messages.h"
#include "engine/core/program_options.h"
#include "engine/core/shell_services.h"
#include "engine/core/view_state.h"
#include "engine/job/element_database.h"
#include "platform/ui/backend.h"

namespace app {

namespace {

constexpr CommandId kFourCornersModeCommand = 33149;
constexpr CommandId kAutosetRelativeOriginCommand = 33214;
// The Visibility bar's flips of the display and tool options.
constexpr CommandId kOutlineViewCommand = 32878;
constexpr CommandId kToolOptionViewCommand = 32879;
constexpr CommandId kDisplayOptionViewCommand = 1335;

namespace offset = engine::option_offset;
// Masks for the same option word must stay distinct, or two commands would flip one bit:
// gToolOptions uses 0x10, 0x20 and 0x40 here, gDisplayOptions 0x04 and 0x10.
constexpr OptionBitCommand kOptionBits[] = {
    {kFourCornersModeCommand, offset::gToolOptions, 0x20},
    {kAutosetRelativeOriginCommand, offset::gToolOptions, 0x40},
    {kOutlineViewCommand, offset::gDisplayOptions, 0x10, true},
    {kToolOptionViewCommand, offset::gToolOptions, 0x10, true},
    {kDisplayOptionViewCommand, offset::gDisplayOptions, 0x04, true},
};

void SetMessagesMode(CommandId id) {
    // The row spans 33186 to 33188, so the mode stored is 0, 1 or 2.
    engine::gMessagesMode = static_cast<std::uint8_t>(id - kFirstMessagesModeCommand);
}

void MessagesModeState(CommandId id, CommandState& state) {
    state.radio = engine::gMessagesMode == id - kFirstMessagesModeCommand;
}

// The mode is kept also when the chooser is then cancelled; both take effect
// at the next start. The process's current folder is left as it is.
void OnStartupDirectory(CommandId id) {
    // Ids 33211 to 33213 store 0 to 2; the last of them goes on to the folder chooser.
    engine::gOptions.gStartupDirMode() =
        static_cast<std::uint8_t>(id - kFirstStartupDirectoryCommand);
    if (id != kChooseStartupDirectoryCommand) return;
    const std::string title = "Current startup directory: " + gStartupDirectory;
    std::string folder;
    if (PickFolder(&folder, title.c_str(), gMainFrame)) gStartupDirectory = folder;
}

void StartupDirectoryState(CommandId id, CommandState& state) {
    state.radio = engine::gOptions.gStartupDirMode() == id - kFirstStartupDirectoryCommand;
}

void OnPlotterResolution(CommandId id) {
    const auto resolution = static_cast<std::uint8_t>(id - kFirstPlotterResolutionCommand);
    // Choosing the resolution already in force returns here, so it does not mark the job as
    // modified.
    if (resolution == engine::gPlotterResolution) return;
    engine::gPlotterResolution = resolution;
    MarkDocumentModified();
}

void PlotterResolutionState(CommandId id, CommandState& state) {
    state.checked = engine::gPlotterResolution == id - kFirstPlotterResolutionCommand;
}

void RunToggleAutoSave(CommandId) { ToggleAutoSave(); }

void AutoSaveState(CommandId, CommandState& state) {
    state.enabled = MainFrame() != nullptr;
    state.checked = IsAutoSaveRunning();
}

// A new period takes effect the next time the timer starts.
void OnAutoSavePeriod(CommandId) {
    CMainFrame* frame = MainFrame();
    if (frame == nullptr) return;
    // The dialog edits a copy, so Cancel leaves the frame's period as it was.
    int minutes = frame->autoSavePeriod;
    CIntegerEntry ask("Minutes To Repeat AutoSave", &minutes, kMinAutoSaveMinutes,
                      kMaxAutoSaveMinutes);
    if (ask.DoModal() == ui::IDOK) frame->autoSavePeriod = minutes;
}

}  // namespace

void ToggleAutoSave() {
    CMainFrame* frame = MainFrame();
    if (frame == nullptr) return;
    if (frame->autoSaveTimer == 0) {
        // The period is in minutes and the timer takes milliseconds: 2 minutes give 120000, and
        // the longest period, 120, gives 7200000, which still fits an int.
        ui::GetBackend().SetTimer(*frame, kAutoSaveTimerId, frame->autoSavePeriod * 60000);
        // The stored id doubles as the running flag, with 0 for stopped, so kAutoSaveTimerId must
        // not be 0.
        frame->autoSaveTimer = kAutoSaveTimerId;
    } else {
        ui::GetBackend().KillTimer(*frame, static_cast<int>(frame->autoSaveTimer));
        frame->autoSaveTimer = 0;
    }
}

bool IsAutoSaveRunning() {
    const CMainFrame* frame = MainFrame();
    return frame != nullptr && frame->autoSaveTimer != 0;
}

void OnFrameTimer(int timerId) {
    const CMainFrame* frame = MainFrame();
    // A tick of another timer, or one that arrives after AutoSave was stopped, is ignored.
    if (frame == nullptr || frame->autoSaveTimer == 0 ||
        timerId != static_cast<int>(frame->autoSaveTimer))
        return;
    if (gDocument == nullptr || !gDocument->IsModified() || gDocument->GetPathName().empty())
        return;
    engine::ShowProgressStatus("AutoSave");
    // The save is posted as a command, so it takes the same path as File > Save from the menu.
    engine::PostFrameCommand(kFileSaveCommand);
}

CommandRows FrameOptionCommandRows() {
    CommandRows rows = OptionBitCommandRows<kOptionBits>();
    rows.insert(
        rows.end(),
        {
            {kFirstMessagesModeCommand, kLastMessagesModeCommand, SetMessagesMode,
             MessagesModeState},
            {kFirstStartupDirectoryCommand, kChooseStartupDirectoryCommand, OnStartupDirectory,
             StartupDirectoryState},
            {kFirstPlotterResolutionCommand, kLastPlotterResolutionCommand, OnPlotterResolution,
             PlotterResolutionState},
            {kToggleAutoSaveCommand, kToggleAutoSaveCommand, RunToggleAutoSave, AutoSaveState},
            {kAutoSavePeriodCommand, kAutoSavePeriodCommand, OnAutoSavePeriod, nullptr},
        });
    return rows;
}

}  // namespace app
