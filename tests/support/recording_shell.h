// A shell for tests: records every text shown, in order, with its kind; answers
// questions from a script; presses Esc after a number of abort polls. It
// stands for the application: it also answers the dialogs that engine code
// opens, through their hooks, while it is installed.
//
//     testsupport::RecordingShell shell;     // installed until it goes out of scope
//     shell.AnswerNext(false);               // the next question is answered No
//     ... run the code ...
//     EXPECT_EQ(shell.LastErrorBox(), "Error 10: Layer higher than 99");
#pragma once

#include <deque>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/dialog_hooks.h"
#include "engine/core/shell_services.h"

namespace testsupport {

enum class TextKind {
    Status,      // a non-empty status pane text (clearing the pane is not recorded)
    InfoBox,     // information box
    ErrorBox,    // stop box
    WarningBox,  // exclamation box
    Question,    // Yes/No question
    OkCancel,    // OK/Cancel box
    Dialog,      // a dialog the engine opens (its caption)
};

const char* TextKindName(TextKind kind);

struct ShownText {
    TextKind kind;
    std::string text;
    bool operator==(const ShownText&) const = default;
};

class RecordingShell : public engine::ShellServices {
  public:
    RecordingShell();
    ~RecordingShell() override;
    RecordingShell(const RecordingShell&) = delete;
    RecordingShell& operator=(const RecordingShell&) = delete;

    // ---- What was shown ----
    const std::vector<ShownText>& Shown() const { return shown_; }
    std::vector<std::string> Texts() const;               // every kind, in order
    std::vector<std::string> Texts(TextKind kind) const;  // one kind, in order
    int Count(TextKind kind) const;
    // The last text of a kind; empty when there is none.
    std::string Last(TextKind kind) const;
    std::string LastErrorBox() const { return Last(TextKind::ErrorBox); }
    std::string LastInfoBox() const { return Last(TextKind::InfoBox); }
    std::string LastWarningBox() const { return Last(TextKind::WarningBox); }
    std::string LastQuestion() const { return Last(TextKind::Question); }
    std::string LastStatus() const { return Last(TextKind::Status); }
    // What the status pane shows now ("" for its idle text).
    const std::string& StatusPane() const { return statusPane_; }
    // Every text as "kind: text" lines, for failure messages.
    std::string Transcript() const;

    const std::vector<engine::BeepKind>& Beeps() const { return beeps_; }
    int InvalidateCount() const { return invalidates_; }
    bool DocumentModified() const { return modified_; }
    int LayerListRefreshes() const { return layerRefreshes_; }
    int BarSelections() const { return barSelections_; }
    bool MainWindowEnabled() const { return windowEnabled_; }
    int LastToolPrompt() const { return toolPrompt_; }
    int PollCount() const { return polls_; }
    int WaitCursorCalls() const { return waitCursorCalls_; }
    const std::vector<int>& SentCommands() const { return sent_; }
    const std::vector<int>& PostedCommands() const { return posted_; }

    // Forgets what was recorded (the script and settings stay).
    void ClearRecord();

    // ---- Answers ----
    // Questions, OK/Cancel boxes and dialogs take the queued answers in order,
    // then the default (initially true: Yes, OK).
    void AnswerNext(bool answer) { answers_.push_back(answer); }
    void AnswerNext(std::initializer_list<bool> answers);
    void SetDefaultAnswer(bool answer) { defaultAnswer_ = answer; }
    size_t PendingAnswers() const { return answers_.size(); }

    // The first n abort polls from now see no key; the next one sees Esc.
    void AbortAfterPolls(int n) { abortAfter_ = n; }
    void NeverAbort() { abortAfter_.reset(); }

    void SetShiftDown(bool down) { shift_ = down; }
    void SetCtrlDown(bool down) { ctrl_ = down; }
    void SetAltDown(bool down) { alt_ = down; }
    void SetDocumentPath(std::string path) { documentPath_ = std::move(path); }

