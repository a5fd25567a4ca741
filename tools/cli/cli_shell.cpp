/*
 * Answers the engine's questions from one preset answer, with no user present. Each box, question
 * or dialog passes through Record, which keeps the text and echoes it with its kind.
 */
#include "tools/cli/cli_shell.h"

#include <cstdio>

namespace cli {

bool ParseAnswer(const std::string& text, Answer& out) {
    if (text == "yes") {
        out = Answer::Yes;
    } else if (text == "no") {
        out = Answer::No;
    } else if (text == "cancel") {
        out = Answer::Cancel;
    } else {
        return false;
    }
    return true;
}

CliShell::CliShell() : previous_(engine::SetShell(this)) {}

// Runs before the members are destroyed, so the earlier services are back before the messages and
// hooks go.
CliShell::~CliShell() { engine::SetShell(previous_); }

void CliShell::Record(const char* kind, const std::string& text) {
    // Only the bare text is kept; the kind and the answer given appear on standard error alone.
    messages_.push_back(text);
    std::fprintf(stderr, "%s: %s\n", kind, text.c_str());
}

void CliShell::ShowMessageBox(engine::MessageBoxKind kind, const std::string& text) {
    switch (kind) {
        case engine::MessageBoxKind::Stop:
            Record("error", text);
            break;
        case engine::MessageBoxKind::Warning:
            Record("warning", text);
            break;
        default:
            Record("message", text);
            break;
    }
}

// Both No and Cancel count as refusal here.
bool CliShell::AskYesNo(const std::string& text) {
    Record(Agrees() ? "question [yes]" : "question [no]", text);
    return Agrees();
}

bool CliShell::AskOkCancel(const std::string& text) {
    Record(Agrees() ? "question [ok]" : "question [cancel]", text);
    return Agrees();
}

bool CliShell::AskUndoMemoryLimit(bool) {
    Record(Agrees() ? "dialog [ok]" : "dialog [cancel]", "UNDO Memory (K bytes)");
    return Agrees();
}

// The version index is left as the caller set it, so agreeing accepts that value.
bool CliShell::AskEnvFileVersion(int&) {
    Record(Agrees() ? "dialog [ok]" : "dialog [cancel]", "Env File Version");
    return Agrees();
}

}  // namespace cli
