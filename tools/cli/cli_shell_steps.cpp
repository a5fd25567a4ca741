#include "tools/cli/cli_shell_steps.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/commands/command_table.h"
#include "app/document.h"
#include "app/options_file.h"
#include "app/tools/tool_state.h"
#include "app/ui/bar_readouts.h"
#include "app/ui/main_frame.h"
#include "display/view_flags.h"
#include "engine/apertures/aperture_table.h"
#include "engine/core/program_options.h"
#include "engine/core/view_state.h"
#include "engine/job/layer_set.h"
#include "engine/job/staging_banks.h"
#include "platform/headless/headless_backend.h"
#include "platform/ui/tool_bar.h"
#include "tools/cli/cli_program.h"
#include "tools/cli/cli_view_steps.h"
#include "tools/cli/job_dump.h"

namespace cli {

namespace {

// Runs what the program posted while the step ran, as its event loop would.
void RunPosted() { headless::Installed().RunPostedCommands(); }

}  // namespace

// open FILE: the document opened as File > Open does once a file is chosen.
bool RunOpen(const StepArgs& args, StepContext&) {
    if (app::gDocument == nullptr) return false;
    const bool ok = app::gDocument->OpenDocumentFile(args.operands.front());
    RunPosted();
    return ok;
}

// command ID: the command sent to the main frame as its menu item would
// send it; one that its update handler disables is refused.
bool RunCommand(const StepArgs& args, StepContext&) {
    long id = 0;
    if (!ParseInteger(args.operands.front(), 1, 0xFFFF, id)) {
        std::fprintf(stderr, "command: takes a command id 1..65535, not '%s'\n",
                     args.operands.front().c_str());
        return false;
    }
    const int command = static_cast<int>(id);
    if (!app::UpdateCommand(command).enabled) {
        NoteShellMessage("command " + std::to_string(command) + " is disabled");
        return true;
    }
    if (app::gMainFrame != nullptr) {
        app::gMainFrame->HandleCommand(command);
    } else {
        app::DispatchCommand(command);
    }
    RunPosted();
    return true;
}

bool RunScriptAnswer(const StepArgs& args, StepContext&) {
    std::vector<std::string> words{args.step};
    words.insert(words.end(), args.operands.begin(), args.operands.end());
    for (const auto& [option, value] : args.options) {
        words.push_back(option);
        if (!value.empty()) words.push_back(value);
    }
    std::string error;
    if (!headless::QueueScriptStep(headless::GetScript(), words, error)) {
        std::fprintf(stderr, "%s: %s\n", args.step.c_str(), error.c_str());
        return false;
    }
    return true;
}

// status: the texts of the status bar's first two panes.
bool RunStatus(const StepArgs&, StepContext&) {
    const ui::StatusBar* bar =
        app::gMainFrame != nullptr ? app::gMainFrame->GetStatusBar() : nullptr;
    for (int pane = 0; pane < 2; ++pane) {
        const std::string text = bar != nullptr ? bar->PaneText(pane) : std::string();
        std::printf("status %d %s\n", pane, QuoteText(text).c_str());
    }
    std::fflush(stdout);
    return true;
}

// options FILE: the options record written as at the program's exit, so not
// at all once Restore Defaults has run.
bool RunOptions(const StepArgs& args, StepContext&) {
    if (app::gOptionsFileLocked) return true;
    return app::WriteOptionsFile(args.operands.front(), engine::gOptions);
}

// timers: every running timer fires once, as though its period had passed
// (the headless backend's clock); the commands they post then run.
bool RunTimers(const StepArgs&, StepContext&) {
    headless::Installed().FireTimers();
    SettleProgram();
    return true;
}

// state: one line per value of the shell's state.
bool RunState(const StepArgs&, StepContext&) {
    std::printf("state visibility 0x%02X\n", engine::gVisibilityMask);
    std::printf("state layer %d\n", engine::gCurrentLayer);
    const int entry = engine::gCurrentDCodeEntry;
    const int dcode = entry >= 0 && entry < engine::gDCodeCount
                          ? engine::gDCodeDirectory[static_cast<std::size_t>(entry)].dcode
                          : 0;
    std::printf("state dcode %d\n", dcode);
    std::printf("state grid snap %d dragged %d step %d,%d origin %d,%d\n", engine::gGridSnap,
                engine::gGridDragged, engine::gGridStep.x, engine::gGridStep.y,
                engine::gGridOrigin.x, engine::gGridOrigin.y);
    std::printf("state zoom %.6g\n", engine::gZoom);
    std::printf("state centre %d,%d\n", engine::gViewCentre.x, engine::gViewCentre.y);
    std::printf("state cursor %d,%d\n", engine::gCursorPos.x, engine::gCursorPos.y);
    std::printf("state frame %d,%d %d,%d\n", engine::gFrame.x1, engine::gFrame.y1,
                engine::gFrame.x2, engine::gFrame.y2);
    std::printf("state view-flags 0x%02X\n", display::gViewFlags);
    std::printf("state tool %d previous %d step %d\n", app::gCurrentTool, app::gPreviousTool,
                app::gToolStep);
    std::printf("state special %d\n", app::gSpecialSelection);
    std::printf("state mark %d %d,%d\n", engine::gPositionMarked, engine::gMarkedPos.x,
                engine::gMarkedPos.y);
    if (app::gDocument != nullptr) {
        std::printf("state document %s modified %d\n",
                    QuoteText(app::DocumentPathOrTitle()).c_str(),
                    app::gDocument->IsModified() ? 1 : 0);
    }
    std::fflush(stdout);
    return true;
}

}  // namespace cli