    // AutoConvertApertureFile answers with this (initially: false, the library refused).
    std::function<bool(const char* gerberFile, int importIndex)> onAutoConvert;
    // When set, an accepted "Env File Version" choice writes this index back.
    std::optional<int> envVersionChoice;
    // The text an accepted layer range dialog is left with; unset: its preset.
    std::optional<std::string> layerRangeText;

    // ---- engine::ShellServices ----
    void SetStatusPaneText(const char* text) override;
    void ShowToolPrompt(int stringId) override { toolPrompt_ = stringId; }
    void ShowMessageBox(engine::MessageBoxKind kind, const std::string& text) override;
    bool AskYesNo(const std::string& text) override;
    bool AskOkCancel(const std::string& text) override;
    void MessageBeep(engine::BeepKind kind) override { beeps_.push_back(kind); }
    bool PumpAbortKeys() override;
    bool IsShiftKeyDown() override { return shift_; }
    bool IsCtrlKeyDown() override { return ctrl_; }
    bool IsAltKeyDown() override { return alt_; }
    void SetWaitCursor(bool) override { ++waitCursorCalls_; }
    void InvalidateView() override { ++invalidates_; }
    void MarkDocumentModified() override { modified_ = true; }
    void RefreshLayerList() override { ++layerRefreshes_; }
    void SelectCurrentLayerInBars(int) override { ++barSelections_; }
    void EnableMainWindow(bool enable) override { windowEnabled_ = enable; }
    std::string DocumentPath() override { return documentPath_; }
    void SendFrameCommand(int commandId) override { sent_.push_back(commandId); }
    void PostFrameCommand(int commandId) override { posted_.push_back(commandId); }

    // ---- the dialog hooks ----
    virtual bool AutoConvertApertureFile(const char* gerberFile, int importIndex);
    virtual bool AskUndoMemoryLimit(bool exceeded);
    virtual bool AskEnvFileVersion(int& versionIndex);
    // Records the caption; OK parses layerRangeText (or the preset) into entry
    // and fails, as Cancel does, when it is not a layer range.
    virtual bool AskLayerRange(const char* verb, const char* preposition, int source,
                               const std::string& initialText, engine::NumberRange& entry);

  private:
    bool NextAnswer();
    void Record(TextKind kind, std::string text);

    engine::ShellServices* previous_;
    std::vector<ShownText> shown_;
    std::vector<engine::BeepKind> beeps_;
    std::string statusPane_;
    std::deque<bool> answers_;
    bool defaultAnswer_ = true;
    std::optional<int> abortAfter_;
    int polls_ = 0;
    bool shift_ = false;
    bool ctrl_ = false;
    bool alt_ = false;
    int invalidates_ = 0;
    bool modified_ = false;
    int layerRefreshes_ = 0;
    int barSelections_ = 0;
    bool windowEnabled_ = true;
    int toolPrompt_ = 0;
    int waitCursorCalls_ = 0;
    std::vector<int> sent_;
    std::vector<int> posted_;
    std::string documentPath_;
    engine::ScopedHook<decltype(engine::AutoConvertApertureFileHook)> autoConvert_{
        engine::AutoConvertApertureFileHook,
        [this](const char* file, int index) { return AutoConvertApertureFile(file, index); }};
    engine::ScopedHook<decltype(engine::AskUndoMemoryLimitHook)> askUndoLimit_{
        engine::AskUndoMemoryLimitHook,
        [this](bool exceeded) { return AskUndoMemoryLimit(exceeded); }};
    engine::ScopedHook<decltype(engine::AskEnvFileVersionHook)> askEnvVersion_{
        engine::AskEnvFileVersionHook, [this](int& index) { return AskEnvFileVersion(index); }};
    engine::ScopedHook<decltype(engine::AskLayerRangeHook)> askLayerRange_{
        engine::AskLayerRangeHook, [this](const char* verb, const char* preposition, int source,
                                          const std::string& initial, engine::NumberRange& entry) {
            return AskLayerRange(verb, preposition, source, initial, entry);
        }};
};

}  // namespace testsupport
