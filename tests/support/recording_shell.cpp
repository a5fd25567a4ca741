/*
 * Stands in for the application's shell during a test: engine calls for boxes, questions and
 * dialogs end in Record, which keeps them in one ordered list. Whatever needs a reply then takes
 * it from NextAnswer, so scripted answers are used up in the order the engine asks, across
 * questions and dialogs alike. The query methods only read that list.
 */
#include "tests/support/recording_shell.h"

#include <utility>

#include "engine/job/dcode_range.h"
#include "engine/job/layer_operations.h"

namespace testsupport {

const char* TextKindName(TextKind kind) {
    switch (kind) {
        case TextKind::Status:
            return "status";
        case TextKind::InfoBox:
            return "info";
        case TextKind::ErrorBox:
            return "error";
        case TextKind::WarningBox:
            return "warning";
        case TextKind::Question:
            return "question";
        case TextKind::OkCancel:
            return "ok-cancel";
        case TextKind::Dialog:
            return "dialog";
    }
    // Reached only by a value outside the enumeration, since the switch returns for each of its
    // names.
    return "?";
}

// SetShell hands back the shell it replaces, kept for the destructor. Nested shells must therefore
// end in the reverse order of their creation.
RecordingShell::RecordingShell() : previous_(engine::SetShell(this)) {}

RecordingShell::~RecordingShell() { engine::SetShell(previous_); }

std::vector<std::string> RecordingShell::Texts() const {
    std::vector<std::string> out;
    for (const ShownText& s : shown_) out.push_back(s.text);
    return out;
}

std::vector<std::string> RecordingShell::Texts(TextKind kind) const {
    std::vector<std::string> out;
    for (const ShownText& s : shown_) {
        if (s.kind == kind) out.push_back(s.text);
    }
    return out;
}

int RecordingShell::Count(TextKind kind) const {
    int n = 0;
    for (const ShownText& s : shown_) n += s.kind == kind ? 1 : 0;
    return n;
}

std::string RecordingShell::Last(TextKind kind) const {
    // Searches from the newest entry back, so the first match is the latest text of that kind.
    for (auto it = shown_.rbegin(); it != shown_.rend(); ++it) {
        if (it->kind == kind) return it->text;
    }
    return std::string();
}

std::string RecordingShell::Transcript() const {
    std::string out;
    for (const ShownText& s : shown_) {
        out += TextKindName(s.kind);
        out += ": ";
        // The text goes in as it is, so one with a line break of its own takes more than one line.
        out += s.text;
        out += '\n';
    }
    return out;
}

void RecordingShell::ClearRecord() {
    // statusPane_ is not cleared: a status text still on the pane is not recorded again when the
    // engine repeats it after this call.
    shown_.clear();
    beeps_.clear();
    sent_.clear();
    posted_.clear();
    invalidates_ = 0;
    layerRefreshes_ = 0;
    barSelections_ = 0;
    waitCursorCalls_ = 0;
    polls_ = 0;
    modified_ = false;
}

void RecordingShell::AnswerNext(std::initializer_list<bool> answers) {
    for (bool a : answers) answers_.push_back(a);
}

bool RecordingShell::NextAnswer() {
    // The default is not used up. After AnswerNext({false, true}) the replies are No, Yes, then
    // the default for every later question.
    if (answers_.empty()) return defaultAnswer_;
    const bool a = answers_.front();
    answers_.pop_front();
    return a;
}

void RecordingShell::Record(TextKind kind, std::string text) {
    shown_.push_back({kind, std::move(text)});
}

void RecordingShell::SetStatusPaneText(const char* text) {
    // A null text counts as empty, which also keeps std::string from being built from a null
    // pointer.
    const std::string now = text != nullptr ? text : "";
    if (now == statusPane_) return;  // the pane already shows it
    // Stored even when empty, so a text shown again after clearing counts as new: "A", "A" records
    // one entry, "A", "", "A" records two.
    statusPane_ = now;
    if (!now.empty()) Record(TextKind::Status, now);
}

void RecordingShell::ShowMessageBox(engine::MessageBoxKind kind, const std::string& text) {
    switch (kind) {
        case engine::MessageBoxKind::Information:
            Record(TextKind::InfoBox, text);
            break;
        case engine::MessageBoxKind::Stop:
            Record(TextKind::ErrorBox, text);
            break;
        case engine::MessageBoxKind::Warning:
            Record(TextKind::WarningBox, text);
            break;
    }
}

bool RecordingShell::AskYesNo(const std::string& text) {
    Record(TextKind::Question, text);
    return NextAnswer();
}

bool RecordingShell::AskOkCancel(const std::string& text) {
    Record(TextKind::OkCancel, text);
    return NextAnswer();
}

bool RecordingShell::PumpAbortKeys() {
    ++polls_;
    if (!abortAfter_) return false;
    // With AbortAfterPolls(2) the first two polls return false, the third returns true, and later
    // ones return false again.
    if (*abortAfter_ > 0) {
        --*abortAfter_;
        return false;
    }
    abortAfter_.reset();  // the key is seen once; the engine keeps the flag
    return true;
}

bool RecordingShell::AutoConvertApertureFile(const char* gerberFile, int importIndex) {
    return onAutoConvert ? onAutoConvert(gerberFile, importIndex) : false;
}

bool RecordingShell::AskUndoMemoryLimit(bool exceeded) {
    std::string text = "UNDO Memory (K bytes)";
    if (exceeded) text += "\nLimit has been exceeded. Current operation will not be undoable.";
    Record(TextKind::Dialog, text);
    return NextAnswer();
}

bool RecordingShell::AskEnvFileVersion(int& versionIndex) {
    Record(TextKind::Dialog, "Env File Version");
    const bool ok = NextAnswer();
    // versionIndex keeps the caller's value on Cancel, and also on OK when the test has set no
    // envVersionChoice.
    if (ok && envVersionChoice) versionIndex = *envVersionChoice;
    return ok;
}

bool RecordingShell::AskLayerRange(const char* verb, const char* preposition, int source,
                                   const std::string& initialText, engine::NumberRange& entry) {
    Record(TextKind::Dialog, engine::LayerRangeCaption(verb, preposition, source));
    if (!NextAnswer()) return false;
    // The temporary string from value_or lives until the end of this statement, so the pointer
    // holds while ParseLayerRange runs.
    return entry.ParseLayerRange(layerRangeText.value_or(initialText).c_str());
}

}  // namespace testsupport
