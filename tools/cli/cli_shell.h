// The batch driver's shell services: every question is answered with the
// answer given on the command line, every box and question is recorded (and
// echoed on standard error as it is shown), status texts only go to the
// status pane; the rest is headless (no abort key is ever pressed).
#pragma once

#include <string>
#include <vector>

#include "engine/core/dialog_hooks.h"
#include "engine/core/shell_services.h"

namespace cli {

enum class Answer { Yes, No, Cancel };

// "yes", "no", "cancel"; false for anything else.
bool ParseAnswer(const std::string& text, Answer& out);

class CliShell final : public engine::HeadlessShellServices {
  public:
    // Installs itself; the services installed before come back when it goes.
    CliShell();
    ~CliShell() override;
    CliShell(const CliShell&) = delete;
    CliShell& operator=(const CliShell&) = delete;

    void SetAnswer(Answer answer) { answer_ = answer; }
    // Boxes and questions in the order they were shown.
    const std::vector<std::string>& Messages() const { return messages_; }
    const std::string& StatusPane() const { return status_; }

    void SetStatusPaneText(const char* text) override { status_ = text ? text : ""; }
    void ShowMessageBox(engine::MessageBoxKind kind, const std::string& text) override;
    bool AskYesNo(const std::string& text) override;
    bool AskOkCancel(const std::string& text) override;

    // The dialogs that engine code opens, answered like the questions while
    // the shell is installed. The conversion library is not part of the
    // driver: the default refusal of the automatic conversion stands.
    bool AskUndoMemoryLimit(bool exceeded);
    bool AskEnvFileVersion(int& versionIndex);

  private:
    void Record(const char* kind, const std::string& text);
    bool Agrees() const { return answer_ == Answer::Yes; }

    engine::ShellServices* previous_;
    Answer answer_ = Answer::Yes;
    std::vector<std::string> messages_;
    std::string status_;
    engine::ScopedHook<decltype(engine::AskUndoMemoryLimitHook)> askUndoLimit_{
        engine::AskUndoMemoryLimitHook,
        [this](bool exceeded) { return AskUndoMemoryLimit(exceeded); }};
    engine::ScopedHook<decltype(engine::AskEnvFileVersionHook)> askEnvVersion_{
        engine::AskEnvFileVersionHook, [this](int& index) { return AskEnvFileVersion(index); }};
};

}  // namespace cli
