/*
 * Owns the one application object of the driver and the order in which its surroundings are set up
 * and taken down. The backend and the window shell go in before the application is created, and
 * come out after it is destroyed. The driver's own notes are kept apart from the backend's record
 * and merged with it only when the message lines are asked for.
 */
#include "tools/cli/cli_program.h"

#include <memory>
#include <utility>

#include "app/application.h"
#include "app/ui/window_shell.h"
#include "platform/headless/headless_backend.h"
#include "platform/ui/resource_model.h"
#include "tools/cli/cli_view_steps.h"
#include "tools/cli/job_dump.h"

namespace cli {

ViewOptions gViewOptions;

namespace {

struct ProgramShell {
    std::unique_ptr<app::CQ4815App> application;
    engine::ShellServices* previousShell = nullptr;
    // Driver messages with the number of record entries before each.
    std::vector<std::pair<std::size_t, std::string>> notes;
};

ProgramShell& Shell() {
    static ProgramShell shell;
    return shell;
}

std::string LineOf(const headless::Entry& entry) {
    switch (entry.kind) {
        case headless::Shown::Dialog:
            return entry.Line();
        case headless::Shown::Box:
            return "message " + QuoteText(entry.text);
        case headless::Shown::Status:
            return "message status " + QuoteText(entry.text);
        default:
            return "message " + entry.Line();
    }
}

}  // namespace

bool StartProgramShell() {
    ProgramShell& shell = Shell();
    if (shell.application) return true;
    headless::Install();
    shell.previousShell = app::InstallWindowShell();
    shell.application = std::make_unique<app::CQ4815App>();
    // The application is already stored during this call, so ProgramShellRunning is true while it
    // initialises; a failure resets it.
    if (!shell.application->InitInstance({})) {
        StopProgramShell();
        return false;
    }
    ApplyViewOptions();
    return true;
}

bool ProgramShellRunning() { return Shell().application != nullptr; }

app::CQ4815App* ProgramApp() { return Shell().application.get(); }

// Each part is checked before it is undone, so this also works after a failed start or when called
// twice. The notes are kept.
void StopProgramShell() {
    ProgramShell& shell = Shell();
    shell.application.reset();
    if (shell.previousShell != nullptr) engine::SetShell(shell.previousShell);
    shell.previousShell = nullptr;
    if (ui::HasBackend()) ui::RemoveBackend();
}

void NoteShellMessage(const std::string& text) {
    // The entry count places the note: with two entries recorded it gets 2, and so comes out after
    // entries 0 and 1 and before entry 2.
    const std::size_t at =
        ui::HasBackend() ? headless::Installed().GetRecord().Entries().size() : 0;
    Shell().notes.emplace_back(at, text);
}

std::vector<std::string> ShellMessageLines() {
    std::vector<std::string> lines;
    const auto& notes = Shell().notes;
    std::size_t next = 0;
    // next only moves forward, so each note comes out once, in the order it was added.
    auto notesUpTo = [&](std::size_t index) {
        for (; next < notes.size() && notes[next].first <= index; ++next)
            lines.push_back("message " + QuoteText(notes[next].second));
    };
    if (ui::HasBackend()) {
        const auto& entries = headless::Installed().GetRecord().Entries();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            notesUpTo(i);
            lines.push_back(LineOf(entries[i]));
        }
    }
    // The largest index flushes the notes made after the last entry, or all of them when there is
    // no backend.
    notesUpTo(static_cast<std::size_t>(-1));
    return lines;
}

}  // namespace cli
